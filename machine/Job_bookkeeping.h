// What the punch job keeps account of beside the lines it sends: the holes of its file and
// the ones the machine has surely finished, their painting (Timer3 once every line is
// answered), the resume file, the elapsed and remaining time, and the learned rate.
#pragma once

#include "common/Waits.h"
#include "layout/Generation.h"
#include "layout/Piece_state.h"
#include "machine/Job_state.h"
#include "machine/Move_times.h"
#include "machine/Serial_link.h"
#include "machine/Suivi_machine.h"
#include "platform/Clock.h"
#include "platform/Message_sink.h"
#include "platform/Settings_store.h"
#include "scales/Scales.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tamvik {

// What the running job reads, copied when it starts, whatever the window changes meanwhile.
struct Job_snapshot {
    Reglages Record;
    Scale_record Scale;
    Generation_state Generation; // the parameters, the cutting order and the file's figures
    Piece_state Piece;           // marks, resume point
};

// Paints `hole`, item `index` of the job's own cutting order, done.
using Paint_hole = std::function<void(int32_t index, const Final_hole &hole)>;

class Job_bookkeeping {
  public:
    Job_bookkeeping(Job_state &job, Serial_link &link, Job_snapshot &snapshot, Reglages &record,
                    Clock &clock, Wait_loop &loop, Message_sink &messages, Settings_store &store,
                    const Paint_hole &paint);
    ~Job_bookkeeping();
    Job_bookkeeping(const Job_bookkeeping &) = delete;
    Job_bookkeeping &operator=(const Job_bookkeeping &) = delete;

    // A job starts on the lines of J.Lignes: finds its holes and, for a resume, the hole it
    // starts at; false, said, when the resume cannot be honoured. Nothing is painted yet,
    // no line was sent, Timer3 is stopped.
    bool Start();
    // The hole line `i` belongs to; -1 for the header.
    int32_t Trou_de_ligne(size_t i) const { return Trou_de_ligne_[i]; }
    int32_t Nb_trous_fichier() const { return static_cast<int32_t>(Index_des_trous_.size()); }
    // The first hole sent: 0, or a resume's hole; its first line; the item of the hole before.
    int32_t Trou_reprise() const { return Trou_reprise_; }
    int32_t Ligne_reprise() const { return Ligne_des_trous_[static_cast<size_t>(Trou_reprise_)]; }
    int32_t Index_avant_reprise() const;
    // The machine's status reports count from here (after the job's reset); `reglages` is its
    // reply to "$$" (its axes' rates).
    void Machine_ready(const std::string &reglages);
    // Line `i` of the file went to the machine as link line `numero`: the first one keeps a
    // resume file, whatever happens next.
    void Line_sent(int64_t numero, size_t i, const std::string &envoyee);
    bool Any_line_sent() const { return Ligne_envoyee_; }
    // A simulation shows hole `trou`: it is done.
    void Hole_shown(int32_t trou) { Trous_finis_ = std::max(Trous_finis_, trou + 1); }

    // The status report that came last, and the holes painted up to the machine's progress.
    void Avance_peinture();
    // Streaming is over early: what the machine surely finished is painted, nothing more.
    void Fin_peinture();
    // One painting step: every hole the machine has surely finished since the last step,
    // the resume file at a pause or a stop.
    void Affiche_progression();
    // Every line is answered: Timer3 paints the holes still in the machine's planner.
    void Paint_the_rest();
    void Arrete_timer3();
    // Shows the elapsed time in Elapsed_time and the time left: the learned estimate of the
    // holes the machine has not finished, never less than their moves need at their feeds.
    void Affiche_duree();
    void Ecrit_fichier_reprise();
    // Where the resume file goes when not beside the MIDI file, said once the job's messages
    // start; empty when it goes beside it.
    const std::string &Note_reprise() const { return Note_reprise_; }
    // Whether a stopped roll can be resumed, and from which file: the job's closing word.
    std::string Etat_reprise() const;
    // The roll is over: its resume file goes when every hole was done, else it is kept.
    void Roll_over(bool annule);
    // The duration of the job, its pauses left out, refines the record's rate; only from a
    // machine that reported itself moving, and never below the time its moves need.
    void Apprend_duree();

  private:
    // The holes of the file: the hole each line belongs to, each hole's item in the cutting
    // order and its first line.
    void Repere_trous();
    // The time the moves from each line to the end need, at these rates.
    void Mesure_mouvements(const Axis_rates &rates);
    // Finds where a resume starts in the cutting order; false, said, when it cannot be
    // honoured: another roll, or a hole that is not in it.
    bool Place_reprise();
    // Finds a folder that takes the resume file (beside the MIDI file, else the state
    // folder); false, said, when none does: no job runs without one.
    bool Lieu_de_reprise();
    // One tick of Timer3: the holes the machine's reports show finished are painted.
    void Timer3_Timer();
    void Arme_timer3();
    void Lance_timer3();

    Job_state &J_;
    Serial_link &Link_;
    Job_snapshot &I_;
    Reglages &Record_; // the window's: it takes the learned rate
    Clock &Clock_;
    Wait_loop &Loop_;
    Message_sink &Messages_;
    Settings_store &Store_;
    const Paint_hole &Paint_;

    Suivi_machine Suivi_;
    std::vector<int32_t> Trou_de_ligne_;     // the hole each line belongs to; -1 for the header
    std::vector<int32_t> Index_des_trous_;   // each hole's item in the cutting order
    std::vector<int32_t> Ligne_des_trous_;   // each hole's first line
    int32_t Trou_reprise_ = 0;               // the first hole sent: 0, or a resume's hole
    int32_t Trous_finis_ = 0;                // holes before it are surely finished by the machine
    int32_t Trous_peints_ = 0;               // holes before it are painted
    Point_reprise Empreinte_;                // the roll as its resume file keeps it
    std::vector<double> Reste_mouvements_s_; // seconds the moves from each line to the end need
    int64_t Rapports_mouvement_debut_ = 0;   // moving reports seen before the job's lines
    int64_t Bannieres_debut_ = 0;            // banners seen when the job's lines began
    std::optional<std::pair<int, int>> Surcharges_; // the overrides Grbl last reported in the job
    bool Ligne_envoyee_ = false;   // a line of a hole went out: a resume file is kept
    bool Timer3_attendu_ = false;  // Timer3's clock timer is pending
    std::string Note_reprise_;     // where the resume file goes, when not beside the piece
    std::string Probleme_reprise_; // why the last resume file could not be written
};

} // namespace tamvik
