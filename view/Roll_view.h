// The roll view's state: zoom, the strip state rebuilt by every redraw, the scroll bar and
// where the five strips stand; and the five recorded strip pictures it shows.
#pragma once

#include "layout/Layout_parameters.h"
#include "layout/Piece_state.h"
#include "scales/Scales.h"
#include "settings/Reglages.h"
#include "view/Display_list.h"

#include <array>
#include <cstdint>

namespace tamvik {

inline constexpr int Picture_length = 16384; // nominal drawing units along one strip
inline constexpr int Picture_height = 400;   // drawing units across: 133 mm at 3 units/mm
// A strip picture records as far as this, so the last strip holds the rest of any roll.
inline constexpr int Picture_length_max = 1 << 30;
inline constexpr int Units_per_step = 4;   // drawing units per scroll bar unit
inline constexpr int Arrow_step = 10;      // scroll bar arrows and arrow keys: 40 units
inline constexpr double Zoom_smallest = 1; // zoom out stops here
inline constexpr double Zoom_largest = 24; // zoom in stops here: 8 times the default

// The zoom limit last said in the message list; said once until the zoom moves again.
enum class Zoom_limit { Aucune, Largest, Smallest };

struct Roll_view {
    double Facteur_zoom = 3.0; // drawing units per mm along the roll
    // Strip state, indexed as the strips are numbered (index 0 unused).
    std::array<bool, 6> Panneau_actif{};     // 1..5
    std::array<double, 6> Debut_panneau{};   // 2..5, mm along the roll; strip 1 begins at 0
    std::array<double, 5> Largeur_panneau{}; // 1..4, drawn length in drawing units
    int16_t Longueur_panneau = 0;            // nominal roll length per strip, mm
    int32_t Trou_courant = 0;                // index in List_GC_Finale of the hole being drawn
    int32_t Scroll_value = 0;                // scroll bar value, 0..Scroll_max(view)
    int16_t Dernier_defilement = 0;          // value reached by the last animated scroll
    uint32_t Glides = 0;                     // glides begun: only the last one goes on
    std::array<double, 6> Strip_left{};      // 1..5, left edge of each strip in the window
    double Roll_end = 0.0;                   // mm along the roll where its last hole ends
    double Window_width = 0.0;               // visible width in drawing units; 0 without a window
    Zoom_limit Limit_said = Zoom_limit::Aucune;
};

// The five strip pictures of the roll picture as recordings; index 0 is strip 1.
struct Roll_drawing {
    std::array<Display_list, 5> Panneaux{Display_list(Picture_length_max, Picture_height),
                                         Display_list(Picture_length_max, Picture_height),
                                         Display_list(Picture_length_max, Picture_height),
                                         Display_list(Picture_length_max, Picture_height),
                                         Display_list(Picture_length_max, Picture_height)};
    std::array<Surface *, 5> Surfaces() {
        return {&Panneaux[0], &Panneaux[1], &Panneaux[2], &Panneaux[3], &Panneaux[4]};
    }
};

// What a redraw reads, owned elsewhere: the cutting order, the last generation's
// parameters, the settings, the scale, the piece (marks, resume) and the job's progress.
struct Roll_sources {
    const List_GC_Finale_t &List_GC_Finale;
    const Layout_parameters &Parameters;
    const Reglages &Record;
    const Scale_record &Scale;
    const Piece_state &Piece;
    const bool &Punch_en_cours;
    const int32_t &Index_fait;
};

} // namespace tamvik
