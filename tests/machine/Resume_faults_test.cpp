// A job against fake-grbl's board on the fake clock (its planner timed, its status telling
// the planner's free blocks), cut by an alarm, a pulled plug, silence or Stop after line N
// for N spread over the whole file, then resumed from the resume file it left: over the two
// runs every hole the machine did not finish is sent again, nothing before the resume hole
// is sent, nothing follows a Stop, and a resume after a setting change is refused.
#include "Grbl_job_rig.h"
#include "opening/Fichier_reprise.h"
#include "opening/Roll_fingerprint.h"

#include <gtest/gtest.h>

using namespace tamvik;

namespace {

std::vector<std::string> File_lines(const std::string &path) {
    std::vector<std::string> lines;
    Read_gcode_file(path, lines);
    return lines;
}

// Each hole of the file: its first and its last line.
struct Hole_lines {
    size_t First, Last;
};
std::vector<Hole_lines> Holes_of(const std::vector<std::string> &file) {
    std::vector<Hole_lines> holes;
    for (size_t i = 0; i < file.size(); ++i)
        if (Is_hole_start(file[i]))
            holes.push_back({i, i});
        else if (!holes.empty() && file[i].starts_with("G1") && holes.back().Last + 1 == i)
            holes.back().Last = i;
    return holes;
}

struct Outcome {
    int First_unfinished = 0; // the first hole the machine had not finished in the first run
    int Resume_hole = -1;     // where the resume file put the second run
};

// The first run, cut by the fault; then the second from its resume file.
Outcome Run_twice(const Board_options &o) {
    Outcome out;
    Resume_point point;
    std::vector<std::string> file;
    {
        Grbl_job_rig rig(o);
        rig.Piece();
        file = File_lines(rig.Layout.State.Gcode_file);
        const auto end = rig.Run_job();
        EXPECT_TRUE(end && *end != Job_outcome::Finished) << "the fault came";
        EXPECT_FALSE(rig.Job.Job_actif);
        // The board read "$$" first, then the file's lines in order.
        EXPECT_EQ(rig.Lines.front(), "$$");
        long finished = o.What == Fault::Plug ? rig.Finished_at_fault : rig.Grbl->Lines_finished();
        finished -= 1; // "$$"
        const std::vector<Hole_lines> holes = Holes_of(file);
        while (out.First_unfinished < static_cast<int>(holes.size()) &&
               static_cast<long>(holes[static_cast<size_t>(out.First_unfinished)].Last) < finished)
            ++out.First_unfinished;
        // Only what the machine finished is painted done; the status asked is not shown.
        EXPECT_LE(static_cast<int>(rig.Painted.size()), out.First_unfinished);
        EXPECT_EQ(rig.Messages.Text.find("<Run"), std::string::npos);
        EXPECT_EQ(rig.Messages.Text.find("Bf:"), std::string::npos);
        if (o.What == Fault::Stop) {
            EXPECT_GT(rig.Lines_at_stop, 0u);
            const std::vector<std::string> after(
                rig.Lines.begin() + static_cast<long>(rig.Lines_at_stop), rig.Lines.end());
            EXPECT_EQ(after, std::vector<std::string>{"M5"})
                << "nothing but the tool off after Stop";
        }
        std::string error;
        const auto resume = Read_resume(rig.Layout.Piece.Fichier_midi + ".rep", ".", error);
        if (!resume) {
            // Only a fault in the header, before any line of a hole, leaves none: nothing was cut.
            EXPECT_TRUE(std::none_of(rig.Lines.begin(), rig.Lines.end(),
                                     [](const std::string &line) { return Is_hole_start(line); }))
                << "no resume file after a hole was sent: " << error;
            out.Resume_hole = 0;
            return out;
        }
        point = resume->Point;
        out.Resume_hole = point.Hole;
    }
    Board_options clean = o;
    clean.At_line = -1;
    Grbl_job_rig rig(clean);
    rig.Piece();
    Piece_state &piece = rig.Layout.Piece;
    piece.Reprise = true;
    piece.Resume_at = point;
    piece.Reprise_temps = point.Marque_debut;
    EXPECT_EQ(rig.Layout.Generate().Code, Code_generation::Ok);
    EXPECT_EQ(rig.Run_job(), Job_outcome::Finished);
    // The header, then every line from the resume hole on, nothing of the holes before.
    std::vector<std::string> expected;
    const std::vector<Hole_lines> holes = Holes_of(file);
    const size_t from = out.Resume_hole < static_cast<int>(holes.size())
                            ? holes[static_cast<size_t>(out.Resume_hole)].First
                            : file.size();
    for (size_t i = 0; i < file.size(); ++i)
        if (i < holes.front().First || i >= from)
            expected.push_back(file[i]);
    std::vector<std::string> sent(rig.Lines.begin() + 1, rig.Lines.end()); // after "$$"
    EXPECT_EQ(sent.size(), expected.size());
    for (size_t i = 0; i < std::min(sent.size(), expected.size()); ++i) {
        if (Is_hole_start(expected[i])) {
            EXPECT_EQ(sent[i], expected[i]) << "line " << i << " of the resumed run";
        }
    }
    return out;
}

} // namespace

TEST(Resume_faults, over_two_runs_every_hole_the_machine_did_not_finish_is_sent_again) {
    for (const bool laser : {true, false}) {
        const size_t lines = [&] {
            Grbl_job_rig sizing(Board_options{laser, true, Fault::Stop, -1});
            sizing.Piece();
            return File_lines(sizing.Layout.State.Gcode_file).size();
        }();
        for (const Fault fault : {Fault::Alarm, Fault::Plug, Fault::Silence, Fault::Stop}) {
            for (long at = 3; at < static_cast<long>(lines); at += static_cast<long>(lines) / 7) {
                SCOPED_TRACE(std::string(laser ? "laser " : "punch ") + Name(fault) + " at line " +
                             std::to_string(at));
                const Outcome out = Run_twice(Board_options{laser, true, fault, at});
                EXPECT_GE(out.Resume_hole, 0);
                EXPECT_LE(out.Resume_hole, out.First_unfinished)
                    << "a hole the machine did not finish is lost";
                // No more again than the moves Grbl's planner holds, and the reports' pace.
                EXPECT_GE(out.Resume_hole, out.First_unfinished - (laser ? 8 : 16));
            }
        }
    }
}

TEST(Resume_faults, a_grbl_that_does_not_tell_its_planner_resumes_from_where_it_last_stood_idle) {
    for (long at : {20L, 45L}) {
        SCOPED_TRACE(at);
        const Outcome out = Run_twice(Board_options{true, false, Fault::Alarm, at});
        EXPECT_GE(out.Resume_hole, 0);
        EXPECT_LE(out.Resume_hole, out.First_unfinished);
    }
}

TEST(Resume_faults, a_resume_after_a_setting_change_is_refused_and_sends_nothing) {
    Resume_point point;
    {
        Grbl_job_rig rig(Board_options{true, true, Fault::Stop, 30});
        rig.Piece();
        rig.Run_job();
        std::string error;
        const auto resume = Read_resume(rig.Layout.Piece.Fichier_midi + ".rep", ".", error);
        ASSERT_TRUE(resume) << error;
        point = resume->Point;
    }
    Grbl_job_rig rig(Board_options{true, true, Fault::Stop, -1});
    rig.Piece();
    rig.Layout.Record.Talon = "6.4"; // the first-track offset
    rig.Layout.Piece.Reprise = true;
    rig.Layout.Piece.Resume_at = point;
    ASSERT_EQ(rig.Layout.Generate().Code, Code_generation::Ok);
    EXPECT_EQ(rig.Run_job(), Job_outcome::Refuse);
    EXPECT_TRUE(rig.Lines.empty());
    EXPECT_NE(rig.Messages.Text.find("the setting Talon was \"6.3\""), std::string::npos)
        << rig.Messages.Text;
}

TEST(Resume_faults, a_laser_file_is_refused_on_a_grbl_whose_laser_mode_is_off) {
    Grbl_job_rig rig(Board_options{true, true, Fault::Stop, -1});
    rig.Grbl = std::make_unique<fake_grbl::Grbl_machine>(fake_grbl::Machine_options{},
                                                         fake_grbl::Grbl_settings{});
    rig.Grbl->Power_up(false);
    rig.Piece();
    EXPECT_EQ(rig.Run_job(), Job_outcome::Refuse);
    EXPECT_EQ(rig.Lines, std::vector<std::string>{"$$"}) << "asked, and nothing of the file sent";
    EXPECT_NE(rig.Messages.Text.find("laser mode is off ($32=0)"), std::string::npos);
    EXPECT_NE(rig.Messages.Text.find("$32=1"), std::string::npos);
    // The punch does not need it.
    Grbl_job_rig punch(Board_options{false, true, Fault::Stop, -1});
    punch.Piece();
    EXPECT_EQ(punch.Run_job(), Job_outcome::Finished);
}
