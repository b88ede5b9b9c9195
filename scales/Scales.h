// Organ scales: which MIDI note each track of the cardboard plays, the two built-in
// scales, applying a scale to the settings, and the note-to-track lookup.
#pragma once

#include "platform/Message_sink.h"
#include "settings/Built_in_scales.h"
#include "settings/Form2.h"
#include "settings/Reglages_values.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tamvik {

// The most tracks a scale can have.
inline constexpr int Tracks_max = 51;

// The roll view draws the roll's whole width across this many units: Echelle_largeur is
// that number over the roll's width in mm.
inline constexpr double View_width_units = 382.0;

// The scale data of the main window (the scale's name and dimensions are settings).
struct Scale_record {
    bool Standard_KW = false;
    std::array<int16_t, Tracks_max> Notes_standard{};
    std::array<int16_t, 21> Notes_KW{};
    double Echelle_largeur = 0.0;
    double Largeur_carton = 0.0;
    std::string Standard_applique; // the name of the scale applied last; empty until one is
    friend bool operator==(const Scale_record &, const Scale_record &) = default;
};

// The roll's width in mm: a personal scale's from its file, a built-in scale's the one the
// view draws (View_width_units over Echelle_largeur); 0 while no scale gives one. Read by
// the settings check (every hole on the roll) and the export.
double Roll_width(const Scale_record &scale);

// The number of tracks notes are put on: the track count setting, within the scale's table.
int Track_count(const Scale_record &scale, const Reglages_values &valeurs);

// Writes the 29 Varnel notes into Notes_standard 0..28.
void Def_notes_Varnel(Scale_record &scale);
// Writes the 20 Kestrow notes into Notes_KW 0..19.
void Def_notes_KW(Scale_record &scale);

// Applies the built-in scale named in the dialog's scale input (its row of the built-in
// scale table: dimensions through the dialog, notes, track count, message);
// false when the name is not a built-in scale (a personal scale file is read instead).
bool Def_standard(Form2 &dialog, Reglages &record, Scale_record &scale, Message_sink &messages);

// The first track, in track order, whose note equals `note`; none when no track plays it.
std::optional<int> Track_of_note(const Scale_record &scale, const Reglages_values &valeurs,
                                 int note);

// Track_of_note of every note from 0 to `count` - 1 (-1 for none), made in one pass over
// the tracks: the lookup table of the layout's loops.
std::vector<int16_t> Tracks_of_notes(const Scale_record &scale, const Reglages_values &valeurs,
                                     int count);

} // namespace tamvik
