// The machine as Grbl's own reports describe it: its state, position, buffers, feed and
// spindle, overrides, pins, and the last alarm and message it printed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tamvik {

struct Grbl_status {
    std::string State; // "Idle", "Run", "Hold", "Jog", "Alarm", "Door", "Check", "Home", "Sleep"
    int Substate = -1; // the n of "Hold:n" and "Door:n"; -1 without one
    double Mpos[3] = {0, 0, 0};
    double Wco[3] = {0, 0, 0}; // work coordinate offset: work position = Mpos - Wco
    bool Position_known = false;
    int Planner_free = -1; // "Bf:" blocks free; -1 when Grbl does not report them ($10)
    int Rx_free = -1;      // "Bf:" bytes free in its serial buffer
    double Feed = 0, Spindle = 0;
    int Feed_override = 100, Rapid_override = 100, Spindle_override = 100;
    std::string Pins; // the "Pn:" letters: X Y Z limits, P probe, D door, H hold, R reset, S start
    int Last_alarm = 0;       // N of the last "ALARM:N"; 0 when none came since connected
    std::string Last_message; // the text of the last "[MSG:...]"
    int64_t Reports = 0;

    // Takes one status report, "<...>" without its line end.
    void Read_report(std::string_view report);
    double Work_position(int axis) const { return Mpos[axis] - Wco[axis]; }
    // The state as Grbl names it: "Run", "Hold:0"...
    std::string State_text() const;
};

// True when the machine moves or is about to: its queue still holds work.
bool Is_busy_state(std::string_view state);

} // namespace tamvik
