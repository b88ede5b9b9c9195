// What the punch job keeps account of beside the lines it sends: the holes of its file and
// the ones the machine has surely finished, their painting (Painting_timer once every line is
// answered), the resume file, the elapsed and remaining time, and the learned rate.
#pragma once

#include "common/Waits.h"
#include "layout/Generation.h"
#include "layout/Piece_state.h"
#include "machine/Job_state.h"
#include "machine/Machine_tracking.h"
#include "machine/Move_times.h"
#include "machine/Serial_link.h"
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
    // no line was sent, Painting_timer is stopped.
    bool Start();
    // The hole line `i` belongs to; -1 for the header.
    int32_t Hole_of_line(size_t i) const { return Hole_of_line_[i]; }
    int32_t Nb_holes_in_file() const { return static_cast<int32_t>(Hole_indexes_.size()); }
    // The first hole sent: 0, or a resume's hole; its first line; the item of the hole before.
    int32_t Resume_hole() const { return Resume_hole_; }
    int32_t Resume_line() const { return Hole_lines_[static_cast<size_t>(Resume_hole_)]; }
    int32_t Index_before_resume() const;
    // The machine's status reports count from here (after the job's reset); `reglages` is its
    // reply to "$$" (its axes' rates).
    void Machine_ready(const std::string &reglages);
    // Line `i` of the file went to the machine as link line `numero`: the first one keeps a
    // resume file, whatever happens next.
    void Line_sent(int64_t numero, size_t i, const std::string &envoyee);
    bool Any_line_sent() const { return Line_sent_; }
    // A simulation shows hole `trou`: it is done.
    void Hole_shown(int32_t trou) { Finished_holes_ = std::max(Finished_holes_, trou + 1); }

    // The status report that came last, and the holes painted up to the machine's progress.
    void Advance_painting();
    // Streaming is over early: what the machine surely finished is painted, nothing more.
    void Painting_end();
    // One painting step: every hole the machine has surely finished since the last step,
    // the resume file at a pause or a stop.
    void Affiche_progression();
    // Every line is answered: Painting_timer paints the holes still in the machine's planner.
    void Paint_the_rest();
    void Stop_painting_timer();
    // Shows the elapsed time in Elapsed_time and the time left: the learned estimate of the
    // holes the machine has not finished, never less than their moves need at their feeds.
    void Affiche_duree();
    void Write_resume_file();
    // Where the resume file goes when not beside the MIDI file, said once the job's messages
    // start; empty when it goes beside it.
    const std::string &Resume_note() const { return Resume_note_; }
    // Whether a stopped roll can be resumed, and from which file: the job's closing word.
    std::string Resume_state() const;
    // The roll is over: its resume file goes when every hole was done, else it is kept.
    void Roll_over(bool cancelled);
    // The duration of the job, its pauses left out, refines the record's rate; only from a
    // machine that reported itself moving, and never below the time its moves need.
    void Learn_duration();

  private:
    // The holes of the file: the hole each line belongs to, each hole's item in the cutting
    // order and its first line.
    void Hole_marker();
    // The time the moves from each line to the end need, at these rates.
    void Measure_motions(const Axis_rates &rates);
    // Finds where a resume starts in the cutting order; false, said, when it cannot be
    // honoured: another roll, or a hole that is not in it.
    bool Place_resume();
    // Finds a folder that takes the resume file (beside the MIDI file, else the state
    // folder); false, said, when none does: no job runs without one.
    bool Place_to_resume();
    // One tick of Painting_timer: the holes the machine's reports show finished are painted.
    void Painting_tick();
    void Arm_painting_timer();
    void Start_painting_timer();

    Job_state &J_;
    Serial_link &Link_;
    Job_snapshot &I_;
    Reglages &Record_; // the window's: it takes the learned rate
    Clock &Clock_;
    Wait_loop &Loop_;
    Message_sink &Messages_;
    Settings_store &Store_;
    const Paint_hole &Paint_;

    Machine_tracking Tracking_;
    std::vector<int32_t> Hole_of_line_;   // the hole each line belongs to; -1 for the header
    std::vector<int32_t> Hole_indexes_;   // each hole's item in the cutting order
    std::vector<int32_t> Hole_lines_;     // each hole's first line
    int32_t Resume_hole_ = 0;             // the first hole sent: 0, or a resume's hole
    int32_t Finished_holes_ = 0;          // holes before it are surely finished by the machine
    int32_t Painted_holes_ = 0;           // holes before it are painted
    Resume_point Fingerprint_;            // the roll as its resume file keeps it
    std::vector<double> Motions_left_s_;  // seconds the moves from each line to the end need
    int64_t Motion_reports_at_start_ = 0; // moving reports seen before the job's lines
    int64_t Banners_at_start_ = 0;        // banners seen when the job's lines began
    std::optional<std::pair<int, int>> Overloads_; // the overrides Grbl last reported in the job
    bool Line_sent_ = false;             // a line of a hole went out: a resume file is kept
    bool Painting_tick_pending_ = false; // Painting_timer's clock timer is pending
    std::string Resume_note_;            // where the resume file goes, when not beside the piece
    std::string Resume_problem_;         // why the last resume file could not be written
};

} // namespace tamvik
