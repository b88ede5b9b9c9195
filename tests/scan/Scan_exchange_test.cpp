// What the window and tamvik-cli-scan pass each other: the corners as --corners takes them
// and the places file --marks writes, read back as written, and anything else refused.
#include "scan/Scan_exchange.h"

#include <gtest/gtest.h>

using namespace tamvik;

// The image index is held from zero and written from one, so Image 2 comes out as "3:" and reads
// back as 2. Whole numbers are written without a decimal point and the others keep their fraction,
// which lets the eight values compare equal after the trip.
TEST(Scan_exchange, corners_read_back_as_written_and_other_texts_are_refused) {
    const Image_corners set{2, {0, 12.5, 750.25, 12.5, 749, 3000, 1, 2999.75}};
    EXPECT_EQ(Corners_text(set), "3:0,12.5,750.25,12.5,749,3000,1,2999.75");
    const std::optional<Image_corners> back = Corners_of(Corners_text(set));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Image, 2u);
    EXPECT_EQ(back->Pixels, set.Pixels);
    // Each text breaks one rule: the image number starts at 1 and is followed by a colon, exactly
    // eight finite numbers follow, none is left empty, and nothing may trail, not even a comma or
    // a space.
    for (const char *wrong : {"", "1:0,0,100,0,100", "0:1,2,3,4,5,6,7,8", "1:1,2,3,4,5,6,7,8,",
                              "1:1,2,3,4,5,6,7,8,9", "1:1,2,3,4,5,6,7,inf", "1;1,2,3,4,5,6,7,8",
                              "1:1,2,3,4,5,6,7,8 ", "1:1,,3,4,5,6,7,8", "x:1,2,3,4,5,6,7,8"}) {
        SCOPED_TRACE(wrong);
        EXPECT_FALSE(Corners_of(wrong));
    }
}

TEST(Scan_exchange, the_places_file_reads_back_as_written_and_a_damaged_one_says_its_line) {
    // The last member is written one higher, so 10 becomes 11. An off-track place has no such
    // number: its -1 is left out of the text and has to come back as -1 for the lists to compare
    // equal.
    const Scan_places written{"Standard 27-29 notes Varnel",
                              {{true, 12345.5, 48.25, 10}, {false, 20000, 29.4, -1}}};
    const std::string text = Scan_places_text(written);
    EXPECT_EQ(text, "scale Standard 27-29 notes Varnel\n"
                    "damaged 12345.5 48.25 11\n"
                    "off-track 20000 29.4\n");
    std::string why;
    const std::optional<Scan_places> read = Read_scan_places(text, why);
    ASSERT_TRUE(read) << why;
    EXPECT_EQ(read->Echelle, written.Echelle);
    EXPECT_EQ(read->Places, written.Places);
    EXPECT_TRUE(Read_scan_places("scale Varnel\n", why)); // a book with nothing to look at
    const struct {
        const char *Text, *Why;
    } wrong[] = {
        {"", "the file is empty"},
        {"damaged 1 2 3\n", "line 1 is no place on the book: damaged 1 2 3"},
        {"scale V\ndamaged 1 2\n", "line 2 is no place on the book: damaged 1 2"},
        {"scale V\ndamaged 1 2 0\n", "line 2 is no place on the book: damaged 1 2 0"},
        {"scale V\ndamaged 1 2 3.5\n", "line 2 is no place on the book: damaged 1 2 3.5"},
        {"scale V\noff-track 1 2 3\n", "line 2 is no place on the book: off-track 1 2 3"},
        {"scale V\noff-track 1 nan\n", "line 2 is no place on the book: off-track 1 nan"},
        {"scale V\nstain 1 2\n", "line 2 is no place on the book: stain 1 2"},
        {"scale V\n\n", "line 2 is no place on the book: "},
    };
    for (const auto &w : wrong) {
        SCOPED_TRACE(w.Text);
        EXPECT_FALSE(Read_scan_places(w.Text, why));
        EXPECT_EQ(why, w.Why);
    }
}
