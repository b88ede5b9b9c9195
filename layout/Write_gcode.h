// The G-code writer: the holes in cutting order between the marks become a G-code file
// (laser rectangles or punch strikes), measured on the way and reported to the user.
#pragma once

#include "layout/Generation.h"

#include <string>

namespace tamvik {

// Path of the G-code file of the open piece: the file the user named, else the folder, the
// file title and ".gcode", or "_between marks.gcode" when a mark is set. Used by the writer.
std::string Chemin_gcode(const Generation_context &context);

// The second half of a generation: accumulators, file, roll length and zoom limit, redraw,
// report and Punch_button; for a trial of the width search only the measuring and the redraw.
// Called by Genere_gcode with the settings' values it read.
Generation_result Write_gcode(Generation_context &context, Mode_generation mode,
                              const Reglages_values &valeurs);

// The duration of sending the last written file, in seconds: the learned rate (seconds per
// mm for the laser, per strike for the punch) times the file's statistics, or an estimate
// from the feed rate while no rate is learned (999, or a negative one). The report and the job's
// time left.
double Estimated_duration(const Reglages_values &valeurs, const Generation_state &state);

// A duration in seconds as "hh:mm:ss", after "1 day " or "N days " past 24 hours (a
// negative or infinite one as 0). Used by the report and the work bound.
std::string Duration_hhmmss(double seconds);

} // namespace tamvik
