#include "cli/Cli_platform.h"

#include "cli/Console_text.h"

namespace tamvik::cli {

void Stdout_messages::Append(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '\r')
            out += c;
    Print(out);
}

void Stderr_dialogs::Message_box(const std::string &text) {
    Print_error(Prefix + text);
}

} // namespace tamvik::cli
