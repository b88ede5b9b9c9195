// The MIDI file converter: turns one Standard MIDI File into the event records of
// Liste_tran (one per event, times in ms with every tempo change applied).
#pragma once

#include "midi/Midi_events.h"
#include "platform/Mouse_pointer.h"
#include "platform/Progress_gauge.h"

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace tamvik {

// The largest MIDI file read: real pieces hold well under a megabyte.
inline constexpr std::uintmax_t Midi_size_max = 64 * 1024 * 1024;

// What one conversion reads and leaves behind.
struct Midi_conversion {
    Midi_conversion(std::string midi_file, Event_list &liste_tran)
        : Fichier_midi(std::move(midi_file)), Liste_tran(liste_tran) {}
    std::string Fichier_midi;     // full path of the file to convert
    Event_list &Liste_tran;       // receives the events, appended in order
    int16_t Code_erreur_midi = 0; // 0 after success, else the error code
    std::string Erreur_midi;      // the error message, empty after success
};

// Converts the file named in Fichier_midi, showing the busy pointer meanwhile;
// called by the opening of a piece and by tamvik-cli events.
void Convertit_midi(Midi_conversion &conversion, Progress_gauge &gauge, Mouse_pointer &pointer);

// Converts file bytes already in memory as if read from Fichier_midi; called by
// Convertit_midi once the file is read, and by the fuzzer.
void Convertit_midi_bytes(Midi_conversion &conversion, std::span<const uint8_t> file_bytes,
                          Progress_gauge &gauge);

// True for the code of a file the converter refuses whole (a piece longer, slower or larger
// than it holds, a form it does not read, no file to read); false for 0 and for a damaged
// file, whose part before the damage still makes a roll. Called by the opening of a piece.
bool Piece_refused(int16_t Code_erreur_midi);

} // namespace tamvik
