/*
 * Builds the whole SVG document for a roll as one string, without touching a file. Svg_roll writes
 * the header and title, then three groups in turn: outline, holes and fold lines, each opened by
 * Layer and closed by Svg_roll itself. The title passes through Xml_text, and the numbers through
 * Number_text or Taille.
 */
#include "export/Svg_roll.h"

#include "common/Numbers.h"

#include <cmath>

namespace tamvik {

namespace {

// Length of the UTF-8 sequence that starts text[i], or 0 when the bytes there are none.
std::size_t Sequence_utf8(std::string_view text, std::size_t i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t n = c >= 0xf0 && c <= 0xf4   ? 4
                          : c >= 0xe0              ? 3
                          : c >= 0xc2 && c <= 0xdf ? 2
                                                   : 0;
    // A sequence cut off by the end of the text is refused here, before the loop below could read
    // past it.
    if (n == 0 || i + n > text.size())
        return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80)
            return 0;
    return n;
}

// Text for an XML attribute or element: markup characters escaped, and what XML cannot
// hold (control characters, bytes that are no UTF-8) made blanks or question marks. A
// file name is bytes.
std::string Xml_text(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (static_cast<unsigned char>(c) >= 0x80) {
            const std::size_t n = Sequence_utf8(text, i);
            out += n ? text.substr(i, n) : std::string_view("?");
            // The loop's own ++i takes the last step: for a two-byte character both bytes are
            // copied and i moves by 1 here. A refused byte becomes one question mark and the next
            // byte is tried afresh.
            i += n ? n - 1 : 0;
            continue;
        }
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            // Tabs and line breaks fall below 0x20 too, so the text comes out on one line.
            out += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? ' ' : c;
        }
    }
    return out;
}

std::string Number_text(double value) {
    return Coordinate_text(value);
}
// A size made by subtracting two coordinates, without the float's last-digit noise.
std::string Taille(double value) {
    // Rounds to nine decimals: 0.3 - 0.1 gives 0.19999999999999998, which becomes 0.2.
    return Coordinate_text(std::round(value * 1e9) / 1e9);
}

// Leaves the group open, so the caller must write the closing tag. The arguments go in unescaped
// and must hold no markup characters.
void Layer(std::string &out, const char *id, const char *label, const char *style) {
    out += "  <g id=\"";
    out += id;
    out += "\" inkscape:groupmode=\"layer\" inkscape:label=\"";
    out += label;
    out += "\" style=\"";
    out += style;
    out += "\">\n";
}

} // namespace

std::string Svg_roll(const Roll_geometry &roll) {
    const std::string largeur = Number_text(roll.Width), longueur = Number_text(roll.Length);
    std::string out;
    // Only a size estimate to spare reallocations; the string still grows if the text is longer.
    out.reserve(256 + roll.Cut_holes.size() * 80 + roll.Plis.size() * 80);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
    // The viewBox repeats the width and height given in mm, so one drawing unit is one millimetre
    // and the coordinates below need no scaling.
    out +=
        "<svg xmlns=\"http://www.w3.org/2000/svg\" "
        "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" version=\"1.1\" width=\"" +
        largeur + "mm\" height=\"" + longueur + "mm\" viewBox=\"0 0 " + largeur + " " + longueur +
        "\">\n";
    out += "  <title>" + Xml_text(roll.Title) + "</title>\n";
    Layer(out, "roll", "Roll outline", "fill:none;stroke:#000000;stroke-width:0.1");
    out += "    <rect x=\"0\" y=\"0\" width=\"" + largeur + "\" height=\"" + longueur + "\"/>\n";
    out += "  </g>\n";
    Layer(out, "holes", "Holes", "fill:none;stroke:#ff0000;stroke-width:0.1");
    // Draws the holes as the machine cuts them, where the printed pages show Whole_holes.
    for (const Rectangle_mm &r : roll.Cut_holes)
        out += "    <rect x=\"" + Number_text(r.X1) + "\" y=\"" + Number_text(r.Y1) +
               "\" width=\"" + Taille(r.X2 - r.X1) + "\" height=\"" + Taille(r.Y2 - r.Y1) +
               "\"/>\n";
    out += "  </g>\n";
    Layer(out, "folds", "Fold lines",
          "fill:none;stroke:#0000ff;stroke-width:0.1;stroke-dasharray:2,2");
    // Without folds the group is still written, but empty.
    for (double y : roll.Plis)
        out += "    <line x1=\"0\" y1=\"" + Number_text(y) + "\" x2=\"" + largeur + "\" y2=\"" +
               Number_text(y) + "\"/>\n";
    out += "  </g>\n</svg>\n";
    return out;
}

} // namespace tamvik
