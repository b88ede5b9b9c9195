// fake-grbl's board over a fake clock: line ends, real-time bytes, the planner, alarms,
// resets and the reception log.
#include "Board.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tamvik::fake_grbl;
using namespace tamvik::fake_grbl::test;

namespace {

// The search resumes one character after the last hit, not after its end, so overlapping matches
// would count too. For "ok" that makes no difference.
int Count(const std::string &text, const std::string &what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// Machine coordinates, without any G92 offset, so a test can check that nothing moved without
// asking for a status report, which would add to the output and the log.
double Machine_x(const Grbl_machine &grbl) {
    double position[3];
    grbl.Machine_position(position);
    return position[0];
}

} // namespace

TEST(Grbl_machine, cr_and_lf_each_end_a_line_as_in_grbl_and_empty_lines_get_ok) {
    Board board;
    EXPECT_EQ(board.Send("G0 X1\rG0 X2\n"), "ok\r\nok\r\n");
    EXPECT_EQ(board.Send("G0 X3\r\n"), "ok\r\nok\r\n") << "CR LF is a line and an empty line";
    // Two sends without a line end build up one line: the board joins "G0 X" and "4" and moves to
    // 4 when the CR arrives.
    EXPECT_EQ(board.Send("G0 X"), "");
    EXPECT_EQ(board.Send("4"), "") << "no reply before the line ends";
    EXPECT_EQ(board.Send("\r"), "ok\r\n");
    EXPECT_EQ(Machine_x(board.Grbl), 4);
}

TEST(Grbl_machine, real_time_bytes_act_inside_lines_and_comments_and_stay_out_of_the_line) {
    Board board;
    // The '?' is answered as it arrives, before the line is complete, so the report comes ahead of
    // the "ok" and still shows position 0. What remains of the line is "G0 X10 (ab)".
    EXPECT_EQ(board.Send("G0 X1?0 (a!b)\r"),
              "<Idle|MPos:0.000,0.000,0.000|FS:0,0|WCO:0.000,0.000,0.000>\r\nok\r\n");
    EXPECT_EQ(board.Grbl.State(), Machine_state::Hold) << "the '!' in the comment held";
    // The line got its "ok", but the hold was already in force when it ended, so the move is
    // queued and not run.
    EXPECT_EQ(Machine_x(board.Grbl), 0);
    // The first report carried WCO, this second one carries Ov instead, and the next has neither,
    // so the expected texts depend on how many reports came before.
    EXPECT_EQ(board.Send("~?"), "<Idle|MPos:10.000,0.000,0.000|FS:0,0|Ov:100,100,100>\r\n")
        << "the '?' was not part of the number";
    // A title such as "Ärger" in UTF-8: 0xC3 is dropped, 0x84 opens the safety door.
    EXPECT_EQ(board.Send(";Punch gcode of the file : \xC3\x84rger.mid\r?"),
              "ok\r\n<Door:0|MPos:10.000,0.000,0.000|FS:0,0>\r\n");
    EXPECT_EQ(board.Send("\x98\x9F\xFF~?"), "<Idle|MPos:10.000,0.000,0.000|FS:0,0>\r\n");
    const std::vector<std::string> log = board.Grbl.Take_log();
    // Real-time bytes are logged when they arrive and a line when it ends. That puts the status
    // and the hold ahead of the line they were sent in, and the line is logged without them.
    const std::vector<std::string> expected = {
        "* 0x3F status",      "* 0x21 feed hold",
        "> G0 X10 (ab)",      "* 0x7E cycle start",
        "* 0x3F status",      "* 0xC3 dropped",
        "* 0x84 safety door", "> ;Punch gcode of the file : rger.mid",
        "* 0x3F status",      "* 0x98 dropped",
        "* 0x9F dropped",     "* 0xFF dropped",
        "* 0x7E cycle start", "* 0x3F status"};
    EXPECT_EQ(log, expected);
}

TEST(Grbl_machine, a_motion_line_is_answered_when_it_enters_the_planner) {
    Board board(Timed());
    std::string replies;
    // 17 is the 15 blocks the planner holds, one line waiting to enter and one still unread behind
    // it, so both kinds of waiting are covered.
    for (int i = 1; i <= 17; ++i) // 1 mm at 300 mm/min: 200 ms each
        replies += board.Send("G1 X" + std::to_string(i) + " F300\r");
    EXPECT_EQ(Count(replies, "ok"), 15) << "the planner holds 15 blocks; line 16 waits";
    EXPECT_EQ(board.At(199.9), "");
    EXPECT_EQ(board.At(200), "ok\r\n") << "a block ended: line 16 enters";
    EXPECT_EQ(board.Send("?"), "<Run|MPos:1.000,0.000,0.000|FS:300,0|WCO:0.000,0.000,0.000>\r\n");
    EXPECT_EQ(board.At(400), "ok\r\n") << "line 17 is read only now";
    // 16 of the 17 moves have ended at 16 × 200 = 3200 ms. The last runs until 3400, and its end
    // brings no reply because its "ok" was sent when it entered.
    EXPECT_EQ(board.At(3200), "");
    EXPECT_EQ(board.Grbl.State(), Machine_state::Run);
    EXPECT_EQ(board.At(3400), "");
    EXPECT_EQ(board.Grbl.State(), Machine_state::Idle);
    EXPECT_DOUBLE_EQ(board.Grbl.Motion_ms(), 3400);
}

TEST(Grbl_machine, feed_hold_stops_the_motion_clock_until_cycle_start) {
    // A planner of two blocks: the third move has to wait, which gives this test a reply that
    // shows when the first one ends.
    Board board(Timed(2));
    EXPECT_EQ(board.Send("G1 X1 F300\rG1 X2\rG1 X3\r"), "ok\r\nok\r\n");
    EXPECT_EQ(board.At(100), "");
    // 100 ms of a 200 ms move have passed, so X stands at 0.5 with 100 ms left to run.
    EXPECT_EQ(board.Send("!?"), "<Hold:0|MPos:0.500,0.000,0.000|FS:0,0|WCO:0.000,0.000,0.000>\r\n");
    EXPECT_EQ(board.At(10000), "") << "nothing moves in a hold";
    EXPECT_EQ(board.Send("G4 P1\r"), "") << "lines still wait their turn";
    EXPECT_EQ(board.Send("~"), "");
    EXPECT_EQ(board.At(10099), "");
    // The hold ended at 10000 and the first move had 100 ms left. Its end lets "G1 X3" in, and
    // this "ok" belongs to that line, not to the dwell.
    EXPECT_EQ(board.At(10100), "ok\r\n");
    // Moves two and three take 200 ms each after 10100, which gives 10500, and P1 adds 1000 ms.
    EXPECT_EQ(board.At(11499), "") << "the dwell waits for the moves to end at 10500";
    EXPECT_EQ(board.At(11500), "ok\r\n") << "then dwells a second";
}

TEST(Grbl_machine, moves_take_their_distance_over_the_rate_bounded_by_each_axis) {
    Board board(Timed(1));
    // Rapid X10 Y10 at $110 = $111 = 500 mm/min: each axis at its limit, 1.2 s.
    // Punch strike G1 Z1 from Z-1 at F955: Z is bounded by $112 = 500, 0.24 s.
    EXPECT_EQ(board.Send("G92 Z-1\rM3 S1000 F955\rG0 X10 Y10\rG1 Z1\r"), "ok\r\nok\r\nok\r\n");
    // 10 mm on each axis at 500 mm/min is 1200 ms. The path is 14.14 mm long, so the tool itself
    // travels faster than either axis limit.
    EXPECT_DOUBLE_EQ(board.Grbl.Next_event_ms(), 1200);
    EXPECT_EQ(board.At(1200), "ok\r\n");
    // From work Z-1 to Z1 is 2 mm, at 500 mm/min 240 ms, added to the 1200 at which the strike
    // began.
    EXPECT_DOUBLE_EQ(board.Grbl.Next_event_ms(), 1440);
    EXPECT_EQ(board.Send("G0 M5 S0\r"), "") << "a spindle change waits for the motion to end";
    EXPECT_EQ(board.At(1440), "ok\r\n");
    // Each 0x91 adds 10 % to the feed and 0x97 sets the rapid rate to 25 %. The G1 that follows
    // uses only the feed part: 300 × 1.2 = 360 mm/min.
    EXPECT_EQ(board.Send("\x91\x91\x97"), "") << "overrides: feed 120 %, rapid 25 %";
    EXPECT_EQ(board.Send("G1 X20 F300\r??"),
              "ok\r\n<Run|MPos:10.000,10.000,2.000|FS:360,0|WCO:0.000,0.000,1.000>\r\n"
              "<Run|MPos:10.000,10.000,2.000|FS:360,0|Ov:120,25,100>\r\n");
    // The distance is 10 mm, from X10 to X20, at the overridden 360 mm/min and not at the 300 in
    // the line, so it takes about 1667 ms.
    EXPECT_DOUBLE_EQ(board.Grbl.Next_event_ms(), 1440 + 10 / 360.0 * 60000);
}

TEST(Grbl_machine, jogs_run_in_jog_state_and_are_cancelled_at_once) {
    Board board(Timed());
    EXPECT_EQ(board.Send("$J=G91 X10 F600\r"), "ok\r\n"); // bounded to 500 mm/min
    EXPECT_EQ(board.Send("G0 X1\r"), "error:9\r\n") << "G-code is locked out while jogging";
    EXPECT_TRUE(board.Send("$$\r").ends_with("ok\r\n"));
    // 600 ms at the bounded 500 mm/min is 5 mm, half of the jog. At the requested F600 it would
    // have been 6 mm.
    board.At(600);
    // The jog cancel leaves the axis at 5 and the state Idle within the same send, so G-code is
    // accepted again without a reset or an unlock.
    EXPECT_EQ(board.Send("\x85?"),
              "<Idle|MPos:5.000,0.000,0.000|FS:0,0|WCO:0.000,0.000,0.000>\r\n");
    EXPECT_EQ(board.Send("G0 X1\r"), "ok\r\n");
}

TEST(Grbl_machine, a_limit_alarm_blocks_everything_until_reset_then_locks_g_code_until_unlocked) {
    Machine_options options;
    // The second line raises the alarm in place of its "ok", so a sender that counts replies is
    // left one short.
    options.Alarm_after = 2;
    Board board(options);
    EXPECT_EQ(board.Send("G0 X1\r"), "ok\r\n");
    EXPECT_EQ(board.Send("G0 X2\r"), "ALARM:1\r\n[MSG:Reset to continue]\r\n")
        << "no reply to line 2";
    // Both lines and the "!~" vanish without an answer. Even "$X" does not help before the reset,
    // though it unlocks the board after one.
    EXPECT_EQ(board.Send("G0 X3\r?$X\r!~"),
              "<Alarm|MPos:1.000,0.000,0.000|FS:0,0|WCO:0.000,0.000,0.000>\r\n")
        << "nothing is taken but a reset and the status report";
    EXPECT_EQ(board.Grbl.State(), Machine_state::Alarm)
        << "the hold and cycle start were not taken";
    // The argument true asks for the banner of a board that starts locked.
    EXPECT_EQ(board.Reset(), Reset_banner(true));
    // After the reset lines are answered again, but a motion, a spindle change and a dwell are
    // refused alike: the lock covers G-code as such, not only moves.
    for (const char *line : {"G0 X3", "M5", "G4 P1"})
        EXPECT_EQ(board.Send(std::string(line) + "\r"), "error:9\r\n") << line;
    // A jog is a "$" command and is refused with error:8, where plain G-code gets error:9.
    EXPECT_EQ(board.Send("$J=G91 X1 F100\r"), "error:8\r\n");
    EXPECT_EQ(board.Send("?"), "<Alarm|MPos:1.000,0.000,0.000|FS:0,0|WCO:0.000,0.000,0.000>\r\n");
    EXPECT_TRUE(board.Send("$$\r").ends_with("ok\r\n")) << "settings stay reachable";
    EXPECT_EQ(board.Reset(), Reset_banner(true)) << "a reset does not unlock";
    EXPECT_EQ(board.Send("$X\r"), "[MSG:Caution: Unlocked]\r\nok\r\n");
    EXPECT_EQ(board.Send("G0 X3\r"), "ok\r\n");
    EXPECT_EQ(board.Reset(), Reset_banner(false));
}

TEST(Grbl_machine, a_move_past_the_y_travel_raises_the_soft_limit_alarm) {
    Grbl_settings settings;
    // Y travel is cut to 100 mm, so 150 lies outside. Soft limits can be switched on by the next
    // line because homing is on by default.
    ASSERT_EQ(settings.Store(131, 100), 0);
    ASSERT_EQ(settings.Store(20, 1), 0);
    Board board(Timed(), settings);
    EXPECT_EQ(board.Send("$J=G91 Y150 F600\r"), "error:15\r\n")
        << "a jog past the travel is refused";
    // The alarm comes when the second line is read, not when the tool would reach the limit. No
    // time has passed, so the first move, though answered, has not begun.
    EXPECT_EQ(board.Send("G1 Y50 F300\rG1 Y150\r"), "ok\r\nALARM:2\r\n[MSG:Reset to continue]\r\n");
    board.At(10000);
    // Still at 0 after ten seconds: the alarm stopped the accepted Y50 too. "G0 Y0" gets no reply,
    // since the board takes only a status request and a reset here.
    EXPECT_EQ(board.Send("?G0 Y0\r"),
              "<Alarm|MPos:0.000,0.000,0.000|FS:0,0|WCO:0.000,0.000,0.000>\r\n");
    EXPECT_EQ(board.Reset(), "ok\r\n" + Reset_banner(true))
        << "the line returns as the reset unwinds it";
    // Homing is the other way out of the lock besides "$X": the state is Idle straight afterwards.
    EXPECT_EQ(board.Send("$H\r?"),
              "ok\r\n<Idle|MPos:0.000,0.000,0.000|FS:0,0|WCO:0.000,0.000,0.000>\r\n");
}

TEST(Grbl_machine, a_reset_in_motion_raises_alarm_3_and_flushes_the_planner_and_line_buffer) {
    Board board(Timed(1));
    EXPECT_EQ(board.Send("G1 X10 F300\rG1 X20\r"), "ok\r\n");
    board.At(1000);
    EXPECT_EQ(board.Send("G0 X9"), "");
    // The "ok" belongs to "G1 X20", which was waiting for the single planner block. The unfinished
    // "G0 X9" has no line end and gets no reply.
    EXPECT_EQ(board.Reset(), "ALARM:3\r\nok\r\n" + Reset_banner(true));
    // The leading CR would complete "G0 X9" if the reset had kept it, and that would be refused
    // with error:9 under the lock. The plain "ok" shows an empty line.
    EXPECT_EQ(board.Send("\r$X\r?"),
              "ok\r\n[MSG:Caution: Unlocked]\r\nok\r\n"
              "<Idle|MPos:5.000,0.000,0.000|FS:0,0|WCO:0.000,0.000,0.000>\r\n")
        << "the half line before the reset is gone; the position is kept";
    EXPECT_EQ(board.At(100000), "");
    EXPECT_EQ(board.Send("$G\r"), "[GC:G0 G54 G17 G21 G90 G94 M5 M9 T0 F0 S0]\r\nok\r\n")
        << "modes back";
}

TEST(Grbl_machine,
     a_hold_keeps_spindle_changes_waiting_and_a_reset_after_it_cancels_without_alarm) {
    // Each of these differs from the running M3 S1000 in spindle state, speed or direction, so
    // each has to wait for the motion to end, which a hold puts off without limit.
    for (const char *change : {"M5\r", "S500\r", "M4\r"}) {
        Board held(Timed(4));
        held.Send("M3 S1000\rG1 X10 F300\r!");
        EXPECT_EQ(held.Send(change), "") << change << " waits for the planner to empty";
        EXPECT_EQ(held.At(100000), "") << change << " is never answered while held";
    }
    Board board(Timed(4));
    EXPECT_EQ(board.Send("M3 S1000\rG1 X10 F300\rG1 X20\r"), "ok\r\nok\r\nok\r\n");
    board.At(1000);
    EXPECT_EQ(board.Send("!M5\r"), "");
    EXPECT_EQ(board.At(100000), "");
    // Called only to empty the log, so that the comparison further down starts with the reset.
    board.Grbl.Take_log();
    // Set against the reset in motion, which gives ALARM:3 and a locked start: here the tool had
    // already come to rest, so the board starts unlocked.
    EXPECT_EQ(board.Reset(), "ok\r\n" + Reset_banner(false))
        << "the waiting line returns as the reset unwinds it; no ALARM:3 after a completed hold";
    EXPECT_EQ(board.Grbl.State(), Machine_state::Idle);
    EXPECT_EQ(board.Send("?"), "<Idle|MPos:5.000,0.000,0.000|FS:0,0|WCO:0.000,0.000,0.000>\r\n")
        << "the position of the hold is kept, the queued moves are gone";
    EXPECT_EQ(board.At(200000), "");
    EXPECT_EQ(board.Send("M5\r?"), "ok\r\n<Idle|MPos:5.000,0.000,0.000|FS:0,0|Ov:100,100,100>\r\n");
    const std::vector<std::string> log = board.Grbl.Take_log();
    const std::vector<std::string> expected = {"* 0x18 reset", "# reset", "* 0x3F status", "> M5",
                                               "* 0x3F status"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(Board().Reset("!\x18"), Reset_banner(false)) << "nor from a hold with nothing moving";
}

TEST(Grbl_machine, homing_as_configured) {
    Machine_options lock;
    lock.Homing_lock = true;
    lock.Homing_ms = 3000;
    // Driven directly, without Board, because the power-up itself is under test: with the homing
    // lock the first banner is already the locked one.
    Grbl_machine locked(lock, {});
    locked.Power_up(true);
    EXPECT_EQ(locked.Take_output(), Reset_banner(true));
    locked.Receive("G0 X1\r$H\r?");
    // "$H" is still without a reply, as its "ok" comes only when homing ends after 3000 ms. The
    // status request is answered meanwhile and shows Home.
    EXPECT_EQ(locked.Take_output(),
              "error:9\r\n<Home|MPos:0.000,0.000,0.000|FS:0,0|WCO:0.000,0.000,0.000>\r\n");
    locked.Advance_to(3000);
    locked.Receive("G0 X1\r");
    // The first "ok" is the late reply to "$H", the second belongs to the move that was refused
    // with error:9 before.
    EXPECT_EQ(locked.Take_output(), "ok\r\nok\r\n") << "homing unlocks";

    Machine_options single;
    single.Single_axis_homing = false;
    // Error 3 says that the command is unknown. With single-axis homing available but $22 at 0,
    // the same line gets error 5 instead.
    EXPECT_EQ(Board(single).Send("$HX\r"), "error:3\r\n");
    Grbl_settings disabled;
    disabled.Store(22, 0);
    EXPECT_EQ(Board({}, disabled).Send("$HX\r"), "error:5\r\n");
    Machine_options failing;
    failing.Homing_fail = Homing_fail_approach;
    // A failed approach restarts the board by itself: no reset byte is sent, yet the banner
    // follows the alarm and the "ok".
    EXPECT_EQ(Board(failing).Reset("$H\r"), "ALARM:9\r\nok\r\n" + Reset_banner(true));
    Board reset_while_homing(lock);
    // These options make homing last 3000 ms, so the reset byte right behind "$H" arrives while it
    // is under way.
    EXPECT_EQ(reset_while_homing.Reset("$H\r\x18"), "ALARM:6\r\nok\r\n" + Reset_banner(true));
}

TEST(Grbl_machine, a_silent_board_answers_nothing_after_its_lines) {
    Machine_options options;
    options.Silent_after = 1;
    Board board(options);
    EXPECT_EQ(board.Send("G0 X1\r"), "ok\r\n");
    // Silence covers real-time bytes as well: neither the status request nor the reset gets an
    // answer. Lines are still counted as received.
    EXPECT_EQ(board.Send("G0 X2\r?\x18"), "");
    EXPECT_EQ(board.Grbl.Lines_received(), 2);
}

TEST(Grbl_machine, check_mode_parses_without_moving_and_ends_with_a_reset) {
    Board board(Timed());
    // On a timed board the move and the five-second dwell would take time, but in check mode all
    // four replies come at once. The last line shows that errors are still found.
    EXPECT_EQ(board.Send("$C\rG1 X10 F600\rG4 P5\rG1 X\r"),
              "[MSG:Enabled]\r\nok\r\nok\r\nok\r\nerror:2\r\n");
    EXPECT_EQ(Machine_x(board.Grbl), 0);
    // Leaving check mode restarts the board, hence the banner after the "ok".
    EXPECT_EQ(board.Reset("$C\r"), "[MSG:Disabled]\r\nok\r\n" + Reset_banner(false));
}

TEST(Grbl_machine, startup_lines_run_after_a_reset_and_reply_with_their_text) {
    Board board;
    // The line is stored without its blanks, and it is this stored form that "$N" lists and the
    // start after a reset prints.
    EXPECT_EQ(board.Send("$N0=G20 G91\r$N\r"), "ok\r\n$N0=G20G91\r\n$N1=\r\nok\r\n");
    EXPECT_EQ(board.Reset(), std::string(Banner) + ">G20G91:ok\r\n");
    // The line is checked when it is stored: G1 without a feed fails here instead of at each later
    // start.
    EXPECT_EQ(board.Send("$N1=G1 X1\r"), "error:22\r\n") << "a bad line is not kept";
}

TEST(Grbl_machine, what_arrives_while_it_restarts_is_lost_and_the_banner_ends_the_restart) {
    Machine_options options = Timed(1);
    options.Restart_ms = 5;
    Board board(options);
    EXPECT_EQ(board.Send("G1 X10 F300\rG0 X9"), "ok\r\n");
    // No "ok" follows the alarm, unlike in the reset test with a waiting line: "G1 X10" had its
    // reply and "G0 X9" was never ended.
    EXPECT_EQ(board.Send("\x18$$\r"), "ALARM:3\r\n") << "no banner yet, no settings";
    EXPECT_EQ(board.At(4.9), "");
    EXPECT_EQ(board.Send("?$G\r\x18"), "") << "real-time bytes are lost too";
    // The 0x18 sent during the restart neither lengthens it nor causes a second one.
    EXPECT_EQ(board.At(5), Reset_banner(true)) << "one reset, one banner";
    EXPECT_EQ(board.Send("\r$G\r"), "ok\r\n[GC:G0 G54 G17 G21 G90 G94 M5 M9 T0 F0 S0]\r\nok\r\n")
        << "the part line and everything after the reset are gone";
    // Counted by line ends: "G1 X10 F300", the lost "$$" and "$G", then the empty line and "$G"
    // after the banner. "G0 X9" never got an end.
    EXPECT_EQ(board.Grbl.Lines_received(), 5) << "the lost lines did arrive";
    const std::vector<std::string> log = board.Grbl.Take_log();
    const std::vector<std::string> expected = {"> G1 X10 F300",
                                               "* 0x18 reset",
                                               "# ALARM:3",
                                               "# reset",
                                               "# part line lost: G0 X9",
                                               "# restart lost 8 bytes: $$\\x0D?$G\\x0D\\x18",
                                               "> ",
                                               "> $G"};
    EXPECT_EQ(log, expected);

    options.Restart_ms = 0;
    EXPECT_EQ(Board(options).Send("\x18$G\r"),
              std::string(Banner) + "[GC:G0 G54 G17 G21 G90 G94 M5 M9 T0 F0 S0]\r\nok\r\n")
        << "a restart of no time takes what follows";
}

TEST(Grbl_machine,
     a_synchronised_line_is_answered_when_the_moves_before_it_end_while_status_says_run) {
    struct Case {
        const char *Line;
        const char *Reply; // at the end of the move, or at once when `Waits` is false
        bool Waits;
    };
    // Whether a line waits depends on what it would change, not on its letter: M3 and S1000 repeat
    // the running state and pass at once, M4 and S500 do not. G4 P0 waits although it dwells for
    // no time.
    const Case cases[] = {
        {"M5", "ok\r\n", true},
        {"G0 M5 S0", "ok\r\n", true},
        {"S500", "ok\r\n", true},
        {"M4", "ok\r\n", true},
        {"G4 P0", "ok\r\n", true},
        {"M8", "ok\r\n", true},
        {"G10 L20 P1 X0", "ok\r\n", true},
        {"G28.1", "ok\r\n", true},
        {"M2", "[MSG:Pgm End]\r\nok\r\n", true},
        {"M3", "ok\r\n", false},    // no change of the spindle: nothing to wait for
        {"S1000", "ok\r\n", false}, // nor of the speed
        {"G1 X20", "ok\r\n", false},
        {"$G", "[GC:G0 G54 G17 G21 G90 G94 M3 M9 T0 F300 S1000]\r\nok\r\n", false},
        {"$10=3", "error:8\r\n", false}, // Grbl writes no setting while it runs
        {"$$", "error:8\r\n", false},
    };
    // Halfway after 6 of 12 s. The 500 is the rapid rate, as F300 has no effect on a G0, and 1000
    // is the spindle speed, unchanged while the line waits.
    const std::string running = "<Run|MPos:50.000,0.000,0.000|FS:500,1000|WCO:";
    for (const Case &c : cases) {
        Board board(Timed());
        // 100 mm at the rapid rate of 500 mm/min: 12 s.
        ASSERT_EQ(board.Send("M3 S1000 F300\rG0 X100\r"), "ok\r\nok\r\n");
        const std::string line = std::string(c.Line) + "\r";
        if (!c.Waits) {
            EXPECT_EQ(board.Send(line), c.Reply) << c.Line;
            continue;
        }
        EXPECT_EQ(board.Send(line), "") << c.Line;
        EXPECT_EQ(board.At(6000), "") << c.Line;
        EXPECT_TRUE(board.Send("?").starts_with(running)) << c.Line << " waits; Grbl still reports";
        // "$G" is answered at once when nothing waits, as its own row shows. Here it stays queued
        // because lines are taken strictly in order.
        EXPECT_EQ(board.Send("$G\r"), "") << c.Line << " holds back the lines after it";
        EXPECT_EQ(board.At(11999), "") << c.Line;
        // Only the start is compared, because the reply to the queued "$G" comes in the same batch
        // and differs from row to row.
        EXPECT_TRUE(board.At(12000).starts_with(c.Reply)) << c.Line;
    }
}
