/*
 * Writes and reads back the two texts exchanged about a scan, an image's corners and the places
 * worth a look, and lists the scale names. The readers are strict: a text is taken whole or
 * refused, never in part. Images and tracks count from 1 in the texts and from 0 in memory, and
 * the shift is made here on both sides, so a change to one function needs the same change in its
 * counterpart.
 */
#include "scan/Scan_exchange.h"

#include "common/Numbers.h"
#include "common/Translation.h"
#include "scales/Personal_scales.h"
#include "settings/Built_in_scales.h"

#include <charconv>
#include <cmath>

namespace tamvik {

namespace {

// Reads a finite number at `p`, moving `p` past it.
bool Number_at(const char *&p, const char *end, double &value) {
    const auto [after, error] = std::from_chars(p, end, value);
    // from_chars also accepts "inf" and "nan", hence the second test. On failure `p` has not moved
    // and `value` must not be used.
    if (error != std::errc() || !std::isfinite(value))
        return false;
    p = after;
    return true;
}

// The words of a line between blanks.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ')
            ++i;
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Takes the word only if the number fills it: "12" passes, "12x" is refused because `p` stops
// before the x.
bool Word_number(std::string_view word, double &value) {
    const char *p = word.data(), *end = word.data() + word.size();
    return Number_at(p, end, value) && p == end;
}

} // namespace

std::vector<std::string> Scan_scale_names(const std::string &Instruments_folder) {
    std::vector<std::string> names;
    for (const Built_in_scale &scale : Built_in_scales())
        names.push_back(scale.Name);
    // A personal scale named like a built-in one is skipped, so the name is not listed a second
    // time.
    for (const std::string &name : list_std_perso(Instruments_folder))
        if (!Find_built_in_scale(name))
            names.push_back(name);
    return names;
}

std::string Corners_text(const Image_corners &corners) {
    std::string text = std::to_string(corners.Image + 1) + ":";
    for (size_t i = 0; i < corners.Pixels.size(); ++i)
        text += (i > 0 ? "," : "") + Coordinate_text(corners.Pixels[i]);
    return text;
}

std::optional<Image_corners> Corners_of(std::string_view text) {
    Image_corners corners;
    const char *p = text.data(), *end = text.data() + text.size();
    size_t image = 0;
    const auto [after, error] = std::from_chars(p, end, image);
    // Image 0 is refused because the subtraction below would wrap round to a huge index. The test
    // for the end comes before `after` is read.
    if (error != std::errc() || after == end || *after != ':' || image < 1)
        return std::nullopt;
    corners.Image = image - 1;
    p = after + 1;
    for (size_t i = 0; i < corners.Pixels.size(); ++i) {
        // The comma is consumed by the test itself, and only once `p` is known not to be at the
        // end.
        if (i > 0 && (p == end || *p++ != ','))
            return std::nullopt;
        if (!Number_at(p, end, corners.Pixels[i]))
            return std::nullopt;
    }
    // Anything after the eighth number, even a blank, makes the text invalid.
    if (p != end)
        return std::nullopt;
    return corners;
}

std::string Scan_places_text(const Scan_places &places) {
    std::string text = "scale " + places.Echelle + "\n";
    for (const Scan_place &place : places.Places) {
        text += place.Damaged ? "damaged " : "off-track ";
        text += Coordinate_text(place.Ms) + " " + Coordinate_text(place.X);
        if (place.Damaged)
            text += " " + std::to_string(place.Piste + 1);
        text += "\n";
    }
    return text;
}

std::optional<Scan_places> Read_scan_places(std::string_view text, std::string &why) {
    Scan_places places;
    bool scale_read = false;
    size_t number = 0;
    while (!text.empty()) {
        const size_t eol = text.find('\n');
        const std::string_view line = text.substr(0, eol);
        // The last line may lack its newline. A blank line elsewhere is not skipped: it has no
        // words and is refused below.
        text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
        ++number;
        const std::vector<std::string_view> words = Words(line);
        const auto wrong = [&] {
            why = Fill(Tr("line %1 is no place on the book: %2"), std::to_string(number), line);
            return std::nullopt;
        };
        if (!scale_read) {
            if (!line.starts_with("scale "))
                return wrong();
            // Taken from the line, not from its words, so a scale name containing blanks comes
            // back whole.
            places.Echelle = line.substr(6);
            scale_read = true;
            continue;
        }
        Scan_place place;
        double track = 0;
        place.Damaged = !words.empty() && words[0] == "damaged";
        const size_t count = place.Damaged ? 4 : 3;
        // The word count is tested first, which is what makes the indexing after it valid. The
        // track must be a whole number from 1 to 1000 before it is cast: "4" gives Piste 3, "3.5"
        // and "0" are refused.
        if (words.size() != count || (!place.Damaged && words[0] != "off-track") ||
            !Word_number(words[1], place.Ms) || !Word_number(words[2], place.X) ||
            (place.Damaged && (!Word_number(words[3], track) || track < 1 || track > 1000 ||
                               track != std::floor(track))))
            return wrong();
        if (place.Damaged)
            place.Piste = static_cast<int>(track) - 1;
        places.Places.push_back(place);
    }
    // Reached without a scale only when the text had no line at all; a wrong first line has
    // already returned.
    if (!scale_read) {
        why = Tr("the file is empty");
        return std::nullopt;
    }
    return places;
}

} // namespace tamvik
