// Moving the machine by hand, as Grbl 1.1 takes it: relative jog commands, their cancel, and
// the real-time override bytes of feed and spindle (laser power) while a job runs.
#pragma once

#include <string>

namespace tamvik {

// Grbl's real-time jog cancel: the jog stops at once, what it had planned is dropped.
inline constexpr char Jog_cancel = '\x85';

// A jog of `distance` mm along `axis` ('X', 'Y') at `feed` mm/min, from where the head is.
std::string Jog_line(char axis, double distance, double feed);

// The steps a jog button moves, in mm; 0 is the continuous jog, held until released.
inline constexpr double Jog_steps[] = {0.1, 1, 10, 50, 0};
// How far a continuous jog goes at most: it is cancelled when the button is released.
inline constexpr double Jog_continuous_mm = 1000;

// The override a user asks while a job runs.
enum class Override {
    Feed_100,
    Feed_plus_10,
    Feed_minus_10,
    Feed_plus_1,
    Feed_minus_1,
    Power_100,
    Power_plus_10,
    Power_minus_10,
    Power_plus_1,
    Power_minus_1
};

// Its real-time byte (0x90 to 0x9D): Grbl acts on it at once, between lines, and keeps it out
// of the G-code.
char Override_byte(Override kind);

} // namespace tamvik
