/*
 * Sorts Grbl's reply lines into kinds and turns its error and alarm numbers into sentences for the
 * user. Read_reply gives the kind and the code, and the message functions look that code up in
 * tables whose index is the code itself. The tables hold untranslated literals, and Tr is applied
 * at each lookup, so the text follows the language in force at that moment. A code without an
 * entry gets a neutral text, never a failure.
 */
#include "machine/Grbl_codes.h"

#include "common/Translation.h"

#include <array>
#include <charconv>

namespace tamvik {

namespace {

// Grbl 1.1 error codes 1 to 38 (18 and 19 are unused), in our words.
constexpr std::array<std::string_view, 39> Erreurs = {
    "",
    // TRANSLATORS: what Grbl means by one of its error codes, said after "error N," of a
    // rejected line
    Tr_noop("a word of the line has no letter"),
    Tr_noop("a number is missing or badly written"),
    Tr_noop("unknown '$' command"),
    Tr_noop("a value that must be positive is negative"),
    Tr_noop("homing is not enabled in the settings"),
    Tr_noop("step pulse time must be more than 3 microseconds"),
    Tr_noop("settings memory read failed; defaults restored"),
    Tr_noop("this '$' command needs Grbl idle"),
    Tr_noop("G-code is locked out during an alarm or a jog"),
    Tr_noop("soft limits need homing enabled"),
    Tr_noop("line too long; it was not run"),
    Tr_noop("the '$' setting exceeds the maximum step rate"),
    Tr_noop("safety door opened"),
    Tr_noop("startup line or build info too long"),
    Tr_noop("jog target beyond the machine travel"),
    Tr_noop("jog command without '=' or with a forbidden G-code"),
    Tr_noop("laser mode needs PWM output"),
    "",
    "",
    Tr_noop("unsupported or invalid G-code command"),
    Tr_noop("two commands of the same modal group in one line"),
    Tr_noop("feed rate not set"),
    Tr_noop("the command needs a whole number"),
    Tr_noop("two commands in one line both need axis words"),
    Tr_noop("a word appears twice in the line"),
    Tr_noop("the command needs axis words and has none"),
    Tr_noop("line number out of range"),
    Tr_noop("the command lacks its P or L value"),
    Tr_noop("unsupported work coordinate system"),
    Tr_noop("G53 needs G0 or G1 motion mode"),
    Tr_noop("axis words left over while G80 is active"),
    Tr_noop("arc without axis words in the selected plane"),
    Tr_noop("the motion target is invalid"),
    Tr_noop("arc radius cannot be reached"),
    Tr_noop("arc offset word missing in the selected plane"),
    Tr_noop("words left over that no command uses"),
    Tr_noop("tool length offset on an axis it does not apply to"),
    Tr_noop("tool number too large"),
};

// The position in the table is the alarm number, so entry 0 is a blank that keeps alarm 1 at index
// 1. Inserting or removing a line shifts the meaning of every later alarm.
constexpr std::array<std::string_view, 11> Alarmes = {
    "",
    // TRANSLATORS: what Grbl means by one of its alarm codes, said after "Machine alarm N:"
    Tr_noop("hard limit reached; the position is likely lost, home again"),
    Tr_noop("the move goes beyond the machine travel (soft limit)"),
    Tr_noop("reset during a move; the position is likely lost"),
    Tr_noop("probe fail: not in the expected state at the start"),
    Tr_noop("probe fail: no contact within the travel"),
    Tr_noop("homing fail: reset during the homing cycle"),
    Tr_noop("homing fail: safety door opened during homing"),
    Tr_noop("homing fail: the limit switch stayed pressed after pulling off"),
    Tr_noop("homing fail: no limit switch found within the search distance"),
    Tr_noop("homing fail: the second switch of a dual axis was not found"),
};

// What to do after each alarm, in the order of the table above.
constexpr std::array<std::string_view, 11> Alarm_advice = {
    "",
    // TRANSLATORS: what to do after an alarm, said after "To go on:"; $H homes, $X unlocks
    Tr_noop("free the limit switch, then home ($H) or unlock ($X)"),
    Tr_noop("home ($H) or unlock ($X), then check the origin and the roll's width against the "
            "machine's travel"),
    Tr_noop("home ($H), or unlock ($X) if the head was not moved"),
    Tr_noop("unlock ($X) and check the probe"),
    Tr_noop("unlock ($X) and check the probe"),
    Tr_noop("home again ($H)"),
    Tr_noop("close the safety door, then home again ($H)"),
    Tr_noop("check the limit switches and the pull-off distance ($27), then home again ($H)"),
    Tr_noop("check the limit switches and the homing speeds ($24, $25), then home again ($H)"),
    Tr_noop("check the second limit switch of the axis, then home again ($H)"),
};

// Message_alarm_advice checks the code against Alarm_advice alone. The sizes compared are the
// declared ones, so a new alarm needs both numbers raised and a text added at the same place in
// each table.
static_assert(Alarm_advice.size() == Alarmes.size(), "what to do after every alarm");

// The entry of `code` in the user's language; the entries are literals, so data() ends each.
template <size_t N>
std::string_view Meaning(const std::array<std::string_view, N> &table, int code) {
    // The sign is tested before the cast, as a negative code would become a huge index. Blank
    // entries count as unknown: error 22 gives "feed rate not set", while 0, 18 and 19 give the
    // neutral text.
    if (code > 0 && static_cast<size_t>(code) < N && !table[static_cast<size_t>(code)].empty())
        return Tr(table[static_cast<size_t>(code)].data());
    return Tr("code unknown to Grbl 1.1");
}

// The caller must have checked that `line` starts with `prefix`, or the start pointer could pass
// the end. Reading stops at the first character that is not a digit, and without a readable number
// the code stays 0: "error:22" gives 22, "error:abc" gives 0, which Meaning reports as unknown.
int Code_after(std::string_view line, std::string_view prefix) {
    int code = 0;
    const char *first = line.data() + prefix.size();
    std::from_chars(first, line.data() + line.size(), code);
    return code;
}

} // namespace

std::string_view Grbl_error_meaning(int code) {
    return Meaning(Erreurs, code);
}
std::string_view Grbl_alarm_meaning(int code) {
    return Meaning(Alarmes, code);
}

// The number is printed beside the meaning, so a code absent from the table can still be
// identified by the user.
std::string Message_alarm(int code) {
    return Fill(Tr("Machine alarm %1: %2"), std::to_string(code), Grbl_alarm_meaning(code));
}

// A code outside the table has no advice to give and falls back to the plain message. Alarm 2, for
// example, gets the soft limit meaning followed by the advice to home or unlock and check the
// origin.
std::string Message_alarm_advice(int code) {
    if (code <= 0 || static_cast<size_t>(code) >= Alarm_advice.size())
        return Message_alarm(code);
    return Fill(Tr("Machine alarm %1: %2. To go on: %3"), std::to_string(code),
                Grbl_alarm_meaning(code), Tr(Alarm_advice[static_cast<size_t>(code)].data()));
}

std::string Message_rejection(std::string_view line, int code) {
    // TRANSLATORS: %1 is the G-code line Grbl refused, %2 its error code, %3 what it means
    return Fill(Tr("Grbl rejected %1 : error %2, %3"), line, std::to_string(code),
                Grbl_error_meaning(code));
}

// Trailing spaces and carriage returns are dropped first because "ok" is compared whole: "ok\r"
// must still count as Ok, while a longer word beginning with "ok" ends up as Other.
Reply_reading Read_reply(std::string_view line) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r'))
        line.remove_suffix(1);
    if (line == "ok")
        return {Reply_kind::Ok, 0};
    // The kind depends on the prefix alone, so an "error:" line with an unreadable number is still
    // an Error, with code 0.
    if (line.starts_with("error:"))
        return {Reply_kind::Error, Code_after(line, "error:")};
    if (line.starts_with("ALARM:"))
        return {Reply_kind::Alarm, Code_after(line, "ALARM:")};
    if (line.starts_with("Grbl "))
        return {Reply_kind::Banner, 0};
    // The default reading, Other with code 0, covers empty lines as well as reports and messages.
    return {};
}

} // namespace tamvik
