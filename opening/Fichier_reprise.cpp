/*
 * Writes and reads the text file from which a stopped job is resumed. Ecrit_reprise puts each item
 * on a fixed line and Lit_nouvelle takes it from the same line, so the two must change together.
 * Lit_lignes_reprise looks at the first line: the heading selects the current form, anything else
 * the older one of four lines. A reader that fails returns nothing and leaves the reason in error.
 */
#include "opening/Fichier_reprise.h"

#include "common/Atomic_file.h"
#include "common/Numbers.h"
#include "common/Text_lines.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <vector>

namespace tamvik {

namespace {

constexpr size_t Lignes_reglages_max = 200; // more "Setting" lines than any record has: damaged

// Accepts only a complete non-negative number: "12x", an empty text, a leading blank or a value
// too large for 32 bits all fail.
bool Entier(std::string_view text, int32_t &value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && value >= 0;
}

// A mark written by Coordinate_text, or "none" for the unset end mark.
bool Marque(std::string_view text, double &value) {
    if (text == "none") {
        value = Marque_fin_unset;
        return true;
    }
    // The decimal sign is a point here whatever the user's settings, unlike in the older form.
    return Locale_number_value(text, ".", value) && std::isfinite(value) && value >= 0;
}

// The text after `key` and a blank on `line`; false when the line does not start so.
bool Apres(std::string_view line, std::string_view key, std::string_view &rest) {
    // The blank is part of the test, so "Holes ..." is not taken for the key "Hole". The size is
    // checked before the character after the key is read.
    if (!line.starts_with(key) || line.size() <= key.size() || line[key.size()] != ' ')
        return false;
    rest = line.substr(key.size() + 1);
    return true;
}

std::optional<Reprise_lue> Lit_ancienne(const std::vector<std::string> &lines, const std::string &path,
                                        std::string_view decimal_separator, std::string &error) {
    if (lines.size() < 4) {
        error = "The resume file " + path + " is incomplete (four lines expected)";
        return std::nullopt;
    }
    if (lines[0].empty()) {
        error = "The resume file " + path + " names no MIDI file on its first line";
        return std::nullopt;
    }
    Reprise_lue resume;
    resume.Fichier_midi = lines[0];
    resume.Fourchette = lines[3];
    if (!Locale_number_value(lines[1], decimal_separator, resume.Reprise_temps) ||
        !Locale_number_value(lines[2], decimal_separator, resume.Reprise_X)) {
        error = "The resume file " + path + " holds no resume point on its lines 2 and 3";
        return std::nullopt;
    }
    // Text that parses may still be infinite, not a number or negative, and none of these is a
    // time in a piece.
    if (!std::isfinite(resume.Reprise_temps) || resume.Reprise_temps < 0) {
        error = "The resume file " + path + " resumes at " + lines[1] + " ms, outside any piece";
        return std::nullopt;
    }
    return resume;
}

std::optional<Reprise_lue> Lit_nouvelle(const std::vector<std::string> &lines, const std::string &path,
                                        std::string &error) {
    // Fills error and returns the empty result, so each check below can leave in one statement.
    auto damaged = [&](const std::string &why) {
        error = "The resume file " + path + " is damaged: " + why;
        return std::nullopt;
    };
    if (lines.size() < 7)
        return damaged("seven lines at least are expected");
    Reprise_lue resume;
    Point_reprise &point = resume.Point;
    resume.Fichier_midi = lines[1];
    resume.Fourchette = lines[2];
    if (resume.Fichier_midi.empty())
        return damaged("it names no MIDI file");
    std::string_view rest;
    // In "Hole 12 of 340" the " of " is at 7: the hole is the 2 characters from 5, the count
    // starts at 11. The key is tested first, because substr throws when it starts past the end of
    // a short line.
    const size_t of = lines[3].find(" of ");
    if (!Apres(lines[3], "Hole", rest) || of == std::string::npos ||
        !Entier(std::string_view(lines[3]).substr(5, of - 5), point.Trou) ||
        !Entier(std::string_view(lines[3]).substr(of + 4), point.Nb_trous) || point.Trou > point.Nb_trous)
        return damaged("no hole of its roll on line 4");
    // The search starts after "Stretch ", so it finds the blank between the two marks: in "Stretch
    // 0 none" it is at 9, giving "0" and "none".
    const size_t blank = lines[4].find(' ', 8);
    if (!Apres(lines[4], "Stretch", rest) || blank == std::string::npos ||
        !Marque(std::string_view(lines[4]).substr(8, blank - 8), point.Marque_debut) ||
        !Marque(std::string_view(lines[4]).substr(blank + 1), point.Marque_fin))
        return damaged("no stretch on line 5");
    if (!Apres(lines[5], "Midi", rest) || rest.empty())
        return damaged("no mark of the piece on line 6");
    point.Empreinte_midi = rest;
    if (!Apres(lines[6], "Holes", rest) || rest.empty())
        return damaged("no mark of the holes on line 7");
    point.Empreinte_trous = rest;
    for (size_t i = 7; i < lines.size(); ++i) {
        // The first equals sign separates name and value, so a value may contain more of them. In
        // "Setting Talon=4" it is at 13, and the name is the 5 characters from 8.
        const size_t equal = lines[i].find('=');
        if (!Apres(lines[i], "Setting", rest) || equal == std::string::npos)
            return damaged("line " + std::to_string(i + 1) + " is no setting");
        point.Reglages.emplace_back(lines[i].substr(8, equal - 8), lines[i].substr(equal + 1));
    }
    return resume;
}

} // namespace

// Looks at the last three characters of the name only, in lower case; the content is checked by
// Lit_reprise.
bool Est_fichier_reprise(std::string_view path) {
    return path.size() >= 3 && path.substr(path.size() - 3) == "rep";
}

// Saves the resume file beside the MIDI file, with ".rep" added to the full name: a.mid gives
// a.mid.rep. Returns an empty text on success, otherwise the problem.
std::string Ecrit_reprise(const std::string &Fichier_midi, const Point_reprise &point,
                          const std::string &Fourchette) {
    std::string text = std::string(Entete_reprise) + "\r\n" + Fichier_midi + "\r\n" + Fourchette + "\r\n";
    text += "Hole " + std::to_string(point.Trou) + " of " + std::to_string(point.Nb_trous) + "\r\n";
    // An unset end mark is written as a word, which Marque turns back into the same marker value.
    text += "Stretch " + Coordinate_text(point.Marque_debut) + " " +
            (point.Marque_fin == Marque_fin_unset ? std::string("none") : Coordinate_text(point.Marque_fin)) + "\r\n";
    text += "Midi " + point.Empreinte_midi + "\r\nHoles " + point.Empreinte_trous + "\r\n";
    for (const auto &[key, value] : point.Reglages)
        text += "Setting " + key + "=" + value + "\r\n";
    const std::string problem = Write_file_atomically(Fichier_midi + ".rep", text);
    return problem.empty() ? problem : "The resume file could not be written: " + problem;
}

std::optional<Reprise_lue> Lit_reprise(const std::string &path, std::string_view decimal_separator,
                                       std::string &error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "The resume file " + path + " cannot be opened";
        return std::nullopt;
    }
    return Lit_lignes_reprise(in, path, decimal_separator, error);
}

std::optional<Reprise_lue> Lit_lignes_reprise(std::istream &in, const std::string &path,
                                              std::string_view decimal_separator, std::string &error) {
    std::vector<std::string> lines;
    // Keeps at most 207 lines. Blanks among the first four are kept because items are found by
    // line number: an empty width must not pull the next line up. The limit is tested before a
    // line is read.
    for (std::string line; lines.size() < 7 + Lignes_reglages_max && Read_text_line(in, line);)
        if (!line.empty() || lines.size() < 4) // blank lines after the first four end nothing
            lines.push_back(line);
    if (!lines.empty() && lines[0] == Entete_reprise)
        return Lit_nouvelle(lines, path, error);
    // An empty file also comes here and is refused for having fewer than four lines.
    return Lit_ancienne(lines, path, decimal_separator, error);
}

std::string Avertissement_ancienne_reprise(const std::string &path) {
    return "The resume file " + path + " was written by an earlier version: it keeps a time, not a "
           "place in the cutting order, so holes of the interrupted band may be missed. Check the roll "
           "after the resume, or punch the roll again from its MIDI file";
}

} // namespace tamvik
