/*
 * Generates small pieces through the harness and compares the G-code file, the report and the
 * state left for punching with values worked out by hand. At the speed most tests keep, 60 mm/s, a
 * time in ms becomes a Y in mm when multiplied by 0.06, which is where the expected coordinates
 * come from. The tests of success read the file back through the path kept in the state. Those of
 * refusal first make a roll ready, or set the state as if one were, and then check that nothing of
 * it is still offered for punching.
 */
#include "Layout_harness.h"
#include "common/Numbers.h"
#include "layout/Write_gcode.h"
#include "tests/support/Small_disk.h"

using namespace tamvik;

namespace {

// Splits a text at its CR LF pairs. What follows the last pair is dropped, so a file whose last
// line lacks its line end seems one line short: "a\r\nb" gives just "a". An empty line is kept as
// an empty string.
std::vector<std::string> Lines(const std::string &text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// Compares whole lines, so "G0 X13.2 Y60" is not found in "G0 X13.2 Y600", as a plain search in
// the text would have it.
bool Has_line(const std::string &text, const std::string &line) {
    const auto lines = Lines(text);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

} // namespace

TEST(Write_gcode, writes_the_laser_and_punch_examples_byte_for_byte) {
    const struct {
        const char *machine;
        // End of the note in ms; it starts at 1000, which is Y60. The laser note ends at 1200, so
        // its contour runs to Y72. The punch note ends at 1040, or 62.4 mm, short enough for a
        // single strike, placed 1.5 mm after the start of the hole and at X14.7, the middle of the
        // laser's 13.2 to 16.2.
        int fin;
        std::string file;
    } cases[] = {
        {"Laser", 1200,
         ";Laser gcode of the file : piece.mid\r\n"
         "$HX ;X origin search\r\n"
         "G92 X15 Y0 Z-1 ;Homing position at 15 mm from X origin\r\n"
         "M4 S1000 ; M4 = Adaptative power according to speed up to 1000max\r\n"
         "G0 X13.2 Y60\r\n"
         "G1 X16.2 F955\r\n"
         "G1 Y72 F955\r\n"
         "G1 X13.2 F955\r\n"
         "G1 Y60 F955\r\n"
         "G0 M5 S0\r\n"},
        {"Punch", 1040,
         ";Punch gcode of the file : piece.mid\r\n"
         "$HX ;X origin search\r\n"
         "G92 X15 Y0 Z-1 ;Homing position at 15 mm from X origin\r\n"
         "M3 S1000 F955\r\n"
         "G0 X14.7 Y61.5\r\n"
         "G1 Z1\r\n"
         "G0 M5 S0\r\n"},
    };
    for (const auto &c : cases) {
        Layout_harness h;
        h.Record.Type_machine = c.machine;
        // Set for both machines, though the punch file is expected to start with M3 all the same:
        // the laser mode has no say there.
        h.Record.Laser_mode = "M4";
        h.Note(1000, c.fin, 50);
        ASSERT_EQ(h.Generate().Code, Code_generation::Ok);
        EXPECT_EQ(h.State.Gcode_file, h.Context.Gcode_folder + "piece.mid.gcode");
        EXPECT_EQ(h.File_text(), c.file) << c.machine;
        EXPECT_TRUE(h.State.Punch_button_enabled);
    }
}

TEST(Write_gcode, header_follows_the_homing_box_and_the_exact_laser_mode) {
    // The mode is matched with its case: "m3" is not "M3" and gets the M4 line. With Gen_entete at
    // "0" the two homing lines disappear and the rest of the header stays.
    const struct {
        const char *Gen_entete, *Laser_mode;
        std::vector<std::string> head;
    } cases[] = {
        {"0",
         "M3",
         {";Laser gcode of the file : piece.mid", "M3 S1000 ;Laser power 1000. M3 = constant power",
          "G0 X13.2 Y60"}},
        {"1",
         "m3",
         {";Laser gcode of the file : piece.mid", "$HX ;X origin search",
          "G92 X15 Y0 Z-1 ;Homing position at 15 mm from X origin",
          "M4 S1000 ; M4 = Adaptative power according to speed up to 1000max"}},
    };
    for (const auto &c : cases) {
        Layout_harness h;
        h.Record.Gen_entete = c.Gen_entete;
        h.Record.Laser_mode = c.Laser_mode;
        h.Note(1000, 1200, 50);
        ASSERT_EQ(h.Generate().Code, Code_generation::Ok);
        const auto lines = Lines(h.File_text());
        // Without this guard a shorter file would send the end iterator below past the end of the
        // vector.
        ASSERT_GE(lines.size(), c.head.size());
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + c.head.size()), c.head);
    }
}

TEST(Write_gcode, marks_limit_the_holes_and_name_the_between_marks_file) {
    // The holes start at Y60 and Y180. A start mark of 2500 ms puts the origin at 2500 * 0.06 =
    // 150 mm and drops the first hole. An end mark of 3000 ms drops the hole that starts right on
    // it, so the roll then ends with the first note, at 1100 * 0.06 = 66 mm.
    const struct {
        double debut, fin;
        std::string g92, roll;
    } cases[] = {
        {2500, Marque_fin_unset,
         "G92 X15 Y150 Z-1 ;Homing position at 15 mm from X origin and at 150 mm from roll "
         "begining",
         "Roll length : 0.030 m"},
        {0, 3000, "G92 X15 Y0 Z-1 ;Homing position at 15 mm from X origin",
         "Roll length : 0.066 m"},
    };
    for (const auto &c : cases) {
        Layout_harness h;
        h.Note(1000, 1100, 50);
        h.Note(3000, 3100, 50);
        ASSERT_EQ(h.Generate().Code, Code_generation::Ok);
        const std::string full = h.File_text();
        // The roll view's marks: the kept hole lists and cutting order are written again.
        h.Piece.Marque_debut = c.debut;
        h.Piece.Marque_fin = c.fin;
        // With the events gone, holes in the second file cannot have been laid out anew from them.
        h.Liste_tran.Clear();
        h.Messages.Text.clear();
        ASSERT_EQ(Genere_gcode(h.Context, Mode_generation::Keep_order).Code, Code_generation::Ok);
        EXPECT_EQ(h.State.Gcode_file, h.Context.Gcode_folder + "piece.mid_between marks.gcode");
        const std::string text = h.File_text();
        EXPECT_TRUE(Has_line(text, c.g92)) << text;
        // Each comparison covers both rows: the hole must be there in one and absent in the other.
        EXPECT_EQ(Has_line(text, "G0 X13.2 Y60"), c.debut == 0);
        EXPECT_EQ(Has_line(text, "G0 X13.2 Y180"), c.fin == Marque_fin_unset);
        EXPECT_NE(h.Messages.Text.find(c.roll + "\r\n"), std::string::npos) << h.Messages.Text;
        // The file between marks has a name of its own, so the full one must still hold the same
        // bytes after it.
        std::ifstream untouched(h.Context.Gcode_folder + "piece.mid.gcode", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(untouched), {}), full);
    }
}

TEST(Write_gcode, an_unset_end_mark_keeps_the_end_of_a_twelve_minute_piece) {
    Layout_harness h;
    for (int minute = 0; minute <= 12; ++minute)
        h.Note(minute * 60000, minute * 60000 + 100, 50);
    ASSERT_EQ(h.Generate().Code, Code_generation::Ok);
    const auto lines = Lines(h.File_text());
    // Guards the unsigned subtraction below, which would wrap round on a shorter file.
    ASSERT_GE(lines.size(), 7u);
    // The file ends with the last contour and the laser-off line: one G0 to the corner, four G1
    // and the G0 M5, so the sixth line from the end tells where the last hole starts. 720000 ms is
    // 43200 mm.
    EXPECT_EQ(lines[lines.size() - 6], "G0 X13.2 Y43200");
    EXPECT_DOUBLE_EQ(h.State.Longueur_roll_mm, Mm_on_roll(12 * 60000 + 100, 60));
    // The largest zoom shrinks as the roll grows: a roll half as long zooms twice as far.
    Layout_harness half;
    // One note that ends at 360050 ms, half of 720100, so the roll measures 21603 mm against
    // 43206.
    half.Note(0, (12 * 60000 + 100) / 2, 50);
    ASSERT_EQ(half.Generate().Code, Code_generation::Ok);
    EXPECT_DOUBLE_EQ(half.State.Zoom_max, 2 * h.State.Zoom_max);
}

// Each note is 20 ms, or 1.2 mm, and takes one strike. The header declares the head at Z-1, so the
// first strike must go to Z1 and each later one to the side opposite the last. If the side were
// chosen afresh for each hole, a strike could ask for the position the head is already in and
// punch nothing.
TEST(Write_gcode, punch_strikes_alternate_over_the_whole_file) {
    Layout_harness h;
    h.Record.Type_machine = "Punch";
    h.Note(0, 20, 50);
    h.Note(100, 120, 50);
    h.Note(200, 220, 50);
    ASSERT_EQ(h.Generate().Code, Code_generation::Ok);
    std::vector<std::string> strikes;
    for (const std::string &line : Lines(h.File_text()))
        if (line.rfind("G1 Z", 0) == 0)
            strikes.push_back(line);
    EXPECT_EQ(strikes, (std::vector<std::string>{"G1 Z1", "G1 Z-1", "G1 Z1"}));
    EXPECT_EQ(h.State.Nb_coups, 3);
}

TEST(Write_gcode, reports_in_the_user_locale_while_g_code_keeps_the_point) {
    Layout_harness h;
    h.Locale.Separator = ",";
    // A value with decimals, so that a comma slipping into the file would show, both in the G92
    // command and in the comment after it.
    h.Record.OrigineX = "74.04";
    h.Note(1000, 1200, 50);
    ASSERT_EQ(h.Generate().Code, Code_generation::Ok);
    EXPECT_TRUE(
        Has_line(h.File_text(), "G92 X74.04 Y0 Z-1 ;Homing position at 74.04 mm from X origin"));
    EXPECT_TRUE(Has_line(h.File_text(), "G0 X13.2 Y60"));
    // The contour measures 3 + 12 + 3 + 12 = 30 mm, hence 0,03 m, and the note ends at 72 mm,
    // hence 0,072 m. The whole report is compared, so a line added to it or moved has to be
    // changed here too.
    EXPECT_EQ(h.Messages.Text, "Travel optimizing (Width : 7)\r\n"
                               "   - Cuttings length : 0,03 m\r\n"
                               "   - Overall length between holes : 0,06 m\r\n"
                               "Roll length : 0,072 m\r\n"
                               "Estimated punch duration : 00:00:06\r\n"
                               "Ready to punch\r\n"
                               "\r\n");
}

TEST(Write_gcode, roll_length_and_duration_patterns) {
    // At the 100 mm/s set below, 95000 ms is 9500 mm and 122500 ms is 12250 mm. In the punch row
    // each note is 2 mm long and takes one strike, so 1200 * 0.5 s makes 600 s.
    const struct {
        const char *machine;
        int notes, debut, fin;
        std::string line;
    } cases[] = {
        {"Laser", 1, 94000, 95000, "Roll length : 9.500 m"},
        {"Laser", 1, 121500, 122500, "Roll length : 12.250 m"},
        // 1200 strikes at the measured 0.5 s each.
        {"Punch", 1200, 0, 20, "Estimated punch duration : 00:10:00"},
    };
    for (const auto &c : cases) {
        Layout_harness h;
        h.Record.Type_machine = c.machine;
        h.Record.Vitcarton = "100";
        h.Record.Lgponts = "0";
        h.Record.duree_trou_poincon = "0.5";
        for (int k = 0; k < c.notes; ++k)
            h.Note(c.debut + 100 * k, c.fin + 100 * k, 50);
        ASSERT_EQ(h.Generate().Code, Code_generation::Ok);
        EXPECT_NE(h.Messages.Text.find(c.line + "\r\n"), std::string::npos) << h.Messages.Text;
    }
    // Seconds are rounded before they are split into fields, so 3599.6 becomes 3600 and reads
    // 01:00:00, not 00:59:60. A half goes to the even number: 5.5 gives 6 and 4.5 gives 4. Days
    // appear from 86400 s on: 884 hours are 36 days and 20 hours, and 289 s are 4 min 49 s. A
    // negative duration reads as zero.
    const struct {
        double seconds;
        const char *text;
    } durations[] = {{600, "00:10:00"},
                     {86461, "1 day 00:01:01"},
                     {5.5, "00:00:06"},
                     {4.5, "00:00:04"},
                     {3599.6, "01:00:00"},
                     {86399.4, "23:59:59"},
                     {884 * 3600 + 289, "36 days 20:04:49"},
                     {-5, "00:00:00"}};
    for (const auto &d : durations)
        EXPECT_EQ(Duration_hhmmss(d.seconds), d.text) << d.seconds;
}

TEST(Write_gcode, the_file_title_stays_a_plain_comment) {
    // Each line-end character turns into one space, hence the two after "evil"; kept as it was, it
    // would end the comment and make a command of "G0 X0". Accented letters lose their accent, and
    // another character becomes one underscore however many bytes it has, as the three-byte
    // apostrophe shows.
    const struct {
        const char *title, *comment;
    } cases[] = {
        {"evil\r\nG0 X0\n.mid", ";Laser gcode of the file : evil  G0 X0 .mid"},
        // Bytes Grbl acts on even inside a comment: "\xC3\x84" holds 0x84, a safety-door stop.
        {"\xC3\x84rger!~?.mid", ";Laser gcode of the file : Arger___.mid"},
        {"l\xE2\x80\x99\xC3\xA9t\xC3\xA9.mid", ";Laser gcode of the file : l_ete.mid"},
    };
    for (const auto &c : cases) {
        Layout_harness h;
        h.Piece.File_title = c.title;
        h.Note(1000, 1200, 50);
        ASSERT_EQ(h.Generate().Code, Code_generation::Ok);
        const auto lines = Lines(h.File_text());
        EXPECT_EQ(lines[0], c.comment);
        // The homing line right after the title shows that the title took one line and no more.
        EXPECT_EQ(lines[1], "$HX ;X origin search");
    }
}

// A roll without a hole to cut writes no file (no laser-on line), leaves Punch disabled and
// says why.
TEST(Write_gcode, a_roll_without_a_hole_is_nothing_to_punch) {
    // The reasons tell apart a piece without notes, notes that are on no track, and marks that
    // leave out the holes there are. The track count is quoted as it was read: "-5" stays -5,
    // while "nan" reads as 0.
    const struct {
        const char *name;
        std::function<void(Layout_harness &)> piece;
        std::string reason;
    } cases[] = {
        {"no note", [](Layout_harness &h) { h.Tempo(500000); },
         "no note was read from /music/piece.mid"},
        {"every note off the scale", [](Layout_harness &h) { h.Note(0, 100, 20); },
         "none of the 1 notes is on a track of the scale Varnel 27-29 (29 tracks)"},
        {"no track",
         [](Layout_harness &h) {
             h.Record.nb_notes = "0";
             h.Note(0, 100, 57);
         },
         "none of the 1 notes is on a track of the scale Varnel 27-29 (0 tracks)"},
        {"a negative track count",
         [](Layout_harness &h) {
             h.Record.nb_notes = "-5";
             h.Note(0, 100, 57);
         },
         "none of the 1 notes is on a track of the scale Varnel 27-29 (-5 tracks)"},
        {"a track count that is no number",
         [](Layout_harness &h) {
             h.Record.nb_notes = "nan";
             h.Note(0, 100, 57);
         },
         "none of the 1 notes is on a track of the scale Varnel 27-29 (0 tracks)"},
        {"marks around no hole",
         [](Layout_harness &h) {
             // The hole ends at 100 ms and the start mark is at 500, so the layout finds a hole
             // but none is left to write.
             h.Note(0, 100, 57);
             h.Piece.Marque_debut = 500;
         },
         "no hole lies between the marks"},
    };
    for (const auto &c : cases) {
        Layout_harness h;
        h.Piece.Fichier_midi = "/music/piece.mid";
        // Stands for an earlier roll that was ready to punch; the checks below want both values
        // reset, or the operator could punch the old file in place of this piece.
        h.State.Punch_button_enabled = true;
        h.State.Gcode_file = "previous.gcode";
        c.piece(h);
        const Generation_result result = h.Generate();
        EXPECT_EQ(result.Code, Code_generation::Without_note) << c.name;
        EXPECT_EQ(result.Message, "Nothing to punch: " + c.reason) << c.name;
        // Searched for, not compared whole, because other lines, such as the warning about notes
        // off the scale, may come before the reason.
        EXPECT_NE(h.Messages.Text.find(result.Message + "\r\n"), std::string::npos)
            << h.Messages.Text;
        EXPECT_EQ(h.Messages.Text.find("Ready to punch"), std::string::npos) << c.name;
        EXPECT_FALSE(h.State.Punch_button_enabled) << c.name;
        EXPECT_TRUE(h.State.Gcode_file.empty()) << c.name;
        // Both names are looked for, since the row with a mark would write under the second one.
        EXPECT_FALSE(std::filesystem::exists(h.Context.Gcode_folder + "piece.mid.gcode")) << c.name;
        EXPECT_FALSE(
            std::filesystem::exists(h.Context.Gcode_folder + "piece.mid_between marks.gcode"))
            << c.name;
    }
}

TEST(Write_gcode, a_failed_generation_says_why_and_leaves_nothing_to_punch) {
    const struct {
        const char *name;
        std::function<void(Layout_harness &)> spoil;
        Code_generation code;
        // A function and not a text, because the path in the message depends on the folder of the
        // harness, which exists only once the loop runs.
        std::function<std::string(Layout_harness &)> message;
    } cases[] = {
        {"folder blocked by a file",
         [](Layout_harness &h) {
             // A plain file stands where a parent folder should be, so the folder under it cannot
             // be made, and the system's reason is "Not a directory".
             std::ofstream(h.Root / "blocker") << "x";
             h.Context.Gcode_folder = (h.Root / "blocker" / "Temp").string() + "/";
         },
         Code_generation::File_refused,
         [](Layout_harness &h) {
             return "G-code: The file " + h.Context.Gcode_folder +
                    "piece.mid.gcode could not be written (Not a directory); the previous file "
                    "is kept; nothing to punch\r\n";
         }},
        {"roll speed 0", [](Layout_harness &h) { h.Record.Vitcarton = "0"; },
         Code_generation::Zero_speed,
         [](Layout_harness &) {
             return std::string(
                 "Roll speed (Vitcarton) is \"0\": it must be a number from 1 to 1000 mm/s; "
                 "no G-code generated, nothing to punch\r\n");
         }},
    };
    for (const auto &c : cases) {
        Layout_harness h;
        h.Note(1000, 1200, 50);
        ASSERT_EQ(h.Generate().Code, Code_generation::Ok);
        ASSERT_TRUE(h.State.Punch_button_enabled);
        h.Messages.Text.clear();
        c.spoil(h);
        const Generation_result result = h.Generate();
        EXPECT_EQ(result.Code, c.code) << c.name;
        // Built after the spoiling, which changes the folder that the message names.
        const std::string expected = c.message(h);
        const std::string &text = h.Messages.Text;
        // The message must end the report, whatever the layout wrote before it. The size is tested
        // first: with a shorter report the subtraction would wrap round and compare would throw.
        EXPECT_TRUE(text.size() >= expected.size() &&
                    text.compare(text.size() - expected.size(), expected.size(), expected) == 0)
            << c.name << ": " << text;
        EXPECT_EQ(text.find("Ready to punch"), std::string::npos) << c.name;
        EXPECT_FALSE(h.State.Punch_button_enabled) << c.name;
        EXPECT_TRUE(h.State.Gcode_file.empty()) << c.name;
    }
}

// On a full disk the new file is not written and the previous good one stays whole.
TEST(Write_gcode, a_full_disk_keeps_the_previous_file_whole) {
    Layout_harness h;
    {
        // 32 KiB holds the first file, a few hundred bytes for one note, but not the second.
        test::Small_disk disk(h.Context.Gcode_folder, 32 * 1024);
        h.Note(1000, 1200, 50);
        ASSERT_EQ(h.Generate().Code, Code_generation::Ok);
        // Content and path are copied now, because a refused generation empties the file name in
        // the state.
        const std::string good = h.File_text();
        const std::string path = h.State.Gcode_file;
        for (int k = 0; k < 2000; ++k) // about 200 kB of G-code
            h.Note(2000 + 300 * k, 2200 + 300 * k, 50 + k % 20);
        h.Messages.Text.clear();
        const Generation_result result = h.Generate();
        EXPECT_EQ(result.Code, Code_generation::File_refused);
        EXPECT_EQ(h.Messages.Text.find("Ready to punch"), std::string::npos);
        // The search stops at the opening bracket: the system's own wording of the reason is left
        // open.
        EXPECT_NE(h.Messages.Text.find("G-code: The file " + path + " could not be written ("),
                  std::string::npos)
            << h.Messages.Text;
        EXPECT_FALSE(h.State.Punch_button_enabled);
        std::ifstream file(path, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), good);
        // The previous file must be the one entry in the folder, so a partly written file under
        // another name would be caught too.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(h.Context.Gcode_folder), {}), 1)
            << "no temporary file is left";
    }
}

// A name length of 0 stands for no piece loaded. The generation then stops after it has read the
// settings, hence the speed of 80, which differs from the usual 60 and proves the reading. The
// note in the event list is not laid out, and neither a message nor the folder is made.
TEST(Write_gcode, without_a_piece_only_the_parameters_are_read) {
    Layout_harness h;
    h.Piece.Longueur_nom = 0;
    h.Record.Vitcarton = "80";
    h.Note(1000, 1200, 50);
    EXPECT_EQ(h.Generate().Code, Code_generation::Without_piece);
    EXPECT_EQ(h.State.Parameters.Vitesse_carton, 80);
    EXPECT_TRUE(h.State.List_GC_Ycroissant.empty());
    EXPECT_TRUE(h.Messages.Text.empty());
    EXPECT_FALSE(std::filesystem::exists(h.Context.Gcode_folder));
}
