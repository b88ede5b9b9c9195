#include "layout/Transposition_advice.h"

#include "common/Numbers.h"
#include "common/Translation.h"
#include "layout/Notes_piece.h"

#include <cstdlib>

namespace tamvik {

namespace {

std::string Number_text(int n, std::string_view separator) {
    return Fixed_pattern(n, 1, 0, separator);
}

} // namespace

std::string Transposition_text(int shift) {
    return (shift > 0 ? "+" : "") + std::to_string(shift);
}

Off_scale_by_transposition Count_off_scale(const Event_list &Liste_tran, const Scale_record &scale,
                                           const Reglages_values &valeurs) {
    // How many notes each channel has on each key; a key is the NOTE line's key byte.
    constexpr int Touches = 256;
    std::vector<int> per_key((Nb_midi_channels + 1) * Touches);
    Off_scale_by_transposition comptes;
    For_each_note(Liste_tran, All_lines, [&](const Read_note &read) {
        if (valeurs.Without_percussions && read.Canal == Percussions_channel)
            return;
        const int canal = read.Canal >= 1 && read.Canal <= Nb_midi_channels ? read.Canal : 0;
        ++per_key[static_cast<std::size_t>(canal * Touches + read.Touche)];
    });
    // Whether a track plays each key a shift can reach, looked up once: the keys from 0 in
    // one table of the scale.
    std::vector<bool> play(Touches + 2 * Transposition_advice_max);
    const std::vector<int16_t> pistes =
        Tracks_of_notes(scale, valeurs, Touches + Transposition_advice_max);
    for (int note = -Transposition_advice_max; note < Touches + Transposition_advice_max; ++note)
        play[static_cast<std::size_t>(note + Transposition_advice_max)] =
            note < 0 ? Track_of_note(scale, valeurs, note).has_value()
                     : pistes[static_cast<std::size_t>(note)] >= 0;
    for (std::size_t cell = 0; cell < per_key.size(); ++cell) {
        const int number = per_key[cell];
        if (number == 0)
            continue;
        const int canal = static_cast<int>(cell) / Touches,
                  touche = static_cast<int>(cell) % Touches;
        comptes.Notes += number;
        comptes.Notes_per_channel[static_cast<std::size_t>(canal)] += number;
        for (int shift = -Transposition_advice_max; shift <= Transposition_advice_max; ++shift) {
            if (play[static_cast<std::size_t>(touche + shift + Transposition_advice_max)])
                continue;
            const auto index = static_cast<std::size_t>(shift + Transposition_advice_max);
            comptes.Total[index] += number;
            comptes.Per_channel[static_cast<std::size_t>(canal)][index] += number;
        }
    }
    return comptes;
}

std::optional<int> Best_transposition(const Off_scale_by_transposition &comptes,
                                      int Nb_hors_gamme) {
    std::optional<int> best;
    // 0, +1, -1, +2, -2 ...: the first of equal counts is the smallest shift.
    for (int step = 0; step <= 2 * Transposition_advice_max; ++step) {
        const int shift = step % 2 == 1 ? (step + 1) / 2 : -(step / 2);
        const int off = comptes.Off_scale(shift);
        if (off < Nb_hors_gamme && (!best || off < comptes.Off_scale(*best)))
            best = shift;
    }
    return best;
}

std::string Advice_line(const Off_scale_by_transposition &comptes, int Nb_hors_gamme,
                        int Transposition, std::string_view separator) {
    if (Nb_hors_gamme <= 0)
        return "";
    const std::optional<int> best = Best_transposition(comptes, Nb_hors_gamme);
    if (!best || *best == Transposition)
        return "";
    // The shifts are counted from the piece's own keys; the advice starts from the one set.
    const int more = *best - Transposition;
    const unsigned long semitones = static_cast<unsigned long>(std::abs(more));
    const std::string shift =
        Transposition == 0
            // TRANSLATORS: the shift of the advice "Transposing by %1 leaves ...", "+5 semitones"
            ? Fill(Trn("%1 semitone", "%1 semitones", semitones), Transposition_text(more))
            // TRANSLATORS: the shift of the advice from the transposition set, %2 the total
            : Fill(Trn("%1 more semitone (to %2)", "%1 more semitones (to %2)", semitones),
                   Transposition_text(more), Transposition_text(*best));
    const int left = comptes.Off_scale(*best);
    // TRANSLATORS: %1 is a shift in semitones ("+5 semitones", "-2 more semitones (to 0)")
    return Fill(Trn("Transposing by %1 leaves %2 note outside the scale instead of %3",
                    "Transposing by %1 leaves %2 notes outside the scale instead of %3", left),
                shift, Number_text(left, separator), Number_text(Nb_hors_gamme, separator));
}

std::vector<std::string> Notes_choice_lines(const Reglages_values &valeurs) {
    std::vector<std::string> lines;
    if (valeurs.Transposition != 0)
        lines.push_back(Fill(Trn("Transposition : %1 semitone", "Transposition : %1 semitones",
                                 static_cast<unsigned long>(std::abs(valeurs.Transposition))),
                             Transposition_text(valeurs.Transposition)));
    if (valeurs.Without_percussions)
        lines.push_back(Tr("MIDI channel 10 (percussion) left out"));
    return lines;
}

} // namespace tamvik
