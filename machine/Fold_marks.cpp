#include "machine/Fold_marks.h"

#include "common/Numbers.h"
#include "common/Stop_signal.h"
#include "machine/Punch_job.h"
#include "settings/Reglages_valeurs.h"

#include <cmath>
#include <utility>
#include <vector>

namespace tamvik {

Fold_marks::Fold_marks(Job_state &job, Serial_link &link, const Reglages &record,
                       Generation_state &generation, std::string &punch_button_caption,
                       Dialogs &boxes, Message_sink &messages, User_locale &locale)
    : J_(job), Link_(link), Record_(record), Generation_(generation),
      Caption_(punch_button_caption), Boites_(boxes), Messages_(messages), Locale_(locale) {}

double Fold_marks::Longueur_pli() const {
    double value = 0;
    if (!Locale_number_value(Record_.longueur_pli, Locale_.Decimal_separator(), value))
        value = Record_.longueur_pli.Nombre();
    return value;
}

Fold_marks::Valeurs Fold_marks::Lit_valeurs() const {
    Valeurs v;
    const double largeur = Generation_.Parametres.Largeur_coupe;
    v.X_origine = Coordinate_text(Record_.OrigineX.Nombre());
    v.Avance = Coordinate_text(Round_half_even(Record_.VitesseF.Nombre()));
    v.Puissance = Laser_power_text(Record_);
    v.Premier_bord = Record_.Talon.Nombre() - largeur / 2;
    v.Ecart = Record_.Dist_notes.Nombre();
    v.Largeur = largeur;
    v.Pistes = static_cast<int>(Record_.nb_notes.Nombre());
    v.Pli = Longueur_pli();
    return v;
}

void Fold_marks::Marque_plis_Click() {
    if (Longueur_pli() == 0) {
        Boites_.Message_box(std::string(Tr(Message_plis_non_definis)) + "\r\n");
        return;
    }
    Caption_ = Caption_plis;
    Generation_.Punch_button_enabled = true;
    Messages_.Append_line(Tr("Set the first fold under the laser ray and hit the Fold button"));
}

// One command; false when the run must end at once: a Stop (nothing is sent after it), an
// alarm (soft limit, end of travel), a lost or silent link. A rejected command is only shown.
Task<bool> Fold_marks::Envoie(std::string commande) {
    if (J_.Fin_demandee || Stop_signal() != 0) {
        Fin_ = Fin_job::Annule;
        co_return false;
    }
    const Resultat_envoi resultat = co_await Link_.Envoi_commande(commande);
    if (J_.Fin_demandee) { // the Stop's hold and reset ended the wait
        Fin_ = Fin_job::Annule;
        co_return false;
    }
    switch (resultat) {
    case Resultat_envoi::Acquitte:
    case Resultat_envoi::Rejete:
    case Resultat_envoi::Port_ferme:
        co_return true;
    case Resultat_envoi::Alarme:
        Fin_ = Fin_job::Alarme;
        co_return false;
    case Resultat_envoi::Lien_coupe:
        Fin_ = Fin_job::Lien_perdu;
        co_return false;
    case Resultat_envoi::Delai_depasse:
        Fin_ = Fin_job::Sans_reponse;
        co_return false;
    }
    co_return false;
}

Task<bool> Fold_marks::Envoie_tout(std::vector<std::string> commandes) {
    for (std::string &commande : commandes) {
        const bool suite = co_await Envoie(std::move(commande));
        if (!suite)
            co_return false;
    }
    co_return true;
}

Task<bool> Fold_marks::Ligne_de_pli(Valeurs v, bool gauche_a_droite) {
    for (int k = 0; k < v.Pistes; ++k) {
        const int j = gauche_a_droite ? k : v.Pistes - 1 - k;
        const double debut = v.Premier_bord + j * v.Ecart, fin = debut + v.Largeur;
        std::vector<std::string> trait{"G0 X" + Coordinate_text(gauche_a_droite ? debut : fin),
                                       "G1 X" + Coordinate_text(gauche_a_droite ? fin : debut)};
        const bool suite = co_await Envoie_tout(std::move(trait));
        if (!suite)
            co_return false;
    }
    co_return true;
}

Task<Fin_job> Fold_marks::Termine(bool outil_eteint) {
    // After a Stop, its own procedure switched the tool off.
    if (outil_eteint)
        co_await Envoie("M5 S0");
    else if (Fin_ != Fin_job::Annule)
        Messages_.Append_line(Tr("Fold marks stopped"));
    if (Fin_ == Fin_job::Termine && J_.Fin_demandee)
        Fin_ = Fin_job::Annule;
    Caption_ = Caption_punch;
    co_return Fin_;
}

Task<Fin_job> Fold_marks::Plis_direct() {
    if (!Link_.State().Connecte) {
        Boites_.Message_box(std::string(Tr(Message_pas_connecte_plis)) + "\r\n");
        co_return Fin_job::Refuse;
    }
    Fin_ = Fin_job::Termine;
    Caption_ = Caption_plis;
    J_.Fin_demandee = false;
    const Valeurs v = Lit_valeurs();
    std::vector<std::string> debut{"$HX", "G92 X" + v.X_origine + " Y0", "M3 S" + v.Puissance,
                                   "F" + v.Avance};
    bool suite = co_await Envoie_tout(std::move(debut));
    for (int k = 0; suite && !J_.Fin_demandee; ++k) {
        std::string pli =
            "G0 Y" + Coordinate_text(k * v.Pli) + " X" + Coordinate_text(v.Premier_bord);
        suite = co_await Envoie(std::move(pli));
        if (suite)
            suite = co_await Ligne_de_pli(v, true);
    }
    co_return co_await Termine(suite);
}

Task<Fin_job> Fold_marks::Plis_arriere() {
    Fin_ = Fin_job::Termine;
    Caption_ = Caption_plis;
    J_.Fin_demandee = false;
    const Valeurs v = Lit_valeurs();
    double Y = v.Pli + std::floor(J_.Y_atteint) + 20;
    const double n = Round_half_even((Y - Generation_.Debut_premier_trou) / v.Pli + 3);
    std::vector<std::string> debut{"G0 Y" + Coordinate_text(Y), "M3 S" + v.Puissance,
                                   "F" + v.Avance};
    bool suite = co_await Envoie_tout(std::move(debut));
    // Fold lines left to right and right to left in turn, each one fold nearer the start.
    for (int compte = 0; suite;) {
        suite = co_await Ligne_de_pli(v, compte % 2 == 0);
        if (!suite || ++compte >= n || J_.Fin_demandee)
            break;
        Y -= v.Pli;
        std::string pli = "G0 Y" + Coordinate_text(Y);
        suite = co_await Envoie(std::move(pli));
    }
    co_return co_await Termine(suite);
}

} // namespace tamvik
