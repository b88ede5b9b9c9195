// The progress line of tamvik-cli send on a terminal: drawn in place below the messages,
// which scroll above it a whole line at a time.
#include "cli/machine/Terminal_progress.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tamvik::cli {
namespace {

struct Collected : Message_sink {
    std::string Text;
    void Append(std::string_view text) override { Text += text; }
};

// The exchange line waits for its reply with the progress in view; a whole message line goes
// above the progress, which is drawn again at once; the last one stays with a newline.
TEST(Terminal_progress, the_line_stays_in_view_below_the_messages_and_ends_with_a_newline) {
    Collected out;
    std::ostringstream terminal;
    Terminal_progress progress(out, &terminal);
    progress.Show("1%");
    progress.Append(">  G0 X9 Y0"); // held until its reply ends the line
    EXPECT_EQ(out.Text, "");
    EXPECT_EQ(terminal.str(), "\r\033[K1%");
    progress.Append("  < ok\nEnd of");
    progress.Show("2%");
    progress.Show("2%"); // unchanged: not drawn again
    progress.Finish();
    EXPECT_EQ(out.Text, ">  G0 X9 Y0  < ok\nEnd of\n");
    EXPECT_EQ(terminal.str(), "\r\033[K1%\r\033[K\r\033[K1%\r\033[K2%\r\033[K2%\n");

    // No terminal: the messages as they come, and nothing else.
    Collected piped_out;
    Terminal_progress piped(piped_out, nullptr);
    piped.Show("5%");
    piped.Append("> G0");
    piped.Append(" < ok\n");
    piped.Finish();
    EXPECT_EQ(piped_out.Text, "> G0 < ok\n");
}

TEST(Terminal_progress, the_text_gives_percent_holes_elapsed_and_time_left) {
    EXPECT_EQ(Progress_text({42, 120, 300, "00:01:23", "Time left 00:02:00"}),
              "42%  holes 120/300  elapsed 00:01:23  Time left 00:02:00");
    EXPECT_EQ(Progress_text({0, 0, 7, "00:00:00", ""}), "0%  holes 0/7  elapsed 00:00:00");
}

} // namespace
} // namespace tamvik::cli
