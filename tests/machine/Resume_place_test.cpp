// A job stopped by an alarm ends by saying whether the roll can be resumed, and from which
// file; or that it cannot, when no folder took its resume file.
#include "Grbl_job_rig.h"
#include "tests/support/State_home.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/mount.h>

using namespace tamvik;

namespace {

Board_options Alarm_at_line_20() {
    Board_options o;
    o.What = Fault::Alarm;
    o.At_line = 20;
    return o;
}

} // namespace

TEST(Resume_place, an_alarm_says_the_roll_can_be_resumed_and_from_which_file) {
    Grbl_job_rig rig(Alarm_at_line_20());
    rig.Piece();
    EXPECT_EQ(rig.Run_job(), Job_outcome::Alarm);
    EXPECT_NE(
        rig.Messages.Text.find("Punch stopped\r\nThe roll can be resumed from its resume file " +
                               rig.Layout.Piece.Fichier_midi + ".rep\r\n"),
        std::string::npos)
        << rig.Messages.Text;
}

// A folder that lets a file be made but takes no byte, for the piece and the state folder
// alike: the job starts, every write of its resume file fails, and its last word says so.
TEST(Resume_place, an_alarm_says_the_roll_cannot_be_resumed_when_its_file_could_not_be_written) {
    Grbl_job_rig rig(Alarm_at_line_20());
    const std::filesystem::path full = rig.Layout.Root / "full";
    std::filesystem::create_directories(full);
    if (::mount("tmpfs", full.c_str(), "tmpfs", 0, "size=4096") != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    const struct Unmount {
        std::filesystem::path Folder;
        ~Unmount() { ::umount(Folder.c_str()); }
    } unmount{full};
    std::ofstream(full / "filler", std::ios::binary) << std::string(4096, 'x');
    std::filesystem::create_directories(full / "state");
    const test::State_home state((full / "state").string());
    rig.Piece();
    rig.Layout.Piece.Fichier_midi = (full / "piece.mid").string();
    EXPECT_EQ(rig.Run_job(), Job_outcome::Alarm);
    EXPECT_NE(rig.Messages.Text.find("The resume file could not be written"), std::string::npos)
        << rig.Messages.Text;
    EXPECT_NE(rig.Messages.Text.find("Punch stopped\r\nThe roll cannot be resumed: its resume file "
                                     "could not be written\r\n"),
              std::string::npos)
        << rig.Messages.Text;
}
