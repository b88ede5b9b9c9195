/*
 * Runs queued straight moves in order, tracking progress as the start point of the front block
 * plus the distance covered in it. Push appends from the planned end, Advance spends time on the
 * front block, and Position interpolates between its ends. Since progress is a distance and not a
 * time, an override changed mid-block affects only what is left.
 */
#include "tools/fake-grbl/Planner.h"

#include <algorithm>
#include <cmath>

namespace tamvik::fake_grbl {

namespace {

double Distance(const double a[3], const double b[3]) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

} // namespace

Planner::Planner(size_t capacity, bool timed) : Capacity_(capacity), Timed_(timed) {}

void Planner::Push(const Move &move) {
    double from[3];
    End_position(from);
    const double length = Distance(from, move.Target);
    // Dropping these also keeps Length above zero, which Position divides by.
    if (length < 1e-6)
        return;
    Blocks_.push_back({move, length});
}

void Planner::Flush() {
    // Has to come before the clear: the position is worked out from the front block and Done_mm_.
    Position(Start_);
    Blocks_.clear();
    Done_mm_ = 0;
}

double Planner::Rate_of(const Block &block, const Motion_overrides &overrides) const {
    const int percent = block.Motion.Kind == Move_kind::Feed    ? overrides.Feed
                        : block.Motion.Kind == Move_kind::Rapid ? overrides.Rapid
                                                                : 100; // jogs ignore overrides
    return block.Motion.Rate * percent / 100.0;
}

double Planner::Ms_to_block_end(const Motion_overrides &overrides) const {
    if (Blocks_.empty())
        return -1;
    if (!Timed_)
        return 0;
    const Block &front = Blocks_.front();
    // Millimetres over mm/min give minutes, hence the 60000: 10 mm at 600 mm/min take 1000 ms.
    return std::max(0.0, front.Length - Done_mm_) / Rate_of(front, overrides) * 60000.0;
}

// Time left over from one block goes to the next: with 1000 ms left in the front block, 1500 ms
// end it and run 500 ms of its successor. Untimed blocks need 0 ms, so one call empties the queue
// even for ms of 0.
int Planner::Advance(double ms, const Motion_overrides &overrides) {
    int ended = 0;
    while (!Blocks_.empty()) {
        const double left = Ms_to_block_end(overrides);
        if (left > ms + 1e-9) {
            Done_mm_ += ms * Rate_of(Blocks_.front(), overrides) / 60000.0;
            break;
        }
        ms -= left;
        // The exact target becomes the new start, so rounding does not build up over many blocks.
        std::copy(Blocks_.front().Motion.Target, Blocks_.front().Motion.Target + 3, Start_);
        Blocks_.pop_front();
        Done_mm_ = 0;
        ++ended;
        if (ms <= 1e-9 && Timed_)
            break;
    }
    return ended;
}

void Planner::Position(double out[3]) const {
    std::copy(Start_, Start_ + 3, out);
    if (Blocks_.empty())
        return;
    const Block &front = Blocks_.front();
    const double part = std::min(1.0, Done_mm_ / front.Length);
    for (int i = 0; i < 3; ++i)
        out[i] += (front.Motion.Target[i] - Start_[i]) * part;
}

void Planner::End_position(double out[3]) const {
    const double *end = Blocks_.empty() ? Start_ : Blocks_.back().Motion.Target;
    std::copy(end, end + 3, out);
}

double Planner::Rate_now(const Motion_overrides &overrides) const {
    return Blocks_.empty() ? 0 : Rate_of(Blocks_.front(), overrides);
}

} // namespace tamvik::fake_grbl
