#include "platform/qt/Qt_clock.h"

#include <QTimer>
#include <time.h>

namespace tamvik {

// Milliseconds of the monotonic clock, truncated to 32 bits: it wraps like a tick count.
static int32_t Monotonic_ms() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const uint64_t ms =
        static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<int32_t>(static_cast<uint32_t>(ms));
}

Qt_clock::Qt_clock() = default;
Qt_clock::~Qt_clock() = default;

int32_t Qt_clock::Tick_ms() {
    return Monotonic_ms();
}
int32_t Qt_clock::Multimedia_ms() {
    return Monotonic_ms();
}

Clock::Timer_id Qt_clock::Start_timer(int ms, std::function<void()> fire) {
    const Timer_id id = Next_id_++;
    auto timer = std::make_unique<QTimer>();
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer.get(), &QTimer::timeout, [this, id, fire = std::move(fire)] {
        // The timer goes before its work runs: the work may start or stop others.
        auto it = Timers_.find(id);
        if (it == Timers_.end())
            return;
        it->second.release()->deleteLater();
        Timers_.erase(it);
        fire();
    });
    timer->start(ms > 0 ? ms : 0);
    Timers_.emplace(id, std::move(timer));
    return id;
}

void Qt_clock::Stop_timer(Timer_id id) {
    auto it = Timers_.find(id);
    if (it == Timers_.end())
        return;
    it->second->stop();
    Timers_.erase(it);
}

} // namespace tamvik
