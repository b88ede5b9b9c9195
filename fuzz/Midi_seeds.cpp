// Writes the seed corpus of fuzz_midi into a folder: small files of every event kind,
// tempo maps in formats 0 and 1, long items, faulty chunks and a short piece.
#include "tests/support/Long_piece.h"
#include "tests/support/Midi_writer.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

using namespace tamvik::test;

// Writes the bytes as they come, faulty chunks included, and adds the .mid ending to the name.
static void Write(const std::filesystem::path &folder, const std::string &name,
                  const Bytes &bytes) {
    std::ofstream out(folder / (name + ".mid"), std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

int main(int argc, char **argv) {
    if (argc != 2) {
        std::cerr << "Usage: seeds_midi FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);

    Midi_track tempo_note;
    // Times count from the event before: 480 ticks at the default 500000 µs per quarter, then 480
    // at 250000, make a note of 750 ms.
    tempo_note.Note_on(0, 0, 60, 100).Tempo(480, 250000).Note_off(480, 0, 60).End();
    Write(folder, "tempo_note_format0", Midi_file(0, 480, {tempo_note}));
    Midi_track tempo_map, notes;
    tempo_map.Tempo(0, 600000).Tempo(480, 250000).End();
    // Key 60 starts again at tick 10 while it still sounds; its two ends fall at 480 and 970. The
    // Raw bytes borrow the status of the Note_on just before them, so they must stay right behind
    // it; their velocity 0 ends key 72 at 490.
    notes.Note_on(0, 0, 60, 100)
        .Note_on(10, 0, 60, 90)
        .Note_off(470, 0, 60)
        .Note_on(0, 3, 72, 1)
        .Raw({10, 72, 0}) // running status
        .Note_off(480, 0, 60)
        .Tempo(0, 400000)
        .End();
    Write(folder, "tempo_map_format1", Midi_file(1, 480, {tempo_map, notes}));
    Write(folder, "tracks_format2", Midi_file(2, 96, {notes, tempo_note}));

    Midi_track kinds;
    // The 200 data bytes need a length of two bytes (0x81 0x48). The last event waits 0x0FFFFFFF
    // ticks, the longest delta time four bytes can hold.
    kinds.Channel(0, 0xA0, {60, 10})
        .Channel(1, 0xB0, {64, 127})
        .Channel(1, 0xC1, {5})
        .Channel(1, 0xD2, {9})
        .Channel(1, 0xE3, {1, 64})
        .Raw({0, 0xF0, 2, 1, 0xF7})
        .Raw({0, 0xF1, 3, 0, 0xF2, 1, 2, 0, 0xF3, 4, 0, 0xF6, 0, 0xFE})
        .Meta(0, 0x00, {0, 7})
        .Text(0, 1, "text")
        .Text(0, 3, "name")
        .Text(0, 5, "lyric\r\nENDF 9999999")
        .Meta(0, 0x54, {1, 2, 3, 4, 5})
        .Meta(0, 0x58, {3, 2, 24, 8})
        .Meta(0, 0x59, {0xFE, 1})
        .Meta(0, 0x7F, Bytes(200, 1))
        .Raw({0xFF, 0xFF, 0xFF, 0x7F, 0xC0, 1})
        .End();
    Write(folder, "event_kinds", Midi_file(0, 192, {kinds}));

    Midi_track long_text;
    long_text.Text(0, 1, std::string(300, 't')).Note_on(0, 0, 60, 1).Note_off(1, 0, 60).End();
    // The header announces 3 tracks, but only two track chunks follow, with a chunk of another
    // type between them.
    Bytes chunks = Header_chunk(1, 3, 480);
    chunks += Track_chunk(long_text, 0xFFFFFFFF);
    // Four letters of type and a length of 0: a complete chunk without data.
    chunks += Bytes{'X', 'F', 'I', 'H', 0, 0, 0, 0};
    chunks += Track_chunk(long_text);
    Write(folder, "foreign_chunk", chunks);

    tamvik::bench::Long_piece_shape shape;
    shape.Tracks = 3;
    shape.Notes = 120;
    shape.Tempo_changes = 12;
    shape.Minutes = 1;
    Write(folder, "short_piece", tamvik::bench::Long_piece(shape));
    return 0;
}
