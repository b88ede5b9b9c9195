// The hidden lists of a generation held as small records, each vector kept in the order
// the text comparison of its items gives, and the items' text forms where one is needed.
#pragma once

#include "layout/Layout_parameters.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>

namespace tamvik {

// The three fields of an item (a 7-digit, a 3-digit and a 7-digit value, as the list items
// hold them) packed into one number that orders like the item's text: one comparison per
// step of a sort of a hundred thousand items.
constexpr uint64_t Sort_key(int32_t first, int16_t second, int32_t third) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(first)) << 34) |
           (static_cast<uint64_t>(static_cast<uint16_t>(second) & 0x3ff) << 24) |
           (static_cast<uint32_t>(third) & 0xffffff);
}

// One item of Liste_play, "TTTTTTT NNN KKKK": event time, MIDI note, "NOTE" or "NOOF".
struct Play_event {
    int32_t Time = 0;
    int16_t Note = 0;
    bool Note_on = false; // "NOOF" sorts before "NOTE"
    friend uint64_t Sort_key_of(const Play_event &e) { return Sort_key(e.Time, e.Note, e.Note_on); }
    friend bool operator<(const Play_event &a, const Play_event &b) {
        return Sort_key_of(a) < Sort_key_of(b);
    }
    friend bool operator==(const Play_event &, const Play_event &) = default;
};

// One note of List_GC_Ycroissant before the layout, "SSSSSSS NNN EEEEEEE".
struct Note_record {
    int32_t Start = 0;
    int16_t Note = 0;
    int32_t End = 0;
    friend uint64_t Sort_key_of(const Note_record &n) { return Sort_key(n.Start, n.Note, n.End); }
    friend bool operator<(const Note_record &a, const Note_record &b) {
        return Sort_key_of(a) < Sort_key_of(b);
    }
};

// One hole record, "SSSSSSS TTT EEEEEEE": a laser rectangle or a punch strike on a track.
struct Hole_record {
    int32_t Start = 0;
    int16_t Piste = 0;
    int32_t End = 0;
    friend uint64_t Sort_key_of(const Hole_record &h) { return Sort_key(h.Start, h.Piste, h.End); }
    friend bool operator<(const Hole_record &a, const Hole_record &b) {
        return Sort_key_of(a) < Sort_key_of(b);
    }
    friend bool operator==(const Hole_record &, const Hole_record &) = default;
};

// The order of "TTT SSSSSSS EEEEEEE" items: by track, then start, then end.
inline bool Per_track(const Hole_record &a, const Hole_record &b) {
    return std::tie(a.Piste, a.Start, a.End) < std::tie(b.Piste, b.Start, b.End);
}

// The value a whole number takes once written as a zero-padded field of `width` digits and
// read back: negatives as 0, only the low-order digits kept (width 0 to 7).
inline int32_t Whole_field_value(int64_t value, int width) {
    static constexpr int64_t modulus[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
    return static_cast<int32_t>(value < 0 ? 0 : value % modulus[std::clamp(width, 0, 7)]);
}
// The same for any number, rounded half to even first.
int32_t Field_value(double value, int width);

// Text forms of the items, as the lists hold them (tests, roll drawing, punch job).
std::string Text_of(const Play_event &item);
std::string Text_of(const Note_record &item);
std::string Text_of(const Hole_record &item);
std::string Text_of(const Final_hole &item);

} // namespace tamvik
