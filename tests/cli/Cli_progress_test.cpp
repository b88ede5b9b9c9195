// The progress of tamvik-cli send as a person sees it: on a terminal (a pseudo-terminal
// holding standard output and standard error, as a shell gives them) one line kept below
// the messages and left with a newline; on a pipe only the messages; with --quiet neither.
#include "Cli_run.h"
#include "tests/support/Midi_writer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tamvik::test {
namespace {

struct Terminal_run {
    int Exit = -1;
    std::string Screen; // every byte the terminal received
};

// Runs tamvik-cli with its three standard streams on a new pseudo-terminal, reading it to the
// end (bounded by a minute).
Terminal_run Run_on_terminal(const QString &home, const std::vector<std::string> &args) {
    std::vector<std::string> words{TAMVIK_CLI_PATH};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (std::string &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const std::string h = home.toStdString();
    const std::string environment[] = {"HOME=" + h, "XDG_CONFIG_HOME=" + h + "/.config",
                                       "XDG_CACHE_HOME=" + h + "/.cache", "TERM=xterm",
                                       "PATH=/usr/bin:/bin"};
    std::vector<char *> envp;
    for (const std::string &variable : environment)
        envp.push_back(const_cast<char *>(variable.c_str()));
    envp.push_back(nullptr);
    int master = -1;
    const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
    if (child == 0) {
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    Terminal_run run;
    if (child < 0)
        return run;
    char block[4096];
    for (int waited_ms = 0; waited_ms < 60000;) {
        pollfd fd{master, POLLIN, 0};
        if (poll(&fd, 1, 100) == 0) {
            waited_ms += 100;
            continue;
        }
        const ssize_t count = read(master, block, sizeof block);
        if (count <= 0 && errno != EINTR)
            break; // EIO: the program ended and closed the terminal
        if (count > 0)
            run.Screen.append(block, static_cast<size_t>(count));
    }
    // The terminal closed; the program may still be ending (the sanitizers' checks at exit).
    // The master stays open meanwhile: closing it would hang the terminal up on it.
    int status = 0;
    pid_t ended = 0;
    for (int waited_ms = 0; (ended = waitpid(child, &status, WNOHANG)) == 0 && waited_ms < 60000;
         waited_ms += 10)
        usleep(10000);
    if (ended == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    } else if (ended == child && WIFEXITED(status)) {
        run.Exit = WEXITSTATUS(status);
    }
    close(master);
    return run;
}

bool Has(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}

struct Cli_progress : ::testing::Test {
    QTemporaryDir Home;
    std::string Piece = Home.path().toStdString() + "/piece.mid";
    void SetUp() override {
        Midi_track track;
        track.Note_on(0, 0, 60, 100)
            .Note_off(240, 0, 60)
            .Note_on(240, 0, 64, 100)
            .Note_off(240, 0, 64);
        track.End();
        const Bytes bytes = Midi_file(0, 480, {track});
        std::ofstream(Piece, std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
};

TEST_F(Cli_progress, on_a_terminal_one_line_stays_below_the_messages_and_ends_with_a_newline) {
    const Terminal_run run = Run_on_terminal(Home.path(), {"send", "--simulate", Piece});
    ASSERT_EQ(run.Exit, 0) << run.Screen;
    // Drawn in place, and once the last line is sent, drawn whole and left with a newline.
    EXPECT_TRUE(Has(run.Screen, "%  holes 0/2  elapsed 00:00:00  Time left ")) << run.Screen;
    const std::size_t last = run.Screen.rfind("\r\033[K");
    ASSERT_NE(last, std::string::npos);
    const std::string final_line = run.Screen.substr(last + 4);
    EXPECT_TRUE(final_line.starts_with("100%  holes 2/2  elapsed 00:00:0")) << final_line;
    EXPECT_TRUE(final_line.ends_with("\r\n")) << final_line; // the terminal's newline
    // Each message reached the screen whole, never cut by the progress line: every
    // exchange line wiped before it, and drawn again after its newline.
    EXPECT_TRUE(Has(run.Screen, "End of punch\r\n")) << run.Screen;
    for (std::size_t at = run.Screen.find(">  "); at != std::string::npos;
         at = run.Screen.find(">  ", at + 1)) {
        const std::size_t end = run.Screen.find('\n', at);
        ASSERT_NE(end, std::string::npos);
        EXPECT_EQ(run.Screen.substr(at, end - at).find('\033'), std::string::npos)
            << run.Screen.substr(at, end - at);
    }
}

TEST_F(Cli_progress, a_pipe_gets_only_the_messages_and_quiet_gets_neither) {
    const Cli_result piped =
        Run_cli(Home.path(), {"send", "--simulate", QString::fromStdString(Piece)});
    ASSERT_EQ(piped.Exit, 0) << piped.Err;
    EXPECT_TRUE(Has(piped.Out, "End of punch\n"));
    EXPECT_FALSE(Has(piped.Out + piped.Err, "%  holes ")) << piped.Err;
    EXPECT_FALSE(Has(piped.Out + piped.Err, "\033"));

    const Terminal_run quiet =
        Run_on_terminal(Home.path(), {"send", "--simulate", "--quiet", Piece});
    EXPECT_EQ(quiet.Exit, 0);
    EXPECT_EQ(quiet.Screen, "");
}

// "-" with standard input on a terminal would wait for a person to end it: refused.
TEST_F(Cli_progress, a_terminal_is_no_standard_input_for_a_piece) {
    const Terminal_run run = Run_on_terminal(Home.path(), {"events", "-"});
    EXPECT_EQ(run.Exit, 1);
    EXPECT_TRUE(Has(run.Screen, "tamvik-cli events: -: standard input is a terminal"))
        << run.Screen;
}

} // namespace
} // namespace tamvik::test
