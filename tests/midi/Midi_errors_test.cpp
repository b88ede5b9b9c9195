// Orderly stops: the code, the exact message and its event location, the lines kept.
#include "Convert_bytes.h"

#include <gtest/gtest.h>

namespace tamvik::test {
namespace {

const std::string Loc = "\r\n    Events processed until loc hex: ";

Bytes With_division(uint16_t division) {
    Midi_track track;
    track.End();
    return Midi_file(0, division, {track});
}

// Header, then one track whose events are these bytes; the first status byte is at offset 0x17.
Bytes One_track(std::initializer_list<uint8_t> events) {
    Midi_track track;
    track.Raw(events);
    return Midi_file(0, 480, {track});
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
    Bytes foreign_chunk = Header_chunk(1, 2, 480);
    foreign_chunk += Track_chunk(ok);
    foreign_chunk += Bytes{'X', 'F', 'I', 'H', 0, 0, 0, 0};
    foreign_chunk += Track_chunk(ok);
    Midi_track empty, data_first;
    empty.End();
    data_first.Raw({0, 60, 100}).End();
    Bytes running_across_tracks = Midi_file(1, 480, {empty, data_first});
    Bytes long_header = Header_chunk(0, 1, 480);
    long_header[7] = 200; // the first track is looked for past the end of the file
    long_header += Track_chunk(ok);

    const Error_case cases[] = {
        {"empty file", {}, 5, "Midifile corrupt: header MThd not in file."},
        {"not a MIDI file", {'R', 'I', 'F', 'F', 0, 0, 0, 6, 0, 0, 0, 1, 1, 0xE0}, 5,
         "Midifile corrupt: header MThd not in file."},
        {"file ends inside the header", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1}, 11,
         "Midifile corrupt: file ends inside header MThd."},
        {"division 0", With_division(0), 8, "Midifile corrupt: time division 0 in header MThd."},
        {"SMPTE division", With_division(0xE728), 9,
         "Midifile not supported: SMPTE time division in header MThd, only ticks per quarter "
         "note can be converted."},
        {"track count beyond the tracks", missing_track, 6, "Midifile corrupt, header MTrk not in file."},
        {"foreign chunk between tracks", foreign_chunk, 6, "Midifile corrupt, header MTrk not in file."},
        {"header length past the end", long_header, 6, "Midifile corrupt, header MTrk not in file."},
        {"end inside an event", One_track({0, 0xC0, 1, 0x10, 0x90, 60}), 1,
         "*** Midifile corrupt, unexpected EOF." + Loc + "1A"},
        {"end inside a delta: previous event's location", One_track({0, 0xC0, 1, 0x81}), 1,
         "*** Midifile corrupt, unexpected EOF." + Loc + "17"},
        {"end before the first event", One_track({}), 1, "*** Midifile corrupt, unexpected EOF." + Loc + "0"},
        {"text longer than the rest of the file", One_track({0, 0xFF, 1, 10, 'a', 'b'}), 1,
         "*** Midifile corrupt, unexpected EOF." + Loc + "17"},
        {"fourth delta byte with its top bit", One_track({0, 0xC0, 1, 0x80, 0x80, 0x80, 0x80, 0}), 2,
         "Midifile corrupt, deltatime invalid format." + Loc + "17"},
        {"data byte first", One_track({0, 60, 100}), 3, "Midifile corrupt, running status error. " + Loc + "17"},
        {"data byte after a meta event", One_track({0, 0xFF, 1, 1, 'x', 0x0A, 60, 100}), 3,
         "Midifile corrupt, running status error. " + Loc + "1C"},
        {"running status after the end of the previous track", running_across_tracks, 3,
         "Midifile corrupt, running status error. " + Loc + "23"},
        {"data byte after system exclusive", One_track({0, 0xF0, 0xF7, 0, 60}), 3,
         "Midifile corrupt, running status error. " + Loc + "1A"},
        {"meta length needing a third byte", One_track({0, 0xC0, 1, 0, 0xFF, 1, 0x81, 0x80, 0}), 10,
         "Midifile not supported, meta event of 16384 bytes or more." + Loc + "1A"},
    };
    for (const auto &c : cases) {
        auto converted = Convert(c.File);
        EXPECT_EQ(converted.Code, c.Code) << c.What;
        EXPECT_EQ(converted.Message, c.Message) << c.What;
        EXPECT_TRUE(converted.Lines.empty() || converted.Lines.back() != "ENDF 9999999") << c.What;
    }
}

TEST(Midi_errors, Lines_before_the_fault_stay) {
    Midi_track first;
    first.Channel(0, 0xC0, {1}).End();
    Bytes file = Header_chunk(1, 2, 480);
    file += Track_chunk(first);
    file += Bytes{'J', 'U', 'N', 'K'};
    auto converted = Convert(file);
    EXPECT_EQ(converted.Code, 6);
    EXPECT_EQ(converted.Lines, std::vector<std::string>{"PRGC 0000000 000000 00001 00001"});
}

TEST(Midi_errors, Running_status_works_after_a_channel_event) {
    auto converted = Convert(One_track({0, 0x90, 60, 100, 10, 60, 0, 0, 0xFF, 0x2F, 0}));
    ASSERT_EQ(converted.Code, 0) << converted.Message;
    EXPECT_EQ(converted.Lines[0].substr(0, 4), "NOTE");
}

TEST(Midi_errors, Four_byte_delta_at_its_largest_is_accepted) {
    auto converted = Convert(One_track({0xFF, 0xFF, 0xFF, 0x7F, 0xC0, 1, 0, 0xFF, 0x2F, 0}));
    ASSERT_EQ(converted.Code, 0) << converted.Message;
    // Tick 268435455 keeps its six low-order digits.
    EXPECT_EQ(converted.Lines[0].substr(13, 6), "435455");
}

TEST(Midi_errors, Track_length_field_is_not_trusted) {
    Midi_track track;
    track.Channel(0, 0xC0, {5}).End();
    for (uint32_t stated : {0u, 3u, 1000u, 0x80000000u, 0xFFFFFFFFu}) {
        Bytes file = Header_chunk(1, 2, 480);
        file += Track_chunk(track, stated);
        file += Track_chunk(track, stated);
        auto converted = Convert(file);
        EXPECT_EQ(converted.Code, 0) << stated;
        EXPECT_EQ(converted.Lines.size(), 4u) << stated;
    }
}

} // namespace
} // namespace tamvik::test
