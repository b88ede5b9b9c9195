// Failures of the files tamvik-cli writes, as a user meets them: with the G-code folder
// full every command that makes the roll says why on standard error, and under a file-size
// limit the run ends with the failure named and no fragment left.
#include "Cli_run.h"
#include "tests/support/Small_disk.h"

#include <QProcess>
#include <QTemporaryDir>

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace tamvik::test {
namespace {

namespace fs = std::filesystem;

const QString Demo = QString(TAMVIK_SOURCE_DIR) + "/examples/frere-jacques.mid"; // 27 kB of G-code

struct Cli_failures : ::testing::Test {
    QTemporaryDir Home;
    fs::path Temp = fs::path(Home.path().toStdString()) / "Documents/Tamvik/Temp";
};

// With the G-code folder full, gcode says why on standard error and in its messages; the
// commands that only read the piece write no G-code file there, and go on.
TEST_F(Cli_failures, a_full_gcode_folder_is_said_by_gcode_and_spares_the_commands_that_only_read) {
    Small_disk disk(Temp, 16 * 1024);
    const QString out = Home.path() + "/roll";
    const Cli_result gcode = Run_cli(Home.path(), {"gcode", Demo});
    EXPECT_EQ(gcode.Exit, 1);
    EXPECT_NE(gcode.Err.find("tamvik-cli gcode: "), std::string::npos) << gcode.Err;
    EXPECT_NE(gcode.Err.find("could not be written"), std::string::npos) << gcode.Err;
    EXPECT_NE(gcode.Out.find("could not be written"), std::string::npos)
        << gcode.Out; // and in the messages
    for (const QStringList &args : {QStringList{"export", Demo, "--svg", out + ".svg"},
                                    QStringList{"play", Demo, "--output", out + ".wav"},
                                    QStringList{"render", Demo, "--output", out + ".png"}}) {
        const Cli_result run = Run_cli(Home.path(), args);
        EXPECT_EQ(run.Exit, 0) << args.front().toStdString() << ": " << run.Err;
    }
}

TEST_F(Cli_failures, a_file_size_limit_ends_the_run_with_the_failure_named_and_no_fragment) {
    QProcess cli;
    QProcessEnvironment env = Cli_environment(Home.path());
    cli.setProcessEnvironment(env);
    cli.setChildProcessModifier([] {
        const rlimit limit{20 * 1024, 20 * 1024}; // ulimit -f 20
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    cli.start(TAMVIK_CLI_PATH, {"gcode", Demo});
    ASSERT_TRUE(cli.waitForFinished(30000));
    EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit) << "ended by a signal";
    EXPECT_EQ(cli.exitCode(), 1);
    const std::string err = cli.readAllStandardError().toStdString();
    EXPECT_NE(err.find("could not be written (File too large)"), std::string::npos) << err;
    for (const auto &entry : fs::directory_iterator(Temp))
        ADD_FAILURE() << "left behind: " << entry.path();
}

} // namespace
} // namespace tamvik::test
