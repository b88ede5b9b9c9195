// The state of the serial link to Grbl and of the console, as the main window shows it:
// the hand-over flags between the receive handler and the waits, the indicator, the menu.
#pragma once

#include "common/Translation.h"
#include "machine/Reply_counts.h"
#include "platform/Clock.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tamvik {

struct Indicator_colour {
    int R = 0, G = 0, B = 0;
    bool operator==(const Indicator_colour &) const = default;
};
inline constexpr Indicator_colour Bright_green{0, 255, 0};
inline constexpr Indicator_colour Bright_red{255, 0, 0};
inline constexpr Indicator_colour Bright_yellow{255, 255, 0};
inline constexpr Indicator_colour Bright_orange{255, 140, 0};  // a board answered, not Grbl
inline constexpr Indicator_colour Bright_magenta{255, 0, 255}; // Grbl in alarm

// A timer of the program's clock (the detection time-out, the job's Painting_timer): its id
// while it runs.
struct Detection_timer_state {
    bool Enabled = false;
    int32_t Interval_ms = 2500;
    Clock::Timer_id Id = 0;
};

struct Link_state {
    bool Connecte = false;
    bool Delai_ecoule = false;
    bool Recherche_port = false;
    bool Simulation_active = false;
    Detection_timer_state Detection_timer;
    Reply_counts Reponses; // Grbl's replies counted against the lines written

    bool Grbl_answers = false; // Grbl answered the detection on the open port

    // What the main window shows: the connection indicator.
    Indicator_colour Link_indicator = Bright_red;

    // The console: its text, whether it is greyed (a sent command), and the key state.
    // TRANSLATORS: the console's text before the user types a Grbl command into it
    std::string Console_text = Tr("Grbl command");
    bool Console_greyed = false;
    bool Not_connected_said = false; // "Machine not connected" said since the link was last up
    bool Commande_envoyee = false;
    bool Laser_allume = false;
    std::vector<std::string> Liste_commentaires_grbl;

    // How long Grbl may print nothing while its status is asked before it counts as gone:
    // a busy Grbl withholds a reply for minutes, but answers every status query at once.
    int Silence_max_ms = 5000;
    // How long Grbl may report itself idle with a line unanswered: it holds nothing that
    // would keep the reply back, so the line never reached it whole.
    int Idle_max_ms = 30000;
};

// The indicator's colour for the link's state: yellow while simulating, magenta while Grbl
// reports an alarm, green once Grbl answered, orange for an open port whose board is not
// Grbl, red with no port open.
inline Indicator_colour Indicator_colour_of(const Link_state &state) {
    return state.Simulation_active                                         ? Bright_yellow
           : state.Grbl_answers && state.Reponses.Machine.State == "Alarm" ? Bright_magenta
           : state.Grbl_answers                                            ? Bright_green
           : state.Connecte                                                ? Bright_orange
                                                                           : Bright_red;
}

} // namespace tamvik
