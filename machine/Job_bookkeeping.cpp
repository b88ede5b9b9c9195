#include "machine/Job_bookkeeping.h"

#include "common/Numbers.h"
#include "common/Translation.h"
#include "layout/Write_gcode.h"
#include "machine/Duree_apprise.h"
#include "machine/Job_lines.h"
#include "machine/Job_protocol.h"
#include "opening/Fichier_reprise.h"
#include "opening/Place_resume.h"
#include "opening/Roll_fingerprint.h"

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
    Stop_painting_timer();
}

bool Job_bookkeeping::Start() {
    Hole_marker();
    Fingerprint_ = Roll_fingerprint(I_.Record, I_.Scale, I_.Generation, I_.Piece);
    Resume_hole_ = 0;
    if (I_.Piece.Reprise && !Place_resume())
        return false;
    if (!Place_to_resume())
        return false;
    Finished_holes_ = Painted_holes_ = Resume_hole_;
    Line_sent_ = false;
    Stop_painting_timer();
    Measure_motions(Axis_rates{}); // until the machine tells its own rates
    return true;
}

bool Job_bookkeeping::Place_to_resume() {
    Resume_note_.clear();
    Resume_problem_.clear();
    const std::string &midi = I_.Piece.Fichier_midi;
    if (Link_.State().Simulation_active || midi.empty())
        return true; // no resume file is written
    std::string why;
    const std::string place = Free_resume_place(midi, why);
    if (place.empty()) {
        // TRANSLATORS: %1 is the MIDI file, %2 why no folder can take its resume file
        Messages_.Append_line(Fill(Tr("No folder can take the resume file of %1 (%2): without it "
                                      "a stopped roll could not be finished, so the job does not "
                                      "start. Nothing was sent"),
                                   midi, why));
        return false;
    }
    if (place != Resume_places(midi).front())
        Resume_note_ =
            Fill(Tr("The folder of %1 cannot take its resume file: it is kept in %2"), midi, place);
    return true;
}

std::string Job_bookkeeping::Resume_state() const {
    if (J_.Simulation || I_.Piece.Fichier_midi.empty())
        return {};
    const std::string file = Existing_resume(I_.Piece.Fichier_midi);
    if (!Resume_problem_.empty() || (Line_sent_ && file.empty()))
        return Tr("The roll cannot be resumed: its resume file could not be written");
    if (file.empty())
        return Tr("Nothing of the roll was sent: it can be punched again from its MIDI file");
    return Fill(Tr("The roll can be resumed from its resume file %1"), file);
}

int32_t Job_bookkeeping::Index_before_resume() const {
    return Resume_hole_ > 0 ? Hole_indexes_[static_cast<size_t>(Resume_hole_ - 1)] : -1;
}

void Job_bookkeeping::Machine_ready(const std::string &reglages) {
    Tracking_.Begin_job(Link_.State().Reponses);
    Motion_reports_at_start_ = Link_.State().Reponses.Reports_in_motion;
    Banners_at_start_ = Link_.State().Reponses.Banners;
    Overloads_.reset();
    Measure_motions(Rates_from_settings(reglages));
}

void Job_bookkeeping::Measure_motions(const Axis_rates &rates) {
    const std::vector<double> seconds = Move_seconds(J_.Lines, rates);
    Motions_left_s_.assign(seconds.size() + 1, 0.0);
    for (size_t i = seconds.size(); i-- > 0;)
        Motions_left_s_[i] = Motions_left_s_[i + 1] + seconds[i];
}

void Job_bookkeeping::Line_sent(int64_t numero, size_t i, const std::string &envoyee) {
    Tracking_.Written(numero, static_cast<int32_t>(i), envoyee);
    // The header cuts nothing; from the first line of a hole on, whatever happens next, the
    // roll can be resumed.
    if (Hole_of_line_[i] >= 0 && !std::exchange(Line_sent_, true))
        Write_resume_file();
}

void Job_bookkeeping::Hole_marker() {
    Hole_of_line_.assign(J_.Lines.size(), -1);
    Hole_lines_.clear();
    int32_t current = -1;
    bool after_hole = false;
    for (size_t i = 0; i < J_.Lines.size(); ++i) {
        const std::string &ligne = J_.Lines[i];
        if (Is_hole_start(ligne)) {
            current = static_cast<int32_t>(Hole_lines_.size());
            Hole_lines_.push_back(static_cast<int32_t>(i));
            after_hole = false;
        } else if (current >= 0 && !ligne.starts_with("G1")) {
            after_hole = true; // past the cut of the hole: done once its moves are
        }
        Hole_of_line_[i] = current < 0 ? -1 : current + (after_hole ? 1 : 0);
    }
    // The writer keeps the holes of the cutting order that start inside the marks.
    const Piece_state &piece = I_.Piece;
    const double debut = std::floor(piece.Marque_debut);
    const double fin = piece.Has_end_mark() ? std::floor(piece.Marque_fin)
                                            : std::numeric_limits<double>::infinity();
    const auto &list = I_.Generation.List_GC_Finale;
    Hole_indexes_.clear();
    for (size_t i = 0; i < list.size(); ++i)
        if (debut <= list[i].Start && list[i].Start < fin)
            Hole_indexes_.push_back(static_cast<int32_t>(i));
    if (Hole_indexes_.size() != Hole_lines_.size()) { // a file not written from this roll
        Hole_indexes_.resize(Hole_lines_.size());
        for (size_t k = 0; k < Hole_indexes_.size(); ++k)
            Hole_indexes_[k] = static_cast<int32_t>(k);
    }
}

bool Job_bookkeeping::Place_resume() {
    const Piece_state &piece = I_.Piece;
    const Resume_point &point = piece.Resume_at;
    const std::string ouvert =
        Existing_resume(piece.Fichier_midi); // beside it, or in the state folder
    const std::string fichier = ouvert.empty() ? piece.Fichier_midi + ".rep" : ouvert;
    int32_t index = point.Hole;
    if (index >= 0) {
        const std::string why =
            Roll_difference(point, Fingerprint_, I_.Generation.List_GC_Finale, fichier);
        if (!why.empty()) {
            Messages_.Append_line(why);
            return false;
        }
    } else { // the earlier file: the hole that starts at its time on the track at its X
        const auto &list = I_.Generation.List_GC_Finale;
        const Reglages_values valeurs = Read_values(I_.Record);
        for (size_t i = 0; i < list.size() && index < 0; ++i)
            if (list[i].Start == std::floor(point.Time) &&
                std::abs(
                    Position_piste(list[i].Piste, I_.Generation.Parameters, valeurs, I_.Scale) -
                    piece.Reprise_X) < Tolerance_mm)
                index = static_cast<int32_t>(i);
        if (index < 0) {
            // TRANSLATORS: %1 is the resume file, %2 the hole's time, %3 its place across
            Messages_.Append_line(Fill(
                Tr("The resume file %1 resumes at a hole (%2 ms, X %3 mm) that is not in the "
                   "roll: a setting or the piece changed since the stop. Nothing was sent. Set "
                   "them back, or punch the roll again from its MIDI file"),
                fichier, Coordinate_text(point.Time), Coordinate_text(piece.Reprise_X)));
            return false;
        }
    }
    Resume_hole_ =
        static_cast<int32_t>(std::lower_bound(Hole_indexes_.begin(), Hole_indexes_.end(), index) -
                             Hole_indexes_.begin());
    if (Resume_hole_ >= Nb_holes_in_file()) {
        Messages_.Append_line(
            Fill(Tr("The resume file %1 says that every hole of the roll was done: nothing is left "
                    "to punch"),
                 fichier));
        return false;
    }
    return true;
}

void Job_bookkeeping::Advance_painting() {
    if (!J_.Simulation && Tracking_.Is_report(Link_.State().Reponses)) {
        const int32_t ligne = Tracking_.Premiere_non_finie(J_.Ligne_suivante);
        const int32_t trou = static_cast<size_t>(ligne) < Hole_of_line_.size()
                                 ? Hole_of_line_[static_cast<size_t>(ligne)]
                                 : Nb_holes_in_file();
        Finished_holes_ = std::max(Finished_holes_, trou);
    }
    const auto &list = I_.Generation.List_GC_Finale;
    while (Painted_holes_ < std::min(Finished_holes_, Nb_holes_in_file())) {
        const int32_t index = Hole_indexes_[static_cast<size_t>(Painted_holes_++)];
        --J_.Trous_restants;
        if (static_cast<size_t>(index) >= list.size())
            continue;
        const Final_hole &hole = list[static_cast<size_t>(index)];
        J_.Index_fait = index;
        if (Paint_)
            Paint_(index, hole);
    }
    if (J_.Trous_restants <= 0) {
        Stop_painting_timer();
        J_.Dessin_fini = true;
    }
}

void Job_bookkeeping::Painting_end() {
    Advance_painting();
    Stop_painting_timer();
    J_.Dessin_fini = true;
}

void Job_bookkeeping::Affiche_progression() {
    Advance_painting();
    if (J_.Pause_demandee || J_.Fin_demandee)
        Write_resume_file();
}

void Job_bookkeeping::Paint_the_rest() {
    if (J_.Trous_restants <= 0) {
        J_.Dessin_fini = true;
        Stop_painting_timer();
    } else if (!J_.Dessin_fini) {
        Arm_painting_timer();
    }
}

void Job_bookkeeping::Arm_painting_timer() {
    Stop_painting_timer();
    J_.Painting_timer.Interval_ms = Poll_period_ms; // as often as the link asks the status
    J_.Painting_timer.Enabled = true;
    Start_painting_timer();
}

void Job_bookkeeping::Start_painting_timer() {
    Painting_tick_pending_ = true;
    J_.Painting_timer.Id = Clock_.Start_timer(J_.Painting_timer.Interval_ms, [this] {
        Painting_tick_pending_ = false;
        Painting_tick();
        if (J_.Painting_timer.Enabled &&
            !Painting_tick_pending_) // not stopped nor started afresh by the tick
            Start_painting_timer();
        Loop_.Notify(); // the painting wait may be over
    });
}

void Job_bookkeeping::Stop_painting_timer() {
    if (Painting_tick_pending_)
        Clock_.Stop_timer(J_.Painting_timer.Id);
    Painting_tick_pending_ = false;
    J_.Painting_timer.Enabled = false;
}

void Job_bookkeeping::Painting_tick() {
    Affiche_progression();
    if (J_.Dessin_fini)
        return;
    // A simulation, or a port gone: nothing more will be reported.
    if (J_.Simulation || !Link_.Port().Is_open()) {
        Finished_holes_ = Nb_holes_in_file();
        Affiche_progression();
    }
}

void Job_bookkeeping::Affiche_duree() {
    const int32_t ms = Ms_ecoulees(Clock_.Tick_ms(), J_.Debut_job_ms);
    J_.Duree_job = std::floor(std::max(ms, 0) / 1000.0);
    if (J_.Duree_job >= J_.Derniere_seconde + 1) {
        J_.Elapsed_time = Duration_hhmmss(J_.Duree_job);
        J_.Derniere_seconde = J_.Duree_job;
    }
    if (J_.Job_actif && !J_.Lines.empty()) {
        // The moves the machine has not finished, as its reports place them: their share of the
        // learned estimate, and never less than they need at their feeds.
        const int32_t premiere =
            J_.Simulation ? J_.Ligne_suivante : Tracking_.Premiere_non_finie(J_.Ligne_suivante);
        const size_t ligne = static_cast<size_t>(
            std::clamp<int32_t>(premiere, 0, static_cast<int32_t>(Motions_left_s_.size()) - 1));
        const double rest = Motions_left_s_[ligne], all = Motions_left_s_.front();
        const double part =
            all > 0 ? rest / all : 1 - double(J_.Ligne_suivante) / double(J_.Lines.size());
        const double estimated = Estimated_duration(Read_values(I_.Record), I_.Generation) * part;
        // TRANSLATORS: %1 is the time a job still needs, hh:mm:ss
        J_.Time_left = Fill(Tr("Time left %1"), Duration_hhmmss(std::max(estimated, rest)));
    }
}

void Job_bookkeeping::Write_resume_file() {
    // Before any line went to the machine there is nothing to resume; a simulation cuts
    // nothing; a roll of no MIDI file has no place for its resume file (".rep" in the folder
    // the program runs in would be no file a user can open).
    if (!Line_sent_ || J_.Simulation || I_.Piece.Fichier_midi.empty())
        return;
    Resume_point point = Fingerprint_;
    // The job's overrides, as Grbl reported them before any reset (a reset puts them back at
    // 100 %), for the resume to say.
    const Reply_counts &count = Link_.State().Reponses;
    if (count.Banners == Banners_at_start_) {
        const Grbl_status &machine = count.Machine;
        Overloads_.reset();
        if (machine.Feed_override != 100 || machine.Spindle_override != 100)
            Overloads_ = std::pair<int, int>(machine.Feed_override, machine.Spindle_override);
    }
    point.Overloads = Overloads_;
    point.Hole = Finished_holes_ < Nb_holes_in_file()
                     ? Hole_indexes_[static_cast<size_t>(Finished_holes_)]
                     : point.Nb_holes;
    Resume_problem_ = Ecrit_reprise(I_.Piece.Fichier_midi, point, I_.Record.Fourchette);
    if (!Resume_problem_.empty())
        Messages_.Append_line(Resume_problem_);
}

void Job_bookkeeping::Roll_over(bool cancelled) {
    if (J_.Simulation || !Line_sent_)
        return;
    if (!cancelled && Finished_holes_ >= Nb_holes_in_file())
        Clear_resumes(I_.Piece.Fichier_midi); // nothing is left to resume
    else
        Write_resume_file();
}

void Job_bookkeeping::Learn_duration() {
    if (Link_.State().Reponses.Reports_in_motion == Motion_reports_at_start_) {
        Messages_.Append_line(
            Tr("The machine never reported itself moving: this job's duration was not learned"));
        return; // a board that does not move would teach a rate no machine has
    }
    const double motions = Motions_left_s_.empty() ? 0.0 : Motions_left_s_.front();
    const double secondes =
        std::max(std::max(0, Ms_ecoulees(Clock_.Tick_ms(), J_.Debut_job_ms) - J_.Pause_ms) / 1000.0,
                 motions);
    // Measured against the job's own file and machine; the learned rate goes to the record.
    if (!Learn_rate(I_.Record, I_.Generation, secondes, Store_))
        Messages_.Append_line(Tr("The learned duration rate could not be written to the "
                                 "settings file; it is written again when the program ends"));
    if (I_.Record.Is_laser())
        Record_.duree_metre_laser = I_.Record.duree_metre_laser;
    else
        Record_.duree_trou_poincon = I_.Record.duree_trou_poincon;
}

} // namespace tamvik
