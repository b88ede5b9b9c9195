/*
 * Refresh, when set, runs before the pending events are processed.
 */
#include "platform/qt/Qt_event_pump.h"

#include <QCoreApplication>

namespace tamvik {

void Qt_event_pump::Process_events() {
    if (Refresh)
        Refresh();
    QCoreApplication::processEvents();
}

} // namespace tamvik
