// A fake-grbl board on a fake clock: bytes in, what it printed out.
#pragma once

#include "tools/fake-grbl/Grbl_machine.h"

#include <string>
#include <string_view>

namespace tamvik::fake_grbl::test {

struct Board {
    Grbl_machine Grbl;
    const double Restart_ms;
    explicit Board(const Machine_options &options = {}, const Grbl_settings &settings = {})
        : Grbl(options, settings), Restart_ms(options.Restart_ms) {
        Grbl.Power_up(true);
        Grbl.Take_output();
        Grbl.Take_log();
    }
    std::string Send(std::string_view bytes) {
        Grbl.Receive(bytes);
        return Grbl.Take_output();
    }
    std::string At(double ms) {
        Grbl.Advance_to(ms);
        return Grbl.Take_output();
    }
    // Sends bytes that reset the board and lets its restart end: all it printed.
    std::string Reset(std::string_view bytes = "\x18") {
        std::string printed = Send(bytes);
        return printed + At(Grbl.Now_ms() + Restart_ms);
    }
};

inline Machine_options Timed(size_t blocks = 15) {
    Machine_options options;
    options.Timed_motion = true;
    options.Planner_blocks = blocks;
    return options;
}

inline std::string Reset_banner(bool locked) {
    return std::string(Banner) + (locked ? Unlock_message : "");
}

} // namespace tamvik::fake_grbl::test
