// The playback with its timing rule, the scrolling timer and the Stop button's branch.
#include "preview/Midi_preview.h"
#include "common/Numbers.h"
#include "common/Waits.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace tamvik {

namespace {

// Waits until `ms` of the multimedia clock have passed since `depuis`, or Stop is pressed.
Task<void> Wait_for_gap(Wait_loop &loop, Clock &horloge, int32_t depuis, int64_t ms,
                        const bool &stop) {
    for (;;) {
        const int64_t pass = Ms_ecoulees(horloge.Multimedia_ms(), depuis); // across a wrap too
        if (pass >= ms || stop)
            co_return;
        const int rest = static_cast<int>(std::min<int64_t>(ms - pass, INT_MAX));
        co_await loop.Until([&stop] { return stop; }, rest);
    }
}

// The scroll value that shows list time `temps` at the view's left edge.
double Scrolling_for(const Preview_context &ctx, double temps) {
    const double position = temps * ctx.Parameters.Vitesse_carton / 1000;
    return std::floor(position * ctx.View.View.Facteur_zoom / Units_per_step);
}

// Plays the items of `range`, each after its gap from the previous one; the context is
// the procedure's own copy of the references the click was given.
Task<void> Joue(Preview_context ctx, Playback_range range) {
    Roll_view_context &vue = ctx.View;
    Preview_state &s = ctx.State;
    double precedent = vue.Piece.Marque_debut;
    int32_t send = vue.Clock_.Multimedia_ms(); // when the previous item was sent
    bool commence = false;
    s.Played_time = s.Next_time = precedent;
    s.Send_ms = send;
    // By index, rechecked each time: a handler run between two notes may rebuild the list.
    for (std::size_t i = range.Begin;
         i < range.End && i < ctx.Liste_play.size() && !s.Arret_lecture; ++i) {
        const Play_event e = ctx.Liste_play[i];
        s.Note_jouee = e.Note;
        s.Ecart_evenement = Round_to_int64(e.Time - precedent);
        if (s.Ecart_evenement != 0 && commence) {
            s.Next_time = e.Time;
            co_await Wait_for_gap(vue.Loop, vue.Clock_, send, s.Ecart_evenement, s.Arret_lecture);
            if (s.Arret_lecture)
                break; // Stop in the middle of a note: the next event is not played
        }
        precedent = e.Time;
        if (e.Note_on)
            Play_Note(ctx, s.Note_jouee);
        else
            Stop_Note(ctx, s.Note_jouee);
        send = vue.Clock_.Multimedia_ms();
        s.Played_time = s.Next_time = e.Time;
        s.Send_ms = send;
        s.Cible_defilement = Scrolling_for(ctx, e.Time);
        if (!commence)
            Set_scroll(vue, Round_to_int32(s.Cible_defilement));
        commence = true;
    }
    if (range.Per_mark || s.Arret_lecture) {
        Stop_all_Notes(ctx);
        s.Midi_retour = ctx.Output.Close().Code;
    }
    s.Timer2_enabled = false;
    ctx.Lecture_en_cours = false;
    Set_zoom(vue, s.Zoom_in);
}

// Timer2: a tick every 2 ms while playback `numero` runs.
Task<void> Defile(Preview_context ctx, uint32_t numero) {
    for (;;) {
        co_await ctx.View.Loop.Sleep(Playback_tick_ms);
        if (!ctx.State.Timer2_enabled || ctx.State.Playbacks != numero)
            co_return;
        Timer2_Timer(ctx);
    }
}

} // namespace

void Play_piece_Click(Preview_context &ctx, std::function<void()> fin) {
    Roll_view_context &vue = ctx.View;
    if (vue.Piece.Longueur_nom == 0 || ctx.Lecture_en_cours)
        return;
    Preview_state &s = ctx.State;
    Init_Midi(ctx);
    s.Zoom_in = vue.View.Facteur_zoom;
    vue.View.Facteur_zoom = Playback_zoom;
    Redessine(vue);
    ctx.Lecture_en_cours = true;
    s.Arret_lecture = false;
    s.Timer2_enabled = true;
    const uint32_t numero = ++s.Playbacks;
    // Without an end mark the whole piece plays, however long.
    const double playback_end =
        vue.Piece.Has_end_mark() ? vue.Piece.Marque_fin : std::numeric_limits<double>::infinity();
    const Playback_range range = Range_played(ctx.Liste_play, vue.Piece.Marque_debut, playback_end);
    vue.Loop.Spawn(Joue(ctx, range), std::move(fin));
    vue.Loop.Spawn(Defile(ctx, numero));
}

void Timer2_Timer(Preview_context &ctx) {
    Preview_state &s = ctx.State;
    if (!s.Timer2_enabled)
        return; // a tick queued before the timer stopped
    const int64_t pass = Ms_ecoulees(ctx.View.Clock_.Multimedia_ms(), s.Send_ms);
    const double maintenant = std::min(s.Played_time + static_cast<double>(pass), s.Next_time);
    const int32_t place = Round_to_int32(Scrolling_for(ctx, maintenant));
    if (place > ctx.View.View.Scroll_value)
        Set_scroll(ctx.View, place);
}

void Stop_playback_Click(Preview_context &ctx) {
    Preview_state &s = ctx.State;
    if (!s.Timer2_enabled)
        return;
    s.Midi_retour = ctx.Output.Close().Code;
    s.Timer2_enabled = false;
    s.Arret_lecture = true;
    ctx.View.Loop.Notify();
}

} // namespace tamvik
