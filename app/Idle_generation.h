// The generation that edits of the roll's settings ask for, run once the user has paused:
// each edit restarts the delay, and the one generation run covers every edit made since
// the last. While the roll may not change (a punch job runs) it waits for that to end.
#pragma once

#include "layout/Generation.h"
#include "platform/Clock.h"

#include <functional>
#include <optional>

namespace tamvik {

class Idle_generation {
  public:
    // The pause after the last keystroke that ends an edit.
    static constexpr int Delai_ms = 400;

    // `allowed` says whether the roll may change now; `run` generates in the given mode.
    Idle_generation(Clock &clock, std::function<bool()> allowed,
                    std::function<void(Mode_generation)> run);
    ~Idle_generation() { Stop(); }
    Idle_generation(const Idle_generation &) = delete;
    Idle_generation &operator=(const Idle_generation &) = delete;

    // An edit needs a generation in `mode`: it runs Delai_ms after the last such edit.
    void Ask(Mode_generation mode);
    // A generation asked in `mode` now: returns the mode that also covers what the edits
    // asked, which no longer runs by itself.
    Mode_generation Merge(Mode_generation mode);
    bool Pending() const { return Pending_.has_value(); }

  private:
    void Due();
    void Stop();

    Clock &Clock_;
    std::function<bool()> Allowed_;
    std::function<void(Mode_generation)> Run_;
    std::optional<Mode_generation> Pending_;
    std::optional<Clock::Timer_id> Timer_;
};

// Of two generation modes, the one that redoes the most (a full layout over a new cutting
// order over a rewrite of the file).
Mode_generation Strongest(Mode_generation a, Mode_generation b);

} // namespace tamvik
