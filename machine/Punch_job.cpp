#include "machine/Punch_job.h"

#include "common/Numbers.h"
#include "layout/Ecrit_gcode.h"
#include "machine/Console.h"
#include "machine/Duree_apprise.h"
#include "machine/Grbl_codes.h"
#include "machine/Lignes_job.h"
#include "opening/Empreinte_rouleau.h"
#include "opening/Fichier_reprise.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <utility>

namespace tamvik {

namespace {

constexpr int Attente_simulation_ms = 50;
constexpr size_t Messages_gardes = 10000;
constexpr double Tolerance_mm = 1e-6;     // coordinates read back from their text
constexpr int Periode_etat_ms = 100;      // status asked this often while the hold completes
constexpr int Rapports_manques_max = 25;  // Timer3 ticks with no report: Grbl tells no more
constexpr int Lignes_par_sonde = 16;      // Grbl's status asked at least this often, in lines

// The value of Grbl setting $n in the reply to "$$"; nothing when it is not listed.
std::optional<double> Reglage_grbl(const std::string &reply, int n) {
    const std::string key = "$" + std::to_string(n) + "=";
    for (size_t at = reply.find(key); at != std::string::npos; at = reply.find(key, at + 1))
        if (at == 0 || reply[at - 1] == '\n')
            return Leading_number(std::string_view(reply).substr(at + key.size()));
    return std::nullopt;
}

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

Punch_job::~Punch_job() {
    Arrete_timer3();
    Arrete_sonde();
}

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

void Punch_job::Arme_timer3() {
    Arrete_timer3();
    J_.Timer3.Interval_ms = Periode_sonde_ms;
    J_.Timer3.Enabled = true;
    Lance_timer3();
}

void Punch_job::Lance_timer3() {
    Timer3_attendu_ = true;
    J_.Timer3.Id = P_.Clock_.Start_timer(J_.Timer3.Interval_ms, [this] {
        Timer3_attendu_ = false;
        Timer3_Timer();
        if (J_.Timer3.Enabled && !Timer3_attendu_) // not stopped nor started afresh by the tick
            Lance_timer3();
        P_.Loop.Notify(); // the painting wait may be over
    });
}

void Punch_job::Arrete_timer3() {
    if (Timer3_attendu_)
        P_.Clock_.Stop_timer(J_.Timer3.Id);
    Timer3_attendu_ = false;
    J_.Timer3.Enabled = false;
}

void Punch_job::Arme_sonde() {
    Sonde_attendue_ = true;
    Sonde_id_ = P_.Clock_.Start_timer(Periode_sonde_ms, [this] {
        Sonde_attendue_ = false;
        if (!Envoi_en_cours_ || Arret_attendu_ || !Link_.Port().Is_open())
            return;
        Link_.Ecrit_temps_reel('?');
        Lignes_sans_sonde_ = 0;
        Arme_sonde();
    });
}

void Punch_job::Arrete_sonde() {
    if (Sonde_attendue_)
        P_.Clock_.Stop_timer(Sonde_id_);
    Sonde_attendue_ = false;
}

std::string Punch_job::Sans_rapports(const std::string &chunk) {
    std::string shown;
    for (char c : chunk) {
        if (Echo_debut_ligne_ && c == '<')
            Echo_rapport_ = true;
        if (!Echo_rapport_)
            shown += c;
        Echo_debut_ligne_ = c == '\n';
        if (c == '\n')
            Echo_rapport_ = false;
    }
    return shown;
}

void Punch_job::Repere_trous() {
    Trou_de_ligne_.assign(J_.Lignes.size(), -1);
    Ligne_des_trous_.clear();
    int32_t courant = -1;
    bool apres_trou = false;
    for (size_t i = 0; i < J_.Lignes.size(); ++i) {
        const std::string &ligne = J_.Lignes[i];
        if (Est_debut_trou(ligne)) {
            courant = static_cast<int32_t>(Ligne_des_trous_.size());
            Ligne_des_trous_.push_back(static_cast<int32_t>(i));
            apres_trou = false;
        } else if (courant >= 0 && !ligne.starts_with("G1")) {
            apres_trou = true; // past the cut of the hole: done once its moves are
        }
        Trou_de_ligne_[i] = courant < 0 ? -1 : courant + (apres_trou ? 1 : 0);
    }
    // The writer keeps the holes of the cutting order that start inside the marks.
    const Piece_state &piece = I_.Piece;
    const double debut = std::floor(piece.Marque_debut);
    const double fin = piece.Has_end_mark() ? std::floor(piece.Marque_fin) : std::numeric_limits<double>::infinity();
    const auto &list = I_.Generation.List_GC_Finale;
    Index_des_trous_.clear();
    for (size_t i = 0; i < list.size(); ++i)
        if (debut <= list[i].Debut && list[i].Debut < fin)
            Index_des_trous_.push_back(static_cast<int32_t>(i));
    if (Index_des_trous_.size() != Ligne_des_trous_.size()) { // a file not written from this roll
        Index_des_trous_.resize(Ligne_des_trous_.size());
        for (size_t k = 0; k < Index_des_trous_.size(); ++k)
            Index_des_trous_[k] = static_cast<int32_t>(k);
    }
}

bool Punch_job::Place_reprise() {
    const Piece_state &piece = I_.Piece;
    const Point_reprise &point = piece.Reprise_point;
    const std::string fichier = piece.Fichier_midi + ".rep";
    int32_t index = point.Trou;
    if (index >= 0) {
        const std::string why = Difference_rouleau(point, Empreinte_, fichier);
        if (!why.empty()) {
            P_.Messages.Append_line(why);
            return false;
        }
    } else { // the earlier file: the hole that starts at its time on the track at its X
        const auto &list = I_.Generation.List_GC_Finale;
        const Reglages_valeurs valeurs = Lit_valeurs(I_.Record);
        for (size_t i = 0; i < list.size() && index < 0; ++i)
            if (list[i].Debut == std::floor(point.Temps) &&
                std::abs(Position_piste(list[i].Piste, I_.Generation.Parametres, valeurs, I_.Scale) -
                         piece.Reprise_X) < Tolerance_mm)
                index = static_cast<int32_t>(i);
        if (index < 0) {
            P_.Messages.Append_line("The resume file " + fichier + " resumes at a hole (" +
                                    Coordinate_text(point.Temps) + " ms, X " + Coordinate_text(piece.Reprise_X) +
                                    " mm) that is not in the roll: a setting or the piece changed since the stop. "
                                    "Nothing was sent. Set them back, or punch the roll again from its MIDI file");
            return false;
        }
    }
    Trou_reprise_ = static_cast<int32_t>(
        std::lower_bound(Index_des_trous_.begin(), Index_des_trous_.end(), index) - Index_des_trous_.begin());
    if (Trou_reprise_ >= Nb_trous_fichier()) {
        P_.Messages.Append_line("The resume file " + fichier +
                                " says that every hole of the roll was done: nothing is left to punch");
        return false;
    }
    return true;
}

void Punch_job::Avance_peinture() {
    if (!J_.Simulation && Suivi_.Rapport(L_.Reponses)) {
        const int32_t ligne = Suivi_.Premiere_non_finie(J_.Ligne_suivante);
        const int32_t trou = static_cast<size_t>(ligne) < Trou_de_ligne_.size()
                                 ? Trou_de_ligne_[static_cast<size_t>(ligne)]
                                 : Nb_trous_fichier();
        Trous_finis_ = std::max(Trous_finis_, trou);
    }
    const auto &list = I_.Generation.List_GC_Finale;
    while (Trous_peints_ < std::min(Trous_finis_, Nb_trous_fichier())) {
        const int32_t index = Index_des_trous_[static_cast<size_t>(Trous_peints_++)];
        --J_.Trous_restants;
        if (static_cast<size_t>(index) >= list.size())
            continue;
        const Final_hole &hole = list[static_cast<size_t>(index)];
        J_.Index_fait = index;
        if (H_.Peint_trou_fait)
            H_.Peint_trou_fait(index, hole);
    }
    if (J_.Trous_restants <= 0) {
        Arrete_timer3();
        J_.Dessin_fini = true;
    }
}

void Punch_job::Fin_peinture() {
    Avance_peinture();
    Arrete_timer3();
    J_.Dessin_fini = true;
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
}

Task<Fin_job> Punch_job::Envoi_fichier() {
    if (J_.Job_actif)
        co_return Fin_job::Refuse;
    Piece_state &fenetre = S_.Piece;
    J_.Debut_job_ms = P_.Clock_.Tick_ms();
    J_.Derniere_seconde = 0;
    J_.Pause_ms = 0;
    if (!L_.Connecte && !L_.Simulation_active) {
        P_.Boxes.Message_box(Message_non_connecte);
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
    Repere_trous();
    Empreinte_ = Empreinte_rouleau(I_.Record, I_.Scale, gen, piece);
    Trou_reprise_ = 0;
    if (piece.Reprise) {
        if (!Place_reprise())
            co_return J_.Fin = Fin_job::Refuse;
        // The origin is declared where the resume hole starts.
        Y_debut_ = Valeur_Y(J_.Lignes[static_cast<size_t>(Ligne_des_trous_[static_cast<size_t>(Trou_reprise_)])]);
    }
    Trous_finis_ = Trous_peints_ = Trou_reprise_;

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
    if (piece.Reprise) {
        J_.Trous_restants = Nb_trous_fichier() - Trou_reprise_;
        if (std::none_of(J_.Lignes.begin(), J_.Lignes.end(), [](const std::string &l) { return Est_prise_origine(l); }))
            P_.Messages.Append_line("This resume has no homing header: the head must stand where the stopped job "
                                    "left it (not moved by hand, Grbl not switched off since), or every hole will "
                                    "be cut in the wrong place");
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
    J_.Index_fait = Trou_reprise_ > 0 ? Index_des_trous_[static_cast<size_t>(Trou_reprise_ - 1)] : -1;
    J_.Reprise_trouvee = false;
    J_.Lignes_rejetees = 0;
    J_.Simulation = L_.Simulation_active;
    Ligne_envoyee_ = false;
    Echo_debut_ligne_ = true;
    Echo_rapport_ = false;
    Sans_rapport_ = 0;
    Lignes_sans_sonde_ = 0;
    Arrete_timer3();
    J_.Temps_restant.clear();
    Oks_recus_ = 0;
    Saut_permis_ = false;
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
            const bool pret = co_await Verifie_grbl();
            if (!pret)
                co_return J_.Fin;
            Arme_sonde();
        }
        for (size_t i = 0; i < J_.Lignes.size(); ++i) {
            if (Arret_attendu_) { // Stop: no line after the one that was in flight
                Fin_peinture();
                break;
            }
            bool arrete = false;
            if (J_.Simulation)
                co_await Ligne_simulee(i);
            else
                arrete = co_await Ligne_reelle(i);
            if (arrete) {
                Arrete_sonde();
                co_return J_.Fin; // the job was stopped by the machine or the link
            }
            const bool quitte = co_await Fin_de_ligne(i);
            if (quitte)
                break;
            if (J_.Fin != Fin_job::Termine && J_.Fin != Fin_job::Annule) {
                Arrete_sonde();
                co_return J_.Fin;
            }
        }
        Arrete_sonde();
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

Task<bool> Punch_job::Verifie_grbl() {
    std::string reglages;
    std::function<void(const std::string &)> lit = [&reglages](const std::string &chunk) { reglages += chunk; };
    L_.Donnee_recue = false;
    const int64_t numero = Link_.Ecrit_ligne("$$");
    const Fin_reponse fin = co_await Link_.Attend_reponse(numero, P_.Clock_.Tick_ms(), lit);
    switch (fin) {
    case Fin_reponse::Coupure:
        Lien_perdu();
        co_return false;
    case Fin_reponse::Delai:
        Arret_force(Fin_job::Sans_reponse, "Grbl did not answer $$: nothing was sent");
        co_return false;
    case Fin_reponse::Alarme:
    case Fin_reponse::Remise_a_zero:
        Arret_force(Fin_job::Alarme, Message_alarme(L_.Reponses.Derniere_alarme));
        co_return false;
    case Fin_reponse::Repondue:
    case Fin_reponse::Rejetee:
        break;
    }
    const auto mode_laser = Reglage_grbl(reglages, 32);
    if (I_.Record.Is_laser() && mode_laser && *mode_laser == 0) {
        Arret_force(Fin_job::Refuse, Message_mode_laser);
        co_return false;
    }
    if (const auto masque = Reglage_grbl(reglages, 10); masque && (static_cast<int>(*masque) & 2) == 0)
        P_.Messages.Append_line("Grbl does not report its planner ($10=" + Coordinate_text(*masque) +
                                "): a resume file can only name the holes done when the machine last stood "
                                "idle. Set $10=" + Coordinate_text(static_cast<int>(*masque) | 2) +
                                " for a resume point close to where the job stops");
    Suivi_.Debut(L_.Reponses);
    Link_.Ecrit_temps_reel('?'); // the planner empty: how many blocks it holds
    co_return true;
}

Task<Fin_reponse> Punch_job::Attend_ligne(int64_t numero) {
    return Link_.Attend_reponse(numero, P_.Clock_.Tick_ms(), [this](const std::string &chunk) {
        const std::string shown = Sans_rapports(chunk);
        if (!shown.empty())
            P_.Messages.Append("  < " + shown);
    });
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
    const bool entete = Trou_de_ligne_[i] < 0;
    if (Est_debut_trou(ligne)) {
        if (I_.Piece.Reprise) {
            if (Trou_de_ligne_[i] == Trou_reprise_) {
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
    const bool saute = I_.Piece.Reprise ? !entete && !J_.Ligne_dans_plage : !J_.Ligne_dans_plage && Saut_permis_;
    if (saute)
        co_return false;

    const std::string envoyee = Ligne_a_envoyer(ligne);
    P_.Messages.Append(">  " + envoyee);
    const int64_t numero = Link_.Ecrit_ligne(envoyee);
    Suivi_.Ecrite(numero, static_cast<int32_t>(i), envoyee);
    if (++Lignes_sans_sonde_ >= Lignes_par_sonde) { // a fast machine runs many lines between two ticks
        Lignes_sans_sonde_ = 0;
        Link_.Ecrit_temps_reel('?');
    }
    if (!std::exchange(Ligne_envoyee_, true))
        Ecrit_fichier_reprise(); // whatever happens next, the roll can be resumed
    L_.Ok_recu = false;
    L_.Donnee_recue = false;
    const Fin_reponse fin = co_await Attend_ligne(numero);
    if (Arret_attendu_)
        co_return false; // Stop: the hold and the reset ended the wait
    Avance_peinture();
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
    bool montre;
    if (I_.Piece.Reprise) {
        if (Est_debut_trou(ligne) && Trou_de_ligne_[i] == Trou_reprise_)
            J_.Reprise_trouvee = true;
        montre = J_.Reprise_trouvee;
    } else {
        montre = Y_bas_ <= J_.Y_ligne && J_.Y_ligne < Y_haut_;
        if (J_.Y_ligne > Y_haut_)
            J_.Fin_demandee = true;
    }
    J_.Ligne_dans_plage = montre;
    if (montre && Est_debut_trou(ligne)) // a hole shown is a hole done
        Trous_finis_ = std::max(Trous_finis_, Trou_de_ligne_[i] + 1);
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
            Affiche_progression();
        }
        if (J_.Pause_demandee)
            co_await Tient_pause();
        if (J_.Fin != Fin_job::Termine && J_.Fin != Fin_job::Annule)
            co_return false; // the link went away during the pause: already stopped
        if (J_.Fin_demandee) {
            Fin_peinture();
            co_return true;
        }
    }
    if (J_.Y_ligne > Y_haut_ + 100) { // 100 mm past the end mark: the stretch is done
        Demande_arret(false);
        co_await Coupe_outil(); // after the moves still queued
        Fin_peinture();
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
    const int32_t debut = P_.Clock_.Tick_ms();
    if (!J_.Simulation && Link_.Port().Is_open()) {
        // "!" holds at once; its CR makes an empty line that Grbl answers.
        const int64_t numero = Link_.Ecrit_ligne("!");
        L_.Donnee_recue = false;
        co_await Link_.Attend_reponse(numero, debut,
                                      [this](const std::string &chunk) { P_.Messages.Append(chunk); });
        co_await Attend_tenue(); // the reports of the hold tell what the machine finished
    }
    Avance_peinture();
    Ecrit_fichier_reprise(); // the roll can be finished later from here
    P_.Messages.Append_line("Hit Continue to resume");
    co_await Attente_tant_que(J_.Pause_demandee, true);
    if (const int64_t reprise = std::exchange(Ligne_reprise_, 0); reprise > 0 && Link_.Port().Is_open())
        co_await Link_.Attend_reponse(reprise, P_.Clock_.Tick_ms(), {}); // the cycle start's reply
    J_.Pause_ms += Ms_ecoulees(P_.Clock_.Tick_ms(), debut);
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
    if (J_.Job_actif) { // the reports of the hold tell what the machine finished
        Avance_peinture();
        Ecrit_fichier_reprise();
    }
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
    const int32_t debut = P_.Clock_.Tick_ms();
    const Compte_reponses &count = L_.Reponses;
    while (Ms_ecoulees(P_.Clock_.Tick_ms(), debut) < Delai_tenue_ms) {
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
    Arrete_sonde();
    Fin_peinture();
    J_.Punch_en_cours = false;
    Ecrit_fichier_reprise();
    Affiche_duree();
    Boutons_au_repos();
    J_.Job_actif = false;
    J_.Temps_restant.clear();
    P_.Messages.Append_line("Punch stopped");
}

void Punch_job::Ecrit_fichier_reprise() {
    // Before any line went to the machine there is nothing to resume; a simulation cuts nothing.
    if (!Ligne_envoyee_ || J_.Simulation)
        return;
    Point_reprise point = Empreinte_;
    point.Trou = Trous_finis_ < Nb_trous_fichier() ? Index_des_trous_[static_cast<size_t>(Trous_finis_)]
                                                   : point.Nb_trous;
    const std::string problem = Ecrit_reprise(I_.Piece.Fichier_midi, point, I_.Record.Fourchette);
    if (!problem.empty())
        P_.Messages.Append_line(problem);
}

Task<void> Punch_job::Fin_normale() {
    // Every line is answered: Timer3 asks Grbl's status until the moves it still holds are
    // done, and paints them.
    if (J_.Trous_restants <= 0) {
        J_.Dessin_fini = true;
        Arrete_timer3();
    } else if (!J_.Dessin_fini) {
        Arme_timer3();
    }
    const bool lien = co_await Attente_tant_que(J_.Dessin_fini, false);
    if (!lien)
        co_return;
    co_await P_.Loop.Until([this] { return !Arret_en_cours_; }); // a Stop's tool-off under way
    J_.Punch_en_cours = false;
    if (!J_.Simulation && Ligne_envoyee_) {
        std::error_code ignored;
        if (!Annule_par_utilisateur_ && Trous_finis_ >= Nb_trous_fichier())
            std::filesystem::remove(I_.Piece.Fichier_midi + ".rep", ignored); // nothing is left to resume
        else
            Ecrit_fichier_reprise();
    }
    Affiche_duree();
    if (!J_.Simulation && !Annule_par_utilisateur_)
        Apprend_duree();
    if (J_.Lignes_rejetees > 0)
        P_.Messages.Append_line("Grbl rejected " + std::to_string(J_.Lignes_rejetees) +
                                (J_.Lignes_rejetees == 1 ? " line" : " lines") + " of the file");
    P_.Messages.Append("\r\nEnd of punch\r\n");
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
    if (!Annule_par_utilisateur_ && !I_.Scale.Standard_KW && I_.Record.Is_laser() &&
        P_.Boxes.Yes_no("Cutting folds backwardly ?\r\n")) {
        if (Leading_number(S_.Record.longueur_pli) == 0)
            P_.Boxes.Message_box(Message_plis_non_definis);
        else if (H_.Plis_arriere)
            co_await H_.Plis_arriere();
    }
    Arrete_timer3();
}

void Punch_job::Apprend_duree() {
    const double secondes = std::max(0, Ms_ecoulees(P_.Clock_.Tick_ms(), J_.Debut_job_ms) - J_.Pause_ms) / 1000.0;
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
    Affiche_progression();
    if (J_.Dessin_fini)
        return;
    const int64_t rapports = L_.Reponses.Rapports;
    Sans_rapport_ = rapports != Rapports_tick_ ? 0 : Sans_rapport_ + 1;
    Rapports_tick_ = rapports;
    // A simulation, or a Grbl that no longer reports: every line was answered.
    if (J_.Simulation || !Link_.Port().Is_open() || Sans_rapport_ > Rapports_manques_max) {
        Trous_finis_ = Nb_trous_fichier();
        Affiche_progression();
        return;
    }
    Link_.Ecrit_temps_reel('?');
}

void Punch_job::Affiche_progression() {
    Avance_peinture();
    if (J_.Pause_demandee || J_.Fin_demandee)
        Ecrit_fichier_reprise();
}

void Punch_job::Affiche_duree() {
    const int32_t ms = Ms_ecoulees(P_.Clock_.Tick_ms(), J_.Debut_job_ms);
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
