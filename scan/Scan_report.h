// The scan's report as lines of text: each image with its cardboard, the scale, the holes
// and notes, and the places on the book worth a look. Shown by tamvik-cli scan and the window.
#pragma once

#include "scan/Scan_book.h"

#include <string>
#include <vector>

namespace tamvik {

// Places listed one by one in the report; the rest are counted.
inline constexpr size_t Places_listed = 20;

std::vector<std::string> Scan_report_lines(const Scan_result &result);

} // namespace tamvik
