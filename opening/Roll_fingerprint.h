// What tells that a roll being resumed is the roll a job stopped on: its stretch, the
// settings that shape its G-code, the MIDI file's bytes and the holes of its cutting order.
#pragma once

#include "layout/Generation.h"
#include "layout/Piece_state.h"
#include "scales/Scales.h"
#include "settings/Reglages.h"

#include <string>
#include <string_view>
#include <vector>

namespace tamvik {

// Every setting key a resume file keeps, in the order it keeps them; the reader wants each
// once.
const std::vector<std::string_view> &Fingerprint_keys();

// The roll the job punches now, as its resume file keeps it (Hole is left at -1).
Resume_point Roll_fingerprint(const Reglages &record, const Scale_record &scale,
                              const Generation_state &generation, const Piece_state &piece);

// Why the roll `now`, of cutting order `cutting_order`, is not the roll `stopped` (what
// changed and what to do); empty when it is the same roll and the resume hole is one of its
// holes within its stretch. Settings are compared as numbers, and only those that shape the
// roll of the machine now chosen.
std::string Roll_difference(const Resume_point &stopped, const Resume_point &now,
                            const List_GC_Finale_t &cutting_order, const std::string &resume_file);

} // namespace tamvik
