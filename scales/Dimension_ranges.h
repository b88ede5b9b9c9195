// The ranges a real organ's dimensions lie in: a scale file giving a value outside them is
// refused, and so is a generation on such settings. The settings' own are in the table's.
#pragma once

#include "settings/Value_range.h"

namespace tamvik {

inline constexpr Value_range Largeur_carton_range{10, 5000}; // roll width, mm
inline constexpr Value_range Fold_length_range{0, 2000};     // fold length, mm; 0: no folds

} // namespace tamvik
