/*
 * Writes text by its length, so a view needs no ending null, and flushes standard output before an
 * error goes out.
 */
#include "cli/Console_text.h"

#include <algorithm>
#include <cstdio>

namespace tamvik::cli {

void Print(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

void Flush_output() {
    std::fflush(stdout);
}

std::size_t Text_columns(std::string_view text) {
    // "é" is C3 A9: A9 masks to 80 and is skipped, leaving one.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80; // not a continuation byte
    }));
}

void Print_error(std::string_view text) {
    std::fflush(stdout);
    std::fwrite(text.data(), 1, text.size(), stderr);
}

} // namespace tamvik::cli
