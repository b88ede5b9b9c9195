// The numbers Grbl 1.1 prints in "error:N" and "ALARM:N", and its fixed texts.
#pragma once

namespace tamvik::fake_grbl {

// The values are sent to the host as digits, so they can't be renumbered. Zero must stay the
// success value, because callers test a status as true or false.
enum Status : int {
    Status_ok = 0,
    Expected_command_letter = 1,
    Bad_number_format = 2,
    Invalid_statement = 3,
    Negative_value = 4,
    Setting_disabled = 5,
    Step_pulse_min = 6,
    Idle_error = 8,
    System_gc_lock = 9,
    Soft_limit_error = 10,
    Line_overflow = 11,
    Max_step_rate_exceeded = 12,
    Travel_exceeded = 15,
    Invalid_jog_command = 16,
    Unsupported_command = 20,
    Modal_group_violation = 21,
    Undefined_feed_rate = 22,
    Command_value_not_integer = 23,
    Axis_command_conflict = 24,
    Word_repeated = 25,
    No_axis_words = 26,
    Invalid_line_number = 27,
    Value_word_missing = 28,
    Unsupported_coord_system = 29,
    G53_invalid_motion_mode = 30,
    Axis_words_exist = 31,
    No_axis_words_in_plane = 32,
    Invalid_target = 33,
    Arc_radius_error = 34,
    No_offsets_in_plane = 35,
    Unused_words = 36,
    Max_value_exceeded = 38,
};

// Zero is left out on purpose of use: Soft_reset and Homing_end take an alarm code of 0 to mean
// that there is no alarm.
enum Alarm : int {
    Hard_limit = 1,
    Soft_limit = 2,
    Abort_cycle = 3,
    Homing_fail_reset = 6,
    Homing_fail_door = 7,
    Homing_fail_approach = 9,
};

// The leading line break puts the banner on a line of its own, whatever was sent before it.
inline constexpr const char *Banner = "\r\nGrbl 1.1h ['$' for help]\r\n";
inline constexpr const char *Unlock_message = "[MSG:'$H'|'$X' to unlock]\r\n";

} // namespace tamvik::fake_grbl
