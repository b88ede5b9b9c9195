/*
 * Checks what the main form reads from the settings store when it loads, and what it writes back
 * when it quits. A test first arranges the fixture's fakes (store, port, browser, files under
 * Home), because Form_Load takes its values from them in that one call. It then looks at the
 * settings, the dialog inputs, the scale and the message list, and some tests go on to Quit_Click
 * to see the keys written. Talking to the board is a separate step, run through Machine_startup
 * after the load.
 */
#include "Form1_fixture.h"

#include <filesystem>
#include <fstream>

using namespace tamvik;
using Startup = tamvik::testing::Form1_fixture;

namespace {

// What a first run starts with: every default and the Varnel scale.
void Expect_first_run(const Form1 &form) {
    const Reglages &r = form.Settings();
    EXPECT_EQ(r.Type_machine, "Laser");
    EXPECT_EQ(r.VitesseF, "800");
    EXPECT_EQ(r.OrigineX, "5");
    EXPECT_EQ(r.VitesseF_poin, "8000");
    EXPECT_EQ(r.OrigineX_poin, "10.5");
    EXPECT_EQ(r.Fourchette, "7");
    EXPECT_EQ(r.Ldecoupe, "3");
    EXPECT_EQ(r.BassesKW, "3");
    EXPECT_EQ(r.Standard, "Varnel 27-29");
    EXPECT_EQ(r.nb_notes, "29");
    // With 29 notes the indexes run from 0 to 28, so this is the scale's last note.
    EXPECT_EQ(form.Scale().Notes_standard[28], 68);
    EXPECT_EQ(form.Messages().Text, "Standard 27-29 notes Varnel\r\n");
    // The caret rests on the final character: the text is 29 characters long with its \r\n, so the
    // caret is at 28.
    EXPECT_EQ(form.Messages().Caret, form.Messages().Text.size() - 1);
    EXPECT_TRUE(form.Demarrage_fini());
}

} // namespace

TEST_F(Startup, an_empty_store_gives_every_default_and_the_varnel_scale) {
    Form.Form_Load();
    Expect_first_run(Form);
}

TEST_F(Startup, an_unreadable_store_starts_as_a_first_run_does) {
    Store.Store_unreadable = true;
    Form.Form_Load();
    Expect_first_run(Form);
}

TEST_F(Startup, the_programs_folders_are_created_when_missing) {
    Form.Form_Load();
    EXPECT_EQ(Form.Dossier_documents(), (Home / "Documents").string());
    EXPECT_TRUE(std::filesystem::is_directory(Home / "Documents/Tamvik/Temp"));
    EXPECT_TRUE(std::filesystem::is_directory(Home / "Documents/Tamvik/Instruments"));
    // This path ends with a slash so that a file name can be appended directly;
    // Instruments_folder() comes without one.
    EXPECT_EQ(Form.Temp_folder(), (Home / "Documents/Tamvik/Temp/").string());
    EXPECT_EQ(Form.Dossier_programme(), "/opt/tamvik/");
}

TEST_F(Startup, a_punch_machine_shows_its_own_speed_and_keeps_the_laser_speed) {
    Stored("Type_machine", "Punch");
    Form.Form_Load();
    // The dialog has one speed and one origin field for both machines. With Punch chosen they show
    // the _poin values, while the settings keep both sets apart, so the laser's 800 survives.
    EXPECT_EQ(Form.Dialogue().Inputs().VitesseF, "8000");
    EXPECT_EQ(Form.Dialogue().Inputs().OrigineX, "10.5");
    EXPECT_EQ(Form.Settings().VitesseF, "800");
    EXPECT_EQ(Form.Settings().VitesseF_poin, "8000");
}

TEST_F(Startup, stored_values_pass_the_dialog_rules_and_are_written_back_as_held) {
    Stored("Laser_power", "1500");
    Stored("Laser_mode", "M4");
    Stored("Dist_notes", "4,2"); // typed with a comma: kept as typed
    Form.Form_Load();
    // 1500 is brought down to 1000 on loading, and the limited value, not the stored one, is what
    // gets saved.
    EXPECT_EQ(Form.Settings().Laser_power, "1000");
    EXPECT_EQ(Form.Settings().Laser_mode, "M4");
    EXPECT_EQ(Form.Dialogue().Inputs().Laser_mode, "M4");
    Form.Quit_Click();
    EXPECT_EQ(Written("Laser_mode"), "M4");
    EXPECT_EQ(Written("Laser_power"), "1000");
    EXPECT_EQ(Written("Dist_notes"), "4,2");
}

TEST_F(Startup, the_kestrow_scale_reads_its_own_keys_with_their_defaults) {
    Stored("Standard", "Kestrow 20");
    Stored("Vitcarton", "75"); // a plain key belongs to the other scales
    Form.Form_Load();
    const Reglages &r = Form.Settings();
    EXPECT_EQ(r.Vitcarton, "60");
    EXPECT_EQ(r.Ldecoupe, "4");
    EXPECT_EQ(r.Dist_notes, "6");
    EXPECT_EQ(r.Talon, "10");
    EXPECT_EQ(r.BassesKW, "4");
    EXPECT_TRUE(Form.Scale().Standard_KW);
    EXPECT_EQ(Form.Messages().Text, "Standard Kestrow 20 notes\r\n");
}

TEST_F(Startup, switching_from_kestrow_to_varnel_saves_the_plain_keys_only) {
    Stored("Standard", "Kestrow 20");
    // A KW key is seeded so that the end of the test can tell a value left alone from one
    // rewritten.
    Stored("TalonKW", "11");
    Form.Form_Load();
    Form.Dialogue().Standard_Pick("Varnel 27-29");
    Form.Quit_Click();
    EXPECT_EQ(Written("Standard"), "Varnel 27-29");
    // No plain Talon was stored, so the switch brings in Varnel's own 6.3, not the 11 held for
    // Kestrow.
    EXPECT_EQ(Written("Talon"), "6.3");
    // Still the seeded value: the loop below shows that no key containing KW was written.
    EXPECT_EQ(Written("TalonKW"), "11");
    for (const auto &[key, value] : Store.Writes)
        EXPECT_EQ(key.find("KW"), std::string::npos) << key;
}

TEST_F(Startup, shutdown_writes_every_key_in_order_once_and_ends_the_other_copies) {
    Port.Existing = {3};
    Form.Form_Load();
    Form.Quit_Click();
    Form.Form_QueryUnload(); // closing the window after Quit does not save twice
    std::vector<std::string> keys;
    for (const auto &[key, value] : Store.Writes)
        keys.push_back(key);
    // The whole list is compared, so a key missing, doubled or moved fails the test. A new setting
    // has to be added here at the place where it is saved.
    const std::vector<std::string> expected = {
        "Port",
        "Type_machine",
        "VitesseF",
        "OrigineX",
        "VitesseF_poin",
        "OrigineX_poin",
        "Lgponts",
        "Dist_ponts",
        "Fourchette",
        "Laser_mode",
        "L_poincon",
        "Gen_entete",
        "Standard",
        "Laser_power",
        "Vitcarton",
        "Ldecoupe",
        "Dist_notes",
        "Talon",
        "duree_trou_poincon",
        "duree_metre_laser",
        "Transposition",
        "Sans_percussions",
        "Merge_overlaps",
        "Min_gap",
        "Cutting_order",
        "Sortie_midi"}; // the MIDI output choice, after every other setting
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(Written("Gen_entete"), "1");
    EXPECT_EQ(Written("Port"), "3");
    // Both Quit_Click and Form_QueryUnload have run, yet the other copies are ended a single time.
    EXPECT_EQ(Terminator.Calls, 1);
    EXPECT_GE(Store.Flushes, 1);
    EXPECT_FALSE(Port.Is_open());
}

TEST_F(Startup, garbage_in_the_store_still_starts_with_a_scale_and_the_other_settings) {
    Stored("Gen_entete", "yes");      // not a whole number: skipped
    Stored("Lgponts", "abc");         // kept as typed, reads 0 where used
    Stored("Standard", "Lost scale"); // a personal scale whose file is gone
    Stored("L_poincon", "2.5");
    // Only this key fails to read, unlike Store_unreadable, which fails the whole store. The name
    // carries its Startup/ group here, and the setting falls back to its default 7.
    Store.Unreadable.insert("Startup/Fourchette");
    Form.Form_Load();
    EXPECT_EQ(Form.Settings().Gen_entete, "1");
    EXPECT_EQ(Form.Settings().Lgponts, "abc");
    EXPECT_EQ(Form.Settings().Fourchette, "7");
    EXPECT_EQ(Form.Settings().L_poincon, "2.5");
    EXPECT_EQ(Form.Settings().Standard, "Lost scale");
    // The messages that announce an applied scale begin with this word, so its absence shows that
    // none was applied.
    EXPECT_EQ(Form.Messages().Text.find("Standard"), std::string::npos);
    // No scale could be applied: said, naming the file, and the name stays for the next start.
    EXPECT_NE(Form.Messages().Text.find("The scale file " + Form.Instruments_folder() +
                                        "/Lost scale.txt cannot be opened: no such file\r\n"),
              std::string::npos);
    EXPECT_TRUE(Form.Demarrage_fini());
}

TEST_F(Startup, a_stored_personal_scale_is_read_from_its_file_and_listed) {
    // The folder must exist first, since ofstream creates the file but not its directories.
    std::filesystem::create_directories(Home / "Documents/Tamvik/Instruments");
    // The temporary stream closes at the end of the statement, so the file is complete before
    // Form_Load reads it. After the comment line, 58 becomes Vitcarton, 90 the width dividing 382
    // below, 7 Talon and 200 longueur_pli; the 3, read despite its leading space, is the number of
    // notes that follow.
    std::ofstream(Home / "Documents/Tamvik/Instruments/Orgue 31.txt")
        << "// three tracks\r\n58\r\n90\r\n7\r\n4.5\r\n200\r\n 3\r\n60\r\n62\r\n64\r\n";
    Stored("Standard", "Orgue 31");
    Stored("Vitcarton", "45"); // the plain keys are Varnel's: a personal scale reads none
    Form.Form_Load();
    EXPECT_EQ(Form.Settings().Vitcarton, "58");
    EXPECT_EQ(Form.Settings().Talon, "7");
    EXPECT_EQ(Form.Settings().nb_notes, "3");
    EXPECT_EQ(Form.Settings().longueur_pli, "200");
    EXPECT_EQ(Form.Scale().Notes_standard[2], 64);
    EXPECT_DOUBLE_EQ(Form.Scale().Echelle_largeur, 382.0 / 90);
    EXPECT_NE(Form.Messages().Text.find("Standard : Orgue 31\r\n"), std::string::npos);
    // The built-in scales come first, then the one found in the folder.
    EXPECT_EQ(Form.Dialogue().Scale_list(),
              (std::vector<std::string>{"Varnel 27-29", "Kestrow 20", "Orgue 31"}));
}

TEST_F(Startup, the_about_box_link_says_so_when_no_browser_starts) {
    Browser.Starts = false;
    Form.Open_maker_page();
    // The attempt is recorded even though the browser does not start.
    ASSERT_EQ(Browser.Urls.size(), 1u);
    EXPECT_NE(Form.Messages().Text.find("No web browser could be started"), std::string::npos);
}

TEST_F(Startup, opens_the_stored_port_and_searches_from_32_when_it_does_not_open) {
    Stored("Port", "7");
    // Only port 5 exists, so the stored 7 is bound to fail and the search has to run.
    Port.Existing = {5};
    // Answers ok whatever is sent, and must be in place before Machine_startup begins the
    // exchange.
    Port.Peer = [this](const std::string &) { Port.Send("ok\r\n"); };
    Form.Form_Load();
    EXPECT_TRUE(Port.Open_attempts.empty()); // the board is asked once the window is shown
    EXPECT_TRUE(Run(Form.Machine_startup()));
    EXPECT_TRUE(Form.Machine_started());
    EXPECT_FALSE(Pointer.Busy);
    ASSERT_FALSE(Port.Open_attempts.empty());
    EXPECT_EQ(Port.Open_attempts.front(), 7);
    EXPECT_TRUE(Port.Is_open());
    EXPECT_EQ(Port.Port_number(), 5);
    // The port found replaces the stored 7 in the settings.
    EXPECT_EQ(Form.Settings().AdressePort, "5");
    EXPECT_TRUE(Form.Link_status().Connecte);
    EXPECT_EQ(Form.Link_status().Liste_commentaires_grbl.size(), 35u);
    // The scale message comes before what the link reported at the end of start-up.
    EXPECT_LT(Form.Messages().Text.find("Standard 27-29 notes Varnel"),
              Form.Messages().Text.find(" < ok"));
}
