// Which items of the playback list a playback goes through, and the messages it sends
// when the list's times are kept exactly (rendering to a file).
#include "preview/Midi_preview.h"
#include "preview/Short_messages.h"

#include <algorithm>

namespace tamvik {

Plage_lecture Plage(const std::vector<Play_event> &Liste_play, double Marque_debut,
                    double Marque_fin) {
    Plage_lecture plage;
    const auto first = std::find_if(Liste_play.begin(), Liste_play.end(),
                                    [&](const Play_event &e) { return e.Temps >= Marque_debut; });
    const auto stop = std::find_if(Liste_play.begin(), Liste_play.end(),
                                   [&](const Play_event &e) { return e.Temps >= Marque_fin; });
    plage.Debut = static_cast<std::size_t>(first - Liste_play.begin());
    plage.Par_marque = stop != Liste_play.end();
    // The item that reaches the end mark is still played; an end mark before the start
    // mark stops the playback before anything is played.
    const std::size_t fin = plage.Par_marque
                                ? static_cast<std::size_t>(stop - Liste_play.begin()) + 1
                                : Liste_play.size();
    plage.Fin = std::max(plage.Debut, fin);
    return plage;
}

std::vector<Timed_message> Messages_lecture(const std::vector<Play_event> &Liste_play,
                                            double Marque_debut, double Marque_fin) {
    const Plage_lecture plage = Plage(Liste_play, Marque_debut, Marque_fin);
    const Preview_state reglage; // channel, velocity and program as Init_Midi sets them
    std::vector<Timed_message> out{{0, Message_programme(reglage.Midi_programme, 0)}};
    const int64_t origine = plage.Debut < plage.Fin ? Liste_play[plage.Debut].Temps : 0;
    int64_t t = 0;
    for (std::size_t i = plage.Debut; i < plage.Fin; ++i) {
        const Play_event &e = Liste_play[i];
        t = e.Temps - origine;
        out.push_back({t, e.Note_on
                              ? Message_note_on(reglage.Midi_canal, e.Note, reglage.Midi_velocite)
                              : Message_note_off(reglage.Midi_canal, e.Note)});
    }
    if (plage.Par_marque)
        for (int note = 0; note < Nombre_notes_midi; ++note)
            out.push_back({t, Message_note_off(reglage.Midi_canal, note)});
    return out;
}

} // namespace tamvik
