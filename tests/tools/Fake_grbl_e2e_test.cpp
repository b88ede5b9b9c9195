// The real fake-grbl binary on its pseudo-terminal, driven as a sender drives Grbl.
#include "tests/support/Temporary_folder.h"

#include <QCoreApplication>
#include <QProcess>

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// fake-grbl started with the options, its terminal opened raw.
struct Fake_grbl {
    // A constructor cannot use ASSERT macros, so a failed start only leaves Fd at -1, and each
    // test that talks to the board checks Fd first.
    explicit Fake_grbl(const QStringList &options) {
        Process.start(FAKE_GRBL_PATH, options);
        if (!Process.waitForReadyRead(5000))
            return;
        const std::string path = Process.readLine().trimmed().toStdString();
        Fd = open(path.c_str(), O_RDWR | O_NOCTTY);
        termios settings{};
        tcgetattr(Fd, &settings);
        // Raw mode turns off echo and line editing and keeps '\r' as it is; a cooked terminal
        // would turn the "\r\n" of a reply into "\n\n", and no expected text would match.
        cfmakeraw(&settings);
        tcsetattr(Fd, TCSANOW, &settings);
    }
    // Tests declare their folder before this object, so the process has been killed and waited for
    // before the folder with its log is removed.
    ~Fake_grbl() {
        if (Fd >= 0)
            close(Fd);
        Process.kill();
        Process.waitForFinished(2000);
    }
    void Send(const std::string &bytes) const {
        // A failed ASSERT here leaves only Send; the test itself goes on.
        ASSERT_EQ(write(Fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // Reads until `end` has come (or 5 s pass); returns the text up to it, keeps the rest.
    std::string Read_until(const std::string &end) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (Received.find(end) == std::string::npos &&
               std::chrono::steady_clock::now() < deadline) {
            // The 50 ms wait lets the loop look at the deadline again even when nothing arrives.
            pollfd poll_fd{Fd, POLLIN, 0};
            if (poll(&poll_fd, 1, 50) > 0 && (poll_fd.revents & POLLIN)) {
                char buffer[512];
                if (const ssize_t n = read(Fd, buffer, sizeof buffer); n > 0)
                    Received.append(buffer, static_cast<size_t>(n));
            }
        }
        const size_t found = Received.find(end);
        // With "ok\r\nok\r\n" received and "ok\r\n" sought, cut is 4: the first reply is returned
        // and the second stays for the next call. After a timeout everything received is returned,
        // so a failed comparison shows what came instead.
        const size_t cut = found == std::string::npos ? Received.size() : found + end.size();
        std::string text = Received.substr(0, cut);
        Received.erase(0, cut);
        return text;
    }
    QProcess Process;
    int Fd = -1;
    // Bytes read from the terminal but not yet returned by Read_until.
    std::string Received;
};

const std::string Banner = "\r\nGrbl 1.1h ['$' for help]\r\n";

// A file that cannot be opened gives no lines.
std::vector<std::string> Lines_of(const std::string &path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

TEST(Fake_grbl_e2e, streams_into_a_full_planner_holds_resets_and_logs_what_it_received) {
    tamvik::test::Temporary_folder folder;
    const std::string log = (folder.Path() / "received.log").string();
    // Each move lasts 60 s of machine time at 10 times the real speed: 6 s each, so the
    // planner is still full when the test looks.
    Fake_grbl grbl({"--motion", "10", "--log", QString::fromStdString(log)});
    ASSERT_GE(grbl.Fd, 0);
    EXPECT_EQ(grbl.Read_until(Banner), Banner);
    // In Grbl's report mask 1 is the machine position and 2 the buffer state; 3 asks for both, and
    // the Bf field checked below needs the second.
    grbl.Send("$10=3\r");
    EXPECT_EQ(grbl.Read_until("ok\r\n"), "ok\r\n");
    std::string lines;
    for (int i = 1; i <= 16; ++i)
        lines += "G1 X" + std::to_string(i * 10) + " F10\r";
    grbl.Send(lines);
    std::string oks, fifteen;
    for (int i = 0; i < 15; ++i) {
        oks += grbl.Read_until("ok\r\n");
        fifteen += "ok\r\n";
    }
    EXPECT_EQ(oks, fifteen);
    grbl.Send("!?");
    // Read_until returns all that came before the report too, so a sixteenth "ok" would make this
    // fail.
    EXPECT_TRUE(grbl.Read_until(">\r\n").starts_with("<Hold:0|MPos:"))
        << "the planner is full, line 16 waits";
    grbl.Send("?");
    const std::string report = grbl.Read_until(">\r\n");
    EXPECT_NE(report.find("|Bf:0,"), std::string::npos) << report;
    grbl.Send("\x18");
    // The hold had stopped the motion: line 16 returns, no alarm, the board is not locked.
    const std::string after_reset = "ok\r\n" + Banner;
    EXPECT_EQ(grbl.Read_until(after_reset), after_reset);
    grbl.Send("G0 X1\r");
    // An unlock message after the banner would still be in Received and come out ahead of this
    // "ok".
    EXPECT_EQ(grbl.Read_until("ok\r\n"), "ok\r\n");

    const std::vector<std::string> logged = Lines_of(log);
    // One power-up, one setting, 16 moves, four real-time bytes, one reset and the last move make
    // 24 entries. The log is read while fake-grbl still runs, so they must have reached the file
    // by now.
    ASSERT_GE(logged.size(), 24u);
    EXPECT_EQ(logged[0], "# power-up");
    EXPECT_EQ(logged[1], "> $10=3");
    EXPECT_EQ(logged[2], "> G1 X10 F10");
    EXPECT_EQ(logged[17], "> G1 X160 F10");
    EXPECT_EQ(logged[18], "* 0x21 feed hold");
    EXPECT_EQ(logged[19], "* 0x3F status");
    EXPECT_EQ(logged[20], "* 0x3F status");
    EXPECT_EQ(logged[21], "* 0x18 reset");
    EXPECT_EQ(logged[22], "# reset");
    EXPECT_EQ(logged[23], "> G0 X1");
}

TEST(Fake_grbl_e2e, a_limit_alarm_answers_status_and_a_reset_loses_what_is_written_with_it) {
    tamvik::test::Temporary_folder folder;
    const std::string log = (folder.Path() / "received.log").string();
    Fake_grbl grbl(
        {"--alarm-after", "1", "--restart", "300", "--log", QString::fromStdString(log)});
    ASSERT_GE(grbl.Fd, 0);
    EXPECT_EQ(grbl.Read_until(Banner), Banner);
    grbl.Send("G0 X1\r");
    const std::string alarm = "ALARM:1\r\n[MSG:Reset to continue]\r\n";
    // Equality also shows that the move got no "ok" before its alarm.
    EXPECT_EQ(grbl.Read_until(alarm), alarm);
    grbl.Send("?");
    EXPECT_TRUE(grbl.Read_until(">\r\n").starts_with("<Alarm|MPos:0.000,0.000,0.000|"));
    // The three bytes "$$\r" go out in the same write as the reset and so fall within the 300 ms
    // restart.
    grbl.Send("\x18$$\r"); // as a sender that does not wait for the banner
    // Unlike the reset from a hold in the test above, a reset from an alarm leaves the board
    // locked.
    const std::string locked = Banner + "[MSG:'$H'|'$X' to unlock]\r\n";
    EXPECT_EQ(grbl.Read_until(locked), locked);
    grbl.Send("$X\r");
    EXPECT_EQ(grbl.Read_until("ok\r\n"), "[MSG:Caution: Unlocked]\r\nok\r\n")
        << "the $$ was lost, not answered";

    const std::vector<std::string> logged = Lines_of(log);
    const std::vector<std::string> expected = {"# power-up",
                                               "> G0 X1",
                                               "# ALARM:1",
                                               "* 0x3F status",
                                               "* 0x18 reset",
                                               "# reset",
                                               "# restart lost 3 bytes: $$\\x0D",
                                               "> $X"};
    EXPECT_EQ(logged, expected);
}

TEST(Fake_grbl_e2e, help_and_bad_arguments) {
    QProcess help;
    help.start(FAKE_GRBL_PATH, {"--help"});
    ASSERT_TRUE(help.waitForFinished(5000));
    EXPECT_EQ(help.exitCode(), 0);
    EXPECT_TRUE(help.readAllStandardOutput().contains("--motion FACTOR"));
    for (const QStringList &bad : {QStringList{"--motion", "0"}, QStringList{"--alarm-code", "5"},
                                   QStringList{"--rapid", "100000"}, QStringList{"--restart", "-1"},
                                   QStringList{"--frobnicate"}}) {
        // A new process for each case keeps its exit code and error text apart from the others.
        QProcess run;
        run.start(FAKE_GRBL_PATH, bad);
        ASSERT_TRUE(run.waitForFinished(5000));
        EXPECT_EQ(run.exitCode(), 2) << bad.join(' ').toStdString();
        EXPECT_TRUE(run.readAllStandardError().contains("bad argument"))
            << bad.join(' ').toStdString();
    }
}

int main(int argc, char **argv) {
    // QProcess needs the application object, but no event loop runs: the tests use its blocking
    // waitFor calls.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
