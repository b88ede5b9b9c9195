// The resume file of an interrupted roll: the MIDI file's full name followed by ".rep",
// four lines (MIDI path, resume time, resume X, optimizing width), CR LF, user's locale.
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <string_view>

namespace tamvik {

struct Reprise_lue {
    std::string Fichier_midi;
    double Reprise_temps = 0.0;
    double Reprise_X = 0.0;
    std::string Fourchette;
};

// True when a chosen file is a resume file: its name ends exactly in lower-case "rep".
bool Est_fichier_reprise(std::string_view path);

// Creates or overwrites Fichier_midi + ".rep"; the punch job calls it at every pause or
// cancel. Returns an empty text, or what went wrong.
std::string Ecrit_reprise(const std::string &Fichier_midi, double Dernier_temps, double Dernier_X,
                          const std::string &Fourchette, std::string_view decimal_separator);

// Reads a resume file; nothing, with the reason in `error`, when it cannot be opened, has
// fewer than four lines, holds no number on line 2 or 3, or a resume time before 0.
std::optional<Reprise_lue> Lit_reprise(const std::string &path, std::string_view decimal_separator,
                                       std::string &error);
// The same over the file's text; `path` names it in the messages. Used by Lit_reprise and
// the fuzzer.
std::optional<Reprise_lue> Lit_lignes_reprise(std::istream &in, const std::string &path,
                                              std::string_view decimal_separator, std::string &error);

} // namespace tamvik
