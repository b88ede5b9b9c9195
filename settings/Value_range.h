// The ranges a real organ's dimensions lie in, for the settings that hold them: a scale file
// giving a value outside them is refused, and so is a generation on such settings.
#pragma once

namespace tamvik {

struct Value_range {
    double Min, Max;
    bool Holds(double value) const { return value >= Min && value <= Max; }
};

inline constexpr Value_range Vitcarton_range{1, 1000};   // roll speed, mm/s
inline constexpr Value_range Talon_range{0, 1000};       // border to first track axis, mm
inline constexpr Value_range Dist_notes_range{0.5, 100}; // track axis spacing, mm

} // namespace tamvik
