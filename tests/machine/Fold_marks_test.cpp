// Live fold marks and the backward fold cutting over the fake port: the commands sent,
// the cancel after the fold line under way, and the runs that an alarm or the link ends.
#include "Job_rig.h"
#include "machine/Fold_marks.h"

#include <gtest/gtest.h>

using namespace tamvik;

namespace {

// Adds the fold marks to the job rig. The destructor cancels the waiting tasks before Folds, which
// they may refer to, is destroyed.
struct Fold_rig : Job_rig {
    Fold_marks Folds{Job, Link, Layout.Record, Layout.State, Caption, Dialogs, Messages, Locale};
    Fold_rig() { Layout.State.Parameters.Largeur_coupe = 3; } // first edge 6.3 - 1.5 = 4.8
    ~Fold_rig() { Loop.Cancel_all(); }

    // Indexes in Received of the lines beginning with "G0 Y".
    std::vector<size_t> Fold_starts() const {
        // Matches only the move to a new fold line: the moves between dashes begin with "G0 X".
        // The distance between two entries is thus the length of one fold line in commands.
        std::vector<size_t> at;
        for (size_t k = 0; k < Received.size(); ++k)
            if (Received[k].starts_with("G0 Y"))
                at.push_back(k);
        return at;
    }
};

std::vector<std::string> Dashes(bool left_to_right) {
    std::vector<std::string> lines;
    for (int k = 0; k < 29; ++k) {
        // From right to left the dashes come in reverse order and each is cut from its end to its
        // start: the first pair is "G0 X125.4", "G1 X122.4".
        const int j = left_to_right ? k : 28 - k;
        const double start = 4.8 + j * 4.2, end = start + 3;
        lines.push_back("G0 X" + Coordinate_text(left_to_right ? start : end));
        lines.push_back("G1 X" + Coordinate_text(left_to_right ? end : start));
    }
    return lines;
}

} // namespace

TEST(Fold_marks, live_marks_run_forwards_fold_line_after_fold_line) {
    Fold_rig rig;
    rig.Folds.Mark_folds_Click();
    EXPECT_EQ(rig.Caption, "Fold");
    EXPECT_TRUE(rig.Layout.State.Punch_button_enabled);
    EXPECT_TRUE(rig.Shown("Set the first fold under the laser ray and hit the Fold button\r\n"));
    // The Stop comes once the third fold line has begun, so two complete ones are there to check.
    // Fin_demandee keeps the callback from pressing Stop again while the run winds down.
    rig.Watch([&] {
        if (rig.Fold_starts().size() == 3 && !rig.Job.Fin_demandee)
            rig.Punch.Stop_button_Click();
    });
    EXPECT_EQ(rig.Run(rig.Folds.Plis_direct()), Job_outcome::Cancelled);
    // 4 opening commands, 1 move to the first fold line and its 58 dash commands: the slices below
    // need at least these 63.
    ASSERT_GT(rig.Received.size(), 4u + 1 + 58);
    const std::vector<std::string> head(rig.Received.begin(), rig.Received.begin() + 4);
    EXPECT_EQ(head, (std::vector<std::string>{"$HX", "G92 X15 Y0", "M3 S1000", "F955"}));
    const std::vector<size_t> starts = rig.Fold_starts();
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(rig.Received[4], "G0 Y0 X4.8");
    const std::vector<std::string> first(rig.Received.begin() + 5, rig.Received.begin() + 5 + 58);
    EXPECT_EQ(first, Dashes(true));
    EXPECT_EQ(rig.Received[starts[1]], "G0 Y160 X4.8");
    EXPECT_EQ(rig.Received[starts[2]], "G0 Y320 X4.8");
}

// A Stop at any line of the fold marks, forwards or backwards: the line in flight is the
// last one, then the hold, the reset and M5; the button is "Punch" again.
TEST(Fold_marks, a_stop_at_any_line_holds_resets_and_switches_the_laser_off) {
    // Forwards, 1, 2 and 4 fall in the opening commands, 5 is the move to the first fold line, 6
    // its first dash command, 63 its last, 64 and 65 the start of the second, and 130 lies in the
    // third (which begins at 123).
    for (bool backwards : {false, true})
        for (size_t at : {1u, 2u, 4u, 5u, 6u, 40u, 63u, 64u, 65u, 130u}) {
            SCOPED_TRACE(std::to_string(at) + (backwards ? " backwards" : " forwards"));
            Fold_rig rig;
            rig.Job.Y_atteint = 1234.7;
            size_t sent_at_stop = 0;
            rig.Watch([&] {
                // Zero doubles as "not stopped yet", so Stop is pressed once, at the first look
                // that finds `at` lines or more.
                if (sent_at_stop == 0 && rig.Received.size() >= at) {
                    sent_at_stop = rig.Received.size();
                    rig.Punch.Stop_button_Click();
                }
            });
            EXPECT_EQ(rig.Run(backwards ? rig.Folds.Plis_arriere() : rig.Folds.Plis_direct()),
                      Job_outcome::Cancelled);
            EXPECT_TRUE(rig.Settle());
            ASSERT_GT(sent_at_stop, 0u);
            // The count was taken just before the Stop and includes the line in flight, so
            // whatever follows it was sent because of the Stop: M5 and nothing else.
            EXPECT_EQ(
                std::vector<std::string>(rig.Received.begin() + static_cast<long>(sent_at_stop),
                                         rig.Received.end()),
                std::vector<std::string>{"M5"});
            EXPECT_EQ(rig.Resets, 1);
            // The feed hold must come before the reset, as Grbl loses its position when it is
            // reset in motion.
            EXPECT_EQ(rig.Real_time.front(), "!");
            EXPECT_TRUE(rig.Shown("Punch cancelled"));
            // This message belongs to runs ended by a fault; a Stop by the user has its own.
            EXPECT_FALSE(rig.Shown("Fold marks stopped"));
            EXPECT_EQ(rig.Caption, "Punch");
        }
}

TEST(Fold_marks, refused_without_a_fold_length_or_a_link) {
    Fold_rig rig;
    rig.Layout.Record.longueur_pli = "0";
    rig.Folds.Mark_folds_Click();
    EXPECT_EQ(rig.Caption, "Punch");
    rig.Layout.Record.longueur_pli = "160";
    // Set by hand because the refused Mark_folds_Click left "Punch". Plis_direct refuses before it
    // changes anything, so the caption is still "Fold" at the end.
    rig.Caption = "Fold";
    rig.State.Connecte = false;
    EXPECT_EQ(rig.Run(rig.Folds.Plis_direct()), Job_outcome::Refuse);
    EXPECT_EQ(rig.Dialogs.Boxes, (std::vector<std::string>{"Folds length not defined\r\n",
                                                           "Machine not connected\r\n"}));
    EXPECT_TRUE(rig.Port.Writes.empty());
    EXPECT_EQ(rig.Caption, "Fold");
}

// An alarm (a soft limit at the end of the travel), a pulled plug or silence ends a run at
// once, forwards or backwards: nothing more is sent, the button is back to "Punch".
TEST(Fold_marks, an_alarm_or_the_link_ends_a_run_at_once) {
    enum class Fault { Alarm, Plug, Silence };
    for (bool backwards : {false, true})
        for (Fault fault : {Fault::Alarm, Fault::Plug, Fault::Silence}) {
            Fold_rig rig;
            rig.Job.Y_atteint = 1234.7;
            bool faulted = false;
            rig.Reply = [&](const std::string &line) -> std::string {
                // Lines are answered ok until the first G1 after the second fold line has begun;
                // that one gets the fault. Afterwards the silent board stays silent, while the
                // others would answer ok again, so a run that wrongly went on would show in
                // Received.
                if (faulted || rig.Fold_starts().size() < 2 || !line.starts_with("G1"))
                    return faulted && fault == Fault::Silence ? "" : "ok\r\n";
                faulted = true;
                if (fault == Fault::Plug)
                    rig.Port.Pull_plug();
                return fault == Fault::Alarm ? "ALARM:2\r\n" : "";
            };
            const int32_t start = rig.Clock.Now;
            const std::optional<Job_outcome> end =
                rig.Run(backwards ? rig.Folds.Plis_arriere() : rig.Folds.Plis_direct());
            EXPECT_EQ(end, fault == Fault::Alarm  ? Job_outcome::Alarm
                           : fault == Fault::Plug ? Job_outcome::Link_lost
                                                  : Job_outcome::Without_reply);
            // The last line received is still the one that met the fault: unlike after a Stop, not
            // even an M5 follows.
            EXPECT_TRUE(rig.Received.back().starts_with("G1 X")) << rig.Received.back();
            EXPECT_TRUE(rig.Shown("Fold marks stopped"));
            EXPECT_EQ(rig.Caption, "Punch");
            // One bound for the three faults, set by the silent board, where the run has to wait
            // before it can give up.
            EXPECT_LT(rig.Clock.Now - start, 61000);
        }
}

TEST(Fold_marks, backward_cutting_starts_beyond_the_furthest_point_and_alternates) {
    Fold_rig rig;
    // Y_atteint is the furthest point the job reached; the first fold line, at 1414, lies beyond
    // it.
    rig.Job.Y_atteint = 1234.7;
    rig.Layout.State.Debut_premier_trou = 60;
    EXPECT_EQ(rig.Run(rig.Folds.Plis_arriere()), Job_outcome::Finished);
    // n = (1414 - 60) / 160 + 3 = 11.46, so 11 fold lines.
    const std::vector<size_t> starts = rig.Fold_starts();
    ASSERT_EQ(starts.size(), 11u);
    // Each fold line lies 160 before the last: 1414, 1254 and so on to 1414 - 1600 = -186, which
    // is past the first hole at 60.
    for (size_t k = 0; k < starts.size(); ++k)
        EXPECT_EQ(rig.Received[starts[k]], "G0 Y" + Coordinate_text(1414 - 160.0 * double(k)));
    EXPECT_EQ(rig.Received[1], "M3 S1000");
    EXPECT_EQ(rig.Received[2], "F955");
    // The commands between the second "G0 Y" and the third. This fold line must run from right to
    // left, starting at 125.4, the side where a line cut from left to right ends.
    const std::vector<std::string> second(rig.Received.begin() + static_cast<long>(starts[1]) + 1,
                                          rig.Received.begin() + static_cast<long>(starts[2]));
    EXPECT_EQ(second, Dashes(false));
    EXPECT_EQ(rig.Received.back(), "M5 S0");
    // The forward marks open with $HX, but the backward run must not home: its Y values count from
    // the origin of the job just done.
    EXPECT_FALSE(std::count(rig.Received.begin(), rig.Received.end(), "$HX"));
}
