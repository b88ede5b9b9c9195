/*
 * Turns scroll, zoom, key and mouse input into changes of the view state and the piece's marks,
 * then has the strips placed or redrawn. Scroll input is clamped and either placed at once or,
 * during a job, handed to a glide running on the wait loop. Zoom changes scale the scroll value or
 * leave it, then redraw before placing, since placement reads the strip lengths the redraw leaves.
 * Mark changes redraw the roll and ask the window for a new generation through a hook.
 */
#include "view/Roll_view_handlers.h"

#include "common/Numbers.h"
#include "common/Translation.h"
#include "common/Waits.h"
#include "view/Dessine_carton.h"
#include "view/Roll_window.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace tamvik {

namespace {

constexpr int Glide_step_max = 40; // the glide shows at most the last 40 steps
constexpr int Glide_wait_ms = 10;

// P is in drawing units, so callers multiply a scroll value by Units_per_step first. The hook is
// tested because calling an empty std::function throws.
void Place(Roll_view_context &ctx, double P) {
    Place_strips(ctx.View, P);
    if (ctx.Hooks.Panneaux_deplaces)
        ctx.Hooks.Panneaux_deplaces();
}

// Sets a new zoom and scales the scroll value with it, so the same place of the roll stays
// at the left edge; the redraw keeps it within the new range.
void Zoom_to(Roll_view_context &ctx, double zoom) {
    Roll_view &view = ctx.View;
    // Must run before Facteur_zoom is replaced, as it needs the old zoom: value 90 at zoom 3
    // becomes 120 at zoom 4, both 120 mm along the roll.
    view.Scroll_value = std::max(Round_to_int32(view.Scroll_value * zoom / view.Facteur_zoom), 0);
    view.Facteur_zoom = zoom;
    view.Limit_said = Zoom_limit::Aucune;
}

// Says once that the zoom stops at this limit; again only after the zoom has moved.
void Say_limit(Roll_view_context &ctx, Zoom_limit limit) {
    if (ctx.View.Limit_said == limit)
        return;
    ctx.View.Limit_said = limit;
    ctx.Messages.Append_line(
        limit == Zoom_limit::Largest
            ? Fill(Tr("The view cannot zoom in further: %1 is its largest zoom"),
                   Coordinate_text(Zoom_largest))
            : Fill(Tr("The view cannot zoom out further: %1 is its smallest zoom"),
                   Coordinate_text(Zoom_smallest)));
}

// What a mark click says: where the mark stands and what it does.
std::string Message_mark(Roll_view_context &ctx, bool fin, double mm) {
    const std::string metres = Fixed_pattern(mm / 1000, 1, 2, ctx.Locale.Decimal_separator());
    return Fill(fin ? Tr("End mark at %1 m: only the roll between the start and end marks is "
                         "generated, punched and played; Delete clears the marks")
                    : Tr("Start mark at %1 m: only the roll between the start and end marks is "
                         "generated, punched and played; Delete clears the marks"),
                metres);
}

// The redraw goes first: it may lower the scroll value and renews the strip lengths, and the
// placement reads both.
void Redraw_and_place(Roll_view_context &ctx) {
    Redessine(ctx);
    Place(ctx, Units_per_step * double(ctx.View.Scroll_value));
}

// The view glides to scroll value V from the last value a glide reached, a step every
// 10 ms; a newer value or glide ends it, and the newer glide goes on from there.
Task<void> Glide(Roll_view_context &ctx, int32_t V, uint32_t numero) {
    Roll_view &view = ctx.View;
    int32_t d = std::abs(V - view.Dernier_defilement);
    const int32_t direction = V >= view.Dernier_defilement ? 1 : -1;
    d = std::min(d, Glide_step_max);
    for (int32_t k = 0; k <= d; ++k) {
        // Counts the remaining distance down to 0. From 0 to 100 the distance is cut to 40, so the
        // view jumps to 60 and steps up to 100; from 30 to 10 it steps down through all 20.
        Place(ctx, Units_per_step * double(V - (d - k) * direction));
        co_await ctx.Loop.Sleep(Glide_wait_ms);
        // Both tests are needed. A redraw or zoom can change the value without starting a glide,
        // and a value that moved away and came back is told apart only by the glide's number.
        if (view.Scroll_value != V || view.Glides != numero)
            co_return;
    }
    // Set only when a glide has run to its end; one cut short leaves the former value, from which
    // the next glide measures its distance.
    view.Dernier_defilement = static_cast<int16_t>(V);
}

} // namespace

void Redessine(Roll_view_context &ctx) {
    Dessine_carton(ctx.View, ctx.Drawing.Surfaces(), ctx.Sources);
    // Follows the drawing because Scroll_max depends on the roll's end. The value is written
    // directly, so Scroll_changed does not run and no glide starts here.
    ctx.View.Scroll_value = std::min(ctx.View.Scroll_value, Scroll_max(ctx.View));
    if (ctx.Hooks.Panneaux_deplaces)
        ctx.Hooks.Panneaux_deplaces();
}

void Scroll_changed(Roll_view_context &ctx) {
    Roll_view &view = ctx.View;
    if (!ctx.Job_actif) {
        Place(ctx, Units_per_step * double(view.Scroll_value));
        return;
    }
    // Raising the counter makes a glide still under way stop when it next wakes, so two never move
    // the strips against each other.
    ctx.Loop.Spawn(Glide(ctx, view.Scroll_value, ++view.Glides));
}

void Set_scroll(Roll_view_context &ctx, int32_t value) {
    value = std::clamp(value, 0, Scroll_max(ctx.View));
    // An unchanged value places nothing, which is why the zoom commands call Redraw_and_place
    // instead of relying on this.
    if (value == ctx.View.Scroll_value)
        return;
    ctx.View.Scroll_value = value;
    Scroll_changed(ctx);
}

void Set_window_width(Roll_view_context &ctx, double units) {
    ctx.View.Window_width = std::max(units, 0.0);
    // Setting the same value again applies the new range. With a band of 3000 units, widening the
    // window from 1000 to 1400 lowers the maximum from 500 to 400, so a value of 500 becomes 400.
    Set_scroll(ctx, ctx.View.Scroll_value);
}

// The zoom is taken as given, without the limits of the click handlers. It must be above 0, since
// later scaling and clicks divide by it.
void Set_zoom(Roll_view_context &ctx, double zoom) {
    Zoom_to(ctx, zoom);
    Redraw_and_place(ctx);
}

void Zoom_in_Click(Roll_view_context &ctx) {
    if (ctx.Lecture_en_cours)
        return;
    if (ctx.View.Facteur_zoom + 1 <= Zoom_largest)
        Zoom_to(ctx, ctx.View.Facteur_zoom + 1);
    else
        Say_limit(ctx, Zoom_limit::Largest);
    Redraw_and_place(ctx);
}

void Zoom_out_Click(Roll_view_context &ctx) {
    if (ctx.Lecture_en_cours)
        return;
    // Zoom 2 may go to 1, but a step from 1 would reach 0 and is refused, which keeps the divisor
    // above 0.
    if (ctx.View.Facteur_zoom - 1 >= Zoom_smallest)
        Zoom_to(ctx, ctx.View.Facteur_zoom - 1);
    else
        Say_limit(ctx, Zoom_limit::Smallest);
    Redraw_and_place(ctx);
}

void Zoom_reset_Click(Roll_view_context &ctx) {
    ctx.View.Facteur_zoom = 3;
    ctx.View.Limit_said = Zoom_limit::Aucune;
    Redraw_and_place(ctx);
}

void Clear_marks_Click(Roll_view_context &ctx) {
    if (ctx.Hooks.Marks_allowed && !ctx.Hooks.Marks_allowed())
        return;
    Piece_state &piece = ctx.Piece;
    if (ctx.Sources.Punch_en_cours) {
        ctx.Messages.Append_line(Tr("The marks stay as they are while a punch job runs"));
        return;
    }
    // Read before the marks are reset, or there would be nothing left to tell the two messages
    // apart. Without a piece open the marks are still reset, but silently.
    const bool marked = piece.Has_marks();
    piece.Marque_debut = 0;
    piece.Marque_fin = Marque_fin_unset;
    if (piece.Longueur_nom == 0)
        return;
    if (!marked) {
        ctx.Messages.Append_line(Tr("No marks to clear: the roll is the whole piece"));
        return;
    }
    Redessine(ctx);
    // A resume piece starts at its resume point again: the generation sets that mark.
    ctx.Messages.Append_line(
        piece.Reprise ? Tr("Marks cleared: the roll from the resume point is generated again")
                      : Tr("Marks cleared: the whole roll is generated again"));
    if (ctx.Hooks.Generate_marks)
        ctx.Hooks.Generate_marks();
}

void View_key(Roll_view_context &ctx, int KeyCode) {
    const int32_t value = ctx.View.Scroll_value;
    switch (KeyCode) {
    case Right_key:
        Set_scroll(ctx, value + Arrow_step);
        break;
    case Left_key:
        // A value under 10 stays where it is: from 7 the key does nothing, and Home reaches the
        // start.
        if (value >= Arrow_step)
            Set_scroll(ctx, value - Arrow_step);
        break;
    case Home_key:
        Set_scroll(ctx, 0);
        break;
    case End_key:
        Set_scroll(ctx, Scroll_max(ctx.View));
        break;
    case Delete_key:
        Clear_marks_Click(ctx);
        break;
    case G_key:
        Zoom_out_Click(ctx);
        break;
    case H_key:
        Zoom_in_Click(ctx);
        break;
    case J_key:
        Zoom_reset_Click(ctx);
        break;
    default:
        break;
    }
}

void Picture_MouseDown(Roll_view_context &ctx, int k, Mouse_button button, bool modifier,
                       double x) {
    // The range check protects the strip lookup below; Strip_under gives 0 for a click beyond the
    // roll's end. During a job the zoom menu is held back too.
    if (ctx.Sources.Punch_en_cours || k < 1 || k > 5)
        return;
    if (button == Mouse_button::Right) {
        if (ctx.Hooks.Menu_zoom)
            ctx.Hooks.Menu_zoom();
        return;
    }
    if (button != Mouse_button::Gauche)
        return;
    if (ctx.Hooks.Marks_allowed && !ctx.Hooks.Marks_allowed())
        return;
    const double speed = ctx.Sources.Parameters.Vitesse_carton;
    if (!(speed > 0))
        return; // no generation has given a roll speed yet: the click has no time to mark
    // Strip position to mm along the roll: at zoom 3, x 600 on a strip that begins at 3000 units
    // gives 1200 mm. The mark itself is stored as a time, hence the need for a speed.
    const double Y = (x + Strip_offset(ctx.View, k)) / ctx.View.Facteur_zoom;
    const double t = Ms_on_roll(Y, speed);
    (modifier ? ctx.Piece.Marque_fin : ctx.Piece.Marque_debut) = t;
    // Without a piece the mark is kept, but nothing is drawn, said or generated.
    if (ctx.Piece.Longueur_nom != 0) {
        Redessine(ctx);
        ctx.Messages.Append_line(Message_mark(ctx, modifier, Y));
        ctx.Messages.Append_line(Tr("Gcode writing between marks"));
        if (ctx.Hooks.Generate_marks)
            ctx.Hooks.Generate_marks();
    }
}

} // namespace tamvik
