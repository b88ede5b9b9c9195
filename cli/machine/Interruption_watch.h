// Ctrl-C and SIGTERM during a tamvik-cli run that moves the machine: the signal's flag looked
// at on a clock timer, and the run's stop (the job's Stop, a jog's cancel) pressed once.
#pragma once

#include "common/Stop_signal.h"
#include "platform/Clock.h"

#include <functional>
#include <utility>

namespace tamvik::cli {

// Looks at the signal's flag every Period_ms, and calls `stop` once it is up. Installs the
// handler of SIGINT and SIGTERM.
class Interruption_watch {
  public:
    static constexpr int Period_ms = 50;
    Interruption_watch(Clock &clock, std::function<void()> stop)
        : Clock_(clock), Stop_(std::move(stop)) {
        Listen_for_stop_signals();
        Arm();
    }
    ~Interruption_watch() { Clock_.Stop_timer(Timer_); }
    Interruption_watch(const Interruption_watch &) = delete;
    Interruption_watch &operator=(const Interruption_watch &) = delete;

  private:
    void Arm() {
        Timer_ = Clock_.Start_timer(Period_ms, [this] {
            if (Stop_signal() != 0 && !std::exchange(Stopped_, true))
                Stop_();
            Arm();
        });
    }
    Clock &Clock_;
    std::function<void()> Stop_;
    Clock::Timer_id Timer_ = 0;
    bool Stopped_ = false;
};

// The exit code of a run ended by a signal, as a shell reports it: 130 after Ctrl-C.
inline int Signal_exit_code() {
    return 128 + Stop_signal();
}

} // namespace tamvik::cli
