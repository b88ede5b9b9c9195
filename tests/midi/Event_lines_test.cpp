// The text of every kind of event line and the records it is written from, from small
// files built byte by byte.
#include "Convert_bytes.h"

#include <gtest/gtest.h>

namespace tamvik::test {
namespace {

// One track holding the given events at tick 0, then its end.
Converted Convert_events(std::initializer_list<uint8_t> events) {
    Midi_track track;
    track.Raw(events).End();
    return Convert(Midi_file(0, 480, {track}));
}

// Events is a view of the bytes in the braces, not a copy. They live as long as the table because
// Line_case is an aggregate filled straight from its braces; a constructor taking the list would
// leave the view dangling.
struct Line_case {
    const char *What;
    std::initializer_list<uint8_t> Events;
    std::vector<std::string> Lines;
};

TEST(Event_lines, Each_event_kind_gives_its_line) {
    // The channel is the low nibble plus 1: 0xCF gives 00016. Pairs of data bytes join low byte
    // first, seven bits each: pitch bend 1 + 128 * 64 = 8193, song position 2 + 128 * 3 = 386.
    // Denominator exponent 3 gives 8; exponent 9 is not taken and leaves that 8 standing. The
    // skipped 0x7F event holds 0xC0, 0x11, so a skip that ignored its length could pass those
    // bytes off as a program change.
    const Line_case cases[] = {
        {"key pressure", {0, 0xA2, 60, 33}, {"KAFT 0000000 000000000 00003 00060 00033"}},
        {"control change, sustain too",
         {0, 0xB0, 64, 127},
         {"CONC 0000000 000000000 00001 00064 00127"}},
        {"program change", {0, 0xCF, 79}, {"PRGC 0000000 000000000 00016 00079"}},
        {"channel pressure", {0, 0xD1, 90}, {"CAFT 0000000 000000000 00002 00090"}},
        {"pitch bend ll + 128 mm", {0, 0xE0, 0x01, 0x40}, {"PBEN 0000000 000000000 00001 08193"}},
        {"quarter frame", {0, 0xF1, 5}, {"MQTR 0000000 000000000 00005"}},
        {"song position", {0, 0xF2, 2, 3}, {"SNGP 0000000 000000000 00386"}},
        {"song select", {0, 0xF3, 7}, {"SNGS 0000000 000000000 00007"}},
        {"single status bytes",
         {0, 0xF4, 0, 0xF7, 0, 0xFE},
         {"F4XX 0000000 000000000", "F7XX 0000000 000000000", "FEXX 0000000 000000000"}},
        {"system exclusive is read up to F7, no line",
         {0, 0xF0, 3, 0x43, 0x12, 0xF7, 0, 0xC0, 1},
         {"PRGC 0000000 000000000 00001 00001"}},
        {"sequence number, small", {0, 0xFF, 0, 2, 0, 9}, {"SEQN 0000000 000000000 00009"}},
        {"sequence number, b1 above 127",
         {0, 0xFF, 0, 2, 0x81, 9},
         {"SEQN 0000000 000000000 00137"}},
        {"texts by type",
         {0, 0xFF, 1, 2, 'h', 'i', 0, 0xFF, 3, 1, 'T', 0, 0xFF, 7, 3, 'c', 'u', 'e'},
         {"TEXT 0000000 000000000 hi", "TNAM 0000000 000000000 T", "CUEP 0000000 000000000 cue"}},
        {"text bytes are Windows-1252 characters in UTF-8",
         {0, 0xFF, 2, 4, 0xA9, 0x80, 0xE9, 'x'},
         {"AUTH 0000000 000000000 \u00A9\u20AC\u00E9x"}},
        {"unassigned code page bytes keep their number",
         {0, 0xFF, 1, 2, 0x81, 0x9F},
         {"TEXT 0000000 000000000 \u0081\u0178"}},
        {"tempo in seven digits",
         {0, 0xFF, 0x51, 3, 0x07, 0xA1, 0x20},
         {"TEMP 0000000 000000000 0500000"}},
        {"SMPTE offset",
         {0, 0xFF, 0x54, 5, 1, 2, 3, 4, 5},
         {"SMPT 0000000 000000000 00001 00002 00003 00004 00005"}},
        {"time signature: 2^dd, else the previous denominator",
         {0, 0xFF, 0x58, 4, 6, 3, 24, 8, 0, 0xFF, 0x58, 4, 3, 9, 24, 8},
         {"TIME 0000000 000000000 00006 00008 00024 00008",
          "TIME 0000000 000000000 00003 00008 00024 00008"}},
        {"time signature starts at 4",
         {0, 0xFF, 0x58, 4, 3, 7, 24, 8},
         {"TIME 0000000 000000000 00003 00004 00024 00008"}},
        {"key signature, flats as raw bytes",
         {0, 0xFF, 0x59, 2, 0xFD, 1},
         {"KEYS 0000000 000000000 00253 00001"}},
        {"other meta types are skipped",
         {0, 0xFF, 0x20, 1, 0, 0, 0xFF, 0x7F, 2, 0xC0, 0x11, 0, 0xC0, 2},
         {"PRGC 0000000 000000000 00001 00002"}},
    };
    for (const auto &c : cases) {
        // Each case gets a new conversion, so a denominator or running status left by one cannot
        // reach the next; the case that expects a starting denominator of 4 relies on this.
        auto converted = Convert_events(c.Events);
        EXPECT_EQ(converted.Code, 0) << c.What << ": " << converted.Message;
        EXPECT_EQ(Event_lines_of(converted), c.Lines) << c.What;
    }
}

TEST(Event_lines, Note_pair_and_closing_lines) {
    Midi_track track;
    track.Note_on(0, 0, 60, 100)
        .Note_off(480, 0, 60)
        .Note_on(0, 9, 62, 90)
        .Note_on(480, 9, 62, 0)
        .End();
    auto converted = Convert(Midi_file(0, 480, {track}));
    ASSERT_EQ(converted.Code, 0) << converted.Message;
    // A NOTE line pairs the start time in ms with the tick of the note's end and gives the length
    // further on: the second note has 500, tick 960 and length 500. Its NOOF line has the same
    // tick with the end time, 500 + 500 = 1000, which HEAD repeats.
    std::vector<std::string> expected = {
        "NOTE 0000000 000000480 00001 00060 0000500 00100 C3",
        "NOOF 0000500 000000480 00001 00060",
        "NOTE 0000500 000000960 00010 00062 0000500 00090 D3", // note-on velocity 0 ends it
        "NOOF 0001000 000000960 00010 00062",
        "HEAD ##10000  piece.mid 0001000",
        "ENDF 9999999",
    };
    EXPECT_EQ(converted.Lines, expected);
    // One record a note, holding what both its lines show: start, end, channel, key.
    ASSERT_EQ(converted.List.Events.size(), 4u);
    // Four records stand for six lines: two notes of two lines each, then HEAD and ENDF. Index 1
    // is the second note, and the size check before it has to stay an ASSERT to keep this access
    // in range.
    const Midi_event &note = converted.List.Events[1];
    EXPECT_EQ(note.Kind, Event_kind::Note);
    EXPECT_EQ(note.Time_ms, 500);
    EXPECT_EQ(End_of(note), 1000);
    EXPECT_EQ(Key_of(note), 62);
    EXPECT_EQ(Channel_of(note), 10); // status byte channel 9 is MIDI channel 10, the percussion
    EXPECT_EQ(Channel_of(converted.List.Events[0]), 1);
}

// A line break in a text of the piece would start a line a reader takes for an event, an
// ENDF among them: in a text event and in the file's name it is written as a blank.
TEST(Event_lines, Line_breaks_in_texts_stay_on_their_line) {
    Midi_track track;
    track.Text(0, 5, "one\r\ntwo\nENDF 9999999").End();
    const Converted converted = Convert(Midi_file(0, 480, {track}));
    ASSERT_EQ(converted.Code, 0) << converted.Message;
    const std::vector<std::string> expected = {
        "LYRC 0000000 000000000 one  two ENDF 9999999",
        "HEAD ##10000  piece.mid 0000000",
        "ENDF 9999999",
    };
    EXPECT_EQ(converted.Lines, expected);

    Event_list list;
    // Convert() fixes the name as piece.mid, so a break in the name needs a conversion built here.
    // It fills the list it was given, which is read once the conversion has run.
    Midi_conversion conversion{"a\nENDF 9999999.mid", list};
    Fake_progress gauge;
    Convertit_midi_bytes(conversion, Midi_file(0, 480, {Midi_track().End()}), gauge);
    const std::vector<std::string> lines = Event_lines_text(list);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "HEAD ##10000  a ENDF 9999999.mid 0000000");
}

TEST(Event_lines, Tempo_field_holds_0500000) {
    Midi_track track;
    track.Tempo(0, 500000).End();
    auto lines = Convert(Midi_file(1, 96, {track})).Lines;
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].substr(23), "0500000");
}

TEST(Event_lines, Piece_without_notes_has_head_time_0000000) {
    Midi_track track;
    // The text lies at tick 10 and the track ends at tick 2010, yet HEAD shows 0: its time comes
    // from finished notes, not from the last event. The unfinished note writes no line.
    track.Note_on(0, 0, 60, 100).Text(10, 1, "never ends").End(2000); // a note left sounding
    auto lines = Convert(Midi_file(0, 480, {track})).Lines;
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind("TEXT", 0), 0u);
    EXPECT_EQ(lines[1], "HEAD ##10000  piece.mid 0000000");
}

TEST(Event_lines, Note_names) {
    // The octave is key / 12 - 2, written without its sign: 60 gives 5 - 2 = 3, and 13 gives 1 - 2
    // = -1, hence C#1. Key 200 gives 16 - 2 = 14 with remainder 8, G#.
    const std::pair<int, const char *> names[] = {
        {60, "C3"}, {62, "D3"}, {0, "C2"},   {11, "B2"},    {13, "C#1"},
        {23, "B1"}, {24, "C0"}, {127, "G8"}, {200, "G#14"}, // a corrupt key byte is still named
    };
    for (auto [key, name] : names)
        EXPECT_EQ(Note_name(key), name) << key;
}

TEST(Event_lines, Fields_keep_their_low_order_digits) {
    // Time keeps 7 digits, tick 9 and a field 5 unless a width is passed. Higher digits vanish
    // without a sign, so the converter itself has to stop on values too large, as codes 13 to 15
    // do.
    EXPECT_EQ(Event_line("TEST", 12345678, 1234567890).Field(123456).Field(42, 7).Text(),
              "TEST 2345678 234567890 23456 0000042");
}

} // namespace
} // namespace tamvik::test
