// Where the machine's head is, in the work coordinates of the G-code (the job's origin
// line makes Y the millimetres along the roll and X the track's X), as Grbl last reported it.
#pragma once

#include "machine/Link_state.h"

#include <optional>

namespace tamvik {

struct Work_xy {
    double X = 0, Y = 0;
    friend bool operator==(const Work_xy &, const Work_xy &) = default;
};

// The head's last reported work position while the link is up and not simulating; nullopt
// before Grbl reported one. Read by the status bar and the head's mark on the roll.
inline std::optional<Work_xy> Head_position(const Link_state &link) {
    const Grbl_status &machine = link.Reponses.Machine;
    if (!link.Connecte || link.Simulation_active || !machine.Position_known)
        return std::nullopt;
    return Work_xy{machine.Work_position(0), machine.Work_position(1)};
}

} // namespace tamvik
