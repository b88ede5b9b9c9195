// Times of events and notes: the shared tempo map, notes across tempo changes,
// merged note-ons, the tempo map's limit and the single-precision rounding.
#include "Convert_bytes.h"

#include <gtest/gtest.h>

namespace tamvik::test {
namespace {

// Note-on at tick 0, tempo 500000 -> 250000 at tick 480, note-off at tick 960.
TEST(Midi_timing, Note_across_a_tempo_change_keeps_its_start) {
    Midi_track single;
    single.Note_on(0, 0, 60, 100).Tempo(480, 250000).Note_off(480, 0, 60).End();
    Midi_track tempo_track, note_track;
    tempo_track.Tempo(480, 250000).End();
    note_track.Note_on(0, 0, 60, 100).Note_off(960, 0, 60).End();

    std::vector<std::string> expected_notes = {
        "NOTE 0000000 000000960 00001 00060 0000750 00100 C3",
        "NOOF 0000750 000000960 00001 00060",
    };
    auto format0 = Event_lines_of(Convert(Midi_file(0, 480, {single})));
    ASSERT_EQ(format0.size(), 3u);
    EXPECT_EQ(format0[0], "TEMP 0000500 000000480 0250000");
    EXPECT_EQ(std::vector(format0.begin() + 1, format0.end()), expected_notes);

    auto format1 = Convert(Midi_file(1, 480, {tempo_track, note_track}));
    ASSERT_EQ(format1.Code, 0);
    auto lines = Event_lines_of(format1);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(std::vector(lines.begin() + 1, lines.end()), expected_notes);
    EXPECT_EQ(format1.Lines[3], "HEAD ##10000  piece.mid 0000750");
}

// The second track changes the tempo to 1000000 at tick 480 under a sounding note:
// ignored in format 1, applied to that track in formats 0 and 2.
TEST(Midi_timing, Tempo_events_of_later_tracks_count_only_outside_format_1) {
    Midi_track first, second;
    first.Tempo(480, 250000).End();
    second.Note_on(0, 0, 60, 100).Tempo(480, 1000000).Note_off(480, 0, 60).End();

    auto format1 = Event_lines_of(Convert(Midi_file(1, 480, {first, second})));
    EXPECT_EQ(format1, (std::vector<std::string>{
                           "TEMP 0000500 000000480 0250000",
                           "NOTE 0000000 000000960 00001 00060 0000750 00100 C3",
                           "NOOF 0000750 000000960 00001 00060",
                       }));
    for (uint16_t format : {0, 2}) {
        auto lines = Event_lines_of(Convert(Midi_file(format, 480, {first, second})));
        EXPECT_EQ(lines, (std::vector<std::string>{
                             "TEMP 0000500 000000480 0250000",
                             "TEMP 0000500 000000480 1000000",
                             "NOTE 0000000 000000960 00001 00060 0001500 00100 C3",
                             "NOOF 0001500 000000960 00001 00060",
                         }))
            << "format " << format;
    }
}

TEST(Midi_timing, Format_0_tempo_times_the_later_events_of_its_track) {
    Midi_track track;
    track.Tempo(0, 1000000).Channel(480, 0xC0, {1}).Tempo(0, 250000).Channel(480, 0xC0, {2}).End();
    auto lines = Event_lines_of(Convert(Midi_file(0, 480, {track})));
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "TEMP 0000000 000000000 1000000",
                         "PRGC 0001000 000000480 00001 00001",
                         "TEMP 0001000 000000480 0250000", // timed with the tempo before it
                         "PRGC 0001250 000000960 00001 00002",
                     }));
}

TEST(Midi_timing, Repeated_note_ons_merge_and_stray_note_offs_write_nothing) {
    Midi_track track;
    track
        .Note_off(0, 0, 61) // key not sounding
        .Note_on(0, 0, 60, 100)
        .Note_on(100, 0, 60, 50) // second note-on: count 2, first velocity kept
        .Note_off(100, 0, 60)    // count 1: nothing yet
        .Note_off(100, 0, 60)    // count 0: one note from the first note-on
        .Note_off(100, 0, 60)    // nothing sounds any more
        .Note_on(0, 1, 60, 70)   // another channel, left sounding at the end
        .End(480);
    auto lines = Event_lines_of(Convert(Midi_file(0, 480, {track})));
    // 300 ticks at 480 ticks per 500000 us: 312.5 ms, half rounded to even.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "NOTE 0000000 000000300 00001 00060 0000312 00100 C3",
                         "NOOF 0000312 000000300 00001 00060",
                     }));
}

TEST(Midi_timing, Sounding_notes_are_forgotten_at_the_next_track) {
    Midi_track first, second;
    first.Note_on(0, 0, 60, 100).End(10);
    second.Note_off(10, 0, 60).End();
    auto converted = Convert(Midi_file(1, 480, {first, second}));
    EXPECT_EQ(converted.Code, 0);
    EXPECT_TRUE(Event_lines_of(converted).empty());
}

// At 96 ticks per quarter and 500000 us a tick is 5.2083335 ms in single precision:
// tick 12 gives 62.5 and tick 36 gives 187.5 (halves go to the even neighbour), tick 780
// gives 4062.5002, where exact arithmetic would give 4062.5 and round to 4062.
TEST(Midi_timing, Times_are_single_precision_rounded_half_to_even) {
    Midi_track track;
    track.Channel(12, 0xC0, {0}).Channel(24, 0xC0, {0}).Channel(744, 0xC0, {0}).End();
    auto lines = Event_lines_of(Convert(Midi_file(0, 96, {track})));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].substr(5, 17), "0000062 000000012");
    EXPECT_EQ(lines[1].substr(5, 17), "0000188 000000036");
    EXPECT_EQ(lines[2].substr(5, 17), "0004063 000000780");
}

TEST(Midi_timing, Tempo_map_holds_999_entries) {
    auto with_changes = [](int changes) {
        Midi_track track;
        for (int i = 0; i < changes; ++i)
            track.Tempo(1, 400000 + static_cast<uint32_t>(i));
        track.End();
        return track;
    };
    Midi_track notes;
    notes.Note_on(0, 0, 60, 100).Note_off(2000, 0, 60).End();
    for (uint16_t format : {0, 1}) {
        auto full = Convert(Midi_file(format, 480, {with_changes(998), notes}));
        EXPECT_EQ(full.Code, 0) << format;
        auto over = Convert(Midi_file(format, 480, {with_changes(999), notes}));
        EXPECT_EQ(over.Code, 7) << format;
        EXPECT_EQ(over.Message, "More than 999 tempochanges. cannot continue processinf.");
        // The lines before the failure stay, the one of the failing change included.
        EXPECT_EQ(over.Lines.size(), 999u);
        EXPECT_EQ(over.Lines.back().substr(23), "0400998");
    }
}

TEST(Midi_timing, Ticks_past_the_end_marker_keep_the_last_tempo) {
    // 10 000 000 ticks is beyond the tempo map's end marker tick 9999999.
    Midi_track track;
    track.Tempo(0, 48000).Note_on(9999990, 0, 60, 100).Note_off(20, 0, 60).End();
    const Converted converted = Convert(Midi_file(0, 480, {track}));
    ASSERT_EQ(converted.Code, 0) << converted.Message;
    auto lines = Event_lines_of(converted);
    ASSERT_EQ(lines.size(), 3u);
    // 0.1 ms per tick: the note starts at 999999 ms and lasts 2 ms.
    EXPECT_EQ(lines[1], "NOTE 0999999 010000010 00001 00060 0000002 00100 C3");
}

} // namespace
} // namespace tamvik::test
