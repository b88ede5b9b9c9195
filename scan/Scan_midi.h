// The notes read from a book as a Standard MIDI File: format 1, one track, the tempo chosen
// so that one beat is a round length of cardboard at the scale's roll speed.
#pragma once

#include "scan/Scan_book.h"
#include "scan/Scan_exchange.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tamvik {

inline constexpr int Ticks_per_beat = 480;

// The length of cardboard a beat takes: the multiple of 10 mm nearest half a second of
// roll (30 mm at 60 mm/s, a tempo of 120), at least 10 mm.
double Time_length(double Vitcarton);

// The file's bytes; the track is named `nom`. Notes before the book's start begin at 0.
std::vector<uint8_t> Scan_midi_bytes(const std::vector<Scan_note> &notes, double Vitcarton,
                                     const std::string &nom);

// The damaged holes and the patches on no track of a book read, each at the time of the
// file's notes at its place along the book, damaged holes first. For tamvik-cli scan --marks.
Scan_places Places_of(const Scan_result &result);

} // namespace tamvik
