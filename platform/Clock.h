// Millisecond clocks and sleeping. Every wait of the program reads time through here,
// so tests can run a 2500 ms time-out in microseconds on a fake clock.
#pragma once

#include <cstdint>

namespace tamvik {

class Clock {
  public:
    virtual ~Clock() = default;
    // System tick: milliseconds since an arbitrary start, as a signed 32-bit count (wraps).
    virtual int32_t Tick_ms() = 0;
    // Multimedia timer: the same kind of count, at 1 ms resolution; used by the playback.
    virtual int32_t Multimedia_ms() = 0;
    // Sleeps the calling thread (does not pump events).
    virtual void Sleep_ms(int ms) = 0;
};

} // namespace tamvik
