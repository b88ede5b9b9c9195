// The MIDI preview: plays the playback list of the open piece through the chosen MIDI
// output, in time, between the marks, and scrolls the roll view along with it.
#pragma once

#include "layout/Hole_lists.h"
#include "layout/Layout_parameters.h"
#include "layout/Piece_state.h"
#include "platform/Midi_output.h"
#include "view/Roll_view_handlers.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace tamvik {

inline constexpr double Playback_zoom = 4.28; // the zoom a playback sets, and gives back at its end
inline constexpr int Playback_tick_ms = 2;

// The preview's fields of the main window. While Timer2 runs the window shows the Stop
// button enabled and the Punch button disabled.
struct Preview_state {
    int32_t Midi_retour = 0;   // code of the last open or close
    uint32_t Midi_message = 0; // the last short message sent
    int16_t Midi_canal = 0;
    int16_t Midi_velocite = 127;
    int16_t Midi_programme = 79; // General MIDI ocarina
    int16_t Note_jouee = 0;
    int64_t Ecart_evenement = 0; // ms since the previous played event; gaps of minutes fit
    bool Arret_lecture = false;  // stop requested by the Stop button
    bool Timer2_enabled = false; // the scrolling timer runs
    double Cible_defilement = 0; // scroll value that shows the event being played
    double Played_time = 0;      // list time of the last item played, ms
    int32_t Send_ms = 0;         // multimedia time it was sent
    double Next_time = 0;        // list time of the item awaited: the view goes no further
    double Zoom_in = 3;          // the zoom before the playback, given back at its end
    uint32_t Playbacks = 0;      // playbacks begun: the scrolling timer of an earlier one stops
};

// What a playback reads and changes, by reference into the main window's state.
struct Preview_context {
    Preview_state &State;
    Midi_output &Output;
    const std::vector<Play_event> &Liste_play;
    const Layout_parameters &Parameters; // Vitesse_carton of the last generation
    Roll_view_context &View;             // marks, zoom, scroll bar, clock, wait loop, messages
    bool &Lecture_en_cours;              // true while a playback runs
};

// Channel 0, velocity 127, program 79; closes and reopens the output, then selects the
// program. A device that cannot be opened is said in the message list, with the reason.
// Called by Play_piece_Click.
void Init_Midi(Preview_context &ctx);

// The short messages, each also kept in Midi_message. Called by the playback.
void Play_Note(Preview_context &ctx, int note);
void Stop_Note(Preview_context &ctx, int note);
void Stop_all_Notes(Preview_context &ctx); // note off 0..127 in order
void Program_Change(Preview_context &ctx, int programme, int canal);

// Zoom > Play and the key "p": starts playing the list from the start mark to the end mark
// on the view's wait loop, with the scrolling timer, and returns; the playback waits out
// each note on the multimedia clock and `fin` runs when it has ended. Nothing without a
// piece; ignored while a playback runs. The objects the context names must outlive it.
void Play_piece_Click(Preview_context &ctx, std::function<void()> fin = {});

// One tick of the scrolling timer: the view moves on to the place of the music now, the
// last item played plus the multimedia time since, at most the item awaited; a view the
// user moved ahead of the music waits for it. The playback's 2 ms timer calls it.
void Timer2_Timer(Preview_context &ctx);

// The Stop button while Timer2 runs: closes the output at once and ends the playback from
// the loop's next pass, also in the middle of a long note.
void Stop_playback_Click(Preview_context &ctx);

// Shutdown: closes the output.
void Close_midi(Preview_context &ctx);

// The items a playback goes through: from the first at or after the start mark to the
// one that reaches the end mark (included); Per_mark when that end mark stops it.
struct Playback_range {
    std::size_t Begin = 0, End = 0; // items [Begin, End) are played
    bool Per_mark = false;
};
Playback_range Range_played(const std::vector<Play_event> &Liste_play, double Marque_debut,
                            double Marque_fin);

// What a playback sends, timed from the first played event as the list's times give it:
// the program change, the notes, and the 128 note offs when the end mark stops it.
// tamvik-cli play renders it to a file.
std::vector<Timed_message> Messages_playback(const std::vector<Play_event> &Liste_play,
                                             double Marque_debut, double Marque_fin);

} // namespace tamvik
