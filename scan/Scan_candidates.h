// The scales a book may be read on: the one the user names, or every built-in and personal
// scale, each applied to a copy of the settings (the user's own stay as they were).
#pragma once

#include "scan/Book_scale.h"
#include "settings/Reglages.h"

#include <string>
#include <string_view>
#include <vector>

namespace tamvik {

struct Scan_candidates {
    std::vector<Book_scale> Scales;
    std::vector<std::string> Refusals; // a scale that could not be applied, and why
};

// The scale `name` (empty: all of them, built-in first) on the machine and dimensions of
// `record`. Called by tamvik-cli scan.
Scan_candidates Candidate_scales(const Reglages &record, const std::string &Instruments_folder,
                                 const std::string &name, std::string_view decimal_separator);

} // namespace tamvik
