#include "common/Numbers.h"
#include "common/Translation.h"
#include "scales/Dimension_ranges.h"
#include "scales/Personal_scales.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tamvik {

namespace {

// MIDI note numbers.
constexpr Value_range Note_range{0, 127};

// The value lines before the track count, in file order, each named with its article as the
// refusals name it.
struct Value_line {
    const char *Nom;
    Value_range Plage;
    double Standard_lu::*Champ;
};
const Value_line Value_lines[] = {
    {Tr_noop("the roll speed (mm/s)"), Vitcarton_range, &Standard_lu::Vitcarton},
    {Tr_noop("the roll width (mm)"), Largeur_carton_range, &Standard_lu::Largeur_carton},
    {Tr_noop("the first-track offset (mm)"), Talon_range, &Standard_lu::Talon},
    {Tr_noop("the track spacing (mm)"), Dist_notes_range, &Standard_lu::Dist_notes},
    {Tr_noop("the fold length (mm)"), Fold_length_range, &Standard_lu::longueur_pli},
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

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text.substr(0, 40)) + (text.size() > 40 ? "...\"" : "\"");
}

// Why the text of a value line gives no value (missing, not a number, not whole where it
// must be, outside its range); none when `value` holds it. `name` is the value's, translated,
// with its article.
std::optional<std::string> Check_value(std::string_view text, const std::string &name,
                                       const Value_range &range, bool whole, double &value) {
    if (text.empty())
        // TRANSLATORS: %1 is a value's name with its article, such as "the roll speed (mm/s)"
        return Fill(Tr("%1 is missing"), name);
    if (!Locale_number_value(text, ".", value)) {
        // TRANSLATORS: %1 is a value's name with its article, %2 its line's text, quoted
        const char *why = Tr("%1 %2 is not a number");
        if (text.find(',') != std::string_view::npos)
            // TRANSLATORS: %1 is a value's name with its article, %2 its line's text, quoted
            why = Tr("%1 %2 is not a number (\".\" is the decimal point)");
        return Fill(why, name, Quoted(text));
    }
    if ((whole && value != std::floor(value)) || !range.Holds(value)) {
        // TRANSLATORS: %1 is a value's name with its article, %2 its line's text, quoted
        const char *why = Tr("%1 %2 must be a number from %3 to %4");
        if (whole)
            // TRANSLATORS: %1 is a value's name with its article, %2 its line's text, quoted
            why = Tr("%1 %2 must be a whole number from %3 to %4");
        return Fill(why, name, Quoted(text), Coordinate_text(range.Min),
                    Coordinate_text(range.Max));
    }
    return std::nullopt;
}

} // namespace

Standard_file Read_standard_file(std::string_view text) {
    Standard_file result;
    Standard_lu &lu = result.Standard;
    // A byte-order mark is no part of the first line.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    Lignes lines(text);
    std::string_view line;
    auto refuse = [&result](int at, std::string why) {
        result.Fault = Standard_default{at, std::move(why)};
        return result;
    };
    // `what` is the value's name with its article.
    auto ends = [&](const std::string &what) {
        return refuse(lines.Number() + 1,
                      text.empty() ? std::string(Tr("the file is empty"))
                                   : Fill(Tr("the file ends where %1 was expected"), what));
    };
    do {
        if (!lines.Next(line))
            return ends(Tr(Value_lines[0].Nom));
    } while (line.starts_with("//"));

    for (std::size_t k = 0; k < std::size(Value_lines); ++k) {
        const Value_line &v = Value_lines[k];
        if (k > 0 && !lines.Next(line))
            return ends(Tr(v.Nom));
        if (auto why = Check_value(Value_text(line), Tr(v.Nom), v.Plage, false, lu.*v.Champ))
            return refuse(lines.Number(), *why);
    }

    // TRANSLATORS: the value a line of a scale file gives, named in its refusals
    const std::string track_count = Tr("the track count");
    if (!lines.Next(line))
        return ends(track_count);
    const int count_line = lines.Number();
    // The track count's first character is not part of it: a digit there would be lost.
    if (!line.empty() && std::string_view("0123456789+-.").find(line[0]) != std::string_view::npos)
        return refuse(count_line, Fill(Tr("the track count %1 must follow a blank: the first "
                                          "character of its line is not read"),
                                       Quoted(Value_text(line))));
    double count = 0;
    if (auto why = Check_value(Value_text(line.substr(std::min<std::size_t>(1, line.size()))),
                               track_count, {1, Tracks_max}, true, count))
        return refuse(count_line, *why);

    std::array<int, 128> line_of_note{}; // the line of each MIDI note; 0: on no track yet
    const std::string count_text = Coordinate_text(count);
    const std::string count_line_text = std::to_string(count_line);
    for (int track = 0; track < count; ++track) {
        if (!lines.Next(line))
            return refuse(lines.Number() + 1,
                          Fill(Tr("the file ends after %1 of the %2 notes the track count (line "
                                  "%3) declares"),
                               std::to_string(track), count_text, count_line_text));
        // TRANSLATORS: the value a line of a scale file gives, named in its refusals
        const std::string name = Fill(Tr("the note of track %1"), std::to_string(track));
        double note = 0;
        if (auto why = Check_value(Value_text(line), name, Note_range, true, note))
            return refuse(lines.Number(), *why);
        int &first = line_of_note[static_cast<std::size_t>(note)];
        if (first != 0) {
            // TRANSLATORS: %1 is "the note of track N", %2 the note the line holds, quoted
            const char *why = Tr("%1 %2 is already the note of track %3 (line %4): that track "
                                 "would never play");
            return refuse(lines.Number(),
                          Fill(why, name, Quoted(Value_text(line)),
                               std::to_string(first - count_line - 1), std::to_string(first)));
        }
        first = lines.Number();
        lu.Notes.push_back(static_cast<int16_t>(note));
    }
    // After the notes only blank lines and comments.
    while (lines.Next(line))
        if (!Value_text(line).empty())
            return refuse(lines.Number(),
                          Fill(Tr("%1 comes after the %2 notes the track count (line %3) declares"),
                               Quoted(Value_text(line)), count_text, count_line_text));
    return result;
}

} // namespace tamvik
