// The progress bar of the main window, driven by long operations.
#pragma once

namespace tamvik {

class Progress_gauge {
  public:
    virtual ~Progress_gauge() = default;
    virtual void Set_maximum(int maximum) = 0;
    virtual void Set_value(int value) = 0;
    // Repaints the bar at once, even while the caller keeps the event loop busy.
    virtual void Redraw() = 0;
};

} // namespace tamvik
