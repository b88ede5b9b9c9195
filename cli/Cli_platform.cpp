/*
 * Writes message text to standard output, flushed at each call so a line without its newline still
 * shows, and message boxes to standard error.
 */
#include "cli/Cli_platform.h"

#include <cstdio>
#include <iostream>

namespace tamvik::cli {

void Stdout_messages::Append(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '\r')
            out += c;
    std::cout << out;
    std::cout.flush();
}

void Stderr_dialogs::Message_box(const std::string &text) {
    std::cerr << Prefix << text;
}

} // namespace tamvik::cli
