// Help to fit a piece to the organ: how many notes each transposition within two octaves
// leaves off the scale, in all and per MIDI channel, and the report line that advises one.
#pragma once

#include "midi/Midi_events.h"
#include "scales/Scales.h"
#include "settings/Reglages_values.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamvik {

inline constexpr int Transposition_advice_max = 24; // two octaves up or down
inline constexpr int Nb_transpositions = 2 * Transposition_advice_max + 1;
inline constexpr int Nb_midi_channels = 16;

// Counts by shift (index shift + 24) of the piece's own keys; channel 0 gathers the lines
// whose channel field is not 1 .. 16.
struct Off_scale_by_transposition {
    std::array<int, Nb_transpositions> Total{};
    std::array<std::array<int, Nb_transpositions>, Nb_midi_channels + 1> Per_channel{};
    std::array<int, Nb_midi_channels + 1> Notes_per_channel{};
    int Notes = 0;
    int Off_scale(int shift) const {
        return Total[static_cast<std::size_t>(shift + Transposition_advice_max)];
    }
};

// For every shift from -24 to +24 semitones, the notes of the piece (channel 10 left out
// when the settings say so) that no track of the scale plays. Called by the report and by
// tamvik-cli advise.
Off_scale_by_transposition Count_off_scale(const Event_list &Liste_tran, const Scale_record &scale,
                                           const Reglages_values &valeurs);

// The shift that leaves fewest notes off, when it leaves fewer than Nb_hors_gamme; among
// equals the smallest shift, upward first. Called by Advice_line and tamvik-cli advise.
std::optional<int> Best_transposition(const Off_scale_by_transposition &comptes, int Nb_hors_gamme);

// "Transposing by +5 semitones leaves 830 notes outside the scale instead of 13230", or
// "" when nothing is off or no shift helps. With a transposition set, the shift is said
// from it: "Transposing by -2 more semitones (to 0) leaves ...". Called by the G-code
// writer's report.
std::string Advice_line(const Off_scale_by_transposition &comptes, int Nb_hors_gamme,
                        int Transposition, std::string_view separator);

// The report's lines on what the settings change in the notes: the transposition when it
// is not 0, and channel 10 left out. Called by the G-code writer's report.
std::vector<std::string> Notes_choice_lines(const Reglages_values &valeurs);

// A shift with its sign, "+5" or "-3" ("0" for none). Used by the report lines and the CLI.
std::string Transposition_text(int shift);

} // namespace tamvik
