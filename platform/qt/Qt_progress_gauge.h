// The progress bar of the main window as a Qt widget.
#pragma once

#include "platform/Progress_gauge.h"

class QProgressBar;

namespace tamvik {

class Qt_progress_gauge : public Progress_gauge {
  public:
    explicit Qt_progress_gauge(QProgressBar *bar) : Bar_(bar) {}
    void Set_maximum(int maximum) override;
    void Set_value(int value) override;
    void Redraw() override;

  private:
    QProgressBar *Bar_;
};

} // namespace tamvik
