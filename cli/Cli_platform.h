// What a tamvik-cli run stands on: the user's stored settings, documents folder, locale and
// working folders, read through Qt's core library as the window reads them, and the message
// list printed as the run's report.
#pragma once

#include "platform/Dialogs.h"
#include "platform/Message_sink.h"
#include "platform/Mouse_pointer.h"
#include "platform/Progress_gauge.h"
#include "platform/qt/Qt_documents_folder.h"
#include "platform/qt/Qt_locale.h"
#include "platform/qt/Qt_settings_store.h"

#include <map>
#include <string>
#include <utility>

namespace tamvik::cli {

// Where a run's report goes: standard output, standard error when standard output carries
// the command's data, or nowhere (--quiet).
enum class Report_stream { Output, Error, None };

// The report's stream: none with --quiet, standard error when standard output carries the
// command's data, else standard output.
inline Report_stream Report_to(bool quiet, bool data_on_standard_output) {
    return quiet                     ? Report_stream::None
           : data_on_standard_output ? Report_stream::Error
                                     : Report_stream::Output;
}

// The report: messages written as they are appended (CR LF becomes LF), to standard output at
// once on a terminal, which takes them line by line, else when the run ends or an error is
// written (the helpers that run long jobs take it line by line wherever it goes). While Held,
// they wait for Release: a run that ends in a usage error prints none.
struct Report_messages : Message_sink {
    void Append(std::string_view text) override;
    // Writes what was held and lets the next messages through.
    void Release();
    // Lets the next messages through and forgets what was held: a run that opens no piece
    // has no use for the stored scale's report.
    void Drop_held();
    Report_stream Stream = Report_stream::Output;
    bool Held = false;

  private:
    std::string Holding_;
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
    void Input_box(const std::string &, const std::string &, const std::string &,
                   std::function<void(std::string)> answer) override {
        answer({});
    }
    void Open_files(const std::vector<File_filter> &, const std::string &,
                    std::function<void(Open_choice)> answer) override {
        answer({});
    }
    std::string Prefix;
    bool Yes;
};

// The window's settings file, read through the window's own store; what a run writes (a
// learned duration rate) is kept for the run only: a run never saves the settings back, so
// Flush always fails.
class Run_settings : public Settings_store {
  public:
    std::optional<std::string> Read(const std::string &section, const std::string &key,
                                    const std::string &fallback) override;
    void Write(const std::string &section, const std::string &key,
               const std::string &value) override;
    bool Flush() override { return false; }
    std::string Problem() override { return Stored_.Problem(); }

  private:
    Qt_settings_store Stored_;
    std::map<std::string, std::string> Written_; // "section/key" -> value
};

// The user's folder for cached files ($XDG_CACHE_HOME, else ~/.cache): tamvik-cli's
// working files.
std::string Cache_home();

// The user's own data folder ($XDG_DATA_HOME, else ~/.local/share): tamvik-cli upload's
// firmware image.
std::string Data_home();

struct Cli_platform {
    Run_settings Store;
    Qt_documents_folder Documents;
    Qt_locale Locale;
    Report_messages Messages;
    No_progress Progress;
    No_pointer Pointer;
};

} // namespace tamvik::cli
