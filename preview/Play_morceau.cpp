// The playback loop with its timing rule, the scrolling timer and the Stop button's branch.
#include "common/Numbers.h"
#include "common/Waits.h"
#include "preview/Midi_preview.h"

#include <cmath>

namespace tamvik {

void Play_morceau_Click(Preview_context &ctx) {
    Roll_view_context &vue = ctx.Vue;
    if (vue.Piece.Longueur_nom == 0 || ctx.Lecture_en_cours)
        return;
    Preview_state &s = ctx.Etat;
    Init_Midi(ctx);
    vue.Vue.Facteur_zoom = Zoom_lecture;
    Redessine(vue);
    ctx.Lecture_en_cours = true;
    s.Arret_lecture = false;
    s.Timer2_enabled = true;

    const Plage_lecture plage = Plage(ctx.Liste_play, vue.Piece.Marque_debut, vue.Piece.Marque_fin);
    double precedent = vue.Piece.Marque_debut;
    bool commence = false;
    // By index, rechecked each time: a handler run between two notes may rebuild the list.
    for (std::size_t i = plage.Debut; i < plage.Fin && i < ctx.Liste_play.size() && !s.Arret_lecture;
         ++i) {
        const Play_event e = ctx.Liste_play[i];
        s.Note_jouee = e.Note;
        s.Ecart_evenement = Round_to_int64(e.Temps - precedent);
        if (s.Ecart_evenement != 0 && commence) {
            Attente_midi(vue.Horloge, vue.Pompe, static_cast<double>(s.Ecart_evenement),
                         s.Arret_lecture);
            if (s.Arret_lecture)
                break; // Stop in the middle of a note: the next event is not played
        }
        precedent = e.Temps;
        if (e.Note_on)
            Play_Note(ctx, s.Note_jouee);
        else
            Stop_Note(ctx, s.Note_jouee);
        const double position = e.Temps * ctx.Parametres.Vitesse_carton / 1000;
        s.Cible_defilement = std::floor(position * vue.Vue.Facteur_zoom / Unites_par_pas);
        if (!commence)
            Set_scroll(vue, Round_to_int32(s.Cible_defilement));
        commence = true;
        vue.Pompe.Process_events();
    }
    if (plage.Par_marque || s.Arret_lecture) {
        Stop_all_Notes(ctx);
        s.Midi_retour = ctx.Sortie.Close().Code;
    }
    s.Timer2_enabled = false;
    ctx.Lecture_en_cours = false;
}

void Timer2_Timer(Preview_context &ctx) {
    Preview_state &s = ctx.Etat;
    if (!s.Timer2_enabled)
        return; // a tick queued before the timer stopped
    int pas = 0;
    if (s.Pas_defilement >= 1) {
        pas = 1;
        --s.Pas_defilement;
    }
    Set_scroll(ctx.Vue, ctx.Vue.Vue.Scroll_value + 1 + pas);
    if (s.Compteur_defilement < 6) {
        ++s.Compteur_defilement;
    } else {
        s.Pas_defilement = Round_to_int32(s.Cible_defilement - ctx.Vue.Vue.Scroll_value);
        s.Compteur_defilement = 0;
    }
}

void Arret_lecture_Click(Preview_context &ctx) {
    Preview_state &s = ctx.Etat;
    if (!s.Timer2_enabled)
        return;
    s.Midi_retour = ctx.Sortie.Close().Code;
    s.Timer2_enabled = false;
    s.Arret_lecture = true;
}

} // namespace tamvik
