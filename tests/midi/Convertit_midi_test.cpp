// The conversion of real files: chunks and the gauge, long items across chunk ends,
// the busy pointer and unreadable files.
#include "Convert_bytes.h"
#include "tests/support/Temporary_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace tamvik::test {
namespace {

// A list holding one text event before the conversion.
Event_list Listed_before(const char *text) {
    Event_list list;
    list.Events.push_back({0, 0, Event_kind::Text, {}, 0});
    list.Texts.push_back(text);
    return list;
}

struct File_result {
    std::vector<std::string> Lines;
    int Code = 0;
    std::string Message;
    Fake_progress Gauge;
    Fake_pointer Pointer;
};

File_result Convert_file(const std::string &path, Event_list list = {}) {
    File_result out;
    Midi_conversion conversion(path, list);
    conversion.Code_erreur_midi = 99; // left over from an earlier conversion
    conversion.Erreur_midi = "old message";
    Convertit_midi(conversion, out.Gauge, out.Pointer);
    out.Lines = Event_lines_text(list);
    out.Code = conversion.Code_erreur_midi;
    out.Message = conversion.Erreur_midi;
    return out;
}

// Pads a track with program changes until its events reach `offset` in the file
// (the track's events start at offset 22).
void Pad_to(Midi_track &track, size_t offset) {
    while (22 + track.Events.size() + 3 <= offset)
        track.Channel(0, 0xC0, {0});
}

TEST(Convertit_midi, Long_items_across_chunk_ends_are_read_whole) {
    Midi_track track;
    Pad_to(track, 900);
    std::string text(300, 'x');
    text.front() = '<';
    text.back() = '>';
    track.Text(0, 1, text); // 900 .. 1203: over the first chunk end at 1000
    Pad_to(track, 2050);
    track.Meta(0, 0x7F, Bytes(200, 0x2F)); // two-byte length 200, over the chunk end at 2100
    track.Note_on(5, 0, 60, 100).Note_off(480, 0, 60);
    Pad_to(track, 5000);
    track.End();
    Temporary_folder folder;
    std::string path = folder.Write("long items.mid", Midi_file(0, 480, {track}));

    auto result = Convert_file(path);
    ASSERT_EQ(result.Code, 0) << result.Message;
    EXPECT_EQ(result.Message, "");
    auto texts = std::count_if(result.Lines.begin(), result.Lines.end(), [&](const std::string &l) {
        return l == "TEXT 0000000 000000000 " + text;
    });
    EXPECT_EQ(texts, 1);
    auto note = std::find_if(result.Lines.begin(), result.Lines.end(),
                             [](const std::string &l) { return l.rfind("NOTE", 0) == 0; });
    ASSERT_NE(note, result.Lines.end());
    EXPECT_EQ(*note, "NOTE 0000005 000000485 00001 00060 0000500 00100 C3");
    EXPECT_EQ(result.Lines[result.Lines.size() - 2], "HEAD ##10000  " + path + " 0000505");
    // One repaint per read of 1100 bytes: the file is read in five.
    auto size = std::filesystem::file_size(path);
    EXPECT_GT(size, 4400u);
    EXPECT_LE(size, 5500u);
    EXPECT_EQ(result.Gauge.Redraws, 5);
    EXPECT_EQ(result.Pointer.Busy_calls, 1);
    EXPECT_FALSE(result.Pointer.Busy);
}

// Only a regular file of a MIDI file's size is read: a pipe or a device would never end.
TEST(Convertit_midi, Unreadable_files_say_why_and_restore_the_pointer) {
    Temporary_folder folder;
    const std::string fifo = (folder.Path() / "f.mid").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = folder.Write("huge.mid", {'M', 'T', 'h', 'd'});
    std::filesystem::resize_file(huge, 64 * 1024 * 1024 + 1); // sparse: no disk used
    const std::string missing = (folder.Path() / "missing.mid").string();
    const struct {
        std::string path;
        int code;
        std::string message;
    } cases[] = {
        {folder.Write("empty.mid", {}), 5, "Midifile corrupt: header MThd not in file."},
        {missing, 17, "Midifile " + missing + " cannot be opened: no such file."},
        {folder.Path().string(), 18,
         "Midifile " + folder.Path().string() + " cannot be opened: it is not a regular file."},
        {fifo, 18, "Midifile " + fifo + " cannot be opened: it is not a regular file."},
        {"/dev/zero", 18, "Midifile /dev/zero cannot be opened: it is not a regular file."},
        {huge, 19,
         "Midifile " + huge +
             " cannot be opened: it holds 67108865 bytes, more than the 67108864 "
             "a MIDI file may have."},
    };
    for (const auto &c : cases) {
        auto result = Convert_file(c.path, Listed_before("kept"));
        EXPECT_EQ(result.Code, c.code) << c.path;
        EXPECT_EQ(result.Message, c.message) << c.path;
        EXPECT_EQ(result.Lines, std::vector<std::string>{"TEXT 0000000 000000000 kept"}) << c.path;
        EXPECT_EQ(result.Pointer.Busy_calls, 1);
        EXPECT_FALSE(result.Pointer.Busy) << c.path;
    }
}

TEST(Convertit_midi, Lines_are_appended_after_those_already_listed) {
    Midi_track track;
    track.Channel(0, 0xC0, {3}).End();
    Temporary_folder folder;
    std::string path = folder.Write("a.mid", Midi_file(0, 480, {track}));
    auto result = Convert_file(path, Listed_before("earlier"));
    EXPECT_EQ(result.Code, 0);
    EXPECT_EQ(result.Lines,
              (std::vector<std::string>{"TEXT 0000000 000000000 earlier",
                                        "PRGC 0000000 000000000 00001 00003",
                                        "HEAD ##10000  " + path + " 0000000", "ENDF 9999999"}));
}

} // namespace
} // namespace tamvik::test
