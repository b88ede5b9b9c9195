#include "cli/Roll_choice_options.h"

#include "common/Numbers.h"
#include "settings/Reglages_valeurs.h"

namespace tamvik::cli {

std::string Take_roll_choices(const Command_line &line, Roll_choice_options &options) {
    options.Merge_overlaps = line.Has("--merge-overlaps");
    if (const auto order = line.Value("--order")) {
        if (*order != "bands" && *order != "shortest")
            return "unknown order '" + *order + "' (bands or shortest)";
        options.Cutting_order = *order;
    }
    if (const auto gap = line.Value("--min-gap")) {
        double mm = 0;
        if (!Locale_number_value(*gap, ".", mm) || mm < 0 || mm > Min_gap_max)
            return "--min-gap takes millimetres from 0 to " + Coordinate_text(Min_gap_max) +
                   ", not '" + *gap + "'";
        options.Min_gap = *gap;
    }
    return {};
}

void Apply_roll_choices(const Roll_choice_options &options, Reglages &record) {
    if (options.Merge_overlaps)
        record.Merge_overlaps = "1";
    if (options.Min_gap)
        record.Min_gap = *options.Min_gap;
    if (options.Cutting_order)
        record.Cutting_order = *options.Cutting_order;
}

} // namespace tamvik::cli
