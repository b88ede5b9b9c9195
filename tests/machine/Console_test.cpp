// The console line and the machine keys.
#include "Link_rig.h"
#include "common/Numbers.h"

#include <gtest/gtest.h>

using namespace tamvik;

namespace {

// Ties the console under test to the fake link of the base class. The destructor's body runs
// before Console_grbl is destroyed, so tasks still waiting in the loop are cancelled while the
// console they may refer to exists.
struct Console_rig : Link_rig {
    Console Console_grbl{Link, Record, Clock, Loop, Messages};
    ~Console_rig() { Loop.Cancel_all(); }
    // Plays the text field's part: a character is added only when Console_key_press returns true.
    // Enter ('\r') gets false, so it triggers the send but never lands in the field. The cast
    // keeps characters above 127 from arriving as negative numbers.
    void Type(const std::string &text) {
        for (char c : text)
            if (Console_grbl.Console_key_press(static_cast<unsigned char>(c)))
                State.Console_text += c;
    }
};

// Builds the reply to $$ as 34 lines, each setting with the value 1, in the order of their
// numbers. The closing "ok" is left to the caller.
std::string Listing() {
    std::string text;
    for (int setting :
         {0,  1,  2,  3,  4,  5,   6,   10,  11,  12,  13,  20,  21,  22,  23,  24,  25,
          26, 27, 30, 31, 32, 100, 101, 102, 110, 111, 112, 120, 121, 122, 130, 131, 132})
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
        // The cut falls inside a line: "$0=1\r\n" to "$2=1\r\n" take 18 characters, so the first
        // chunk ends with "$3" and the second begins with "=1". The console must join the halves
        // before it can annotate $3.
        rig.Port.Send(listing.substr(0, 20), 5);
        rig.Port.Send(listing.substr(20), 300);
    };
    rig.State.Console_text = "$$";
    EXPECT_EQ(rig.Run(rig.Console_grbl.Console_input()), Send_result::Acknowledged);
    const std::string &shown = rig.Messages.Text;
    EXPECT_TRUE(shown.starts_with("$$\r\n$0=1 (Step pulse time)\r\n$1=1 (Step idle delay)\r\n"));
    EXPECT_NE(shown.find("$132=1 (Z-axis max. travel)\r\n"), std::string::npos);
    // In the annotated listing the final ok is expected with a space behind it, unlike the plain
    // "ok\r\n" the other commands show.
    EXPECT_TRUE(shown.ends_with("$132=1 (Z-axis max. travel)\r\nok \r\n"));
    EXPECT_EQ(rig.Port.Writes, (std::vector<std::string>{"$$\r"}));
    // Both flags stay set after the reply; they are what makes the next key or edit start a fresh
    // command.
    EXPECT_TRUE(rig.State.Commande_envoyee);
    EXPECT_TRUE(rig.State.Console_greyed);
}

TEST(Console, replies_are_shown_unchanged_and_the_wait_ends_on_an_error_line) {
    Console_rig rig;
    rig.Connect();
    rig.Answer_lines("error:20\r\n");
    rig.State.Console_text = "G5";
    // The console shows the bare error line. Envoi_commande, given the same kind of reply, adds a
    // sentence with the error's meaning.
    EXPECT_EQ(rig.Run(rig.Console_grbl.Console_input()), Send_result::Rejected);
    EXPECT_EQ(rig.Messages.Text, "G5\r\nerror:20\r\n");
}

TEST(Console, enter_on_an_empty_field_sends_a_lone_cr_and_shows_an_empty_line) {
    Console_rig rig;
    rig.Connect();
    rig.Answer_lines("ok\r\n");
    rig.State.Console_text.clear();
    // The CR is already written when the key press returns, but the reply is not there yet: the
    // wait goes on in the loop, which is why Settle comes before the check of the messages.
    EXPECT_FALSE(rig.Console_grbl.Console_key_press(13));
    EXPECT_EQ(rig.Port.Writes, (std::vector<std::string>{"\r"}));
    EXPECT_TRUE(rig.Settle());
    EXPECT_EQ(rig.Messages.Text, "\r\nok\r\n");
}

TEST(Console, typing_after_a_sent_command_starts_afresh_and_the_hint_needs_a_click) {
    Console_rig rig;
    rig.Connect();
    rig.Answer_lines("ok\r\n");
    // The hint is ordinary text in the field, so without a click the "$" is simply appended to it.
    rig.Type("$");
    EXPECT_EQ(rig.State.Console_text, "Grbl command$"); // no click, no sent command yet
    // Button 2 leaves the hint alone; only the click with button 1 below empties the field.
    rig.Console_grbl.Console_mouse_down(2);
    EXPECT_EQ(rig.State.Console_text, "Grbl command$");
    rig.Console_grbl.Console_mouse_down(1);
    rig.Type("$X\r");
    EXPECT_EQ(rig.State.Console_text, "$X");
    EXPECT_TRUE(rig.State.Console_greyed);
    // Type appends the character after the key press returns, so the console has to empty the
    // field within that call: "$X" becomes "", then "G".
    rig.Type("G");
    EXPECT_EQ(rig.State.Console_text, "G");
    EXPECT_FALSE(rig.State.Console_greyed);
    EXPECT_FALSE(rig.State.Commande_envoyee);
}

TEST(Console, edits_of_the_field_arrive_whole_and_after_a_sent_command_start_afresh) {
    Console_rig rig;
    rig.Connect();
    rig.Answer_lines("ok\r\n");
    rig.Console_grbl.Console_mouse_down(1);
    // Console_text_change takes the whole text after an edit and returns what the field should
    // hold. It also stores it: the Enter below sends "G1 X10" although the test never sets
    // Console_text itself.
    EXPECT_EQ(rig.Console_grbl.Console_text_change("G1 X10"), "G1 X10"); // a paste arrives whole
    EXPECT_EQ(rig.Console_grbl.Console_text_change("G1 X100"), "G1 X100");
    EXPECT_EQ(rig.Console_grbl.Console_text_change("G1 X10"), "G1 X10"); // a deletion is kept
    EXPECT_FALSE(rig.Console_grbl.Console_key_press(13));
    EXPECT_EQ(rig.Port.Writes, std::vector<std::string>{"G1 X10\r"});
    struct Case {
        const char *Edited; // the sent "G1 X10" after one edit
        const char *Kept;
    };
    // What is kept is the inserted part, without the start and end shared with the sent "G1 X10".
    // For "G1 G4 P1X10" the shared start is "G1 " and the shared end "X10", which leaves "G4 P1".
    // A pure deletion such as "G1 X1" inserts nothing, so the field becomes empty.
    for (const Case &c : {Case{"G1 X10$", "$"}, Case{"G1 G4 P1X10", "G4 P1"}, Case{"$G1 X10", "$"},
                          Case{"G1 X1", ""}, Case{"G1 X100", "0"}}) {
        SCOPED_TRACE(c.Edited);
        // The sent state is set by hand for each case, since the edit before has cleared both
        // flags.
        rig.State.Console_text = "G1 X10";
        rig.State.Commande_envoyee = true;
        rig.State.Console_greyed = true;
        EXPECT_EQ(rig.Console_grbl.Console_text_change(c.Edited), c.Kept);
        EXPECT_FALSE(rig.State.Commande_envoyee);
        EXPECT_FALSE(rig.State.Console_greyed);
    }
    EXPECT_TRUE(rig.Dialogs.Boxes.empty());
}

TEST(Console, a_closed_port_takes_no_key_and_says_so_once_until_the_link_was_up) {
    Console_rig rig;
    // Three keys, Enter included, give a single message, and none of them changes the field.
    rig.Type("G0\r");
    EXPECT_EQ(rig.Messages.Text, "Machine not connected\r\n");
    EXPECT_TRUE(rig.Dialogs.Boxes.empty());
    EXPECT_TRUE(rig.Port.Writes.empty());
    EXPECT_EQ(rig.State.Console_text, "Grbl command");
    rig.Console_grbl.Console_mouse_down(1);
    EXPECT_EQ(rig.State.Console_text, "Grbl command");
    EXPECT_EQ(rig.Console_grbl.Console_text_change("Grbl command$$"),
              "Grbl command"); // nor a paste
    EXPECT_EQ(rig.Messages.Text, "Machine not connected\r\n");
    // A board came and went: the next key is told again.
    rig.Open_port();
    // The banner is queued before Connect_link runs, so detection succeeds and the link counts as
    // having been up; that is what allows the message to appear a second time.
    rig.Port.Send("\r\nGrbl 1.1h ['$' for help]\r\n", 10);
    rig.Run(rig.Link.Connect_link());
    rig.Port.Pull_plug();
    rig.Messages.Text.clear();
    rig.Type("G");
    EXPECT_EQ(rig.Messages.Text, "Machine not connected\r\n");
}

TEST(Console, a_plug_pulled_while_waiting_ends_the_wait) {
    Console_rig rig;
    rig.Connect();
    // No reply is set up for $H, so the console is still waiting when the plug goes at 3 ms, and
    // only the lost link can end the wait.
    rig.At(3, [&] { rig.Port.Pull_plug(); });
    rig.State.Console_text = "$H";
    EXPECT_EQ(rig.Run(rig.Console_grbl.Console_input()), Send_result::Link_cut);
    EXPECT_EQ(rig.Messages.Text, "$H\r\nConnection to the machine lost\r\n");
    EXPECT_EQ(rig.State.Link_indicator, Bright_red);
}

TEST(Alt_key, sends_jogs_homing_and_the_test_shot) {
    struct Case {
        int Key;
        const char *Machine;
        std::vector<std::string> Sent;
    };
    // Up and Down jog along X, Left and Right along Y, by 50 either way. The feed follows the
    // machine: VitesseF "955" for the laser, VitesseF_poin "1199.5" rounded to F1200 for the
    // punch. The test shot takes Laser_power (S800) on the laser but S1000 on the punch, and its
    // last line sets S0 on both. G_key stands for a key without a command.
    const Case cases[] = {
        {Up_key, "Laser", {"$J=G91X50F955\r"}},
        {Down_key, "Laser", {"$J=G91X-50F955\r"}},
        {Left_key, "Laser", {"$J=G91Y-50F955\r"}},
        {Right_key, "Punch", {"$J=G91Y50F1200\r"}},
        {Z_key, "Laser", {"$HX\r"}},
        {P_key, "Laser", {"M03 S800\r", "G1 F1000\r", "G0 F1000 S0\r"}},
        {P_key, "Punch", {"M03 S1000\r", "G1 F1000\r", "G0 F1000 S0\r"}},
        {G_key, "Laser", {}},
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
        rig.Console_grbl.Alt_key(c.Key);
        EXPECT_TRUE(rig.Settle());
        EXPECT_EQ(rig.Port.Writes, c.Sent);
    }
}

// Two presses must leave the laser off on either machine.
TEST(Alt_key, l_toggles_the_laser_and_does_nothing_on_the_punch) {
    for (const char *machine : {"Laser", "Punch"}) {
        SCOPED_TRACE(machine);
        Console_rig rig;
        rig.Connect();
        rig.Answer_lines("ok\r\n");
        rig.Record.Type_machine = machine;
        rig.Record.Laser_power = "1000";
        rig.Console_grbl.Alt_key(L_key);
        // The first press has to finish before the second, or the toggle would be tested on a
        // half-done exchange.
        EXPECT_TRUE(rig.Settle());
        rig.Console_grbl.Alt_key(L_key);
        EXPECT_TRUE(rig.Settle());
        const std::vector<std::string> laser_on_off{"M03 S1000\r", "G1 F1000\r", "G0 F1000 S0\r"};
        // The lines of both presses are compared as one list, which ends with the S0 line that
        // takes the power away. On the punch neither press may write anything.
        EXPECT_EQ(rig.Port.Writes,
                  rig.Record.Is_laser() ? laser_on_off : std::vector<std::string>{});
        EXPECT_FALSE(rig.State.Laser_allume);
    }
}

TEST(Console, an_alarm_ends_the_wait_at_once_with_its_meaning) {
    Console_rig rig;
    rig.Connect();
    rig.Answer_lines("ALARM:9\r\n");
    rig.State.Console_text = "$H";
    const int32_t start = rig.Clock.Now;
    // No ok follows an alarm, so a wait for one would run on. The raw "ALARM:9" is not shown; its
    // explanation takes its place under the echo.
    EXPECT_EQ(rig.Run(rig.Console_grbl.Console_input()), Send_result::Alarm);
    EXPECT_LT(rig.Clock.Now - start, 1000);
    EXPECT_EQ(rig.Messages.Text,
              "$H\r\nMachine alarm 9: homing fail: no limit switch found within the search "
              "distance. To go on: check the limit switches and the homing speeds ($24, $25), "
              "then home again ($H)\r\n");
}
