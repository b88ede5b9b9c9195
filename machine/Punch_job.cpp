#include "machine/Punch_job.h"

#include "common/Numbers.h"
#include "common/Stop_signal.h"
#include "common/Translation.h"
#include "layout/Ecrit_gcode.h"
#include "machine/Console.h"
#include "machine/Grbl_codes.h"
#include "machine/Lignes_job.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace tamvik {

namespace {

constexpr int Attente_simulation_ms = 50;
constexpr size_t Messages_gardes = 10000;

// Raised for as long as a procedure runs.
struct Flag_guard {
    explicit Flag_guard(bool &flag) : Flag(flag) { Flag = true; }
    ~Flag_guard() { Flag = false; }
    bool &Flag;
};

} // namespace

Punch_job::Punch_job(Job_state &job, Serial_link &link, Job_sources sources, Job_platform platform,
                     Job_hooks hooks)
    : J_(job), Link_(link), L_(link.State()), S_(sources), P_(platform), H_(std::move(hooks)),
      Protocol_(link, platform.Messages),
      Books_(job, link, I_, sources.Record, platform.Clock_, platform.Loop, platform.Messages,
             platform.Store, H_.Peint_trou_fait) {}

Punch_job::~Punch_job() {
    if (Horloge_armee_)
        P_.Clock_.Stop_timer(Horloge_id_);
}

void Punch_job::Arme_horloge() {
    if (Horloge_armee_)
        return;
    Horloge_armee_ = true;
    Horloge_id_ = P_.Clock_.Start_timer(
        1000 - Ms_ecoulees(P_.Clock_.Tick_ms(), J_.Debut_job_ms) % 1000, [this] {
            Horloge_armee_ = false;
            if (!J_.Job_actif)
                return;
            Books_.Affiche_duree();
            if (H_.Apres_ligne)
                H_.Apres_ligne();
            Arme_horloge();
        });
}

Task<Fin_job> Punch_job::Send_gcode_file(std::string path) {
    if (Occupe_ || J_.Job_actif || Arret_en_cours_)
        co_return Fin_job::Refuse;
    Flag_guard busy(Occupe_);
    Fichier_tel_quel_ = std::move(path);
    const Fin_job fin = co_await Envoi_fichier();
    Fichier_tel_quel_.reset();
    co_return fin;
}

Task<Fin_job> Punch_job::Punch_button_Click() {
    if (Occupe_ || J_.Job_actif || Arret_en_cours_)
        co_return Fin_job::Refuse; // a second job must never start beside the running one
    Flag_guard busy(Occupe_);
    co_return co_await Clic();
}

Task<Fin_job> Punch_job::Clic() {
    Fin_job fin = Fin_job::Refuse;
    for (;;) {
        Next_roll_follows_ = false;
        if (S_.Punch_button_caption == Caption_punch)
            fin = co_await Envoi_fichier();
        if (!Next_roll_follows_)
            break;
        const bool ouvert = co_await Rouleau_suivant();
        if (!ouvert) {
            fin = J_.Fin = Fin_job::Annule;
            break;
        }
    }
    if (S_.Punch_button_caption == Caption_plis && H_.Plis_direct)
        co_await H_.Plis_direct();
    co_return fin;
}

void Punch_job::mode_simu_Click() {
    L_.Simulation_active = !L_.Simulation_active;
    L_.Link_indicator = Couleur_indicateur(L_);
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
    I_.Scale = S_.Scale;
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
    copie.Empreinte_gcode = gen.Empreinte_gcode;
}

Task<Fin_job> Punch_job::Envoi_fichier() {
    if (J_.Job_actif)
        co_return Fin_job::Refuse;
    Piece_state &fenetre = S_.Piece;
    J_.Debut_job_ms = P_.Clock_.Tick_ms();
    J_.Derniere_seconde = 0;
    J_.Pause_ms = 0;
    if (!L_.Connecte && !L_.Simulation_active) {
        P_.Boxes.Message_box(std::string(Tr(Message_non_connecte)) + "\r\n");
        co_return J_.Fin = Fin_job::Refuse;
    }
    if (fenetre.Longueur_nom == 0 && !Fichier_tel_quel_)
        co_return J_.Fin = Fin_job::Refuse;
    if (fenetre.Reprise && !Fichier_tel_quel_)
        fenetre.Marque_debut = fenetre.Reprise_temps;
    Prend_instantane();
    if (Fichier_tel_quel_) { // a file of its own (the folding file): no roll, no marks, no resume
        I_.Piece = Piece_state{};
        I_.Generation.List_GC_Finale.clear();
        I_.Generation.Fichier_gcode = *Fichier_tel_quel_;
        I_.Generation.Empreinte_gcode.reset();
    }
    const Piece_state &piece = I_.Piece;
    const Generation_state &gen = I_.Generation;
    const double V = gen.Parametres.Vitesse_carton;
    const bool laser = I_.Record.Is_laser();
    Y_bas_ = piece.Marque_debut * V / 1000;
    // Without an end mark nothing limits the roll, however long the piece.
    Y_haut_ = piece.Has_end_mark() ? piece.Marque_fin * V / 1000
                                   : std::numeric_limits<double>::infinity();
    Y_debut_ = laser ? Y_bas_ : Y_bas_ + I_.Record.L_poincon.Nombre() / 2;

    J_.Lignes.clear();
    uint64_t lu = 0;
    if (gen.Fichier_gcode.empty() || !Lit_fichier_gcode(gen.Fichier_gcode, J_.Lignes, &lu)) {
        P_.Messages.Append_line(
            Fill(Tr("The G-code file %1 cannot be read: nothing was sent"), gen.Fichier_gcode));
        co_return J_.Fin = Fin_job::Refuse;
    }
    // The job streams the roll it was started with, read once into its own lines: a file
    // another program replaced since it was written is not that roll.
    if (gen.Empreinte_gcode && *gen.Empreinte_gcode != lu) {
        J_.Lignes.clear();
        P_.Messages.Append_line(
            Fill(Tr("The G-code file %1 was changed by another program since this roll was "
                    "written: nothing was sent. Open the piece again, or give this program a "
                    "folder of its own"),
                 gen.Fichier_gcode));
        co_return J_.Fin = Fin_job::Refuse;
    }
    const bool place = Books_.Start();
    if (!place)
        co_return J_.Fin = Fin_job::Refuse;
    if (piece.Reprise) // the origin is declared where the resume hole starts
        Y_debut_ = Valeur_Y(J_.Lignes[static_cast<size_t>(Books_.Ligne_reprise())]);

    J_.Trous_envoyes = 0;
    J_.Ligne_dans_plage = false;
    J_.Job_actif = true;
    J_.Derniere_seconde = 0;
    J_.Elapsed_time = Duree_hhmmss(0); // each job's time starts from zero
    Arme_horloge();
    if (H_.Debut_vue)
        H_.Debut_vue();
    S_.Generation.Punch_button_enabled = false;
    J_.Pause_caption = Tr("Pause");
    J_.Trous_restants = 0;
    P_.Messages.Append("\r\n" + Fill(Tr("Sending file : %1"), gen.Fichier_gcode) +
                       "\r\n"); // below the opening's report
    if (!Books_.Note_reprise().empty())
        P_.Messages.Append_line(Books_.Note_reprise());
    if (piece.Reprise) {
        J_.Trous_restants = Books_.Nb_trous_fichier() - Books_.Trou_reprise();
        if (const auto &ov = piece.Reprise_point.Surcharges)
            P_.Messages.Append_line(Fill(
                // TRANSLATORS: %1 and %2 are the feed and the laser power overrides, in percent
                Tr("The stopped job ran with overrides (feed %1 %, power %2 %): set them again "
                   "in the machine panel if the cardboard needs them"),
                std::to_string(ov->first), std::to_string(ov->second)));
        if (std::none_of(J_.Lignes.begin(), J_.Lignes.end(),
                         [](const std::string &l) { return Est_prise_origine(l); }))
            P_.Messages.Append_line(
                Tr("This resume has no homing header: the head must stand where the stopped job "
                   "left it (not moved by hand, Grbl not switched off since), or every hole will "
                   "be cut in the wrong place"));
    } else {
        for (const std::string &ligne : J_.Lignes) {
            const double y = Valeur_Y(ligne);
            if (Y_bas_ <= y && y < Y_haut_ && Est_debut_trou(ligne))
                ++J_.Trous_restants;
        }
    }
    P_.Gauge.Set_maximum(static_cast<int>(J_.Lignes.size()));
    P_.Gauge.Set_value(0);
    J_.Ligne_suivante = 0;

    J_.Fin_demandee = J_.Pause_demandee = false;
    J_.Dessin_fini = false;
    J_.Punch_en_cours = true;
    J_.Index_fait = Books_.Index_avant_reprise();
    J_.Reprise_trouvee = false;
    J_.Lignes_rejetees = 0;
    J_.Simulation = L_.Simulation_active;
    Protocol_.Start();
    J_.Temps_restant.clear();
    Oks_recus_ = 0;
    Saut_permis_ = false;
    Z_poincon_ = -1;
    Annule_par_utilisateur_ = false;
    Arret_attendu_ = false;
    co_return co_await Envoie_lignes();
}

Task<Fin_job> Punch_job::Envoie_lignes() {
    // However the job ends, returned, failed or dropped, it runs no more: its state is given
    // back with its frame (a normal end has given it back already).
    struct Fin_du_job {
        Punch_job &Job;
        ~Fin_du_job() {
            Job.Protocol_.Stop_polling();
            Job.J_.Job_actif = Job.J_.Punch_en_cours = false;
        }
    } fin_du_job{*this};
    J_.Fin = Fin_job::Termine;
    {
        Flag_guard streaming(Envoi_en_cours_);
        if (!J_.Simulation) {
            Protocol_.Start_polling();
            const Fin_reponse reset =
                co_await Protocol_.Remet_a_zero(); // the first line goes after the banner
            if (reset == Fin_reponse::Coupure) {
                Lien_perdu();
                co_return J_.Fin;
            }
            if (reset == Fin_reponse::Delai || reset == Fin_reponse::Alarme) {
                Arret_force(reset == Fin_reponse::Delai ? Fin_job::Sans_reponse : Fin_job::Alarme,
                            reset == Fin_reponse::Delai
                                ? Tr("Grbl did not answer its reset: nothing was sent")
                                : "");
                co_return J_.Fin;
            }
            const bool pret = co_await Verifie_grbl();
            if (!pret)
                co_return J_.Fin;
        }
        for (size_t i = 0; i < J_.Lignes.size(); ++i) {
            if (Stop_signal() != 0 && !Arret_attendu_)
                Stop_button_Click(); // a signal came: as Stop, before any further line
            if (Arret_attendu_) {    // Stop: no line after the one that was in flight
                Books_.Fin_peinture();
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
    const std::string ligne =
        envoyee.substr(0, envoyee.find_first_of(" ;(")); // without its comment
    if (ligne.size() > 2) {
        // TRANSLATORS: %1 is the homing command of one axis, such as $HX
        return Fill(Tr("The homing %1 did not complete: the head position is unknown and nothing "
                       "more was sent. Check that homing is enabled in Grbl ($22=1, and "
                       "single-axis homing for %1) and that the limit switch works, then Punch "
                       "again"),
                    ligne);
    }
    // TRANSLATORS: %1 is the homing command, $H
    return Fill(Tr("The homing %1 did not complete: the head position is unknown and nothing "
                   "more was sent. Check that homing is enabled in Grbl ($22=1) and that the "
                   "limit switch works, then Punch again"),
                ligne);
}

Task<bool> Punch_job::Verifie_grbl() {
    std::string reglages;
    const Fin_reponse fin = co_await Protocol_.Read_settings(reglages);
    switch (fin) {
    case Fin_reponse::Coupure:
        Lien_perdu();
        co_return false;
    case Fin_reponse::Delai:
        Arret_force(Fin_job::Sans_reponse, Tr("Grbl did not answer $$: nothing was sent"));
        co_return false;
    case Fin_reponse::Alarme:
        Arret_force(Fin_job::Alarme, ""); // the link said the alarm as it came
        co_return false;
    case Fin_reponse::Remise_a_zero:
        Arret_force(Fin_job::Alarme, Tr("Grbl was reset before the job began: nothing was sent"));
        co_return false;
    case Fin_reponse::Repondue:
    case Fin_reponse::Rejetee:
        break;
    }
    const auto mode_laser = Reglage_grbl(reglages, 32);
    if (I_.Record.Is_laser() && mode_laser && *mode_laser == 0) {
        Arret_force(Fin_job::Refuse, Tr(Message_mode_laser));
        co_return false;
    }
    if (const auto masque = Reglage_grbl(reglages, 10);
        masque && (static_cast<int>(*masque) & 2) == 0)
        P_.Messages.Append_line(
            // TRANSLATORS: %1 is the value of Grbl's setting $10, %2 the value it should have
            Fill(Tr("Grbl does not report its planner ($10=%1): a resume file can only name the "
                    "holes done when the machine last stood idle. Set $10=%2 for a resume point "
                    "close to where the job stops"),
                 Coordinate_text(*masque), Coordinate_text(static_cast<int>(*masque) | 2)));
    Books_.Machine_ready(reglages);
    Link_.Ecrit_temps_reel('?'); // the planner empty: how many blocks it holds
    co_return true;
}

void Punch_job::Lien_perdu() {
    Link_.Annonce_coupure(true);
    Arret_force(Fin_job::Lien_perdu, "");
}

std::string Punch_job::Ligne_a_envoyer(const std::string &ligne) {
    if (Fichier_tel_quel_)
        return ligne;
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
    const bool entete = Books_.Trou_de_ligne(i) < 0;
    if (Est_debut_trou(ligne)) {
        if (I_.Piece.Reprise) {
            if (Books_.Trou_de_ligne(i) == Books_.Trou_reprise()) {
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
    // A resume sends its header, then nothing before its hole.
    const bool saute = Fichier_tel_quel_  ? false
                       : I_.Piece.Reprise ? !entete && !J_.Ligne_dans_plage
                                          : !J_.Ligne_dans_plage && Saut_permis_;
    if (saute)
        co_return false;

    const std::string envoyee = Ligne_a_envoyer(ligne);
    P_.Messages.Append(">  " + envoyee);
    const int64_t numero = Protocol_.Send_line(envoyee);
    Books_.Line_sent(numero, i, envoyee);
    const Fin_reponse fin = co_await Protocol_.Attend_ligne(numero);
    if (Arret_attendu_)
        co_return false; // Stop: the hold and the reset ended the wait
    Books_.Avance_peinture();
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
        Arret_force(Fin_job::Alarme, ""); // the link said the alarm as it came
        co_return true;
    case Fin_reponse::Remise_a_zero:
        Arret_force(Fin_job::Alarme, Tr("Grbl was reset during the job: its position may be lost"));
        co_return true;
    case Fin_reponse::Coupure:
        Lien_perdu();
        co_return true;
    case Fin_reponse::Delai:
        Link_.Annonce_silence(true);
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
    bool montre;
    if (I_.Piece.Reprise) {
        if (Est_debut_trou(ligne) && Books_.Trou_de_ligne(i) == Books_.Trou_reprise())
            J_.Reprise_trouvee = true;
        montre = J_.Reprise_trouvee;
    } else {
        montre = Y_bas_ <= J_.Y_ligne && J_.Y_ligne < Y_haut_;
        if (J_.Y_ligne > Y_haut_)
            J_.Fin_demandee = true;
    }
    J_.Ligne_dans_plage = montre;
    if (montre && Est_debut_trou(ligne)) // a hole shown is a hole done
        Books_.Hole_shown(Books_.Trou_de_ligne(i));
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
        if (J_.Ligne_dans_plage) {
            ++J_.Trous_envoyes;
            Books_.Affiche_progression();
        }
        if (J_.Pause_demandee)
            co_await Tient_pause();
        if (J_.Fin != Fin_job::Termine && J_.Fin != Fin_job::Annule)
            co_return false; // the link went away during the pause: already stopped
        if (J_.Fin_demandee) {
            Books_.Fin_peinture();
            co_return true;
        }
    }
    if (J_.Y_ligne > Y_haut_ + 100) { // 100 mm past the end mark: the stretch is done
        Demande_arret(false);
        co_await Coupe_outil(); // after the moves still queued
        Books_.Fin_peinture();
        co_return true;
    }
    J_.Ligne_suivante = static_cast<int32_t>(i + 1);
    P_.Gauge.Set_value(J_.Ligne_suivante);
    P_.Messages.Keep_last(Messages_gardes);
    Books_.Affiche_duree();
    if (H_.Apres_ligne)
        H_.Apres_ligne();
    co_return false;
}

Task<void> Punch_job::Tient_pause() {
    const int32_t debut = P_.Clock_.Tick_ms();
    if (!J_.Simulation && Link_.Port().Is_open())
        co_await Protocol_.Hold();
    Books_.Avance_peinture();
    Books_.Ecrit_fichier_reprise(); // the roll can be finished later from here
    P_.Messages.Append_line(Tr("Hit Resume to go on"));
    co_await Attente_tant_que(J_.Pause_demandee, true);
    co_await Protocol_.Await_resume(); // the cycle start's reply
    J_.Pause_ms += Ms_ecoulees(P_.Clock_.Tick_ms(), debut);
}

void Punch_job::Pause_button_Click() {
    J_.Pause_demandee = !J_.Pause_demandee;
    if (J_.Pause_demandee) {
        // TRANSLATORS: the Pause button while the job is held
        J_.Pause_caption = Tr("Resume");
        return;
    }
    if (!J_.Simulation && Link_.Port().Is_open())
        Protocol_.Resume(); // cycle start; the job awaits its reply
    J_.Pause_caption = Tr("Pause");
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
    J_.Pause_caption = Tr("Pause");
    S_.Generation.Punch_button_enabled = !S_.Generation.Fichier_gcode.empty();
    if (J_.Job_actif && J_.Fin == Fin_job::Termine)
        J_.Fin = par_utilisateur ? Fin_job::Annule : Fin_job::Termine;
    P_.Messages.Append("\r\n" + std::string(Tr("Punch cancelled")) + "\r\n");
    Dit_surcharges();
}

// A feed hold stops the motion at once; once the hold is complete a soft reset flushes what
// Grbl still holds and keeps the position (a reset in motion would lose it); then the tool
// goes off. Without a completed hold the reset still goes, and the position may be lost.
Task<void> Punch_job::Arret_machine() {
    if (!Link_.Port().Is_open())
        co_return;
    Link_.Ecrit_temps_reel('!');
    const bool tenue = co_await Protocol_.Attend_tenue();
    if (!Link_.Port().Is_open())
        co_return;      // the job's own wait reports the loss
    if (J_.Job_actif) { // the reports of the hold tell what the machine finished
        Books_.Avance_peinture();
        Books_.Ecrit_fichier_reprise();
    }
    if (!tenue)
        P_.Messages.Append_line(
            Fill(Tr("The machine did not come to a hold within %1 s: its position may be lost"),
                 Coordinate_text(Delai_tenue_ms / 1000)));
    const Fin_reponse fin = co_await Protocol_.Remet_a_zero();
    switch (fin) {
    case Fin_reponse::Alarme:
        co_return; // said by the link as it came
    case Fin_reponse::Delai:
        P_.Messages.Append("\r\n" + std::string(Tr("Grbl did not answer its reset")) + "\r\n");
        co_return;
    case Fin_reponse::Coupure:
        co_return;
    default:
        break;
    }
    co_await Link_.Envoi_commande("M5");
}

Task<void> Punch_job::Coupe_outil() {
    if (!J_.Simulation)
        co_await Link_.Envoi_commande("M5");
}

void Punch_job::Boutons_au_repos() {
    J_.Pause_demandee = false;
    J_.Pause_caption = Tr("Pause");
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
        if (fin == Fin_job::Sans_reponse ||
            (fin == Fin_job::Sans_origine && count.Repondues < count.Lignes_ecrites))
            Link_.Ecrit_remise_a_zero();
        else if (fin == Fin_job::Sans_origine)
            Link_.Ecrit_ligne("M5");
    }
    if (!message.empty())
        P_.Messages.Append("\r\n" + message + "\r\n");
    J_.Fin_demandee = true;
    Protocol_.Stop_polling();
    Books_.Fin_peinture();
    J_.Punch_en_cours = false;
    Books_.Ecrit_fichier_reprise();
    Books_.Affiche_duree();
    Boutons_au_repos();
    J_.Job_actif = false;
    J_.Temps_restant.clear();
    P_.Messages.Append_line(Tr("Punch stopped"));
    Dit_surcharges();
    if (!Books_.Etat_reprise().empty())
        P_.Messages.Append_line(Books_.Etat_reprise());
}

void Punch_job::Dit_surcharges() {
    // Overrides are the machine's, not the roll's: the resume file does not keep them.
    const Grbl_status &machine = L_.Reponses.Machine;
    if (J_.Simulation || (machine.Feed_override == 100 && machine.Spindle_override == 100))
        return;
    P_.Messages.Append_line(Fill(
        // TRANSLATORS: %1 and %2 are the feed and the laser power overrides, in percent
        Tr("The job ran with overrides (feed %1 %, power %2 %): the resume file keeps the roll, "
           "not them; set them again when the roll is resumed"),
        std::to_string(machine.Feed_override), std::to_string(machine.Spindle_override)));
}

Task<bool> Punch_job::Attend_repos() {
    const Compte_reponses &count = L_.Reponses;
    const int64_t rapports = count.Rapports, bannieres = count.Bannieres, alarmes = count.Alarmes;
    const int64_t derniere = count.Lignes_ecrites;
    Link_.Ecrit_temps_reel('?'); // a machine already idle says so at once, not at the next poll
    const bool repos = co_await Link_.Attend_condition(
        [&] {
            return Annule_par_utilisateur_ || count.Bannieres != bannieres ||
                   count.Alarmes != alarmes ||
                   (count.Rapports != rapports && count.Repondues_rapport >= derniere &&
                    count.Etat == "Idle");
        },
        std::numeric_limits<int>::max());
    if (Annule_par_utilisateur_)
        co_return true; // the Stop's procedure holds and resets the machine
    if (!Link_.Port().Is_open()) {
        Lien_perdu();
        co_return false;
    }
    if (count.Alarmes != alarmes || count.Bannieres != bannieres) {
        Arret_force(Fin_job::Alarme,
                    count.Alarmes != alarmes
                        ? ""
                        : Tr("Grbl was reset during the job: its position may be lost"));
        co_return false;
    }
    if (!repos) {
        Link_.Annonce_silence(true);
        Arret_force(Fin_job::Sans_reponse, "");
        co_return false;
    }
    Books_.Fin_peinture(); // the idle report: every move is done
    co_return true;
}

Task<void> Punch_job::Fin_normale() {
    // Every line is answered: the roll is over once Grbl reports itself idle, its queue of
    // moves done, however long its last moves take; Timer3 paints them as they finish.
    Books_.Paint_the_rest();
    if (!J_.Simulation && !Annule_par_utilisateur_) {
        const bool fini = co_await Attend_repos();
        if (!fini)
            co_return;
    }
    if (Annule_par_utilisateur_)
        Books_.Fin_peinture(); // what the hold's reports placed, nothing more
    const bool lien = co_await Attente_tant_que(J_.Dessin_fini, false);
    if (!lien)
        co_return;
    co_await P_.Loop.Until([this] { return !Arret_en_cours_; }); // a Stop's tool-off under way
    Protocol_.Stop_polling();
    J_.Punch_en_cours = false;
    Books_.Roll_over(Annule_par_utilisateur_);
    Books_.Affiche_duree();
    if (!J_.Simulation && !Annule_par_utilisateur_ && !Fichier_tel_quel_)
        Books_.Apprend_duree(); // the rates are a roll's
    if (J_.Lignes_rejetees > 0)
        P_.Messages.Append_line(
            Fill(Trn("Grbl rejected %1 line of the file", "Grbl rejected %1 lines of the file",
                     static_cast<unsigned long>(J_.Lignes_rejetees)),
                 std::to_string(J_.Lignes_rejetees)));
    P_.Messages.Append("\r\n" + std::string(Tr("End of punch")) + "\r\n");
    if (!Annule_par_utilisateur_)
        P_.Gauge.Set_value(static_cast<int>(J_.Lignes.size())); // every line went: the bar is full
    J_.Job_actif = false;
    J_.Temps_restant.clear();
    Boutons_au_repos(); // the same roll may be punched again

    if (Fichier_tel_quel_) {
        Books_.Arrete_timer3();
        co_return; // no batch, no folds to ask about
    }
    Piece_state &piece = S_.Piece;
    --piece.Nb_fichiers;
    if (piece.Nb_fichiers > 0 && !Annule_par_utilisateur_) {
        piece.Fichier_suivant = true;
        Next_roll_follows_ = true;
        co_return;
    }
    // A simulation cut nothing to fold.
    bool plis =
        !Annule_par_utilisateur_ && !J_.Simulation && !I_.Scale.Standard_KW && I_.Record.Is_laser();
    if (plis) {
        const std::string question = std::string(Tr("Cutting folds backwardly ?")) + "\r\n";
        plis = co_await Ask_yes_no(P_.Loop, P_.Boxes, question); // awaited apart
    }
    if (plis) {
        if (S_.Record.longueur_pli.Nombre() == 0)
            P_.Boxes.Message_box(std::string(Tr(Message_plis_non_definis)) + "\r\n");
        else if (H_.Plis_arriere)
            co_await H_.Plis_arriere();
    }
    Books_.Arrete_timer3();
}

Task<bool> Punch_job::Rouleau_suivant() {
    Flag_guard between(Entre_rouleaux_); // still the batch's job: Stop stops it, Open waits
    Piece_state &piece = S_.Piece;
    if (Link_.Port().Is_open()) {
        const bool laser = I_.Record.Is_laser();
        const double F = (laser ? I_.Record.VitesseF : I_.Record.VitesseF_poin).Nombre();
        std::string avance =
            "$J=G91Y" + std::to_string(piece.Distance_rouleaux) + "F" + Coordinate_text(F);
        const Resultat_envoi jog = co_await Link_.Envoi_commande(std::move(avance));
        if (jog != Resultat_envoi::Acquitte) { // the cardboard did not move: no next roll
            piece.Fichier_suivant = false;
            P_.Messages.Append_line(
                Tr("The cardboard could not be advanced: the batch stops here"));
            co_return false;
        }
    }
    co_await P_.Loop.Sleep(1000);
    if (Annule_par_utilisateur_) { // Stop while the cardboard advanced: no next roll
        piece.Fichier_suivant = false;
        co_return false;
    }
    ++piece.Index_fichier;
    if (H_.Ouvre_midi_Click)
        H_.Ouvre_midi_Click();
    co_return true;
}

} // namespace tamvik
