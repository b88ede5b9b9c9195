// Letter case of plain ASCII text: the comparisons where a user's name may differ from
// ours only in case (a scale file's extension, a paper name).
#pragma once

#include <string>
#include <string_view>

namespace tamvik {

// The text with its ASCII letters in lower case. Used to sort names as a user reads them.
std::string Lower_case(std::string text);

// True when the two texts differ at most in the case of their ASCII letters.
bool Same_ignoring_case(std::string_view a, std::string_view b);

// True when `text` ends with `tail`, case aside.
bool Ends_with_ignoring_case(std::string_view text, std::string_view tail);

} // namespace tamvik
