// Pumps the Qt event loop once and lets the window show the state it changed.
#pragma once

#include "platform/Event_pump.h"

#include <functional>

namespace tamvik {

class Qt_event_pump : public Event_pump {
  public:
    std::function<void()> Refresh; // the window renders its state
    void Process_events() override;
};

} // namespace tamvik
