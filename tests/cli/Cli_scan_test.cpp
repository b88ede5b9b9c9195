// tamvik-cli scan as the real binary in a temporary HOME: a book drawn from the demo piece,
// cut into two images, read back into a MIDI file that tamvik-cli opens like any piece.
#include "../scan/Scan_rig.h"
#include "Cli_run.h"
#include "tests/support/Temporary_folder.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tamvik;

namespace {

// Each test gets a fresh fixture and so an empty Home. Result holds the last run only, so every
// check on a command has to stand before the next Run.
struct Cli_scan : ::testing::Test {
    QTemporaryDir Home;
    test::Cli_result Result;

    int Run(const QStringList &args) {
        Result = test::Run_cli(Home.path(), args);
        return Result.Exit;
    }
    // Searches standard output alone; what a failing run says on standard error is checked through
    // Result.Err.
    bool Printed(const std::string &text) const {
        return Result.Out.find(text) != std::string::npos;
    }
    // The demo piece's laser book at 150 dpi, as two images overlapping by 40 mm.
    QStringList Book_images() {
        // The paths keep the order in which the pieces were cut, and the tests pass them on in
        // that order. That is why the second image is reported as book_2.png.
        test::Scan_rig rig;
        rig.Load_file(TAMVIK_SOURCE_DIR "/examples/frere-jacques.mid");
        QStringList paths;
        for (const std::string &path :
             test::Write_pieces(test::Render_book(rig.Book(), {150, true, 0}), 2, 40, 150,
                                Home.path().toStdString(), "book", "png"))
            paths << QString::fromStdString(path);
        return paths;
    }
};

} // namespace

TEST_F(Cli_scan, reads_a_book_into_a_midi_file_that_opens_like_any_piece) {
    const QString midi = Home.path() + "/copy.mid";
    // An assertion and not an expectation, because the gcode command below needs the file this run
    // writes.
    ASSERT_EQ(Run(QStringList{"scan"} << Book_images() << "--output" << midi), 0) << Result.Err;
    EXPECT_TRUE(Printed("Image 2 of 2, book_2.png: cardboard")) << Result.Out;
    EXPECT_TRUE(Printed("joined to the image before by")) << Result.Out;
    EXPECT_TRUE(Printed("Scale found: Varnel 27-29")) << Result.Out;
    EXPECT_TRUE(Printed("notes made: 154")) << Result.Out;
    EXPECT_TRUE(Printed("Written: " + midi.toStdString())) << Result.Out;
    ASSERT_EQ(Run({"gcode", midi}), 0) << Result.Err;
    EXPECT_TRUE(Printed("Ready to punch")) << Result.Out;
}

TEST_F(Cli_scan, lists_the_damaged_holes_and_patches_on_no_track_for_the_window) {
    test::Scan_rig rig;
    rig.Load_file(TAMVIK_SOURCE_DIR "/examples/frere-jacques.mid");
    Roll_geometry roll = rig.Book();
    const double y = roll.Length - 60;                      // after the last note
    // Its middle is (28.8 + 30.0) / 2 = 29.4 mm across and y + 3 mm along, the two figures checked
    // on the off-track line below.
    roll.Cut_holes.push_back({28.8, y, 30.0, y + 6});       // between tracks 5 and 6
    // Centred on (47.4 + 49.2) / 2 = 48.3 mm. It starts 14 mm after the end of the patch, so the
    // two cannot be taken for one hole.
    roll.Cut_holes.push_back({47.4, y + 20, 49.2, y + 30}); // track 11, 1.8 mm of 3
    const std::vector<std::string> image =
        test::Write_pieces(test::Render_book(roll, {300, false, 0}), 1, 0, 300,
                           Home.path().toStdString(), "book", "png");
    const QString midi = Home.path() + "/copy.mid", marks = Home.path() + "/copy.marks";
    ASSERT_EQ(Run({"scan", QString::fromStdString(image[0]), "--output", midi, "--marks", marks}),
              0)
        << Result.Err;
    QFile file(marks);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    // One line for the scale and one for each added hole. A fourth line would mean that a sound
    // hole of the piece had been marked too.
    ASSERT_EQ(lines.size(), 3) << lines.join('|').toStdString();
    EXPECT_EQ(lines[0].toStdString(), "scale Varnel 27-29");
    // At 60 mm/s a millimetre along the book is 16.7 ms into the MIDI file.
    const QStringList damaged = lines[1].split(' '), patch = lines[2].split(' ');
    // The damaged hole comes first although it lies further along the book than the patch, so the
    // lines are not sorted by position.
    ASSERT_EQ(damaged.size(), 4);
    EXPECT_EQ(damaged[0].toStdString(), "damaged");
    // A damaged hole is timed by its leading edge, y + 20. The 10 ms allowed are 0.6 mm of book at
    // 60 mm/s.
    EXPECT_NEAR(damaged[1].toDouble(), (y + 20) * 1000 / 60, 10);
    EXPECT_NEAR(damaged[2].toDouble(), 48.3, 0.5);
    EXPECT_EQ(damaged[3].toStdString(), "11");
    ASSERT_EQ(patch.size(), 3);
    EXPECT_EQ(patch[0].toStdString(), "off-track");
    // A patch is timed by its middle, y + 3, and not by its edge as a damaged hole is.
    EXPECT_NEAR(patch[1].toDouble(), (y + 3) * 1000 / 60, 10);
    EXPECT_NEAR(patch[2].toDouble(), 29.4, 0.5);
}

TEST_F(Cli_scan, refuses_what_it_cannot_do_and_says_why) {
    const QString midi = Home.path() + "/copy.mid";
    EXPECT_EQ(Run({"scan", "--help"}), 0);
    EXPECT_TRUE(Printed("Reads a book (or a roll) back from its images")) << Result.Out;
    // Exit code 2 stands for a command line that is refused, 1 for a run that started and failed.
    EXPECT_EQ(Run({"scan", "book.png"}), 2); // no --output
    EXPECT_NE(Result.Err.find("Usage: tamvik-cli scan"), std::string::npos) << Result.Err;
    // Five numbers after the colon do not make a set of corners, so this counts as a bad command
    // line.
    EXPECT_EQ(Run({"scan", "book.png", "--output", midi, "--corners", "1:0,0,100,0,100"}), 2);
    EXPECT_EQ(Run({"scan", "book.png", "--output", midi, "--scale", "No such scale"}), 2);
    EXPECT_NE(Result.Err.find("No such scale"), std::string::npos) << Result.Err;
    // The image left out is named on standard output, and the failure of the whole run goes to
    // standard error.
    EXPECT_EQ(Run({"scan", Home.path() + "/missing.png", "--output", midi}), 1);
    EXPECT_TRUE(Printed("missing.png: left out:")) << Result.Out;
    EXPECT_NE(Result.Err.find("no image could be read"), std::string::npos) << Result.Err;
    EXPECT_FALSE(QFile::exists(midi)); // nothing read, nothing written
}
