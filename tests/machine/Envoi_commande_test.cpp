// Sending one line and waiting for its acknowledgement.
#include "Link_rig.h"

#include <gtest/gtest.h>

using namespace tamvik;

TEST(Envoi_commande, shows_the_exchange_as_one_line) {
    Link_rig rig;
    rig.Connect();
    rig.Port.Peer = [&](const std::string &) {
        rig.Port.Send("error:9\r\n", 5);
        rig.Port.Send("ok\r\n", 30);
    };
    EXPECT_EQ(rig.Link.Envoi_commande("G0 X10"), Resultat_envoi::Acquitte);
    EXPECT_EQ(rig.Port.Writes, (std::vector<std::string>{"G0 X10\r"}));
    EXPECT_EQ(rig.Messages.Text, "G0 X10 < error:9\r\n < ok\r\n");
    EXPECT_TRUE(rig.State.Reponse_grbl.empty());
}

TEST(Envoi_commande, on_a_closed_port_sends_and_shows_nothing) {
    Link_rig rig;
    EXPECT_EQ(rig.Link.Envoi_commande("$HX"), Resultat_envoi::Port_ferme);
    EXPECT_TRUE(rig.Port.Writes.empty());
    EXPECT_EQ(rig.Messages.Text, "");
    EXPECT_EQ(rig.Pump.Passes, 0);
}

TEST(Envoi_commande, fetches_bytes_that_arrived_while_a_chunk_was_waiting) {
    Link_rig rig;
    rig.Connect();
    rig.Answer_lines("error:9\r\n");
    bool second_sent = false;
    // The "ok" comes in just after the error chunk was taken: its one notification
    // finds Donnee_recue set and reads nothing.
    rig.On_pass = [&] {
        if (rig.State.Donnee_recue && !second_sent) {
            second_sent = true;
            rig.Port.Send("ok\r\n");
            rig.Port.Pump();
        }
    };
    const int32_t start = rig.Clock.Now;
    EXPECT_EQ(rig.Link.Envoi_commande("G1 X5"), Resultat_envoi::Acquitte);
    EXPECT_EQ(rig.Messages.Text, "G1 X5 < error:9\r\n < ok\r\n");
    EXPECT_LT(rig.Clock.Now - start, 100);
}

TEST(Envoi_commande, a_nested_command_ends_both_waits) {
    Link_rig rig;
    rig.Connect();
    rig.Port.Peer = [&](const std::string &written) {
        if (written == "G1 X5\r")
            rig.Port.Send("ok\r\n", 20);
    };
    bool nested = false;
    rig.On_pass = [&] {
        if (!nested) {
            nested = true;
            rig.Link.Envoi_commande("G1 X5"); // typed while the outer command waits
        }
    };
    EXPECT_EQ(rig.Link.Envoi_commande("$HX"), Resultat_envoi::Acquitte);
    EXPECT_EQ(rig.Messages.Text, "$HXG1 X5 < ok\r\n < ");
}

TEST(Envoi_commande, gives_up_after_the_time_out_and_says_so) {
    Link_rig rig;
    rig.Connect();
    rig.Answer_lines("ALARM:1\r\n");
    const int32_t start = rig.Clock.Now;
    EXPECT_EQ(rig.Link.Envoi_commande("$HX"), Resultat_envoi::Delai_depasse);
    EXPECT_GE(rig.Clock.Now - start, 60000);
    EXPECT_LT(rig.Clock.Now - start, 60100);
    EXPECT_EQ(rig.Messages.Text,
              "$HX < ALARM:1\r\n\r\nNo answer from Grbl within 60 s; the command was given up\r\n");
    EXPECT_TRUE(rig.State.Connecte); // a slow machine is still connected
    EXPECT_EQ(rig.Link.Envoi_commande("G0 X0"), Resultat_envoi::Delai_depasse);
}

TEST(Envoi_commande, a_plug_pulled_in_a_nested_wait_ends_every_wait_with_one_message) {
    Link_rig rig;
    rig.Connect();
    int passes = 0;
    rig.On_pass = [&] {
        ++passes;
        if (passes == 2)
            rig.Link.Envoi_commande("G1 X5");
        if (passes == 5)
            rig.Port.Pull_plug();
    };
    const int32_t start = rig.Clock.Now;
    EXPECT_EQ(rig.Link.Envoi_commande("$HX"), Resultat_envoi::Lien_coupe);
    EXPECT_LT(rig.Clock.Now - start, 100);
    EXPECT_FALSE(rig.State.Connecte);
    EXPECT_EQ(rig.State.Link_indicator, Rouge_vif);
    EXPECT_EQ(rig.Messages.Text, "$HXG1 X5\r\nConnection to the machine lost\r\n");
}
