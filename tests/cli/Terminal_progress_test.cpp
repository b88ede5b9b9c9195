// The progress line of tamvik-cli send on a terminal: drawn in place, wiped before each
// message so that the messages scroll above it, and never in the middle of a message line.
#include "cli/machine/Terminal_progress.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tamvik::cli {
namespace {

struct Collected : Message_sink {
    std::string Text;
    void Append(std::string_view text) override { Text += text; }
};

TEST(Terminal_progress, the_line_is_redrawn_in_place_below_the_messages) {
    Collected out;
    std::ostringstream terminal;
    Terminal_progress progress(out, &terminal);
    progress.Append(">  G0 X9 Y0");
    progress.Show("1%"); // the exchange line waits for its reply: not drawn
    progress.Append("  < ok\n");
    progress.Show("2%");
    progress.Show("2%"); // unchanged: not drawn again
    progress.Append("End of punch\n");
    progress.Show("100%");
    progress.Clear();
    progress.Clear();
    EXPECT_EQ(out.Text, ">  G0 X9 Y0  < ok\nEnd of punch\n");
    EXPECT_EQ(terminal.str(), "\r\033[K2%\r\033[K\r\033[K100%\r\033[K");

    Terminal_progress piped(out, nullptr);
    piped.Show("5%");
    piped.Append("x\n");
    EXPECT_EQ(out.Text, ">  G0 X9 Y0  < ok\nEnd of punch\nx\n");
}

TEST(Terminal_progress, the_text_gives_percent_holes_elapsed_and_time_left) {
    EXPECT_EQ(Progress_text({42, 120, 300, "00:01:23", "Time left 00:02:00"}),
              "42%  holes 120/300  elapsed 00:01:23  Time left 00:02:00");
    EXPECT_EQ(Progress_text({0, 0, 7, "00:00:00", ""}), "0%  holes 0/7  elapsed 00:00:00");
}

} // namespace
} // namespace tamvik::cli
