// The state of the punch job as the main window, the roll view and tamvik-cli read it:
// the hand-over flags with the buttons, the painting lag, the timer, the shown controls.
#pragma once

#include "common/Translation.h"
#include "machine/Link_state.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tamvik {

// Painting_timer, the painting of the last holes: a clock timer like the detection time-out.
using Painting_timer_state = Detection_timer_state;

// How a job ended, for the caller (tamvik-cli turns it into its exit code).
enum class Job_outcome {
    Refuse,         // not started: no link and no simulation, no piece, or no readable file
    Finished,       // every line sent and answered
    Cancelled,      // cancelled by the Stop button
    Alarm,          // Grbl raised an alarm (or was reset) during the job
    Link_lost,      // the port went away
    Without_reply,  // Grbl stopped answering
    Without_origin, // the homing line was refused or did not end: the head position is unknown
};

struct Job_state {
    bool Fin_demandee = false;   // streaming stops at the next hole start
    bool Pause_demandee = false; // toggled by the Pause button
    bool Ligne_dans_plage = false;
    double Y_ligne = 0.0;
    double Y_atteint = 0.0; // largest Y met by the jobs since the program started
    int32_t Trous_envoyes = 0;
    int32_t Trous_restants = 0; // holes still to be painted
    bool Dessin_fini = false;
    bool Punch_en_cours = false;  // the view ignores mark clicks and paints done holes
    bool Job_actif = false;       // the view's scrolling glides
    int32_t Index_fait = -1;      // the redraw paints items up to it in the done colour
    bool Reprise_trouvee = false; // the streaming has reached the resume hole
    Painting_timer_state Painting_timer;

    int32_t Debut_job_ms = 0;
    double Duree_job = 0.0;        // whole seconds since the start
    double Derniere_seconde = 0.0; // last whole second shown
    int32_t Pause_ms = 0;          // time spent holding, left out of the learned rate

    std::vector<std::string> Lines; // the job's own line buffer: the lines of the file
    int32_t Ligne_suivante = 0;     // index of the next line: the gauge's value
    int32_t Lines_rejected = 0;     // lines Grbl answered with "error:N"
    bool Simulation = false;        // the mode the running job started in
    Job_outcome Outcome = Job_outcome::Refuse;

    // What the window shows of the job's controls. Before any job the elapsed time is the
    // word "Time", kept in English as tamvik-cli reads it: the window translates it.
    // TRANSLATORS: the elapsed time's field before any job ran
    std::string Elapsed_time = Tr_noop("Time");
    std::string Time_left; // time left, while a job runs
    // TRANSLATORS: the button that holds the job (it reads "Resume" while held)
    std::string Pause_caption = Tr("Pause");
};

} // namespace tamvik
