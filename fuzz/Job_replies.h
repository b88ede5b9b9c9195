// The reply script of fuzz_job: each input byte picks a piece of what a Grbl board may
// send (replies, alarms, status reports, banners, fragments, garbage) or a step of the
// board (wait for the next line, let time pass, pull the plug). Shared with its seeds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tamvik::fuzz {

enum class Step { Bytes, Next_line, Wait, Unplug };

struct Script_piece {
    Step Kind;
    std::string Bytes; // for Step::Bytes
};

// The table the bytes index (byte % its size).
inline const std::vector<Script_piece> &Script_table() {
    static const std::vector<Script_piece> table = {
        {Step::Next_line, ""},
        {Step::Bytes, "ok\r\n"},
        {Step::Bytes, "ok\r\n"},
        {Step::Bytes, "ok\r\n"},
        {Step::Bytes, "error:"},
        {Step::Bytes, "9"},
        {Step::Bytes, "20\r\n"},
        {Step::Bytes, "ALARM:"},
        {Step::Bytes, "1\r\n"},
        {Step::Bytes, "\r\n"},
        {Step::Bytes, "o"},
        {Step::Bytes, "k"},
        {Step::Bytes, "\r"},
        {Step::Bytes, "\n"},
        {Step::Bytes, "<Idle|MPos:0.000,0.000,0.000|FS:0,0>\r\n"},
        {Step::Bytes, "<Run|MPos:1.000,2.000,0.000|FS:800,1000|WCO:0.000,0.000,0.000>\r\n"},
        {Step::Bytes, "Grbl 1.1h ['$' for help]\r\n"},
        {Step::Bytes, "[MSG:'$H'|'$X' to unlock]\r\n"},
        {Step::Bytes, "[MSG:Caution: Unlocked]\r\n"},
        {Step::Bytes, "[GC:G0 G54 G17 G21 G90 G94 M5 M9 T0 F0 S0]\r\n"},
        {Step::Bytes, "$110=500.000\r\n"},
        {Step::Bytes, std::string("\x00\xff\x80 ~!?\x18", 8)},
        {Step::Bytes, "okok"},
        {Step::Bytes, "error:99\r\n"},
        {Step::Bytes, std::string(300, 'x')},
        {Step::Wait, ""},
        {Step::Wait, ""},
        {Step::Unplug, ""},
    };
    return table;
}

} // namespace tamvik::fuzz
