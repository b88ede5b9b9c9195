/*
 * Turns a roll's G-code into a short program that runs round the bounding rectangle of its moves.
 * Framing_lines makes one pass over the lines, copying the header and then widening the bounds,
 * and afterwards appends the rectangle and the return. Write_framing wraps it with the file
 * reading and writing, and turns an empty result into a message.
 */
#include "machine/Framing.h"

#include "common/Atomic_file.h"
#include "common/Numbers.h"
#include "common/Translation.h"
#include "machine/Job_lines.h"

#include <algorithm>
#include <limits>

namespace tamvik {

namespace {

bool Is_motion(const std::string &ligne) {
    return ligne.starts_with("G0") || ligne.starts_with("G1");
}

bool Light_tool(const std::string &ligne) {
    return ligne.starts_with("M3") || ligne.starts_with("M4");
}

} // namespace

std::vector<std::string> Framing_lines(const std::vector<std::string> &lignes,
                                       std::optional<int> puissance, double avance) {
    std::vector<std::string> output;
    // The inverted infinities let the first coordinate set both bounds. An axis that no move names
    // keeps x1 > x2 or y1 > y2, which gives the empty result below.
    double x1 = std::numeric_limits<double>::infinity(), y1 = x1, x2 = -x1, y2 = -x1;
    double x0 = 0, y0 = 0; // where the origin line puts the head
    bool motion = false;
    for (const std::string &ligne : lignes) {
        // The header lasts until the first motion line. After it, only motion lines count, so
        // later tool or origin lines change nothing.
        if (!motion && !Is_motion(ligne)) {
            if (Is_origin(ligne)) {
                x0 = Axis_value(ligne, 'X').value_or(0);
                y0 = Axis_value(ligne, 'Y').value_or(0);
            }
            if (!Light_tool(ligne) && !ligne.starts_with(';'))
                output.push_back(ligne); // the header: homing and origin, never the tool on
            continue;
        }
        if (!Is_motion(ligne))
            continue;
        motion = true;
        // A move may name a single axis; the bounds of the other one then stay as they are.
        if (const auto x = Axis_value(ligne, 'X')) {
            x1 = std::min(x1, *x);
            x2 = std::max(x2, *x);
        }
        if (const auto y = Axis_value(ligne, 'Y')) {
            y1 = std::min(y1, *y);
            y2 = std::max(y2, *y);
        }
    }
    if (!motion || !(x1 <= x2) || !(y1 <= y2))
        return {};
    const auto point = [](const char *code, double x, double y) {
        return std::string(code) + " X" + Coordinate_text(x) + " Y" + Coordinate_text(y);
    };
    output.push_back(point("G0", x1, y1));
    const char *trace = puissance ? "G1" : "G0";
    // Sent only after the rapid to the first corner, so the laser is lit at the rectangle and not
    // on the way there.
    if (puissance)
        output.push_back("M3 S" + Coordinate_text(*puissance));
    // Starts at the second corner because the head already stands on the first, and ends on the
    // first to close the rectangle. F goes on the first side only, as the feed stays in force for
    // the next ones.
    const double coins[4][2] = {{x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}};
    for (int k = 0; k < 4; ++k)
        output.push_back(point(trace, coins[k][0], coins[k][1]) +
                         (puissance && k == 0 ? " F" + Coordinate_text(avance) : ""));
    output.push_back(point("G0", x0, y0) + " M5 S0"); // back where it started, the tool off
    return output;
}

std::string Write_framing(const std::string &gcode, const std::string &cadrage,
                          std::optional<int> puissance, double avance) {
    std::vector<std::string> lignes;
    if (!Read_gcode_file(gcode, lignes))
        return Fill(Tr("the G-code file %1 cannot be read"), gcode);
    // Both failures return before anything is written, so an earlier `cadrage` file is left
    // untouched by them.
    const std::vector<std::string> cadre = Framing_lines(lignes, puissance, avance);
    if (cadre.empty())
        return Tr("the roll has no move to frame");
    std::string texte;
    for (const std::string &ligne : cadre)
        texte += ligne + "\r\n";
    return Write_file_atomically(cadrage, texte, Durability::Regenerable);
}

} // namespace tamvik
