// Grbl_machine's "$" commands, with the states each one is allowed in.
#include "tools/fake-grbl/Grbl_machine.h"

namespace tamvik::fake_grbl {

// Works in two stages. The first switch takes the commands that have state rules of their own and
// returns; whatever is left must pass the Idle or Alarm test before the second switch. A line that
// no case takes is read as a setting.
int Grbl_machine::System_command(const std::string &line) {
    const char command = line.size() > 1 ? line[1] : 0;
    switch (command) {
    case 0:
        Output_ += "[HLP:$$ $# $G $I $N $x=val $Nx=line $J=line $SLP $C $X $H ~ ! ? ctrl-x]\r\n";
        return Status_ok;
    case 'J': {
        // Jog is allowed as well as Idle, so further jogs can be sent while one is running.
        if (State_ != Machine_state::Idle && State_ != Machine_state::Jog)
            return Idle_error;
        if (line.size() < 3 || line[2] != '=')
            return Invalid_statement;
        Interpretation jog =
            Interpret(std::string_view(line).substr(3), true, Gcode_, Coordinates_, Settings_);
        // A jog that cannot be interpreted returns its own status before any step is started.
        if (jog.Status != Status_ok)
            return jog.Status;
        Start(std::move(jog.Steps), {});
        return Started;
    }
    case '$':
    case 'G':
    case 'C':
    case 'X':
        // None of these four takes an argument, so anything after the letter is refused, whatever
        // the state.
        if (line.size() != 2)
            return Invalid_statement;
        if (command == '$') {
            if (State_ == Machine_state::Run || State_ == Machine_state::Hold)
                return Idle_error; // too long to print while moving
            Output_ += Settings_.Listing();
        } else if (command == 'G')
            Output_ += Modes_text(Gcode_);
        else if (command == 'C' && State_ == Machine_state::Check) {
            // The state is left at Check here; leaving it is the work of the reset, which is put
            // off until the reply is out.
            Output_ += "[MSG:Disabled]\r\n";
            After_reply_ = After_reply::Reset;
        } else if (command == 'C') {
            if (State_ != Machine_state::Idle)
                return Idle_error;
            State_ = Machine_state::Check;
            Output_ += "[MSG:Enabled]\r\n";
        } else if (State_ == Machine_state::Alarm) {
            // Outside an alarm "$X" changes nothing and still answers ok.
            Output_ += "[MSG:Caution: Unlocked]\r\n";
            State_ = Machine_state::Idle;
        }
        return Status_ok;
    }
    // From here on the machine must be at rest. This also covers the settings stored at the very
    // end, so they cannot change during a motion.
    if (State_ != Machine_state::Idle && State_ != Machine_state::Alarm)
        return Idle_error;
    switch (command) {
    case '#':
        if (line.size() != 2)
            return Invalid_statement;
        Output_ += Parameters_report();
        return Status_ok;
    case 'H':
        return Homing(line);
    case 'S':
        // The switch looked at one letter only, so the whole line is compared here.
        if (line != "$SLP")
            return Invalid_statement;
        After_reply_ = After_reply::Sleep;
        return Status_ok;
    case 'I':
        if (line.size() == 2) {
            Output_ += "[VER:1.1h.20190825:" + Build_info_ + "]\r\n[OPT:V," +
                       std::to_string(Options_.Planner_blocks) + ",128]\r\n";
            return Status_ok;
        }
        // The line has at least three characters at this point: a shorter one was handled above or
        // by the first switch.
        if (line[2] != '=')
            return Invalid_statement;
        Build_info_ = line.substr(3);
        return Status_ok;
    case 'R': {
        // The exact length is what makes reading line[5] valid and leaves no room for trailing
        // text.
        if (line.size() != 6 || line.compare(0, 5, "$RST=") != 0)
            return Invalid_statement;
        const char what = line[5];
        if (what != '$' && what != '#' && what != '*')
            return Invalid_statement;
        // The tests exclude rather than select, so that '*' passes both: '$' restores the
        // settings, '#' clears the coordinates, and '*' does both and also clears the stored
        // texts.
        if (what != '#')
            Settings_ = Defaults_;
        if (what != '$')
            Coordinates_ = {};
        if (what == '*') {
            Startup_lines_[0].clear();
            Startup_lines_[1].clear();
            Build_info_.clear();
        }
        Output_ += "[MSG:Restoring defaults]\r\n";
        After_reply_ = After_reply::Reset;
        return Status_ok;
    }
    case 'N':
        if (line.size() == 2) {
            for (int i = 0; i < 2; ++i)
                Output_ += "$N" + std::to_string(i) + "=" + Startup_lines_[i] + "\r\n";
            return Status_ok;
        }
        // Stricter than the test before the switch, which lets an alarm through; listing the lines
        // with "$N" stays possible in an alarm.
        if (State_ != Machine_state::Idle)
            return Idle_error; // no motion stored while in alarm
        return Store_startup_line(line);
    }
    return Store_setting(line);
}

// "$N0=line": Grbl runs the line to check it, and keeps it when it is good.
int Grbl_machine::Store_startup_line(const std::string &line) {
    // Starts after "$N"; Read_number moves `pos` on to the character that must be the '='.
    size_t pos = 2;
    double index = 0;
    if (!Read_number(line, pos, index))
        return Bad_number_format;
    // The range test protects the array access below, as Startup_lines_ is used with entries 0 and
    // 1 only.
    if (pos >= line.size() || line[pos++] != '=' || index < 0 || index >= 2)
        return Invalid_statement;
    Interpretation block =
        Interpret(std::string_view(line).substr(pos), false, Gcode_, Coordinates_, Settings_);
    // A bad line returns here, so the line stored before is kept.
    if (block.Status != Status_ok)
        return block.Status;
    Startup_lines_[static_cast<int>(index)] = line.substr(pos);
    Start(std::move(block.Steps), {});
    return Started;
}

int Grbl_machine::Homing(const std::string &line) {
    if (!Settings_.Homing_enabled())
        return Setting_disabled;
    // One bit per axis, X lowest: 7 is all three, and "$HY" finds index 1 and gives 1 << 1 = 2.
    unsigned axes = 7;
    // Without the single-axis option a three-character line falls through to the length test and
    // is refused.
    if (line.size() == 3 && Options_.Single_axis_homing) {
        const size_t axis = std::string_view("XYZ").find(line[2]);
        if (axis == std::string_view::npos)
            return Invalid_statement;
        axes = 1u << axis;
    } else if (line.size() != 2)
        return Invalid_statement;
    Homing_axes_ = axes;
    State_ = Machine_state::Home;
    // Homing is a single step that lasts Homing_ms. It carries no axes, which is why they are kept
    // in Homing_axes_.
    Start({{Step_kind::Home, {}, Options_.Homing_ms}}, {});
    return Started;
}

// "$x=value".
int Grbl_machine::Store_setting(const std::string &line) {
    size_t pos = 1;
    double number = 0, value = 0;
    if (!Read_number(line, pos, number))
        return Bad_number_format;
    if (pos >= line.size() || line[pos++] != '=')
        return Invalid_statement;
    if (!Read_number(line, pos, value))
        return Bad_number_format;
    // The value must reach the end of the line, so "$110=500x" is refused, as is a number above
    // 255.
    if (pos != line.size() || number > 255)
        return Invalid_statement;
    return Settings_.Store(static_cast<int>(number), value);
}

std::string Grbl_machine::Parameters_report() const {
    std::string text;
    // Entries 0 to 5 of Systems are printed as G54 to G59.
    for (int i = 0; i < 6; ++i)
        text += "[G5" + std::to_string(4 + i) + ":" + Triple(Coordinates_.Systems[i]) + "]\r\n";
    text += "[G28:" + Triple(Coordinates_.G28) + "]\r\n[G30:" + Triple(Coordinates_.G30) + "]\r\n";
    // The tool length and probe fields are fixed text; only G92 is read from the machine here.
    text += "[G92:" + Triple(Gcode_.G92) + "]\r\n[TLO:0.000]\r\n[PRB:0.000,0.000,0.000:0]\r\n";
    return text;
}

} // namespace tamvik::fake_grbl
