// Grbl's look-ahead planner as fake-grbl models it: a bounded queue of straight moves run
// one after the other at their rate (no acceleration), timed in machine milliseconds.
#pragma once

#include <cstddef>
#include <deque>

namespace tamvik::fake_grbl {

enum class Move_kind { Feed, Rapid, Jog };

struct Move {
    double Target[3] = {0, 0, 0}; // machine coordinates, mm
    double Rate = 0;              // mm/min before overrides, already bounded by the axes' max rates
    Move_kind Kind = Move_kind::Feed;
    long Line = 0; // the line it came from, numbered as read from 1
};

// Percentages of the real-time overrides that change motion.
struct Motion_overrides {
    int Feed = 100;
    int Rapid = 100;
};

class Planner {
  public:
    // capacity: the blocks Grbl's buffer holds; timed: false runs every move in no time.
    Planner(size_t capacity, bool timed);
    bool Full() const { return Blocks_.size() >= Capacity_; }
    bool Empty() const { return Blocks_.empty(); }
    size_t Free() const { return Capacity_ - Blocks_.size(); }
    // Queues a move from the end of the last one; a move of no length is dropped, as Grbl does.
    void Push(const Move &move);
    // Drops every block; the machine stays where the motion had got to.
    void Flush();
    // Machine milliseconds until the running block ends (0 untimed), or a negative value when
    // empty.
    double Ms_to_block_end(const Motion_overrides &overrides) const;
    // Runs the motion for ms; returns the number of blocks that ended.
    int Advance(double ms, const Motion_overrides &overrides);
    // The line of the running block; -1 when the planner is empty.
    long Front_line() const { return Blocks_.empty() ? -1 : Blocks_.front().Motion.Line; }
    // Where the machine is now, between the ends of the running block.
    void Position(double out[3]) const;
    // Where the machine will stand once every block has run.
    void End_position(double out[3]) const;
    // Homing: the axis is at machine 0 now (only when the planner is empty).
    void Set_axis(int axis, double value) { Start_[axis] = value; }
    // The speed the machine moves at now, mm/min (0 when empty).
    double Rate_now(const Motion_overrides &overrides) const;

  private:
    struct Block {
        Move Motion;
        double Length = 0;
    };
    double Rate_of(const Block &block, const Motion_overrides &overrides) const;

    size_t Capacity_;
    bool Timed_;
    std::deque<Block> Blocks_;
    double Start_[3] = {0, 0, 0}; // where the running block started
    double Done_mm_ = 0;          // distance run in the front block
};

} // namespace tamvik::fake_grbl
