#include "platform/qt/Qt_progress_gauge.h"

#include <QProgressBar>

namespace tamvik {

void Qt_progress_gauge::Set_maximum(int maximum) { Bar_->setMaximum(maximum > 0 ? maximum : 1); }
void Qt_progress_gauge::Set_value(int value) { Bar_->setValue(value); }
void Qt_progress_gauge::Redraw() { Bar_->repaint(); }

} // namespace tamvik
