// The cardboard left between the holes of each track, read off a G-code file as the machine
// cuts it: a laser rectangle spans its two Y, a strike the punch's length about its Y.
#pragma once

#include "common/Numbers.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace tamvik::test {

struct Sliver {
    double X, Y, Mm; // the track's X, the Y where the sliver ends, its length along the roll
};

// Every stretch of cardboard between two holes of one track shorter than `gap` mm.
inline std::vector<Sliver> Gcode_slivers(const std::string &gcode, double L_poincon, double gap) {
    struct Span {
        double From, To;
    };
    std::map<std::string, std::vector<Span>> tracks; // by the X text of the hole
    std::istringstream lines(gcode);
    std::string line, x;
    double y = 0;
    auto value = [](const std::string &text, char letter) {
        const std::size_t at = text.find(std::string(" ") + letter);
        return at == std::string::npos ? std::string()
                                       : text.substr(at + 2, text.find(' ', at + 1) - at - 2);
    };
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.starts_with("G0 X")) {
            x = value(line, 'X');
            y = Leading_number(value(line, 'Y'));
        } else if (line.starts_with("G1 Y") && !x.empty()) { // the laser's far side, once
            const double far = Leading_number(value(line, 'Y'));
            if (far != y) {
                tracks[x].push_back({std::min(y, far), std::max(y, far)});
                x.clear();
            }
        } else if (line.starts_with("G1 Z") && !x.empty()) {
            tracks[x].push_back({y - L_poincon / 2, y + L_poincon / 2});
            x.clear();
        }
    }
    std::vector<Sliver> slivers;
    for (auto &[track, spans] : tracks) {
        std::sort(spans.begin(), spans.end(),
                  [](const Span &a, const Span &b) { return a.From < b.From; });
        double end = spans.front().To;
        for (std::size_t k = 1; k < spans.size(); ++k) {
            const double mm = spans[k].From - end;
            if (mm > 1e-9 && mm < gap - 1e-9)
                slivers.push_back({Leading_number(track), spans[k].From, mm});
            end = std::max(end, spans[k].To);
        }
    }
    return slivers;
}

} // namespace tamvik::test
