// Sending one line and waiting for its acknowledgement.
#include "Link_rig.h"

#include <gtest/gtest.h>

using namespace tamvik;

TEST(Envoi_commande, shows_the_exchange_as_one_line) {
    Link_rig rig;
    rig.Connect();
    rig.Port.Peer = [&](const std::string &) {
        rig.Port.Send("[MSG:Caution: Unlocked]\r\n", 5);
        rig.Port.Send("ok\r\n", 30);
    };
    EXPECT_EQ(rig.Run(rig.Link.Envoi_commande("G0 X10")), Send_result::Acknowledged);
    EXPECT_EQ(rig.Port.Writes, (std::vector<std::string>{"G0 X10\r"}));
    EXPECT_EQ(rig.Messages.Text, "G0 X10 < [MSG:Caution: Unlocked]\r\n < ok\r\n");
    EXPECT_EQ(rig.State.Reponses.Machine.Last_message, "Caution: Unlocked");
}

// "error:N" is Grbl's whole answer to the line, and "ALARM:N" means no answer will come:
// both end the wait at once, with the code's meaning (the alarm's with what to do).
TEST(Envoi_commande, an_error_or_an_alarm_ends_the_wait_at_once_with_its_meaning) {
    struct Case {
        const char *Reply;
        Send_result Result;
        const char *Shown;
    };
    for (const Case &c : {
             Case{"error:3\r\n", Send_result::Rejected,
                  "$HX < error:3\r\nGrbl rejected $HX : error 3, unknown '$' command\r\n"},
             Case{
                 "ALARM:2\r\n", Send_result::Alarm,
                 "$HX\r\nMachine alarm 2: the move goes beyond the machine travel (soft limit). To "
                 "go on: "
                 "home ($H) or unlock ($X), then check the origin and the roll's width against the "
                 "machine's travel\r\n"},
             Case{"ALARM:42\r\n", Send_result::Alarm,
                  "$HX\r\nMachine alarm 42: code unknown to Grbl 1.1\r\n"},
         }) {
        Link_rig rig;
        rig.Connect();
        rig.Answer_lines(c.Reply);
        const int32_t start = rig.Clock.Now;
        EXPECT_EQ(rig.Run(rig.Link.Envoi_commande("$HX")), c.Result) << c.Reply;
        EXPECT_EQ(rig.Messages.Text, c.Shown);
        EXPECT_LT(rig.Clock.Now - start, 100);
    }
}

TEST(Envoi_commande, on_a_closed_port_sends_and_shows_nothing) {
    Link_rig rig;
    EXPECT_EQ(rig.Run(rig.Link.Envoi_commande("$HX")), Send_result::Port_closed);
    EXPECT_TRUE(rig.Port.Writes.empty());
    EXPECT_EQ(rig.Messages.Text, "");
    EXPECT_EQ(rig.Clock.Elapsed, 0);
}

TEST(Envoi_commande, status_reports_go_to_the_machine_not_under_the_command) {
    Link_rig rig;
    rig.Connect();
    rig.Port.Peer = [&](const std::string &) {
        rig.Port.Send("<Run|MPos:1.000,2.000,0.000|Bf:14,120|FS:800,0>\r\n", 5);
        rig.Port.Send("ok\r\n", 5);
    };
    EXPECT_EQ(rig.Run(rig.Link.Envoi_commande("G1 X5")), Send_result::Acknowledged);
    EXPECT_EQ(rig.Messages.Text, "G1 X5 < ok\r\n");
    const Grbl_status &machine = rig.State.Reponses.Machine;
    EXPECT_EQ(machine.State, "Run");
    EXPECT_EQ(machine.Mpos[1], 2.0);
    EXPECT_EQ(machine.Planner_free, 14);
    EXPECT_EQ(machine.Feed, 800);
}

TEST(Envoi_commande, a_command_typed_while_another_waits_runs_beside_it_and_both_end) {
    Link_rig rig;
    rig.Connect();
    rig.Answer_lines("ok\r\n", 20);
    std::optional<Send_result> second;
    bool first_waiting = false;
    rig.At(1, [&] {
        first_waiting = rig.Loop.Running() == 1; // the first one returned to the loop to wait
        rig.Loop.Spawn([](Serial_link &link, std::optional<Send_result> &out) -> Task<void> {
            out = co_await link.Envoi_commande("G1 X5");
        }(rig.Link, second));
    });
    EXPECT_EQ(rig.Run(rig.Link.Envoi_commande("$HX")), Send_result::Acknowledged);
    EXPECT_TRUE(first_waiting);
    EXPECT_TRUE(rig.Settle());
    EXPECT_EQ(second, Send_result::Acknowledged);
    // Each wait ends when its own line is answered, the replies shown once, in order.
    EXPECT_EQ(rig.Messages.Text, "$HXG1 X5 < ok\r\n < ok\r\n");
}

// A homing cycle or a long move keeps the reply back for minutes: the wait goes on for as
// long as Grbl answers its status queries, and ends only once it falls silent.
TEST(Envoi_commande, waits_for_a_busy_grbl_and_gives_up_only_when_it_falls_silent) {
    Link_rig rig;
    rig.Connect();
    rig.State.Grbl_answers = true;
    rig.Port.Peer = [&](const std::string &written) {
        if (written == "?" && rig.Clock.Elapsed < 180'000)
            rig.Port.Send("<Home|MPos:0.000,0.000,0.000|FS:0,0>\r\n", 2);
    };
    rig.Link.Ask_polling(false); // the polling of a detected Grbl
    const int32_t start = rig.Clock.Now;
    EXPECT_EQ(rig.Run(rig.Link.Envoi_commande("$HX")), Send_result::Timeout_exceeded);
    EXPECT_GE(rig.Clock.Now - start, 180'000 + 5000 - Poll_period_ms);
    EXPECT_LE(rig.Clock.Now - start, 180'000 + 5000);
    EXPECT_EQ(rig.Messages.Text,
              "$HX\r\nGrbl stopped answering: nothing came from it for 5 s while its "
              "status was asked\r\n");
    EXPECT_TRUE(rig.State.Connecte); // the port is still there
}

TEST(Envoi_commande, a_plug_pulled_during_two_waits_ends_both_with_one_message) {
    Link_rig rig;
    rig.Connect();
    std::optional<Send_result> second;
    rig.At(2, [&] {
        rig.Loop.Spawn([](Serial_link &link, std::optional<Send_result> &out) -> Task<void> {
            out = co_await link.Envoi_commande("G1 X5");
        }(rig.Link, second));
    });
    rig.At(5, [&] { rig.Port.Pull_plug(); });
    const int32_t start = rig.Clock.Now;
    EXPECT_EQ(rig.Run(rig.Link.Envoi_commande("$HX")), Send_result::Link_cut);
    EXPECT_TRUE(rig.Settle());
    EXPECT_EQ(second, Send_result::Link_cut);
    EXPECT_LT(rig.Clock.Now - start, 100);
    EXPECT_FALSE(rig.State.Connecte);
    EXPECT_EQ(rig.State.Link_indicator, Bright_red);
    EXPECT_EQ(rig.Messages.Text, "$HXG1 X5\r\nConnection to the machine lost\r\n");
}
