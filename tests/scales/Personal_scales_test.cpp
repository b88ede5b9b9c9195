/*
 * Drives personal scale files from text on disk to the settings, scale record and message they
 * produce. Most tests write a file into a scratch folder, choose it by its name without extension,
 * and compare what Applique_standard left behind. The settings, dialog, scale and messages last
 * for a whole test, so a refused file is judged against the state the scale picked before it left
 * there, and messages are cleared before the pick whose text is compared. Other tests cover the
 * folder listing, the search for a comment in a line and the roll width.
 */
#include "platform/fake/Fakes.h"
#include "scales/Personal_scales.h"
#include "tests/support/Temporary_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

using namespace tamvik;
using tamvik::test::Temporary_folder;

namespace {

// A documents folder of its own with the scale folder below it, and the scale data of a
// main window where the Varnel scale is applied.
struct Personal_fixture : ::testing::Test {
    // Must stay the first member: members are initialised in declaration order and the folder path
    // below is built from it.
    Temporary_folder documents;
    // Two levels below the documents folder, which is why the name "../../outside" in a later test
    // points exactly into that folder.
    std::string folder = (documents.Path() / "Tamvik" / "Instruments").string();
    // Declared before the dialog, which is constructed from it.
    Reglages record;
    Form2 dialog{record, {}};
    Scale_record scale;
    Fake_messages messages;

    // The folder has to exist before the first Write, since an ofstream creates no directories.
    // The message of the opening Pick is cleared so that a test sees only the text of its own
    // picks.
    Personal_fixture() {
        std::filesystem::create_directories(folder);
        Pick(Varnel_name);
        messages.Text.clear();
    }
    // Binary mode keeps CR and LF exactly as the test gives them. The file is truncated on
    // opening, so a name can be reused in a loop, and the temporary stream closes at the end of
    // the statement, so the text is on disk before the next Pick reads it.
    void Write(const std::string &file_name, const std::string &text) {
        std::ofstream(std::filesystem::path(folder) / file_name, std::ios::binary) << text;
    }
    // The dialog must receive the name first: Applique_standard has no name parameter and can
    // learn the choice only through the dialog.
    Standard_playback Pick(const std::string &name, std::string_view separator = ".") {
        dialog.Standard_Change(name);
        return Applique_standard(folder, dialog, record, scale, messages, separator);
    }
};

// The example file of a three-track scale, lines ended by CR LF.
std::string Lines(std::initializer_list<const char *> lines) {
    std::string text;
    for (const char *line : lines)
        text += std::string(line) + "\r\n";
    return text;
}

// The order of the values is fixed: speed, width, first-track offset, spacing, fold, track count,
// then one note per track. The blank before the 3 is needed, because the first character of the
// count's line is not read; "29 // tracks" in the first column is refused below.
const std::initializer_list<const char *> Example = {"// my scale",
                                                     "// values in mm",
                                                     "60 // roll speed mm/s",
                                                     "120 // roll width",
                                                     "6.5 // first track",
                                                     "4.5 // spacing",
                                                     "150 // fold",
                                                     " 3 // tracks",
                                                     "60",
                                                     "62",
                                                     "64"};

// Gives consecutive notes, so none is repeated: Notes(55) runs from 40 to 94 and Notes(40, 87)
// from 87 to 126. All of them stay within 0 to 127, which leaves the track count as the only fault
// in the case with 55 tracks.
std::string Notes(int count, int first = 40) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += std::to_string(first + i) + "\r\n";
    return text;
}

} // namespace

// Blanks before the comment count, a line without a comment gives its whole length, and a single
// slash starts no comment: in "1 / 2 //" the six characters before the double slash are counted.
TEST(rang_commentaire, counts_the_characters_before_the_comment) {
    EXPECT_EQ(rang_commentaire("60 // speed"), 3);
    EXPECT_EQ(rang_commentaire("// all comment"), 0);
    EXPECT_EQ(rang_commentaire("4.5"), 3);
    EXPECT_EQ(rang_commentaire(""), 0);
    EXPECT_EQ(rang_commentaire("1 / 2 //"), 6);
}

TEST_F(Personal_fixture, scale_files_are_read_line_by_line) {
    // The settings are expected as text in plain form, whatever the file's notation: 6e1 is stored
    // as "60" and 4.5e0 as "4.5", while the fold 160.75 keeps its fraction.
    const struct {
        const char *What;
        std::string Text;
        const char *Vitcarton, *Talon, *Dist_notes, *longueur_pli, *nb_notes;
        std::vector<int16_t> Notes;
        double Largeur;
    } cases[] = {
        {"the example", Lines(Example), "60", "6.5", "4.5", "150", "3", {60, 62, 64}, 120},
        {"blanks and tabs around values, comments after them, blank lines after the notes",
         Lines({"// top", "\t60\t// speed", "120", "  6.5  ", "4.5", "150", " 2 // tracks", "60",
                "62", "", "// the end", "   "}),
         "60",
         "6.5",
         "4.5",
         "150",
         "2",
         {60, 62},
         120},
        {"a track count after a tab, a whole note written with a point",
         Lines({"60", "120", "6.5", "4.5", "0", "\t2", "60.0", "1.27e2"}),
         "60",
         "6.5",
         "4.5",
         "0",
         "2",
         {60, 127},
         120},
        {"exponents and a plus sign",
         Lines({"6e1", "+120", "6.5", "4.5e0", "150", " 1", "0"}),
         "60",
         "6.5",
         "4.5",
         "150",
         "1",
         {0},
         120},
        {"LF line ends and a ragged fold",
         "60\n120\n6.5\n4.5\n160.75\n 1\n66\n",
         "60",
         "6.5",
         "4.5",
         "160.75",
         "1",
         {66},
         120},
    };
    for (const auto &c : cases) {
        // Going back to Varnel before each case keeps values read in the previous case from
        // passing as this one's.
        Pick(Varnel_name);
        messages.Text.clear();
        Write("mine.txt", c.Text);
        const Standard_playback result = Pick("mine");
        EXPECT_EQ(result.Code, Code_personal_standard::Lu) << c.What << ": " << result.Message;
        EXPECT_EQ(record.Vitcarton, c.Vitcarton) << c.What;
        EXPECT_EQ(dialog.Inputs().Vitcarton, c.Vitcarton) << c.What;
        EXPECT_EQ(record.Talon, c.Talon) << c.What;
        EXPECT_EQ(record.Dist_notes, c.Dist_notes) << c.What;
        EXPECT_EQ(record.longueur_pli, c.longueur_pli) << c.What;
        EXPECT_EQ(record.nb_notes, c.nb_notes) << c.What;
        // Compares only the notes the case lists; that the tracks beyond them are emptied is
        // checked in a later test.
        for (size_t i = 0; i < c.Notes.size(); ++i)
            EXPECT_EQ(scale.Notes_standard[i], c.Notes[i]) << c.What << " track " << i;
        EXPECT_DOUBLE_EQ(scale.Largeur_carton, c.Largeur) << c.What;
        // The drawing scale is derived from the width: 382 / 120 gives about 3.18.
        EXPECT_DOUBLE_EQ(scale.Echelle_largeur, 382 / c.Largeur) << c.What;
        EXPECT_FALSE(scale.Standard_KW) << c.What;
        EXPECT_EQ(record.Ldecoupe, "3") << c.What; // not part of a scale file
        EXPECT_EQ(messages.Text, "Standard : mine\r\n") << c.What;
    }
}

TEST_F(Personal_fixture, the_fold_and_the_count_use_the_locale_separator) {
    Write("comma.txt", Lines({"60", "120", "6.5", "4.5", "150.5", " 1", "60"}));
    // The file is written with a point and the comma is passed to Pick alone, so "150.5" in the
    // file has to come out as "150,5" in the fold setting.
    Pick("comma", ",");
    EXPECT_EQ(record.longueur_pli, "150,5");
    EXPECT_EQ(record.Talon, "6.5"); // the dimensions always with "."
}

// A damaged file is refused whole, naming its line and the fault; nothing of it is taken and
// the scale applied before stays, whichever it is.
TEST_F(Personal_fixture, damaged_files_are_refused_with_their_line_and_the_scale_before_stays) {
    const struct {
        const char *What;
        std::string Text;
        const char *Says; // after "is damaged, "
    } cases[] = {
        {"an empty file", "", "line 1: the file is empty"},
        {"only comments", Lines({"// nothing", "// else"}),
         "line 3: the file ends where the roll speed (mm/s) was expected"},
        {"it ends inside the values", Lines({"60", "120", "6.5"}),
         "line 4: the file ends where the track spacing (mm) was expected"},
        {"no track count", Lines({"60", "120", "6.5", "4.5", "150"}),
         "line 6: the file ends where the track count was expected"},
        {"too few tracks listed", Lines({"60", "120", "6.5", "4.5", "150", " 3", "60", "62"}),
         "line 9: the file ends after 2 of the 3 notes the track count (line 6) declares"},
        {"a blank line among the notes",
         Lines({"60", "120", "6.5", "4.5", "150", " 3", "60", "", "64"}),
         "line 8: the note of track 1 is missing"},
        {"too many tracks listed",
         Lines({"60", "120", "6.5", "4.5", "150", " 2", "60", "62", "64"}),
         "line 9: \"64\" comes after the 2 notes the track count (line 6) declares"},
        {"55 tracks", Lines({"60", "120", "6.5", "4.5", "150", " 55"}) + Notes(55),
         "line 6: the track count \"55\" must be a whole number from 1 to 51"},
        {"no track", Lines({"60", "120", "6.5", "4.5", "150", " 0"}),
         "line 6: the track count \"0\" must be a whole number from 1 to 51"},
        {"a track count in the first column",
         Lines({"60", "120", "6.5", "4.5", "150", "29 // tracks"}) + Notes(29),
         "line 6: the track count \"29\" must follow a blank: the first character of its line is "
         "not read"},
        {"a decimal comma", Lines({"60", "120", "6.5", "4,5", "150", " 1", "60"}),
         "line 4: the track spacing (mm) \"4,5\" is not a number (\".\" is the decimal point)"},
        {"a word for a number", Lines({"60", "wide", "6.5", "4.5", "150", " 1", "60"}),
         "line 2: the roll width (mm) \"wide\" is not a number"},
        {"a comment line among the values",
         Lines({"// top", "60", "120", "// offset", "4.5", "150", " 1", "60"}),
         "line 4: the first-track offset (mm) is missing"},
        {"a roll width of 0", Lines({"60", "0", "6.5", "4.5", "150", " 1", "60"}),
         "line 2: the roll width (mm) \"0\" must be a number from 10 to 5000"},
        {"a negative roll width", Lines({"60", "-120", "6.5", "4.5", "150", " 1", "60"}),
         "line 2: the roll width (mm) \"-120\" must be a number from 10 to 5000"},
        {"a width that makes the drawing scale infinite",
         Lines({"60", "1e-308", "1", "1", "1", " 1", "1"}),
         "line 2: the roll width (mm) \"1e-308\" must be a number from 10 to 5000"},
        {"a roll speed of 0", Lines({"0", "120", "6.5", "4.5", "150", " 1", "60"}),
         "line 1: the roll speed (mm/s) \"0\" must be a number from 1 to 1000"},
        {"a number past a double", Lines({"60", "120", "6.5", "1e400", "150", " 1", "60"}),
         "line 4: the track spacing (mm) \"1e400\" is not a number"},
        {"a negative fold", Lines({"60", "120", "6.5", "4.5", "-1", " 1", "60"}),
         "line 5: the fold length (mm) \"-1\" must be a number from 0 to 2000"},
        {"a note with a fraction", Lines({"60", "120", "6.5", "4.5", "150", " 2", "60", "61.5"}),
         "line 8: the note of track 1 \"61.5\" must be a whole number from 0 to 127"},
        {"a note past MIDI", Lines({"60", "120", "6.5", "4.5", "150", " 2", "61", "1e9"}),
         "line 8: the note of track 1 \"1e9\" must be a whole number from 0 to 127"},
        {"a note on two tracks",
         Lines({"// two 62s", "60", "120", "6.5", "4.5", "150", " 3", "62", "64", "62 // again"}),
         "line 10: the note of track 2 \"62\" is already the note of track 0 (line 8): that track "
         "would never play"},
    };
    // A valid personal scale with notes 60 to 99, so that a refusal is tried over a personal scale
    // as well as over a built-in one.
    Write("forty.txt", Lines({"60", "300", "6", "5", "0", " 40"}) + Notes(40, 60));
    for (const std::string applied : {Varnel_name, "forty"}) {
        for (const auto &c : cases) {
            // Applied anew for each case, so every comparison starts from the same state. The
            // clearing has to come after it, because a successful pick writes a message of its
            // own.
            Pick(applied);
            messages.Text.clear();
            Write("bad.txt", c.Text);
            // Real copies, taken just before the bad pick: Applique_standard works on the
            // fixture's own record and scale, so there is nothing else to compare with afterwards.
            const Reglages record_before = record;
            const Scale_record scale_before = scale;
            const Standard_playback result = Pick("bad");
            EXPECT_EQ(result.Code, Code_personal_standard::Damaged_file) << c.What;
            const std::string path = (std::filesystem::path(folder) / "bad.txt").string();
            EXPECT_EQ(result.Message, "The scale file " + path + " is damaged, " + c.Says +
                                          "; the scale " + applied + " stays applied")
                << c.What;
            EXPECT_EQ(messages.Text, result.Message + "\r\n") << c.What;
            EXPECT_TRUE(scale == scale_before) << c.What;
            EXPECT_EQ(record.nb_notes, record_before.nb_notes) << c.What;
            EXPECT_EQ(record.Vitcarton, record_before.Vitcarton) << c.What;
            EXPECT_EQ(record.Dist_notes, record_before.Dist_notes) << c.What;
            EXPECT_EQ(record.longueur_pli, record_before.longueur_pli) << c.What;
            EXPECT_EQ(record.Standard, applied) << c.What;
            // Pick had already handed "bad" to the dialog, so the refusal must also put the name
            // of the applied scale back there.
            EXPECT_EQ(dialog.Inputs().Standard, applied) << c.What;
        }
    }
}

// The same file makes the same scale record and settings whichever scale came before: a
// record is made anew from the file, nothing kept of the one before.
TEST_F(Personal_fixture, a_file_gives_the_same_scale_whichever_scale_came_before) {
    Write("three.txt", Lines(Example));
    // With 40 tracks against the example's three, notes left over from this scale would show in
    // tracks 3 to 39.
    Write("forty.txt", Lines({"50", "300", "6", "5", "0", " 40"}) + Notes(40, 60));
    std::vector<Scale_record> scales;
    std::vector<std::tuple<std::string, std::string, std::string, std::string, std::string>>
        settings;
    for (const char *before : {Varnel_name, Kestrow_name, "forty"}) {
        Pick(before);
        ASSERT_EQ(Pick("three").Code, Code_personal_standard::Lu) << before;
        scales.push_back(scale);
        settings.emplace_back(record.Vitcarton, record.Talon, record.Dist_notes,
                              record.longueur_pli, record.nb_notes);
    }
    // Comparing the second and third results with the first is enough to show that all three are
    // equal.
    EXPECT_TRUE(scales[1] == scales[0]);
    EXPECT_TRUE(scales[2] == scales[0]);
    EXPECT_EQ(settings[1], settings[0]);
    EXPECT_EQ(settings[2], settings[0]);
    // Only the file's three notes: the tracks beyond hold no note of the scale before.
    EXPECT_EQ(scales[0].Notes_standard[3], 0);
    // Track 39 is the last one "forty" fills. Looking at the first result alone is enough, as the
    // others were just found equal to it.
    EXPECT_EQ(scales[0].Notes_standard[39], 0);

    Pick("forty"); // and a built-in scale after a personal one holds its own notes alone
    Pick(Varnel_name);
    // Track 28 is the last of Varnel's 29. Track 29 held note 89 under "forty" (60 + 29) and must
    // be 0 again.
    EXPECT_EQ(scale.Notes_standard[28], 68);
    EXPECT_EQ(scale.Notes_standard[29], 0);
}

TEST_F(Personal_fixture, a_listed_scale_whose_file_is_gone_is_refused_naming_it) {
    Write("gone.txt", Lines(Example));
    // The listing comes before the removal, so the file disappears between being offered and being
    // chosen. Names are listed without their extension.
    ASSERT_EQ(list_std_perso(folder), std::vector<std::string>{"gone"});
    std::filesystem::remove(std::filesystem::path(folder) / "gone.txt");
    const Standard_playback result = Pick("gone");
    EXPECT_EQ(result.Code, Code_personal_standard::Introuvable);
    EXPECT_EQ(messages.Text, "The scale file " + folder +
                                 "/gone.txt cannot be opened: no such file; the scale " +
                                 Varnel_name + " stays applied\r\n");
    EXPECT_EQ(record.Standard, Varnel_name);
    EXPECT_EQ(record.nb_notes, "29");
}

// A byte-order mark and each system's line ends read alike.
TEST_F(Personal_fixture, a_byte_order_mark_and_any_line_end_read_alike) {
    const std::string lf = [] {
        std::string text;
        for (const char *line : Example)
            text += std::string(line) + "\n";
        return text;
    }();
    std::string cr = lf, mixed = lf;
    // With CR alone, a reader that did not know this ending would see a single line starting with
    // "//" and take the whole file for a comment.
    std::replace(cr.begin(), cr.end(), '\n', '\r');
    mixed.replace(mixed.find('\n'), 1, "\r"); // one line of each ending
    // The search starts at the beginning again but finds the second line's end, since the first
    // line no longer holds an LF. The lines after it keep their LF.
    mixed.replace(mixed.find('\n'), 1, "\r\n");
    const std::pair<const char *, std::string> texts[] = {
        {"CR LF", Lines(Example)},
        {"LF", lf},
        {"CR", cr},
        {"mixed", mixed},
        {"BOM and CR LF", "\xEF\xBB\xBF" + Lines(Example)},
        {"BOM and CR", "\xEF\xBB\xBF" + cr}};
    for (const auto &[what, text] : texts) {
        Write("mine.txt", text);
        ASSERT_EQ(Pick("mine").Code, Code_personal_standard::Lu) << what << ": " << messages.Text;
        EXPECT_EQ(record.Vitcarton, "60") << what;
        EXPECT_EQ(scale.Largeur_carton, 120) << what;
        EXPECT_EQ(record.Dist_notes, "4.5") << what;
        EXPECT_EQ(record.nb_notes, "3") << what;
        // This note is on the file's last line, so it comes out right only if the line ends before
        // it were split correctly.
        EXPECT_EQ(scale.Notes_standard[2], 64) << what;
        Pick(Varnel_name);
    }
}

// Only a regular file of a scale file's size is read: a pipe named like a scale would
// never end, a link to a device would grow without end.
TEST_F(Personal_fixture, only_a_regular_file_of_a_scale_size_is_read) {
    const std::filesystem::path dir(folder);
    // Opening a pipe for reading normally blocks until something opens it for writing, so a reader
    // that opened it before checking its type would hang this test.
    ASSERT_EQ(::mkfifo((dir / "f.txt").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir / "zero.txt");
    Write("huge.txt", Lines(Example));
    // The file grows to 65537 bytes, one past the limit, by having zero bytes appended. It still
    // begins with the valid example, and the expected reason is its size.
    std::filesystem::resize_file(dir / "huge.txt", 64 * 1024 + 1);
    const std::pair<const char *, std::string> cases[] = {
        {"f", "it is not a regular file"},
        {"zero", "it is not a regular file"},
        {"huge", "it holds 65537 bytes, more than the 65536 a scale file may have"},
    };
    for (const auto &[name, why] : cases) {
        messages.Text.clear();
        EXPECT_EQ(Pick(name).Code, Code_personal_standard::Introuvable) << name;
        EXPECT_EQ(messages.Text, "The scale file " + (dir / (std::string(name) + ".txt")).string() +
                                     " cannot be opened: " + why + "; the scale " + Varnel_name +
                                     " stays applied\r\n");
        EXPECT_EQ(record.Standard, Varnel_name);
    }
}

TEST_F(Personal_fixture, both_cases_of_the_extension_are_listed_alike_in_alphabetical_order) {
    // Four of the entries written here are listed. The MIDI file, the file with nothing before its
    // extension and the directory named like a scale are left out.
    Write("b scale.txt", Lines(Example));
    // Its speed of 50 and its note 72 differ from the example's 60 and 60, so the checks after the
    // pick show that this very file was read.
    Write("A scale.TXT", Lines({"50", "100", "5", "4", "120", " 1", "72"}));
    Write("c scale.Txt", Lines(Example));
    Write(std::string(Varnel_name) + ".txt", Lines(Example));
    Write("notes.mid", "MThd");
    Write(".txt", "no name");
    std::filesystem::create_directory(std::filesystem::path(folder) / "folder.txt");
    EXPECT_EQ(list_std_perso(folder),
              (std::vector<std::string>{"A scale", "b scale", "c scale", Varnel_name}));
    // A folder that does not exist gives an empty list, not an error.
    EXPECT_TRUE(list_std_perso(folder + "/missing").empty());

    EXPECT_EQ(Pick("A scale").Code, Code_personal_standard::Lu); // found under its upper-case name
    EXPECT_EQ(record.Vitcarton, "50");
    EXPECT_EQ(scale.Notes_standard[0], 72);
    messages.Text.clear();
    Pick(Varnel_name); // a file of a built-in name is listed, the built-in scale is applied
    EXPECT_EQ(messages.Text, "Standard 27-29 notes Varnel\r\n");
    // The file of the same name declares 3 tracks, so 29 shows that the built-in scale won.
    EXPECT_EQ(record.nb_notes, "29");
}

TEST_F(Personal_fixture, a_name_that_leaves_the_folder_finds_no_file) {
    // The file exists and holds a valid scale, so the refusal can come only from the path in the
    // name and not from a missing or damaged file.
    std::ofstream(documents.Path() / "outside.txt") << Lines(Example);
    EXPECT_EQ(Pick("../../outside").Code, Code_personal_standard::Introuvable);
    EXPECT_EQ(record.nb_notes, "29");
}

TEST_F(Personal_fixture, switching_back_to_varnel_reads_only_its_29_tracks) {
    // The notes run from 87 to 126, all above Varnel's highest. Note 122 (87 + 35) lies on track
    // 35, which is beyond Varnel's 29 tracks, so a match after the switch would have to come from
    // a leftover note.
    Write("forty.txt", Lines({"60", "300", "6", "5", "0", " 40"}) + Notes(40, 87));
    Pick("forty");
    EXPECT_EQ(record.nb_notes, "40");
    EXPECT_EQ(Track_of_note(scale, Read_values(record), 87 + 35), 35);
    Pick(Varnel_name); // notes above 86 are on no Varnel track
    // The values are read from the record again after the switch, as those taken for "forty"
    // describe 40 tracks.
    EXPECT_EQ(Track_of_note(scale, Read_values(record), 87 + 35), std::nullopt);
}

// The width every hole must lie within: a personal scale's own, a built-in scale's the one
// the view draws, even after a personal scale left its width in the record.
TEST_F(Personal_fixture, the_roll_width_is_the_one_the_view_draws) {
    EXPECT_DOUBLE_EQ(Roll_width(scale), 382.0 / 3);
    Write("mine.txt", Lines(Example));
    ASSERT_EQ(Pick("mine").Code, Code_personal_standard::Lu) << messages.Text;
    EXPECT_EQ(Roll_width(scale), 120);
    Pick(Kestrow_name);
    // About 141.5 mm, which differs both from the 120 of the personal scale just left and from
    // Varnel's 127.3, so neither can pass as Kestrow's width.
    EXPECT_DOUBLE_EQ(Roll_width(scale), 382.0 / 2.7);
    EXPECT_EQ(Roll_width(Scale_record{}), 0); // no scale applied yet
}
