// tamvik-cli send and the resume file as a user meets it: a piece in a read-only folder
// keeps its resume file in the state folder, or the job does not start; a resume file
// edited by hand is refused before anything reaches the machine, and kept.
#include "Board_log.h"
#include "Cli_run.h"
#include "tests/support/Fake_board.h"
#include "tests/support/Midi_writer.h"
#include "tests/support/Read_only_folder.h"

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace tamvik::test {
namespace {

namespace fs = std::filesystem;

std::string Text_of(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Cli_resume : ::testing::Test {
    QTemporaryDir Home;
    fs::path Root = Home.path().toStdString();
    fs::path Log = Root / "fake-grbl.log";
    QString State = "XDG_STATE_HOME=" + Home.path() + "/state";

    Cli_result Send(const QString &file, const QStringList &board) {
        fs::remove(Log);
        Fake_board fake(FAKE_GRBL_PATH,
                        QStringList{"--laser-mode", "--log", QString::fromStdString(Log.string())} +
                            board);
        return Run_cli(Home.path(), {"send", "--device", QString::fromStdString(fake.Path), file},
                       State);
    }
};

TEST_F(Cli_resume, a_piece_in_a_read_only_folder_keeps_its_resume_file_in_the_state_folder) {
    Read_only_folder music(Root / "music");
    const fs::path piece = music.Path() / "piece.mid";
    Write_varnel_piece(piece.string(), 30);
    music.Seal();
    if (!music.Effective())
        GTEST_SKIP() << "this user writes into any folder";
    const QString midi = QString::fromStdString(piece.string());

    const auto stopped = Send(midi, {"--alarm-after", "40"});
    EXPECT_EQ(stopped.Exit, 1);
    std::vector<std::string> kept;
    for (const auto &entry : fs::directory_iterator(Root / "state/tamvik"))
        kept.push_back(entry.path().string());
    ASSERT_EQ(kept.size(), 1u);
    const std::string state_file = kept.front();
    EXPECT_TRUE(state_file.starts_with((Root / "state/tamvik/piece.mid.").string())) << state_file;
    const size_t said =
        stopped.Out.find("The folder of " + piece.string() +
                         " cannot take its resume file: it is kept in " + state_file);
    ASSERT_NE(said, std::string::npos) << stopped.Out;
    EXPECT_LT(said, stopped.Out.find(">  ")) << "said before the first line";
    ASSERT_TRUE(fs::exists(state_file)) << state_file;
    EXPECT_NE(stopped.Out.find("The roll can be resumed from its resume file " + state_file),
              std::string::npos)
        << stopped.Out;
    EXPECT_NE(stopped.Err.find("finish the roll with: tamvik-cli send " + state_file),
              std::string::npos)
        << stopped.Err;

    const auto resumed = Send(QString::fromStdString(state_file), {});
    EXPECT_EQ(resumed.Exit, 0) << resumed.Out << resumed.Err;
    EXPECT_NE(resumed.Out.find("End of punch"), std::string::npos);
    EXPECT_FALSE(fs::exists(state_file)); // the roll is finished
    EXPECT_FALSE(fs::exists(piece.string() + ".rep"));

    // No folder takes it: the job does not start, and the machine gets nothing.
    State = "XDG_STATE_HOME=" + QString::fromStdString((music.Path() / "state").string());
    const auto refused = Send(midi, {});
    EXPECT_EQ(refused.Exit, 1);
    EXPECT_NE(refused.Out.find("No folder can take the resume file of " + piece.string()),
              std::string::npos)
        << refused.Out;
    EXPECT_NE(refused.Err.find("nothing was sent"), std::string::npos) << refused.Err;
    EXPECT_TRUE(Lines_of(QString::fromStdString(Log.string()), "> ").empty());
}

// An edited resume file whose lines keep their form, each of which once dropped holes and
// ended with exit 0: refused, nothing sent, the file as it was.
TEST_F(Cli_resume, a_resume_file_edited_by_hand_sends_nothing_and_is_kept) {
    const fs::path piece = Root / "piece.mid";
    Write_varnel_piece(piece.string(), 30);
    const QString midi = QString::fromStdString(piece.string());
    const auto stopped = Send(midi, {"--alarm-after", "40"});
    ASSERT_EQ(stopped.Exit, 1);
    const fs::path resume = piece.string() + ".rep";
    const std::string written = Text_of(resume);
    ASSERT_NE(written.find("\r\nStretch 0 none\r\n"), std::string::npos) << written;
    const size_t hole = written.find("\r\nHole ") + 2;
    const std::string hole_line = written.substr(hole, written.find('\r', hole) - hole);
    const struct {
        std::string From, To;
    } edits[] = {{"\r\nStretch 0 none\r\n", "\r\nStretch 0 4000\r\n"},
                 {"\r\nStretch 0 none\r\n", "\r\nStretch 9000 none\r\n"},
                 {hole_line, hole_line.substr(0, hole_line.find(" of ")) + " of 99999"},
                 {"Setting Talon=6.3", "Talon=6.3"}};
    for (const auto &e : edits) {
        std::string edited = written;
        edited.replace(edited.find(e.From), e.From.size(), e.To);
        std::ofstream(resume, std::ios::binary) << edited;
        const auto run = Send(QString::fromStdString(resume.string()), {});
        EXPECT_EQ(run.Exit, 1) << e.To;
        EXPECT_NE(run.Out.find("The resume file " + resume.string() + " is damaged"),
                  std::string::npos)
            << run.Out;
        EXPECT_TRUE(Lines_of(QString::fromStdString(Log.string()), "> ").empty()) << e.To;
        EXPECT_EQ(Text_of(resume), edited) << e.To;
    }
    // A setting written as another text of the same number is the same setting.
    std::string same = written;
    same.replace(same.find("Setting Talon=6.3"), 17, "Setting Talon=6.30");
    std::ofstream(resume, std::ios::binary) << same;
    const auto run = Send(QString::fromStdString(resume.string()), {});
    EXPECT_EQ(run.Exit, 0) << run.Out << run.Err;
    EXPECT_FALSE(Lines_of(QString::fromStdString(Log.string()), "> ").empty());
    EXPECT_FALSE(fs::exists(resume));
}

} // namespace
} // namespace tamvik::test
