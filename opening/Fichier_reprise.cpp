#include "opening/Fichier_reprise.h"

#include "common/Numbers.h"
#include "common/Text_lines.h"

#include <cmath>
#include <fstream>
#include <vector>

namespace tamvik {

bool Est_fichier_reprise(std::string_view path) {
    return path.size() >= 3 && path.substr(path.size() - 3) == "rep";
}

std::string Ecrit_reprise(const std::string &Fichier_midi, double Dernier_temps, double Dernier_X,
                          const std::string &Fourchette, std::string_view decimal_separator) {
    const std::string path = Fichier_midi + ".rep";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << Fichier_midi << "\r\n"
        << Locale_number_text(Dernier_temps, decimal_separator) << "\r\n"
        << Locale_number_text(Dernier_X, decimal_separator) << "\r\n"
        << Fourchette << "\r\n";
    out.close();
    return out ? std::string() : "The resume file " + path + " could not be written";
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
    for (std::string line; lines.size() < 4 && Read_text_line(in, line);)
        lines.push_back(line);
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
    if (!std::isfinite(resume.Reprise_temps) || resume.Reprise_temps < 0) {
        error = "The resume file " + path + " resumes at " + lines[1] + " ms, outside any piece";
        return std::nullopt;
    }
    return resume;
}

} // namespace tamvik
