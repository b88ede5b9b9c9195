#include "opening/Fichier_reprise.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace tamvik;

namespace {

struct Resume_file : ::testing::Test {
    std::filesystem::path Dir = std::filesystem::temp_directory_path() /
                                ("tamvik-rep-" + std::to_string(::getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::string Midi = (Dir / "song.mid").string();
    void SetUp() override { std::filesystem::create_directories(Dir); }
    void TearDown() override { std::filesystem::remove_all(Dir); }
    std::string Contents(const std::string &path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void Write(const std::string &path, const std::string &text) {
        std::ofstream(path, std::ios::binary) << text;
    }
};

} // namespace

TEST_F(Resume_file, is_recognised_by_its_exact_lower_case_ending) {
    EXPECT_TRUE(Est_fichier_reprise("/music/song.mid.rep"));
    EXPECT_FALSE(Est_fichier_reprise("/music/SONG.REP"));
    EXPECT_FALSE(Est_fichier_reprise("/music/song.mid"));
    EXPECT_FALSE(Est_fichier_reprise("ep"));
}

TEST_F(Resume_file, writes_four_lines_in_the_locale_and_reads_them_back) {
    ASSERT_EQ(Ecrit_reprise(Midi, 12345.5, 40.8, "30", ","), "");
    EXPECT_EQ(Contents(Midi + ".rep"), Midi + "\r\n12345,5\r\n40,8\r\n30\r\n");
    ASSERT_EQ(Ecrit_reprise(Midi, 500, 7, "25", ","), ""); // a second write replaces the first
    EXPECT_EQ(Contents(Midi + ".rep"), Midi + "\r\n500\r\n7\r\n25\r\n");
    std::string error;
    auto resume = Lit_reprise(Midi + ".rep", ",", error);
    ASSERT_TRUE(resume) << error;
    EXPECT_EQ(resume->Fichier_midi, Midi);
    EXPECT_DOUBLE_EQ(resume->Reprise_temps, 500);
    EXPECT_DOUBLE_EQ(resume->Reprise_X, 7);
    EXPECT_EQ(resume->Fourchette, "25");
}

TEST_F(Resume_file, a_damaged_file_is_refused_with_its_reason) {
    const struct {
        const char *contents;
        const char *reason;
    } cases[] = {{"song.mid\r\n100\r\n", "incomplete"},
                 {"song.mid\r\nabc\r\n5\r\n7\r\n", "no resume point"},
                 {"song.mid\r\n100\r\n5.5\r\n7\r\n", "no resume point"}}; // "." in a "," locale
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
