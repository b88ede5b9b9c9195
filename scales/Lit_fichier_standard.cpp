#include "common/Numbers.h"
#include "scales/Dimension_ranges.h"
#include "scales/Personal_scales.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tamvik {

namespace {

// MIDI note numbers.
constexpr Value_range Note_range{0, 127};

// The value lines before the track count, in file order.
struct Ligne_valeur {
    const char *Nom;
    Value_range Plage;
    double Standard_lu::*Champ;
};
const Ligne_valeur Lignes_valeurs[] = {
    {"roll speed (mm/s)", Vitcarton_range, &Standard_lu::Vitcarton},
    {"roll width (mm)", Largeur_carton_range, &Standard_lu::Largeur_carton},
    {"first-track offset (mm)", Talon_range, &Standard_lu::Talon},
    {"track spacing (mm)", Dist_notes_range, &Standard_lu::Dist_notes},
    {"fold length (mm)", Longueur_pli_range, &Standard_lu::longueur_pli},
};

// The lines of a text, numbered from 1, whichever of CR LF, LF or CR ends them.
class Lignes {
  public:
    explicit Lignes(std::string_view text) : Text_(text) {}
    // The next line into `line`; false at the end of the text.
    bool Next(std::string_view &line) {
        if (Text_.empty())
            return false;
        const std::size_t end = std::min(Text_.find_first_of("\r\n"), Text_.size());
        line = Text_.substr(0, end);
        const bool crlf = end + 1 < Text_.size() && Text_[end] == '\r' && Text_[end + 1] == '\n';
        Text_.remove_prefix(std::min(Text_.size(), end + (crlf ? 2 : 1)));
        ++Number_;
        return true;
    }
    int Number() const { return Number_; } // of the line last read; the next one's once ended

  private:
    std::string_view Text_;
    int Number_ = 0;
};

// A value line's text: before its "//", without the blanks around it.
std::string_view Value_text(std::string_view line) {
    line = line.substr(0, static_cast<std::size_t>(rang_commentaire(line)));
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return line.substr(first, line.find_last_not_of(" \t") - first + 1);
}

std::string Range_text(const Value_range &range) {
    return Coordinate_text(range.Min) + " to " + Coordinate_text(range.Max);
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text.substr(0, 40)) + (text.size() > 40 ? "...\"" : "\"");
}

// Why the text of a value line gives no value (missing, not a number, not whole where it
// must be, outside its range); none when `value` holds it.
std::optional<std::string> Check_value(std::string_view text, const std::string &name,
                                       const Value_range &range, bool whole, double &value) {
    if (text.empty())
        return "the " + name + " is missing";
    if (!Locale_number_value(text, ".", value))
        return "the " + name + " " + Quoted(text) + " is not a number" +
               (text.find(',') != std::string_view::npos ? " (\".\" is the decimal point)" : "");
    if ((whole && value != std::floor(value)) || !range.Holds(value))
        return "the " + name + " " + Quoted(text) + " must be " +
               (whole ? "a whole number" : "a number") + " from " + Range_text(range);
    return std::nullopt;
}

} // namespace

Fichier_standard Lit_fichier_standard(std::string_view text) {
    Fichier_standard result;
    Standard_lu &lu = result.Standard;
    // A byte-order mark is no part of the first line.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    Lignes lines(text);
    std::string_view line;
    auto refuse = [&result](int at, std::string why) {
        result.Defaut = Defaut_standard{at, std::move(why)};
        return result;
    };
    auto ends = [&](const std::string &what) {
        return refuse(lines.Number() + 1, text.empty()
                                              ? "the file is empty"
                                              : "the file ends where " + what + " was expected");
    };
    do {
        if (!lines.Next(line))
            return ends("the roll speed (mm/s)");
    } while (line.starts_with("//"));

    for (std::size_t k = 0; k < std::size(Lignes_valeurs); ++k) {
        const Ligne_valeur &v = Lignes_valeurs[k];
        if (k > 0 && !lines.Next(line))
            return ends(std::string("the ") + v.Nom);
        if (auto why = Check_value(Value_text(line), v.Nom, v.Plage, false, lu.*v.Champ))
            return refuse(lines.Number(), *why);
    }

    if (!lines.Next(line))
        return ends("the track count");
    const int count_line = lines.Number();
    // The track count's first character is not part of it: a digit there would be lost.
    if (!line.empty() && std::string_view("0123456789+-.").find(line[0]) != std::string_view::npos)
        return refuse(count_line,
                      "the track count " + Quoted(Value_text(line)) +
                          " must follow a blank: the first character of its line is not read");
    double count = 0;
    if (auto why = Check_value(Value_text(line.substr(std::min<std::size_t>(1, line.size()))),
                               "track count", {1, Pistes_max}, true, count))
        return refuse(count_line, *why);

    std::array<int, 128> line_of_note{}; // the line of each MIDI note; 0: on no track yet
    const std::string declared =
        " the track count (line " + std::to_string(count_line) + ") declares";
    for (int track = 0; track < count; ++track) {
        if (!lines.Next(line))
            return refuse(lines.Number() + 1, "the file ends after " + std::to_string(track) +
                                                  " of the " + Coordinate_text(count) + " notes" +
                                                  declared);
        const std::string name = "note of track " + std::to_string(track);
        double note = 0;
        if (auto why = Check_value(Value_text(line), name, Note_range, true, note))
            return refuse(lines.Number(), *why);
        int &first = line_of_note[static_cast<std::size_t>(note)];
        if (first != 0)
            return refuse(lines.Number(), "the " + name + " " + Quoted(Value_text(line)) +
                                              " is already the note of track " +
                                              std::to_string(first - count_line - 1) + " (line " +
                                              std::to_string(first) +
                                              "): that track would never play");
        first = lines.Number();
        lu.Notes.push_back(static_cast<int16_t>(note));
    }
    // After the notes only blank lines and comments.
    while (lines.Next(line))
        if (!Value_text(line).empty())
            return refuse(lines.Number(), Quoted(Value_text(line)) + " comes after the " +
                                              Coordinate_text(count) + " notes" + declared);
    return result;
}

} // namespace tamvik
