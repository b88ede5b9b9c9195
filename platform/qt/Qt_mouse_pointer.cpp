/*
 * Qt stacks override cursors, so Busy_ keeps at most one pushed here; a single Show_default undoes
 * repeated Show_busy calls.
 */
#include "platform/qt/Qt_mouse_pointer.h"

#include <QApplication>

namespace tamvik {

void Qt_mouse_pointer::Show_busy() {
    if (!Busy_)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    Busy_ = true;
}

void Qt_mouse_pointer::Show_default() {
    if (Busy_)
        QApplication::restoreOverrideCursor();
    Busy_ = false;
}

} // namespace tamvik
