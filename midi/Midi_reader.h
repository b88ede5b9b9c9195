// Byte reader over a MIDI file in memory: tracks the file offset used in error messages
// and repaints the progress gauge at each 1100-byte chunk, as a chunked reader would.
#pragma once

#include "midi/Midi_failure.h"
#include "platform/Progress_gauge.h"

#include <algorithm>
#include <cstdint>
#include <span>

namespace tamvik {

class Midi_reader {
  public:
    // First chunk: 1000 bytes may be consumed, 100 more are look-ahead.
    static constexpr uint64_t First_chunk_end = 1000;
    static constexpr uint64_t Chunk_size = 1100;

    // Reads bytes; the gauge is repainted now (first read) and at each later chunk.
    Midi_reader(std::span<const uint8_t> bytes, Progress_gauge &gauge);

    // The next byte; past the end of the file the conversion fails with code 1.
    uint8_t Get_byte() {
        if (Pos_ >= Limit_)
            Next_chunk();
        return Bytes_[Pos_++];
    }
    // Returns the byte just read, as a data byte in running status is given back.
    void Give_back() { --Pos_; }
    // The next n bytes as one item (a text, the tempo); fails with code 1 past the end.
    std::span<const uint8_t> Take(uint64_t n);
    // Skips n bytes, stopping at the end of the file (the next byte needed then fails).
    void Skip(uint64_t n) { Pos_ += std::min<uint64_t>(n, Remaining()); }
    // Moves to a file offset, or to the end of the file when it lies beyond.
    void Seek(uint64_t offset) { Pos_ = std::min<uint64_t>(offset, Bytes_.size()); }

    uint64_t Remaining() const { return Bytes_.size() - Pos_; }
    uint64_t Offset() const { return Pos_; }
    // Remembers the current offset as the location of the event now read.
    void Mark_location() { Location_ = Pos_; }
    uint64_t Location() const { return Location_; }

  private:
    void Next_chunk();

    std::span<const uint8_t> Bytes_;
    Progress_gauge &Gauge_;
    uint64_t Pos_ = 0;
    uint64_t Chunk_end_ = First_chunk_end;
    uint64_t Limit_ = 0; // min(chunk end, file size): the fast path of Get_byte
    uint64_t Location_ = 0;
};

} // namespace tamvik
