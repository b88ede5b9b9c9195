/*
 * Checks the roll options of one command line against the settings table, then lays them over a
 * settings record. Reading and applying are separate steps: the choices wait as optional text, so
 * an option not given leaves the record's value alone.
 */
#include "cli/Roll_choice_options.h"

#include "common/Numbers.h"
#include "common/Translation.h"
#include "settings/Settings_table.h"

#include <algorithm>

namespace tamvik::cli {

std::string Take_roll_choices(const Command_line &line, Roll_choice_options &options) {
    options.Merge_overlaps = line.Has("--merge-overlaps");
    if (const auto order = line.Value("--order")) {
        const auto &orders = Setting_of(&Reglages::Cutting_order).Dialog.Entries;
        // The message names the first two entries, so the table must hold at least two.
        if (std::find(orders.begin(), orders.end(), *order) == orders.end())
            return Fill(Tr("unknown order '%1' (%2 or %3)"), *order, orders[0], orders[1]);
        options.Cutting_order = *order;
    }
    if (const auto gap = line.Value("--min-gap")) {
        const Value_reading &range = Setting_of(&Reglages::Min_gap).Reading;
        double mm = 0;
        // Both ends of the range are accepted; the text is kept as typed, the parsed number
        // serving only this check.
        if (!Locale_number_value(*gap, ".", mm) || mm < range.Min || mm > range.Max)
            return Fill(Tr("--min-gap takes millimetres from %1 to %2, not '%3'"),
                        Coordinate_text(range.Min), Coordinate_text(range.Max), *gap);
        options.Min_gap = *gap;
    }
    return {};
}

void Apply_roll_choices(const Roll_choice_options &options, Reglages &record) {
    // The flag can only turn merging on: without it a stored "1" stays.
    if (options.Merge_overlaps)
        record.Merge_overlaps = "1";
    if (options.Min_gap)
        record.Min_gap = *options.Min_gap;
    if (options.Cutting_order)
        record.Cutting_order = *options.Cutting_order;
}

} // namespace tamvik::cli
