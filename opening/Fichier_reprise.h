// The resume file of an interrupted roll: the MIDI file's full name followed by ".rep".
// It names the first hole of the cutting order the machine had not surely finished, and
// what shapes the roll (the stretch, the settings, the piece's bytes, the holes), so that
// a resume is made only on the same roll. Its last line seals the lines that place the job
// in the roll: one changed by hand is refused, never taken for the stopped roll's place.
// The files written before the seal, and the earlier four-line file (MIDI path, resume
// time, resume X, optimising width, in the user's locale), still read.
#pragma once

#include "layout/Piece_state.h"

#include <istream>
#include <optional>
#include <string>
#include <string_view>

namespace tamvik {

// The first line of a resume file of the present kind.
inline constexpr const char *Resume_header = "Tamvik resume file 3";

struct Resume_read {
    std::string Fichier_midi;
    double Reprise_temps = 0.0; // the earlier file's resume time and X
    double Reprise_X = 0.0;
    std::string Fourchette;
    Resume_point Point; // Point.Hole is -1 for the earlier file
};

// True when a chosen file is a resume file: its name ends exactly in lower-case "rep".
bool Is_resume_file(std::string_view path);

// Writes Fichier_midi + ".rep" whole or not at all, or, when its folder cannot take it, the
// same file in the state folder (Resume_places); the file it supersedes is removed. The
// punch job calls it once its first line is sent and at every pause and stop. Returns an
// empty text, or what went wrong in each place.
std::string Ecrit_reprise(const std::string &Fichier_midi, const Resume_point &point,
                          const std::string &Fourchette);

// Reads a resume file; nothing, with the reason in `error`, when it cannot be opened or
// is damaged: a line out of its form or range (named with its text), a setting unknown,
// missing or kept twice, a line too many, or lines its seal does not vouch for.
std::optional<Resume_read> Read_resume(const std::string &path, std::string_view decimal_separator,
                                       std::string &error);
// The same over the file's text; `path` names it in the messages. Used by Read_resume and
// the fuzzer.
std::optional<Resume_read> Read_resume_lines(std::istream &in, const std::string &path,
                                             std::string_view decimal_separator,
                                             std::string &error);

// What opening an earlier resume file says: it cannot promise that no hole is lost.
std::string Old_resume_warning(const std::string &path);

} // namespace tamvik
