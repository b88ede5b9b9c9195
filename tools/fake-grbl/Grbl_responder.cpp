/*
 * Answers a byte stream the way a Grbl board would, without simulating any motion. Receive acts on
 * real-time characters at once and gathers the rest in Line_; a line end sends the normalised text
 * to Answer_line, which hands "$" commands on to Answer_dollar. The flags, the settings and a
 * half-received line persist between calls, so a reply can depend on earlier bytes and a line may
 * arrive in pieces. G-code is judged by its first character alone.
 */
#include "tools/fake-grbl/Grbl_responder.h"

#include "common/Numbers.h"

#include <cctype>
#include <utility>

namespace tamvik::fake_grbl {

namespace {

// Grbl 1.1's settings in "$$" order, with its default values.
const std::pair<int, const char *> Default_settings[] = {
    {0, "10"},      {1, "25"},       {2, "0"},       {3, "0"},       {4, "0"},
    {5, "0"},       {6, "0"},        {10, "1"},      {11, "0.010"},  {12, "0.002"},
    {13, "0"},      {20, "0"},       {21, "0"},      {22, "0"},      {23, "0"},
    {24, "25.000"}, {25, "500.000"}, {26, "250"},    {27, "1.000"},  {30, "1000"},
    {31, "0"},      {32, "0"},       {100, "250.000"}, {101, "250.000"}, {102, "250.000"},
    {110, "500.000"}, {111, "500.000"}, {112, "500.000"}, {120, "10.000"}, {121, "10.000"},
    {122, "10.000"}, {130, "200.000"}, {131, "200.000"}, {132, "200.000"},
};

// Lets later code compare whole commands with ==: "$ h" and "$H" both become "$H". A value being
// stored in a setting goes through this too.
std::string Upper_without_blanks(std::string_view line) {
    std::string text;
    for (char c : line)
        if (c != ' ' && c != '\t')
            text += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

Grbl_responder::Grbl_responder(Responder_options options) : Options_(options) { Reset(); }

// Lines_ is left running, so the counts for Silent_after and Alarm_after span a reopened port. The
// soft reset in Receive does less: it keeps the settings.
void Grbl_responder::Reset() {
    Line_.clear();
    Alarm_ = Hold_ = Homing_ = false;
    Settings_.clear();
    for (const auto &[number, value] : Default_settings)
        Settings_[number] = value;
}

std::string Grbl_responder::Receive(std::string_view bytes) {
    std::string out;
    for (char c : bytes) {
        switch (c) {
        case 0x18: // soft reset: the line so far is dropped, the banner comes again
            Line_.clear();
            Alarm_ = Hold_ = false;
            out += Banner;
            break;
        case '?':
            // Alarm wins over hold when both flags are set. The report adds no line to the count,
            // so it still comes after the board has fallen silent.
            out += std::string("<") + (Alarm_ ? "Alarm" : Hold_ ? "Hold:0" : "Idle") +
                   "|MPos:0.000,0.000,0.000|FS:0,0>\r\n";
            break;
        case '!': Hold_ = true; break;
        case '~': Hold_ = false; break;
        case '\r':
        case '\n': {
            ++Lines_;
            // Line_ is emptied before the early exits below, so a line swallowed by silence or by
            // the alarm never runs into the next one. With CR LF, the LF ends a second, empty
            // line, which is counted too.
            std::string line = std::exchange(Line_, {});
            if (Options_.Silent_after >= 0 && Lines_ > Options_.Silent_after)
                break;
            if (Options_.Alarm_after >= 0 && Lines_ == Options_.Alarm_after) {
                Alarm_ = true;
                out += "ALARM:1\r\n[MSG:Reset to continue]\r\n";
                break;
            }
            out += Answer_line(Upper_without_blanks(line));
            break;
        }
        default: Line_ += c; break;
        }
    }
    return out;
}

// The order of the tests matters: an empty line and "$" commands are answered even in alarm,
// otherwise "$X" and "$H" could not clear it. Homing_ drops first and only a homing command raises
// it again.
std::string Grbl_responder::Answer_line(const std::string &line) {
    Homing_ = false;
    if (line.empty())
        return "ok\r\n";
    if (line[0] == '$')
        return Answer_dollar(line);
    if (Alarm_)
        return "error:9\r\n";
    if (!std::isalpha(static_cast<unsigned char>(line[0])))
        return "error:1\r\n";
    if (std::string_view("GMNXYZFSTPIJKRL").find(line[0]) == std::string_view::npos)
        return "error:20\r\n";
    return "ok\r\n";
}

std::string Grbl_responder::Answer_dollar(const std::string &line) {
    if (line == "$")
        return "[HLP:$$ $# $G $I $N $x=val $Nx=line $J=line $SLP $C $X $H ~ ! ? ctrl-x]\r\nok\r\n";
    if (line == "$$") {
        std::string listing;
        for (const auto &[number, value] : Settings_)
            listing += "$" + Coordinate_text(number) + "=" + value + "\r\n";
        return listing + "ok\r\n";
    }
    if (line == "$G")
        return "[GC:G0 G54 G17 G21 G90 G94 M5 M9 T0 F0 S0]\r\nok\r\n";
    if (line == "$I")
        return "[VER:1.1h.20190825:]\r\n[OPT:V,15,128]\r\nok\r\n";
    if (line == "$#")
        return "[G54:0.000,0.000,0.000]\r\n[G28:0.000,0.000,0.000]\r\n[TLO:0.000]\r\nok\r\n";
    if (line == "$N")
        return "$N0=\r\n$N1=\r\nok\r\n";
    if (line == "$C")
        return "[MSG:Enabled]\r\nok\r\n";
    if (line == "$X") {
        Alarm_ = false;
        return "[MSG:Caution: Unlocked]\r\nok\r\n";
    }
    if (line == "$H" || line == "$HX" || line == "$HY" || line == "$HZ") {
        Alarm_ = false;
        Homing_ = true;
        return "ok\r\n";
    }
    // Must come before the search for "=" below, which would take a jog for a setting.
    // "$J=G91X5F300" gets ok; without the F it gets error:22.
    if (line.starts_with("$J=")) {
        if (Alarm_)
            return "error:9\r\n";
        return line.find('F') == std::string::npos ? "error:22\r\n" : "ok\r\n";
    }
    const size_t equals = line.find('=');
    if (equals != std::string::npos) {
        // For "$110=600", equals is 4, so "110" is the key and "600" is kept as text, to be listed
        // as it was sent. Only numbers already in the map are accepted; equals at 1 means no
        // number was given.
        const auto it = Settings_.find(static_cast<int>(Leading_number(line.substr(1, equals - 1))));
        if (it == Settings_.end() || equals == 1)
            return "error:3\r\n";
        it->second = line.substr(equals + 1);
        return "ok\r\n";
    }
    return "error:3\r\n";
}

} // namespace tamvik::fake_grbl
