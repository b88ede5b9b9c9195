// The roll of a piece on a personal scale: the same file makes the same roll whatever scale
// was applied before it, and a damaged file leaves the roll of the scale that stays.
#include "Layout_harness.h"
#include "scales/Personal_scales.h"
#include "tests/support/Temporary_folder.h"

#include <gtest/gtest.h>

using namespace tamvik;

namespace {

struct Scale_roll : ::testing::Test {
    test::Temporary_folder folder;
    Layout_harness h;

    Scale_roll() {
        Write("three", {"60", "300", "6.5", "4.5", "150", " 3", "60", "62", "64"});
        Write("two of three", {"60", "300", "6.5", "4.5", "150", " 3", "60", "62"});
        Write("other three", {"60", "300", "6.5", "4.5", "0", " 3", "48", "50", "64"});
        // Each track's note played often: a scale that kept another's notes would cut more.
        for (int k = 0; k < 100; ++k)
            for (int key : {48, 50, 53, 60, 62, 64})
                h.Note(k * 500, k * 500 + 200, key);
    }
    void Write(const std::string &name, std::initializer_list<const char *> lines) {
        std::ofstream file(folder.Path() / (name + ".txt"), std::ios::binary);
        for (const char *line : lines)
            file << line << "\r\n";
    }
    Code_personal_standard Pick(const std::string &name) {
        h.Dialog.Standard_Change(name);
        return Applique_standard(folder.Path().string(), h.Dialog, h.Record, h.Scale, h.Messages,
                                 ".")
            .Code;
    }
    // The holes of each track of the roll generated now.
    std::vector<int> Holes_by_track() {
        EXPECT_EQ(h.Generate().Code, Code_generation::Ok) << h.Messages.Text;
        std::vector<int> count(Tracks_max, 0);
        for (const Hole_record &r : h.State.List_GC_Ycroissant)
            ++count[static_cast<std::size_t>(r.Piste)];
        return count;
    }
};

} // namespace

TEST_F(Scale_roll, the_same_file_makes_the_same_roll_whatever_scale_came_before) {
    std::vector<std::vector<int>> rolls;
    std::vector<std::string> files;
    for (const char *before : {Varnel_name, "other three", Kestrow_name}) {
        ASSERT_EQ(Pick(before), Code_personal_standard::Lu) << before;
        ASSERT_EQ(Pick("three"), Code_personal_standard::Lu) << before;
        rolls.push_back(Holes_by_track());
        files.push_back(h.File_text());
    }
    std::vector<int> three(Tracks_max, 0);
    three[0] = three[1] = three[2] = 100;
    EXPECT_EQ(rolls[0], three);
    EXPECT_EQ(rolls[1], three);
    EXPECT_EQ(rolls[2], three);
    // Kestrow leaves its hole size of 4 mm, a setting the file does not give: the G-code
    // after it differs by that alone.
    EXPECT_TRUE(files[1] == files[0]);
}

// The file: 3 tracks declared, 2 listed. Refused after either scale, it leaves the
// roll of the scale before as it was.
TEST_F(Scale_roll, a_file_that_lists_fewer_tracks_than_it_declares_leaves_the_roll_before) {
    for (const char *before : {Varnel_name, "other three"}) {
        ASSERT_EQ(Pick(before), Code_personal_standard::Lu) << before;
        const std::vector<int> roll = Holes_by_track();
        const std::string file = h.File_text();
        h.Messages.Text.clear();
        EXPECT_EQ(Pick("two of three"), Code_personal_standard::Damaged_file) << before;
        EXPECT_NE(h.Messages.Text.find(
                      "two of three.txt is damaged, line 9: the file ends after 2 of the 3 "
                      "notes the track count (line 6) declares; the scale " +
                      std::string(before) + " stays applied\r\n"),
                  std::string::npos)
            << h.Messages.Text;
        EXPECT_EQ(Holes_by_track(), roll) << before;
        EXPECT_EQ(h.File_text(), file) << before;
    }
}
