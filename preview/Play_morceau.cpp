// The playback with its timing rule, the scrolling timer and the Stop button's branch.
#include "common/Numbers.h"
#include "common/Waits.h"
#include "preview/Midi_preview.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace tamvik {

namespace {

// Waits until `ms` of the multimedia clock have passed since `depuis`, or Stop is pressed.
Task<void> Attend_ecart(Wait_loop &loop, Clock &horloge, int32_t depuis, int64_t ms,
                        const bool &arret) {
    for (;;) {
        const int64_t passe = Ms_ecoulees(horloge.Multimedia_ms(), depuis); // across a wrap too
        if (passe >= ms || arret)
            co_return;
        const int reste = static_cast<int>(std::min<int64_t>(ms - passe, INT_MAX));
        co_await loop.Until([&arret] { return arret; }, reste);
    }
}

// The scroll value that shows list time `temps` at the view's left edge.
double Defilement_pour(const Preview_context &ctx, double temps) {
    const double position = temps * ctx.Parametres.Vitesse_carton / 1000;
    return std::floor(position * ctx.View.View.Facteur_zoom / Unites_par_pas);
}

// Plays the items of `plage`, each after its gap from the previous one; the context is
// the procedure's own copy of the references the click was given.
Task<void> Joue(Preview_context ctx, Plage_lecture plage) {
    Roll_view_context &vue = ctx.View;
    Preview_state &s = ctx.Etat;
    double precedent = vue.Piece.Marque_debut;
    int32_t envoi = vue.Clock_.Multimedia_ms(); // when the previous item was sent
    bool commence = false;
    s.Temps_joue = s.Temps_suivant = precedent;
    s.Envoi_ms = envoi;
    // By index, rechecked each time: a handler run between two notes may rebuild the list.
    for (std::size_t i = plage.Debut;
         i < plage.Fin && i < ctx.Liste_play.size() && !s.Arret_lecture; ++i) {
        const Play_event e = ctx.Liste_play[i];
        s.Note_jouee = e.Note;
        s.Ecart_evenement = Round_to_int64(e.Temps - precedent);
        if (s.Ecart_evenement != 0 && commence) {
            s.Temps_suivant = e.Temps;
            co_await Attend_ecart(vue.Loop, vue.Clock_, envoi, s.Ecart_evenement, s.Arret_lecture);
            if (s.Arret_lecture)
                break; // Stop in the middle of a note: the next event is not played
        }
        precedent = e.Temps;
        if (e.Note_on)
            Play_Note(ctx, s.Note_jouee);
        else
            Stop_Note(ctx, s.Note_jouee);
        envoi = vue.Clock_.Multimedia_ms();
        s.Temps_joue = s.Temps_suivant = e.Temps;
        s.Envoi_ms = envoi;
        s.Cible_defilement = Defilement_pour(ctx, e.Temps);
        if (!commence)
            Set_scroll(vue, Round_to_int32(s.Cible_defilement));
        commence = true;
    }
    if (plage.Par_marque || s.Arret_lecture) {
        Stop_all_Notes(ctx);
        s.Midi_retour = ctx.Sortie.Close().Code;
    }
    s.Timer2_enabled = false;
    ctx.Lecture_en_cours = false;
    Set_zoom(vue, s.Zoom_avant);
}

// Timer2: a tick every 2 ms while playback `numero` runs.
Task<void> Defile(Preview_context ctx, uint32_t numero) {
    for (;;) {
        co_await ctx.View.Loop.Sleep(Intervalle_timer2_ms);
        if (!ctx.Etat.Timer2_enabled || ctx.Etat.Lectures != numero)
            co_return;
        Timer2_Timer(ctx);
    }
}

} // namespace

void Play_morceau_Click(Preview_context &ctx, std::function<void()> fin) {
    Roll_view_context &vue = ctx.View;
    if (vue.Piece.Longueur_nom == 0 || ctx.Lecture_en_cours)
        return;
    Preview_state &s = ctx.Etat;
    Init_Midi(ctx);
    s.Zoom_avant = vue.View.Facteur_zoom;
    vue.View.Facteur_zoom = Zoom_lecture;
    Redessine(vue);
    ctx.Lecture_en_cours = true;
    s.Arret_lecture = false;
    s.Timer2_enabled = true;
    const uint32_t numero = ++s.Lectures;
    // Without an end mark the whole piece plays, however long.
    const double fin_lecture =
        vue.Piece.Has_end_mark() ? vue.Piece.Marque_fin : std::numeric_limits<double>::infinity();
    const Plage_lecture plage = Plage(ctx.Liste_play, vue.Piece.Marque_debut, fin_lecture);
    vue.Loop.Spawn(Joue(ctx, plage), std::move(fin));
    vue.Loop.Spawn(Defile(ctx, numero));
}

void Timer2_Timer(Preview_context &ctx) {
    Preview_state &s = ctx.Etat;
    if (!s.Timer2_enabled)
        return; // a tick queued before the timer stopped
    const int64_t passe = Ms_ecoulees(ctx.View.Clock_.Multimedia_ms(), s.Envoi_ms);
    const double maintenant = std::min(s.Temps_joue + static_cast<double>(passe), s.Temps_suivant);
    const int32_t place = Round_to_int32(Defilement_pour(ctx, maintenant));
    if (place > ctx.View.View.Scroll_value)
        Set_scroll(ctx.View, place);
}

void Arret_lecture_Click(Preview_context &ctx) {
    Preview_state &s = ctx.Etat;
    if (!s.Timer2_enabled)
        return;
    s.Midi_retour = ctx.Sortie.Close().Code;
    s.Timer2_enabled = false;
    s.Arret_lecture = true;
    ctx.View.Loop.Notify();
}

} // namespace tamvik
