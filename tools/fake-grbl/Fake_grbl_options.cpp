/*
 * Turns the command line of the simulated Grbl board into a Fake_grbl_options and holds the help
 * text. Parse_options walks the arguments once and writes each result where it is used: the
 * program's own options, the machine's behaviour and faults, or Grbl's numbered settings. Numbers
 * pass through Read, and settings go through Store, which can refuse a value. The first bad
 * argument ends the parse with a message for the caller to print.
 */
#include "tools/fake-grbl/Fake_grbl_options.h"

#include <charconv>
#include <string_view>

namespace tamvik::fake_grbl {

// The defaults and ranges quoted here are plain text, not taken from the code, so a changed
// default or limit has to be changed here as well.
const char *const Usage =
    "Usage: fake-grbl [OPTIONS]\n"
    "A Grbl 1.1 board on a pseudo-terminal; the first output line is its device path.\n"
    "It answers every line with one ok or error:N, acts on the real-time bytes at once\n"
    "(? ! ~ Ctrl-X, 0x84 door, 0x85 jog cancel, 0x90-0xA1 overrides), keeps settings,\n"
    "modes, alarms and a planner. Its machine has homing on ($22=1).\n"
    "Motion:\n"
    "  --motion FACTOR        moves, dwells and the door's spindle restart take their time,\n"
    "                         FACTOR times faster than the real machine (1: real time);\n"
    "                         without it they take no time\n"
    "  --planner-blocks N     blocks the planner holds (default 15, as Grbl 1.1); a motion line\n"
    "                         is answered once its block is in the planner\n"
    "  --rapid MM_PER_MIN     max rate of every axis, the rapid rate ($110-$112, default 500)\n"
    "  --homing MS            a homing cycle takes MS of machine time (default 0)\n"
    "  --restart MS           a reset takes MS of machine time (default 5): every byte that\n"
    "                         arrives before its banner is lost, as Grbl empties its input\n"
    "  --homing-disabled      homing off ($22=0): \"$H\" gives error:5\n"
    "  --laser-mode           laser mode on ($32=1); off by default, as Grbl 1.1 ships\n"
    "  --report-buffers       status reports carry the planner's free blocks ($10=3)\n"
    "  --no-single-axis-homing  \"$HX\", \"$HY\", \"$HZ\" give error:3, as a default Grbl build\n"
    "  --homing-lock          power-up in alarm, \"[MSG:'$H'|'$X' to unlock]\" after the banner\n"
    "  --soft-limit-y MM      soft limits on ($20=1), Y travel MM ($131): a move that takes the\n"
    "                         machine Y further than MM from its origin raises ALARM:2\n"
    "Faults:\n"
    "  --delay MS             wait MS before each reply\n"
    "  --boot MS              banner MS after the port is opened (default 50)\n"
    "  --no-banner            print no banner when the port is opened (only after Ctrl-X)\n"
    "  --silent               never answer anything\n"
    "  --silent-after N       answer the first N lines, then nothing at all\n"
    "  --alarm-after N        a limit switch trips as line N is read: ALARM:1, no reply to\n"
    "                         line N, nothing taken but Ctrl-X and ?; then every G-code line\n"
    "                         gets error:9 until $X or $H\n"
    "  --alarm-code C         the alarm of --alarm-after: 1 hard limit (default), 2 soft limit\n"
    "  --homing-fail C        every homing cycle ends in ALARM:C (6 to 9), then a reset\n"
    "  --unplug-after N       close the terminal when line N arrives (a pulled plug)\n"
    "Output:\n"
    "  --log FILE             write each line received to FILE as \"> line\", each real-time\n"
    "                         or dropped byte as \"* 0xNN what\", alarms, resets and the\n"
    "                         planner running dry as \"# note\"; flushed at once\n"
    "  -v, --verbose          show the traffic on standard error\n"
    "  -h, --help             this text\n"
    "      --version          print the version and exit\n";

namespace {

// Accepts a text only when all of it is one number of the field's type and not negative. "15x"
// stops before the "x" and is refused, and so is "2.5" for an integer field. The last comparison
// also turns away "nan", which from_chars accepts for floating-point fields. On failure `value`
// may already be overwritten, for instance with a negative number.
template <typename Number> bool Read(std::string_view text, Number &value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && value >= 0;
}

} // namespace

// On false `error` names the argument and `options` may be partly filled, so the caller should not
// use it. Options apply from left to right: a repeated one overwrites the earlier value, and
// --help or --version does not stop the checking of what follows.
bool Parse_options(int argc, const char *const *argv, Fake_grbl_options &options,
                   std::string &error) {
    Machine_options &machine = options.Machine;
    // Settings are changed with Store rather than by direct assignment. Its status is checked
    // wherever the number comes from the command line; the fixed values for $22, $32 and $10 are
    // stored without a check. For --soft-limit-y the travel is stored first, and the limits are
    // switched on only if it was accepted.
    Grbl_settings &settings = options.Settings;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // The option's value: the next argument read as a non-negative number.
        const auto value = [&](auto &field) {
            // `i` moves on only after the value has been read, so a missing or bad value leaves it
            // on the option. `++i > 0` is always true here and merely lets the step stand inside
            // the condition.
            return i + 1 < argc && Read(argv[i + 1], field) && ++i > 0;
        };
        // Holding places for values that need a range check, a cast or Store before they reach
        // their field.
        double real = 0;
        long count = 0;
        bool ok = true;
        if (arg == "--motion") {
            // Zero passes Read but not this check: the main loop divides by the factor to turn
            // machine time into real time.
            ok = value(options.Speed_factor) && options.Speed_factor > 0;
            machine.Timed_motion = true;
        } else if (arg == "--planner-blocks") {
            // The limit is tested on the long, before the cast. A value outside 1 to 255 is still
            // assigned on the next line, but the parse then ends with false.
            ok = value(count) && count >= 1 && count <= 255;
            machine.Planner_blocks = static_cast<size_t>(count);
        } else if (arg == "--rapid") {
            ok = value(real) && real > 0;
            // Gives $110, $111 and $112 the same rate. `ok` in the condition skips the loop after
            // a bad number and stops it at the first axis whose rate is refused.
            for (int axis = 110; ok && axis <= 112; ++axis)
                ok = settings.Store(axis, real) == Status_ok; // Grbl's step-rate limit applies
        } else if (arg == "--homing")
            ok = value(machine.Homing_ms);
        else if (arg == "--restart")
            ok = value(machine.Restart_ms);
        else if (arg == "--homing-disabled")
            settings.Store(22, 0);
        else if (arg == "--laser-mode")
            settings.Store(32, 1);
        else if (arg == "--report-buffers")
            settings.Store(10, 3);
        else if (arg == "--no-single-axis-homing")
            machine.Single_axis_homing = false;
        else if (arg == "--homing-lock")
            machine.Homing_lock = true;
        else if (arg == "--soft-limit-y")
            ok = value(real) && settings.Store(131, real) == Status_ok &&
                 settings.Store(20, 1) == Status_ok;
        else if (arg == "--delay")
            ok = value(options.Delay_ms);
        else if (arg == "--boot")
            ok = value(options.Boot_ms);
        else if (arg == "--no-banner")
            options.Banner_on_open = false;
        else if (arg == "--silent") {
            // The same limit as --silent-after 0, and the opening banner is switched off as well.
            // A --silent-after further along the command line would replace the limit but not
            // bring the banner back.
            machine.Silent_after = 0;
            options.Banner_on_open = false;
        } else if (arg == "--silent-after")
            ok = value(machine.Silent_after);
        else if (arg == "--alarm-after")
            ok = value(machine.Alarm_after) && machine.Alarm_after >= 1;
        else if (arg == "--alarm-code")
            ok = value(machine.Alarm_code) &&
                 (machine.Alarm_code == Hard_limit || machine.Alarm_code == Soft_limit);
        else if (arg == "--homing-fail")
            ok = value(machine.Homing_fail) && machine.Homing_fail >= 6 && machine.Homing_fail <= 9;
        else if (arg == "--unplug-after")
            ok = value(options.Unplug_after);
        else if (arg == "--log") {
            // A path is no number, so `value` cannot read it. An empty path is refused, because
            // the main program takes an empty Log_path to mean that no log is wanted. Anything
            // else is taken as the path, even a word that begins with a dash.
            ok = i + 1 < argc && argv[i + 1][0] != 0;
            if (ok)
                options.Log_path = argv[++i];
        } else if (arg == "-v" || arg == "--verbose")
            options.Verbose = true;
        else if (arg == "-h" || arg == "--help")
            options.Help = true;
        else if (arg == "--version")
            options.Version = true;
        else
            ok = false;
        // Every branch reports through `ok`, so a missing value, a number out of range, a refused
        // setting and an unknown option all end here. `arg` still refers to the option, not its
        // value: "--rapid 0" gives "bad argument '--rapid'".
        if (!ok) {
            error = "bad argument '" + std::string(arg) + "'";
            return false;
        }
    }
    return true;
}

} // namespace tamvik::fake_grbl
