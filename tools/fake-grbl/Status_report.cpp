// Grbl_machine's answer to "?": Grbl 1.1's status line, with the work offset and the
// overrides shown every few reports as Grbl does.
#include "tools/fake-grbl/Grbl_machine.h"

#include <algorithm>
#include <cstdio>

namespace tamvik::fake_grbl {

namespace {

// Reports between two showings of the work offset and of the overrides, busy or idle.
constexpr int Wco_busy = 30, Wco_idle = 10, Override_busy = 20, Override_idle = 10;

// `restoring` only matters for the door state, where it picks substate 3 instead of 0. The caller
// derives it from Restore_ms_, which is negative when no restore is under way.
const char *State_name(Machine_state state, bool restoring) {
    switch (state) {
    case Machine_state::Idle:
        return "Idle";
    case Machine_state::Run:
        return "Run";
    case Machine_state::Hold:
        return "Hold:0";
    case Machine_state::Jog:
        return "Jog";
    case Machine_state::Alarm:
        return "Alarm";
    case Machine_state::Door:
        return restoring ? "Door:3" : "Door:0";
    case Machine_state::Check:
        return "Check";
    case Machine_state::Home:
        return "Home";
    case Machine_state::Sleep:
        return "Sleep";
    }
    return "Idle";
}

} // namespace

// Takes mm and converts here, so callers pass mm whatever the report unit is: 25.4 prints as
// "25.400" in mm and as "1.0000" in inches.
std::string Grbl_machine::Triple(const double values[3]) const {
    const bool inches = Settings_.Report_inches();
    const double scale = inches ? 1 / 25.4 : 1;
    char text[96];
    // Adding 0.0 turns a negative zero into a plain one, so an axis at zero is not printed as
    // "-0.000".
    std::snprintf(text, sizeof text, inches ? "%.4f,%.4f,%.4f" : "%.3f,%.3f,%.3f",
                  values[0] * scale + 0.0, values[1] * scale + 0.0, values[2] * scale + 0.0);
    return text;
}

std::string Grbl_machine::Status_report() {
    double position[3], offset[3];
    Planner_.Position(position);
    Work_offset(Gcode_, Coordinates_, offset);
    std::string text = std::string("<") + State_name(State_, Restore_ms_ >= 0);
    if (Settings_.Report_machine_position())
        text += "|MPos:" + Triple(position);
    else {
        // Done in mm, before Triple scales the result; `offset` itself must stay unchanged for the
        // WCO field below.
        for (int i = 0; i < 3; ++i)
            position[i] -= offset[i];
        text += "|WPos:" + Triple(position);
    }
    if (Settings_.Report_buffers())
        text += "|Bf:" + std::to_string(Planner_.Free()) + "," + std::to_string(128 - Rx_.size());
    const double feed =
        Moving() ? Planner_.Rate_now(Overrides_) / (Settings_.Report_inches() ? 25.4 : 1) : 0;
    // A Spindle_ of 50 counts as stopped. The same flag decides the speed shown here and the
    // spindle letter among the accessories, so the two agree.
    const bool spinning = Spindle_ != 50 && !Spindle_stop_override_ &&
                          State_ != Machine_state::Door && State_ != Machine_state::Alarm &&
                          State_ != Machine_state::Sleep;
    // The override comes first, then the limits: 10000 at 120 % is 12000, shown as 10000 when
    // setting 30 is 10000. A programmed speed of 0 stays 0 and is not raised to setting 31.
    const double speed = spinning && Spindle_speed_ > 0
                             ? std::clamp(Spindle_speed_ * Spindle_override_ / 100,
                                          Settings_.Value(31), Settings_.Value(30))
                             : 0;
    char numbers[64];
    std::snprintf(numbers, sizeof numbers, "|FS:%.0f,%.0f", feed, speed);
    text += numbers;
    const bool busy = State_ == Machine_state::Home || State_ == Machine_state::Run ||
                      State_ == Machine_state::Hold || State_ == Machine_state::Jog ||
                      State_ == Machine_state::Door;
    if (Wco_countdown_ > 0)
        --Wco_countdown_;
    else {
        // This report counts as one of the interval, hence the -1: when idle, nine reports go by
        // without the field and the tenth shows it. The interval is chosen now and holds even if
        // the state changes meanwhile.
        Wco_countdown_ = (busy ? Wco_busy : Wco_idle) - 1;
        // Overrides due in this same report wait for the next one: the 1 set here is counted down
        // to 0 just below. The two fields thus never share a report.
        if (Override_countdown_ == 0)
            Override_countdown_ = 1;
        text += "|WCO:" + Triple(offset);
    }
    if (Override_countdown_ > 0)
        --Override_countdown_;
    else {
        Override_countdown_ = (busy ? Override_busy : Override_idle) - 1;
        text += "|Ov:" + std::to_string(Overrides_.Feed) + "," + std::to_string(Overrides_.Rapid) +
                "," + std::to_string(Spindle_override_);
        // Accessories are sent only together with the overrides, and the field is left out when
        // nothing is on; a Spindle_ of 30 with flood gives "|A:SF".
        std::string accessories;
        if (spinning)
            accessories += Spindle_ == 30 ? "S" : "C";
        if (Flood_)
            accessories += "F";
        if (Mist_)
            accessories += "M";
        if (!accessories.empty())
            text += "|A:" + accessories;
    }
    return text + ">\r\n";
}

} // namespace tamvik::fake_grbl
