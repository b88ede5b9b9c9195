// The road from a MIDI file to its roll when the converter fails: a piece it refuses ends
// the report at its refusal, a damaged one still makes the roll of what was read.
#include "opening/Open_piece.h"
#include "platform/fake/Fakes.h"
#include "tests/support/Midi_writer.h"
#include "tests/support/Temporary_folder.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace tamvik;
using namespace tamvik::test;

namespace {

// A note on track 0 of the Varnel scale for the first second, at a second a tick.
Midi_track Note_first() {
    Midi_track track;
    // The first argument of a note is the ticks since the event before. A quarter note lasts
    // 1000000 microseconds and holds one tick, hence a second a tick. The track is left without
    // its end so that callers can add events before End().
    track.Tempo(0, 1000000).Note_on(0, 0, 57, 100).Note_off(1, 0, 57);
    return track;
}

// One piece with the fakes it is prepared with, kept together so that a test can look at the
// report and the piece after Open returns.
struct Opened {
    Temporary_folder folder;
    Open_piece piece;
    Fake_messages messages;
    Fake_progress progress;
    Fake_locale locale;
    Fake_pointer pointer;

    // Writes the bytes to a real file, chooses the Varnel scale and prepares the piece as if it
    // had just been picked.
    Piece_result Open(const Bytes &bytes) {
        const std::filesystem::path file = folder.Path() / "piece.mid";
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        piece.Dialog.Standard_Change(Varnel_name);
        Def_standard(piece.Dialog, piece.Record, piece.Scale, messages);
        // Def_standard is given the same messages. They are emptied here so that the report
        // checked by the tests starts with what Prepare_piece says.
        messages.Text.clear();
        piece.Piece.Fichier_midi = file.string();
        piece.Piece.File_title = "piece.mid";
        // The length of "piece.mid". A refused piece must bring it back to 0, so it has to start
        // at another value.
        piece.Piece.Longueur_nom = 9;
        return piece.Prepare_piece(
            {messages, progress, locale, folder.Path().string() + "/", {}, {}}, pointer);
    }
};

} // namespace

TEST(Prepare_piece, a_refused_piece_ends_the_report_at_its_refusal) {
    // In the first case the late note starts at tick 1 + 9999 = 10000, which is 10000000 ms and
    // one more than the longest piece. In the second it starts at 10001000 ms. In the third,
    // 0xFFFFFF is 16777215 microseconds, above 9999999.
    const struct {
        const char *What;
        Midi_track Track;
        const char *Refusal;
    } cases[] = {
        {"an event after the longest piece",
         Note_first().Note_on(9999, 0, 57, 100).Note_off(4, 0, 57),
         "Midifile not supported: an event lies after 9999999 ms (2:46:39), the longest a piece "
         "can last."},
        {"the same with no note read before it",
         Midi_track().Tempo(0, 1000000).Note_on(10001, 0, 57, 100).Note_off(1, 0, 57),
         "Midifile not supported: an event lies after 9999999 ms"},
        {"a tempo beyond seven digits", Note_first().Tempo(1, 0xFFFFFF).Note_on(1, 0, 57, 100),
         "Midifile not supported: a tempo above 9999999 microseconds per quarter note."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        Opened o;
        Midi_track track = c.Track;
        // Taken before Open, to show below that a refused piece leaves the optimising width alone.
        const std::string width = o.piece.Record.Fourchette;
        const Piece_result result = o.Open(Midi_file(0, 1, {track.End()}));
        EXPECT_NE(result.Code_erreur_midi, 0);
        EXPECT_EQ(result.Generation.Code, Code_generation::Without_piece);
        // The refusal is the report's last line: no conversion messages, no roll after it.
        EXPECT_TRUE(o.messages.Text.starts_with("Gcode generation for laser perforator\r\n" +
                                                std::string(c.Refusal)))
            << o.messages.Text;
        // With the check above, this holds the report to its title and the refusal: text added
        // after the refusal would fail here.
        EXPECT_TRUE(o.messages.Text.ends_with(result.Erreur_midi + "\r\n")) << o.messages.Text;
        EXPECT_EQ(o.piece.Piece.Longueur_nom, 0);
        EXPECT_TRUE(o.piece.Liste_tran.Events.empty());
        EXPECT_TRUE(o.piece.Generation.List_GC_Finale.empty());
        EXPECT_FALSE(o.piece.Generation.Punch_button_enabled);
        EXPECT_EQ(o.piece.Record.Fourchette, width);
        EXPECT_FALSE(std::filesystem::exists(o.folder.Path() / "piece.mid.gcode"));
    }
}

TEST(Prepare_piece, a_damaged_piece_still_makes_the_roll_read_before_the_damage) {
    Opened o;
    Bytes bytes = Midi_file(0, 1, {Note_first().Note_on(1, 0, 60, 100).Note_off(1, 0, 60).End()});
    bytes.resize(bytes.size() - 4); // cut inside the last note
    const Piece_result result = o.Open(bytes);
    // An error code and a finished roll come together here, so a caller cannot take a
    // Code_erreur_midi other than 0 to mean that there is no roll. Generation.Code tells the two
    // apart.
    EXPECT_NE(result.Code_erreur_midi, 0);
    EXPECT_EQ(result.Generation.Code, Code_generation::Ok) << o.messages.Text;
    EXPECT_FALSE(o.piece.Generation.List_GC_Finale.empty());
    EXPECT_TRUE(o.messages.Text.ends_with("Ready to punch\r\n\r\nDamaged MIDI file: the roll holds "
                                          "only the part read before the damage\r\n"));
}
