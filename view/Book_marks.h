// The places a scan of a book found worth a look, marked over the roll view as the head's
// mark is: a damaged hole or a patch on no track, at its place along the roll (the time of
// the notes there) and across it, drawn over the strips the window shows.
#pragma once

#include "view/Roll_view.h"

#include <optional>
#include <span>

namespace tamvik {

struct Book_mark {
    double Ms = 0;        // its place along the roll as a time of the piece
    double X = 0;         // mm across the roll from its border
    bool Damaged = false; // a damaged hole; else a patch on no track
};

// Half the side of a mark's square, drawing units.
inline constexpr double Demi_cote_marque_livre = 8;

// A point of the window in drawing units: x from its left edge as the strips are placed
// for the scroll value, y downwards as on the strips.
struct Window_point {
    double x, y;
};

// The mark's centre in the window; none off the roll last drawn.
std::optional<Window_point> Book_mark_place(const Roll_view &view, const Roll_sources &in,
                                            const Book_mark &mark);

// Draws each mark whose square meets the window range [x0, x1) onto `target`, a square
// outline in its colour round its place. Called by the roll view widget after the strips.
void Dessine_marques_livre(const Roll_view &view, const Roll_sources &in,
                           std::span<const Book_mark> marks, Surface &target, double x0, double x1);

} // namespace tamvik
