/*
 * Checks that a file written through Write_file_atomically or Atomic_file_stream is seen either
 * with its old content or with all of the new. Each test works in its own temporary folder,
 * provokes a success or a failure, then reads the target back and counts the folder's entries to
 * find a forgotten temporary file. Problems come back as text, and an empty string means success.
 * With the stream, text goes through Pending and Spill or through Write, and the target changes
 * only at Finish.
 */
#include "common/Atomic_file.h"
#include "tests/support/Temporary_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tamvik;
using tamvik::test::Temporary_folder;

namespace {

// Gives an empty string for a file that cannot be opened, so a lost target fails the comparison
// with its expected content.
std::string Read(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The files and folders in `folder`: the target and nothing left behind.
int Entries_in(const Temporary_folder &folder) {
    // Does not go down into subfolders: a folder counts as one entry, whatever it holds.
    int entries = 0;
    for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator(folder.Path()))
        ++entries;
    return entries;
}

} // namespace

TEST(Write_file_atomically, replaces_the_file_whole_and_leaves_no_temporary_behind) {
    Temporary_folder folder;
    const auto path = folder.Path() / "roll.gcode";
    EXPECT_EQ(Write_file_atomically(path.string(), "old\n"), "");
    EXPECT_EQ(Write_file_atomically(path.string(), "new content\n"), "");
    EXPECT_EQ(Read(path), "new content\n");
    EXPECT_EQ(Entries_in(folder), 1);
}

TEST(Write_file_atomically, a_rename_that_fails_keeps_what_was_there_and_leaves_no_temporary) {
    Temporary_folder folder;
    const auto path = folder.Path() / "roll.gcode"; // a folder in the way, holding a file
    std::filesystem::create_directories(path);
    std::ofstream(path / "kept") << "kept";
    // A file cannot be renamed onto a folder, so the last step is the one that fails. The single
    // entry counted below is that folder; a leftover temporary would be a second.
    const std::string problem = Write_file_atomically(path.string(), "new");
    EXPECT_NE(problem.find(path.string()), std::string::npos) << problem;
    EXPECT_EQ(Read(path / "kept"), "kept");
    EXPECT_EQ(Entries_in(folder), 1);
}

TEST(Write_file_atomically, a_missing_folder_is_a_message_not_a_file) {
    Temporary_folder folder;
    const auto path = folder.Path() / "no such folder" / "roll.gcode";
    EXPECT_NE(Write_file_atomically(path.string(), "x"), "");
    EXPECT_FALSE(std::filesystem::exists(path));
}

// A regenerable file skips only the wait for the disk: it too appears whole, when finished.
class Atomic_file_stream_durability : public testing::TestWithParam<Durability> {};
// Runs every TEST_P below once for each durability, so both must keep the same promises.
INSTANTIATE_TEST_SUITE_P(Both, Atomic_file_stream_durability,
                         testing::Values(Durability::Flushed, Durability::Regenerable));

TEST_P(Atomic_file_stream_durability,
       a_text_written_in_blocks_appears_whole_and_only_when_finished) {
    Temporary_folder folder;
    const auto path = folder.Path() / "roll.gcode";
    std::ofstream(path) << "previous";
    std::string expected;
    {
        Atomic_file_stream file(path.string(), GetParam());
        // The lines grow from 7 to 11 bytes and come to 208,890 bytes in all. Spill is called
        // after each one, whether or not a block is full.
        for (int i = 0; i < 20000; ++i) { // several blocks
            file.Pending += "G0 X" + std::to_string(i) + "\r\n";
            expected += "G0 X" + std::to_string(i) + "\r\n";
            file.Spill();
        }
        // Goes in after whatever is still waiting in Pending, so the two ways of writing keep
        // their order.
        file.Write("tail\r\n");
        expected += "tail\r\n";
        // Nearly all the text has been handed over by now, yet a reader still sees the old file
        // until Finish.
        EXPECT_EQ(Read(path), "previous");
        EXPECT_EQ(file.Finish(), "");
    }
    EXPECT_EQ(Read(path), expected);
    EXPECT_EQ(Entries_in(folder), 1);
}

TEST_P(Atomic_file_stream_durability, a_stream_left_unfinished_or_failing_keeps_the_previous_file) {
    Temporary_folder folder;
    const auto path = folder.Path() / "roll.gcode";
    std::ofstream(path) << "previous";
    {
        Atomic_file_stream file(path.string(), GetParam());
        // Three blocks at once, so that there is more than one block to spill before the stream is
        // dropped.
        file.Pending = std::string(3 * Atomic_file_stream::Block, 'x');
        file.Spill();
    } // dropped, as when the writer gives up
    EXPECT_EQ(Read(path), "previous");
    EXPECT_EQ(Entries_in(folder), 1);
    // The constructor has no way to return the problem. The stream keeps it, accepts further text,
    // and names the folder at Finish.
    Atomic_file_stream missing((folder.Path() / "no such folder" / "roll.gcode").string(),
                               GetParam());
    missing.Pending = "x";
    missing.Spill();
    EXPECT_NE(missing.Finish().find("no such folder"), std::string::npos);
}

TEST_P(Atomic_file_stream_durability,
       a_folder_or_a_link_in_the_target_s_place_is_treated_as_a_rename_treats_it) {
    Temporary_folder folder;
    const auto in_the_way = folder.Path() / "roll.gcode";
    std::filesystem::create_directory(in_the_way);
    std::ofstream(in_the_way / "kept") << "kept";
    Atomic_file_stream onto_folder(in_the_way.string(), GetParam());
    onto_folder.Write("new");
    EXPECT_NE(onto_folder.Finish(), "");
    EXPECT_EQ(Read(in_the_way / "kept"), "kept");

    const auto link = folder.Path() / "link.gcode";
    std::ofstream(folder.Path() / "pointed") << "pointed";
    std::filesystem::create_symlink(folder.Path() / "pointed", link);
    // A rename replaces the link itself and does not follow it: the name becomes a plain file and
    // the file it pointed at keeps its content.
    Atomic_file_stream onto_link(link.string(), GetParam());
    onto_link.Write("new");
    EXPECT_EQ(onto_link.Finish(), "");
    EXPECT_FALSE(std::filesystem::is_symlink(link));
    EXPECT_EQ(Read(link), "new");
    EXPECT_EQ(Read(folder.Path() / "pointed"), "pointed");
    EXPECT_EQ(Entries_in(folder), 3); // the folder, the link's new file and the file it pointed at
}

// Under a file-size limit the write fails as on a full disk: the process lives on, the
// failure is named, the previous file stays and no temporary file is left.
TEST(Write_file_atomically, a_file_size_limit_is_a_failure_like_a_full_disk) {
    Temporary_folder folder;
    const auto path = folder.Path() / "roll.gcode";
    ASSERT_EQ(Write_file_atomically(path.string(), "old\n"), "");
    // The limit is set in a child process, because a lowered hard limit cannot be raised again
    // without privileges and would hamper the tests that follow.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // 20 KiB allowed against 100 KiB to write, so the write fails on the way. By default the
        // system also sends SIGXFSZ, which ends a process that does not ignore or handle it.
        const rlimit limit{20 * 1024, 20 * 1024};
        const std::string problem =
            ::setrlimit(RLIMIT_FSIZE, &limit) == 0
                ? Write_file_atomically(path.string(), std::string(100 * 1024, 'x'))
                : "no limit";
        const bool named =
            problem.find("could not be written (File too large)") != std::string::npos &&
            problem.find(path.string()) != std::string::npos;
        ::_exit(named ? 0 : 1);
    }
    int status = 0;
    // The wait must come before the checks on the folder, which hold only once the child has
    // finished.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Fails if a signal ended the child, which is how an unhandled SIGXFSZ would show.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Read(path), "old\n");
    EXPECT_EQ(Entries_in(folder), 1);
}
