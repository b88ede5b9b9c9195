// The Grbl upload entries of the main window: the image comes from a file dialog when the
// data folders hold none, and a board plugged in during the upload leaves the port alone.
#include "Form1_fixture.h"

#include <fstream>
#include <sstream>

using namespace tamvik;
using Upload = tamvik::testing::Form1_fixture;

TEST_F(Upload, without_an_image_the_user_picks_a_hex_file_or_is_told_where_it_belongs) {
    Form.Lit_dossier_documents();
    Run(Form.Prog_carte_Click(Cartes_upload[0]));
    EXPECT_EQ(Boxes.Open_filters.size(), 1u);
    EXPECT_EQ(Form.Messages.Texte, "No firmware image chosen; the Grbl 1.1 image belongs in "
                                   "/opt/tamvik/Tamvik_uploader/Binaire/Tamvik_grblUpload.hex\r\n");
    EXPECT_TRUE(Boxes.Boxes.empty()); // not even the question

    Boxes.Open_answers = {{{"/media/usb stick/grbl.hex"}, "grbl.hex"}};
    Run(Form.Prog_carte_Click(Cartes_upload[2])); // the old Nano; answered No
    std::ifstream script(Form.Dossier_temp() + "avrdude.sh");
    std::stringstream text;
    text << script.rdbuf();
    EXPECT_NE(text.str().find("cd '/media/usb stick' || exit 1\n"), std::string::npos);
    EXPECT_NE(text.str().find("-b57600 -D -Uflash:w:'/media/usb stick/grbl.hex':i\n"),
              std::string::npos);
    EXPECT_EQ(Boxes.Boxes, std::vector<std::string>{"Really want to re-flash firmware ?\r\n"});
}

TEST_F(Upload, a_board_plugged_in_during_the_upload_does_not_open_the_port) {
    Form.Lit_dossier_documents();
    Port.Existing = {3, 5};
    Port.Set_port_number(3);
    Port.Open();
    Boxes.Open_answers = {{{"/tmp/grbl.hex"}, "grbl.hex"}};
    Boxes.Yes_no_answers = {true};
    bool plugged = false;
    Pump.On_pass = [&] {
        Port.Pump();
        if (Process.Starts == 1 && !plugged) {
            plugged = true;
            Notifier.Plug("ttyACM5");
            EXPECT_FALSE(Port.Is_open());
            EXPECT_TRUE(Form.Upload_en_cours);
        }
    };
    EXPECT_TRUE(Run(Form.Prog_carte_Click(Cartes_upload[0])));
    EXPECT_TRUE(plugged);
    EXPECT_FALSE(Form.Upload_en_cours);
    EXPECT_NE(Form.Messages.Texte.find("Upload finished\r\n"), std::string::npos);
    EXPECT_EQ(Port.Open_attempts.back(), 3); // the port of the upload, opened again
    Notifier.Plug("ttyACM5");                // afterwards arrivals are heard again
    EXPECT_NE(Form.Messages.Texte.find("Arduino detected"), std::string::npos);
}
