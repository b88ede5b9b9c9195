// The transposition and the percussion choice applied before the track lookup, and the
// advisor's counts and report line, on pieces written as MIDI bytes and converted.
#include "../midi/Convert_bytes.h"
#include "Layout_harness.h"
#include "layout/Transposition_advice.h"

using namespace tamvik;
using namespace tamvik::test;

namespace {

struct Timed_note {
    int Channel; // 0 .. 15 as in the status byte
    int Key;
};

// One note after the other, a quarter note each (500 ms at the default tempo).
Event_list Piece(const std::vector<Timed_note> &notes) {
    Midi_track track;
    for (const Timed_note &n : notes)
        track.Note_on(0, n.Channel, n.Key, 100).Note_off(480, n.Channel, n.Key);
    track.End();
    const Converted converted = Convert(Midi_file(0, 480, {track}));
    EXPECT_EQ(converted.Code, 0) << converted.Message;
    return converted.List;
}

// Every key lies 5 semitones below a track of the Varnel scale, and key 90 is on no
// shift's track: +5 is the smallest shift that leaves only that one off.
const std::vector<Timed_note> Needs_plus_five = {{0, 43}, {0, 45}, {0, 52}, {0, 63},
                                                 {0, 59}, {0, 61}, {0, 43}, {0, 90}};

std::vector<std::string> Lines_of(const std::string &text) {
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos;
         start = end + 2)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

bool Has_line(const Layout_harness &h, const std::string &line) {
    const auto lines = Lines_of(h.Messages.Text);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Generates these event lines with one setting changed from its default.
void Generate(Layout_harness &h, const Event_list &lines, Setting_value Reglages::*setting,
              const char *value) {
    h.Liste_tran = lines;
    h.Record.*setting = value;
    ASSERT_EQ(h.Generate().Code, Code_generation::Ok);
}

bool Any_line_starts(const Layout_harness &h, const std::string &start) {
    for (const std::string &line : Lines_of(h.Messages.Text))
        if (line.rfind(start, 0) == 0)
            return true;
    return false;
}

} // namespace

TEST(Transposition_advice, a_piece_five_semitones_low_is_advised_plus_five) {
    Layout_harness h;
    h.Liste_tran = Piece(Needs_plus_five);
    ASSERT_EQ(h.Generate().Code, Code_generation::Without_note); // no note on a track
    EXPECT_EQ(h.State.Nb_hors_gamme, 8);
    const Off_scale_by_transposition counts =
        Count_off_scale(h.Liste_tran, h.Scale, Read_values(h.Record));
    EXPECT_EQ(counts.Notes, 8);
    EXPECT_EQ(counts.Off_scale(0), h.State.Nb_hors_gamme); // the advisor counts as the layout does
    EXPECT_EQ(counts.Off_scale(5), 1);
    EXPECT_EQ(counts.Off_scale(10), 1); // as good, but further away
    EXPECT_EQ(counts.Per_channel[1][static_cast<size_t>(5 + Transposition_advice_max)], 1);
    EXPECT_EQ(Best_transposition(counts, 8), 5);
    // The advice follows the warning, before the reason why there is nothing to punch.
    EXPECT_NE(h.Messages.Text.find("--->  8 notes are not in the organ scale\r\n"
                                   "Transposing by +5 semitones leaves 1 note outside the scale "
                                   "instead of 8\r\nNothing to punch: none of the 8 notes is on "
                                   "a track of the scale Varnel 27-29 (29 tracks)\r\n"),
              std::string::npos)
        << h.Messages.Text;

    // Taking the advice: 1 note off, said in the report, and nothing better to advise.
    Layout_harness shifted;
    Generate(shifted, h.Liste_tran, &Reglages::Transposition, "5");
    EXPECT_EQ(shifted.State.Nb_hors_gamme, 1);
    EXPECT_TRUE(Has_line(shifted, "Transposition : +5 semitones"));
    EXPECT_FALSE(Any_line_starts(shifted, "Transposing by"));
    // The track of each note is the one of its key moved up: 43 + 5 = 48 is track 1.
    EXPECT_EQ(shifted.State.List_GC_Ycroissant.front().Piste, 1);
    EXPECT_EQ(Text_of(shifted.State.Liste_play.front()), "0000000 048 NOTE");
}

TEST(Transposition_advice, with_a_transposition_set_the_advice_is_said_from_it) {
    const Event_list lines = Piece(Needs_plus_five);
    for (const auto &[set, advice] :
         {std::pair{"2", "Transposing by +3 more semitones (to +5) leaves 1 note"},
          std::pair{"6", "Transposing by -1 more semitone (to +5) leaves 1 note"}}) {
        Layout_harness h;
        Generate(h, lines, &Reglages::Transposition, set);
        ASSERT_GT(h.State.Nb_hors_gamme, 1) << set;
        EXPECT_TRUE(Any_line_starts(h, advice)) << h.Messages.Text;
        EXPECT_FALSE(Any_line_starts(h, "Transposing by 0")) << set;
    }
}

TEST(Transposition_advice, no_line_when_nothing_is_off_or_no_shift_helps) {
    Layout_harness on_scale;
    on_scale.Liste_tran = Piece({{0, 57}, {0, 48}, {0, 86}});
    ASSERT_EQ(on_scale.Generate().Code, Code_generation::Ok);
    EXPECT_EQ(on_scale.State.Nb_hors_gamme, 0);
    EXPECT_FALSE(Any_line_starts(on_scale, "Transposing by"));
    EXPECT_FALSE(Any_line_starts(on_scale, "Transposition"));

    Layout_harness hopeless; // keys far above any track, whatever the shift
    hopeless.Liste_tran = Piece({{0, 120}, {0, 121}, {0, 127}});
    ASSERT_EQ(hopeless.Generate().Code, Code_generation::Without_note);
    EXPECT_EQ(hopeless.State.Nb_hors_gamme, 3);
    EXPECT_FALSE(Any_line_starts(hopeless, "Transposing by"));
}

TEST(Transposition_advice, leaving_out_channel_ten_removes_exactly_its_notes) {
    // A melody on channel 1, a drum part on channel 10 (status channel 9), one on track 0.
    const std::vector<Timed_note> mixed = {{0, 57}, {9, 36}, {0, 60}, {9, 57}, {9, 42}, {0, 48}};
    Layout_harness all;
    all.Liste_tran = Piece(mixed);
    ASSERT_EQ(all.Generate().Code, Code_generation::Ok);
    EXPECT_EQ(all.State.Nb_hors_gamme, 2);
    EXPECT_FALSE(Any_line_starts(all, "MIDI channel 10"));

    Layout_harness without;
    Generate(without, all.Liste_tran, &Reglages::Without_percussions, "1");
    EXPECT_EQ(without.State.Nb_hors_gamme, 0);
    EXPECT_TRUE(Has_line(without, "MIDI channel 10 (percussion) left out"));
    // The same holes and playback as the melody alone, which lies at the same times.
    Layout_harness melody;
    melody.Liste_tran = all.Liste_tran;
    std::erase_if(melody.Liste_tran.Events, [](const Midi_event &event) {
        return event.Kind == Event_kind::Note && Channel_of(event) == 10;
    });
    ASSERT_EQ(melody.Liste_tran.Events.size(), all.Liste_tran.Events.size() - 3);
    ASSERT_EQ(melody.Generate().Code, Code_generation::Ok);
    EXPECT_EQ(without.State.List_GC_Ycroissant, melody.State.List_GC_Ycroissant);
    EXPECT_EQ(without.State.Liste_play, melody.State.Liste_play);
    // The drum note on track 0 gave two bridged pieces, and only it.
    EXPECT_EQ(all.State.List_GC_Ycroissant.size(), without.State.List_GC_Ycroissant.size() + 2);
    // The advisor leaves them out too; with them, it counts them on their channel.
    EXPECT_EQ(Count_off_scale(all.Liste_tran, all.Scale, Read_values(without.Record)).Notes, 3);
    const auto counts = Count_off_scale(all.Liste_tran, all.Scale, Read_values(all.Record));
    EXPECT_EQ(counts.Notes_per_channel[10], 3);
    EXPECT_EQ(counts.Per_channel[10][Transposition_advice_max], 2);
    EXPECT_EQ(counts.Per_channel[1][Transposition_advice_max], 0);
}

TEST(Transposition_advice, a_shift_beyond_the_midi_range_leaves_notes_off_and_unplayed) {
    for (const char *shift : {"-127", "127", "-900"}) {
        Layout_harness h;
        h.Liste_tran = Piece({{0, 60}, {0, 5}});
        h.Record.Transposition = shift;
        EXPECT_EQ(h.Generate().Code, Code_generation::Without_note) << shift;
        EXPECT_EQ(h.State.Nb_hors_gamme, 2) << shift;
        EXPECT_TRUE(h.State.Liste_play.empty()) << shift;
        EXPECT_TRUE(h.State.List_GC_Ycroissant.empty()) << shift;
        EXPECT_TRUE(Has_line(h, "--->  2 notes are not in the organ scale")) << shift;
    }
}

TEST(Transposition_advice, a_drum_part_left_out_whole_leaves_nothing_to_punch_and_says_why) {
    Layout_harness h;
    h.Piece.Fichier_midi = "drums.mid";
    h.Liste_tran = Piece({{9, 57}, {9, 60}});
    h.Record.Without_percussions = "1";
    EXPECT_EQ(h.Generate().Code, Code_generation::Without_note);
    EXPECT_TRUE(Has_line(
        h, "Nothing to punch: no note was read from drums.mid (MIDI channel 10 left out)"));
}
