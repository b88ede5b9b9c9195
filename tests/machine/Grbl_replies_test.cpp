// Grbl's replies read line by line and counted against the lines written, and the values
// the job reads from a G-code line.
#include "machine/Grbl_codes.h"
#include "machine/Job_lines.h"
#include "machine/Reply_counts.h"

#include <gtest/gtest.h>

using namespace tamvik;

TEST(Reply_counts, counts_ok_and_error_lines_across_chunks_and_ignores_the_rest) {
    Reply_counts count;
    count.Count_written();
    count.Count_written();
    count.Count_written();
    count.Lit("o");
    EXPECT_EQ(count.Answered_count, 0); // part of a line answers nothing yet
    count.Lit("k\r\n[MSG:Caution: Unlocked]\r\n<Idle|MPos:0,0,0>\r\nerr");
    EXPECT_EQ(count.Answered_count, 1);
    count.Lit("or:20\r\nok\r\nok\r\n"); // the last "ok" answers no line: the lone CR probe
    EXPECT_EQ(count.Answered_count, 3);
    EXPECT_EQ(count.Line_rejected, 2);
    EXPECT_EQ(count.Code_rejection, 20);
    count.Count_written();
    count.Lit("ALARM:1\r\n");
    EXPECT_EQ(count.Alarms, 1);
    EXPECT_EQ(count.Last_alarm, 1);
    EXPECT_EQ(count.Answered_count, 3);
    count.Lit("\r\nGrbl 1.1h ['$' for help]\r\n"); // a reset forgets the line in flight
    EXPECT_EQ(count.Banners, 1);
    EXPECT_EQ(count.Answered_count, 4);
    count.Lit(std::string(5000, 'x')); // noise without a line end is dropped, not kept
    EXPECT_TRUE(count.Rest.empty());
}

TEST(Grbl_codes, every_code_has_a_meaning_and_unknown_ones_say_so) {
    for (int code = 1; code <= 38; ++code) {
        if (code != 18 && code != 19) {
            EXPECT_NE(Grbl_error_meaning(code), "code unknown to Grbl 1.1") << code;
        }
    }
    for (int code = 1; code <= 10; ++code)
        EXPECT_NE(Grbl_alarm_meaning(code), "code unknown to Grbl 1.1") << code;
    for (int code : {0, 18, 39, -1})
        EXPECT_EQ(Grbl_error_meaning(code), "code unknown to Grbl 1.1");
    EXPECT_EQ(Message_alarm(9),
              "Machine alarm 9: homing fail: no limit switch found within the search distance");
    EXPECT_EQ(Read_reply("error:9").Code, 9);
    EXPECT_EQ(Read_reply("ALARM:3\r").Kind, Reply_kind::Alarm);
    EXPECT_EQ(Read_reply("okay").Kind, Reply_kind::Other);
}

TEST(Job_lines, values_after_x_and_y_and_the_kinds_of_line) {
    const struct {
        const char *line;
        double x, y;
        bool hole, tool_off;
    } cases[] = {
        {"G0 X13.2 Y60", 13.2, 60, true, false},
        {"G1 Y72 F955", 0, 72, false, false},
        {"G0 M5 S0", 0, 0, false, true},
        {"G92 X15 Y150 Z-1 ;Homing position at 15 mm from X origin", 15, 150, false, false},
        {";Punch gcode of the file : Y2000 X5.mid", 0, 0, false, false}, // a title is no coordinate
        {"G0 (Y99) X1 Y2", 1, 2, true, false},
        {"G0 Yabc", 0, 0, true, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Axis_value(c.line, 'X').value_or(0), c.x) << c.line;
        EXPECT_EQ(Valeur_Y(c.line), c.y) << c.line;
        EXPECT_EQ(Is_hole_start(c.line), c.hole) << c.line;
        EXPECT_EQ(Is_tool_off(c.line), c.tool_off) << c.line;
    }
}
