/*
 * Keeps a picture of the machine up to date from Grbl's status reports. Read_report cuts a report
 * at its bars, takes the first field as the state and the others as key and value, and overwrites
 * just the members the report mentions. Values that Grbl sends only now and then, such as the work
 * offset, therefore persist between reports.
 */
#include "machine/Grbl_status.h"

#include <algorithm>
#include <charconv>

namespace tamvik {

namespace {

// Reads up to `count` numbers separated by commas; how many were read.
int Read_numbers(std::string_view text, double *out, int count) {
    // Stops at the first text that is not a number and leaves the rest of `out` untouched, so
    // callers preset their defaults. from_chars reads "." as the decimal point whatever the
    // locale.
    int read = 0;
    const char *at = text.data(), *end = text.data() + text.size();
    while (read < count && at < end) {
        double value = 0;
        const auto [next, error] = std::from_chars(at, end, value);
        if (error != std::errc())
            break;
        out[read++] = value;
        at = next;
        if (at < end && *at == ',')
            ++at;
    }
    return read;
}

} // namespace

void Grbl_status::Read_report(std::string_view report) {
    if (report.starts_with('<'))
        report.remove_prefix(1);
    if (report.ends_with('>'))
        report.remove_suffix(1);
    ++Reports;
    bool work_position = false;
    double wpos[3] = {0, 0, 0};
    Pins.clear(); // a report without "Pn:" has no pin on
    bool first = true;
    while (!report.empty()) {
        const size_t bar = report.find('|');
        const std::string_view field = report.substr(0, bar);
        report = bar == std::string_view::npos ? std::string_view() : report.substr(bar + 1);
        if (first) {
            first = false;
            const size_t colon = field.find(':');
            State = std::string(field.substr(0, colon));
            Substate = -1;
            if (colon != std::string_view::npos) {
                // Stays -1 if no number follows the colon: "Hold:0" gives 0, "Idle" gives -1.
                double n = -1;
                Read_numbers(field.substr(colon + 1), &n, 1);
                Substate = static_cast<int>(n);
            }
            continue;
        }
        const size_t colon = field.find(':');
        if (colon == std::string_view::npos)
            continue;
        const std::string_view key = field.substr(0, colon), value = field.substr(colon + 1);
        double numbers[3] = {0, 0, 0};
        // Each position needs its three numbers; an incomplete field matches no branch and the
        // previous values stay.
        if (key == "MPos" && Read_numbers(value, numbers, 3) == 3) {
            std::copy(numbers, numbers + 3, Mpos);
            Position_known = true;
        } else if (key == "WPos" && Read_numbers(value, wpos, 3) == 3) {
            work_position = true;
        } else if (key == "WCO" && Read_numbers(value, numbers, 3) == 3) {
            std::copy(numbers, numbers + 3, Wco);
        } else if (key == "Bf" && Read_numbers(value, numbers, 2) == 2) {
            Planner_free = static_cast<int>(numbers[0]);
            Rx_free = static_cast<int>(numbers[1]);
        } else if (key == "FS") {
            Read_numbers(value, numbers, 2);
            Feed = numbers[0];
            Spindle = numbers[1];
        } else if (key == "F") {
            Read_numbers(value, numbers, 1);
            Feed = numbers[0];
        } else if (key == "Ov" && Read_numbers(value, numbers, 3) == 3) {
            Feed_override = static_cast<int>(numbers[0]);
            Rapid_override = static_cast<int>(numbers[1]);
            Spindle_override = static_cast<int>(numbers[2]);
        } else if (key == "Pn") {
            Pins = std::string(value);
        }
    }
    // Done after the loop because a WCO field may follow WPos in the same report. WPos 10,20,0
    // with an offset of 5,0,0 gives a machine position of 15,20,0.
    if (work_position) { // the WCO last reported turns it into the machine position
        for (int axis = 0; axis < 3; ++axis)
            Mpos[axis] = wpos[axis] + Wco[axis];
        Position_known = true;
    }
}

std::string Grbl_status::State_text() const {
    return Substate >= 0 ? State + ":" + std::to_string(Substate) : State;
}

// Expects the bare State, not State_text: "Hold:0" would not match "Hold".
bool Is_busy_state(std::string_view state) {
    return state == "Run" || state == "Jog" || state == "Home" || state == "Hold";
}

} // namespace tamvik
