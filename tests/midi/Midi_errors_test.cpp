// Orderly stops: the code, the exact message and its event location, the lines kept.
#include "Convert_bytes.h"

#include <gtest/gtest.h>

namespace tamvik::test {
namespace {

// The location is the file offset at which the last event's status byte stood or was due, in
// upper-case hex without leading zeros, or 0 when no event was reached. A fault inside a delta
// time names the event before it.
const std::string Loc = "\r\n    Events processed until loc hex: ";

Bytes With_division(uint16_t division) {
    Midi_track track;
    track.End();
    return Midi_file(0, division, {track});
}

// Header, then one track whose events are these bytes; the first status byte is at offset 0x17.
Bytes One_track(std::initializer_list<uint8_t> events) {
    Midi_track track;
    // No end-of-track event is added, unlike in Convert_events: the cases that stop in mid-event
    // need the file to end at their last byte, and a case meant to run through brings its own.
    track.Raw(events);
    return Midi_file(0, 480, {track});
}

// The file with its first track's length field set to `stated`.
Bytes Stated_length(Bytes file, uint8_t stated) {
    // This is the low byte of the big-endian length, so the stated length can go up to 255. The
    // file is taken by value, and the change falls on that copy.
    file[14 + 7] = stated;
    return file;
}

struct Error_case {
    const char *What;
    Bytes File;
    int Code;
    std::string Message;
};

TEST(Midi_errors, Each_fault_has_its_code_and_message) {
    Midi_track ok;
    ok.Channel(0, 0xC0, {1}).End();
    Bytes missing_track = Header_chunk(1, 2, 480);
    missing_track += Track_chunk(ok);
    // Two tracks are announced and two are present, but the chunk between them stands where the
    // second MTrk is due. It is not passed over, although its length of 0 leads straight to a
    // valid track.
    Bytes foreign_chunk = Header_chunk(1, 2, 480);
    foreign_chunk += Track_chunk(ok);
    foreign_chunk += Bytes{'X', 'F', 'I', 'H', 0, 0, 0, 0};
    foreign_chunk += Track_chunk(ok);
    Midi_track empty, data_first;
    empty.End();
    data_first.Raw({0, 60, 100}).End();
    // The second track opens with data byte 60, which must not be read under a status from the
    // first. It lies at 14 + 8 + 4 + 8 + 1 = 35, hex 23.
    Bytes running_across_tracks = Midi_file(1, 480, {empty, data_first});
    Midi_track too_long, too_many_ticks;
    // At 1000 ms a tick: a note from 9 999 s to 10 003 s, past the 7 digits of the time.
    too_long.Tempo(0, 1000000).Note_on(9999, 0, 60, 100).Note_off(4, 0, 60).End();
    // At 1 us a quarter note: the fourth event is at tick 1 073 741 820, at 1 073 742 ms.
    too_many_ticks.Tempo(0, 1);
    // Three of these largest deltas reach tick 805306365, inside the limit of 999999999; the
    // fourth passes it. The 1 us tempo keeps the time low: at the starting tempo the first event
    // would already stop with code 13.
    for (int i = 0; i < 4; ++i)
        too_many_ticks.Channel(0x0FFFFFFF, 0xC0, {1});
    too_many_ticks.End();
    Bytes long_header = Header_chunk(0, 1, 480);
    long_header[7] = 200; // the first track is looked for past the end of the file
    long_header += Track_chunk(ok);

    // Tempo FF FF FF is 16777215, above the 9999999 its field can show. Meta length 0x81, 0x80, 0
    // is 1 * 128 * 128 = 16384, the first value that needs a third byte.
    const Error_case cases[] = {
        {"empty file", {}, 5, "Midifile corrupt: header MThd not in file."},
        {"not a MIDI file",
         {'R', 'I', 'F', 'F', 0, 0, 0, 6, 0, 0, 0, 1, 1, 0xE0},
         5,
         "Midifile corrupt: header MThd not in file."},
        {"file ends inside the header",
         {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1},
         11,
         "Midifile corrupt: file ends inside header MThd."},
        {"division 0", With_division(0), 8, "Midifile corrupt: time division 0 in header MThd."},
        {"SMPTE division", With_division(0xE728), 9,
         "Midifile not supported: SMPTE time division in header MThd, only ticks per quarter "
         "note can be converted."},
        {"track count beyond the tracks", missing_track, 6,
         "Midifile corrupt, header MTrk not in file."},
        {"foreign chunk between tracks", foreign_chunk, 6,
         "Midifile corrupt, header MTrk not in file."},
        {"header length past the end", long_header, 6,
         "Midifile corrupt, header MTrk not in file."},
        {"end inside an event", One_track({0, 0xC0, 1, 0x10, 0x90, 60}), 1,
         "*** Midifile corrupt, unexpected EOF." + Loc + "1A"},
        {"end inside a delta: previous event's location", One_track({0, 0xC0, 1, 0x81}), 1,
         "*** Midifile corrupt, unexpected EOF." + Loc + "17"},
        {"end before the first event", Stated_length(One_track({}), 4), 1,
         "*** Midifile corrupt, unexpected EOF." + Loc +
             "0"}, // a chunk of no bytes is an empty track
        {"text longer than the rest of the file", One_track({0, 0xFF, 1, 10, 'a', 'b'}), 1,
         "*** Midifile corrupt, unexpected EOF." + Loc + "17"},
        {"fourth delta byte with its top bit", One_track({0, 0xC0, 1, 0x80, 0x80, 0x80, 0x80, 0}),
         2, "Midifile corrupt, deltatime invalid format." + Loc + "17"},
        {"data byte first", One_track({0, 60, 100}), 3,
         "Midifile corrupt, running status error. " + Loc + "17"},
        {"data byte after a meta event", One_track({0, 0xFF, 1, 1, 'x', 0x0A, 60, 100}), 3,
         "Midifile corrupt, running status error. " + Loc + "1C"},
        {"running status after the end of the previous track", running_across_tracks, 3,
         "Midifile corrupt, running status error. " + Loc + "23"},
        {"data byte after system exclusive", One_track({0, 0xF0, 0xF7, 0, 60}), 3,
         "Midifile corrupt, running status error. " + Loc + "1A"},
        {"an event after the longest piece", Midi_file(0, 1, {too_long}), 13,
         "Midifile not supported: an event lies after 9999999 ms (2:46:39), the longest a piece "
         "can last." +
             Loc + "23"},
        {"an event past the ticks a line holds", Midi_file(0, 1, {too_many_ticks}), 14,
         "Midifile not supported: an event lies after tick 999999999, the most a track can "
         "count." +
             Loc + "33"},
        {"a tempo beyond seven digits",
         One_track({0, 0xFF, 0x51, 3, 0xFF, 0xFF, 0xFF, 0, 0xFF, 0x2F, 0}), 15,
         "Midifile not supported: a tempo above 9999999 microseconds per quarter note." + Loc +
             "17"},
        {"a tempo event of one byte", One_track({0, 0xFF, 0x51, 1, 0x20, 0, 0xFF, 0x2F, 0}), 16,
         "Midifile corrupt, tempo event whose length is not 3 bytes." + Loc + "17"},
        {"a tempo event of four bytes",
         One_track({0, 0xFF, 0x51, 4, 7, 0xA1, 0x20, 0, 0, 0xFF, 0x2F, 0}), 16,
         "Midifile corrupt, tempo event whose length is not 3 bytes." + Loc + "17"},
        {"meta length needing a third byte", One_track({0, 0xC0, 1, 0, 0xFF, 1, 0x81, 0x80, 0}), 10,
         "Midifile not supported, meta event of 16384 bytes or more." + Loc + "1A"},
    };
    for (const auto &c : cases) {
        auto converted = Convert(c.File);
        EXPECT_EQ(converted.Code, c.Code) << c.What;
        EXPECT_EQ(converted.Message, c.Message) << c.What;
        // Lines from before the stop may stay, but ENDF must not close them: Event_lines_of takes
        // it as the mark of a complete conversion.
        EXPECT_TRUE(converted.Lines.empty() || converted.Lines.back() != "ENDF 9999999") << c.What;
    }
}

TEST(Midi_errors, Lines_before_the_fault_stay) {
    Midi_track first;
    first.Channel(0, 0xC0, {1}).End();
    Bytes file = Header_chunk(1, 2, 480);
    file += Track_chunk(first);
    // These bytes stand where the second MTrk is due. The first track has been converted by then,
    // so its line stays, without HEAD or ENDF.
    file += Bytes{'J', 'U', 'N', 'K'};
    auto converted = Convert(file);
    EXPECT_EQ(converted.Code, 6);
    EXPECT_EQ(converted.Lines, std::vector<std::string>{"PRGC 0000000 000000000 00001 00001"});
}

TEST(Midi_errors, Running_status_works_after_a_channel_event) {
    // After the delta of 10, the bytes 60, 0 reuse status 0x90: a note-on of velocity 0, which
    // ends the note. An unfinished note writes no line, so a NOTE line proves that this second
    // event was read.
    auto converted = Convert(One_track({0, 0x90, 60, 100, 10, 60, 0, 0, 0xFF, 0x2F, 0}));
    ASSERT_EQ(converted.Code, 0) << converted.Message;
    EXPECT_EQ(converted.Lines[0].substr(0, 4), "NOTE");
}

TEST(Midi_errors, Four_byte_delta_at_its_largest_keeps_every_digit) {
    // 268435455 / 32767 * 500 ms is about 4096125 ms, inside the limit of 9999999. At 480 ticks a
    // quarter note the same tick would lie past it and stop with code 13.
    Midi_track track;
    track.Raw({0xFF, 0xFF, 0xFF, 0x7F, 0xC0, 1, 0, 0xFF, 0x2F, 0});
    // At the finest division the tick lies at 4 096 125 ms.
    auto converted = Convert(Midi_file(0, 0x7FFF, {track}));
    ASSERT_EQ(converted.Code, 0) << converted.Message;
    EXPECT_EQ(converted.Lines[0], "PRGC 4096125 268435455 00001 00001");
}

TEST(Midi_errors, Track_length_field_is_not_trusted) {
    Midi_track track;
    track.Channel(0, 0xC0, {5}).End();
    // The track holds 7 bytes, so each of these lengths is wrong. The end-of-track event decides
    // where a track stops, and both tracks give their program change before HEAD and ENDF.
    for (uint32_t stated : {0u, 3u, 1000u, 0x80000000u, 0xFFFFFFFFu}) {
        Bytes file = Header_chunk(1, 2, 480);
        file += Track_chunk(track, stated);
        file += Track_chunk(track, stated);
        auto converted = Convert(file);
        EXPECT_EQ(converted.Code, 0) << stated;
        EXPECT_EQ(converted.Lines.size(), 4u) << stated;
    }
}

// A chunk of no bytes holds no end-of-track event: it is an empty track, between others or
// last, and the tracks around it read whole.
TEST(Midi_errors, A_zero_length_track_is_an_empty_track) {
    Midi_track track;
    track.Channel(0, 0xC0, {5}).End();
    // The test above also states length 0, but there events follow the field; here an MTrk or the
    // end of the file does. Both readings have to hold, so the length alone cannot decide.
    const Bytes empty = {'M', 'T', 'r', 'k', 0, 0, 0, 0};
    for (int at : {0, 1, 2}) {
        Bytes file = Header_chunk(1, 3, 480);
        for (int k = 0; k < 3; ++k)
            file += k == at ? empty : Track_chunk(track);
        auto converted = Convert(file);
        EXPECT_EQ(converted.Code, 0) << at << ": " << converted.Message;
        EXPECT_EQ(converted.Lines.size(), 4u) << at; // two programs, HEAD and ENDF
    }
}

} // namespace
} // namespace tamvik::test
