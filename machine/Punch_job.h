// The punch job: streams the G-code file of the open piece to Grbl one line per reply
// (laser or punch, whole piece, between marks or from a resume file), paints the holes
// being done, pauses, resumes and cancels, learns the duration rate, chains a batch.
#pragma once

#include "layout/Generation.h"
#include "layout/Piece_state.h"
#include "machine/Job_state.h"
#include "machine/Serial_link.h"
#include "machine/Suivi_machine.h"
#include "platform/Dialogs.h"
#include "platform/Progress_gauge.h"
#include "platform/Settings_store.h"
#include "platform/User_locale.h"
#include "scales/Scales.h"

#include <functional>
#include <string>

namespace tamvik {

inline constexpr const char *Message_plis_non_definis = "Folds length not defined\r\n";
// Why the job stopped after its homing line `ligne` was refused or did not end, and how to go on.
std::string Message_sans_origine(const std::string &ligne);

// How long a Stop waits for the machine to come to a hold before its reset.
inline constexpr int Delai_tenue_ms = 5000;
// How often the job asks Grbl's status while it streams and while the last moves run.
inline constexpr int Periode_sonde_ms = 200;
// Why a laser file is not sent to a Grbl whose laser mode is off.
inline constexpr const char *Message_mode_laser =
    "Grbl's laser mode is off ($32=0): the beam would stay on while the head travels between holes. "
    "Set it on by sending $32=1 from the console, then Punch again. Nothing was sent";

// The services the job stands on besides the link.
struct Job_platform {
    Clock &Clock_;
    Wait_loop &Loop;
    Message_sink &Messages;
    Progress_gauge &Gauge;
    Dialogs &Boxes;
    Settings_store &Store; // the learned rate is stored at once
    User_locale &Locale;   // the resume file
};

// What the job asks of the window; an empty hook does nothing (tamvik-cli has no view).
struct Job_hooks {
    std::function<void()> Ouvre_midi_Click;       // opens the next roll (Fichier_suivant set)
    std::function<void()> Debut_vue;              // strip state reset, scroll glide from 0
    // Paints `hole`, item `index` of the job's own cutting order, done.
    std::function<void(int32_t index, const Final_hole &hole)> Peint_trou_fait;
    std::function<Task<Fin_job>()> Plis_direct;   // the live fold marks (caption "Fold")
    std::function<Task<Fin_job>()> Plis_arriere;  // backward fold cutting after a laser job
    std::function<void()> Apres_ligne;            // after each line: show the progress
};

// What the job reads and writes that others own.
struct Job_sources {
    Piece_state &Piece;            // marks, resume point, batch
    Generation_state &Generation;  // the file, its statistics, the cutting order, Punch enabled
    Reglages &Record;              // machine, speeds, learned rates
    const Scale_record &Scale;   // Standard_KW
    std::string &Punch_button_caption;
};

class Punch_job {
  public:
    Punch_job(Job_state &job, Serial_link &link, Job_sources sources, Job_platform platform,
              Job_hooks hooks);
    ~Punch_job();
    Punch_job(const Punch_job &) = delete;
    Punch_job &operator=(const Punch_job &) = delete;

    // The Punch button: the job with the caption "Punch", then the live fold marks when the
    // caption is "Fold". Refused while a job or the fold marks run (nor does the playback
    // then start). The window spawns it; Rouleau_suivant, tamvik-cli.
    Task<Fin_job> Punch_button_Click();
    // The whole job; returns when it is over (the next rolls of a batch run inside it).
    // It works on its own copy of the file's lines, the cutting order, the parameters, the
    // settings and the piece taken here, whatever the window changes meanwhile.
    Task<Fin_job> Envoi_fichier();
    // The Pause button: holds at the next hole start, or resumes (cycle start). Waits for
    // nothing: the job's procedure awaits the replies.
    void Pause_button_Click();
    // The Stop button: "Punch cancelled" at once, no line after the one in flight; a
    // procedure spawned here holds the machine, resets it once the hold is complete and
    // switches the tool off. The fold marks stop too. Waits for nothing itself. The
    // window, tamvik-cli's Ctrl-C.
    void Stop_button_Click();
    // One tick of Timer3, once the last line is answered: Grbl's status is asked until the
    // machine has finished the holes still in its planner, and they are painted.
    void Timer3_Timer();
    // One painting step: every hole the machine has surely finished since the last step,
    // the view scroll, the resume file at a pause or a stop.
    void Affiche_progression();
    // Shows the elapsed time in Elapsed_time and the time left.
    void Affiche_duree();
    // Advances the cardboard and starts the next roll of a batch. Run at a job's end.
    Task<Fin_job> Rouleau_suivant();
    // The "Simulate" menu: toggles simulation mode and its indicator colour.
    void mode_simu_Click();
    // True while a Punch click's job or fold marks run.
    bool Occupe() const { return Occupe_; }

    Job_state &State() { return J_; }

  private:
    // What the running job reads, copied when it starts.
    struct Instantane {
        Reglages Record;
        Scale_record Scale;
        Generation_state Generation; // the parameters, the cutting order and the file's figures
        Piece_state Piece;           // marks, resume point
    };
    void Prend_instantane();
    Task<Fin_job> Clic();
    Task<Fin_job> Envoie_lignes();
    // One line to the machine and its reply; true when the job was stopped by it.
    Task<bool> Ligne_reelle(size_t i);
    Task<void> Ligne_simulee(size_t i);
    Task<bool> Fin_de_ligne(size_t i);
    Task<void> Tient_pause();
    // Ctrl-X, then the wait for Grbl's banner: the controller forgets every line it held.
    Task<Fin_reponse> Remet_a_zero();
    // Asks Grbl's settings ($$) and its status; false when the job must stop (a laser file
    // on a Grbl whose laser mode is off, or no answer).
    Task<bool> Verifie_grbl();
    // The holes of the file: the hole each line belongs to, each hole's item in the cutting
    // order and its first line.
    void Repere_trous();
    // Finds where a resume starts in the cutting order; false, said, when it cannot be
    // honoured: another roll, or a hole that is not in it.
    bool Place_reprise();
    // The status report that came last, and the holes painted up to the machine's progress.
    void Avance_peinture();
    // Streaming is over early: what the machine surely finished is painted, nothing more.
    void Fin_peinture();
    // Grbl's status asked every Periode_sonde_ms while the lines stream.
    void Arme_sonde();
    void Arrete_sonde();
    // A reply chunk without the status reports the job asked for, to be shown.
    std::string Sans_rapports(const std::string &chunk);
    int32_t Nb_trous_fichier() const { return static_cast<int32_t>(Index_des_trous_.size()); }
    // Waits for Grbl's reply to line `numero`, echoing what comes as "  < ...".
    Task<Fin_reponse> Attend_ligne(int64_t numero);
    // The port went away: said once, and the job stops.
    void Lien_perdu();
    // The flags of a stop: streaming ends, the buttons go idle, "Punch cancelled".
    void Demande_arret(bool par_utilisateur);
    // The Stop of the machine: feed hold, its completion, soft reset, tool off.
    Task<void> Arret_machine();
    // Asks Grbl's status until the hold is complete (or Grbl is idle or in alarm); false
    // after Delai_tenue_ms.
    Task<bool> Attend_tenue();
    // M5 behind the moves still queued, on a real machine.
    Task<void> Coupe_outil();
    void Arret_force(Fin_job fin, const std::string &message);
    Task<void> Fin_normale();
    void Apprend_duree();
    void Ecrit_fichier_reprise();
    void Boutons_au_repos();
    void Arme_timer3();
    void Lance_timer3();
    void Arrete_timer3();
    // Waits while `flag` keeps `value`; false when the link went away meanwhile (the job
    // is then stopped).
    Task<bool> Attente_tant_que(const bool &flag, bool value);
    std::string Ligne_a_envoyer(const std::string &ligne);

    Job_state &J_;
    Serial_link &Link_;
    Link_state &L_;
    Job_sources S_;
    Job_platform P_;
    Job_hooks H_;
    Instantane I_;

    // Values of the running job.
    double Y_bas_ = 0, Y_haut_ = 0, Y_debut_ = 0;
    int32_t Oks_recus_ = 0;
    bool Saut_permis_ = false; // lines outside the marks may be skipped
    int Z_poincon_ = -1;              // the side the punch stands on
    bool Annule_par_utilisateur_ = false;
    int64_t Ligne_reprise_ = 0;       // the cycle start's line, its reply not yet awaited
    bool Occupe_ = false;             // a Punch click's procedure runs
    bool Envoi_en_cours_ = false;     // the line loop runs: it handles a stop itself
    bool Arret_attendu_ = false;      // Stop was clicked while the line loop ran
    bool Arret_en_cours_ = false;     // the Stop's procedure runs
    bool Timer3_attendu_ = false;     // Timer3's clock timer is pending
    int Sans_rapport_ = 0;            // Timer3 ticks since the last new status report
    int64_t Rapports_tick_ = 0;       // status reports seen at the last tick

    // Where the job stands in the roll.
    Suivi_machine Suivi_;
    std::vector<int32_t> Trou_de_ligne_;   // the hole each line belongs to; -1 for the header
    std::vector<int32_t> Index_des_trous_; // each hole's item in the cutting order
    std::vector<int32_t> Ligne_des_trous_; // each hole's first line
    int32_t Trou_reprise_ = 0;   // the first hole sent: 0, or a resume's hole
    int32_t Trous_finis_ = 0;    // holes before it are surely finished by the machine
    int32_t Trous_peints_ = 0;   // holes before it are painted
    Point_reprise Empreinte_;    // the roll as its resume file keeps it
    bool Ligne_envoyee_ = false; // a line went to the machine: a resume file is kept
    bool Sonde_attendue_ = false;
    int Lignes_sans_sonde_ = 0;
    Clock::Timer_id Sonde_id_ = 0;
    bool Echo_debut_ligne_ = true, Echo_rapport_ = false;
};

} // namespace tamvik
