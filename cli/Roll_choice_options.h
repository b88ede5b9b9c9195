// The roll choices of tamvik-cli gcode for this run only: "--merge-overlaps",
// "--min-gap MM" and "--order bands|shortest", read off its command line.
#pragma once

#include "cli/Command_line.h"
#include "settings/Reglages.h"

#include <optional>
#include <string>

namespace tamvik::cli {

struct Roll_choice_options {
    bool Merge_overlaps = false;
    std::optional<std::string> Min_gap;
    std::optional<std::string> Cutting_order;
};

// The roll choices given on `line` into `options`; the reason for a gap that is no number of
// mm from 0 to the limit or an unknown order, empty when they are good.
std::string Take_roll_choices(const Command_line &line, Roll_choice_options &options);

// The choices given over the stored ones in the run's record (never saved).
void Apply_roll_choices(const Roll_choice_options &options, Reglages &record);

} // namespace tamvik::cli
