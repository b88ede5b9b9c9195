#include "cli/Console_text.h"

#include <cstdio>

namespace tamvik::cli {

void Print(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

void Flush_output() {
    std::fflush(stdout);
}

void Print_error(std::string_view text) {
    std::fflush(stdout);
    std::fwrite(text.data(), 1, text.size(), stderr);
}

} // namespace tamvik::cli
