#include "machine/Fold_marks.h"

#include "common/Numbers.h"
#include "machine/Punch_job.h"
#include "settings/Reglages_valeurs.h"

#include <cmath>

namespace tamvik {

Fold_marks::Fold_marks(Job_state &job, Serial_link &link, const Reglages &record,
                       Generation_state &generation, std::string &punch_button_caption,
                       Dialogs &boxes, Message_sink &messages, Event_pump &pump, User_locale &locale)
    : J_(job), Link_(link), Record_(record), Generation_(generation), Caption_(punch_button_caption),
      Boites_(boxes), Messages_(messages), Pompe_(pump), Locale_(locale) {}

double Fold_marks::Longueur_pli() const {
    double value = 0;
    if (!Locale_number_value(Record_.longueur_pli, Locale_.Decimal_separator(), value))
        value = Leading_number(Record_.longueur_pli);
    return value;
}

Fold_marks::Valeurs Fold_marks::Lit_valeurs() const {
    Valeurs v;
    const double largeur = Generation_.Parametres.Largeur_coupe;
    v.X_origine = Coordinate_text(Leading_number(Record_.OrigineX));
    v.Avance = Coordinate_text(Round_half_even(Leading_number(Record_.VitesseF)));
    v.Puissance = Laser_power_text(Record_);
    v.Premier_bord = Leading_number(Record_.Talon) - largeur / 2;
    v.Ecart = Leading_number(Record_.Dist_notes);
    v.Largeur = largeur;
    v.Pistes = static_cast<int>(Leading_number(Record_.nb_notes));
    v.Pli = Longueur_pli();
    return v;
}

void Fold_marks::Marque_plis_Click() {
    if (Longueur_pli() == 0) {
        Boites_.Message_box(Message_plis_non_definis);
        return;
    }
    Caption_ = "Fold";
    Generation_.Punch_button_enabled = true;
    Messages_.Append_line("Set the first fold under the laser ray and hit the Fold button");
}

// One command; false when the run must end at once: an alarm (soft limit, end of
// travel), a lost or silent link. A rejected command is only shown.
bool Fold_marks::Envoie(const std::string &commande) {
    switch (Link_.Envoi_commande(commande)) {
    case Resultat_envoi::Acquitte:
    case Resultat_envoi::Rejete:
    case Resultat_envoi::Port_ferme:
        return true;
    case Resultat_envoi::Alarme:
        Fin_ = Fin_job::Alarme;
        return false;
    case Resultat_envoi::Lien_coupe:
        Fin_ = Fin_job::Lien_perdu;
        return false;
    case Resultat_envoi::Delai_depasse:
        Fin_ = Fin_job::Sans_reponse;
        return false;
    }
    return false;
}

bool Fold_marks::Ligne_de_pli(const Valeurs &v, bool gauche_a_droite) {
    for (int k = 0; k < v.Pistes; ++k) {
        const int j = gauche_a_droite ? k : v.Pistes - 1 - k;
        const double debut = v.Premier_bord + j * v.Ecart, fin = debut + v.Largeur;
        if (!Envoie("G0 X" + Coordinate_text(gauche_a_droite ? debut : fin)) ||
            !Envoie("G1 X" + Coordinate_text(gauche_a_droite ? fin : debut)))
            return false;
    }
    return true;
}

Fin_job Fold_marks::Termine(bool outil_eteint) {
    if (outil_eteint)
        Envoie("M5 S0");
    else
        Messages_.Append_line("Fold marks stopped");
    if (Fin_ == Fin_job::Termine && J_.Fin_demandee)
        Fin_ = Fin_job::Annule;
    Caption_ = "Punch";
    J_.Stop_enabled = false;
    return Fin_;
}

Fin_job Fold_marks::Plis_direct() {
    if (!Link_.State().Connecte) {
        Boites_.Message_box(Message_pas_connecte_plis);
        return Fin_job::Refuse;
    }
    Fin_ = Fin_job::Termine;
    Caption_ = "Fold";
    J_.Stop_enabled = true;
    J_.Fin_demandee = false;
    const Valeurs v = Lit_valeurs();
    for (const std::string &c : {std::string("$HX"), "G92 X" + v.X_origine + " Y0", "M3 S" + v.Puissance,
                                 "F" + v.Avance})
        if (!Envoie(c))
            return Termine(false);
    for (int k = 0; !J_.Fin_demandee; ++k) {
        if (!Envoie("G0 Y" + Coordinate_text(k * v.Pli) + " X" + Coordinate_text(v.Premier_bord)) ||
            !Ligne_de_pli(v, true))
            return Termine(false);
        if (J_.Fin_demandee)
            break;
        Pompe_.Process_events();
    }
    return Termine(true);
}

Fin_job Fold_marks::Plis_arriere() {
    Fin_ = Fin_job::Termine;
    Caption_ = "Fold";
    J_.Stop_enabled = true;
    const Valeurs v = Lit_valeurs();
    double Y = v.Pli + std::floor(J_.Y_atteint) + 20;
    if (!Envoie("G0 Y" + Coordinate_text(Y)))
        return Termine(false);
    const double n = Round_half_even((Y - Generation_.Debut_premier_trou) / v.Pli + 3);
    if (!Envoie("M3 S" + v.Puissance) || !Envoie("F" + v.Avance))
        return Termine(false);
    J_.Fin_demandee = false;
    for (int compte = 0;;) {
        if (!Ligne_de_pli(v, true))
            return Termine(false);
        if (++compte >= n || J_.Fin_demandee)
            break;
        Y -= v.Pli;
        if (!Envoie("G0 Y" + Coordinate_text(Y)) || !Ligne_de_pli(v, false))
            return Termine(false);
        if (++compte >= n || J_.Fin_demandee)
            break;
        Y -= v.Pli;
        if (!Envoie("G0 Y" + Coordinate_text(Y)))
            return Termine(false);
        Pompe_.Process_events();
    }
    return Termine(true);
}

} // namespace tamvik
