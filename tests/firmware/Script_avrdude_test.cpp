// The avrdude command: quoting for sh, and paths with blanks, quotes and shell characters
// that stay one argument both in the argument list and in the script run by sh.
#include "firmware/Execute_commande.h"
#include "firmware/Script_avrdude.h"
#include "tests/support/Temporary_folder.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace tamvik;

// Checks that a port name or path reaches avrdude as one argument, both in the argument list and
// through the script that sh reads. The script is really run, with a recording program in
// avrdude's place, and what was recorded is compared with Arguments_avrdude. The last test covers
// the cutting of output into lines: Feed keeps an unfinished line from one read to the next, and
// Finish hands out what is left.
TEST(Quote_for_sh, every_text_becomes_one_single_quoted_word) {
    // Inside single quotes sh takes everything literally except the quote itself. A quote
    // therefore closes the word, adds an escaped quote and opens it again. An empty text needs its
    // two quotes, or the argument would vanish.
    const std::pair<std::string, std::string> cases[] = {
        {"/opt/tamvik", "'/opt/tamvik'"},
        {"My Documents", "'My Documents'"},
        {"Tamvik's", "'Tamvik'\\''s'"},
        {"$(reboot)`id`;|&", "'$(reboot)`id`;|&'"},
        {"", "''"},
    };
    for (const auto &[text, quoted] : cases)
        EXPECT_EQ(Quote_for_sh(text), quoted) << text;
}

// Runs the written script with sh, a recording avrdude first on the PATH and no input
// for the last line's question; returns the arguments avrdude was given.
static std::vector<std::string> Run_script(const test::Temporary_folder &folder,
                                           const std::string &script) {
    const std::filesystem::path bin = folder.Path() / "bin", record = folder.Path() / "record";
    std::filesystem::create_directories(bin);
    {
        // The inner block closes the stream, so the file is written out and no longer open when sh
        // runs it.
        std::ofstream avrdude(bin / "avrdude");
        // The record is the working folder up to a line feed, then the arguments, each ended by a
        // NUL, so blanks and quotes in them cannot be mistaken for a boundary.
        avrdude << "#!/bin/sh\npwd > \"$RECORD\"\nprintf '%s\\0' \"$@\" >> \"$RECORD\"\n";
    }
    std::filesystem::permissions(bin / "avrdude", std::filesystem::perms::owner_all);
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        const std::string path = "PATH=" + bin.string() + ":/usr/bin:/bin";
        const std::string record_env = "RECORD=" + record.string();
        const char *env[] = {path.c_str(), record_env.c_str(), nullptr};
        execle("/bin/sh", "sh", script.c_str(), static_cast<char *>(nullptr), env);
        // Reached only if sh could not be started; _exit ends the copy of the test process without
        // running its exit handlers.
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Other codes than 127 are accepted, because the script's closing read meets the end of
    // /dev/null and returns a failure.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 127);
    std::ifstream in(record, std::ios::binary);
    std::string line;
    std::getline(in, line); // the working folder
    std::vector<std::string> recorded{line};
    while (std::getline(in, line, '\0'))
        recorded.push_back(line);
    return recorded;
}

TEST(Script_avrdude, a_path_with_blanks_and_quotes_stays_one_argument) {
    test::Temporary_folder folder;
    const std::filesystem::path uploader = folder.Path() / "Joe's \"organ\" $HOME `x` files";
    std::filesystem::create_directories(uploader);
    const Upload_command commande{"/dev/pts/9 x", "57600", (uploader / "grbl 1.1'h.hex").string(),
                                  uploader.string()};

    const std::vector<std::string> arguments = Arguments_avrdude(commande);
    ASSERT_EQ(arguments.size(), 7u);
    EXPECT_EQ(arguments[3], "-P/dev/pts/9 x");
    EXPECT_EQ(arguments[6], "-Uflash:w:" + commande.Image + ":i");

    const std::string script = (folder.Path() / "avrdude.sh").string();
    ASSERT_EQ(Write_script(script, commande), "");
    EXPECT_TRUE((std::filesystem::status(script).permissions() &
                 std::filesystem::perms::owner_exec) != std::filesystem::perms::none);
    std::vector<std::string> expected{uploader.string()};
    expected.insert(expected.end(), arguments.begin(), arguments.end());
    EXPECT_EQ(Run_script(folder, script), expected);
}

TEST(Script_avrdude, an_unwritable_script_is_a_failure) {
    EXPECT_NE(Write_script("/nonexistent-folder/avrdude.sh", {"/dev/ttyACM0", "115200", "a", "b"})
                  .find("/nonexistent-folder/avrdude.sh"),
              std::string::npos);
}

TEST(Output_lines, lines_end_at_lf_cr_lf_or_a_lone_cr_across_reads) {
    std::vector<std::string> lines;
    const auto keep = [&](std::string_view line) { lines.emplace_back(line); };
    Output_lines output;
    output.Feed("one\r", keep);
    // The leading LF completes the CR of the read before and adds no empty line. After "four" the
    // second LF does make one, and "fi" waits for its end.
    output.Feed("\ntwo\nthree\rfour\r\n\nfi", keep);
    output.Feed("ve", keep);
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "four", ""}));
    output.Finish(keep);
    EXPECT_EQ(lines.back(), "five");
}
