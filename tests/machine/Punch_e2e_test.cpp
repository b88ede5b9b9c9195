// The punch job over the real QSerialPort code against fake-grbl with modelled motion:
// every line of the G-code file reaches the board, in order, one line in flight at a time.
#include "opening/Fichier_reprise.h"
#include "tests/support/Midi_writer.h"
#include "tests/support/Qt_job_rig.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

using namespace tamvik;

namespace {

// Twelve short notes on six pitches, written into the rig's folder: a piece of a few seconds.
std::string Short_piece(test::Qt_job_rig &rig) {
    test::Midi_track track;
    for (int k = 0; k < 12; ++k)
        track.Note_on(k == 0 ? 0 : 120, 0, 60 + 2 * (k % 6), 100)
            .Note_off(120, 0, 60 + 2 * (k % 6));
    return rig.Folder.Write("short.mid", test::Midi_file(0, 480, {track.End()}));
}

} // namespace

TEST(Punch_e2e, a_short_piece_is_streamed_to_the_end_one_line_at_a_time) {
    // Planner of 4 blocks, motion 200 times faster than the machine: replies wait on it.
    test::Qt_job_rig rig(FAKE_GRBL_PATH, {"--motion", "200", "--planner-blocks", "4"});
    ASSERT_TRUE(rig.Connect());
    ASSERT_TRUE(rig.Open(Short_piece(rig)));

    EXPECT_EQ(rig.Run(rig.Punch.Punch_button_Click()), Job_outcome::Finished);
    std::vector<std::string> file;
    ASSERT_TRUE(Read_gcode_file(rig.State.Gcode_file, file));
    for (std::string &line : file)
        if (Is_origin(line))
            line = "G92 X15 Y0 Z-1"; // the job sends the origin without its comment
    EXPECT_EQ(rig.Received(), file);
    EXPECT_EQ(rig.Port.In_flight_max, 1);
    EXPECT_EQ(rig.Job.Lines_rejected, 0);
    EXPECT_TRUE(rig.Messages.Text.ends_with("\r\nEnd of punch\r\n"));
    EXPECT_EQ(rig.Log_entries("* 0x18").size(), 1u); // the one reset before the first line
}

TEST(Punch_e2e, a_cancel_during_a_pause_resets_grbl_out_of_the_hold_then_switches_the_tool_off) {
    // Motion at the machine's own speed: the moves sent are still queued when the hold comes.
    test::Qt_job_rig rig(FAKE_GRBL_PATH, {"--motion", "1"});
    ASSERT_TRUE(rig.Connect());
    ASSERT_TRUE(rig.Open(Short_piece(rig)));

    bool paused = false, stopped = false;
    QTimer buttons;
    QObject::connect(&buttons, &QTimer::timeout, [&] {
        if (!paused && rig.Job.Trous_envoyes >= 1) {
            paused = true;
            rig.Punch.Pause_button_Click();
        }
        if (paused && !stopped &&
            rig.Messages.Text.find("Hit Resume to go on") != std::string::npos) {
            stopped = true;
            rig.Punch.Stop_button_Click();
        }
    });
    buttons.start(1);
    EXPECT_EQ(rig.Run(rig.Punch.Punch_button_Click()), Job_outcome::Cancelled);
    ASSERT_TRUE(stopped);
    EXPECT_NE(rig.Messages.Text.find("M5 < ok\r\n"), std::string::npos) << rig.Messages.Text;
    EXPECT_EQ(rig.Messages.Text.find("No answer from Grbl"), std::string::npos);
    EXPECT_TRUE(rig.Messages.Text.ends_with("\r\nEnd of punch\r\n"));

    const std::vector<std::string> log = rig.Log_entries("");
    const auto at = [&](const std::string &entry) {
        return std::find(log.rbegin(), log.rend(), entry).base() - log.begin() - 1;
    };
    EXPECT_EQ(rig.Log_entries("* 0x18").size(), 2u); // the job's reset, then the cancel's
    EXPECT_LT(at("* 0x21 feed hold"), at("* 0x18 reset"));
    EXPECT_LT(at("* 0x18 reset"), at("> M5"));
    EXPECT_EQ(rig.Received().back(), "M5");
    EXPECT_TRUE(rig.Log_entries("# ALARM").empty());
}

// Stop in the middle of moves at the machine's own speed: the line in flight is the last,
// the machine comes to a complete hold, the reset keeps its position (no alarm), M5 goes
// last, and Grbl is idle afterwards.
TEST(Punch_e2e, stop_holds_the_moving_machine_resets_it_without_an_alarm_and_it_is_idle) {
    test::Qt_job_rig rig(FAKE_GRBL_PATH, {"--motion", "1"});
    ASSERT_TRUE(rig.Connect());
    ASSERT_TRUE(rig.Open(Short_piece(rig)));

    int64_t lines_at_stop = -1;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (lines_at_stop < 0 && rig.Job.Trous_envoyes >= 2) {
            lines_at_stop = rig.Port.Lines;
            rig.Punch.Stop_button_Click();
        }
    });
    user.start(1);
    EXPECT_EQ(rig.Run(rig.Punch.Punch_button_Click()), Job_outcome::Cancelled);
    user.stop();
    ASSERT_GE(lines_at_stop, 0);
    ASSERT_TRUE(rig.Run([](test::Qt_job_rig &r) -> Task<void> { // the Stop's procedure
        co_await r.Loop.Until([&r] { return !r.Punch.Occupe() && r.Loop.Running() == 1; }, 20000);
    }(rig)));
    EXPECT_EQ(rig.Port.Lines, lines_at_stop + 1) << "only M5 after the Stop";
    EXPECT_EQ(rig.Received().back(), "M5");
    EXPECT_TRUE(rig.Messages.Text.find("did not come to a hold") == std::string::npos)
        << rig.Messages.Text;
    EXPECT_TRUE(rig.Log_entries("# ALARM").empty());
    const std::vector<std::string> log = rig.Log_entries("");
    const auto last = [&](const std::string &entry) {
        return std::find(log.rbegin(), log.rend(), entry).base() - log.begin() - 1;
    };
    EXPECT_LT(last("* 0x21 feed hold"), last("* 0x18 reset"));
    EXPECT_LT(last("* 0x18 reset"), last("> M5"));

    const int64_t reports = rig.Link_st.Reponses.Reports;
    ASSERT_TRUE(rig.Run([](test::Qt_job_rig &r, int64_t before) -> Task<void> {
        co_await r.Link.Wait_for_condition(
            [&r, before] { return r.Link_st.Reponses.Reports != before; }, 5000);
    }(rig, reports))); // the link's own status polling
    EXPECT_EQ(rig.Link_st.Reponses.State, "Idle");
}

// A roll stopped while the machine moves, resumed on a fresh board from its resume file:
// the resumed run sends the header, then every hole from the resume hole on, which is no
// later than the hole under way at the Stop.
TEST(Punch_e2e, a_roll_stopped_in_motion_is_resumed_from_its_resume_file_from_the_hole_under_way) {
    std::string resume;
    int32_t started_at_stop = -1;
    {
        test::Qt_job_rig rig(FAKE_GRBL_PATH, {"--motion", "20", "--report-buffers"});
        ASSERT_TRUE(rig.Connect());
        ASSERT_TRUE(rig.Open(Short_piece(rig)));
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            if (started_at_stop < 0 && rig.Job.Trous_envoyes >= 6) {
                started_at_stop = rig.Job.Trous_envoyes;
                rig.Punch.Stop_button_Click();
            }
        });
        user.start(1);
        EXPECT_EQ(rig.Run(rig.Punch.Punch_button_Click()), Job_outcome::Cancelled);
        user.stop();
        ASSERT_TRUE(rig.Run([](test::Qt_job_rig &r) -> Task<void> { // the Stop's procedure
            co_await r.Loop.Until([&r] { return !r.Punch.Occupe() && r.Loop.Running() == 1; },
                                  20000);
        }(rig)));
        resume = rig.Piece.Fichier_midi + ".rep";
        std::string error;
        const auto read = Read_resume(resume, ".", error);
        ASSERT_TRUE(read) << error;
        EXPECT_GE(read->Point.Hole, 0);
        EXPECT_LT(read->Point.Hole, started_at_stop) << "the hole under way at most";

        test::Qt_job_rig again(FAKE_GRBL_PATH, {"--motion", "200"});
        ASSERT_TRUE(again.Connect());
        ASSERT_TRUE(again.Open(resume));
        EXPECT_EQ(again.Run(again.Punch.Punch_button_Click()), Job_outcome::Finished);
        std::vector<std::string> file;
        ASSERT_TRUE(Read_gcode_file(again.State.Gcode_file, file));
        std::vector<std::string> holes, sent;
        for (const std::string &line : file)
            if (Is_hole_start(line))
                holes.push_back(line);
        for (const std::string &line : again.Received())
            if (Is_hole_start(line))
                sent.push_back(line);
        EXPECT_EQ(sent, std::vector<std::string>(holes.begin() + read->Point.Hole, holes.end()));
        EXPECT_FALSE(std::filesystem::exists(resume)) << "the roll is finished";
    }
}
