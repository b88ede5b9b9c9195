/*
 * Checks the two readings of Grbl's text: one judges a chunk by how it starts, the other looks for
 * a whole line that closes an exchange. They can disagree on the same text, as the settings
 * listing used in both tests shows.
 */
#include "machine/Acknowledgement.h"

#include <gtest/gtest.h>

using namespace tamvik;

TEST(Acknowledgement, only_ok_msg_lines_and_a_leading_cr_acknowledge) {
    struct Case {
        const char *Chunk;
        bool Acknowledges;
    };
    const Case cases[] = {
        {"\r\nGrbl 1.1h ['$' for help]\r\n", true},
        {"[MSG:Caution: Unlocked]\r\n", true},
        {"ok\r\n", true},
        {"ok", true},
        {"error:9\r\n", false},
        {"ALARM:1\r\n", false},
        {"o", false},
        {"", false},
        {"<Idle|MPos:0.000,0.000,0.000|FS:0,0>\r\n", false},
        {"$0=10\r\n$1=25\r\nok\r\n", false}, // the "ok" ends the chunk but does not start it
    };
    for (const auto &c : cases)
        EXPECT_EQ(Is_acknowledgement(c.Chunk), c.Acknowledges) << c.Chunk;
}

TEST(Acknowledgement, a_final_line_is_ok_or_error_anywhere_in_the_replies) {
    EXPECT_TRUE(Has_final_line("$0=10\r\n$1=25\r\nok\r\n"));
    EXPECT_TRUE(Has_final_line("error:20\r\n"));
    // The last line counts even before its line end has arrived.
    EXPECT_TRUE(Has_final_line("[MSG:x]\r\nok"));
    EXPECT_FALSE(Has_final_line("$0=10\r\n$1=25\r\n"));
    EXPECT_FALSE(Has_final_line("o"));
    EXPECT_FALSE(Has_final_line("okay\r\n")); // a line that only begins with "ok"
    EXPECT_FALSE(Has_final_line(""));
}
