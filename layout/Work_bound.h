// The bound on the work of one generation: the hole records a piece makes with these
// settings are counted before anything is laid out, and a roll beyond the limit is refused.
#pragma once

#include "layout/Check_settings.h"
#include "layout/Hole_lists.h"

#include <optional>
#include <vector>

namespace tamvik {

// The most hole records one generation lays out: a real roll, even a long piece on a fine
// punch, has well under a million; this many take about 1.6 GB on the laser.
inline constexpr double Holes_max = 10'000'000;

// Refuses notes that make more hole records than Holes_max, naming the piece's length and
// the settings that cut it so fine; none when the layout fits. Called by Genere_gcode (the
// width search's trials too) before Place_trous.
std::optional<Setting_refused> Check_work(const std::vector<Note_record> &notes, bool Avec_ponts,
                                          const Layout_parameters &parameters,
                                          const Reglages_values &valeurs,
                                          const Scale_record &scale);

} // namespace tamvik
