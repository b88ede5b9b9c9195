// The settings a generation computes with, each checked against the range a real machine
// can have: outside it a roll would get holes no machine can cut, lines Grbl cannot hold,
// or a hole layout without end.
#pragma once

#include "layout/Generation.h"
#include "layout/Piece_state.h"
#include "scales/Scales.h"
#include "settings/Reglages_values.h"

#include <optional>
#include <string>
#include <vector>

namespace tamvik {

struct Setting_refused {
    Code_generation Code; // Zero_speed for the roll speed, Resume_off_piece, else
                          // Setting_out_of_range
    std::string Message;  // names the setting, its text and its range (or the resume point)
};

// The first setting used by this machine and scale that lies outside its range, or the
// first hole off the roll (Check_tracks), or none. Called by Genere_gcode, the width
// search and the folding file before they lay anything out; the generation and the search
// give the values they read of the record.
std::optional<Setting_refused> Check_settings(const Reglages &record, const Scale_record &scale);
std::optional<Setting_refused> Check_settings(const Reglages &record, const Scale_record &scale,
                                              const Reglages_values &values);

// For settings each in range: the first track whose holes would not lie on the roll (X
// below 0, beyond the roll's width, or over the next track's holes), naming the settings
// that put them there; none when every track of the scale fits. Called by Check_settings
// with the values it read of the record.
std::optional<Setting_refused> Check_tracks(const Reglages &record, const Scale_record &scale,
                                            const Reglages_values &values);

// A setting as the refusals name it: `the first note axis offset (Talon) "6.3"`.
std::string Setting_named(const Reglages &record, Setting_value Reglages::*field);

// For a resumed piece, a resume point outside the piece (before its start, after its last
// note's end, or no number at all); none for a piece that is not resumed. Called by
// Genere_gcode before the resume point becomes the start mark.
std::optional<Setting_refused> Check_resume(const Piece_state &piece, const Event_list &Liste_tran);

} // namespace tamvik
