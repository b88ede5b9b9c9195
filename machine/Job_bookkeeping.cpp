#include "machine/Job_bookkeeping.h"

#include "common/Numbers.h"
#include "common/Translation.h"
#include "layout/Ecrit_gcode.h"
#include "machine/Duree_apprise.h"
#include "machine/Job_protocol.h"
#include "machine/Lignes_job.h"
#include "opening/Empreinte_rouleau.h"
#include "opening/Fichier_reprise.h"
#include "opening/Place_reprise.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace tamvik {

namespace {

constexpr double Tolerance_mm = 1e-6; // coordinates read back from their text

} // namespace

Job_bookkeeping::Job_bookkeeping(Job_state &job, Serial_link &link, Job_snapshot &snapshot,
                                 Reglages &record, Clock &clock, Wait_loop &loop,
                                 Message_sink &messages, Settings_store &store,
                                 const Paint_hole &paint)
    : J_(job), Link_(link), I_(snapshot), Record_(record), Clock_(clock), Loop_(loop),
      Messages_(messages), Store_(store), Paint_(paint) {}

Job_bookkeeping::~Job_bookkeeping() {
    Arrete_timer3();
}

bool Job_bookkeeping::Start() {
    Repere_trous();
    Empreinte_ = Empreinte_rouleau(I_.Record, I_.Scale, I_.Generation, I_.Piece);
    Trou_reprise_ = 0;
    if (I_.Piece.Reprise && !Place_reprise())
        return false;
    if (!Lieu_de_reprise())
        return false;
    Trous_finis_ = Trous_peints_ = Trou_reprise_;
    Ligne_envoyee_ = false;
    Arrete_timer3();
    Mesure_mouvements(Axis_rates{}); // until the machine tells its own rates
    return true;
}

bool Job_bookkeeping::Lieu_de_reprise() {
    Note_reprise_.clear();
    Probleme_reprise_.clear();
    const std::string &midi = I_.Piece.Fichier_midi;
    if (Link_.State().Simulation_active || midi.empty())
        return true; // no resume file is written
    std::string why;
    const std::string place = Place_libre_reprise(midi, why);
    if (place.empty()) {
        // TRANSLATORS: %1 is the MIDI file, %2 why no folder can take its resume file
        Messages_.Append_line(Fill(Tr("No folder can take the resume file of %1 (%2): without it "
                                      "a stopped roll could not be finished, so the job does not "
                                      "start. Nothing was sent"),
                                   midi, why));
        return false;
    }
    if (place != Places_reprise(midi).front())
        Note_reprise_ =
            Fill(Tr("The folder of %1 cannot take its resume file: it is kept in %2"), midi, place);
    return true;
}

std::string Job_bookkeeping::Etat_reprise() const {
    if (J_.Simulation || I_.Piece.Fichier_midi.empty())
        return {};
    const std::string file = Reprise_existante(I_.Piece.Fichier_midi);
    if (!Probleme_reprise_.empty() || (Ligne_envoyee_ && file.empty()))
        return Tr("The roll cannot be resumed: its resume file could not be written");
    if (file.empty())
        return Tr("Nothing of the roll was sent: it can be punched again from its MIDI file");
    return Fill(Tr("The roll can be resumed from its resume file %1"), file);
}

int32_t Job_bookkeeping::Index_avant_reprise() const {
    return Trou_reprise_ > 0 ? Index_des_trous_[static_cast<size_t>(Trou_reprise_ - 1)] : -1;
}

void Job_bookkeeping::Machine_ready(const std::string &reglages) {
    Suivi_.Debut(Link_.State().Reponses);
    Rapports_mouvement_debut_ = Link_.State().Reponses.Rapports_en_mouvement;
    Bannieres_debut_ = Link_.State().Reponses.Bannieres;
    Surcharges_.reset();
    Mesure_mouvements(Rates_from_settings(reglages));
}

void Job_bookkeeping::Mesure_mouvements(const Axis_rates &rates) {
    const std::vector<double> seconds = Move_seconds(J_.Lignes, rates);
    Reste_mouvements_s_.assign(seconds.size() + 1, 0.0);
    for (size_t i = seconds.size(); i-- > 0;)
        Reste_mouvements_s_[i] = Reste_mouvements_s_[i + 1] + seconds[i];
}

void Job_bookkeeping::Line_sent(int64_t numero, size_t i, const std::string &envoyee) {
    Suivi_.Ecrite(numero, static_cast<int32_t>(i), envoyee);
    // The header cuts nothing; from the first line of a hole on, whatever happens next, the
    // roll can be resumed.
    if (Trou_de_ligne_[i] >= 0 && !std::exchange(Ligne_envoyee_, true))
        Ecrit_fichier_reprise();
}

void Job_bookkeeping::Repere_trous() {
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
    const double fin = piece.Has_end_mark() ? std::floor(piece.Marque_fin)
                                            : std::numeric_limits<double>::infinity();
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

bool Job_bookkeeping::Place_reprise() {
    const Piece_state &piece = I_.Piece;
    const Point_reprise &point = piece.Reprise_point;
    const std::string ouvert =
        Reprise_existante(piece.Fichier_midi); // beside it, or in the state folder
    const std::string fichier = ouvert.empty() ? piece.Fichier_midi + ".rep" : ouvert;
    int32_t index = point.Trou;
    if (index >= 0) {
        const std::string why =
            Difference_rouleau(point, Empreinte_, I_.Generation.List_GC_Finale, fichier);
        if (!why.empty()) {
            Messages_.Append_line(why);
            return false;
        }
    } else { // the earlier file: the hole that starts at its time on the track at its X
        const auto &list = I_.Generation.List_GC_Finale;
        const Reglages_valeurs valeurs = Lit_valeurs(I_.Record);
        for (size_t i = 0; i < list.size() && index < 0; ++i)
            if (list[i].Debut == std::floor(point.Temps) &&
                std::abs(
                    Position_piste(list[i].Piste, I_.Generation.Parametres, valeurs, I_.Scale) -
                    piece.Reprise_X) < Tolerance_mm)
                index = static_cast<int32_t>(i);
        if (index < 0) {
            // TRANSLATORS: %1 is the resume file, %2 the hole's time, %3 its place across
            Messages_.Append_line(Fill(
                Tr("The resume file %1 resumes at a hole (%2 ms, X %3 mm) that is not in the "
                   "roll: a setting or the piece changed since the stop. Nothing was sent. Set "
                   "them back, or punch the roll again from its MIDI file"),
                fichier, Coordinate_text(point.Temps), Coordinate_text(piece.Reprise_X)));
            return false;
        }
    }
    Trou_reprise_ = static_cast<int32_t>(
        std::lower_bound(Index_des_trous_.begin(), Index_des_trous_.end(), index) -
        Index_des_trous_.begin());
    if (Trou_reprise_ >= Nb_trous_fichier()) {
        Messages_.Append_line(
            Fill(Tr("The resume file %1 says that every hole of the roll was done: nothing is left "
                    "to punch"),
                 fichier));
        return false;
    }
    return true;
}

void Job_bookkeeping::Avance_peinture() {
    if (!J_.Simulation && Suivi_.Rapport(Link_.State().Reponses)) {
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
        if (Paint_)
            Paint_(index, hole);
    }
    if (J_.Trous_restants <= 0) {
        Arrete_timer3();
        J_.Dessin_fini = true;
    }
}

void Job_bookkeeping::Fin_peinture() {
    Avance_peinture();
    Arrete_timer3();
    J_.Dessin_fini = true;
}

void Job_bookkeeping::Affiche_progression() {
    Avance_peinture();
    if (J_.Pause_demandee || J_.Fin_demandee)
        Ecrit_fichier_reprise();
}

void Job_bookkeeping::Paint_the_rest() {
    if (J_.Trous_restants <= 0) {
        J_.Dessin_fini = true;
        Arrete_timer3();
    } else if (!J_.Dessin_fini) {
        Arme_timer3();
    }
}

void Job_bookkeeping::Arme_timer3() {
    Arrete_timer3();
    J_.Timer3.Interval_ms = Periode_sonde_ms; // as often as the link asks the status
    J_.Timer3.Enabled = true;
    Lance_timer3();
}

void Job_bookkeeping::Lance_timer3() {
    Timer3_attendu_ = true;
    J_.Timer3.Id = Clock_.Start_timer(J_.Timer3.Interval_ms, [this] {
        Timer3_attendu_ = false;
        Timer3_Timer();
        if (J_.Timer3.Enabled && !Timer3_attendu_) // not stopped nor started afresh by the tick
            Lance_timer3();
        Loop_.Notify(); // the painting wait may be over
    });
}

void Job_bookkeeping::Arrete_timer3() {
    if (Timer3_attendu_)
        Clock_.Stop_timer(J_.Timer3.Id);
    Timer3_attendu_ = false;
    J_.Timer3.Enabled = false;
}

void Job_bookkeeping::Timer3_Timer() {
    Affiche_progression();
    if (J_.Dessin_fini)
        return;
    // A simulation, or a port gone: nothing more will be reported.
    if (J_.Simulation || !Link_.Port().Is_open()) {
        Trous_finis_ = Nb_trous_fichier();
        Affiche_progression();
    }
}

void Job_bookkeeping::Affiche_duree() {
    const int32_t ms = Ms_ecoulees(Clock_.Tick_ms(), J_.Debut_job_ms);
    J_.Duree_job = std::floor(std::max(ms, 0) / 1000.0);
    if (J_.Duree_job >= J_.Derniere_seconde + 1) {
        J_.Elapsed_time = Duree_hhmmss(J_.Duree_job);
        J_.Derniere_seconde = J_.Duree_job;
    }
    if (J_.Job_actif && !J_.Lignes.empty()) {
        // The moves the machine has not finished, as its reports place them: their share of the
        // learned estimate, and never less than they need at their feeds.
        const int32_t premiere =
            J_.Simulation ? J_.Ligne_suivante : Suivi_.Premiere_non_finie(J_.Ligne_suivante);
        const size_t ligne = static_cast<size_t>(
            std::clamp<int32_t>(premiere, 0, static_cast<int32_t>(Reste_mouvements_s_.size()) - 1));
        const double reste = Reste_mouvements_s_[ligne], tout = Reste_mouvements_s_.front();
        const double part =
            tout > 0 ? reste / tout : 1 - double(J_.Ligne_suivante) / double(J_.Lignes.size());
        const double estime = Duree_estimee(Lit_valeurs(I_.Record), I_.Generation) * part;
        // TRANSLATORS: %1 is the time a job still needs, hh:mm:ss
        J_.Temps_restant = Fill(Tr("Time left %1"), Duree_hhmmss(std::max(estime, reste)));
    }
}

void Job_bookkeeping::Ecrit_fichier_reprise() {
    // Before any line went to the machine there is nothing to resume; a simulation cuts
    // nothing; a roll of no MIDI file has no place for its resume file (".rep" in the folder
    // the program runs in would be no file a user can open).
    if (!Ligne_envoyee_ || J_.Simulation || I_.Piece.Fichier_midi.empty())
        return;
    Point_reprise point = Empreinte_;
    // The job's overrides, as Grbl reported them before any reset (a reset puts them back at
    // 100 %), for the resume to say.
    const Compte_reponses &count = Link_.State().Reponses;
    if (count.Bannieres == Bannieres_debut_) {
        const Grbl_status &machine = count.Machine;
        Surcharges_.reset();
        if (machine.Feed_override != 100 || machine.Spindle_override != 100)
            Surcharges_ = std::pair<int, int>(machine.Feed_override, machine.Spindle_override);
    }
    point.Surcharges = Surcharges_;
    point.Trou = Trous_finis_ < Nb_trous_fichier()
                     ? Index_des_trous_[static_cast<size_t>(Trous_finis_)]
                     : point.Nb_trous;
    Probleme_reprise_ = Ecrit_reprise(I_.Piece.Fichier_midi, point, I_.Record.Fourchette);
    if (!Probleme_reprise_.empty())
        Messages_.Append_line(Probleme_reprise_);
}

void Job_bookkeeping::Roll_over(bool annule) {
    if (J_.Simulation || !Ligne_envoyee_)
        return;
    if (!annule && Trous_finis_ >= Nb_trous_fichier())
        Efface_reprises(I_.Piece.Fichier_midi); // nothing is left to resume
    else
        Ecrit_fichier_reprise();
}

void Job_bookkeeping::Apprend_duree() {
    if (Link_.State().Reponses.Rapports_en_mouvement == Rapports_mouvement_debut_) {
        Messages_.Append_line(
            Tr("The machine never reported itself moving: this job's duration was not learned"));
        return; // a board that does not move would teach a rate no machine has
    }
    const double mouvements = Reste_mouvements_s_.empty() ? 0.0 : Reste_mouvements_s_.front();
    const double secondes =
        std::max(std::max(0, Ms_ecoulees(Clock_.Tick_ms(), J_.Debut_job_ms) - J_.Pause_ms) / 1000.0,
                 mouvements);
    // Measured against the job's own file and machine; the learned rate goes to the record.
    if (!Apprend_taux(I_.Record, I_.Generation, secondes, Store_))
        Messages_.Append_line(Tr("The learned duration rate could not be written to the "
                                 "settings file; it is written again when the program ends"));
    if (I_.Record.Is_laser())
        Record_.duree_metre_laser = I_.Record.duree_metre_laser;
    else
        Record_.duree_trou_poincon = I_.Record.duree_trou_poincon;
}

} // namespace tamvik
