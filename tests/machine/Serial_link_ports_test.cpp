// Choosing the port: field edits, the search from 32 down, plugged and pulled boards.
#include "Link_rig.h"
#include "machine/Port_choice.h"

#include <gtest/gtest.h>

using namespace tamvik;

TEST(Search_ports, counts_down_from_32_and_stops_at_the_first_port_that_opens) {
    Link_rig rig;
    // Counting down meets 29 first, so port 2 must not appear among the attempts.
    rig.Port.Existing = {2, 29};
    rig.Port.Send("\r\nGrbl 1.1h ['$' for help]\r\n", 300);
    rig.Run(rig.Link.Search_ports());
    // 32 is tried by the field's own change handler, then by the search.
    EXPECT_EQ(rig.Port.Open_attempts, (std::vector<int>{32, 32, 31, 30, 29}));
    EXPECT_EQ(rig.Record.AdressePort, "29");
    EXPECT_TRUE(rig.Port.Is_open());
    EXPECT_TRUE(rig.State.Connecte);
    // The search has to leave neither its flag nor the busy pointer set once a port has opened.
    EXPECT_FALSE(rig.State.Recherche_port);
    EXPECT_FALSE(rig.Pointer.Busy);
    EXPECT_EQ(rig.Messages.Text, "Grbl 1.1h ['$' for help]\r\n");
}

TEST(Search_ports, keeps_the_stored_port_and_says_once_that_no_machine_was_found) {
    Link_rig rig;
    rig.Record.AdressePort = "3";
    rig.Run(rig.Link.Search_ports());
    EXPECT_EQ(rig.Record.AdressePort, "3");        // not the 0 the search ended on
    EXPECT_EQ(rig.Port.Open_attempts.size(), 34u); // 32 from the field change, then 32..0
    EXPECT_FALSE(rig.State.Connecte);
    EXPECT_EQ(rig.State.Link_indicator, Bright_red);
    // The whole text is compared, so 34 failed attempts must give this one line and nothing for a
    // port that merely does not exist.
    EXPECT_EQ(rig.Messages.Text, std::string(Message_no_machine) + "\r\n");
}

TEST(Search_ports, a_device_that_refuses_is_reported_with_its_reason_once_per_request) {
    Link_rig rig;
    const std::string denied =
        "/dev/ttyACM5: Permission denied (the user must be in the dialout group)";
    // A refused port differs from an absent one: its attempt fails with a reason, and that reason
    // must reach the user.
    rig.Port.Refused[5] = denied;
    const std::string said = std::string(Message_refusal_port) + denied + "\r\n";
    // The start-up's steps: the stored port, again, then the search through it.
    rig.Record.AdressePort = "5";
    rig.Run(rig.Link.AdressePort_Change());
    rig.Run(rig.Link.Open_and_detect());
    rig.Run(rig.Link.Search_ports());
    // Port 5 is tried in each of the three steps, yet its reason appears once, because the link
    // remembers a refusal it has already told.
    EXPECT_EQ(rig.Messages.Text, said + Message_no_machine + "\r\n");
    EXPECT_EQ(rig.Record.AdressePort, "5");
    EXPECT_EQ(rig.State.Link_indicator, Bright_red);
    // The user asks for the port again: the reason is given again.
    rig.Messages.Text.clear();
    // The field holds "5", and entering the same text is no change, so the test goes through "4"
    // first. Port 4 does not exist and adds no message, which leaves only the refusal of 5 in the
    // text.
    rig.Run(rig.Link.Change_AdressePort("4"));
    rig.Run(rig.Link.Change_AdressePort("5"));
    EXPECT_EQ(rig.Messages.Text, said);
    rig.Messages.Text.clear();
    // Without this the search would keep quiet about port 5, whose refusal has just been told, and
    // would only say that no machine was found.
    rig.Link.Forget_refusal(); // a click on COM
    rig.Run(rig.Link.Search_ports());
    EXPECT_EQ(rig.Messages.Text, said + Message_no_machine + "\r\n");
    // The board plugged in again, on the port the field names and on another.
    for (const char *device : {"ttyACM5", "ttyACM7"}) {
        // Port 7 is given the same reason text as port 5, so one expected string serves both turns
        // of the loop. The first device matches the number in the field, the second changes it.
        rig.Port.Refused[7] = denied;
        rig.Messages.Text.clear();
        rig.Run(rig.Link.Device_arrival({Serial_port_type, 0, device, 0}));
        EXPECT_EQ(rig.Messages.Text, std::string(Message_arduino) + "\r\n" + said) << device;
    }
}

TEST(Search_ports, does_nothing_while_the_port_is_open) {
    Link_rig rig;
    rig.Connect(5);
    rig.Record.AdressePort = "5";
    rig.Run(rig.Link.Search_ports());
    EXPECT_EQ(rig.Record.AdressePort, "5");
    // The one attempt is Connect's own, so the search tried no port.
    EXPECT_EQ(rig.Port.Open_attempts.size(), 1u);
}

TEST(AdressePort_Change, a_port_that_does_not_exist_puts_the_link_down_silently) {
    Link_rig rig;
    rig.Connect(3);
    rig.Run(rig.Link.Change_AdressePort("7"));
    EXPECT_FALSE(rig.Port.Is_open());
    EXPECT_FALSE(rig.State.Connecte);
    EXPECT_EQ(rig.State.Link_indicator, Bright_red);
    EXPECT_EQ(rig.Messages.Text, "");
    rig.Run(rig.Link.Change_AdressePort("7")); // the same text is no change
    // Port 3 is Connect's attempt and 7 the first edit's. The field keeps "7" although it did not
    // open, so the second edit finds the same text and tries nothing.
    EXPECT_EQ(rig.Port.Open_attempts, (std::vector<int>{3, 7}));
}

TEST(Device_arrival, a_board_named_ttyACM12_puts_12_in_the_field_and_connects) {
    Link_rig rig;
    rig.Port.Existing = {12};
    rig.Port.Send("\r\nGrbl 1.1h ['$' for help]\r\n", 500);
    Fake_device_notifier notifier;
    rig.Link.Listen_to(notifier);
    notifier.Plug("ttyACM12");
    // The arrival is handled by tasks in the loop, so they must finish before anything is checked.
    rig.Settle();
    // The whole number at the end of the name is taken: 12, not its last digit 2.
    EXPECT_EQ(rig.Record.AdressePort, "12");
    EXPECT_TRUE(rig.State.Connecte);
    EXPECT_EQ(rig.Port.Port_number(), 12);
    EXPECT_EQ(rig.Messages.Text, "Arduino detected\r\nGrbl 1.1h ['$' for help]\r\n");
}

TEST(Device_arrival, reopens_the_port_when_the_field_already_holds_its_number) {
    Link_rig rig;
    // The field already holds the number of the board to come. An edit to the same text would do
    // nothing, so the arrival has to open the port by itself.
    rig.Record.AdressePort = "0";
    rig.Port.Existing = {0};
    rig.Answer_lines("ok\r\n");
    Fake_device_notifier notifier;
    rig.Link.Listen_to(notifier);
    notifier.Plug("ttyUSB0");
    rig.Settle();
    EXPECT_TRUE(rig.Port.Is_open());
    EXPECT_TRUE(rig.State.Connecte);
}

TEST(Device_arrival, ignores_devices_that_are_not_numbered_serial_ports) {
    Link_rig rig;
    // Port 1 exists, and both "sdb1" and "ttyACM1" end in 1, so accepting either by mistake would
    // show as an open attempt. The last name, "ttyACM", has no number to take.
    rig.Port.Existing = {1};
    Fake_device_notifier notifier;
    rig.Link.Listen_to(notifier);
    notifier.Plug("sdb1", 2);
    rig.Settle();
    notifier.Plug("ttyACM1", Serial_port_type, 1);
    rig.Settle();
    notifier.Plug("ttyACM");
    rig.Settle();
    // The rig's starting value, untouched.
    EXPECT_EQ(rig.Record.AdressePort, "3");
    EXPECT_TRUE(rig.Port.Open_attempts.empty());
    EXPECT_EQ(rig.Messages.Text, "");
}

TEST(Device_removal, any_removed_device_puts_the_link_down) {
    Link_rig rig;
    rig.Connect();
    Fake_device_notifier notifier;
    rig.Link.Listen_to(notifier);
    // Removal is not filtered as arrival is: a device of another type and name, which an arrival
    // would ignore, still closes the port.
    notifier.Unplug("sdb1", 2); // a memory stick
    rig.Settle();
    EXPECT_FALSE(rig.Port.Is_open());
    EXPECT_FALSE(rig.State.Connecte);
    EXPECT_EQ(rig.State.Link_indicator, Bright_red);
}

TEST(Port_lost, a_plug_pulled_while_idle_says_so_once) {
    Link_rig rig;
    rig.Connect();
    rig.Port.Pull_plug();
    // The loss is handled within this call: the state is checked at once, with no Settle between.
    EXPECT_FALSE(rig.State.Connecte);
    EXPECT_EQ(rig.State.Link_indicator, Bright_red);
    EXPECT_EQ(rig.Messages.Text, "Connection to the machine lost\r\n");
}

// The field edited again while the first edit's detection waits for a silent board: the
// second port is opened once that detection is over, never inside it.
TEST(AdressePort_Change, an_edit_during_a_detection_is_applied_after_it) {
    Link_rig rig;
    rig.Port.Existing = {4, 5};
    // Spawn starts the edit and returns, so the detection on port 4 is still waiting when the
    // second edit comes at 100 ms.
    rig.Loop.Spawn(rig.Link.Change_AdressePort("4"));
    rig.At(100, [&] { rig.Loop.Spawn(rig.Link.Change_AdressePort("5")); });
    rig.Clock.Advance(1000);
    EXPECT_EQ(rig.Port.Open_attempts, std::vector<int>{4});
    // The field shows the new text at once, while the attempts above still hold only 4: the edit
    // is recorded first and the opening waits its turn.
    EXPECT_EQ(rig.Record.AdressePort, "5");
    EXPECT_TRUE(rig.Settle());
    EXPECT_EQ(rig.Port.Open_attempts, (std::vector<int>{4, 5}));
    EXPECT_EQ(rig.Port.Port_number(), 5);
    EXPECT_TRUE(rig.Port.Is_open());
    // One line for each port: the first detection ran to its own end and was not cut short by the
    // edit.
    EXPECT_EQ(rig.Messages.Text, " < No Grbl on this board\r\n < No Grbl on this board\r\n");
}

TEST(Choose_port, reads_numbers_and_device_paths_and_says_why_anything_else_names_no_port) {
    const std::string takes =
        "the port field takes a port number from 0 to 32 or a device path such as /dev/ttyUSB0";
    struct Case {
        const char *Typed;
        Port_kind Kind;
        std::string Text, Refusal;
    };
    // Text is what the field would hold: blanks around it are cut, but leading zeros stay, as in
    // "007". Digits beyond 32 are told as a port that does not exist, and the row of twenty nines,
    // too large for a 64-bit integer, must get that same answer instead of wrapping round to a
    // valid port. A minus sign makes the text no number at all. A bare device name gets a hint
    // with its full path, while "dev/ttyACM0" gets the general text.
    const Case cases[] = {
        {"0", Port_kind::Number, "0", ""},
        {"32", Port_kind::Number, "32", ""},
        {"007", Port_kind::Number, "007", ""},
        {" 12 ", Port_kind::Number, "12", ""},
        {"/dev/ttyUSB0", Port_kind::Device, "/dev/ttyUSB0", ""},
        {"/dev/serial/by-id/usb-1a86_USB2.0-Serial-if00-port0 ", Port_kind::Device,
         "/dev/serial/by-id/usb-1a86_USB2.0-Serial-if00-port0", ""},
        {"", Port_kind::Refused, "", "The port field is empty: " + takes},
        {"  ", Port_kind::Refused, "", "The port field is empty: " + takes},
        {"33", Port_kind::Refused, "33", "There is no port 33: " + takes},
        {"99999999999999999999", Port_kind::Refused, "99999999999999999999",
         "There is no port 99999999999999999999: " + takes},
        {"COM3", Port_kind::Refused, "COM3", "\"COM3\" names no port: " + takes},
        {"-1", Port_kind::Refused, "-1", "\"-1\" names no port: " + takes},
        {"ttyUSB0", Port_kind::Refused, "ttyUSB0",
         "\"ttyUSB0\" names no port: a device is named by its full path, here /dev/ttyUSB0"},
        {"dev/ttyACM0", Port_kind::Refused, "dev/ttyACM0",
         "\"dev/ttyACM0\" names no port: " + takes},
    };
    for (const Case &c : cases) {
        const Port_choice choice = Choose_port(c.Typed);
        EXPECT_EQ(choice.Kind, c.Kind) << c.Typed;
        EXPECT_EQ(choice.Text, c.Text) << c.Typed;
        EXPECT_EQ(choice.Refusal, c.Refusal) << c.Typed;
    }
}

TEST(Port_field_entered,
     a_device_path_opens_that_device_becomes_the_field_and_a_number_takes_over_again) {
    Link_rig rig;
    rig.Connect(3);
    rig.Record.AdressePort = "3";
    // Paths are kept apart from numbers in the fake port: an opening by path is counted in
    // Path_attempts, one by number in Open_attempts.
    rig.Port.Existing_paths = {"/dev/serial/by-id/usb-grbl"};
    rig.Answer_lines("ok\r\n");
    rig.Run(rig.Link.Port_field_entered("/dev/serial/by-id/usb-grbl"));
    EXPECT_EQ(rig.Port.Path_attempts, std::vector<std::string>{"/dev/serial/by-id/usb-grbl"});
    EXPECT_EQ(rig.Record.AdressePort, "/dev/serial/by-id/usb-grbl");
    EXPECT_EQ(rig.Link.Port_device(), "/dev/serial/by-id/usb-grbl") << "what avrdude is given";
    EXPECT_TRUE(rig.Port.Is_open());
    EXPECT_TRUE(rig.State.Connecte);
    EXPECT_EQ(rig.State.Link_indicator, Bright_green);
    EXPECT_EQ(rig.Messages.Text, " < ok\r\n");

    rig.Run(rig.Link.Port_field_entered("/dev/serial/by-id/usb-grbl"));
    EXPECT_EQ(rig.Port.Path_attempts.size(), 1u) << "the same device, open: nothing to do";
    rig.Run(rig.Link.Open_and_detect()); // as at start-up, from the stored path
    EXPECT_EQ(rig.Port.Path_attempts.size(), 1u) << "an open port is not opened twice";

    rig.Run(rig.Link.Port_field_entered("3"));
    EXPECT_EQ(rig.Record.AdressePort, "3");
    // The first 3 is Connect's, the second this entry's. Nothing was opened by number while the
    // path was in use.
    EXPECT_EQ(rig.Port.Open_attempts, (std::vector<int>{3, 3}))
        << "the number names the port again";
    EXPECT_EQ(rig.Link.Port_device(), "/dev/ttyACM3");
}

TEST(Port_field_entered, what_cannot_be_used_is_said_and_the_field_keeps_its_port_open_as_it_was) {
    const std::string takes =
        "the port field takes a port number from 0 to 32 or a device path such as /dev/ttyUSB0";
    struct Case {
        const char *Typed;
        std::string Said;
        bool Tried; // the device was tried, so the field's port was opened again
    };
    // Only the first row has the form of a usable entry, so only it reaches the port. The others
    // are refused on their text alone, before the open port is touched.
    const Case cases[] = {
        {"/dev/ttyUSB9",
         std::string(Message_refusal_port) + "/dev/ttyUSB9: No such file or directory", true},
        {"ttyUSB9",
         "\"ttyUSB9\" names no port: a device is named by its full path, here /dev/ttyUSB9", false},
        {"33", "There is no port 33: " + takes, false},
        {"", "The port field is empty: " + takes, false},
    };
    for (const Case &c : cases) {
        // A new rig for each row, so the attempts count from Connect's single one.
        Link_rig rig;
        rig.Connect(3);
        rig.Record.AdressePort = "3";
        // Answers the detection that runs when port 3 is opened again after a failed device.
        rig.Answer_lines("ok\r\n");
        rig.Run(rig.Link.Port_field_entered(c.Typed));
        // Only the start is compared, since reopening port 3 may add the detection's own lines
        // after the refusal.
        EXPECT_TRUE(rig.Messages.Text.starts_with(c.Said + "\r\n")) << rig.Messages.Text;
        EXPECT_EQ(rig.Record.AdressePort, "3") << c.Typed;
        EXPECT_TRUE(rig.Port.Is_open()) << c.Typed;
        EXPECT_EQ(rig.Port.Port_number(), 3) << c.Typed;
        // Two attempts are Connect's and the reopening; one means port 3 was never closed.
        EXPECT_EQ(rig.Port.Open_attempts.size(), c.Tried ? 2u : 1u) << c.Typed;
    }

    Link_rig down; // no port open: a device that does not open leaves the link down
    down.Run(down.Link.Port_field_entered("/dev/ttyUSB9"));
    EXPECT_EQ(down.Messages.Text,
              std::string(Message_refusal_port) + "/dev/ttyUSB9: No such file or directory\r\n");
    EXPECT_EQ(down.Record.AdressePort, "3");
    // The field names port 3, but it was not open before the entry, so the failure does not open
    // it: only a port that was open is put back.
    EXPECT_TRUE(down.Port.Open_attempts.empty());
    EXPECT_EQ(down.State.Link_indicator, Bright_red);
}
