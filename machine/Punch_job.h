// The punch job: streams the G-code file of the open piece to Grbl one line per reply
// (laser or punch, whole piece, between marks or from a resume file), paints the holes
// being done, pauses, resumes and cancels, learns the duration rate, chains a batch.
#pragma once

#include "layout/Generation.h"
#include "layout/Piece_state.h"
#include "machine/Job_state.h"
#include "machine/Serial_link.h"
#include "platform/Dialogs.h"
#include "platform/Progress_gauge.h"
#include "platform/Settings_store.h"
#include "platform/User_locale.h"
#include "scales/Scales.h"

#include <functional>
#include <string>

namespace tamvik {

inline constexpr const char *Message_plis_non_definis = "Folds length not defined\r\n";

// The services the job stands on besides the link.
struct Job_platform {
    Clock &Horloge;
    Event_pump &Pompe;
    Message_sink &Messages;
    Progress_gauge &Gauge;
    Dialogs &Boites;
    Settings_store &Store; // the learned rate is stored at once
    User_locale &Locale;   // the resume file
};

// What the job asks of the window; an empty hook does nothing (tamvik-cli has no view).
struct Job_hooks {
    std::function<void()> Ouvre_midi_Click;       // opens the next roll (Fichier_suivant set)
    std::function<void()> Debut_vue;              // strip state reset, scroll glide from 0
    std::function<void(int32_t)> Peint_trou_fait; // paints item i of List_GC_Finale done
    std::function<void()> Plis_direct;            // the live fold marks (caption "Fold")
    std::function<void()> Plis_arriere;           // backward fold cutting after a laser job
    std::function<void()> Apres_ligne;            // after each line: show the progress
};

// What the job reads and writes that others own.
struct Job_sources {
    Piece_state &Piece;            // marks, resume point, batch, Dernier_temps/Dernier_X
    Generation_state &Generation;  // the file, its statistics, the cutting order, Punch enabled
    Reglages &Record;              // machine, speeds, learned rates
    const Scale_record &Echelle;   // Standard_KW
    std::string &Punch_button_caption;
};

class Punch_job {
  public:
    Punch_job(Job_state &job, Serial_link &link, Job_sources sources, Job_platform platform,
              Job_hooks hooks);

    // The Punch button: the job with the caption "Punch", then the live fold marks when the
    // caption is "Fold". Nothing while a job runs (nor does the playback then). The window, Rouleau_suivant, tamvik-cli.
    Fin_job Punch_button_Click();
    // The whole job; returns when it is over (the next rolls of a batch run inside it).
    Fin_job Envoi_fichier();
    // The Pause button: holds at the next hole start, or resumes (cycle start).
    void Pause_button_Click();
    // The Stop button: cancels at the next hole start, tool off, "Punch cancelled".
    // Also cancels the fold marks. The window, tamvik-cli's Ctrl-C.
    void Stop_button_Click();
    // One tick of Timer3: one more hole painted at the end of a job.
    void Timer3_Timer();
    // One painting step: the hole being worked on, the view scroll, the resume file.
    void Affiche_progression();
    // Shows the elapsed time in Elapsed_time and the time left.
    void Affiche_duree();
    // Advances the cardboard and starts the next roll of a batch. Run at a job's end.
    Fin_job Rouleau_suivant();
    // The "Simulate" menu: toggles simulation mode and its indicator colour.
    void mode_simu_Click();
    // Fires Timer3 when it is due; the job's waits call it on every pass.
    void Verifie_timer3();

    Job_state &State() { return J_; }

  private:
    Fin_job Envoie_lignes();
    void Ligne_reelle(size_t i, bool &quitter);
    void Ligne_simulee(size_t i);
    bool Fin_de_ligne(size_t i);
    void Tient_pause();
    // Ctrl-X, then the wait for Grbl's banner: the controller forgets every line it held.
    Fin_reponse Remet_a_zero();
    // Waits for Grbl's reply to line `numero`, echoing what comes as "  < ...".
    Fin_reponse Attend_ligne(int64_t numero);
    // The port went away: said once, and the job stops.
    void Lien_perdu();
    void Arret(bool par_utilisateur);
    bool Annule_tenue();
    void Arret_force(Fin_job fin, const std::string &message);
    void Fin_normale();
    void Apprend_duree();
    void Ecrit_fichier_reprise();
    void Boutons_au_repos();
    void Arme_timer3(int32_t interval_ms);
    // Streaming stopped early: Timer3 paints at most the three holes still being worked on.
    void Peint_les_derniers();
    void Attente_job(int ms);
    // Waits while `flag` keeps `value`, pumping events every pause_ms; false when the link
    // went away meanwhile (the job is then stopped).
    bool Attente_tant_que(const bool &flag, bool value, int pause_ms);
    std::string Ligne_a_envoyer(const std::string &ligne);
    bool Meme_trou_reprise(double X, double Y) const;

    Job_state &J_;
    Serial_link &Link_;
    Link_state &L_;
    Job_sources S_;
    Job_platform P_;
    Job_hooks H_;

    // Values of the running job.
    double Y_bas_ = 0, Y_haut_ = 0, Y_debut_ = 0;
    int32_t Oks_recus_ = 0;
    bool Saut_permis_ = false;
    int32_t Dernier_trou_ms_ = 0;
    bool Premier_trou_ = true;
    int Z_poincon_ = -1;              // the side the punch stands on
    bool Annule_par_utilisateur_ = false;
    bool Tenue_envoyee_ = false;      // a feed hold went out and no cycle start since
};

} // namespace tamvik
