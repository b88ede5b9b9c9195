/*
 * Compares and folds text byte by byte through Lower; the suffix test reuses the equality test.
 */
#include "common/Text_case.h"

#include <algorithm>
#include <cctype>

namespace tamvik {

namespace {

char Lower(char c) {
    // tolower is undefined for negative values other than EOF, hence the unsigned step.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

} // namespace

std::string Lower_case(std::string text) {
    for (char &c : text)
        c = Lower(c);
    return text;
}

bool Same_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Lower(x) == Lower(y); });
}

bool Ends_with_ignoring_case(std::string_view text, std::string_view tail) {
    // The size check keeps the subtraction from wrapping.
    return text.size() >= tail.size() &&
           Same_ignoring_case(text.substr(text.size() - tail.size()), tail);
}

} // namespace tamvik
