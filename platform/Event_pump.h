// "Process pending events once": how long work keeps the single-threaded program alive.
#pragma once

namespace tamvik {

class Event_pump {
  public:
    virtual ~Event_pump() = default;
    // Runs every pending event handler once (clicks, keys, timers, serial data) and
    // refreshes the window; handlers may run nested inside the caller's loop.
    virtual void Process_events() = 0;
};

} // namespace tamvik
