#include "machine/Punch_job.h"

#include "common/Numbers.h"
#include "layout/Ecrit_gcode.h"
#include "machine/Console.h"
#include "machine/Duree_apprise.h"
#include "machine/Grbl_codes.h"
#include "machine/Lignes_job.h"
#include "opening/Fichier_reprise.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace tamvik {

namespace {

constexpr int Attente_simulation_ms = 50;
constexpr size_t Messages_gardes = 10000;
constexpr int32_t Intervalle_min_ms = 10; // Timer3 never runs with a zero interval
constexpr double Tolerance_mm = 1e-6;     // coordinates read back from their text
constexpr int Periode_etat_ms = 100;      // status asked this often while the hold completes

// Raised for as long as a procedure runs.
struct Flag_guard {
    explicit Flag_guard(bool &flag) : Flag(flag) { Flag = true; }
    ~Flag_guard() { Flag = false; }
    bool &Flag;
};

} // namespace

Punch_job::Punch_job(Job_state &job, Serial_link &link, Job_sources sources, Job_platform platform,
                     Job_hooks hooks)
    : J_(job), Link_(link), L_(link.State()), S_(sources), P_(platform), H_(std::move(hooks)) {}

Punch_job::~Punch_job() { Arrete_timer3(); }

Task<Fin_job> Punch_job::Punch_button_Click() {
    if (Occupe_ || J_.Job_actif || Arret_en_cours_)
        co_return Fin_job::Refuse; // a second job must never start beside the running one
    Flag_guard busy(Occupe_);
    co_return co_await Clic();
}

Task<Fin_job> Punch_job::Clic() {
    Fin_job fin = Fin_job::Refuse;
    if (S_.Punch_button_caption == "Punch")
        fin = co_await Envoi_fichier();
    if (S_.Punch_button_caption == "Fold" && H_.Plis_direct)
        co_await H_.Plis_direct();
    co_return fin;
}

void Punch_job::mode_simu_Click() {
    L_.Simulation_active = !L_.Simulation_active;
    L_.Link_indicator = Couleur_indicateur(L_);
}

bool Punch_job::Meme_trou_reprise(double X, double Y) const {
    return std::abs(X - I_.Piece.Reprise_X) < Tolerance_mm && std::abs(Y - Y_debut_) < Tolerance_mm;
}

void Punch_job::Arme_timer3(int32_t interval_ms) {
    Arrete_timer3();
    J_.Timer3.Interval_ms = std::max(interval_ms, Intervalle_min_ms);
    J_.Timer3.Enabled = true;
    Lance_timer3();
}

void Punch_job::Lance_timer3() {
    Timer3_attendu_ = true;
    J_.Timer3.Id = P_.Horloge.Start_timer(J_.Timer3.Interval_ms, [this] {
        Timer3_attendu_ = false;
        Timer3_Timer();
        if (J_.Timer3.Enabled && !Timer3_attendu_) // not stopped nor started afresh by the tick
            Lance_timer3();
        P_.Loop.Notify(); // the painting wait may be over
    });
}

void Punch_job::Arrete_timer3() {
    if (Timer3_attendu_)
        P_.Horloge.Stop_timer(J_.Timer3.Id);
    Timer3_attendu_ = false;
    J_.Timer3.Enabled = false;
}

void Punch_job::Peint_les_derniers() {
    J_.Trous_restants = std::min(J_.Trous_restants, 3);
    Arme_timer3(J_.Intervalle_trous);
}

Task<bool> Punch_job::Attente_tant_que(const bool &flag, bool value) {
    co_await P_.Loop.Until(
        [&] { return flag != value || (!J_.Simulation && !Link_.Port().Is_open()); });
    if (flag == value) {
        Lien_perdu();
        co_return false;
    }
    co_return true;
}

void Punch_job::Prend_instantane() {
    I_.Record = S_.Record;
    I_.Echelle = S_.Echelle;
    I_.Piece = S_.Piece;
    const Generation_state &gen = S_.Generation;
    Generation_state &copie = I_.Generation;
    copie.Parametres = gen.Parametres;
    copie.List_GC_Finale = gen.List_GC_Finale;
    copie.Nb_coups = gen.Nb_coups;
    copie.Distance_totale = gen.Distance_totale;
    copie.Longueur_coupes = gen.Longueur_coupes;
    copie.Debut_premier_trou = gen.Debut_premier_trou;
    copie.Longueur_roll_mm = gen.Longueur_roll_mm;
    copie.Fichier_gcode = gen.Fichier_gcode;
}

Task<Fin_job> Punch_job::Envoi_fichier() {
    if (J_.Job_actif)
        co_return Fin_job::Refuse;
    Piece_state &fenetre = S_.Piece;
    J_.Debut_job_ms = P_.Horloge.Tick_ms();
    J_.Derniere_seconde = 0;
    J_.Pause_ms = 0;
    if (!L_.Connecte && !L_.Simulation_active) {
        P_.Boites.Message_box(Message_non_connecte);
        co_return J_.Fin = Fin_job::Refuse;
    }
    if (fenetre.Longueur_nom == 0)
        co_return J_.Fin = Fin_job::Refuse;
    if (fenetre.Reprise)
        fenetre.Marque_debut = fenetre.Reprise_temps;
    Prend_instantane();
    const Piece_state &piece = I_.Piece;
    const Generation_state &gen = I_.Generation;
    const double V = gen.Parametres.Vitesse_carton;
    const bool laser = I_.Record.Is_laser();
    Y_bas_ = piece.Marque_debut * V / 1000;
    // Without an end mark nothing limits the roll, however long the piece.
    Y_haut_ = piece.Has_end_mark() ? piece.Marque_fin * V / 1000 : std::numeric_limits<double>::infinity();
    Y_debut_ = laser ? Y_bas_ : Y_bas_ + Leading_number(I_.Record.L_poincon) / 2;

    J_.Lignes.clear();
    if (gen.Fichier_gcode.empty() || !Lit_fichier_gcode(gen.Fichier_gcode, J_.Lignes)) {
        P_.Messages.Append_line("The G-code file " + gen.Fichier_gcode + " cannot be read: nothing was sent");
        co_return J_.Fin = Fin_job::Refuse;
    }

    J_.Param_perf_enabled = false;
    J_.Trous_envoyes = 0;
    J_.Ligne_dans_plage = false;
    J_.Job_actif = true;
    if (H_.Debut_vue)
        H_.Debut_vue();
    S_.Generation.Punch_button_enabled = false;
    J_.Stop_enabled = J_.Pause_enabled = true;
    J_.Pause_caption = "Pause";
    J_.Trous_restants = 0;
    P_.Messages.Replace_all("Sending file : " + gen.Fichier_gcode + "\r\n");
    for (const std::string &ligne : J_.Lignes) {
        const double y = Valeur_Y(ligne);
        if (Y_bas_ <= y && y < Y_haut_ && Est_debut_trou(ligne))
            ++J_.Trous_restants;
    }
    P_.Gauge.Set_maximum(static_cast<int>(J_.Lignes.size()));
    P_.Gauge.Set_value(0);
    J_.Ligne_suivante = 0;

    J_.Ecart_machine = laser ? 0 : 4;
    J_.Retard_trous = J_.Ecart_machine + 3;
    J_.Fin_demandee = J_.Pause_demandee = false;
    J_.Dessin_fini = false;
    J_.Punch_en_cours = true;
    J_.Index_trace = J_.Index_fait = 0;
    J_.Reprise_trouvee = J_.Reprise_tracee = false;
    J_.Lignes_rejetees = 0;
    J_.Trou_peint = false;
    J_.Simulation = L_.Simulation_active;
    Arrete_timer3();
    J_.Temps_restant.clear();
    Oks_recus_ = 0;
    Saut_permis_ = false;
    Premier_trou_ = true;
    Z_poincon_ = -1;
    Annule_par_utilisateur_ = false;
    Ligne_reprise_ = 0;
    Arret_attendu_ = false;
    co_return co_await Envoie_lignes();
}

Task<Fin_job> Punch_job::Envoie_lignes() {
    J_.Fin = Fin_job::Termine;
    {
        Flag_guard streaming(Envoi_en_cours_);
        if (!J_.Simulation) {
            const Fin_reponse reset = co_await Remet_a_zero(); // the first line goes after the banner
            if (reset == Fin_reponse::Coupure) {
                Lien_perdu();
                co_return J_.Fin;
            }
            if (reset == Fin_reponse::Delai || reset == Fin_reponse::Alarme) {
                Arret_force(reset == Fin_reponse::Delai ? Fin_job::Sans_reponse : Fin_job::Alarme,
                            reset == Fin_reponse::Delai ? "Grbl did not answer its reset: nothing was sent"
                                                        : Message_alarme(L_.Reponses.Derniere_alarme));
                co_return J_.Fin;
            }
        }
        for (size_t i = 0; i < J_.Lignes.size(); ++i) {
            if (Arret_attendu_) { // Stop: no line after the one that was in flight
                Peint_les_derniers();
                break;
            }
            bool arrete = false;
            if (J_.Simulation)
                co_await Ligne_simulee(i);
            else
                arrete = co_await Ligne_reelle(i);
            if (arrete)
                co_return J_.Fin; // the job was stopped by the machine or the link
            const bool quitte = co_await Fin_de_ligne(i);
            if (quitte)
                break;
            if (J_.Fin != Fin_job::Termine && J_.Fin != Fin_job::Annule)
                co_return J_.Fin;
        }
    }
    Arret_attendu_ = false;
    co_await Fin_normale();
    co_return J_.Fin;
}

std::string Message_sans_origine(const std::string &envoyee) {
    const std::string ligne = envoyee.substr(0, envoyee.find_first_of(" ;(")); // without its comment
    return "The homing " + ligne + " did not complete: the head position is unknown and nothing more was "
           "sent. Check that homing is enabled in Grbl ($22=1" +
           (ligne.size() > 2 ? std::string(", and single-axis homing for ") + ligne : std::string()) +
           ") and that the limit switch works, then Punch again";
}

Task<Fin_reponse> Punch_job::Remet_a_zero() {
    L_.Donnee_recue = false;
    Link_.Ecrit_remise_a_zero();
    co_return co_await Attend_ligne(L_.Reponses.Lignes_ecrites + 1);
}

Task<Fin_reponse> Punch_job::Attend_ligne(int64_t numero) {
    return Link_.Attend_reponse(numero, P_.Horloge.Tick_ms(),
                                [this](const std::string &chunk) { P_.Messages.Append("  < " + chunk); });
}

void Punch_job::Lien_perdu() {
    Link_.Annonce_coupure(true);
    Arret_force(Fin_job::Lien_perdu, "");
}

std::string Punch_job::Ligne_a_envoyer(const std::string &ligne) {
    if (Est_origine(ligne)) {
        Z_poincon_ = -1;
        return "G92 X" + Coordinate_text(I_.Generation.Parametres.Origine_X) + " Y" +
               Coordinate_text(I_.Piece.Reprise ? Y_debut_ : Y_bas_) + " Z-1";
    }
    // Each stroke goes towards the side the punch is not on, so that every hole sent is
    // struck even when the strokes of skipped holes were left out.
    if (!I_.Record.Is_laser() && Est_coup(ligne)) {
        Z_poincon_ = -Z_poincon_;
        return Z_poincon_ > 0 ? "G1 Z1" : "G1 Z-1";
    }
    return ligne;
}

Task<bool> Punch_job::Ligne_reelle(size_t i) {
    const std::string &ligne = J_.Lignes[i];
    J_.Y_ligne = Valeur_Y(ligne);
    const double X = Valeur_X(ligne);
    if (Est_debut_trou(ligne)) {
        if (I_.Piece.Reprise) {
            if (Meme_trou_reprise(X, J_.Y_ligne)) {
                J_.Reprise_trouvee = true;
                J_.Trous_envoyes = 0;
            }
            J_.Ligne_dans_plage = J_.Reprise_trouvee;
        } else {
            J_.Ligne_dans_plage = Y_bas_ <= J_.Y_ligne && J_.Y_ligne < Y_haut_;
        }
    }
    if (Est_arret_outil(ligne))
        J_.Ligne_dans_plage = true; // the tool is always switched off
    if (!J_.Ligne_dans_plage && Saut_permis_)
        co_return false;

    const std::string envoyee = Ligne_a_envoyer(ligne);
    P_.Messages.Append(">  " + envoyee);
    const int64_t numero = Link_.Ecrit_ligne(envoyee);
    L_.Ok_recu = false;
    L_.Donnee_recue = false;
    const Fin_reponse fin = co_await Attend_ligne(numero);
    if (Arret_attendu_)
        co_return false; // Stop: the hold and the reset ended the wait
    switch (fin) {
    case Fin_reponse::Repondue:
        if (++Oks_recus_ >= 4)
            Saut_permis_ = true;
        co_return false;
    case Fin_reponse::Rejetee:
        ++J_.Lignes_rejetees;
        P_.Messages.Append_line(Message_rejet(envoyee, L_.Reponses.Code_rejet));
        if (Est_prise_origine(envoyee)) { // moving on from an unknown position would cut anywhere
            Arret_force(Fin_job::Sans_origine, Message_sans_origine(envoyee));
            co_return true;
        }
        co_return false;
    case Fin_reponse::Alarme:
        Arret_force(Fin_job::Alarme, Message_alarme(L_.Reponses.Derniere_alarme));
        co_return true;
    case Fin_reponse::Remise_a_zero:
        Arret_force(Fin_job::Alarme, "Grbl was reset during the job: its position may be lost");
        co_return true;
    case Fin_reponse::Coupure:
        Lien_perdu();
        co_return true;
    case Fin_reponse::Delai:
        Link_.Annonce_delai(true);
        if (Est_prise_origine(envoyee)) {
            Arret_force(Fin_job::Sans_origine, Message_sans_origine(envoyee));
            co_return true;
        }
        Arret_force(Fin_job::Sans_reponse, "");
        co_return true;
    }
    co_return true;
}

Task<void> Punch_job::Ligne_simulee(size_t i) {
    const std::string &ligne = J_.Lignes[i];
    J_.Y_ligne = Valeur_Y(ligne);
    const double X = Valeur_X(ligne);
    bool montre;
    if (I_.Piece.Reprise) {
        if (Est_debut_trou(ligne) && Meme_trou_reprise(X, J_.Y_ligne))
            J_.Reprise_trouvee = true;
        montre = J_.Reprise_trouvee;
    } else {
        montre = Y_bas_ <= J_.Y_ligne && J_.Y_ligne < Y_haut_;
        if (J_.Y_ligne > Y_haut_)
            J_.Fin_demandee = true;
    }
    J_.Ligne_dans_plage = montre;
    if (montre) {
        P_.Messages.Append(">  " + ligne + "\r\n");
        co_await P_.Loop.Sleep(Attente_simulation_ms);
    }
}

// The per-line tail; true when the line loop must be left.
Task<bool> Punch_job::Fin_de_ligne(size_t i) {
    if (J_.Y_ligne > J_.Y_atteint)
        J_.Y_atteint = J_.Y_ligne;
    if (Est_debut_trou(J_.Lignes[i])) {
        const int32_t now = P_.Horloge.Tick_ms();
        const int64_t mesure = Ms_ecoulees(P_.Horloge.Tick_ms(), Dernier_trou_ms_);
        if (!Premier_trou_ && mesure >= 0 && mesure < 10000LL * 1000)
            J_.Intervalle_trous = static_cast<int32_t>(Round_half_even((mesure + J_.Intervalle_trous) / 2.0));
        Premier_trou_ = false;
        Dernier_trou_ms_ = now;
        if (J_.Ligne_dans_plage)
            ++J_.Trous_envoyes;
        if (I_.Piece.Reprise && !J_.Reprise_trouvee)
            --J_.Trous_restants; // holes before the resume hole are never painted
        if (J_.Ligne_dans_plage)
            Affiche_progression();
        if (J_.Pause_demandee)
            co_await Tient_pause();
        if (J_.Fin != Fin_job::Termine && J_.Fin != Fin_job::Annule)
            co_return false; // the link went away during the pause: already stopped
        if (J_.Fin_demandee) {
            Peint_les_derniers();
            co_return true;
        }
    }
    if (J_.Y_ligne > Y_haut_ + 100) { // 100 mm past the end mark: the stretch is done
        Demande_arret(false);
        co_await Coupe_outil(); // after the moves still queued
        Peint_les_derniers();
        co_return true;
    }
    J_.Ligne_suivante = static_cast<int32_t>(i + 1);
    P_.Gauge.Set_value(J_.Ligne_suivante);
    P_.Messages.Keep_last(Messages_gardes);
    Affiche_duree();
    if (H_.Apres_ligne)
        H_.Apres_ligne();
    co_return false;
}

Task<void> Punch_job::Tient_pause() {
    const int32_t debut = P_.Horloge.Tick_ms();
    if (!J_.Simulation && Link_.Port().Is_open()) {
        // "!" holds at once; its CR makes an empty line that Grbl answers.
        const int64_t numero = Link_.Ecrit_ligne("!");
        L_.Donnee_recue = false;
        co_await Link_.Attend_reponse(numero, debut,
                                      [this](const std::string &chunk) { P_.Messages.Append(chunk); });
    }
    P_.Messages.Append_line("Hit Continue to resume");
    co_await Attente_tant_que(J_.Pause_demandee, true);
    if (const int64_t reprise = std::exchange(Ligne_reprise_, 0); reprise > 0 && Link_.Port().Is_open())
        co_await Link_.Attend_reponse(reprise, P_.Horloge.Tick_ms(), {}); // the cycle start's reply
    J_.Pause_ms += Ms_ecoulees(P_.Horloge.Tick_ms(), debut);
}

void Punch_job::Pause_button_Click() {
    J_.Pause_demandee = !J_.Pause_demandee;
    if (J_.Pause_demandee) {
        J_.Pause_caption = "Resume";
        return;
    }
    if (!J_.Simulation && Link_.Port().Is_open())
        Ligne_reprise_ = Link_.Ecrit_ligne("~"); // cycle start; the job awaits its reply
    J_.Pause_caption = "Pause";
    P_.Loop.Notify();
}

void Punch_job::Stop_button_Click() {
    // After a simulated job, or with the simulation on, Stop sends nothing to the machine.
    const bool machine = J_.Job_actif ? !J_.Simulation : !L_.Simulation_active;
    Demande_arret(true);
    if (Envoi_en_cours_)
        Arret_attendu_ = true; // the line loop sends nothing more
    P_.Loop.Notify();
    if (Arret_en_cours_)
        return; // the machine is being stopped already
    P_.Loop.Spawn([](Punch_job &job, bool machine) -> Task<void> {
        Flag_guard stopping(job.Arret_en_cours_);
        if (machine)
            co_await job.Arret_machine();
        job.P_.Loop.Notify();
    }(*this, machine));
}

void Punch_job::Demande_arret(bool par_utilisateur) {
    if (par_utilisateur)
        Annule_par_utilisateur_ = true;
    J_.Fin_demandee = true;
    J_.Pause_demandee = false;
    J_.Pause_caption = "Pause";
    J_.Pause_enabled = J_.Stop_enabled = false;
    S_.Generation.Punch_button_enabled = !S_.Generation.Fichier_gcode.empty();
    if (J_.Job_actif && J_.Fin == Fin_job::Termine)
        J_.Fin = par_utilisateur ? Fin_job::Annule : Fin_job::Termine;
    P_.Messages.Append("\r\nPunch cancelled\r\n");
}

// A feed hold stops the motion at once; once the hold is complete a soft reset flushes what
// Grbl still holds and keeps the position (a reset in motion would lose it); then the tool
// goes off. Without a completed hold the reset still goes, and the position may be lost.
Task<void> Punch_job::Arret_machine() {
    if (!Link_.Port().Is_open())
        co_return;
    Link_.Ecrit_temps_reel('!');
    const bool tenue = co_await Attend_tenue();
    if (!Link_.Port().Is_open())
        co_return; // the job's own wait reports the loss
    if (!tenue)
        P_.Messages.Append_line("The machine did not come to a hold within " +
                                Coordinate_text(Delai_tenue_ms / 1000) + " s: its position may be lost");
    const Fin_reponse fin = co_await Remet_a_zero();
    switch (fin) {
    case Fin_reponse::Alarme:
        P_.Messages.Append("\r\n" + Message_alarme(L_.Reponses.Derniere_alarme) + "\r\n");
        co_return;
    case Fin_reponse::Delai:
        P_.Messages.Append("\r\nGrbl did not answer its reset\r\n");
        co_return;
    case Fin_reponse::Coupure:
        co_return;
    default:
        break;
    }
    co_await Link_.Envoi_commande("M5");
}

Task<bool> Punch_job::Attend_tenue() {
    const int32_t debut = P_.Horloge.Tick_ms();
    const Compte_reponses &count = L_.Reponses;
    while (Ms_ecoulees(P_.Horloge.Tick_ms(), debut) < Delai_tenue_ms) {
        const int64_t rapports = count.Rapports;
        Link_.Ecrit_temps_reel('?');
        const bool recu = co_await Link_.Attend_condition([&] { return count.Rapports != rapports; },
                                                          Periode_etat_ms, {});
        if (!Link_.Port().Is_open())
            co_return false;
        if (recu && (count.Etat == "Hold:0" || count.Etat == "Idle" || count.Etat.starts_with("Alarm")))
            co_return true;
        if (recu)
            co_await P_.Loop.Sleep(Periode_etat_ms);
    }
    co_return false;
}

Task<void> Punch_job::Coupe_outil() {
    if (!J_.Simulation)
        co_await Link_.Envoi_commande("M5");
}

void Punch_job::Boutons_au_repos() {
    J_.Pause_demandee = false;
    J_.Pause_caption = "Pause";
    J_.Pause_enabled = J_.Stop_enabled = false;
    J_.Param_perf_enabled = true;
    S_.Generation.Punch_button_enabled = !S_.Generation.Fichier_gcode.empty();
}

// The machine or the link stopped the job: nothing more is sent or painted, the resume
// file keeps the last painted hole, and the window is ready for the next try.
void Punch_job::Arret_force(Fin_job fin, const std::string &message) {
    J_.Fin = fin;
    // The tool goes off: Grbl's alarm does it itself; a Grbl that still owes a reply (silent,
    // or stuck in a homing that does not end) takes a reset, as no line would be read.
    if (Link_.Port().Is_open() && !J_.Simulation) {
        const Compte_reponses &count = L_.Reponses;
        if (fin == Fin_job::Sans_reponse || (fin == Fin_job::Sans_origine && count.Repondues < count.Lignes_ecrites))
            Link_.Ecrit_remise_a_zero();
        else if (fin == Fin_job::Sans_origine)
            Link_.Ecrit_ligne("M5");
    }
    if (!message.empty())
        P_.Messages.Append("\r\n" + message + "\r\n");
    J_.Fin_demandee = true;
    Arrete_timer3();
    J_.Dessin_fini = true;
    J_.Punch_en_cours = false;
    Ecrit_fichier_reprise();
    Affiche_duree();
    Boutons_au_repos();
    J_.Job_actif = false;
    J_.Temps_restant.clear();
    P_.Messages.Append_line("Punch stopped");
}

void Punch_job::Ecrit_fichier_reprise() {
    // Before any hole was painted there is no resume point; a resume piece keeps its file.
    if (!J_.Trou_peint || J_.Simulation)
        return;
    const std::string problem = Ecrit_reprise(I_.Piece.Fichier_midi, I_.Piece.Dernier_temps,
                                              I_.Piece.Dernier_X, I_.Record.Fourchette,
                                              P_.Locale.Decimal_separator());
    if (!problem.empty())
        P_.Messages.Append_line(problem);
}

Task<void> Punch_job::Fin_normale() {
    // A stretch with no more holes than the painting lag paints nothing until Timer3
    // runs: start it, and end at once when nothing is left to paint.
    if (J_.Trous_restants <= 0) {
        J_.Dessin_fini = true;
        Arrete_timer3();
    } else if (!J_.Timer3.Enabled) {
        Arme_timer3(J_.Intervalle_trous);
    }
    const bool lien = co_await Attente_tant_que(J_.Dessin_fini, false);
    if (!lien)
        co_return;
    co_await P_.Loop.Until([this] { return !Arret_en_cours_; }); // a Stop's tool-off under way
    J_.Punch_en_cours = false;
    Affiche_duree();
    if (!J_.Simulation && !Annule_par_utilisateur_)
        Apprend_duree();
    if (J_.Lignes_rejetees > 0)
        P_.Messages.Append_line("Grbl rejected " + std::to_string(J_.Lignes_rejetees) +
                                (J_.Lignes_rejetees == 1 ? " line" : " lines") + " of the file");
    P_.Messages.Append("\r\nEnd of punch\r\n");
    J_.Param_perf_enabled = true;
    J_.Job_actif = false;
    J_.Temps_restant.clear();

    Piece_state &piece = S_.Piece;
    --piece.Nb_fichiers;
    if (piece.Nb_fichiers > 0 && !Annule_par_utilisateur_) {
        piece.Fichier_suivant = true;
        const Fin_job suivant = co_await Rouleau_suivant();
        Arrete_timer3();
        J_.Fin = suivant;
        co_return;
    }
    if (!Annule_par_utilisateur_ && !I_.Echelle.Standard_KW && I_.Record.Is_laser() &&
        P_.Boites.Yes_no("Cutting folds backwardly ?\r\n")) {
        if (Leading_number(S_.Record.longueur_pli) == 0)
            P_.Boites.Message_box(Message_plis_non_definis);
        else if (H_.Plis_arriere)
            co_await H_.Plis_arriere();
    }
    Arrete_timer3();
}

void Punch_job::Apprend_duree() {
    const double secondes = std::max(0, Ms_ecoulees(P_.Horloge.Tick_ms(), J_.Debut_job_ms) - J_.Pause_ms) / 1000.0;
    // Measured against the job's own file and machine; the learned rate goes to the record.
    Apprend_taux(I_.Record, I_.Generation, secondes, P_.Store);
    if (I_.Record.Is_laser())
        S_.Record.duree_metre_laser = I_.Record.duree_metre_laser;
    else
        S_.Record.duree_trou_poincon = I_.Record.duree_trou_poincon;
}

Task<Fin_job> Punch_job::Rouleau_suivant() {
    Piece_state &piece = S_.Piece;
    if (Link_.Port().Is_open()) {
        const bool laser = I_.Record.Is_laser();
        const double F = Leading_number(laser ? I_.Record.VitesseF : I_.Record.VitesseF_poin);
        std::string avance = "$J=G91Y" + std::to_string(piece.Distance_rouleaux) + "F" + Coordinate_text(F);
        const Resultat_envoi jog = co_await Link_.Envoi_commande(std::move(avance));
        if (jog != Resultat_envoi::Acquitte) { // the cardboard did not move: no next roll
            piece.Fichier_suivant = false;
            P_.Messages.Append_line("The cardboard could not be advanced: the batch stops here");
            co_return J_.Fin = Fin_job::Annule;
        }
    }
    co_await P_.Loop.Sleep(1000);
    if (Annule_par_utilisateur_) { // Stop while the cardboard advanced: no next roll
        piece.Fichier_suivant = false;
        co_return J_.Fin = Fin_job::Annule;
    }
    ++piece.Index_fichier;
    if (H_.Ouvre_midi_Click)
        H_.Ouvre_midi_Click();
    co_return co_await Clic();
}

void Punch_job::Timer3_Timer() {
    --J_.Retard_trous;
    ++J_.Trous_envoyes;
    Affiche_progression();
}

void Punch_job::Affiche_progression() {
    if (J_.Trous_envoyes <= J_.Retard_trous)
        return; // the machine is still working on holes sent before
    --J_.Trous_restants;
    if (J_.Trous_restants == J_.Ecart_machine + 3)
        Arme_timer3(J_.Intervalle_trous);
    if (J_.Trous_restants <= 0) {
        Arrete_timer3();
        J_.Dessin_fini = true;
    }
    J_.Index_fait = J_.Index_trace;

    Piece_state &piece = I_.Piece;
    const Generation_state &gen = I_.Generation;
    const auto &list = gen.List_GC_Finale;
    const Reglages_valeurs valeurs = Lit_valeurs(I_.Record);
    const double debut = std::floor(piece.Marque_debut);
    const double fin = piece.Has_end_mark() ? std::floor(piece.Marque_fin) : std::numeric_limits<double>::infinity();
    int32_t trouve = -1;
    while (J_.Index_trace < static_cast<int32_t>(list.size())) {
        const int32_t index = J_.Index_trace++;
        const Final_hole &hole = list[static_cast<size_t>(index)];
        const double X = Position_piste(hole.Piste, gen.Parametres, valeurs, I_.Echelle);
        piece.Dernier_temps = hole.Debut;
        piece.Dernier_X = X;
        bool qualifie;
        if (piece.Reprise) {
            if (!J_.Reprise_tracee && std::abs(X - piece.Reprise_X) < Tolerance_mm && hole.Debut == debut)
                J_.Reprise_tracee = true;
            qualifie = J_.Reprise_tracee;
        } else {
            qualifie = debut <= hole.Debut && hole.Debut < fin;
        }
        if (qualifie) {
            trouve = index;
            break;
        }
    }
    if (trouve >= 0) {
        J_.Trou_peint = true;
        if (H_.Peint_trou_fait)
            H_.Peint_trou_fait(trouve);
    }
    if (J_.Pause_demandee || J_.Fin_demandee)
        Ecrit_fichier_reprise();
}

void Punch_job::Affiche_duree() {
    const int32_t ms = Ms_ecoulees(P_.Horloge.Tick_ms(), J_.Debut_job_ms);
    J_.Duree_job = std::floor(std::max(ms, 0) / 1000.0);
    if (J_.Duree_job >= J_.Derniere_seconde + 1) {
        J_.Elapsed_time = Duree_hhmmss(J_.Duree_job);
        J_.Derniere_seconde = J_.Duree_job;
    }
    if (J_.Job_actif && !J_.Lignes.empty()) {
        const double fait = double(J_.Ligne_suivante) / double(J_.Lignes.size());
        J_.Temps_restant = "Time left " + Duree_hhmmss(Duree_estimee(Lit_valeurs(I_.Record), I_.Generation) * (1 - fait));
    }
}

} // namespace tamvik
