/*
 * Turns one G-code block into the steps a board carries out and the modal state it leaves behind.
 * Interpret has the line split into words and gives them, with copies of the state and coordinate
 * data, to a Block_reader. Its Run makes the checks, sets the modes and adds the steps, passing
 * motion on to Add_line or Arc, which both end in Add_move. Add_move shifts the planned position,
 * so the next move starts where the last one ends. The copies are written back after the whole
 * block has passed, so a block refused half-way changes nothing.
 */
#include "tools/fake-grbl/Gcode_interpreter.h"

#include "tools/fake-grbl/Grbl_codes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace tamvik::fake_grbl {

namespace {

constexpr double Mm_per_inch = 25.4;
constexpr double Max_line_number = 10000000;
constexpr char Axis_letters[3] = {'X', 'Y', 'Z'};

uint32_t Bit(char letter) {
    return 1u << (letter - 'A');
}
const uint32_t Axis_bits = Bit('X') | Bit('Y') | Bit('Z');

// Fastest rate along a direction that keeps every axis within its max rate ($110-$112).
double Rate_limit(const double from[3], const double to[3], const Grbl_settings &settings) {
    double length = 0;
    for (int i = 0; i < 3; ++i)
        length += (to[i] - from[i]) * (to[i] - from[i]);
    length = std::sqrt(length);
    // Starts without a limit, so an axis that stands still sets none. A move of 3 along X and 4
    // along Y has shares of 0.6 and 0.8; with 500 allowed on both, the limits are 833 and 625, and
    // 625 wins. For a move of length zero the shares are not numbers, the test fails and the
    // maximum stays.
    double limit = std::numeric_limits<double>::max();
    for (int i = 0; i < 3; ++i)
        if (const double part = std::fabs(to[i] - from[i]) / length; part > 1e-12)
            limit = std::min(limit, settings.Value(110 + i) / part);
    return limit;
}

// The work on one block. Before stays as the block found it, while After and Coordinates are
// working copies that change as the block is read. All but Used and Unit are references, so what
// they refer to must outlive the reader.
struct Block_reader {
    const Gcode_words &Words;
    const Gcode_state &Before;
    Gcode_state &After;
    Coordinate_data &Coordinates;
    const Grbl_settings &Settings;
    std::vector<Step> &Steps;
    // Letters that some command has taken; Run refuses the block if one is left over. N, F, S and
    // T need no command of their own and are marked from the start.
    uint32_t Used = Bit('N') | Bit('F') | Bit('S') | Bit('T');
    double Unit = 1;

    int Command(Modal_group group) const { return Words.Command[group]; }
    double Axis(int i) const { return Words[Axis_letters[i]] * Unit; }
    bool Has_axis(int i) const { return Words.Has(Axis_letters[i]); }

    // Target of the block's axis words: machine, absolute or incremental coordinates.
    void Target(double out[3], bool machine) const {
        double offset[3];
        Work_offset(After, Coordinates, offset);
        for (int i = 0; i < 3; ++i) {
            // An axis without a word keeps its planned position. From 10 with a work offset of 2,
            // a word of 5 gives 5 under G53, 15 under G91 and 7 under G90.
            out[i] = After.Position[i];
            if (!Has_axis(i))
                continue;
            if (machine)
                out[i] = Axis(i);
            else if (After.Distance == 910)
                out[i] += Axis(i);
            else
                out[i] = Axis(i) + offset[i];
        }
    }

    // One planner block from where the planned moves end; `length` times inverse-time feeds.
    void Add_move(const double target[3], Move_kind kind, double length) {
        Move move;
        std::copy(target, target + 3, move.Target);
        move.Kind = kind;
        const double limit = Rate_limit(After.Position, target, Settings);
        if (kind == Move_kind::Rapid)
            move.Rate = limit;
        else if (kind == Move_kind::Jog)
            move.Rate = std::min(limit, Words['F'] * Unit);
        else if (After.Feed_mode == 930) // inverse time: the block lasts 1/F minutes
            move.Rate = std::min(limit, length * Words['F']);
        else
            move.Rate = std::min(limit, After.Feed);
        Steps.push_back({Step_kind::Move, move});
        std::copy(target, target + 3, After.Position);
    }

    void Add_line(const double target[3], Move_kind kind) {
        double length = 0;
        for (int i = 0; i < 3; ++i)
            length += (target[i] - After.Position[i]) * (target[i] - After.Position[i]);
        Add_move(target, kind, std::sqrt(length));
    }

    int Arc(const double target[3], bool clockwise);
    int Run(bool jog);
};

// G2/G3: Grbl's arc checks, then the arc cut into the chords Grbl plans.
int Block_reader::Arc(const double target[3], bool clockwise) {
    // First and second axis of the plane, ordered so that a positive angle is counter-clockwise:
    // XY for G17, ZX for G18, YZ for G19. The three indexes add up to 3, so for G18 the remaining
    // axis is 3 - 2 - 0 = 1, which is Y.
    const int a0 = After.Plane == 170 ? 0 : After.Plane == 180 ? 2 : 1;
    const int a1 = After.Plane == 170 ? 1 : After.Plane == 180 ? 0 : 2;
    const int linear = 3 - a0 - a1;
    Used |= Axis_bits;
    if ((Words.Present & Axis_bits) == 0)
        return No_axis_words;
    if (!Has_axis(a0) && !Has_axis(a1))
        return No_axis_words_in_plane;
    const double x = target[a0] - After.Position[a0], y = target[a1] - After.Position[a1];
    double i_offset = 0, j_offset = 0, radius = 0;
    if (Words.Has('R')) {
        Used |= Bit('R');
        radius = Words['R'] * Unit;
        if (x == 0 && y == 0)
            return Invalid_target;
        const double h2 = 4 * radius * radius - x * x - y * y;
        if (h2 < 0)
            return Arc_radius_error;
        // h tells how far the centre lies to the side of the chord's middle, and its sign which
        // side. From 0,0 to 10,10 with R10 clockwise, h2 is 400 - 200 = 200 and h is -1, which
        // puts the centre at 10,0; counter-clockwise it is 0,10. A negative R picks the other
        // side, the long way round.
        double h = -std::sqrt(h2) / std::hypot(x, y);
        if (!clockwise)
            h = -h;
        if (radius < 0) {
            h = -h;
            radius = -radius;
        }
        i_offset = 0.5 * (x - y * h);
        j_offset = 0.5 * (y + x * h);
    } else {
        const char letters[3] = {'I', 'J', 'K'};
        if (!Words.Has(letters[a0]) && !Words.Has(letters[a1]))
            return No_offsets_in_plane;
        Used |= Bit('I') | Bit('J') | Bit('K');
        i_offset = Words[letters[a0]] * Unit;
        j_offset = Words[letters[a1]] * Unit;
        radius = std::hypot(i_offset, j_offset);
        // Start and target must lie on nearly the same circle. A difference of 0.01 mm passes at a
        // radius of 20, where 0.02 is allowed, but not at a radius of 5, where it exceeds 0.005.
        const double delta = std::fabs(std::hypot(x - i_offset, y - j_offset) - radius);
        if (delta > 0.5 || (delta > 0.005 && delta > 0.001 * radius))
            return Invalid_target;
    }
    const double c0 = After.Position[a0] + i_offset, c1 = After.Position[a1] + j_offset;
    const double r0 = -i_offset, r1 = -j_offset;
    const double t0 = target[a0] - c0, t1 = target[a1] - c1;
    double travel = std::atan2(r0 * t1 - r1 * t0, r0 * t0 + r1 * t1);
    // The angle must have the sign of the direction. A target equal to the start gives about 0 and
    // becomes a full circle; the small margin keeps rounding from turning that circle into no turn
    // at all.
    if (clockwise && travel >= -5e-7)
        travel -= 2 * M_PI;
    else if (!clockwise && travel <= 5e-7)
        travel += 2 * M_PI;
    const double tolerance = Settings.Value(12);
    // Half of a chord whose middle strays from the arc by the tolerance, hence the half arc in the
    // division below. With radius 10 and $12 at 0.002 it is about 0.2; a full circle has a half
    // arc of 31.4 and gets 157 chords.
    const double chord = std::sqrt(tolerance * (2 * radius - tolerance));
    const int segments =
        std::max(1, static_cast<int>(std::floor(std::fabs(0.5 * travel * radius) / chord)));
    // Kept aside because Add_move changes After.Position with each chord; the centre, too, has to
    // be known before the loop.
    const double start_linear = After.Position[linear];
    const double arc_length = std::hypot(travel * radius, target[linear] - start_linear);
    for (int n = 1; n <= segments; ++n) {
        double point[3];
        if (n == segments)
            std::copy(target, target + 3, point);
        else {
            const double angle = travel * n / segments;
            point[a0] = c0 + r0 * std::cos(angle) - r1 * std::sin(angle);
            point[a1] = c1 + r0 * std::sin(angle) + r1 * std::cos(angle);
            point[linear] = start_linear + (target[linear] - start_linear) * n / segments;
        }
        Add_move(point, Move_kind::Feed, arc_length / segments);
    }
    return Status_ok;
}

// "$J=" allows only units, distance mode, G53, axis words, F and N.
int Check_jog(const Gcode_words &words) {
    for (int group = 0; group < Group_count; ++group) {
        const int command = words.Command[group];
        if (command < 0 || group == Group_units || group == Group_distance ||
            (group == Group_non_modal && command == 530))
            continue;
        return Invalid_jog_command;
    }
    if (words.Present & ~(Axis_bits | Bit('F') | Bit('N')))
        return Invalid_jog_command;
    return words.Has('F') ? Status_ok : Undefined_feed_rate;
}

// The modal groups that only set a mode.
struct Mode_field {
    Modal_group Group;
    int Gcode_state::*Field;
};
const Mode_field Mode_fields[] = {
    {Group_plane, &Gcode_state::Plane},
    {Group_distance, &Gcode_state::Distance},
    {Group_feed_mode, &Gcode_state::Feed_mode},
    {Group_units, &Gcode_state::Units},
    {Group_coordinates, &Gcode_state::Coordinates},
};

int Block_reader::Run(bool jog) {
    if (jog)
        if (const int status = Check_jog(Words))
            return status;
    // The modes come first, since units, distance, plane and coordinate system already apply to
    // the axis words of the same block.
    for (const Mode_field &mode : Mode_fields)
        if (Command(mode.Group) >= 0)
            After.*mode.Field = Command(mode.Group);
    Unit = After.Units == 200 ? Mm_per_inch : 1;
    if (Words.Has('N') && Words['N'] > Max_line_number)
        return Invalid_line_number;

    const int non_modal = Command(Group_non_modal);
    // G10, G28, G30 and G92 take the axis words themselves, so the words start no ordinary move,
    // and a motion command beside them would claim the same words twice.
    const bool axes_for_non_modal =
        non_modal == 100 || non_modal == 280 || non_modal == 300 || non_modal == 920;
    const bool has_axes = (Words.Present & Axis_bits) != 0;
    if (axes_for_non_modal && Command(Group_motion) >= 0)
        return Axis_command_conflict;
    if (jog)
        After.Motion = 10;
    else if (Command(Group_motion) >= 0)
        After.Motion = Command(Group_motion);
    const bool motion = jog || Command(Group_motion) >= 0 || (has_axes && !axes_for_non_modal);
    const bool feed_motion = motion && After.Motion != 0 && After.Motion != 800;

    // In inverse-time mode F belongs to one block and is not stored; Add_move reads it from the
    // words. Otherwise F10 under G20 is stored as 254 mm per minute, except for a jog.
    if (After.Feed_mode == 930) {
        if (feed_motion && !Words.Has('F'))
            return Undefined_feed_rate;
    } else if (Words.Has('F') && !jog)
        After.Feed = Words['F'] * Unit;
    if (Words.Has('S'))
        After.Speed = Words['S'];
    if (Words.Has('T'))
        After.Tool = static_cast<int>(Words['T']);

    if (non_modal == 40) {
        if (!Words.Has('P'))
            return Value_word_missing;
        Used |= Bit('P');
    }
    if (non_modal == 100) {
        if (!has_axes)
            return No_axis_words;
        if (!Words.Has('L') && !Words.Has('P'))
            return Value_word_missing;
        if (Words['P'] > 6)
            return Unsupported_coord_system;
        if (Words['L'] != 2 && Words['L'] != 20)
            return Unsupported_command;
        Used |= Bit('L') | Bit('P');
    }
    if (non_modal == 920 && !has_axes)
        return No_axis_words;
    if (axes_for_non_modal)
        Used |= Axis_bits;
    if (non_modal == 530 && After.Motion != 0 && After.Motion != 10)
        return G53_invalid_motion_mode;
    // Under G80 this also refuses the axis words of G10, G28, G30 and G92, not just those of
    // moves.
    if (After.Motion == 800 && has_axes)
        return Axis_words_exist;
    if (feed_motion && !jog && After.Feed_mode == 940 && After.Feed == 0)
        return Undefined_feed_rate;
    const bool arc = motion && (After.Motion == 20 || After.Motion == 30);
    if (arc && !has_axes)
        return No_axis_words;
    double target[3];
    Target(target, non_modal == 530);
    // A jog beyond the travel is refused with an error here; for other moves Grbl_machine raises
    // an alarm when it reaches the step.
    if (jog && Settings.Soft_limits() && Settings.Outside_travel(target))
        return Travel_exceeded;

    // The block runs, in Grbl's order of execution.
    if (Command(Group_spindle) >= 0)
        After.Spindle = Command(Group_spindle);
    // A new speed while the spindle is off adds no step and waits in After.Speed for M3 or M4. In
    // laser mode a speed change that comes with a move doesn't wait for the planner to empty;
    // switching the spindle does.
    if (After.Spindle != Before.Spindle || (After.Speed != Before.Speed && Before.Spindle != 50)) {
        if (After.Spindle != Before.Spindle || !(Settings.Laser_mode() && motion && has_axes))
            Steps.push_back({Step_kind::Sync});
        Steps.push_back({Step_kind::Spindle});
    }
    if (const int coolant = Command(Group_coolant); coolant >= 0) {
        // M7 and M8 add up, so each keeps what the other had switched on; M9 matches neither and
        // clears both.
        After.Mist = coolant == 70 || (coolant == 80 && Before.Mist);
        After.Flood = coolant == 80 || (coolant == 70 && Before.Flood);
        Steps.push_back({Step_kind::Sync});
        Steps.push_back({Step_kind::Coolant});
    }
    if (non_modal == 40) {
        Steps.push_back({Step_kind::Sync});
        Steps.push_back({Step_kind::Dwell, {}, Words['P'] * 1000.0});
    }
    if (non_modal == 100) {
        // P1 to P6 give the indexes 0 to 5. P0 or no P means the selected system, for G57 (570 -
        // 540) / 10 = 3.
        const int system =
            Words['P'] == 0 ? (After.Coordinates - 540) / 10 : static_cast<int>(Words['P']) - 1;
        // L2 stores the given offset. L20 finds the one that makes the current point read as
        // given: at 50 with a G92 of 5, X10 stores 35, and 50 - 35 - 5 is 10.
        for (int i = 0; i < 3; ++i)
            if (Has_axis(i))
                Coordinates.Systems[system][i] =
                    Words['L'] == 2 ? Axis(i) : Before.Position[i] - Before.G92[i] - Axis(i);
        Steps.push_back({Step_kind::Sync}); // Grbl empties the buffer before writing EEPROM
    }
    if (non_modal == 281 || non_modal == 301) {
        std::copy(Before.Position, Before.Position + 3,
                  non_modal == 281 ? Coordinates.G28 : Coordinates.G30);
        Steps.push_back({Step_kind::Sync});
    }
    if (non_modal == 920) {
        const double *system = Coordinates.Systems[(After.Coordinates - 540) / 10];
        for (int i = 0; i < 3; ++i)
            if (Has_axis(i))
                After.G92[i] = Before.Position[i] - system[i] - Axis(i);
    }
    if (non_modal == 921)
        std::fill(After.G92, After.G92 + 3, 0.0);
    if (non_modal == 280 || non_modal == 300) {
        if (has_axes)
            Add_line(target, Move_kind::Rapid);
        Add_line(non_modal == 280 ? Coordinates.G28 : Coordinates.G30, Move_kind::Rapid);
    } else if (arc) {
        // An arc can still fail after steps were added and coordinates changed; Interpret then
        // drops the steps and both working copies.
        if (const int status = Arc(target, After.Motion == 20))
            return status;
    } else if (motion && has_axes) {
        Used |= Axis_bits;
        Add_line(target, jog                 ? Move_kind::Jog
                         : After.Motion == 0 ? Move_kind::Rapid
                                             : Move_kind::Feed);
    }
    // Has to follow the motion, where the moves mark their letters. In G0 X1 P2 nothing takes the
    // P, so the block is refused.
    if (Words.Present & ~Used)
        return Unused_words;

    const int program = Command(Group_program);
    // An absent command is -1, so 0 really means M0. M1 is accepted but adds no step.
    if (program == 0) {
        Steps.push_back({Step_kind::Sync});
        Steps.push_back({Step_kind::Pause});
    } else if (program == 20 || program == 300) {
        Steps.push_back({Step_kind::Sync});
        Steps.push_back({Step_kind::Program_end});
        After.Motion = 10; // M2 / M30 bring back these modes
        After.Plane = 170;
        After.Distance = 900;
        After.Feed_mode = 940;
        After.Coordinates = 540;
        After.Spindle = 50;
        After.Flood = After.Mist = false;
    }
    return Status_ok;
}

} // namespace

Interpretation Interpret(std::string_view line, bool jog, Gcode_state &state,
                         Coordinate_data &coordinates, const Grbl_settings &settings) {
    Interpretation result;
    Gcode_words words;
    result.Status = Read_words(line, words);
    if (result.Status != Status_ok)
        return result;
    Gcode_state after = state;
    Coordinate_data new_coordinates = coordinates;
    Block_reader block{words, state, after, new_coordinates, settings, result.Steps};
    result.Status = block.Run(jog);
    if (result.Status != Status_ok) {
        result.Steps.clear();
        return result;
    }
    if (jog) { // a jog changes no mode, only where the machine will be
        // The position has to follow, or the next block would start from where the jog began.
        std::copy(after.Position, after.Position + 3, state.Position);
        return result;
    }
    state = after;
    coordinates = new_coordinates;
    return result;
}

void Work_offset(const Gcode_state &state, const Coordinate_data &coordinates, double out[3]) {
    const int system = (state.Coordinates - 540) / 10;
    for (int i = 0; i < 3; ++i)
        out[i] = coordinates.Systems[system][i] + state.G92[i];
}

std::string Modes_text(const Gcode_state &state) {
    const auto g = [](int code) {
        char text[32];
        if (code % 10)
            std::snprintf(text, sizeof text, " G%d.%d", code / 10, code % 10);
        else
            std::snprintf(text, sizeof text, " G%d", code / 10);
        return std::string(text);
    };
    // g puts a blank before each code, and substr drops the first one. The starting state gives
    // [GC:G0 G54 G17 G21 G90 G94 M5 M9 T0 F0 S0].
    std::string text = "[GC:" + g(state.Motion).substr(1) + g(state.Coordinates) + g(state.Plane) +
                       g(state.Units) + g(state.Distance) + g(state.Feed_mode);
    text += state.Spindle == 30 ? " M3" : state.Spindle == 40 ? " M4" : " M5";
    if (state.Mist)
        text += " M7";
    if (state.Flood)
        text += " M8";
    if (!state.Mist && !state.Flood)
        text += " M9";
    char tail[64];
    std::snprintf(tail, sizeof tail, " T%d F%.0f S%.0f]\r\n", state.Tool, state.Feed, state.Speed);
    return text + tail;
}

} // namespace tamvik::fake_grbl
