/*
 * Round-trips resume files through Ecrit_reprise and Read_resume, then feeds the reader text that
 * was edited by hand. Two layouts are covered: the one that opens with a header line, and an
 * earlier one of four bare lines whose numbers follow the locale. A test writes a known
 * Resume_point, compares or edits the lines on disk, and expects Read_resume to give the same
 * values back or to return nothing and fill in the error. The tests share no files, as the fixture
 * makes a folder for each and removes it afterwards.
 */
#include "opening/Fichier_reprise.h"
#include "opening/Roll_fingerprint.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace tamvik;

namespace {

struct Resume_file : ::testing::Test {
    // Process id and test name together keep apart tests that run at the same time. Midi is built
    // from Dir, so Dir has to stay declared before it.
    std::filesystem::path Dir = std::filesystem::temp_directory_path() /
                                ("tamvik-rep-" + std::to_string(::getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Only the path is used: no test here creates the MIDI file, which is why the folder can later
    // be expected to hold a single entry.
    std::string Midi = (Dir / "song.mid").string();
    void SetUp() override { std::filesystem::create_directories(Dir); }
    void TearDown() override { std::filesystem::remove_all(Dir); }
    // Read in binary so that the "\r\n" endings can be compared byte for byte.
    std::string Contents(const std::string &path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Replaces the whole file. The stream is a temporary, so it is closed at the end of the
    // statement and the text is on disk before Read_resume opens it.
    void Write(const std::string &path, const std::string &text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    // A stopped roll as the job keeps it: every setting that shapes a roll.
    static Resume_point Stopped() {
        Resume_point point;
        point.Hole = 712;
        point.Nb_holes = 1500;
        point.Marque_debut = 1234.5;
        point.Midi_fingerprint = "5120 0123456789abcdef";
        point.Holes_fingerprint = "fedcba9876543210";
        // One line for each key, in the order of Fingerprint_keys(). Laser_power is left empty so
        // that a setting without a value is written and read back too.
        for (std::string_view key : Fingerprint_keys())
            point.Reglages.emplace_back(key, key == "Type_machine"  ? "Laser"
                                             : key == "Laser_power" ? ""
                                                                    : "6.3");
        return point;
    }
};

} // namespace

TEST_F(Resume_file, is_recognised_by_its_exact_lower_case_ending) {
    EXPECT_TRUE(Is_resume_file("/music/song.mid.rep"));
    EXPECT_FALSE(Is_resume_file("/music/SONG.REP"));
    EXPECT_FALSE(Is_resume_file("/music/song.mid"));
    // Shorter than ".rep" itself, so the ending must not be looked for before the start of the
    // string.
    EXPECT_FALSE(Is_resume_file("ep"));
}

TEST_F(Resume_file, keeps_the_place_in_the_cutting_order_and_the_roll_whole_and_reads_it_back) {
    const Resume_point point = Stopped();
    ASSERT_EQ(Ecrit_reprise(Midi, point, "30"), "");
    const std::string text = Contents(Midi + ".rep");
    // Everything but the seal, in file order. Marque_fin was left at its default, which is written
    // as "none" and must read back as Marque_fin_unset.
    std::string expected = std::string(Resume_header) + "\r\n" + Midi +
                           "\r\n30\r\nHole 712 of 1500\r\nStretch 1234.5 none\r\n"
                           "Midi 5120 0123456789abcdef\r\nHoles fedcba9876543210\r\n";
    for (const auto &[key, value] : point.Reglages)
        expected += "Setting " + key + "=" + value + "\r\n";
    ASSERT_EQ(text.substr(0, expected.size()), expected);
    // The digits of the seal are not pinned, only its length: "Check ", 16 characters and "\r\n"
    // make 24 bytes.
    EXPECT_EQ(text.size(), expected.size() + std::string("Check 0123456789abcdef\r\n").size());
    EXPECT_TRUE(text.substr(expected.size()).starts_with("Check ")) << text;
    for (const char *separator : {".", ","}) { // the locale plays no part
        std::string error;
        const auto resume = Read_resume(Midi + ".rep", separator, error);
        ASSERT_TRUE(resume) << error;
        EXPECT_EQ(resume->Fichier_midi, Midi);
        EXPECT_EQ(resume->Fourchette, "30");
        EXPECT_EQ(resume->Point.Hole, 712);
        EXPECT_EQ(resume->Point.Nb_holes, 1500);
        EXPECT_DOUBLE_EQ(resume->Point.Marque_debut, 1234.5);
        EXPECT_EQ(resume->Point.Marque_fin, Marque_fin_unset);
        EXPECT_EQ(resume->Point.Midi_fingerprint, point.Midi_fingerprint);
        EXPECT_EQ(resume->Point.Holes_fingerprint, point.Holes_fingerprint);
        EXPECT_EQ(resume->Point.Reglages, point.Reglages);
    }
    Resume_point later = point;
    later.Hole = 3;
    later.Marque_fin = 9000;
    ASSERT_EQ(Ecrit_reprise(Midi, later, "25"), ""); // a second write replaces the first
    std::string error;
    const auto again = Read_resume(Midi + ".rep", ".", error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(again->Point.Hole, 3);
    EXPECT_DOUBLE_EQ(again->Point.Marque_fin, 9000);
    EXPECT_EQ(again->Fourchette, "25");
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir),
                            std::filesystem::directory_iterator()),
              1);

    // A file of the version before the seal still reads as it did.
    const std::string unsealed = "Tamvik resume file 2" + expected.substr(expected.find("\r\n"));
    // The text after the first line comes from the first point, and expected ends before the Check
    // line. Reading hole 712 again, not the 3 just written, shows that this text was the one read.
    Write(Midi + ".rep", unsealed);
    const auto earlier = Read_resume(Midi + ".rep", ".", error);
    ASSERT_TRUE(earlier) << error;
    EXPECT_EQ(earlier->Point.Hole, 712);
    EXPECT_EQ(earlier->Point.Reglages, point.Reglages);
}

// Each line of a resume file changed, dropped or doubled: refused naming what is wrong, or,
// where its form holds, by its seal. Only the MIDI file's path may be written anew (the
// piece's bytes vouch for it), and a setting's value, held against the roll made (below).
TEST_F(Resume_file, a_line_changed_dropped_or_doubled_is_refused) {
    ASSERT_EQ(Ecrit_reprise(Midi, Stopped(), "30"), "");
    std::vector<std::string> lines;
    {
        std::istringstream in(Contents(Midi + ".rep"));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line.substr(0, line.size() - 1));
    }
    // Writes the lines as the resume file and returns the reader's error, or an empty string if
    // the file was accepted. Each call overwrites the file, so no edit carries over to the next.
    auto refused = [&](const std::vector<std::string> &edited, const std::string &what) {
        std::string text;
        for (const std::string &line : edited)
            text += line + "\r\n";
        Write(Midi + ".rep", text);
        std::string error;
        const bool read = Read_resume(Midi + ".rep", ".", error).has_value();
        EXPECT_TRUE(read || error.starts_with("The resume file " + Midi + ".rep "))
            << what << ": " << error;
        return !read ? error : std::string();
    };
    // One replacement for each of the seven lines before the settings, by index. "Hole 713 of
    // 1500" is as well formed as the true line, so its form alone gives no reason to refuse it.
    const std::string changed[] = {
        "Tamvik resume file 4",  "/elsewhere/song.mid", "31",
        "Hole 713 of 1500",      "Stretch 0 27000",     "Midi 5120 0123456789abcdee",
        "Holes fedcba9876543211"};
    for (size_t i = 0; i < lines.size(); ++i) {
        std::vector<std::string> dropped = lines, doubled = lines, edited = lines;
        dropped.erase(dropped.begin() + static_cast<long>(i));
        doubled.insert(doubled.begin() + static_cast<long>(i), lines[i]);
        // Past the seven fixed lines a "0" is added at the end: a setting of 6.3 becomes 6.30, and
        // the Check line gets one character too many.
        edited[i] = i < std::size(changed) ? changed[i] : lines[i] + "0";
        EXPECT_NE(refused(dropped, "dropped"), "") << "line " << i + 1 << " dropped";
        EXPECT_NE(refused(doubled, "doubled"), "") << "line " << i + 1 << " doubled";
        // Index 1 is the MIDI path; from 7 up to the line before the last are the settings. The
        // last line is the seal, which must not be changed.
        if (i == 1 || (i >= 7 && i + 1 < lines.size()))
            EXPECT_EQ(refused(edited, "changed"), "") << "line " << i + 1 << " may be written anew";
        else
            EXPECT_NE(refused(edited, "changed"), "") << "line " << i + 1 << " changed";
    }
    // Lines whose form is wrong are named, before the seal is looked at.
    const struct {
        size_t Line;
        const char *Text; // nullptr: the line is dropped
        const char *Says;
    } named[] = {
        {3, "Hole 10 of x", "its line 4 \"Hole 10 of x\" names no hole of its roll"},
        {3, "Hole 1501 of 1500", "names no hole of its roll"},
        {3, "Hole 10 of 999999999999", "names no hole of its roll"},
        {4, "Stretch 5000", "its line 5 \"Stretch 5000\" is no stretch of a piece"},
        {4, "Stretch 5000 2000 none", "is no stretch"},
        {4, "Stretch -1 none", "is no stretch"},
        {4, "Stretch nan none", "is no stretch"},
        {4, "Stretch 1e3 none", "is no stretch"},
        {4, "Stretch none none", "is no stretch"},
        {5, "Midi 12", "is no mark of a MIDI file"},
        {6, "Holes", "is no mark of the holes"},
        {2, "abc", "its line 3 \"abc\" is no optimising width"},
        {7, "Setting Lazer=1", "names no setting that shapes a roll"},
        {8, "Setting Type_machine=Laser", "holds the setting Type_machine a second time"},
        {7, "Talon=6.3", "is no setting"},
        {7, nullptr, "fewer than a resume file has"},
    };
    // The second Type_machine is put at index 8, so that setting's own line must stand elsewhere.
    // If a new order of Fingerprint_keys() put it there, nothing would be doubled and this case
    // would fail.
    for (const auto &c : named) {
        std::vector<std::string> edited = lines;
        if (c.Text)
            edited[c.Line] = c.Text;
        else
            edited.erase(edited.begin() + static_cast<long>(c.Line));
        const std::string error = refused(edited, c.Says);
        EXPECT_NE(error.find(c.Says), std::string::npos) << error;
        EXPECT_NE(error.find("nothing was sent"), std::string::npos) << error;
    }
    // The job's overrides come after the settings, once, within Grbl's ranges; the seal does
    // not cover them, as they shape no roll.
    std::vector<std::string> with_overrides = lines;
    // Inserted before the last element, as the Check line has to stay last.
    with_overrides.insert(with_overrides.end() - 1, "Overrides 120 90");
    EXPECT_EQ(refused(with_overrides, "overrides"), "");
    // Grbl takes overrides from 10 to 200 percent, so 5 and 300 fall outside; the other two lack a
    // second number.
    for (const char *bad :
         {"Overrides 5 90", "Overrides 120", "Overrides 120 x", "Overrides 300 90"}) {
        std::vector<std::string> edited = lines;
        edited.insert(edited.end() - 1, bad);
        EXPECT_NE(refused(edited, bad).find("is no overrides of Grbl's"), std::string::npos) << bad;
    }
    std::vector<std::string> twice = with_overrides;
    twice.insert(twice.end() - 1, "Overrides 120 90");
    EXPECT_NE(refused(twice, "twice"), "");
    // 250 settings more: refused, never read past.
    std::vector<std::string> many = lines;
    // Talon is also repeated here, yet the error must speak of the number of lines, not of a
    // doubled setting.
    many.insert(many.end() - 1, 250, "Setting Talon=6.3");
    EXPECT_NE(refused(many, "many").find("more lines than a resume file has"), std::string::npos);
}

TEST_F(Resume_file, an_earlier_four_line_file_reads_as_before_in_the_locale) {
    // The four lines are path, time, X and optimising width. With "," as separator, "12345,5"
    // reads as 12345.5.
    Write(Midi + ".rep", Midi + "\r\n12345,5\r\n40,8\r\n30\r\n");
    std::string error;
    const auto resume = Read_resume(Midi + ".rep", ",", error);
    ASSERT_TRUE(resume) << error;
    EXPECT_EQ(resume->Fichier_midi, Midi);
    EXPECT_DOUBLE_EQ(resume->Reprise_temps, 12345.5);
    EXPECT_DOUBLE_EQ(resume->Reprise_X, 40.8);
    EXPECT_EQ(resume->Fourchette, "30");
    // This layout names no hole, which the reader shows as -1; the place is given by Reprise_temps
    // and Reprise_X instead.
    EXPECT_EQ(resume->Point.Hole, -1);
    EXPECT_NE(Old_resume_warning(Midi + ".rep").find("may be missed"), std::string::npos);
}

TEST_F(Resume_file, a_damaged_file_of_the_earlier_kind_is_refused_with_its_reason) {
    // The first case has two lines of the four; the others have all four but a number that cannot
    // be read.
    const struct {
        const char *contents;
        const char *reason;
    } cases[] = {{"song.mid\r\n100\r\n", "incomplete"},
                 {"song.mid\r\nabc\r\n5\r\n7\r\n", "no resume point"},
                 {"song.mid\r\n100\r\n5.5\r\n7\r\n", "no resume point"}}; // "." in a "," locale
    for (const auto &c : cases) {
        Write(Midi + ".rep", c.contents);
        std::string error;
        EXPECT_FALSE(Read_resume(Midi + ".rep", ",", error)) << c.contents;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(Read_resume((Dir / "missing.rep").string(), ".", error));
    EXPECT_NE(error.find("cannot be opened"), std::string::npos);
    // The header is right, so the refusal has to come from the size and not from an unknown first
    // line.
    Write(Midi + ".rep", std::string(Resume_header) + "\r\n" + std::string(100000, 'x'));
    EXPECT_FALSE(Read_resume(Midi + ".rep", ".", error));
    EXPECT_NE(error.find("too large to be a resume file"), std::string::npos) << error;
}
