// The report's lines on the roll choices: overlapping notes merged (or found, while the
// merge is off), notes shortened or merged to keep cardboard between repeats, and the
// travel the order "shortest" saved against its bound.
#pragma once

#include "layout/Adjust_notes.h"
#include "layout/Cutting_order.h"
#include "layout/Layout_parameters.h"
#include "settings/Reglages_values.h"

#include <string>
#include <string_view>
#include <vector>

namespace tamvik {

// The travel's share of the job's duration (s) for `mm` of travel: the learned laser rate,
// else the feed rate as the duration estimate uses it.
double Route_duration(const Reglages_values &valeurs, const Layout_parameters &parameters,
                      double mm);

// The lines, each starting "   - " like the statistics; none while nothing applies. Called
// by the G-code writer's report after the note choices.
std::vector<std::string> Roll_choice_lines(const Reglages_values &valeurs,
                                           const Layout_parameters &parameters,
                                           const Note_adjustment &notes,
                                           const Travel_figures &travel,
                                           std::string_view separator);

} // namespace tamvik
