#include "layout/Liste_play.h"

#include "layout/Sort_by_key.h"

#include <algorithm>
#include <span>
#include <utility>

namespace tamvik {

Play_list::Play_list(std::vector<Play_event> events)
    : Events_(std::move(events)), Made_(true), Read_(true) {}

void Play_list::Joue(std::vector<Note_record> notes, const Played_keys &touches) {
    Notes_ = std::move(notes);
    Keys_ = touches;
    Made_ = false;
    if (Read_)
        Make();
}

void Play_list::clear() {
    Notes_.clear();
    Events_.clear();
    Made_ = true;
}

const std::vector<Play_event> &Play_list::Events() const {
    Read_ = true;
    if (!Made_)
        Make();
    return Events_;
}

bool Play_list::empty() const {
    if (Made_)
        return Events_.empty();
    return std::none_of(Notes_.begin(), Notes_.end(),
                        [this](const Note_record &n) { return Keys_.Joue(n.Note); });
}

// The NOTE events come in the notes' order already, so only the NOOF events are sorted,
// then the two are merged.
void Play_list::Make() const {
    std::size_t m = 0;
    for (const Note_record &n : Notes_)
        m += Keys_.Joue(n.Note) ? 1 : 0;
    Events_.assign(2 * m, Play_event{});
    // The NOOF events, sorted, in the second half; the merge writes from the front and never
    // passes the next NOOF it reads.
    std::size_t off = m;
    for (const Note_record &n : Notes_)
        if (Keys_.Joue(n.Note))
            Events_[off++] = {n.End, n.Note, false};
    Sort_by_key(std::span<Play_event>(Events_).subspan(m));
    std::size_t out = 0;
    off = m;
    for (const Note_record &n : Notes_) {
        if (!Keys_.Joue(n.Note))
            continue;
        const Play_event on{n.Start, n.Note, true};
        while (off < 2 * m && Events_[off] < on)
            Events_[out++] = Events_[off++];
        Events_[out++] = on;
    }
    Made_ = true;
}

} // namespace tamvik
