#include "opening/Fichier_reprise.h"

#include "common/Atomic_file.h"
#include "common/Content_hash.h"
#include "common/Numbers.h"
#include "common/Text_lines.h"
#include "common/Translation.h"
#include "opening/Place_resume.h"
#include "opening/Roll_fingerprint.h"
#include "settings/Reglages_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace tamvik {

namespace {

// The resume file before it sealed its lines: read as before, without the seal.
constexpr const char *Unsealed_header = "Tamvik resume file 2";
constexpr std::uintmax_t Size_max = 64 * 1024; // far beyond any resume file: another file
constexpr int32_t Holes_max = 100000000;       // more holes than any roll has

// A whole number from 0 to `max`, in plain digits.
bool Entier(std::string_view text, int32_t max, int32_t &value) {
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && value <= max;
}

// A mark of the piece in ms, as Coordinate_text writes it, or "none" for the unset end mark.
bool Marque(std::string_view text, bool fin, double &value) {
    if (fin && text == "none") {
        value = Marque_fin_unset;
        return true;
    }
    return Setting_number(text, value) && text.find(' ') == std::string_view::npos && value >= 0;
}

bool Hexadecimal(std::string_view text) {
    return text.size() == 16 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// The mark of a MIDI file: its size and hash, or "unreadable".
bool Readable_midi_fingerprint(std::string_view text) {
    const size_t blank = text.find(' ');
    return text == "unreadable" ||
           (blank != std::string_view::npos && blank > 0 &&
            text.substr(0, blank).find_first_not_of("0123456789") == std::string_view::npos &&
            Hexadecimal(text.substr(blank + 1)));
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

// The seal of a resume file: a hash of the lines that place the job in the roll (the width,
// the hole, the stretch and the marks of the piece and of the holes). The MIDI file's path
// is left out (a user who moves the piece may write its new path: its bytes are vouched
// for), and the settings, which are held against the settings of the roll made.
constexpr size_t Lines_sealed = 7;
std::string Sceau(const std::vector<std::string> &lines) {
    Content_hash hash;
    for (size_t i = 2; i < Lines_sealed; ++i) {
        hash.Add(lines[i]);
        hash.Add("\n");
    }
    return hash.Text();
}

std::optional<Resume_read> Read_old(const std::vector<std::string> &lines, const std::string &path,
                                    std::string_view decimal_separator, std::string &error) {
    if (lines.size() < 4) {
        error = Fill(Tr("The resume file %1 is incomplete (four lines expected)"), path);
        return std::nullopt;
    }
    if (lines[0].empty()) {
        error = Fill(Tr("The resume file %1 names no MIDI file on its first line"), path);
        return std::nullopt;
    }
    Resume_read resume;
    resume.Fichier_midi = lines[0];
    resume.Fourchette = lines[3];
    if (!Locale_number_value(lines[1], decimal_separator, resume.Reprise_temps) ||
        !Locale_number_value(lines[2], decimal_separator, resume.Reprise_X)) {
        error = Fill(Tr("The resume file %1 holds no resume point on its lines 2 and 3"), path);
        return std::nullopt;
    }
    if (!std::isfinite(resume.Reprise_temps) || resume.Reprise_temps < 0) {
        error = Fill(Tr("The resume file %1 resumes at %2 ms, outside any piece"), path, lines[1]);
        return std::nullopt;
    }
    return resume;
}

std::optional<Resume_read> Read_new(const std::vector<std::string> &lines, const std::string &path,
                                    bool scelle, std::string &error) {
    auto damaged = [&](const std::string &why) {
        // TRANSLATORS: %2 is what is wrong, such as: its line 3 "Hole 2" names no hole of its roll
        error = Fill(Tr("The resume file %1 is damaged: %2; nothing was sent"), path, why);
        return std::nullopt;
    };
    // `why` names the line's number as %1, its text as %2 and `value` as %3.
    auto line = [&](size_t i, const char *why, const std::string &value = {}) {
        std::string shown = lines[i].size() > 60 ? lines[i].substr(0, 60) + "..." : lines[i];
        return damaged(Fill(why, std::to_string(i + 1), shown, value));
    };
    // Each key known and kept once, in as many lines as there are keys: none is missing.
    const std::vector<std::string_view> &keys = Fingerprint_keys();
    const size_t first_setting = 7, end = lines.size() - (scelle ? 1 : 0);
    if (lines.size() < first_setting + keys.size() + (scelle ? 1 : 0))
        return damaged(Fill(Tr("it has %1 lines, fewer than a resume file has"),
                            std::to_string(lines.size())));
    Resume_read resume;
    Resume_point &point = resume.Point;
    resume.Fichier_midi = lines[1];
    resume.Fourchette = lines[2];
    if (resume.Fichier_midi.empty())
        // TRANSLATORS: %1 is the number of a line of the resume file, %2 its text
        return line(1, Tr("its line %1 \"%2\" names no MIDI file"));
    double fourchette = 0;
    if (!Setting_number(resume.Fourchette, fourchette) || fourchette < 0)
        return line(2, Tr("its line %1 \"%2\" is no optimising width"));
    std::string_view rest;
    const size_t of = lines[3].find(" of ");
    if (!Apres(lines[3], "Hole", rest) || of == std::string::npos ||
        !Entier(std::string_view(lines[3]).substr(5, of - 5), Holes_max, point.Hole) ||
        !Entier(std::string_view(lines[3]).substr(of + 4), Holes_max, point.Nb_holes) ||
        point.Hole > point.Nb_holes)
        return line(3, Tr("its line %1 \"%2\" names no hole of its roll"));
    const size_t blank = lines[4].find(' ', 8);
    if (!Apres(lines[4], "Stretch", rest) || blank == std::string::npos ||
        !Marque(std::string_view(lines[4]).substr(8, blank - 8), false, point.Marque_debut) ||
        !Marque(std::string_view(lines[4]).substr(blank + 1), true, point.Marque_fin))
        return line(4, Tr("its line %1 \"%2\" is no stretch of a piece"));
    if (!Apres(lines[5], "Midi", rest) || !Readable_midi_fingerprint(rest))
        return line(5, Tr("its line %1 \"%2\" is no mark of a MIDI file"));
    point.Midi_fingerprint = rest;
    if (!Apres(lines[6], "Holes", rest) || !Hexadecimal(rest))
        return line(6, Tr("its line %1 \"%2\" is no mark of the holes"));
    point.Holes_fingerprint = rest;
    for (size_t i = first_setting; i < end; ++i) {
        if (Apres(lines[i], "Overrides", rest)) { // the machine's at the stop, after the settings
            const size_t space = rest.find(' ');
            int32_t feed = 0, power = 0;
            if (point.Overloads || i + 1 != end || space == std::string_view::npos ||
                !Entier(rest.substr(0, space), 200, feed) ||
                !Entier(rest.substr(space + 1), 200, power) || feed < 10 || power < 10)
                return line(i, Tr("its line %1 \"%2\" is no overrides of Grbl's (feed and power "
                                  "from 10 to 200 %), once, last"));
            point.Overloads = std::pair<int, int>(feed, power);
            continue;
        }
        const size_t equal = lines[i].find('=');
        if (!Apres(lines[i], "Setting", rest) || equal == std::string::npos)
            return line(i, Tr("its line %1 \"%2\" is no setting"));
        const std::string key = lines[i].substr(8, equal - 8);
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            return line(i, Tr("its line %1 \"%2\" names no setting that shapes a roll"));
        for (const auto &kept : point.Reglages)
            if (kept.first == key)
                return line(i, Tr("its line %1 \"%2\" holds the setting %3 a second time"), key);
        point.Reglages.emplace_back(key, lines[i].substr(equal + 1));
    }
    if (scelle && (!Apres(lines[end], "Check", rest) || rest != Sceau(lines)))
        return damaged(
            Tr("its lines 3 to 7 are not those its last line vouches for (the file was "
               "changed since the job wrote it), so it cannot tell which holes were cut"));
    return resume;
}

} // namespace

bool Is_resume_file(std::string_view path) {
    return path.size() >= 3 && path.substr(path.size() - 3) == "rep";
}

std::string Ecrit_reprise(const std::string &Fichier_midi, const Resume_point &point,
                          const std::string &Fourchette) {
    std::string text =
        std::string(Resume_header) + "\r\n" + Fichier_midi + "\r\n" + Fourchette + "\r\n";
    text += "Hole " + std::to_string(point.Hole) + " of " + std::to_string(point.Nb_holes) + "\r\n";
    text += "Stretch " + Coordinate_text(point.Marque_debut) + " " +
            (point.Marque_fin == Marque_fin_unset ? std::string("none")
                                                  : Coordinate_text(point.Marque_fin)) +
            "\r\n";
    text += "Midi " + point.Midi_fingerprint + "\r\nHoles " + point.Holes_fingerprint + "\r\n";
    for (const auto &[key, value] : point.Reglages)
        text += "Setting " + key + "=" + value + "\r\n";
    if (point.Overloads)
        text += "Overrides " + std::to_string(point.Overloads->first) + " " +
                std::to_string(point.Overloads->second) + "\r\n";
    std::vector<std::string> lines;
    std::istringstream written(text);
    for (std::string line; Read_text_line(written, line);)
        lines.push_back(line);
    text += "Check " + Sceau(lines) + "\r\n";
    // The first place that takes it; the files it supersedes go.
    std::string problems;
    for (const std::string &place : Resume_places(Fichier_midi)) {
        const std::string problem = Write_file_atomically(place, text);
        if (problem.empty()) {
            Clear_resumes(Fichier_midi, place);
            return {};
        }
        problems += (problems.empty() ? "" : "; ") + problem;
    }
    return Fill(Tr("The resume file could not be written: %1"), problems);
}

std::optional<Resume_read> Read_resume(const std::string &path, std::string_view decimal_separator,
                                       std::string &error) {
    std::ifstream in(path, std::ios::binary);
    std::error_code size_error;
    if (!in || std::filesystem::is_directory(path)) {
        error = Fill(Tr("The resume file %1 cannot be opened"), path);
        return std::nullopt;
    }
    if (std::filesystem::file_size(path, size_error) > Size_max && !size_error) {
        error =
            Fill(Tr("The resume file %1 is too large to be a resume file; nothing was sent"), path);
        return std::nullopt;
    }
    return Read_resume_lines(in, path, decimal_separator, error);
}

std::optional<Resume_read> Read_resume_lines(std::istream &in, const std::string &path,
                                             std::string_view decimal_separator,
                                             std::string &error) {
    // A resume file has its seven lines, its settings, perhaps its overrides, and its seal:
    // one more line is too many.
    const size_t most = 7 + Fingerprint_keys().size() + 3;
    std::vector<std::string> lines;
    for (std::string line; lines.size() < most && Read_text_line(in, line);)
        if (!line.empty() || lines.size() < 4) // blank lines after the first four end nothing
            lines.push_back(line);
    if (lines.empty() || (lines[0] != Resume_header && lines[0] != Unsealed_header))
        return Read_old(lines, path, decimal_separator, error);
    if (lines.size() == most) {
        error = Fill(Tr("The resume file %1 is damaged: it has more lines than a resume file has; "
                        "nothing was sent"),
                     path);
        return std::nullopt;
    }
    return Read_new(lines, path, lines[0] == Resume_header, error);
}

std::string Old_resume_warning(const std::string &path) {
    return Fill(Tr("The resume file %1 was written by an earlier version: it keeps a time, not a "
                   "place in the cutting order, so holes of the interrupted band may be missed. "
                   "Check the roll after the resume, or punch the roll again from its MIDI file"),
                path);
}

} // namespace tamvik
