// The ranges a real organ's dimensions lie in: a scale file giving a value outside them is
// refused, and so is a generation on such settings.
#pragma once

namespace tamvik {

struct Value_range {
    double Min, Max;
    bool Holds(double value) const { return value >= Min && value <= Max; }
};

inline constexpr Value_range Vitcarton_range{1, 1000};       // roll speed, mm/s
inline constexpr Value_range Largeur_carton_range{10, 5000}; // roll width, mm
inline constexpr Value_range Talon_range{0, 1000};           // border to first track axis, mm
inline constexpr Value_range Dist_notes_range{0.5, 100};     // track axis spacing, mm
inline constexpr Value_range Longueur_pli_range{0, 2000};    // fold length, mm; 0: no folds

} // namespace tamvik
