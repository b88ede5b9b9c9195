// The monotonic clock of Linux as the program's millisecond counters.
#pragma once

#include "platform/Clock.h"

namespace tamvik {

class Qt_clock : public Clock {
  public:
    int32_t Tick_ms() override;
    int32_t Multimedia_ms() override;
    void Sleep_ms(int ms) override;
};

} // namespace tamvik
