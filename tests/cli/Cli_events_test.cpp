// tamvik-cli events: the event lines of a MIDI file, and the converter's message and code.
#include "Cli_run.h"
#include "tests/support/Midi_writer.h"
#include "tests/support/Temporary_folder.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tamvik::test {
namespace {

// Runs the events command on a one-note piece, first whole and then cut short, and compares the
// exit code and the full text of both streams. The second run replaces the result of the first, so
// the checks of the whole file must come before it.
TEST(Cli_events, Prints_the_lines_and_on_error_the_message_and_code) {
    QTemporaryDir home;
    Temporary_folder folder;
    Midi_track track;
    track.Note_on(0, 0, 60, 100).Note_off(480, 0, 60).End();
    std::string good = folder.Write("good.mid", Midi_file(0, 480, {track}));
    auto run = Run_cli(home.path(), {"events", QString::fromStdString(good)});
    EXPECT_EQ(run.Exit, 0);
    // The note lasts 480 ticks, one quarter note at 480 per quarter: 500 ms at MIDI's default
    // tempo of 120.
    EXPECT_EQ(run.Out, "NOTE 0000000 000000480 00001 00060 0000500 00100 C3\n"
                       "NOOF 0000500 000000480 00001 00060\n"
                       "HEAD ##10000  " +
                           good +
                           " 0000500\n"
                           "ENDF 9999999\n");
    EXPECT_EQ(run.Err, "");

    Bytes cut = Midi_file(0, 480, {track});
    cut.resize(cut.size() - 3); // no end-of-track event
    std::string bad = folder.Write("cut.mid", cut);
    run = Run_cli(home.path(), {"events", QString::fromStdString(bad)});
    EXPECT_EQ(run.Exit, 1);
    EXPECT_EQ(run.Out, "NOTE 0000000 000000480 00001 00060 0000500 00100 C3\n"
                       "NOOF 0000500 000000480 00001 00060\n");
    // Hex 20 is byte 32: 14 of file header, 8 of track header, 4 of note on, 5 of note off and the
    // last delta time.
    EXPECT_EQ(run.Err, "tamvik-cli events: " + bad +
                           ": *** Midifile corrupt, unexpected EOF.\r\n"
                           "    Events processed until loc hex: 20\n");
}

} // namespace
} // namespace tamvik::test
