// Which items of the playback list a playback goes through, and the messages it sends
// when the list's times are kept exactly (rendering to a file).
#include "preview/Midi_preview.h"
#include "preview/Short_messages.h"

#include <algorithm>

namespace tamvik {

Playback_range Range_played(const std::vector<Play_event> &Liste_play, double Marque_debut,
                            double Marque_fin) {
    Playback_range range;
    const auto first = std::find_if(Liste_play.begin(), Liste_play.end(),
                                    [&](const Play_event &e) { return e.Time >= Marque_debut; });
    const auto stop = std::find_if(Liste_play.begin(), Liste_play.end(),
                                   [&](const Play_event &e) { return e.Time >= Marque_fin; });
    range.Begin = static_cast<std::size_t>(first - Liste_play.begin());
    range.Per_mark = stop != Liste_play.end();
    // The item that reaches the end mark is still played; an end mark before the start
    // mark stops the playback before anything is played.
    const std::size_t fin = range.Per_mark ? static_cast<std::size_t>(stop - Liste_play.begin()) + 1
                                           : Liste_play.size();
    range.End = std::max(range.Begin, fin);
    return range;
}

std::vector<Timed_message> Messages_playback(const std::vector<Play_event> &Liste_play,
                                             double Marque_debut, double Marque_fin) {
    const Playback_range range = Range_played(Liste_play, Marque_debut, Marque_fin);
    const Preview_state setting; // channel, velocity and program as Init_Midi sets them
    std::vector<Timed_message> out{{0, Message_program(setting.Midi_programme, 0)}};
    const int64_t origin = range.Begin < range.End ? Liste_play[range.Begin].Time : 0;
    int64_t t = 0;
    for (std::size_t i = range.Begin; i < range.End; ++i) {
        const Play_event &e = Liste_play[i];
        t = e.Time - origin;
        out.push_back({t, e.Note_on
                              ? Message_note_on(setting.Midi_canal, e.Note, setting.Midi_velocite)
                              : Message_note_off(setting.Midi_canal, e.Note)});
    }
    if (range.Per_mark)
        for (int note = 0; note < Midi_note_count; ++note)
            out.push_back({t, Message_note_off(setting.Midi_canal, note)});
    return out;
}

} // namespace tamvik
