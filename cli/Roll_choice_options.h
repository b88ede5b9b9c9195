// The roll choices of tamvik-cli gcode for this run only: "--merge-overlaps",
// "--min-gap MM" and "--order bands|shortest", taken out of the command line.
#pragma once

#include "settings/Reglages.h"

#include <optional>
#include <string>
#include <vector>

namespace tamvik::cli {

struct Roll_choice_options {
    bool Merge_overlaps = false;
    std::optional<std::string> Min_gap;
    std::optional<std::string> Cutting_order;
};

// Removes the roll choices from `args` into `options`; false, with the reason on standard
// error, for a gap that is no number of mm from 0 to the limit or an unknown order.
bool Take_roll_choices(std::vector<std::string> &args, Roll_choice_options &options);

// The choices given over the stored ones in the run's record (never saved).
void Apply_roll_choices(const Roll_choice_options &options, Reglages &record);

} // namespace tamvik::cli
