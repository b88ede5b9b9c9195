/*
 * Routes a run's report to its chosen stream, or holds it until it is released or dropped, and
 * keeps settings writes in memory over the stored file. A read looks among the run's own writes
 * first, so a value written earlier in the run wins over the stored one.
 */
#include "cli/Cli_platform.h"

#include "cli/Console_text.h"

#include <QStandardPaths>
#include <utility>

namespace tamvik::cli {

void Report_messages::Append(std::string_view text) {
    if (Stream == Report_stream::None)
        return;
    std::string out;
    out.reserve(text.size());
    // Every CR goes, even one without an LF after it: "a\rb" becomes "ab".
    for (char c : text)
        if (c != '\r')
            out += c;
    if (Held)
        Holding_ += out;
    else if (Stream == Report_stream::Output)
        Print(out);
    else
        Print_error(out);
}

void Report_messages::Release() {
    // Held must be cleared first, or Append would put the text straight back into Holding_ and
    // print nothing.
    Held = false;
    Append(std::exchange(Holding_, {}));
}

void Report_messages::Drop_held() {
    Held = false;
    Holding_.clear();
}

std::optional<std::string> Run_settings::Read(const std::string &section, const std::string &key,
                                              const std::string &fallback) {
    // A damaged file takes no write: its reads give their fallbacks.
    if (const auto written = Written_.find(section + "/" + key); written != Written_.end())
        return written->second;
    return Stored_.Read(section, key, fallback);
}

void Run_settings::Write(const std::string &section, const std::string &key,
                         const std::string &value) {
    // As the window's store does, a file that could not be read takes nothing.
    if (Problem().empty())
        Written_[section + "/" + key] = value;
}

std::string Cache_home() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation).toStdString();
}

std::string Data_home() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString();
}

void Stderr_dialogs::Message_box(const std::string &text) {
    Print_error(Prefix + text);
}

} // namespace tamvik::cli
