/*
 * Drives the settings checks both through a full generation on the test harness and by calling
 * Check_settings directly. The usual path is to shape the harness's scale, write settings into its
 * record as text, add a note, generate, then look at the result code, the message and the state
 * left behind. Tables of cases hold the settings as pointers to members, so one loop can set
 * whichever field a row names. Scale helpers run before a row's own settings, because some of them
 * write the same fields. Refusals are compared by their exact wording, while accepted values are
 * judged by the G-code written or by an empty answer from the check.
 */
#include "Layout_harness.h"
#include "layout/Check_settings.h"

#include <sstream>

using namespace tamvik;

namespace {

// One setting to overwrite: the pointer to member picks the field of Reglages and Text is assigned
// to it as typed. Text is not owned, so it must point to a literal or to a string that outlives
// the table, as the two constants below do.
struct Setting {
    Setting_value Reglages::*Field;
    const char *Text;
};

// A plain decimal number with no exponent, yet far above the largest double (about 1.8e308). It is
// also longer than the 40 characters a message quotes, so it covers the shortened form too.
const std::string Nines(5000, '9');
const std::string Tiny = "0." + std::string(299, '0') + "1"; // 1e-300, typed in full

// The harness's Varnel scale as the program applies it: the width the view draws.
void Built_in_width(Layout_harness &h) {
    h.Scale.Standard_applique = Varnel_name;
    // With this ratio the messages expected below give a roll width of 127.33 mm. The case that
    // leaves the harness's scale as it is expects no width refusal, so this line is what brings
    // the width check into play.
    h.Scale.Echelle_largeur = 3.0;
}

// A personal scale of `tracks` tracks on a roll `width` mm wide.
void Personal_scale(Layout_harness &h, double width, int tracks) {
    // The record and the applied scale get the same name, and the refusal for a roll that is too
    // narrow quotes it as "the scale wide".
    h.Scale.Standard_applique = h.Record.Standard = "wide";
    h.Scale.Largeur_carton = width;
    // The ratio is view units per millimetre, so it falls as the roll gets wider. It has to be
    // worked out from the same width as the line above, or the two would describe different rolls.
    h.Scale.Echelle_largeur = View_width_units / width;
    h.Record.nb_notes = std::to_string(tracks);
    // Only the tracks from index 29 up are filled, each with its index plus 60: for 51 tracks,
    // indices 29 to 50 get notes 89 to 110. With 29 tracks the loop does nothing and the harness's
    // own notes stay.
    for (int t = 29; t < tracks; ++t)
        h.Scale.Notes_standard[static_cast<std::size_t>(t)] = static_cast<int16_t>(t + 60);
}

// Sets up the Kestrow scale together with record values that fit it, so that a case needs to
// change only BassesKW to cause an overlap.
void Kestrow(Layout_harness &h) {
    Def_notes_KW(h.Scale);
    h.Scale.Standard_KW = true;
    h.Scale.Standard_applique = h.Record.Standard = Kestrow_name;
    h.Scale.Echelle_largeur = 2.7;
    h.Record.nb_notes = "20";
    // With this offset and the spacing of 6, the expected messages put the axes of the first five
    // tracks at X 10, 19, 28, 37 and 43 mm: basses lie 1.5 spacings apart, but the first treble
    // follows the last bass by a single spacing. That narrower step is why basses 9 mm wide
    // already collide at tracks 4 and 5 (37 + 4.5 = 41.5 against 43 - 2 = 41), while 8 mm only
    // touch at 41.
    h.Record.Talon = "10";
    h.Record.Dist_notes = "6";
    h.Record.Ldecoupe = "4";
    h.Record.BassesKW = "4";
}

} // namespace

// Each of these used to end in a layout without end, a file no Grbl can read, or negative
// coordinates reported as "Ready to punch".
TEST(Check_settings, settings_no_machine_can_have_refuse_the_generation_at_once) {
    // Rows with two settings use values that almost cancel: 1.5 and -1.4999999 add up to
    // 0.0000001, still above zero, so a test of the sum alone would let them through. The negative
    // value has to be refused by its own range.
    const struct {
        const char *Machine;
        std::vector<Setting> Settings; // the last one is the one refused
        // The member's name as the message shows it in brackets, which ties the refusal to the
        // right setting and not merely to the right code.
        const char *Key;
        // Vitcarton is refused with Zero_speed even when it is far too large, as with 1e308; the
        // other settings in the table give Setting_out_of_range.
        Code_generation Code;
    } cases[] = {
        {"Laser", {{&Reglages::Vitcarton, "1e308"}}, "Vitcarton", Code_generation::Zero_speed},
        {"Laser",
         {{&Reglages::Vitcarton, "99999999999"}},
         "Vitcarton",
         Code_generation::Zero_speed},
        {"Punch", {{&Reglages::Vitcarton, "0"}}, "Vitcarton", Code_generation::Zero_speed},
        {"Laser",
         {{&Reglages::Lgponts, "1.5"}, {&Reglages::Dist_ponts, "-1.4999999"}},
         "Dist_ponts",
         Code_generation::Setting_out_of_range},
        {"Laser",
         {{&Reglages::Dist_ponts, "15"}, {&Reglages::Lgponts, "-14.9999999"}},
         "Lgponts",
         Code_generation::Setting_out_of_range},
        {"Punch",
         {{&Reglages::Lgponts, "1.5"}, {&Reglages::L_poincon, "-1.4999999"}},
         "L_poincon",
         Code_generation::Setting_out_of_range},
        {"Punch", {{&Reglages::Lgponts, "-3"}}, "Lgponts", Code_generation::Setting_out_of_range},
        {"Laser",
         {{&Reglages::Laser_power, "nan"}},
         "Laser_power",
         Code_generation::Setting_out_of_range},
        {"Laser",
         {{&Reglages::Laser_power, "abc"}},
         "Laser_power",
         Code_generation::Setting_out_of_range},
        {"Laser",
         {{&Reglages::Laser_power, ""}},
         "Laser_power",
         Code_generation::Setting_out_of_range},
        {"Laser",
         {{&Reglages::Laser_power, "-5"}},
         "Laser_power",
         Code_generation::Setting_out_of_range},
        {"Laser",
         {{&Reglages::Laser_power, "1e3"}},
         "Laser_power",
         Code_generation::Setting_out_of_range},
        {"Laser", {{&Reglages::VitesseF, "0"}}, "VitesseF", Code_generation::Setting_out_of_range},
        {"Laser",
         {{&Reglages::VitesseF, "abc"}},
         "VitesseF",
         Code_generation::Setting_out_of_range},
        {"Laser", {{&Reglages::VitesseF, "-1"}}, "VitesseF", Code_generation::Setting_out_of_range},
        {"Punch",
         {{&Reglages::VitesseF_poin, "-1"}},
         "VitesseF_poin",
         Code_generation::Setting_out_of_range},
        {"Laser",
         {{&Reglages::OrigineX, "1e300"}},
         "OrigineX",
         Code_generation::Setting_out_of_range},
        {"Laser",
         {{&Reglages::Ldecoupe, "1e300"}},
         "Ldecoupe",
         Code_generation::Setting_out_of_range},
        {"Laser",
         {{&Reglages::Dist_notes, "1e300"}},
         "Dist_notes",
         Code_generation::Setting_out_of_range},
        {"Laser", {{&Reglages::OrigineX, "-5"}}, "OrigineX", Code_generation::Setting_out_of_range},
        {"Punch",
         {{&Reglages::OrigineX_poin, "-0.5"}},
         "OrigineX_poin",
         Code_generation::Setting_out_of_range},
        {"Laser", {{&Reglages::Talon, "-6.3"}}, "Talon", Code_generation::Setting_out_of_range},
        {"Laser",
         {{&Reglages::Fourchette, "-1"}},
         "Fourchette",
         Code_generation::Setting_out_of_range},
        // Too large for a double: once read as 0, in range, and the typed text written out.
        {"Laser",
         {{&Reglages::Laser_power, Nines.c_str()}},
         "Laser_power",
         Code_generation::Setting_out_of_range},
        {"Laser", {{&Reglages::Talon, "1e400"}}, "Talon", Code_generation::Setting_out_of_range},
        {"Punch",
         {{&Reglages::Lgponts, "-1e400"}},
         "Lgponts",
         Code_generation::Setting_out_of_range},
        // No number at all: once read as 0, which these ranges take.
        {"Laser", {{&Reglages::Lgponts, "nan"}}, "Lgponts", Code_generation::Setting_out_of_range},
        {"Punch", {{&Reglages::Lgponts, "abc"}}, "Lgponts", Code_generation::Setting_out_of_range},
        {"Laser",
         {{&Reglages::OrigineX, "abc"}},
         "OrigineX",
         Code_generation::Setting_out_of_range},
        {"Punch",
         {{&Reglages::OrigineX_poin, "nan"}},
         "OrigineX_poin",
         Code_generation::Setting_out_of_range},
        {"Laser", {{&Reglages::Talon, "6.3mm"}}, "Talon", Code_generation::Setting_out_of_range},
        {"Laser",
         {{&Reglages::Dist_notes, "4,2"}},
         "Dist_notes",
         Code_generation::Setting_out_of_range},
        {"Laser",
         {{&Reglages::Fourchette, "inf"}},
         "Fourchette",
         Code_generation::Setting_out_of_range},
        {"Laser",
         {{&Reglages::Type_machine, "Lazer"}},
         "Type_machine",
         Code_generation::Setting_out_of_range},
        {"Laser",
         {{&Reglages::Type_machine, ""}},
         "Type_machine",
         Code_generation::Setting_out_of_range},
    };
    for (const auto &c : cases) {
        Layout_harness h;
        h.Note(0, 60000, 50); // a minute-long note: bridges all along
        // The untouched record must generate first, so that the later refusal can only come from
        // the row's settings. It also means the refused run follows a successful one on the same
        // harness, and the checks at the end cover whatever state that run left.
        ASSERT_EQ(h.Generate().Code, Code_generation::Ok);
        // Messages accumulate, so the text of the first run has to go before the whole text can be
        // compared with the single refusal below.
        h.Messages.Text.clear();
        // Set before the row's own settings, because the last two rows overwrite Type_machine with
        // a value that must be refused.
        h.Record.Type_machine = c.Machine;
        for (const Setting &s : c.Settings)
            h.Record.*s.Field = s.Text;
        const std::string text = c.Settings.back().Text;
        // Mirrors how a message quotes a long value: up to 40 characters are shown whole, beyond
        // that the first 40 and three dots. The 5000 nines are therefore expected as 40 nines
        // followed by "...".
        const std::string shown = text.size() > 40 ? text.substr(0, 40) + "..." : text;
        const Generation_result result = h.Generate();
        EXPECT_EQ(result.Code, c.Code) << c.Key << " " << text;
        EXPECT_NE(result.Message.find(std::string("(") + c.Key + ") is \"" + shown + "\""),
                  std::string::npos)
            << result.Message;
        // Equality, not a search: the refusal must be the only thing reported, with no progress or
        // success line before or after it.
        EXPECT_EQ(h.Messages.Text, result.Message + "\r\n") << c.Key << " " << text;
        EXPECT_FALSE(h.State.Punch_button_enabled) << c.Key << " " << text;
        EXPECT_TRUE(h.State.Gcode_file.empty()) << c.Key << " " << text;
    }
}

// One record and one scale are changed step by step, so each expectation depends on the
// assignments before it and the steps cannot be reordered.
TEST(Check_settings, a_setting_only_counts_for_the_machine_and_scale_that_use_it) {
    Reglages record;
    Scale_record scale;
    record.L_poincon = "-1"; // the laser has no punch
    record.VitesseF_poin = "0";
    record.BassesKW = "0"; // nor the Varnel scale bass widths
    EXPECT_EQ(Check_settings(record, scale), std::nullopt);
    scale.Standard_KW = true;
    // Asserted rather than expected, since the next statement dereferences the optional and must
    // not be reached when it is empty.
    ASSERT_NE(Check_settings(record, scale), std::nullopt);
    EXPECT_EQ(
        Check_settings(record, scale)->Message,
        "Width of the 4 lower notes (BassesKW) is \"0\": it must be a number from 0.1 to 50 mm");
    // L_poincon is still "-1" and VitesseF_poin still "0" from the start of the test. Changing the
    // machine alone makes them count, although BassesKW has just been put right.
    record.Type_machine = "Punch";
    record.BassesKW = "4";
    EXPECT_NE(Check_settings(record, scale), std::nullopt); // now the punch size counts
    record.Laser_power = "abc";                             // and the laser power no more
    record.L_poincon = "3";
    record.VitesseF_poin = "8000";
    EXPECT_EQ(Check_settings(record, scale), std::nullopt);
    record.Ldecoupe = "4,5"; // no number: refused by name, never read as 4
    ASSERT_NE(Check_settings(record, scale), std::nullopt);
    EXPECT_EQ(
        Check_settings(record, scale)->Message,
        "Hole size in X direction (Ldecoupe) is \"4,5\": it must be a number from 0.1 to 50 mm");
}

// Every numeric setting by one rule: a plain decimal number, blanks around it aside; and the
// machine type in any case.
TEST(Check_settings, numbers_as_typed_and_the_machine_type_in_any_case_are_taken) {
    // What counts is the form as well as the value: "1000" is taken here, while "1e3", the same
    // number, is refused in the first test. "-0" passes because it equals zero and so does not
    // fall below the range.
    for (const char *power : {"-0", "0", "+500", " 1000 ", "500.", ".5", "0500"}) {
        Reglages record;
        record.Laser_power = power;
        EXPECT_EQ(Check_settings(record, Scale_record{}), std::nullopt) << power;
    }
    // Only the first element names std::pair; the others are converted to the type deduced from
    // it, a const char * and a bool.
    for (const auto &[type, laser] :
         {std::pair{"laser", true}, {"LASER", true}, {"punch", false}, {"Punch", false}}) {
        Reglages record;
        record.Type_machine = type;
        // The record's own test, the values read from it and the check must agree on the machine.
        // If one of them compared case differently, a setting could be checked for one machine and
        // used for the other.
        EXPECT_EQ(record.Is_laser(), laser) << type;
        EXPECT_EQ(Read_values(record).Laser, laser) << type;
        EXPECT_EQ(Check_settings(record, Scale_record{}), std::nullopt) << type;
    }
}

// Holes before the roll's border, over the next track's or beyond the roll's width are
// refused naming the settings that put them there; holes that just fit are not.
TEST(Check_tracks, a_roll_whose_holes_leave_the_roll_or_overlap_is_refused) {
    // Shared by the laser and the punch rows. With the offset 6.3 and the spacing 4.2, track 1
    // ends at 6.3 + 2.5 = 8.8 mm and track 2 starts at 10.5 - 2.5 = 8 mm.
    const std::string wide =
        "the hole size in X direction (Ldecoupe) \"5\" is too wide for the rows of "
        "notes axis spacing (Dist_notes) \"4.2\"";
    // A hole reaches half its width to each side of its axis. The last of 29 tracks spaced 4.4 mm
    // ends at 6.3 + 28 × 4.4 + 1.5 = 131 mm and is refused, while 5 + 28 × 4 + 1.5 = 118.5 mm on a
    // roll of just that width is accepted, so the limits themselves are allowed. The first row
    // breaks the border rule and the overlap rule at once and expects the border to be reported.
    const struct {
        const char *What;
        void (*Scale)(Layout_harness &);
        const char *Machine;
        std::vector<Setting> Settings;
        std::string Message; // empty: the roll is generated
    } cases[] = {
        {"50 mm holes 0.5 mm apart",
         Built_in_width,
         "Laser",
         {{&Reglages::Dist_notes, "0.5"}, {&Reglages::Ldecoupe, "50"}},
         "The holes of track 1 would start at X -18.7 mm, before the roll's border: the first note "
         "axis "
         "offset (Talon) \"6.3\" must be at least half the hole size in X direction (Ldecoupe) "
         "\"50\""},
        {"laser cuts wider than the spacing",
         Built_in_width,
         "Laser",
         {{&Reglages::Ldecoupe, "5"}},
         "The holes of tracks 1 and 2 would overlap (track 1 is cut up to X 8.8 mm, track 2 from X "
         "8 mm): " +
             wide},
        {"a punch wider than the spacing",
         Built_in_width,
         "Punch",
         {{&Reglages::Ldecoupe, "5"}},
         "The holes of tracks 1 and 2 would overlap (track 1 is cut up to X 8.8 mm, track 2 from X "
         "8 mm): " +
             wide},
        {"Kestrow basses wider than their spacing",
         Kestrow,
         "Laser",
         {{&Reglages::BassesKW, "10"}},
         "The holes of tracks 1 and 2 would overlap (track 1 is cut up to X 15 mm, track 2 from X "
         "14 mm): the "
         "width of the 4 lower notes (BassesKW) \"10\" is too wide for the rows of notes axis "
         "spacing "
         "(Dist_notes) \"6\""},
        {"the last Kestrow bass over the first treble",
         Kestrow,
         "Laser",
         {{&Reglages::BassesKW, "9"}},
         "The holes of tracks 4 and 5 would overlap (track 4 is cut up to X 41.5 mm, track 5 from "
         "X 41 mm): "
         "the width of the 4 lower notes (BassesKW) \"9\" and the hole size in X direction "
         "(Ldecoupe) \"4\" "
         "are too wide for the rows of notes axis spacing (Dist_notes) \"6\""},
        {"spacing 100 from a 1000 mm offset",
         Built_in_width,
         "Laser",
         {{&Reglages::Dist_notes, "100"}, {&Reglages::Talon, "1000"}},
         "The holes of track 29 would end at X 3801.5 mm, beyond the roll's width of 127.33 mm: "
         "with the "
         "first note axis offset (Talon) \"1000\" and the rows of notes axis spacing (Dist_notes) "
         "\"100\", "
         "the 29 tracks of the scale Varnel 27-29 do not fit on the roll"},
        {"a punch spacing a little too wide",
         Built_in_width,
         "Punch",
         {{&Reglages::Dist_notes, "4.4"}},
         "The holes of track 29 would end at X 131 mm, beyond the roll's width of 127.33 mm: with "
         "the first "
         "note axis offset (Talon) \"6.3\" and the rows of notes axis spacing (Dist_notes) "
         "\"4.4\", the 29 "
         "tracks of the scale Varnel 27-29 do not fit on the roll"},
        {"51 tracks 100 mm apart on a 50 mm roll",
         [](Layout_harness &h) { Personal_scale(h, 50, 51); },
         "Laser",
         {{&Reglages::Talon, "6.5"}, {&Reglages::Dist_notes, "100"}},
         "The holes of track 51 would end at X 5008 mm, beyond the roll's width of 50 mm: with the "
         "first "
         "note axis offset (Talon) \"6.5\" and the rows of notes axis spacing (Dist_notes) "
         "\"100\", the 51 "
         "tracks of the scale wide do not fit on the roll"},
        {"laser cuts touching each other",
         Built_in_width,
         "Laser",
         {{&Reglages::Ldecoupe, "4.2"}},
         ""},
        {"a cut from the border itself", Built_in_width, "Laser", {{&Reglages::Talon, "1.5"}}, ""},
        {"Kestrow basses touching", Kestrow, "Laser", {{&Reglages::BassesKW, "8"}}, ""},
        {"a last hole ending on the roll's edge",
         [](Layout_harness &h) { Personal_scale(h, 118.5, 29); },
         "Laser",
         {{&Reglages::Talon, "5"}, {&Reglages::Dist_notes, "4"}},
         ""},
        {"a scale without a width",
         [](Layout_harness &) {},
         "Laser",
         {{&Reglages::Dist_notes, "100"}},
         ""},
    };
    for (const auto &c : cases) {
        Layout_harness h;
        // The scale comes first because the Kestrow and personal helpers also write to the record;
        // run later, Kestrow would put BassesKW and Dist_notes back over the row's values.
        c.Scale(h);
        h.Record.Type_machine = c.Machine;
        for (const Setting &s : c.Settings)
            h.Record.*s.Field = s.Text;
        // The pitch depends on the scale. One note is enough even where the message names track 29
        // or 51, because the check goes by the tracks of the scale and not by the holes of the
        // piece.
        h.Note(0, 1000, h.Scale.Standard_KW ? 53 : 57);
        const Generation_result result = h.Generate();
        if (c.Message.empty()) {
            EXPECT_EQ(result.Code, Code_generation::Ok) << c.What << ": " << result.Message;
            continue;
        }
        EXPECT_EQ(result.Code, Code_generation::Setting_out_of_range) << c.What;
        // The generation adds this ending to the text of the check, whereas the direct call to
        // Check_settings further down must return the same text without it.
        EXPECT_EQ(result.Message, c.Message + "; no G-code generated, nothing to punch") << c.What;
        EXPECT_FALSE(h.State.Punch_button_enabled) << c.What;
        EXPECT_TRUE(h.State.Gcode_file.empty()) << c.What;
        EXPECT_EQ(Check_settings(h.Record, h.Scale)->Message, c.Message) << c.What;
    }
}

// The longest form of every line, with the settings at the ends of their ranges on a roll
// they still fit: no line holds more than the 79 characters Grbl keeps (a comment after ";"
// is not kept by Grbl), and the power is the number read.
TEST(Check_settings, the_extreme_settings_still_write_lines_grbl_can_hold) {
    // One set of limit values as typed. The last two members are not settings of the record: one
    // goes into the piece, the other is text expected in the file.
    struct Extremes {
        const char *Vitcarton, *Origin, *Talon, *Dist_notes, *Ldecoupe, *Vitesse, *Power;
        double Debut;               // the start mark
        const char *Origin_written; // the origin as the G92 line writes it
    };
    // The first row has to stay on the 5000 mm roll: the last axis lies near 1000 + 50 × 78.43 =
    // 4921.6 mm and half a hole adds 25. In the second, the offset 0.05 is exactly half the hole
    // size 0.1, so the first hole starts on the border. Its tiny origin must be written as a plain
    // 0.
    const Extremes cases[] = {
        {"999.999999999999", "1999.99999999999", "999.999999999999", "78.4313725490196",
         "49.9999999999999", "99999.9999999999", "999.999999999999", 9999998, "1999.99999999999"},
        {"1.00000000000001", Tiny.c_str(), "0.05", "0.5", "0.1", "1.00000000000001",
         "0.0000000000000000000000000000001", 0.000001, "0"},
    };
    for (const Extremes &e : cases)
        for (const char *machine : {"Laser", "Punch"})
            for (const char *mode : {"M3", "M4"}) {
                Layout_harness h;
                Personal_scale(h, 5000, 51);
                h.Record.Type_machine = machine;
                h.Record.Laser_mode = mode;
                h.Record.Gen_entete = "1";
                h.Record.Vitcarton = e.Vitcarton;
                // Both machines' origins are set, as are both speeds below, so the same row puts
                // whichever machine is running at its limits.
                h.Record.OrigineX = h.Record.OrigineX_poin = e.Origin;
                h.Record.Talon = e.Talon;
                h.Record.Dist_notes = e.Dist_notes;
                h.Record.Ldecoupe = e.Ldecoupe;
                h.Record.VitesseF = h.Record.VitesseF_poin = e.Vitesse;
                h.Record.Laser_power = e.Power;
                h.Record.L_poincon = "0.1";
                h.Piece.Marque_debut = e.Debut;
                h.Note(9999998, 9999999, 110); // the last track, at the end of the time field
                ASSERT_EQ(h.Generate().Code, Code_generation::Ok) << h.Messages.Text;
                const std::string text = h.File_text();
                std::istringstream file(text);
                // Lines end in CR LF and getline removes only the LF, so a line without a comment
                // is measured with its CR included. Where there is no semicolon, find returns npos
                // and substr keeps the whole line.
                for (std::string line; std::getline(file, line);)
                    EXPECT_LE(line.substr(0, line.find(';')).size(), 79u)
                        << machine << ": " << line;
                // The mode and power are looked for only with the laser; the punch still runs with
                // both modes for the line lengths and the origin.
                if (std::string(machine) == "Laser") {
                    const std::string power = Coordinate_text(Leading_number(e.Power));
                    EXPECT_NE(text.find(std::string(mode) + " S" + power + " ;"), std::string::npos)
                        << text.substr(0, 300);
                }
                // The line break in front and the " Y" behind pin the whole number. Without the
                // latter, an expected "0" would also match an origin written as 0.000001.
                EXPECT_NE(text.find(std::string("\r\nG92 X") + e.Origin_written + " Y"),
                          std::string::npos)
                    << text.substr(0, 300);
            }
}

// The power goes to Grbl as the number read, not as typed.
TEST(Check_settings, the_laser_power_is_written_as_the_number_read) {
    for (const auto &[typed, written] :
         {std::pair{"0500", "500"}, {"250.", "250"}, {"1000", "1000"}}) {
        Layout_harness h;
        h.Record.Laser_power = typed;
        h.Note(0, 100, 57);
        ASSERT_EQ(h.Generate().Code, Code_generation::Ok) << typed;
        // The number must appear twice, in the S word and in the comment behind it, and the line
        // breaks at both ends make this a match of the complete line. For "250." a leftover
        // decimal point in either place would fail it.
        EXPECT_NE(h.File_text().find(std::string("\r\nM3 S") + written + " ;Laser power " +
                                     written + ". M3 = constant power\r\n"),
                  std::string::npos)
            << typed;
    }
}
