#include "platform/qt/Qt_clock.h"

#include <QThread>
#include <time.h>

namespace tamvik {

// Milliseconds of the monotonic clock, truncated to 32 bits: it wraps like a tick count.
static int32_t Monotonic_ms() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<int32_t>(static_cast<uint32_t>(ms));
}

int32_t Qt_clock::Tick_ms() { return Monotonic_ms(); }
int32_t Qt_clock::Multimedia_ms() { return Monotonic_ms(); }
void Qt_clock::Sleep_ms(int ms) {
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

} // namespace tamvik
