// The one event loop of a tamvik-cli command that talks to the machine: Qt's, over the real
// clock, started once from the command's body and left when its procedure returned.
#pragma once

#include "common/Waits.h"
#include "platform/qt/Qt_clock.h"

#include <exception>
#include <optional>
#include <utility>

namespace tamvik::cli {

struct Machine_loop {
    Qt_clock Clock;
    Wait_loop Loop{Clock}; // built over Clock, declared after it
};

void Exec_loop();
void Quit_loop();

// Runs `task` on Qt's event loop, as the program's one loop, until it returns.
// A procedure that fails throws its failure out of here, once the loop is left.
template <typename T> T Run_on_loop(Wait_loop &loop, Task<T> task) {
    std::optional<T> result;
    std::exception_ptr failure;
    auto keep = [](Task<T> inner, std::optional<T> &out, std::exception_ptr &failed) -> Task<void> {
        try {
            out = co_await inner;
        } catch (...) {
            failed = std::current_exception();
        }
    };
    loop.Spawn(keep(std::move(task), result, failure), [] { Quit_loop(); });
    if (loop.Running() > 0)
        Exec_loop();
    if (failure)
        std::rethrow_exception(failure);
    return std::move(*result);
}

} // namespace tamvik::cli
