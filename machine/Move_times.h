// The least time the moves of a G-code file take: each move at its feed (G1, the modal F) or
// at the axes' maximum rates (G0), acceleration left out. What a job's time left and a learned
// rate can never go below.
#pragma once

#include <string>
#include <vector>

namespace tamvik {

// Each axis's maximum rate in mm/min ($110, $111, $112); Grbl's defaults until read.
struct Axis_rates {
    double Mm_per_min[3] = {500, 500, 500};
};

// The rates listed in a reply to "$$"; the defaults for those it does not list.
Axis_rates Rates_from_settings(const std::string &reply);

// The least seconds each line's move takes, in the lines' order (0 for a line that does not
// move); a G92 declares where the head stands.
std::vector<double> Move_seconds(const std::vector<std::string> &lines, const Axis_rates &rates);

} // namespace tamvik
