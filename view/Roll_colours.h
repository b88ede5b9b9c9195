// The colours of the roll view: cardboard, holes by state, outlines, tool travel, marks,
// the machine's head, the colour of the window beyond the roll's end, and the places a
// scan of the book found worth a look.
#pragma once

#include "platform/Surface.h"

namespace tamvik {

inline constexpr Colour Couleur_fond{216, 181, 141}; // strip background (cardboard)
inline constexpr Colour Couleur_trou{184, 208, 231}; // hole inside the marked stretch
inline constexpr Colour Couleur_trou_blanc{255, 255,
                                           255}; // outside the stretch, or an earlier resume file
inline constexpr Colour Couleur_trou_fait{163, 73, 164};   // done by the running punch job
inline constexpr Colour Couleur_contour{133, 91, 46};      // outline of every hole
inline constexpr Colour Couleur_deplacement{0, 128, 255};  // tool travel
inline constexpr Colour Couleur_marque{255, 0, 0};         // start (dotted) and end (solid) mark
inline constexpr Colour Couleur_tete{0, 160, 0};           // where the machine's head stands
inline constexpr Colour Couleur_hors_bande{128, 128, 128}; // the window beyond the roll's end
inline constexpr Colour Couleur_trou_abime{220, 0, 120};   // a hole the scan found damaged
inline constexpr Colour Couleur_hors_piste{255, 120, 0};   // a patch the scan found on no track

} // namespace tamvik
