// Millisecond clocks and timers. Every wait of the program reads time and sets its
// timers through here, so tests can run a 2500 ms time-out in microseconds on a fake clock.
#pragma once

#include <cstdint>
#include <functional>

namespace tamvik {

// Milliseconds from since_ms to now_ms on a 32-bit count of the clock, right across its
// wrap: the one elapsed-time rule of the program.
inline int32_t Ms_ecoulees(int32_t now_ms, int32_t since_ms) {
    return static_cast<int32_t>(static_cast<uint32_t>(now_ms) - static_cast<uint32_t>(since_ms));
}

class Clock {
  public:
    using Timer_id = uint64_t;

    virtual ~Clock() = default;
    // System tick: milliseconds since an arbitrary start, as a signed 32-bit count (wraps).
    virtual int32_t Tick_ms() = 0;
    // Multimedia timer: the same kind of count, at 1 ms resolution; used by the playback.
    virtual int32_t Multimedia_ms() = 0;
    // Calls `fire` once from the event loop, `ms` milliseconds from now (0: as soon as the
    // loop is free), never from inside the call. Returns the timer's id for Stop_timer.
    virtual Timer_id Start_timer(int ms, std::function<void()> fire) = 0;
    // Forgets a timer that has not fired yet; nothing for one that fired or was stopped.
    virtual void Stop_timer(Timer_id id) = 0;
};

} // namespace tamvik
