// A job's end against fake-grbl's board on the fake clock: on a slow feed the last reply
// (the tool off, which Grbl runs only once its moves are done) comes minutes after the last
// line, and a long rest of the piece becomes one long travel. The job waits for as long as
// Grbl reports itself busy, ends when it reports Idle, and a Stop at any time of the job,
// its last moves included, leaves a resume file that names no hole the machine did not cut.
#include "Grbl_job_rig.h"
#include "opening/Fichier_reprise.h"

#include <gtest/gtest.h>

#include <set>

using namespace tamvik;

namespace {

// Three notes, then a rest of 12 s and a last note: at a slow feed the last moves take minutes.
void Slow_piece(Grbl_job_rig &rig) {
    rig.Layout.Record.VitesseF = "100";
    rig.Layout.Record.VitesseF_poin = "100";
    for (int k = 0; k < 3; ++k)
        rig.Layout.Note(1000 + 400 * k, 1300 + 400 * k, 60 + 2 * k);
    rig.Layout.Note(15000, 15300, 67);
    ASSERT_EQ(rig.Layout.Generate().Code, Code_generation::Ok);
}

} // namespace

TEST(Job_end, the_last_moves_of_a_slow_feed_are_waited_for_and_the_roll_ends_when_grbl_is_idle) {
    for (const bool laser : {true, false}) {
        SCOPED_TRACE(laser ? "laser" : "punch");
        Grbl_job_rig rig(Board_options{laser, true, Fault::Stop, -1});
        Slow_piece(rig);
        int64_t last_line_at = -1;
        size_t lines_seen = 0;
        std::set<std::string> elapsed_shown;
        rig.Watch([&] {
            if (rig.Lines.size() != lines_seen) {
                lines_seen = rig.Lines.size();
                last_line_at = rig.Clock.Elapsed;
            }
            elapsed_shown.insert(rig.Job.Elapsed_time);
        });
        const int64_t start = rig.Clock.Elapsed;
        EXPECT_EQ(rig.Run(rig.Punch.Punch_button_Click(), 3'600'000), Job_outcome::Finished)
            << rig.Messages.Text;
        // The tool-off line went out long before the roll ended: far more than a minute.
        EXPECT_GT(rig.Clock.Elapsed - last_line_at, 60'000);
        EXPECT_EQ(rig.Resets, 1) << "only the reset before the first line";
        // The elapsed time ticked every second, replies or not, from 00:00:00.
        EXPECT_TRUE(elapsed_shown.count("00:00:00"));
        EXPECT_GE(elapsed_shown.size(), static_cast<size_t>((rig.Clock.Elapsed - start) / 1000));
        EXPECT_EQ(rig.Alarms, 0);
        EXPECT_EQ(rig.Grbl->Lines_finished(), static_cast<long>(rig.Lines.size()))
            << "every line carried out";
        EXPECT_EQ(rig.Grbl->State(), fake_grbl::Machine_state::Idle);
        EXPECT_TRUE(rig.Messages.Text.ends_with("End of punch\r\n")) << rig.Messages.Text;
        EXPECT_EQ(rig.Painted.size(), rig.Layout.State.List_GC_Finale.size());
        EXPECT_FALSE(std::filesystem::exists(rig.Layout.Piece.Fichier_midi + ".rep"))
            << "every hole is cut";
        // The job's time is the machine's: it ended within a poll of the motion's end.
        EXPECT_LT(rig.Clock.Elapsed - start, rig.Grbl->Motion_ms() + 2000);
    }
}

// The time left follows the machine: when every line has gone and the last moves run, it
// is what those moves still take, never the share of lines sent; once a job has taught the
// rate, the next job's time left is close to the truth.
TEST(Job_end, the_time_left_follows_the_moves_the_machine_still_has_to_make) {
    Grbl_job_rig rig(Board_options{true, true, Fault::Stop, -1});
    Slow_piece(rig);
    for (const bool learned : {false, true}) {
        SCOPED_TRACE(learned ? "rate learned" : "no rate learned");
        const size_t before = rig.Lines.size();
        int64_t last_line_at = -1, left_at = -1;
        double left_shown = -1;
        rig.Watch([&] {
            if (rig.Lines.size() != before + rig.Job.Lines.size() + 1)
                last_line_at = rig.Clock.Elapsed;
            else if (left_at < 0 && rig.Job.Job_actif && rig.Clock.Elapsed - last_line_at > 3000) {
                left_at = rig.Clock.Elapsed;
                const std::string hms = rig.Job.Time_left.substr(std::string("Time left ").size());
                left_shown = std::stoi(hms.substr(0, 2)) * 3600 + std::stoi(hms.substr(3, 2)) * 60 +
                             std::stoi(hms.substr(6, 2));
            }
        });
        EXPECT_EQ(rig.Run(rig.Punch.Punch_button_Click(), 3'600'000), Job_outcome::Finished);
        ASSERT_GE(left_at, 0);
        const double left_real = (rig.Clock.Elapsed - left_at) / 1000.0;
        EXPECT_GT(left_real, 60);
        EXPECT_GE(left_shown, 0.8 * left_real) << "time left below what the moves need";
        if (learned) {
            EXPECT_LE(left_shown, 1.2 * left_real);
        }
    }
}

// A Stop at points spread over the whole time of a slow job, the long wait for the last
// reply included: the machine holds, is reset, only M5 follows, and the resume file names a
// hole no later than the first one the machine had not finished.
TEST(Job_end, a_stop_at_any_time_of_a_slow_job_resumes_from_a_hole_the_machine_did_not_finish) {
    const int64_t whole = [] {
        Grbl_job_rig sizing(Board_options{true, true, Fault::Stop, -1});
        Slow_piece(sizing);
        sizing.Run(sizing.Punch.Punch_button_Click(), 3'600'000);
        return sizing.Clock.Elapsed;
    }();
    for (int k = 1; k <= 9; ++k) {
        const int64_t at = whole * k / 10;
        SCOPED_TRACE("Stop at " + std::to_string(at) + " ms of " + std::to_string(whole));
        Grbl_job_rig rig(Board_options{true, true, Fault::Stop, -1});
        Slow_piece(rig);
        long finished_at_stop = -1;
        size_t lines_at_stop = 0;
        rig.At(static_cast<int>(at), [&] {
            lines_at_stop = rig.Lines.size();
            rig.Punch.Stop_button_Click();
        });
        rig.Watch([&] {
            if (lines_at_stop > 0 && finished_at_stop < 0 && rig.Resets > 1)
                finished_at_stop = rig.Grbl->Lines_finished(); // what ran before the reset
        });
        EXPECT_EQ(rig.Run(rig.Punch.Punch_button_Click(), 3'600'000), Job_outcome::Cancelled);
        EXPECT_TRUE(rig.Settle());
        ASSERT_GT(lines_at_stop, 0u);
        EXPECT_EQ(std::vector<std::string>(rig.Lines.begin() + static_cast<long>(lines_at_stop),
                                           rig.Lines.end()),
                  std::vector<std::string>{"M5"});
        EXPECT_EQ(rig.Alarms, 0) << "the hold came before the reset";
        std::string error;
        const auto resume = Read_resume(rig.Layout.Piece.Fichier_midi + ".rep", ".", error);
        ASSERT_TRUE(resume) << error;
        // The first hole not carried out whole before the reset; the board's first line was "$$".
        std::vector<std::string> file;
        Read_gcode_file(rig.Layout.State.Gcode_file, file);
        int holes = 0, unfinished = -1;
        for (size_t i = 0; i < file.size() && unfinished < 0; ++i) {
            const bool next_starts = i + 1 >= file.size() || Is_hole_start(file[i + 1]);
            if (Is_hole_start(file[i]))
                ++holes;
            if (holes > 0 && next_starts && static_cast<long>(i) + 1 >= finished_at_stop)
                unfinished = holes - 1;
        }
        ASSERT_GE(unfinished, 0);
        EXPECT_LE(resume->Point.Hole, unfinished)
            << "a hole the machine did not cut counted as done";
        EXPECT_LT(resume->Point.Hole, static_cast<int>(rig.Layout.State.List_GC_Finale.size()));
    }
}
