// One line to a fresh board, the reply Grbl 1.1 gives it.
#include "Board.h"

#include <gtest/gtest.h>

using namespace tamvik::fake_grbl;
using namespace tamvik::fake_grbl::test;

namespace {

struct Case {
    // Holds no line end of its own, since the loop below appends "\n" before sending it.
    const char *Line;
    // Everything the board returns for the line, compared for equality, so messages such as
    // "[MSG:Pgm End]" and each CR LF have to be spelled out here.
    const char *Reply;
};

// Each row leans on the state of a new board. "G1 X5" gets error:22 because no feed has been set
// yet, while "G2 X10 Y0 I5 J0 F100" brings its own, and "$H" is accepted because homing ($22) is
// on by default. A row cannot prepare anything for the row after it.
const Case Cases[] = {
    // what the program and its files send
    {"", "ok\r\n"},
    {"(only a comment)", "ok\r\n"},
    {";Punch gcode of the file : piece.mid", "ok\r\n"},
    {"G92 X15 Y0 Z-1 ;Homing position at 15 mm from X origin", "ok\r\n"},
    {"M3 S1000 F955", "ok\r\n"},
    {"G0 X14.7 Y61.5", "ok\r\n"},
    {"g1 z1 f955", "ok\r\n"},
    {"G0 M5 S0", "ok\r\n"},
    {"G0 F1000 S0", "ok\r\n"},
    {"M03 S1000", "ok\r\n"},
    {"G4 P0.5", "ok\r\n"},
    {"$J=G91Y-50F955", "ok\r\n"},
    {"$HX", "ok\r\n"},
    {"$H", "ok\r\n"},
    {"$X", "ok\r\n"},
    // other G-code Grbl takes
    {"G21 G90 G17 G94 G54", "ok\r\n"},
    {"G20 G91 G0 X1", "ok\r\n"},
    {"G2 X10 Y0 I5 J0 F100", "ok\r\n"},
    {"G3 X0 Y10 R5 F100", "ok\r\n"},
    {"G10 L20 P1 X0", "ok\r\n"},
    {"G28.1", "ok\r\n"},
    {"G53 G0 X5", "ok\r\n"},
    {"G92.1", "ok\r\n"},
    {"M8", "ok\r\n"},
    {"M2", "[MSG:Pgm End]\r\nok\r\n"},
    {"N10 T1 G0 X1", "ok\r\n"},
    // errors of the G-code parser, in Grbl's numbers
    {"1G0", "error:1\r\n"},
    {"G0 X", "error:2\r\n"},
    {"G0 X-", "error:2\r\n"},
    {"G1 X5", "error:22\r\n"},
    {"G1", "error:22\r\n"},
    {"G4", "error:28\r\n"},
    {"G5", "error:20\r\n"},
    {"M6", "error:20\r\n"},
    {"G38.2 Z-5 F10", "error:20\r\n"},
    {"G0 A5", "error:20\r\n"},
    {"G0 G1 X1", "error:21\r\n"},
    {"M3 M5", "error:21\r\n"},
    {"G1.5 X1", "error:23\r\n"},
    {"M3.5", "error:23\r\n"},
    {"G28 G0 X1", "error:24\r\n"},
    {"G0 X1 X2", "error:25\r\n"},
    {"G92", "error:26\r\n"},
    {"N99999999 G0", "error:27\r\n"},
    {"G53 G2 X1 I1", "error:30\r\n"},
    {"G80 X5", "error:31\r\n"},
    {"G2 X10 F100", "error:35\r\n"},
    {"G2 X10 I1 F100", "error:33\r\n"},
    {"G2 X10 R2 F100", "error:34\r\n"},
    {"G0 P5", "error:36\r\n"},
    {"G1 X1 I5 F100", "error:36\r\n"},
    {"F-5", "error:4\r\n"},
    {"T300", "error:38\r\n"},
    // "$" commands
    {"$", "[HLP:$$ $# $G $I $N $x=val $Nx=line $J=line $SLP $C $X $H ~ ! ? ctrl-x]\r\nok\r\n"},
    {"$G", "[GC:G0 G54 G17 G21 G90 G94 M5 M9 T0 F0 S0]\r\nok\r\n"},
    {"$I", "[VER:1.1h.20190825:]\r\n[OPT:V,15,128]\r\nok\r\n"},
    {"$N", "$N0=\r\n$N1=\r\nok\r\n"},
    {"$C", "[MSG:Enabled]\r\nok\r\n"},
    {"$SLP", "ok\r\n[MSG:Sleeping]\r\n"},
    {"$10=3", "ok\r\n"},
    {"$GX", "error:3\r\n"},
    {"$HQ", "error:3\r\n"},
    {"$10", "error:3\r\n"},
    {"$50=1", "error:3\r\n"},
    {"$300=1", "error:3\r\n"},
    {"$RST=Q", "error:3\r\n"},
    {"$Q", "error:2\r\n"},
    {"$1=abc", "error:2\r\n"},
    {"$1=-1", "error:4\r\n"},
    {"$0=2", "error:6\r\n"},
    {"$110=100000", "error:12\r\n"},
    {"$J=G91 X10", "error:22\r\n"},
    {"$J=G0 X10 F100", "error:16\r\n"},
    {"$J=G91 X10 F100 S5", "error:16\r\n"},
    {"$J X10", "error:3\r\n"},
};

} // namespace

TEST(Gcode_replies, each_line_gets_the_reply_grbl_gives) {
    for (const Case &c : Cases) {
        // Built inside the loop so that what one row leaves behind, such as the inch mode of G20
        // or the check mode of "$C", cannot change the reply to the next.
        Board board;
        EXPECT_EQ(board.Send(std::string(c.Line) + "\n"), c.Reply) << c.Line;
    }
}

TEST(Gcode_replies,
     a_line_longer_than_grbls_buffer_gives_error_11_blanks_and_comments_not_counted) {
    const std::string fits = "G0X" + std::string(76, '0');
    Board board;
    // More than 300 bytes are sent, but what counts is "G0X" and 76 zeros, 3 + 76 = 79 characters,
    // which still fits.
    EXPECT_EQ(board.Send("G0 X " + std::string(76, '0') + " (a comment of any length " +
                         std::string(200, '-') + ")\r"),
              "ok\r\n");
    // Pins the limit as a number: the line sent next is this text and one more zero, so exactly 80
    // characters.
    EXPECT_EQ(fits.size(), 79u);
    EXPECT_EQ(board.Send(fits + "0\r"), "error:11\r\n");
    EXPECT_EQ(board.Send("G0 X1\r"), "ok\r\n") << "the next line is read afresh";
}

// The steps build on each other: homing has to be on when soft limits are enabled, off when they
// are refused, and on again after the defaults are restored.
TEST(Gcode_replies, settings_are_listed_stored_and_checked_as_grbl_does) {
    Board board;
    const std::string listing = board.Send("$$\r");
    EXPECT_TRUE(listing.starts_with("$0=10\r\n$1=25\r\n$2=0\r\n")) << listing;
    EXPECT_NE(listing.find("$11=0.010\r\n"), std::string::npos);
    EXPECT_NE(listing.find("$22=1\r\n"), std::string::npos);
    EXPECT_NE(listing.find("$30=1000\r\n$31=0\r\n$32=0\r\n"), std::string::npos);
    EXPECT_TRUE(listing.ends_with("$131=200.000\r\n$132=200.000\r\nok\r\n"));
    // 34 settings, one to a line, and the final "ok".
    EXPECT_EQ(std::count(listing.begin(), listing.end(), '\n'), 35);

    // Order matters: "$20=1" is accepted while homing is still on, then "$22=0" turns homing off
    // and takes soft limits with it, as the next listing shows.
    EXPECT_EQ(board.Send("$24=30\r$20=1\r$22=0\r"), "ok\r\nok\r\nok\r\n");
    const std::string changed = board.Send("$$\r");
    EXPECT_NE(changed.find("$24=30.000\r\n"), std::string::npos);
    EXPECT_NE(changed.find("$20=0\r\n"), std::string::npos) << "soft limits need homing";
    EXPECT_EQ(board.Send("$20=1\r"), "error:10\r\n");
    EXPECT_EQ(board.Send("$H\r"), "error:5\r\n");
    // Restoring the defaults restarts the board, so the banner follows the "ok". The argument
    // false stands for a start without the alarm lock.
    EXPECT_EQ(board.Reset("$RST=$\r"), "[MSG:Restoring defaults]\r\nok\r\n" + Reset_banner(false));
    EXPECT_NE(board.Send("$$\r").find("$22=1\r\n"), std::string::npos);
}

TEST(Gcode_replies, modes_and_offsets_are_reported) {
    Board board;
    EXPECT_EQ(board.Send("G91 G20 M3 S500 F10 M8\r"), "ok\r\n");
    // The feed is reported in millimetres even in inch mode: F10 under G20 is 10 × 25.4 = 254
    // mm/min.
    EXPECT_EQ(board.Send("$G\r"), "[GC:G0 G54 G17 G20 G91 G94 M3 M8 T0 F254 S500]\r\nok\r\n");
    // G92 names the current spot without moving. The machine stands at 0,0,0, so the offset is
    // machine minus work position: 0 - 15 = -15 for X and 0 - (-1) = 1 for Z.
    EXPECT_EQ(board.Send("G21 G90 G92 X15 Y0 Z-1\r"), "ok\r\n");
    const std::string parameters = board.Send("$#\r");
    EXPECT_TRUE(parameters.starts_with("[G54:0.000,0.000,0.000]\r\n[G55:0.000,0.000,0.000]\r\n"));
    EXPECT_NE(parameters.find("[G92:-15.000,0.000,1.000]\r\n[TLO:0.000]\r\n"), std::string::npos);
    EXPECT_TRUE(parameters.ends_with("[PRB:0.000,0.000,0.000:0]\r\nok\r\n"));
    // Work X20 with the offset of -15 is machine X 5, and MPos reports machine coordinates. M5 in
    // the same line brings the speed in FS from 500 to 0.
    EXPECT_EQ(board.Send("M5 G0 X20\r?"),
              "ok\r\n<Idle|MPos:5.000,0.000,0.000|FS:0,0|WCO:-15.000,0.000,1.000>\r\n");
}
