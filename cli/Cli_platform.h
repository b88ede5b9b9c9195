// What a tamvik-cli run stands on: the user's real settings store and folders, the
// real clock, and the message list printed to standard output.
#pragma once

#include "common/Waits.h"
#include "platform/Dialogs.h"
#include "platform/Message_sink.h"
#include "platform/Mouse_pointer.h"
#include "platform/Progress_gauge.h"
#include "platform/qt/Qt_clock.h"
#include "platform/qt/Qt_documents_folder.h"
#include "platform/qt/Qt_locale.h"
#include "platform/qt/Qt_settings_store.h"

#include <optional>
#include <string>
#include <utility>

namespace tamvik::cli {

// Messages go to standard output as they are appended (CR LF becomes LF).
struct Stdout_messages : Message_sink {
    void Append(std::string_view text) override;
};

struct No_progress : Progress_gauge {
    void Set_maximum(int) override {}
    void Set_value(int) override {}
    void Redraw() override {}
};

struct No_pointer : Mouse_pointer {
    void Show_busy() override {}
    void Show_default() override {}
};

// The boxes of a run without windows: a message box goes to standard error after the
// run's prefix, a Yes/No question gets the run's answer, an input box or the open dialog
// is cancelled.
struct Stderr_dialogs : Dialogs {
    explicit Stderr_dialogs(std::string prefix = {}, bool yes = false)
        : Prefix(std::move(prefix)), Yes(yes) {}
    void Message_box(const std::string &text) override;
    void Yes_no(const std::string &, std::function<void(bool)> answer) override { answer(Yes); }
    std::string Input_box(const std::string &, const std::string &, const std::string &) override {
        return {};
    }
    Open_choice Open_files(const std::vector<File_filter> &, const std::string &) override {
        return {};
    }
    std::string Prefix;
    bool Yes;
};

// The top-level event loop of a command: started once by Run_on_loop, left when its
// procedure returned.
void Exec_loop();
void Quit_loop();

struct Cli_platform {
    Qt_settings_store Store;
    Qt_documents_folder Documents;
    Qt_locale Locale;
    Qt_clock Clock;
    Wait_loop Loop{Clock};
    Stdout_messages Messages;
    No_progress Progress;
    No_pointer Pointer;
};

// Runs `task` on Qt's event loop, as the program's one loop, until it returns.
template <typename T> T Run_on_loop(Wait_loop &loop, Task<T> task) {
    std::optional<T> result;
    auto keep = [](Task<T> inner, std::optional<T> &out) -> Task<void> { out = co_await inner; };
    loop.Spawn(keep(std::move(task), result), [] { Quit_loop(); });
    if (loop.Running() > 0)
        Exec_loop();
    return std::move(*result);
}

} // namespace tamvik::cli
