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

struct Cli_scan : ::testing::Test {
    QTemporaryDir Home;
    test::Cli_result Result;

    int Run(const QStringList &args) {
        Result = test::Run_cli(Home.path(), args);
        return Result.Exit;
    }
    bool Printed(const std::string &text) const {
        return Result.Out.find(text) != std::string::npos;
    }
    // The demo piece's laser book at 150 dpi, as two images overlapping by 40 mm.
    QStringList Book_images() {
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
    ASSERT_EQ(Run(QStringList{"scan"} << Book_images() << "--output" << midi), 0) << Result.Err;
    EXPECT_TRUE(Printed("Image 2 of 2, book_2.png: cardboard")) << Result.Out;
    EXPECT_TRUE(Printed("joined to the image before by")) << Result.Out;
    EXPECT_TRUE(Printed("Scale found: Varnel 27-29")) << Result.Out;
    EXPECT_TRUE(Printed("notes made: 154")) << Result.Out;
    EXPECT_TRUE(Printed("Written: " + midi.toStdString())) << Result.Out;
    ASSERT_EQ(Run({"gcode", midi}), 0) << Result.Err;
    EXPECT_TRUE(Printed("Ready to punch")) << Result.Out;
}

TEST_F(Cli_scan, refuses_what_it_cannot_do_and_says_why) {
    const QString midi = Home.path() + "/copy.mid";
    EXPECT_EQ(Run({"scan", "--help"}), 0);
    EXPECT_TRUE(Printed("Reads a book (or a roll) back from its images")) << Result.Out;
    EXPECT_EQ(Run({"scan", "book.png"}), 2); // no --output
    EXPECT_NE(Result.Err.find("Usage: tamvik-cli scan"), std::string::npos) << Result.Err;
    EXPECT_EQ(Run({"scan", "book.png", "--output", midi, "--corners", "1:0,0,100,0,100"}), 2);
    EXPECT_EQ(Run({"scan", "book.png", "--output", midi, "--scale", "No such scale"}), 2);
    EXPECT_NE(Result.Err.find("No such scale"), std::string::npos) << Result.Err;
    EXPECT_EQ(Run({"scan", Home.path() + "/missing.png", "--output", midi}), 1);
    EXPECT_TRUE(Printed("missing.png: left out:")) << Result.Out;
    EXPECT_NE(Result.Err.find("no image could be read"), std::string::npos) << Result.Err;
    EXPECT_FALSE(QFile::exists(midi)); // nothing read, nothing written
}
