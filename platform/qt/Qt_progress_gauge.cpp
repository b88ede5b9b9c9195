/*
 * Turns raw progress values into bar updates on a changed percentage, with updates and forced
 * repaints sharing one timer that spaces them out.
 */
#include "platform/qt/Qt_progress_gauge.h"

#include <QProgressBar>

namespace tamvik {

void Qt_progress_gauge::Set_maximum(int maximum) {
    Maximum_ = maximum > 0 ? maximum : 1;
    Bar_->setMaximum(Maximum_);
    // Matches no percentage from 0 up, so a new run's first value counts as a change.
    Shown_percent_ = -1;
}

void Qt_progress_gauge::Set_value(int value) {
    // The product needs 64 bits: 30,000,000 * 100 exceeds an int.
    const int percent = static_cast<int>(int64_t{value} * 100 / Maximum_);
    if (percent == Shown_percent_ || (value < Maximum_ && !Due()))
        return;
    Shown_percent_ = percent;
    Bar_->setValue(value);
    Since_shown_.start();
}

void Qt_progress_gauge::Redraw() {
    if (!Due())
        return;
    Bar_->repaint();
    Since_shown_.start();
}

} // namespace tamvik
