// Runs a waiting procedure to its end on Qt's event loop with the real clock: the test's
// own top-level loop, for the tests and benchmarks over real ports and processes.
#pragma once

#include "common/Waits.h"

#include <QEventLoop>
#include <QTimer>

#include <memory>
#include <optional>
#include <type_traits>

namespace tamvik::test {

// Starts `task` and runs Qt's events until it returns or `limit_ms` have passed; its result
// (true for a void task), or nothing (false) while it still waits.
template <typename T> auto Qt_run_task(Wait_loop &loop, Task<T> task, int limit_ms = 120000) {
    auto done = std::make_shared<bool>(false);
    QEventLoop events;
    auto ended = [done, &events] {
        *done = true;
        events.quit();
    };
    QTimer::singleShot(limit_ms, &events, &QEventLoop::quit);
    if constexpr (std::is_void_v<T>) {
        loop.Spawn(std::move(task), ended);
        if (!*done)
            events.exec();
        return *done;
    } else {
        auto result = std::make_shared<std::optional<T>>();
        auto keep = [](Task<T> inner, std::shared_ptr<std::optional<T>> out) -> Task<void> {
            *out = co_await inner;
        };
        loop.Spawn(keep(std::move(task), result), ended);
        if (!*done)
            events.exec();
        return *result;
    }
}

} // namespace tamvik::test
