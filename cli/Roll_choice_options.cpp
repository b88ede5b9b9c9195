#include "cli/Roll_choice_options.h"

#include "cli/Console_text.h"
#include "common/Numbers.h"
#include "settings/Reglages_valeurs.h"

namespace tamvik::cli {

bool Take_roll_choices(std::vector<std::string> &args, Roll_choice_options &options) {
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &word = args[i];
        if (word == "--merge-overlaps") {
            options.Merge_overlaps = true;
            continue;
        }
        if (word != "--min-gap" && word != "--order") {
            rest.push_back(word);
            continue;
        }
        if (i + 1 >= args.size()) {
            Print_error("tamvik-cli: " + word + " needs a value\n");
            return false;
        }
        const std::string &value = args[++i];
        if (word == "--order") {
            if (value != "bands" && value != "shortest") {
                Print_error("tamvik-cli: unknown order '" + value + "' (bands or shortest)\n");
                return false;
            }
            options.Cutting_order = value;
            continue;
        }
        double mm = 0;
        if (!Locale_number_value(value, ".", mm) || mm < 0 || mm > Min_gap_max) {
            Print_error("tamvik-cli: --min-gap takes millimetres from 0 to " +
                        Coordinate_text(Min_gap_max) + ", not '" + value + "'\n");
            return false;
        }
        options.Min_gap = value;
    }
    args = std::move(rest);
    return true;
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
