// A real MIDI file with its tracks played several times at once, for the benchmarks that
// measure how the road grows with the number of notes of a piece (copies one after the other
// would soon pass the longest time an event line holds).
#pragma once

#include "tests/support/Midi_writer.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace tamvik::bench {

// The bytes of a file, or nothing when it cannot be read (a benchmark then skips).
inline std::optional<std::vector<uint8_t>> Read_bytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

// The file as format 1 with its track chunks repeated `copies` times: the tempo map stays
// the first track's, every copy sounds at the same time as the first. Nothing when the
// file does not start with a header chunk.
inline std::optional<std::vector<uint8_t>> Midi_copies(const std::vector<uint8_t> &file,
                                                       int copies) {
    if (file.size() < 14 || !std::equal(file.begin(), file.begin() + 4, "MThd"))
        return std::nullopt;
    auto big = [&](size_t at) {
        return uint32_t{file[at]} << 24 | uint32_t{file[at + 1]} << 16 |
               uint32_t{file[at + 2]} << 8 | file[at + 3];
    };
    const size_t tracks_start = 8 + big(4);
    const uint16_t count = static_cast<uint16_t>(file[10] << 8 | file[11]);
    const uint16_t division = static_cast<uint16_t>(file[12] << 8 | file[13]);
    const std::vector<uint8_t> tracks(
        file.begin() + static_cast<long>(std::min(tracks_start, file.size())), file.end());
    test::Bytes out = test::Header_chunk(1, static_cast<uint16_t>(count * copies), division);
    for (int k = 0; k < copies; ++k)
        out.insert(out.end(), tracks.begin(), tracks.end());
    return out;
}

} // namespace tamvik::bench
