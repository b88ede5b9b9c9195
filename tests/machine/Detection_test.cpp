// Grbl detection on an opened port: the banner, the lone CR probe, and a silent board.
#include "Link_rig.h"

#include <gtest/gtest.h>

using namespace tamvik;

namespace {

// Begins with an empty line, which must not be shown: the expected message starts at "Grbl".
const std::string Banner = "\r\nGrbl 1.1h ['$' for help]\r\n";

// One kind of board and all that detection must leave behind: the result, the text shown, the
// bytes written and the indicator.
struct Detection_case {
    const char *Name;
    // Run after the port is opened and before Connect_link, to set up what the board will send.
    std::function<void(Link_rig &)> Board;
    Detection_result Result;
    std::string Messages;
    std::vector<std::string> Writes;
    Indicator_colour Indicator; // green only for a Grbl that answered
    int Duration_ms = -1;       // checked when set
};

} // namespace

TEST(Connect_link, the_three_detection_paths) {
    // Detection first listens for a banner, then sends a lone CR and listens again. A banner
    // therefore comes with no write and no " < ", while the other three boards get "\r" and their
    // result is shown behind " < ". Any reply other than ok, such as error:1, counts as no Grbl.
    const Detection_case cases[] = {
        {"banner within 2.5 s",
         [](Link_rig &r) { r.Port.Send(Banner, 800); },
         Detection_result::Banner,
         "Grbl 1.1h ['$' for help]\r\n",
         {},
         Bright_green},
        {"silent board answering ok to the CR",
         [](Link_rig &r) { r.Answer_lines("ok\r\n"); },
         Detection_result::Acknowledgement,
         " < ok\r\n",
         {"\r"},
         Bright_green},
        {"board that never answers",
         [](Link_rig &) {},
         Detection_result::No_grbl,
         " < No Grbl on this board\r\n",
         {"\r"},
         Bright_orange,
         5200}, // set-up and two 2.5 s waits
        {"board that answers with an error",
         [](Link_rig &r) { r.Answer_lines("error:1\r\n"); },
         Detection_result::No_grbl,
         " < error:1\r\nNo Grbl on this board\r\n",
         {"\r"},
         Bright_orange},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        Link_rig rig;
        rig.State.Reponses.Lines_written = 4; // lines of an earlier board answer nothing here
        rig.Open_port();
        c.Board(rig);
        const int32_t start = rig.Clock.Now;
        EXPECT_EQ(rig.Run(rig.Link.Connect_link()), c.Result);
        EXPECT_EQ(rig.Messages.Text, c.Messages);
        EXPECT_EQ(rig.Port.Writes, c.Writes);
        EXPECT_TRUE(rig.State.Connecte); // a board without Grbl stays open for an upload
        EXPECT_EQ(rig.State.Link_indicator, c.Indicator);
        EXPECT_EQ(rig.Port.Configurations, 1);
        EXPECT_FALSE(rig.State.Detection_timer.Enabled);
        // Only the silent board has its time checked: 5200 ms is two waits of 2500 plus 200 of
        // set-up, give or take 20.
        if (c.Duration_ms >= 0) {
            EXPECT_NEAR(rig.Clock.Now - start, c.Duration_ms, 20);
        }
    }
}

TEST(Connect_link, keeps_the_indicator_yellow_while_simulating) {
    Link_rig rig;
    // Simulation outranks the link state: the indicator turns neither green on the banner nor red
    // on the disconnection.
    rig.State.Simulation_active = true;
    rig.Open_port();
    rig.Port.Send(Banner, 10);
    rig.Run(rig.Link.Connect_link());
    EXPECT_EQ(rig.State.Link_indicator, Bright_yellow);
    rig.Link.Disconnect_link();
    EXPECT_EQ(rig.State.Link_indicator, Bright_yellow);
}

TEST(Connect_link, a_plug_pulled_during_detection_ends_it_with_the_link_down) {
    Link_rig rig;
    rig.Open_port();
    // At 1001 ms detection is still in its first 2.5 s wait, before the CR is due, hence no
    // writes. The bound of 1100 ms below shows that the rest of that wait is dropped.
    rig.At(1001, [&] { rig.Port.Pull_plug(); });
    const int32_t start = rig.Clock.Now;
    EXPECT_EQ(rig.Run(rig.Link.Connect_link()), Detection_result::Link_cut);
    EXPECT_LT(rig.Clock.Now - start, 1100);
    EXPECT_FALSE(rig.State.Connecte);
    EXPECT_EQ(rig.State.Link_indicator, Bright_red);
    EXPECT_EQ(rig.Messages.Text, "Connection to the machine lost\r\n");
    EXPECT_TRUE(rig.Port.Writes.empty());
}
