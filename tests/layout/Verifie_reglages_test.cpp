/*
 * Checks that a setting no machine can have stops a generation with a reason, and that a setting
 * is judged just where the machine and scale in force use it. The first test works through the
 * harness: a good generation, then a bad setting, then a look at the code, the message and the
 * state left behind. The second calls the check directly on one record and one scale that it
 * changes step by step, so its expectations depend on the order of the lines. The last takes
 * settings just under their upper limits and measures the lines of the file they give.
 */
#include "Layout_harness.h"
#include "layout/Verifie_reglages.h"

#include <sstream>

using namespace tamvik;

namespace {

// One setting to change and the text to give it. The pointer to member lets a table row name the
// field itself, so a single loop can fill in whichever field the row is about.
struct Setting {
    std::string Reglages::*Field;
    const char *Text;
};

} // namespace

// Each of these used to end in a layout without end, a file no Grbl can read, or negative
// coordinates reported as "Ready to punch".
TEST(Verifie_reglages, settings_no_machine_can_have_refuse_the_generation_at_once) {
    // The rows with two settings add up to a tiny positive step: 1.5 + (-1.4999999) = 0.0000001
    // mm, and likewise 15 + (-14.9999999). A check that only wanted the sum above zero would let
    // them through.
    const struct {
        const char *Machine;
        std::vector<Setting> Settings; // the last one is the one refused
        const char *Key;
        Code_generation Code;
    } cases[] = {
        {"Laser", {{&Reglages::Vitcarton, "1e308"}}, "Vitcarton", Code_generation::Vitesse_nulle},
        {"Laser", {{&Reglages::Vitcarton, "99999999999"}}, "Vitcarton", Code_generation::Vitesse_nulle},
        {"Punch", {{&Reglages::Vitcarton, "0"}}, "Vitcarton", Code_generation::Vitesse_nulle},
        {"Laser", {{&Reglages::Lgponts, "1.5"}, {&Reglages::Dist_ponts, "-1.4999999"}}, "Dist_ponts",
         Code_generation::Reglage_hors_limites},
        {"Laser", {{&Reglages::Dist_ponts, "15"}, {&Reglages::Lgponts, "-14.9999999"}}, "Lgponts",
         Code_generation::Reglage_hors_limites},
        {"Punch", {{&Reglages::Lgponts, "1.5"}, {&Reglages::L_poincon, "-1.4999999"}}, "L_poincon",
         Code_generation::Reglage_hors_limites},
        {"Punch", {{&Reglages::Lgponts, "-3"}}, "Lgponts", Code_generation::Reglage_hors_limites},
        {"Laser", {{&Reglages::Laser_power, "nan"}}, "Laser_power", Code_generation::Reglage_hors_limites},
        {"Laser", {{&Reglages::Laser_power, "abc"}}, "Laser_power", Code_generation::Reglage_hors_limites},
        {"Laser", {{&Reglages::Laser_power, ""}}, "Laser_power", Code_generation::Reglage_hors_limites},
        {"Laser", {{&Reglages::Laser_power, "-5"}}, "Laser_power", Code_generation::Reglage_hors_limites},
        {"Laser", {{&Reglages::Laser_power, "1e3"}}, "Laser_power", Code_generation::Reglage_hors_limites},
        {"Laser", {{&Reglages::VitesseF, "0"}}, "VitesseF", Code_generation::Reglage_hors_limites},
        {"Laser", {{&Reglages::VitesseF, "abc"}}, "VitesseF", Code_generation::Reglage_hors_limites},
        {"Laser", {{&Reglages::VitesseF, "-1"}}, "VitesseF", Code_generation::Reglage_hors_limites},
        {"Punch", {{&Reglages::VitesseF_poin, "-1"}}, "VitesseF_poin", Code_generation::Reglage_hors_limites},
        {"Laser", {{&Reglages::OrigineX, "1e300"}}, "OrigineX", Code_generation::Reglage_hors_limites},
        {"Laser", {{&Reglages::Ldecoupe, "1e300"}}, "Ldecoupe", Code_generation::Reglage_hors_limites},
        {"Laser", {{&Reglages::Dist_notes, "1e300"}}, "Dist_notes", Code_generation::Reglage_hors_limites},
        {"Laser", {{&Reglages::OrigineX, "-5"}}, "OrigineX", Code_generation::Reglage_hors_limites},
        {"Punch", {{&Reglages::OrigineX_poin, "-0.5"}}, "OrigineX_poin", Code_generation::Reglage_hors_limites},
        {"Laser", {{&Reglages::Talon, "-6.3"}}, "Talon", Code_generation::Reglage_hors_limites},
        {"Laser", {{&Reglages::Fourchette, "-1"}}, "Fourchette", Code_generation::Reglage_hors_limites},
    };
    for (const auto &c : cases) {
        Layout_harness h;
        h.Note(0, 60000, 50); // a minute-long note: bridges all along
        // The good generation comes first so that there is a ready roll to lose: on a fresh
        // harness the state checks at the end of the loop could pass without the refusal having
        // reset anything.
        ASSERT_EQ(h.Generate().Code, Code_generation::Ok);
        // Emptied so that the report compared below holds the second generation alone.
        h.Messages.Text.clear();
        h.Record.Type_machine = c.Machine;
        for (const Setting &s : c.Settings)
            h.Record.*s.Field = s.Text;
        // The refused text is looked for as it was typed, not as a number read from it: for the
        // first row the message must contain (Vitcarton) is "1e308".
        const std::string text = c.Settings.back().Text;
        const Generation_result result = h.Generate();
        EXPECT_EQ(result.Code, c.Code) << c.Key << " " << text;
        EXPECT_NE(result.Message.find(std::string("(") + c.Key + ") is \"" + text + "\""),
                  std::string::npos)
            << result.Message;
        // Equality, not a search: the refusal is the whole report, so no line of a layout came
        // before it.
        EXPECT_EQ(h.Messages.Text, result.Message + "\r\n") << c.Key << " " << text;
        EXPECT_FALSE(h.State.Punch_button_enabled) << c.Key << " " << text;
        EXPECT_TRUE(h.State.Fichier_gcode.empty()) << c.Key << " " << text;
    }
}

TEST(Verifie_reglages, a_setting_only_counts_for_the_machine_and_scale_that_use_it) {
    Reglages record;
    Scale_record scale;
    record.L_poincon = "-1"; // the laser has no punch
    record.VitesseF_poin = "0";
    record.BassesKW = "0"; // nor the Varnel scale bass widths
    EXPECT_EQ(Verifie_reglages(record, scale), std::nullopt);
    scale.Standard_KW = true;
    // An ASSERT, because the next line dereferences the optional.
    ASSERT_NE(Verifie_reglages(record, scale), std::nullopt);
    EXPECT_EQ(Verifie_reglages(record, scale)->Message,
              "Width of the 4 lower notes (BassesKW) is \"0\": it must be a number from 0.1 to 50 mm");
    // The bass width is put right while L_poincon is still -1 from above, so the refusal that
    // follows comes from a setting the laser had let pass.
    record.Type_machine = "Punch";
    record.BassesKW = "4";
    EXPECT_NE(Verifie_reglages(record, scale), std::nullopt); // now the punch size counts
    record.Laser_power = "abc";                                 // and the laser power no more
    record.L_poincon = "3";
    record.VitesseF_poin = "8000";
    EXPECT_EQ(Verifie_reglages(record, scale), std::nullopt);
    record.Ldecoupe = "4,5"; // read as 4, as everywhere
    EXPECT_EQ(Verifie_reglages(record, scale), std::nullopt);
}

// At the top of every range a line still fits the 80 characters of Grbl's line buffer
// (a comment after ";" is not kept by Grbl).
TEST(Verifie_reglages, the_largest_settings_still_write_lines_grbl_can_hold) {
    for (const char *machine : {"Laser", "Punch"}) {
        Layout_harness h;
        h.Record.Type_machine = machine;
        h.Record.Vitcarton = "999.999999999999";
        h.Record.OrigineX = h.Record.OrigineX_poin = "1999.99999999999";
        h.Record.Talon = "999.999999999999";
        h.Record.Dist_notes = "99.9999999999999";
        h.Record.Ldecoupe = "49.9999999999999";
        h.Record.VitesseF = h.Record.VitesseF_poin = "99999.9999999999";
        // With the speed just under 1000 mm/s, 9999998 ms lies about 9,999,998 mm down the roll,
        // so the Y coordinates have seven digits before the point.
        h.Piece.Marque_debut = 9999998;
        h.Note(9999998, 9999999, 68); // the last Varnel track, at the end of the time field
        ASSERT_EQ(h.Generate().Code, Code_generation::Ok) << h.Messages.Text;
        std::istringstream file(h.File_text());
        // A line without a semicolon is measured whole, since find then gives npos. getline cuts
        // at the line feed and leaves the carriage return, which counts as one of the 80
        // characters.
        for (std::string line; std::getline(file, line);)
            EXPECT_LE(line.substr(0, line.find(';')).size(), 80u) << machine << ": " << line;
    }
}
