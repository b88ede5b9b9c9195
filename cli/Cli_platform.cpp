#include "cli/Cli_platform.h"

#include "cli/Console_text.h"

#include <utility>

namespace tamvik::cli {

void Report_messages::Append(std::string_view text) {
    if (Stream == Report_stream::None)
        return;
    std::string out;
    out.reserve(text.size());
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
    Held = false;
    Append(std::exchange(Holding_, {}));
}

void Report_messages::Drop_held() {
    Held = false;
    Holding_.clear();
}

void Stderr_dialogs::Message_box(const std::string &text) {
    Print_error(Prefix + text);
}

} // namespace tamvik::cli
