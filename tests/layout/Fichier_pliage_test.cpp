/*
 * Checks the folding dialog's three fields, the G-code generated from them and the refusals that
 * stop a generation. The fixture holds the settings, a scale, a message sink and a set of fields;
 * a generation takes these plus a temporary folder, and its result gives the path of the file that
 * is read back. Fields are opened with Form_Load before they are edited, since the load sets the
 * starting distance, count and length. The expected lines rest on the default settings, so a
 * changed default shows up here.
 */
#include "common/Numbers.h"
#include "layout/Fichier_pliage.h"
#include "platform/fake/Fakes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace tamvik;
namespace fs = std::filesystem;

namespace {

// The texts of the three fields, compared as text so that the decimal separator and an empty field
// count too.
struct Field_values {
    std::string Dist, Nb, L;
};

Field_values Of(const Folding_fields &f) {
    return {f.Dist_plis_G(), f.Nb_plis_G(), f.L_carton_G()};
}

bool operator==(const Field_values &a, const Field_values &b) {
    return a.Dist == b.Dist && a.Nb == b.Nb && a.L == b.L;
}

std::ostream &operator<<(std::ostream &out, const Field_values &v) {
    return out << v.Dist << " / " << v.Nb << " / " << v.L;
}

// Gives each test default settings and its own folder, named after the running test so that tests
// do not share files. The destructor removes the folder with what was generated; remove_all
// accepts a path that does not exist, as after a refusal.
struct Pliage : ::testing::Test {
    fs::path Temp = fs::path(::testing::TempDir()) /
                    ("tamvik_fold_" +
                     std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    Reglages record; // Varnel dimensions: Talon 6.3, Ldecoupe 3, Dist_notes 4.2, 29 tracks
    Scale_record scale;
    Fake_messages messages;
    Folding_fields fields{"."};

    ~Pliage() override { fs::remove_all(Temp); }
    // The trailing slash is needed because the file name is joined straight to this text.
    std::string Folder() const { return Temp.string() + "/"; }
    // The lines of the file for that many folds of 160 mm.
    std::vector<std::string> Generate_lines(const char *folds) {
        // The load puts back 160 mm and 10 folds, so the count has to be set after it, and a
        // second call in one test starts afresh.
        fields.Form_Load("160");
        fields.Nb_plis_G_Change(folds);
        const Folding_result result = Generate_folding(fields, record, scale, Folder(), messages);
        // Not an ASSERT: googletest's fatal assertions need a function that returns void.
        EXPECT_TRUE(result.Ok) << result.Message;
        // Binary mode keeps the "\r\n" pairs that the split below looks for, whatever the platform
        // does with line ends.
        std::ifstream file(result.Chemin, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        std::vector<std::string> lines;
        std::string all = text.str();
        for (std::size_t at = 0; at < all.size();) {
            const std::size_t end = all.find("\r\n", at);
            // For a last line without "\r\n", end is npos and substr stops at the end of the text.
            // A final "\r\n" adds no empty line, which keeps the line counts in the tests exact.
            lines.push_back(all.substr(at, end - at));
            at = end == std::string::npos ? all.size() : end + 2;
        }
        return lines;
    }
};

} // namespace

TEST_F(Pliage, the_three_fields_follow_each_other_and_a_length_snaps_to_whole_folds) {
    // Each edit starts from 160 / 10 / 1600. A typed length is divided by the distance, rounded
    // half to even and written back as whole folds: 2480 / 160 = 15.5 gives 16 and 2560, 2320 /
    // 160 = 14.5 gives 14 and 2240. The count stops at 1000, hence 160000 for both huge inputs.
    const struct {
        const char *What;
        std::function<void(Folding_fields &)> Edit;
        Field_values After;
    } cases[] = {
        {"opened", [](Folding_fields &) {}, {"160", "10", "1600"}},
        {"length 2400",
         [](Folding_fields &f) { f.L_carton_G_Change("2400"); },
         {"160", "15", "2400"}},
        {"length 2480: 15.5 folds round to 16",
         [](Folding_fields &f) { f.L_carton_G_Change("2480"); },
         {"160", "16", "2560"}},
        {"length 2320: 14.5 folds round to 14",
         [](Folding_fields &f) { f.L_carton_G_Change("2320"); },
         {"160", "14", "2240"}},
        {"distance 200: the length stays",
         [](Folding_fields &f) { f.Dist_plis_G_Change("200"); },
         {"200", "8", "1600"}},
        {"3 folds", [](Folding_fields &f) { f.Nb_plis_G_Change("3"); }, {"160", "3", "480"}},
        {"0 folds", [](Folding_fields &f) { f.Nb_plis_G_Change("0"); }, {"160", "0", "0"}},
        {"distance 0: the count stays",
         [](Folding_fields &f) { f.Dist_plis_G_Change("0"); },
         {"0", "10", "1600"}},
        {"distance emptied, then a count",
         [](Folding_fields &f) {
             // With no distance the count is still taken, but the length becomes 0 and the
             // distance text stays empty.
             f.Dist_plis_G_Change("");
             f.Nb_plis_G_Change("4");
         },
         {"", "4", "0"}},
        {"a huge length",
         [](Folding_fields &f) { f.L_carton_G_Change("1e300"); },
         {"160", "1000", "160000"}},
        {"a typed count past any roll",
         [](Folding_fields &f) { f.Nb_plis_G_Change("1e9"); },
         {"160", "1000", "160000"}},
    };
    for (const auto &c : cases) {
        Folding_fields f(".");
        f.Form_Load("160");
        c.Edit(f);
        EXPECT_EQ(Of(f), c.After) << c.What;
    }
}

TEST_F(Pliage, a_comma_locale_reads_and_writes_its_own_separator) {
    Folding_fields f(",");
    // 150.5 x 10 = 1505 needs no separator. Below, 752.5 / 150.5 is exactly 5, so the typed length
    // comes back unchanged.
    f.Form_Load("150,5");
    EXPECT_EQ(Of(f), (Field_values{"150,5", "10", "1505"}));
    f.L_carton_G_Change("752,5");
    EXPECT_EQ(Of(f), (Field_values{"150,5", "5", "752,5"}));
}

TEST_F(Pliage, three_folds_sweep_right_left_right_over_every_track) {
    const auto lines = Generate_lines("3");
    // Stops the test on a short file, as the indexing below would run past the vector.
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], ";Gcode marking 3 folds 160 mm apart");
    EXPECT_EQ(lines[1], "$HX ;Homing of the X axis");
    EXPECT_EQ(lines[2], "G92 X15 Y0 Z-1 ;Homing position 15 mm from the X origin");
    EXPECT_EQ(lines[3], "M3 S1000");
    EXPECT_EQ(lines[4], "F955");
    // Per fold line: the Y move and two moves per track; then the end line.
    ASSERT_EQ(lines.size(), 5 + 3 * (1 + 2 * 29) + 1u);
    // A fold takes 59 lines, one Y move and two moves for each of 29 tracks, so the folds start at
    // 5, 64 and 123.
    const std::size_t line_1 = 5, line_2 = line_1 + 59, line_3 = line_2 + 59;
    EXPECT_EQ(lines[line_1], "G0 Y0");
    // Talon 6.3 less half of Ldecoupe 3 gives 4.8; the dash ends 3 mm further, at 7.8.
    EXPECT_EQ(lines[line_1 + 1], "G0 X4.8");
    EXPECT_EQ(lines[line_1 + 2], "G1 X7.8");
    EXPECT_EQ(lines[line_1 + 58], "G1 X" + Coordinate_text(4.8 + 28 * 4.2 + 3));
    EXPECT_EQ(lines[line_2], "G0 Y160");
    // The second fold enters track 28, which spans 122.4 to 125.4, at its right edge. It finishes
    // at 4.8, the very X where the third fold begins.
    EXPECT_EQ(lines[line_2 + 1], "G0 X" + Coordinate_text(4.8 + 28 * 4.2 + 3)); // track 28 first
    EXPECT_EQ(lines[line_2 + 58], "G1 X4.8");
    EXPECT_EQ(lines[line_3], "G0 Y320");
    EXPECT_EQ(lines[line_3 + 1], "G0 X4.8");
    EXPECT_EQ(lines.back(), "G0 M5 S0");
    EXPECT_EQ(messages.Text, "Folding file generated:\r\n" + Folder() +
                                 "Pliage3x160.gcode\r\n--> 3 folds 160 mm apart\r\n");
}

TEST_F(Pliage, zero_folds_write_the_header_and_the_end_only) {
    const auto lines = Generate_lines("0");
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[5], "G0 M5 S0");
}

// The folding file follows the homing choice as every roll does: with the header unticked
// it neither homes nor declares an origin; the head stands where the user put it.
TEST_F(Pliage, the_homing_header_follows_the_setting) {
    for (const char *header : {"1", "0"}) {
        SCOPED_TRACE(header);
        record.Gen_entete = header;
        const auto lines = Generate_lines("0");
        const bool homes = std::string(header) == "1";
        // Without the header the $HX and G92 lines are gone: 6 - 2 = 4.
        ASSERT_EQ(lines.size(), homes ? 6u : 4u);
        EXPECT_EQ(lines[1].starts_with("$HX"), homes);
        EXPECT_EQ(std::any_of(lines.begin(), lines.end(),
                              [](const std::string &l) { return l.starts_with("G92"); }),
                  homes);
    }
}

TEST_F(Pliage, what_cannot_make_a_folding_file_is_refused_with_a_message) {
    const struct {
        const char *What;
        std::function<void(Folding_fields &, Reglages &)> Spoil;
        const char *Says;
    } cases[] = {
        {"distance 0", [](Folding_fields &f, Reglages &) { f.Dist_plis_G_Change("0"); },
         "the folds distance \"0\" must be"},
        {"distance empty", [](Folding_fields &f, Reglages &) { f.Dist_plis_G_Change(""); },
         "the folds distance \"\" must be"},
        {"a negative count", [](Folding_fields &f, Reglages &) { f.Nb_plis_G_Change("-2"); },
         "the number of folds \"-2\" must be"},
        {"a laser feed of 0", [](Folding_fields &, Reglages &r) { r.VitesseF = "0"; },
         "(VitesseF) is \"0\""},
        {"dashes over each other", [](Folding_fields &, Reglages &r) { r.Ldecoupe = "5"; },
         "The holes of tracks 1 and 2 would overlap"},
    };
    // Fields and settings are new in each case, so the one spoiled value is what causes the
    // refusal. In the last case dashes of 5 mm on tracks 4.2 mm apart would overlap by 0.8 mm.
    for (const auto &c : cases) {
        messages.Text.clear();
        Folding_fields f(".");
        f.Form_Load("160");
        Reglages r;
        c.Spoil(f, r);
        const Folding_result result = Generate_folding(f, r, scale, Folder(), messages);
        EXPECT_FALSE(result.Ok) << c.What;
        EXPECT_NE(result.Message.find(c.Says), std::string::npos)
            << c.What << ": " << result.Message;
        // The whole text is compared, so the message must be reported exactly once; this is why
        // Text is cleared at the top of each pass.
        EXPECT_EQ(messages.Text, result.Message + "\r\n") << c.What;
        // The folder may be missing or empty, as long as a refusal leaves nothing in it.
        EXPECT_FALSE(fs::exists(Temp) && !fs::is_empty(Temp)) << c.What;
    }
}

// Settings at the ends of their ranges still write lines Grbl can hold, the origin of
// 1e-300 (typed in full: a setting takes no exponent) as 0; a comment after ";" is not kept by
// Grbl.
TEST_F(Pliage, the_extreme_settings_write_no_line_longer_than_grbl_holds) {
    record.OrigineX = "0." + std::string(299, '0') + "1"; // 1e-300
    record.VitesseF = "99999.9999999999";
    record.Talon = "999.999999999999";
    record.Dist_notes = "99.9999999999999";
    record.Ldecoupe = "49.9999999999999";
    fields.Form_Load("99999.9999999999");
    fields.Nb_plis_G_Change("3");
    std::ifstream file(Generate_folding(fields, record, scale, Folder(), messages).Chemin,
                       std::ios::binary);
    std::vector<std::string> lines;
    // getline splits at "\n" and leaves the "\r" on the line, so the length checked below includes
    // it on lines without a comment.
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 5 + 3 * (1 + 2 * 29) + 1u) << messages.Text; // header, folds, end
    for (const std::string &line : lines)
        EXPECT_LE(line.substr(0, line.find(';')).size(), 79u) << line;
    EXPECT_EQ(lines[2].rfind("G92 X0 Y0 Z-1 ;", 0), 0u) << lines[2];
}

TEST_F(Pliage, the_dialog_opens_only_on_the_laser_with_a_fold_length) {
    // An empty text means that the dialog may open. The fold length is put back to 160 before the
    // machine changes, so that the last refusal comes from the machine alone.
    EXPECT_EQ(Folding_refusal(record, "."), "");
    record.longueur_pli = "0";
    EXPECT_EQ(Folding_refusal(record, "."),
              "Define a fold length in the standard definition file\r\n");
    record.longueur_pli = "160";
    record.Type_machine = "Punch";
    EXPECT_EQ(Folding_refusal(record, "."), "Only available in laser mode\r\n");
}
