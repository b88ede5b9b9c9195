// The punch job over the real QSerialPort code against fake-grbl with modelled motion:
// every line of the G-code file reaches the board, in order, one line in flight at a time.
#include "tests/support/Midi_writer.h"
#include "tests/support/Qt_job_rig.h"

#include <gtest/gtest.h>

using namespace tamvik;

TEST(Punch_e2e, a_short_piece_is_streamed_to_the_end_one_line_at_a_time) {
    // Planner of 4 blocks, motion 200 times faster than the machine: replies wait on it.
    test::Qt_job_rig rig(FAKE_GRBL_PATH, {"--motion", "200", "--planner-blocks", "4"});
    ASSERT_TRUE(rig.Connect());
    test::Midi_track track;
    for (int k = 0; k < 12; ++k)
        track.Note_on(k == 0 ? 0 : 120, 0, 60 + 2 * (k % 6), 100).Note_off(120, 0, 60 + 2 * (k % 6));
    const std::string midi = rig.Folder.Write("short.mid", test::Midi_file(0, 480, {track.End()}));
    ASSERT_TRUE(rig.Open(midi));

    EXPECT_EQ(rig.Travail.Punch_button_Click(), Fin_job::Termine);
    std::vector<std::string> file;
    ASSERT_TRUE(Lit_fichier_gcode(rig.State.Fichier_gcode, file));
    for (std::string &line : file)
        if (Est_origine(line))
            line = "G92 X15 Y0 Z-1"; // the job sends the origin without its comment
    EXPECT_EQ(rig.Received(), file);
    EXPECT_EQ(rig.Port.In_flight_max, 1);
    EXPECT_EQ(rig.Job.Lignes_rejetees, 0);
    EXPECT_TRUE(rig.Messages.Text.ends_with("\r\nEnd of punch\r\n"));
    EXPECT_EQ(rig.Log_entries("* 0x18").size(), 1u); // the one reset before the first line
}
