// tamvik-cli send over fake-grbl on a pseudo-terminal: a roll cut off by a pulled plug and
// finished from its resume file, Ctrl-C, an alarm, and the errors that name the port.
#include "Board_log.h"
#include "Cli_run.h"
#include "tests/support/Fake_board.h"
#include "tests/support/Midi_writer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <set>

namespace tamvik::test {
namespace {

bool Hole_start(const std::string &line) {
    return line.starts_with("G0 ") && !line.starts_with("G0 M5");
}

// The holes whose every line arrived: each hole start with the lines up to the next one.
std::set<std::vector<std::string>> Holes_done(const std::vector<std::string> &lines) {
    std::set<std::vector<std::string>> holes;
    std::vector<std::string> hole;
    for (const std::string &line : lines) {
        // A hole is stored only when the next boundary arrives. With the lines "G0 X1", "M3", "G0
        // X2", the first two are stored as one hole and "G0 X2" is still open.
        if (Hole_start(line) || line.starts_with("G0 M5")) {
            if (!hole.empty())
                holes.insert(hole);
            hole.clear();
        }
        // Lines ahead of the first hole start, and those after a "G0 M5", belong to no hole and
        // are dropped.
        if (Hole_start(line) || !hole.empty())
            hole.push_back(line);
    }
    return holes; // the last hole, perhaps cut short, is left out
}

struct Cli_send : ::testing::Test {
    QTemporaryDir Home;
    QString Piece = Home.path() + "/piece.mid";
    QString Log = Home.path() + "/fake-grbl.log";
    // Where send keeps the G-code file it streams.
    QString Temp() const { return Home.path() + "/.cache/tamvik/"; }
    // A laser board that logs what it receives.
    QStringList With_log(QStringList options) const {
        return options << "--laser-mode"
                       << "--log" << Log;
    }
    // Starts send on the board and returns once the board received `lines` lines, or the
    // send ended, or 30 s passed; false if send did not start.
    bool Start_send(QProcess &cli, const std::string &device, const QString &file,
                    size_t lines) const {
        cli.setProcessEnvironment(Cli_environment(Home.path()));
        cli.start(TAMVIK_CLI_PATH, {"send", "--device", QString::fromStdString(device), file});
        if (!cli.waitForStarted())
            return false;
        QDeadlineTimer deadline(30000);
        while (Lines_of(Log, "> ").size() < lines && !deadline.hasExpired() &&
               cli.state() == QProcess::Running)
            QThread::msleep(20);
        return true;
    }
};

TEST_F(Cli_send, a_roll_cut_off_by_a_pulled_plug_is_finished_from_its_resume_file) {
    Write_varnel_piece(Piece.toStdString(), 40);
    std::vector<std::string> first_run;
    {
        // A machine that takes its time, and tells how full its planner is.
        Fake_board board(FAKE_GRBL_PATH, With_log({"--unplug-after", "120", "--motion", "100",
                                                   "--report-buffers"}));
        const auto run =
            Run_cli(Home.path(), {"send", "--device", QString::fromStdString(board.Path), Piece});
        EXPECT_EQ(run.Exit, 1);
        EXPECT_NE(run.Out.find("Connection to the machine lost"), std::string::npos) << run.Out;
        EXPECT_NE(
            run.Err.find("tamvik-cli send: Connection to the machine lost (" + board.Path + ")"),
            std::string::npos)
            << run.Err;
        EXPECT_NE(
            run.Err.find("finish the roll with: tamvik-cli send " + Piece.toStdString() + ".rep"),
            std::string::npos)
            << run.Err;
        first_run = Lines_of(Log, "> ");
    }
    const std::vector<std::string> file = Lines_of(Temp() + "piece.mid.gcode");
    const auto all_holes = Holes_done(file);
    ASSERT_GT(all_holes.size(), 30u);
    ASSERT_EQ(first_run.size(), 120u);
    ASSERT_TRUE(QFile::exists(Piece + ".rep"));

    {
        // The piece changed since: the resume is refused and nothing reaches the machine.
        QFile midi(Piece);
        ASSERT_TRUE(midi.open(QIODevice::ReadWrite));
        const QByteArray bytes = midi.readAll();
        midi.write("x");
        midi.close();
        Fake_board board(FAKE_GRBL_PATH, With_log({}));
        const auto refused = Run_cli(
            Home.path(), {"send", "--device", QString::fromStdString(board.Path), Piece + ".rep"});
        EXPECT_EQ(refused.Exit, 1);
        EXPECT_NE(refused.Out.find("does not fit the roll: the MIDI file is not the one"),
                  std::string::npos)
            << refused.Out;
        EXPECT_NE(refused.Err.find("nothing was sent"), std::string::npos) << refused.Err;
        EXPECT_TRUE(Lines_of(Log, "> ").empty());
        ASSERT_TRUE(midi.open(QIODevice::WriteOnly | QIODevice::Truncate));
        midi.write(bytes);
    }
    Fake_board board(FAKE_GRBL_PATH, With_log({}));
    const auto run = Run_cli(
        Home.path(), {"send", "--device", QString::fromStdString(board.Path), Piece + ".rep"});
    EXPECT_EQ(run.Exit, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    EXPECT_NE(run.Out.find("End of punch"), std::string::npos);
    const std::vector<std::string> second_run = Lines_of(Log, "> ");

    auto done = Holes_done(first_run);
    const auto resumed = Holes_done(second_run);
    done.insert(resumed.begin(), resumed.end());
    for (const auto &hole : all_holes)
        EXPECT_TRUE(done.count(hole)) << "never punched: " << hole.front();
    // The second run starts again near the cut, not at the beginning of the roll.
    EXPECT_LT(resumed.size(), all_holes.size() - 10);
    EXPECT_EQ(second_run.back(), file.back());
}

// Ctrl-C takes the Stop button's road: the tool goes off, the resume file is written, and
// the run ends with a non-zero code.
TEST_F(Cli_send, ctrl_c_cancels_the_job_and_leaves_a_resume_file) {
    // The demo piece, copied: its resume file is written next to it.
    const QString demo = Home.path() + "/frere-jacques.mid";
    ASSERT_TRUE(QFile::copy(QString(TAMVIK_SOURCE_DIR) + "/examples/frere-jacques.mid", demo));
    Fake_board board(FAKE_GRBL_PATH, With_log({}));
    QProcess cli;
    ASSERT_TRUE(Start_send(cli, board.Path, demo, 80));
    ASSERT_EQ(cli.state(), QProcess::Running);
    ::kill(static_cast<pid_t>(cli.processId()), SIGINT);
    ASSERT_TRUE(cli.waitForFinished(30000));
    const std::string out = cli.readAllStandardOutput().toStdString();
    const std::string err = cli.readAllStandardError().toStdString();
    EXPECT_EQ(cli.exitCode(), 130);
    EXPECT_NE(out.find("Punch cancelled"), std::string::npos) << out;
    EXPECT_NE(err.find("tamvik-cli send: Punch cancelled"), std::string::npos) << err;
    EXPECT_TRUE(QFile::exists(demo + ".rep"));
    const auto received = Lines_of(Log, "> ");
    EXPECT_NE(std::find(received.begin(), received.end(), "M5"), received.end());
    EXPECT_LT(received.size(), Lines_of(Temp() + "frere-jacques.mid.gcode").size());
}

// A second program on the machine under another name of its device (a symbolic link, as
// /dev/serial/by-id/... is) is refused before it writes anything, naming the job that holds
// it; the running job goes on undisturbed.
TEST_F(Cli_send, the_machine_in_use_under_another_name_is_refused_before_anything_is_written) {
    Write_varnel_piece(Piece.toStdString(), 16);
    Fake_board board(FAKE_GRBL_PATH, With_log({"--motion", "1"}));
    const QString link = Home.path() + "/machine";
    ASSERT_TRUE(QFile::link(QString::fromStdString(board.Path), link));
    QProcess cli;
    ASSERT_TRUE(Start_send(cli, board.Path, Piece, 10));
    ASSERT_EQ(cli.state(), QProcess::Running);
    for (const QString &name : {link, QString::fromStdString(board.Path)}) {
        const Cli_result second = Run_cli(Home.path(), {"command", "--device", name, "$X"});
        EXPECT_EQ(second.Exit, 1) << name.toStdString();
        EXPECT_NE(second.Err.find("the machine is in use by another Tamvik: tamvik-cli"),
                  std::string::npos)
            << second.Err;
    }
    ::kill(static_cast<pid_t>(cli.processId()), SIGINT);
    ASSERT_TRUE(cli.waitForFinished(30000));
    const std::vector<std::string> log = Lines_of(Log);
    const auto hold = std::find(log.begin(), log.end(), "* 0x21 feed hold");
    ASSERT_NE(hold, log.end());
    EXPECT_EQ(std::count(log.begin(), hold, "* 0x18 reset"), 1)
        << "only the job's own reset before its Stop";
    EXPECT_EQ(std::find(log.begin(), log.end(), "> $X"), log.end())
        << "nothing of the second program";
}

// A G-code file of its own (the folding file) is streamed as it is written: no piece, no
// rewritten origin, no resume file.
TEST_F(Cli_send, a_gcode_file_is_streamed_as_it_is_written) {
    const QString file = Home.path() + "/Pliage2x160.gcode";
    const std::vector<std::string> lines = {";folds",  "$HX",     "G92 X5 Y0 Z-1", "M3 S1000",
                                            "F800",    "G0 Y0",   "G0 X4.8",       "G1 X7.8",
                                            "G0 Y160", "G0 M5 S0"};
    {
        std::ofstream out(file.toStdString(), std::ios::binary);
        for (const std::string &line : lines)
            out << line << "\r\n";
    }
    Fake_board board(FAKE_GRBL_PATH, With_log({}));
    const Cli_result run =
        Run_cli(Home.path(), {"send", "--device", QString::fromStdString(board.Path), file});
    EXPECT_EQ(run.Exit, 0) << run.Err;
    std::vector<std::string> received = Lines_of(Log, "> ");
    std::erase(received, "$$");
    EXPECT_EQ(received, lines);
    EXPECT_FALSE(QFile::exists(file + ".rep"));
}

TEST_F(Cli_send, an_alarm_stops_the_job_and_says_so_on_standard_error) {
    Write_varnel_piece(Piece.toStdString(), 20);
    Fake_board board(FAKE_GRBL_PATH, {"--laser-mode", "--alarm-after", "30"});
    const auto run =
        Run_cli(Home.path(), {"send", "--device", QString::fromStdString(board.Path), Piece});
    EXPECT_EQ(run.Exit, 1);
    EXPECT_NE(run.Err.find("tamvik-cli send: Machine alarm 1"), std::string::npos) << run.Err;
    EXPECT_NE(run.Out.find("Machine alarm 1"), std::string::npos);
    EXPECT_EQ(run.Out.find("End of punch"), std::string::npos);
}

TEST_F(Cli_send, a_laser_file_is_refused_on_a_grbl_in_laser_mode_off_saying_what_to_set) {
    Write_varnel_piece(Piece.toStdString(), 4);
    Fake_board board(FAKE_GRBL_PATH, {"--log", Log}); // Grbl's own default: $32=0
    const auto run =
        Run_cli(Home.path(), {"send", "--device", QString::fromStdString(board.Path), Piece});
    EXPECT_EQ(run.Exit, 1);
    EXPECT_NE(run.Out.find("laser mode is off ($32=0)"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("sending $32=1"), std::string::npos);
    EXPECT_EQ(Lines_of(Log, "> "), std::vector<std::string>{"$$"});
    EXPECT_FALSE(QFile::exists(Piece + ".rep"));
}

TEST_F(Cli_send, errors_name_the_port_as_given_and_a_bad_command_line_is_refused) {
    Write_varnel_piece(Piece.toStdString(), 4);
    auto run = Run_cli(Home.path(), {"send", "--device", "/nonexistent/tty", Piece});
    EXPECT_EQ(run.Exit, 1);
    EXPECT_TRUE(run.Err.starts_with("tamvik-cli send: cannot open /nonexistent/tty (")) << run.Err;
    for (const QStringList &args :
         {QStringList{"send"}, QStringList{"send", Piece, Piece},
          QStringList{"send", "--fast", Piece}, QStringList{"send", "--port"}}) {
        run = Run_cli(Home.path(), args);
        EXPECT_EQ(run.Exit, 2) << args.join(' ').toStdString();
        EXPECT_NE(run.Err.find("Usage: tamvik-cli send"), std::string::npos);
    }
    run = Run_cli(Home.path(), {"send", "--simulate", Home.path() + "/missing.mid"});
    EXPECT_EQ(run.Exit, 1);
    EXPECT_NE(run.Err.find("cannot read"), std::string::npos);
}

TEST_F(Cli_send, simulate_runs_the_job_without_a_machine) {
    Write_varnel_piece(Piece.toStdString(), 3);
    const auto run = Run_cli(Home.path(), {"send", "--simulate", Piece});
    EXPECT_EQ(run.Exit, 0) << run.Err;
    EXPECT_NE(run.Out.find(">  G0 X"), std::string::npos);
    EXPECT_NE(run.Out.find("End of punch"), std::string::npos);
}

} // namespace
} // namespace tamvik::test
