#include "midi/Midi_reader.h"

namespace tamvik {

Midi_reader::Midi_reader(std::span<const uint8_t> bytes, Progress_gauge &gauge)
    : Bytes_(bytes), Gauge_(gauge), Limit_(std::min<uint64_t>(Chunk_end_, bytes.size())) {
    Gauge_.Redraw();
}

void Midi_reader::Next_chunk() {
    if (Pos_ >= Bytes_.size())
        throw Midi_error(Midi_code::Unexpected_eof, Location_);
    // A long item may have carried the position over several chunk ends at once.
    while (Chunk_end_ <= Pos_) {
        Chunk_end_ += Chunk_size;
        Gauge_.Redraw();
    }
    Limit_ = std::min<uint64_t>(Chunk_end_, Bytes_.size());
}

std::span<const uint8_t> Midi_reader::Take(uint64_t n) {
    if (n > Remaining())
        throw Midi_error(Midi_code::Unexpected_eof, Location_);
    auto item = Bytes_.subspan(Pos_, n);
    Pos_ += n;
    return item;
}

} // namespace tamvik
