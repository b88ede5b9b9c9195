// The bootloader stand-in's STK500v1 side: commands split across reads, a page written
// and read back, and a command without its end of packet.
#include "tools/fake-bootloader/Stk500_responder.h"

#include <gtest/gtest.h>

using namespace tamvik::fake_bootloader;
using namespace std::string_literals;

TEST(Stk500_responder, answers_commands_as_they_complete_and_keeps_the_written_flash) {
    Stk500_responder board;
    EXPECT_EQ(board.Receive("\x30"), "");
    EXPECT_EQ(board.Receive("\x20\x75"), "\x14\x10");
    EXPECT_EQ(board.Receive("\x20"), "\x14\x1e\x95\x0f\x10");
    // Word address 0x40 is byte 0x80; two bytes written there, four read back.
    EXPECT_EQ(board.Receive("\x55\x40\x00\x20"s + "\x64\x00\x02\x46\xAB\xCD\x20"s),
              "\x14\x10\x14\x10");
    EXPECT_EQ(board.Receive("\x55\x40\x00\x20"s + "\x74\x00\x04\x46\x20"s),
              "\x14\x10\x14\xAB\xCD\xFF\xFF\x10");
    EXPECT_EQ(board.Written_end(), 0x82u);
    EXPECT_FALSE(board.Left());
    EXPECT_EQ(board.Receive("\x41\x81\x21"), "\x15"); // no end of packet: not in sync
    EXPECT_EQ(board.Receive("\x51\x20"), "\x14\x10");
    EXPECT_TRUE(board.Left());
    board.Reset();
    EXPECT_FALSE(board.Left());
    EXPECT_EQ(board.Flash()[0x80], 0xAB);
}
