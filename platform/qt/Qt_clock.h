// The monotonic clock of Linux as the program's millisecond counters, and Qt's timers on
// the event loop of the thread that runs the program.
#pragma once

#include "platform/Clock.h"

#include <map>
#include <memory>

class QTimer;

namespace tamvik {

class Qt_clock : public Clock {
  public:
    Qt_clock();
    ~Qt_clock() override;
    int32_t Tick_ms() override;
    int32_t Multimedia_ms() override;
    Timer_id Start_timer(int ms, std::function<void()> fire) override;
    void Stop_timer(Timer_id id) override;

  private:
    std::map<Timer_id, std::unique_ptr<QTimer>> Timers_;
    Timer_id Next_id_ = 1;
};

} // namespace tamvik
