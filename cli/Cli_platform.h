// What a tamvik-cli run stands on: the user's stored settings, documents folder and locale,
// read without Qt, and the message list printed to standard output.
#pragma once

#include "platform/Dialogs.h"
#include "platform/Message_sink.h"
#include "platform/Mouse_pointer.h"
#include "platform/Progress_gauge.h"
#include "platform/posix/Ini_settings_store.h"
#include "platform/posix/Posix_locale.h"
#include "platform/posix/Xdg_documents_folder.h"

#include <string>
#include <utility>

namespace tamvik::cli {

// Messages go to standard output as they are appended (CR LF becomes LF): at once on a
// terminal, which takes them line by line, else when the run ends or an error is written;
// the helpers that run long jobs take standard output line by line wherever it goes.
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

// The settings are the window's own file, read once; a run never saves them back.
struct Cli_platform {
    Ini_settings_store Store;
    Xdg_documents_folder Documents;
    Posix_locale Locale;
    Stdout_messages Messages;
    No_progress Progress;
    No_pointer Pointer;
};

} // namespace tamvik::cli
