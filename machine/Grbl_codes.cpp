#include "machine/Grbl_codes.h"

#include <array>
#include <charconv>

namespace tamvik {

namespace {

// Grbl 1.1 error codes 1 to 38 (18 and 19 are unused), in our words.
constexpr std::array<std::string_view, 39> Erreurs = {
    "",
    "a word of the line has no letter",
    "a number is missing or badly written",
    "unknown '$' command",
    "a value that must be positive is negative",
    "homing is not enabled in the settings",
    "step pulse time must be more than 3 microseconds",
    "settings memory read failed; defaults restored",
    "this '$' command needs Grbl idle",
    "G-code is locked out during an alarm or a jog",
    "soft limits need homing enabled",
    "line too long; it was not run",
    "the '$' setting exceeds the maximum step rate",
    "safety door opened",
    "startup line or build info too long",
    "jog target beyond the machine travel",
    "jog command without '=' or with a forbidden G-code",
    "laser mode needs PWM output",
    "",
    "",
    "unsupported or invalid G-code command",
    "two commands of the same modal group in one line",
    "feed rate not set",
    "the command needs a whole number",
    "two commands in one line both need axis words",
    "a word appears twice in the line",
    "the command needs axis words and has none",
    "line number out of range",
    "the command lacks its P or L value",
    "unsupported work coordinate system",
    "G53 needs G0 or G1 motion mode",
    "axis words left over while G80 is active",
    "arc without axis words in the selected plane",
    "the motion target is invalid",
    "arc radius cannot be reached",
    "arc offset word missing in the selected plane",
    "words left over that no command uses",
    "tool length offset on an axis it does not apply to",
    "tool number too large",
};

constexpr std::array<std::string_view, 11> Alarmes = {
    "",
    "hard limit reached; the position is likely lost, home again",
    "the move goes beyond the machine travel (soft limit)",
    "reset during a move; the position is likely lost",
    "probe fail: not in the expected state at the start",
    "probe fail: no contact within the travel",
    "homing fail: reset during the homing cycle",
    "homing fail: safety door opened during homing",
    "homing fail: the limit switch stayed pressed after pulling off",
    "homing fail: no limit switch found within the search distance",
    "homing fail: the second switch of a dual axis was not found",
};

// What to do after each alarm, in the order of the table above.
constexpr std::array<std::string_view, 11> Conseils_alarme = {
    "",
    "free the limit switch, then home ($H) or unlock ($X)",
    "home ($H) or unlock ($X), then check the origin and the roll's width against the machine's "
    "travel",
    "home ($H), or unlock ($X) if the head was not moved",
    "unlock ($X) and check the probe",
    "unlock ($X) and check the probe",
    "home again ($H)",
    "close the safety door, then home again ($H)",
    "check the limit switches and the pull-off distance ($27), then home again ($H)",
    "check the limit switches and the homing speeds ($24, $25), then home again ($H)",
    "check the second limit switch of the axis, then home again ($H)",
};

static_assert(Conseils_alarme.size() == Alarmes.size(), "what to do after every alarm");

template <size_t N> std::string_view Sens(const std::array<std::string_view, N> &table, int code) {
    if (code > 0 && static_cast<size_t>(code) < N && !table[static_cast<size_t>(code)].empty())
        return table[static_cast<size_t>(code)];
    return "code unknown to Grbl 1.1";
}

int Code_apres(std::string_view line, std::string_view prefix) {
    int code = 0;
    const char *first = line.data() + prefix.size();
    std::from_chars(first, line.data() + line.size(), code);
    return code;
}

} // namespace

std::string_view Sens_erreur_grbl(int code) {
    return Sens(Erreurs, code);
}
std::string_view Sens_alarme_grbl(int code) {
    return Sens(Alarmes, code);
}

std::string Message_alarme(int code) {
    return "Machine alarm " + std::to_string(code) + ": " + std::string(Sens_alarme_grbl(code));
}

std::string Message_alarme_conseil(int code) {
    std::string text = Message_alarme(code);
    if (code > 0 && static_cast<size_t>(code) < Conseils_alarme.size())
        text += ". To go on: " + std::string(Conseils_alarme[static_cast<size_t>(code)]);
    return text;
}

std::string Message_rejet(std::string_view line, int code) {
    return "Grbl rejected " + std::string(line) + " : error " + std::to_string(code) + ", " +
           std::string(Sens_erreur_grbl(code));
}

Reponse_grbl_lue Lit_reponse(std::string_view line) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r'))
        line.remove_suffix(1);
    if (line == "ok")
        return {Genre_reponse::Ok, 0};
    if (line.starts_with("error:"))
        return {Genre_reponse::Erreur, Code_apres(line, "error:")};
    if (line.starts_with("ALARM:"))
        return {Genre_reponse::Alarme, Code_apres(line, "ALARM:")};
    if (line.starts_with("Grbl "))
        return {Genre_reponse::Banniere, 0};
    return {};
}

} // namespace tamvik
