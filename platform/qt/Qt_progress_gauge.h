// The progress bar of the main window as a Qt widget.
#pragma once

#include "platform/Progress_gauge.h"

#include <QElapsedTimer>

class QProgressBar;

namespace tamvik {

class Qt_progress_gauge : public Progress_gauge {
  public:
    explicit Qt_progress_gauge(QProgressBar *bar) : Bar_(bar) {}
    void Set_maximum(int maximum) override;
    // The bar repaints at once on every new percentage, and a repaint costs more than
    // the work between two calls: a value reaches the bar when it changes the percentage
    // shown and the bar was last painted Step_ms ago or more; the maximum always does.
    void Set_value(int value) override;
    // Repaints at most every Step_ms.
    void Redraw() override;

  private:
    bool Due() const { return !Since_shown_.isValid() || Since_shown_.elapsed() >= Step_ms; }

    QProgressBar *Bar_;
    int Maximum_ = 1;
    int Shown_percent_ = -1;
    QElapsedTimer Since_shown_;
    static constexpr int Step_ms = 40;
};

} // namespace tamvik
