// The Grbl upload entries of the main window: the image comes from a file dialog when the
// data folders hold none, and a board plugged in during the upload leaves the port alone.
#include "Form1_fixture.h"

#include <fstream>
#include <sstream>

using namespace tamvik;
using Upload = tamvik::testing::Form1_fixture;

TEST_F(Upload, without_an_image_the_user_picks_a_hex_file_or_is_told_where_it_belongs) {
    Form.Lit_dossier_documents();
    Form.Upload_firmware_Click(Upload_boards[0]);
    EXPECT_EQ(Boxes.Open_filters.size(), 1u);
    EXPECT_EQ(Form.Messages().Text,
              "No firmware image chosen; the Grbl 1.1 image belongs in "
              "/opt/tamvik/Tamvik_uploader/Binaire/Tamvik_grblUpload.hex\r\n");
    EXPECT_TRUE(Boxes.Boxes.empty()); // not even the question

    Boxes.Open_answers = {{{"/media/usb stick/grbl.hex"}, "grbl.hex"}};
    Form.Upload_firmware_Click(Upload_boards[2]); // the old Nano; answered No
    std::ifstream script(Form.Temp_folder() + "avrdude.sh");
    std::stringstream text;
    text << script.rdbuf();
    EXPECT_NE(text.str().find("cd '/media/usb stick' || exit 1\n"), std::string::npos);
    EXPECT_NE(text.str().find("-b57600 -D -Uflash:w:'/media/usb stick/grbl.hex':i\n"),
              std::string::npos);
    EXPECT_EQ(Boxes.Boxes, std::vector<std::string>{"Really want to re-flash firmware ?\r\n"});
}

// A port 3 with a board, the image chosen in the dialog and the question answered Yes.
static void Ready_to_upload(Upload &t) {
    t.Form.Lit_dossier_documents();
    t.Port.Existing = {3, 5};
    t.Port.Set_port_number(3);
    t.Port.Open();
    t.Boxes.Open_answers = {{{"/tmp/grbl.hex"}, "grbl.hex"}};
    t.Boxes.Yes_no_answers = {true};
}

TEST_F(Upload, a_board_plugged_in_during_the_upload_does_not_open_the_port) {
    Ready_to_upload(*this);
    bool plugged = false, ended = false;
    Clock.Start_timer(250, [&] { // avrdude runs from 200 ms to 300 ms after the click
        plugged = Process.Running();
        Notifier.Plug("ttyACM5");
        EXPECT_FALSE(Port.Is_open());
        EXPECT_TRUE(Form.Upload_in_progress());
    });
    Form.Upload_firmware_Click(Upload_boards[0], [&] { ended = true; });
    EXPECT_TRUE(Form.Upload_in_progress()); // the click returned, the upload goes on from the loop
    ASSERT_TRUE(Clock.Run_until([&] { return ended; }, 60000));
    EXPECT_TRUE(plugged);
    EXPECT_FALSE(Form.Upload_in_progress());
    EXPECT_NE(Form.Messages().Text.find("Upload finished\r\n"), std::string::npos);
    EXPECT_EQ(Port.Open_attempts.back(), 3); // the port of the upload, opened again
    Notifier.Plug("ttyACM5");                // afterwards arrivals are heard again
    EXPECT_NE(Form.Messages().Text.find("Arduino detected"), std::string::npos);
}

TEST_F(Upload, other_commands_during_the_upload_run_from_the_loop_between_its_steps) {
    Ready_to_upload(*this);
    Browser.Starts = false;
    Process.Output = {{10, "avrdude: writing flash\n"}, {600, "avrdude done.  Thank you.\n"}};
    Process.Runs_ms = 1000;
    // 500 ms after the click the user follows the maker's link and picks an upload entry
    // again (by its shortcut, as the menu is greyed).
    Clock.Start_timer(500, [&] {
        EXPECT_TRUE(Process.Running());
        Form.Open_maker_page();
        Form.Upload_firmware_Click(Upload_boards[1]);
    });
    bool ended = false;
    Form.Upload_firmware_Click(Upload_boards[0], [&] { ended = true; });
    ASSERT_TRUE(Clock.Run_until([&] { return ended; }, 60000));
    EXPECT_TRUE(Form.Messages().Text.starts_with(
        "Waiting for uploading is finished\r\n"
        "avrdude: writing flash\r\n"
        "No web browser could be started; the maker's page is https://www.tamvik.org\r\n"
        "Grbl upload: not while Grbl is being uploaded\r\n"
        "avrdude done.  Thank you.\r\n"
        "Upload finished\r\n"))
        << Form.Messages().Text;
    EXPECT_EQ(Process.Starts, 1); // the second entry was refused while the first ran
    EXPECT_EQ(Boxes.Boxes, std::vector<std::string>{"Really want to re-flash firmware ?\r\n"});
}
