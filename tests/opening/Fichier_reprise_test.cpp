/*
 * Checks how a stopped roll's resume point is written beside its MIDI file and read back.
 * Ecrit_reprise makes the .rep file, whose bytes are compared with the expected text, and
 * Lit_reprise turns it into a resume record or gives nothing and fills an error text. The current
 * format uses a point for decimals whatever the locale, whereas the older four-line one follows
 * the separator passed in. Every test works in a folder of its own, made before it and removed
 * after it.
 */
#include "opening/Fichier_reprise.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace tamvik;

namespace {

// Dir must stay declared before Midi, whose initialiser uses it. The process number and the test's
// name in the path keep runs side by side from sharing files.
struct Resume_file : ::testing::Test {
    std::filesystem::path Dir = std::filesystem::temp_directory_path() /
                                ("tamvik-rep-" + std::to_string(::getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::string Midi = (Dir / "song.mid").string();
    void SetUp() override { std::filesystem::create_directories(Dir); }
    void TearDown() override { std::filesystem::remove_all(Dir); }
    // Binary mode keeps CR LF as it is in the file, which the exact comparison needs. A file that
    // cannot be opened gives an empty text.
    std::string Contents(const std::string &path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Replaces the whole file. The unnamed stream closes at the end of the statement, so the text
    // is on file before the next call reads it.
    void Write(const std::string &path, const std::string &text) {
        std::ofstream(path, std::ios::binary) << text;
    }
};

} // namespace

TEST_F(Resume_file, is_recognised_by_its_exact_lower_case_ending) {
    EXPECT_TRUE(Est_fichier_reprise("/music/song.mid.rep"));
    EXPECT_FALSE(Est_fichier_reprise("/music/SONG.REP"));
    EXPECT_FALSE(Est_fichier_reprise("/music/song.mid"));
    // Shorter than the ending itself, so a comparison of the last characters has to cope with a
    // name that has too few.
    EXPECT_FALSE(Est_fichier_reprise("ep"));
}

TEST_F(Resume_file, keeps_the_place_in_the_cutting_order_and_the_roll_whole_and_reads_it_back) {
    Point_reprise point;
    point.Trou = 712;
    point.Nb_trous = 1500;
    point.Marque_debut = 1234.5;
    point.Empreinte_midi = "5120 0123456789abcdef";
    point.Empreinte_trous = "fedcba9876543210";
    point.Reglages = {{"Talon", "6.3"}, {"Cutting_order", "bands"}, {"Laser_power", ""}};
    ASSERT_EQ(Ecrit_reprise(Midi, point, "30"), "");
    // Marque_fin was left unset and is written as "none", and the empty Laser_power still gets its
    // own line ending in "=".
    EXPECT_EQ(Contents(Midi + ".rep"), std::string(Entete_reprise) + "\r\n" + Midi +
                                           "\r\n30\r\nHole 712 of 1500\r\nStretch 1234.5 none\r\n"
                                           "Midi 5120 0123456789abcdef\r\nHoles fedcba9876543210\r\n"
                                           "Setting Talon=6.3\r\nSetting Cutting_order=bands\r\n"
                                           "Setting Laser_power=\r\n");
    for (const char *separator : {".", ","}) { // the locale plays no part
        std::string error;
        const auto resume = Lit_reprise(Midi + ".rep", separator, error);
        ASSERT_TRUE(resume) << error;
        EXPECT_EQ(resume->Fichier_midi, Midi);
        EXPECT_EQ(resume->Fourchette, "30");
        EXPECT_EQ(resume->Point.Trou, 712);
        EXPECT_EQ(resume->Point.Nb_trous, 1500);
        EXPECT_DOUBLE_EQ(resume->Point.Marque_debut, 1234.5);
        // The word "none" comes back as the unset mark, not as a number.
        EXPECT_EQ(resume->Point.Marque_fin, Marque_fin_unset);
        EXPECT_EQ(resume->Point.Empreinte_midi, point.Empreinte_midi);
        EXPECT_EQ(resume->Point.Empreinte_trous, point.Empreinte_trous);
        EXPECT_EQ(resume->Point.Reglages, point.Reglages);
    }
    point.Trou = 3;
    point.Marque_fin = 9000;
    ASSERT_EQ(Ecrit_reprise(Midi, point, "25"), ""); // a second write replaces the first
    std::string error;
    const auto again = Lit_reprise(Midi + ".rep", ".", error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(again->Point.Trou, 3);
    EXPECT_DOUBLE_EQ(again->Point.Marque_fin, 9000);
    EXPECT_EQ(again->Fourchette, "25");
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir), std::filesystem::directory_iterator()), 1);
}

TEST_F(Resume_file, an_earlier_four_line_file_reads_as_before_in_the_locale) {
    // The four lines are the MIDI path, the time, the X position and the fork, without a heading.
    // With "," as separator, 12345,5 is read as 12345.5 and 40,8 as 40.8.
    Write(Midi + ".rep", Midi + "\r\n12345,5\r\n40,8\r\n30\r\n");
    std::string error;
    const auto resume = Lit_reprise(Midi + ".rep", ",", error);
    ASSERT_TRUE(resume) << error;
    EXPECT_EQ(resume->Fichier_midi, Midi);
    EXPECT_DOUBLE_EQ(resume->Reprise_temps, 12345.5);
    EXPECT_DOUBLE_EQ(resume->Reprise_X, 40.8);
    EXPECT_EQ(resume->Fourchette, "30");
    // The older format holds no hole number, and -1 tells the caller so.
    EXPECT_EQ(resume->Point.Trou, -1);
    EXPECT_NE(Avertissement_ancienne_reprise(Midi + ".rep").find("may be missed"), std::string::npos);
}

TEST_F(Resume_file, a_damaged_file_is_refused_with_its_reason) {
    // The first three cases are of the older format, the rest carry the heading of the current
    // one. "Hole 5 of 4" and "Hole -1 of 4" fall outside the roll on either side, and the "seven
    // lines" case stops after the Midi line, at six.
    const struct {
        const char *contents;
        const char *reason;
    } cases[] = {{"song.mid\r\n100\r\n", "incomplete"},
                 {"song.mid\r\nabc\r\n5\r\n7\r\n", "no resume point"},
                 {"song.mid\r\n100\r\n5.5\r\n7\r\n", "no resume point"}, // "." in a "," locale
                 {"Tamvik resume file 2\r\nsong.mid\r\n7\r\nHole 5 of 4\r\nStretch 0 none\r\nMidi 1 a\r\nHoles b\r\n",
                  "no hole of its roll"},
                 {"Tamvik resume file 2\r\nsong.mid\r\n7\r\nHole -1 of 4\r\nStretch 0 none\r\nMidi 1 a\r\nHoles b\r\n",
                  "no hole of its roll"},
                 {"Tamvik resume file 2\r\nsong.mid\r\n7\r\nHole 1 of 4\r\nStretch x none\r\nMidi 1 a\r\nHoles b\r\n",
                  "no stretch"},
                 {"Tamvik resume file 2\r\nsong.mid\r\n7\r\nHole 1 of 4\r\nStretch 0 none\r\nMidi 1 a\r\n",
                  "seven lines"},
                 {"Tamvik resume file 2\r\nsong.mid\r\n7\r\nHole 1 of 4\r\nStretch 0 none\r\nMidi 1 a\r\nHoles b\r\nTalon=6.3\r\n",
                  "is no setting"}};
    // The error text is new for each case, so a reason left over from the case before cannot
    // satisfy the check.
    for (const auto &c : cases) {
        Write(Midi + ".rep", c.contents);
        std::string error;
        EXPECT_FALSE(Lit_reprise(Midi + ".rep", ",", error)) << c.contents;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(Lit_reprise((Dir / "missing.rep").string(), ".", error));
    EXPECT_NE(error.find("cannot be opened"), std::string::npos);
}
