// The state of the serial link to Grbl and of the console, as the main window shows it:
// the hand-over flags between the receive handler and the waits, the indicator, the menu.
#pragma once

#include "machine/Compte_reponses.h"
#include "platform/Clock.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tamvik {

struct Indicator_colour {
    int R = 0, G = 0, B = 0;
    bool operator==(const Indicator_colour &) const = default;
};
inline constexpr Indicator_colour Vert_vif{0, 255, 0};
inline constexpr Indicator_colour Rouge_vif{255, 0, 0};
inline constexpr Indicator_colour Jaune_vif{255, 255, 0};
inline constexpr Indicator_colour Orange_vif{255, 140, 0}; // a board answered, not Grbl

// A timer of the program's clock (the detection time-out, the job's Timer3): its id
// while it runs.
struct Detection_timer_state {
    bool Enabled = false;
    int32_t Interval_ms = 2500;
    Clock::Timer_id Id = 0;
};

struct Link_state {
    bool Connecte = false;
    std::string Reponse_grbl;
    bool Donnee_recue = false;
    bool Ok_recu = false;
    bool Delai_ecoule = false;
    bool Recherche_port = false;
    bool Simulation_active = false;
    Detection_timer_state Detection_timer;
    Compte_reponses Reponses; // Grbl's replies counted against the lines written

    bool Grbl_repond = false; // Grbl answered the detection on the open port

    // What the main window shows: the connection indicator.
    Indicator_colour Link_indicator = Rouge_vif;

    // The console: its text, whether it is greyed (a sent command), and the key state.
    std::string Console_text = "Grbl command";
    bool Console_greyed = false;
    bool Non_connecte_dit = false; // "Machine not connected" said since the link was last up
    bool Commande_envoyee = false;
    bool Laser_allume = false;
    std::vector<std::string> Liste_commentaires_grbl;

    // How long a sent command may go without its acknowledgement (a homing cycle fits).
    int Delai_reponse_s = 60;
};

// The indicator's colour for the link's state: yellow while simulating, green once Grbl
// answered, orange for an open port whose board is not Grbl, red with no port open.
inline Indicator_colour Couleur_indicateur(const Link_state &state) {
    return state.Simulation_active ? Jaune_vif
           : state.Grbl_repond     ? Vert_vif
           : state.Connecte        ? Orange_vif
                                   : Rouge_vif;
}

} // namespace tamvik
