// The console line and the key table.
#include "Link_rig.h"
#include "common/Numbers.h"

#include <gtest/gtest.h>

using namespace tamvik;

namespace {

struct Console_rig : Link_rig {
    std::vector<std::string> View_calls;
    int Scroll = 0;
    Console Text1{Link, Record, Dialogs, Clock, Pump, Messages, Hooks()};

    Console_hooks Hooks() {
        auto call = [this](const char *name) { return [this, name] { View_calls.push_back(name); }; };
        return {call("zoom_moins"),      call("zoom_plus"),
                call("zoom_defaut"),     call("Play_morceau"),
                [this] { return Scroll; }, [this](int v) { Scroll = v; },
                call("Focus_Picture1")};
    }
    void Type(const std::string &text) {
        for (char c : text)
            if (Text1.Text1_KeyPress(static_cast<unsigned char>(c)))
                State.Text1 += c;
    }
};

std::string Listing() {
    std::string text;
    for (int setting : {0, 1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 20, 21, 22, 23, 24, 25, 26, 27,
                        30, 31, 32, 100, 101, 102, 110, 111, 112, 120, 121, 122, 130, 131, 132})
        text += "$" + Coordinate_text(setting) + "=1\r\n";
    return text;
}

} // namespace

TEST(Console, dollar_dollar_is_shown_annotated_line_by_line) {
    Console_rig rig;
    rig.Connect();
    const std::string listing = Listing() + "ok\r\n";
    // The listing comes in two chunks; the annotation goes on across them.
    rig.Port.Peer = [&](const std::string &) {
        rig.Port.Send(listing.substr(0, 20), 5);
        rig.Port.Send(listing.substr(20), 300);
    };
    rig.State.Text1 = "$$";
    EXPECT_EQ(rig.Text1.Entree_console(), Resultat_envoi::Acquitte);
    const std::string &shown = rig.Messages.Text;
    EXPECT_TRUE(shown.starts_with("$$\r\n$0=1 (Step pulse time)\r\n$1=1 (Step idle delay)\r\n"));
    EXPECT_NE(shown.find("$132=1 (Z-axis max. travel)\r\n"), std::string::npos);
    EXPECT_TRUE(shown.ends_with("$132=1 (Z-axis max. travel)\r\nok \r\n"));
    EXPECT_EQ(rig.Port.Writes, (std::vector<std::string>{"$$\r"}));
    EXPECT_TRUE(rig.State.Commande_envoyee);
    EXPECT_TRUE(rig.State.Text1_grise);
}

TEST(Console, replies_are_shown_unchanged_and_the_wait_ends_on_an_error_line) {
    Console_rig rig;
    rig.Connect();
    rig.Answer_lines("error:20\r\n");
    rig.State.Text1 = "G5";
    EXPECT_EQ(rig.Text1.Entree_console(), Resultat_envoi::Acquitte);
    EXPECT_EQ(rig.Messages.Text, "G5\r\nerror:20\r\n");
}

TEST(Console, enter_on_an_empty_field_sends_a_lone_cr_and_shows_an_empty_line) {
    Console_rig rig;
    rig.Connect();
    rig.Answer_lines("ok\r\n");
    rig.State.Text1.clear();
    EXPECT_FALSE(rig.Text1.Text1_KeyPress(13));
    EXPECT_EQ(rig.Port.Writes, (std::vector<std::string>{"\r"}));
    EXPECT_EQ(rig.Messages.Text, "\r\nok\r\n");
}

TEST(Console, typing_after_a_sent_command_starts_afresh_and_the_hint_needs_a_click) {
    Console_rig rig;
    rig.Connect();
    rig.Answer_lines("ok\r\n");
    rig.Type("$");
    EXPECT_EQ(rig.State.Text1, "Grbl command$"); // no click, no sent command yet
    rig.Text1.Text1_MouseDown(2);
    EXPECT_EQ(rig.State.Text1, "Grbl command$");
    rig.Text1.Text1_MouseDown(1);
    rig.Type("$X\r");
    EXPECT_EQ(rig.State.Text1, "$X");
    EXPECT_TRUE(rig.State.Text1_grise);
    rig.Type("G");
    EXPECT_EQ(rig.State.Text1, "G");
    EXPECT_FALSE(rig.State.Text1_grise);
    EXPECT_FALSE(rig.State.Commande_envoyee);
}

TEST(Console, edits_of_the_field_arrive_whole_and_after_a_sent_command_start_afresh) {
    Console_rig rig;
    rig.Connect();
    rig.Answer_lines("ok\r\n");
    rig.Text1.Text1_MouseDown(1);
    EXPECT_EQ(rig.Text1.Text1_Change("G1 X10"), "G1 X10"); // a paste arrives whole
    EXPECT_EQ(rig.Text1.Text1_Change("G1 X100"), "G1 X100");
    EXPECT_EQ(rig.Text1.Text1_Change("G1 X10"), "G1 X10"); // a deletion is kept
    EXPECT_FALSE(rig.Text1.Text1_KeyPress(13));
    EXPECT_EQ(rig.Port.Writes, std::vector<std::string>{"G1 X10\r"});
    struct Case {
        const char *Edited; // the sent "G1 X10" after one edit
        const char *Kept;
    };
    for (const Case &c : {Case{"G1 X10$", "$"}, Case{"G1 G4 P1X10", "G4 P1"},
                          Case{"$G1 X10", "$"}, Case{"G1 X1", ""}, Case{"G1 X100", "0"}}) {
        SCOPED_TRACE(c.Edited);
        rig.State.Text1 = "G1 X10";
        rig.State.Commande_envoyee = true;
        rig.State.Text1_grise = true;
        EXPECT_EQ(rig.Text1.Text1_Change(c.Edited), c.Kept);
        EXPECT_FALSE(rig.State.Commande_envoyee);
        EXPECT_FALSE(rig.State.Text1_grise);
    }
    EXPECT_TRUE(rig.Dialogs.Boxes.empty());
}

TEST(Console, a_closed_port_answers_every_key_with_the_box_and_sends_nothing) {
    Console_rig rig;
    rig.Type("G0\r");
    EXPECT_EQ(rig.Dialogs.Boxes, std::vector<std::string>(3, "Machine not connected\r\n"));
    EXPECT_TRUE(rig.Port.Writes.empty());
    EXPECT_EQ(rig.State.Text1, "Grbl command");
    rig.Text1.Text1_MouseDown(1);
    EXPECT_EQ(rig.State.Text1, "Grbl command");
    EXPECT_EQ(rig.Text1.Text1_Change("Grbl command$$"), "Grbl command"); // nor a paste
    EXPECT_EQ(rig.Dialogs.Boxes.size(), 4u);
}

TEST(Console, a_plug_pulled_while_waiting_ends_the_wait) {
    Console_rig rig;
    rig.Connect();
    rig.On_pass = [&] {
        if (rig.Pump.Passes == 3)
            rig.Port.Pull_plug();
    };
    rig.State.Text1 = "$H";
    EXPECT_EQ(rig.Text1.Entree_console(), Resultat_envoi::Lien_coupe);
    EXPECT_EQ(rig.Messages.Text, "$H\r\nConnection to the machine lost\r\n");
    EXPECT_EQ(rig.State.Shape1, Rouge_vif);
}

TEST(Form_KeyDown, alt_keys_send_jogs_homing_and_the_test_shot) {
    struct Case {
        int Key;
        const char *Machine;
        std::vector<std::string> Sent;
    };
    const Case cases[] = {
        {Touche_haut, "Laser", {"$J=G91X50F955\r"}},
        {Touche_bas, "Laser", {"$J=G91X-50F955\r"}},
        {Touche_gauche, "Laser", {"$J=G91Y-50F955\r"}},
        {Touche_droite, "Punch", {"$J=G91Y50F1200\r"}},
        {Touche_Z, "Laser", {"$HX\r"}},
        {Touche_P, "Laser", {"M03 S800\r", "G1 F1000\r", "G0 F1000 S0\r"}},
        {Touche_P, "Punch", {"M03 S1000\r", "G1 F1000\r", "G0 F1000 S0\r"}},
        {Touche_G, "Laser", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Key);
        Console_rig rig;
        rig.Connect();
        rig.Answer_lines("ok\r\n");
        rig.Record.Type_machine = c.Machine;
        rig.Record.VitesseF = "955";
        rig.Record.VitesseF_poin = "1199.5";
        rig.Record.Laser_power = "800";
        rig.Text1.Form_KeyDown(c.Key, Bit_alt, false);
        EXPECT_EQ(rig.Port.Writes, c.Sent);
    }
}

TEST(Form_KeyDown, alt_l_toggles_the_laser_and_does_nothing_on_the_punch) {
    for (const char *machine : {"Laser", "Punch"}) {
        SCOPED_TRACE(machine);
        Console_rig rig;
        rig.Connect();
        rig.Answer_lines("ok\r\n");
        rig.Record.Type_machine = machine;
        rig.Record.Laser_power = "1000";
        rig.Text1.Form_KeyDown(Touche_L, Bit_alt, false);
        rig.Text1.Form_KeyDown(Touche_L, Bit_alt, false);
        const std::vector<std::string> laser_on_off{"M03 S1000\r", "G1 F1000\r", "G0 F1000 S0\r"};
        EXPECT_EQ(rig.Port.Writes, rig.Record.Is_laser() ? laser_on_off : std::vector<std::string>{});
        EXPECT_FALSE(rig.State.Laser_allume);
    }
}

TEST(Form_KeyDown, plain_keys_drive_the_view_and_every_key_waits_50_ms) {
    Console_rig rig;
    rig.Scroll = 5;
    EXPECT_TRUE(rig.Text1.Form_KeyDown(Touche_gauche, 0, false));
    EXPECT_EQ(rig.Scroll, 5);
    rig.Scroll = 15;
    rig.Text1.Form_KeyDown(Touche_gauche, 0, false);
    EXPECT_EQ(rig.Scroll, 5);
    rig.Text1.Form_KeyDown(Touche_droite, 0, false);
    EXPECT_EQ(rig.Scroll, 15);
    rig.View_calls.clear();
    for (int key : {Touche_G, Touche_H, Touche_J, Touche_P})
        rig.Text1.Form_KeyDown(key, 0, false);
    EXPECT_EQ(rig.View_calls,
              (std::vector<std::string>{"Focus_Picture1", "zoom_moins", "Focus_Picture1",
                                        "zoom_plus", "Focus_Picture1", "zoom_defaut",
                                        "Focus_Picture1", "Play_morceau"}));
    const int32_t start = rig.Clock.Now;
    EXPECT_FALSE(rig.Text1.Form_KeyDown('Q', 0, false)); // not in the table, still waits
    EXPECT_GE(rig.Clock.Now - start, 50);
}

TEST(Form_KeyDown, plain_letters_and_arrows_typed_into_a_text_field_stay_there) {
    Console_rig rig;
    rig.Connect();
    rig.Answer_lines("ok\r\n");
    rig.Scroll = 100;
    const int32_t start = rig.Clock.Now;
    for (int shift : {0, 1, 2})
        for (int key : {Touche_G, Touche_H, Touche_J, Touche_P, Touche_L, Touche_Z, Touche_gauche,
                        Touche_droite, Touche_haut, Touche_bas})
            EXPECT_FALSE(rig.Text1.Form_KeyDown(key, shift, true)) << key << " " << shift;
    EXPECT_TRUE(rig.View_calls.empty());
    EXPECT_EQ(rig.Scroll, 100);
    EXPECT_EQ(rig.Clock.Now, start); // no wait: the next key must not overtake this one
    EXPECT_TRUE(rig.Port.Writes.empty());
    // The Alt combinations still act, and the focus stays in the field.
    EXPECT_TRUE(rig.Text1.Form_KeyDown(Touche_Z, Bit_alt, true));
    EXPECT_TRUE(rig.Text1.Form_KeyDown(Touche_haut, Bit_alt, true));
    EXPECT_EQ(rig.Port.Writes, (std::vector<std::string>{"$HX\r", "$J=G91X50F955\r"}));
    EXPECT_TRUE(rig.View_calls.empty());
}

TEST(Form_KeyDown, alt_keys_on_a_closed_port_send_nothing_and_still_wait) {
    Console_rig rig;
    const int32_t start = rig.Clock.Now;
    rig.Text1.Form_KeyDown(Touche_haut, Bit_alt, true);
    EXPECT_GE(rig.Clock.Now - start, 50);
    EXPECT_TRUE(rig.Port.Writes.empty());
}
