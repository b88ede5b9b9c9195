// tamvik-cli jog, frame, unlock and home over fake-grbl: what the board received, what the
// run printed, Grbl's refusals with their reasons, and the command lines refused before the
// port is opened.
#include "Board_log.h"
#include "Cli_run.h"
#include "tests/support/Fake_board.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <optional>

namespace tamvik::test {
namespace {

const QString Demo = QString(TAMVIK_SOURCE_DIR) + "/examples/frere-jacques.mid";

bool Has(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}

// The value of the word `axis` in a G-code line ("G0 X9 Y0" gives 9 for X).
std::optional<double> Word(const std::string &line, char axis) {
    const std::size_t at = line.find(std::string(" ") + axis);
    if (at == std::string::npos)
        return std::nullopt;
    return std::stod(line.substr(at + 2));
}

bool Is_move(const std::string &line) {
    return line.starts_with("G0 ") || line.starts_with("G1 ");
}

struct Point {
    double X = 0, Y = 0;
    friend bool operator==(const Point &, const Point &) = default;
};

struct Cli_machine_commands : ::testing::Test {
    QTemporaryDir Home;
    QString Log = Home.path() + "/fake-grbl.log";

    // The settings the program stored, as the window writes them.
    void Store_settings(const QByteArray &keys) const {
        QDir(Home.path()).mkpath(".config/Tamvik");
        QFile file(Home.path() + "/.config/Tamvik/Tamvik.ini");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Startup]\n" + keys);
    }
    // Runs `args` against a fresh fake-grbl started with `options`, its device given.
    Cli_result Run_on_board(QStringList options, QStringList args) const {
        QFile::remove(Log);
        Fake_board board(FAKE_GRBL_PATH, options << "--log" << Log);
        EXPECT_FALSE(board.Path.empty());
        args.insert(1, "--device");
        args.insert(2, QString::fromStdString(board.Path));
        return Run_cli(Home.path(), args);
    }
    std::vector<std::string> Received() const { return Lines_of(Log, "> "); }
};

// Each command sends its one line as the machine keys do and ends on Grbl's answer: a jog
// once Grbl is idle again, at the stored move speed unless --feed; a refusal exits 1 with
// Grbl's own reason.
TEST_F(Cli_machine_commands, each_sends_its_line_and_says_what_grbl_made_of_it) {
    Store_settings("VitesseF=955\n");
    struct Case {
        QStringList Options, Args;
        std::string Sent;
        int Exit;
        std::string Out, Err; // parts of each; a success prints nothing on standard error
    };
    const Case cases[] = {
        // The jog takes its time: the position is the one reached, once Grbl is idle.
        {{"--motion", "5"},
         {"jog", "X", "10"},
         "$J=G91X10F955",
         0,
         "Position: X 10.000  Y 0.000\n",
         ""},
        {{},
         {"jog", "--feed", "300", "y", "-0.1"},
         "$J=G91Y-0.1F300",
         0,
         "$J=G91Y-0.1F300 < ok\nPosition: X 0.000  Y -0.100\n",
         ""},
        {{"--soft-limit-y", "100"},
         {"jog", "Y", "150"},
         "$J=G91Y150F955",
         1,
         "< error:15",
         "tamvik-cli jog: Grbl rejected $J=G91Y150F955 : error 15, jog target beyond the machine "
         "travel\n"},
        // A limit switch trips as the jog arrives: Grbl halts without answering it.
        {{"--alarm-after", "1"},
         {"jog", "X", "10"},
         "$J=G91X10F955",
         1,
         "Grbl is reset",
         "tamvik-cli jog: Machine alarm 1: hard limit reached"},
        // Locked after power-up (each opening of the port resets the board, as an Arduino's does).
        {{"--homing-lock"},
         {"jog", "X", "1"},
         "$J=G91X1F955",
         1,
         "",
         "tamvik-cli jog: Grbl rejected $J=G91X1F955 : error 8, this '$' command needs Grbl "
         "idle\n"},
        {{"--homing-lock"}, {"unlock"}, "$X", 0, "$X < [MSG:Caution: Unlocked]\n < ok\n", ""},
        {{}, {"home"}, "$H", 0, "$H < ok\n", ""},
        {{}, {"home", "--axis", "Y"}, "$HY", 0, "$HY < ok\n", ""},
        {{"--homing-disabled"},
         {"home"},
         "$H",
         1,
         "",
         "tamvik-cli home: Grbl rejected $H : error 5, homing is not enabled in the settings\n"},
        {{"--no-single-axis-homing"},
         {"home", "--axis", "x"},
         "$HX",
         1,
         "",
         "tamvik-cli home: Grbl rejected $HX : error 3, "},
        {{"--homing-fail", "9"}, {"home"}, "$H", 1, "", "tamvik-cli home: Machine alarm 9: "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.Options + c.Args).join(' ').toStdString());
        const Cli_result run = Run_on_board(c.Options, c.Args);
        EXPECT_EQ(run.Exit, c.Exit);
        EXPECT_TRUE(Has(run.Out, c.Out)) << run.Out;
        if (c.Err.empty())
            EXPECT_EQ(run.Err, "");
        else
            EXPECT_TRUE(Has(run.Err, c.Err)) << run.Err;
        EXPECT_EQ(Received(), std::vector<std::string>{c.Sent});
    }
}

// The frame is the roll's own rectangle: after the roll's homing and origin, the head goes
// round the extremes of its moves, with every move a rapid and no M3 at all, or with the
// laser at --power on G1 moves, and comes back to the origin with the tool off.
TEST_F(Cli_machine_commands, frame_goes_round_the_rolls_rectangle_and_back_to_its_origin) {
    const QString piece = Home.path() + "/frere-jacques.mid";
    ASSERT_TRUE(QFile::copy(Demo, piece));
    for (const bool power : {false, true}) {
        SCOPED_TRACE(power ? "--power 20" : "tool off");
        QStringList args{"frame", piece};
        if (power)
            args << "--power"
                 << "20"
                 << "--feed"
                 << "600";
        const Cli_result run = Run_on_board({"--laser-mode"}, args);
        ASSERT_EQ(run.Exit, 0) << run.Err;
        EXPECT_EQ(run.Err, "");
        EXPECT_TRUE(Has(run.Out, "End of punch")) << run.Out;

        const std::vector<std::string> roll =
            Lines_of(Home.path() + "/.cache/tamvik/frere-jacques.mid.gcode");
        ASSERT_FALSE(roll.empty());
        Point low{1e9, 1e9}, high{-1e9, -1e9}, origin;
        std::vector<std::string> header;
        for (const std::string &line : roll) {
            if (line.starts_with("$H") || line.starts_with("G92"))
                header.push_back(line);
            if (line.starts_with("G92"))
                origin = {*Word(line, 'X'), *Word(line, 'Y')};
            if (!Is_move(line))
                continue;
            if (const auto x = Word(line, 'X'))
                low.X = std::min(low.X, *x), high.X = std::max(high.X, *x);
            if (const auto y = Word(line, 'Y'))
                low.Y = std::min(low.Y, *y), high.Y = std::max(high.Y, *y);
        }
        ASSERT_EQ(header.size(), 2u);

        const std::vector<std::string> received = Received();
        ASSERT_FALSE(received.empty());
        EXPECT_EQ(received.front(), "$$"); // the job's check of the laser mode
        std::vector<std::string> sent_header;
        std::vector<Point> corners;
        std::vector<std::string> codes;
        for (const std::string &line : received) {
            if (line.starts_with("$H") || line.starts_with("G92"))
                sent_header.push_back(line);
            if (Is_move(line)) {
                corners.push_back({*Word(line, 'X'), *Word(line, 'Y')});
                codes.push_back(line.substr(0, 2));
            }
            EXPECT_FALSE(Has(line, "M4")) << line;
            EXPECT_EQ(Has(line, "M3"), power && line == "M3 S20") << line;
        }
        EXPECT_EQ(sent_header, header);
        const std::vector<Point> round{low, {high.X, low.Y}, high, {low.X, high.Y}, low, origin};
        EXPECT_EQ(corners, round);
        const std::string trace = power ? "G1" : "G0";
        EXPECT_EQ(codes, (std::vector<std::string>{"G0", trace, trace, trace, trace, "G0"}));
        EXPECT_TRUE(received.back().ends_with(" M5 S0")) << received.back();
        if (power) {
            const auto on = std::find(received.begin(), received.end(), "M3 S20");
            ASSERT_NE(on, received.end());
            EXPECT_TRUE(on[-1].starts_with("G0 ") && on[1].starts_with("G1 ")) << *on;
            EXPECT_TRUE(Has(on[1], " F600")) << on[1];
        }
    }
    // With the laser mode off the job sends nothing of a laser's frame: the beam would burn
    // its way along the rapids.
    const Cli_result refused = Run_on_board({}, {"frame", piece, "--power", "20"});
    EXPECT_EQ(refused.Exit, 1);
    EXPECT_TRUE(Has(refused.Out, "Grbl's laser mode is off ($32=0)")) << refused.Out;
    EXPECT_TRUE(Has(refused.Err, "tamvik-cli frame: nothing was sent")) << refused.Err;
    EXPECT_EQ(Received(), std::vector<std::string>{"$$"});
}

// Ctrl-C during a jog cancels it at once (Grbl's jog cancel): the head stops where it is,
// which the run prints, and it exits as a shell reports the signal.
TEST_F(Cli_machine_commands, ctrl_c_cancels_the_jog_under_way) {
    Fake_board board(FAKE_GRBL_PATH, {"--motion", "1", "--log", Log});
    ASSERT_FALSE(board.Path.empty());
    QProcess cli;
    QProcessEnvironment env = Cli_environment(Home.path());
    cli.setProcessEnvironment(env);
    cli.start(TAMVIK_CLI_PATH,
              {"jog", "--device", QString::fromStdString(board.Path), "X", "100", "--feed", "600"});
    ASSERT_TRUE(cli.waitForStarted());
    QDeadlineTimer deadline(10000);
    while (Received().empty() && !deadline.hasExpired() && cli.state() == QProcess::Running)
        QThread::msleep(20);
    QThread::msleep(300); // under way: 100 mm take 12 s at the board's rapid rate
    ASSERT_EQ(cli.state(), QProcess::Running);
    ::kill(static_cast<pid_t>(cli.processId()), SIGINT);
    ASSERT_TRUE(cli.waitForFinished(5000));
    EXPECT_EQ(cli.exitCode(), 130);
    const std::string out = cli.readAllStandardOutput().toStdString();
    EXPECT_TRUE(Has(cli.readAllStandardError().toStdString(), "tamvik-cli jog: cancelled\n"));
    const std::size_t at = out.find("Position: X ");
    ASSERT_NE(at, std::string::npos) << out;
    const double x = std::stod(out.substr(at + 12));
    EXPECT_GT(x, 0);
    EXPECT_LT(x, 50);
    const std::vector<std::string> log = Lines_of(Log, "* ");
    EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                            [](const std::string &l) { return l.starts_with("0x85"); }));
    EXPECT_EQ(Received(), std::vector<std::string>{"$J=G91X100F600"});
}

// A command line that is wrong is refused before the port is opened: nothing reaches the
// board.
TEST_F(Cli_machine_commands, a_wrong_command_line_sends_nothing) {
    Fake_board board(FAKE_GRBL_PATH, {"--laser-mode", "--log", Log});
    ASSERT_FALSE(board.Path.empty());
    const QString device = QString::fromStdString(board.Path);
    struct Case {
        QStringList Args;
        std::string Err;
    };
    const Case cases[] = {
        {{"jog", "Z", "1"}, "the axis is X or Y, not 'Z'"},
        {{"jog", "X", "ten"},
         "the distance is a number of mm other than 0, from -10000 to "
         "10000, not 'ten'"},
        {{"jog", "X", "0"}, "the distance is a number of mm other than 0"},
        {{"jog", "X", "1e5"}, "the distance is a number of mm other than 0"},
        {{"jog", "X"}, "give AXIS DISTANCE"},
        {{"jog", "X", "1", "2"}, "give AXIS DISTANCE"},
        {{"jog", "X", "--1"}, "unknown option --1"},
        {{"jog", "--feed", "-5", "X", "1"}, "--feed takes mm/min above 0, up to 100000, not '-5'"},
        {{"home", "--axis", "Z"}, "--axis takes X or Y, not 'Z'"},
        {{"unlock", "now"}, "unexpected argument now"},
        {{"frame", Demo, "--power", "0"}, "--power takes a whole number from 1 to 1000, not '0'"},
        {{"frame", Demo, "--power", "2.5"}, "--power takes a whole number"},
        {{"frame", Demo, "--feed", "fast"}, "--feed takes mm/min above 0"},
        {{"frame"}, "no FILE.mid given"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Args.join(' ').toStdString());
        QStringList args = c.Args;
        args.insert(1, "--device");
        args.insert(2, device);
        const Cli_result run = Run_cli(Home.path(), args);
        EXPECT_EQ(run.Exit, 2);
        EXPECT_EQ(run.Out, "");
        EXPECT_TRUE(
            run.Err.starts_with("tamvik-cli " + c.Args.front().toStdString() + ": " + c.Err))
            << run.Err;
    }
    // A punch strikes where a laser burns: no power is set on the stored punch.
    Store_settings("Type_machine=Punch\n");
    const Cli_result punch =
        Run_cli(Home.path(), {"frame", "--device", device, "--power", "20", Demo});
    EXPECT_EQ(punch.Exit, 2);
    EXPECT_TRUE(
        Has(punch.Err, "--power is for a laser, and the machine of the settings is a punch"))
        << punch.Err;
    EXPECT_TRUE(Received().empty());
}

} // namespace
} // namespace tamvik::test
