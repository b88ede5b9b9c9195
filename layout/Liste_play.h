// Liste_play, the events the playback plays, made from the notes of a generation only when
// something reads it: the generation keeps the notes and the keys it plays.
#pragma once

#include "layout/Hole_lists.h"

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tamvik {

// The keys whose notes the playback plays; a key beyond the three digits of a list item
// is never played.
struct Played_keys {
    static constexpr int Touches = 1000;
    std::bitset<Touches> Played;
    bool Joue(int16_t note) const {
        return note >= 0 && note < Touches && Played[static_cast<std::size_t>(note)];
    }
};

// Liste_play: a NOTE and a NOOF event for each played note, sorted. Its events are made
// on the first reading; once read, every new set of notes makes them again at once, so a
// playback that holds them plays the new roll, as it always did.
class Play_list {
  public:
    using value_type = Play_event;
    using const_iterator = std::vector<Play_event>::const_iterator;
    using iterator = const_iterator;

    Play_list() = default;
    Play_list(std::vector<Play_event> events); // a list given whole, as a test plays one

    // The notes of a generation, sorted, and the keys played of them.
    void Joue(std::vector<Note_record> notes, const Played_keys &touches);
    void clear();

    const std::vector<Play_event> &Events() const;
    operator const std::vector<Play_event> &() const { return Events(); }
    const_iterator begin() const { return Events().begin(); }
    const_iterator end() const { return Events().end(); }
    std::size_t size() const { return Events().size(); }
    const Play_event &front() const { return Events().front(); }
    bool empty() const; // without making the events
    friend bool operator==(const Play_list &a, const Play_list &b) {
        return a.Events() == b.Events();
    }

  private:
    void Make() const;
    std::vector<Note_record> Notes_;
    Played_keys Keys_;
    mutable std::vector<Play_event> Events_;
    mutable bool Made_ = false; // Events_ are those of Notes_
    mutable bool Read_ = false; // someone read the events: keep them made
};

} // namespace tamvik
