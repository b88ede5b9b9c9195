/*
 * Walks the G-code once, in order, carrying head position, feed and motion mode from line to line,
 * so a line's time depends on the lines before it. The axis rates come from Grbl's settings reply,
 * laid over the defaults, and serve as divisors in that walk. Nothing is kept between calls.
 */
#include "machine/Move_times.h"

#include "machine/Job_lines.h"
#include "machine/Job_protocol.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace tamvik {

Axis_rates Rates_from_settings(const std::string &reply) {
    Axis_rates rates;
    // A zero or negative rate is passed over, since Move_seconds divides by it.
    for (int axis = 0; axis < 3; ++axis)
        if (const auto rate = Grbl_setting(reply, 110 + axis); rate && *rate > 0)
            rates.Mm_per_min[axis] = *rate;
    return rates;
}

namespace {

// The motion mode the line sets: 0 (rapid) or 1 (feed); -1 when it sets neither.
int Motion_mode(const std::string &line) {
    if (line.empty() || line[0] != 'G')
        return -1;
    size_t at = 1;
    int number = 0;
    while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at])))
        number = number * 10 + (line[at++] - '0');
    // The whole number is compared: G01 gives 1, G92 gives -1, and so does a G without digits.
    return at > 1 && (number == 0 || number == 1) ? number : -1;
}

} // namespace

std::vector<double> Move_seconds(const std::vector<std::string> &lines, const Axis_rates &rates) {
    static constexpr char Axes[3] = {'X', 'Y', 'Z'};
    std::vector<double> seconds(lines.size(), 0.0);
    double position[3] = {0, 0, 0};
    double feed = 0;
    bool rapid = true;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string &line = lines[i];
        if (const auto f = Axis_value(line, 'F'); f && *f > 0)
            feed = *f;
        const bool g92 = Is_origin(line);
        const int mode = Motion_mode(line);
        if (mode >= 0)
            rapid = mode == 0;
        double minutes = 0, squared = 0;
        for (int a = 0; a < 3; ++a) {
            const auto value = Axis_value(line, Axes[a]);
            if (!value)
                continue;
            const double d = std::abs(*value - position[a]);
            position[a] = *value;
            // The position is already updated, so the next move is measured from the declared
            // origin.
            if (g92)
                continue;
            squared += d * d;
            minutes =
                std::max(minutes, d / rates.Mm_per_min[a]); // no axis goes faster than its rate
        }
        if (g92 || mode < 0)
            continue;
        // The slower limit wins: from 0,0 at default rates, G1 X30 Y40 F600 needs 40/500 = 0.08
        // min by axis but 50/600 = 0.083 min by feed, so 5 s.
        if (!rapid && feed > 0)
            minutes = std::max(minutes, std::sqrt(squared) / feed);
        seconds[i] = minutes * 60;
    }
    return seconds;
}

} // namespace tamvik
