// Runs a waiting procedure to its end on the fake clock: the test's own event loop.
#pragma once

#include "common/Waits.h"
#include "platform/fake/Fakes.h"

#include <memory>
#include <optional>
#include <type_traits>

namespace tamvik {

// Starts `task` and fires the clock's timers until it returns or `limit_ms` of fake time
// have passed; its result (true for a void task), or nothing (false) while it still waits.
template <typename T>
auto Run_task(Fake_clock &clock, Wait_loop &loop, Task<T> task, int64_t limit_ms = 3'600'000) {
    // Shared with the procedure, which may still end after the limit, as the test goes on.
    auto done = std::make_shared<bool>(false);
    if constexpr (std::is_void_v<T>) {
        loop.Spawn(std::move(task), [done] { *done = true; });
        clock.Run_until([&] { return *done; }, limit_ms);
        return *done;
    } else {
        auto result = std::make_shared<std::optional<T>>();
        auto keep = [](Task<T> inner, std::shared_ptr<std::optional<T>> out) -> Task<void> {
            *out = co_await inner;
        };
        loop.Spawn(keep(std::move(task), result), [done] { *done = true; });
        clock.Run_until([&] { return *done; }, limit_ms);
        return *result;
    }
}

} // namespace tamvik
