#include "layout/Conseil_transposition.h"

#include "common/Numbers.h"
#include "common/Translation.h"
#include "layout/Notes_piece.h"

#include <cstdlib>

namespace tamvik {

namespace {

std::string Nombre(int n, std::string_view separator) {
    return Fixed_pattern(n, 1, 0, separator);
}

} // namespace

std::string Texte_transposition(int shift) {
    // std::to_string already writes the minus sign, so only the plus is added.
    return (shift > 0 ? "+" : "") + std::to_string(shift);
}

Hors_gamme_transpositions Compte_hors_gamme(const Event_list &Liste_tran, const Scale_record &scale,
                                            const Reglages_valeurs &valeurs) {
    // How many notes each channel has on each key; a key is the NOTE line's key byte.
    constexpr int Touches = 256;
    std::vector<int> par_touche((Nb_canaux_midi + 1) * Touches);
    Hors_gamme_transpositions comptes;
    Pour_chaque_note(Liste_tran, All_lines, [&](const Note_lue &lue) {
        if (valeurs.Sans_percussions && lue.Canal == Canal_percussions)
            return;
        const int canal = lue.Canal >= 1 && lue.Canal <= Nb_canaux_midi ? lue.Canal : 0;
        ++par_touche[static_cast<std::size_t>(canal * Touches + lue.Touche)];
    });
    // Whether a track plays each key a shift can reach, looked up once: the keys from 0 in
    // one table of the scale.
    std::vector<bool> joue(Touches + 2 * Transposition_conseil_max);
    const std::vector<int16_t> pistes =
        Tracks_of_notes(scale, valeurs, Touches + Transposition_conseil_max);
    for (int note = -Transposition_conseil_max; note < Touches + Transposition_conseil_max; ++note)
        joue[static_cast<std::size_t>(note + Transposition_conseil_max)] =
            note < 0 ? Track_of_note(scale, valeurs, note).has_value()
                     : pistes[static_cast<std::size_t>(note)] >= 0;
    for (std::size_t cellule = 0; cellule < par_touche.size(); ++cellule) {
        const int nombre = par_touche[cellule];
        if (nombre == 0)
            continue;
        const int canal = static_cast<int>(cellule) / Touches,
                  touche = static_cast<int>(cellule) % Touches;
        comptes.Notes += nombre;
        comptes.Notes_par_canal[static_cast<std::size_t>(canal)] += nombre;
        for (int shift = -Transposition_conseil_max; shift <= Transposition_conseil_max; ++shift) {
            if (joue[static_cast<std::size_t>(touche + shift + Transposition_conseil_max)])
                continue;
            const auto index = static_cast<std::size_t>(shift + Transposition_conseil_max);
            comptes.Total[index] += nombre;
            comptes.Par_canal[static_cast<std::size_t>(canal)][index] += nombre;
        }
    }
    return comptes;
}

std::optional<int> Meilleure_transposition(const Hors_gamme_transpositions &comptes,
                                           int Nb_hors_gamme) {
    std::optional<int> best;
    // 0, +1, -1, +2, -2 ...: the first of equal counts is the smallest shift.
    for (int step = 0; step <= 2 * Transposition_conseil_max; ++step) {
        // Odd steps go up and even steps down: step 3 gives +2, step 4 gives -2, and the last, 48,
        // gives -24.
        const int shift = step % 2 == 1 ? (step + 1) / 2 : -(step / 2);
        const int off = comptes.Hors_gamme(shift);
        // Both comparisons are strict: a shift that only equals Nb_hors_gamme is no advice, and a
        // later shift with an equal count does not replace an earlier one.
        if (off < Nb_hors_gamme && (!best || off < comptes.Hors_gamme(*best)))
            best = shift;
    }
    return best;
}

std::string Ligne_conseil(const Hors_gamme_transpositions &comptes, int Nb_hors_gamme,
                          int Transposition, std::string_view separator) {
    if (Nb_hors_gamme <= 0)
        return "";
    const std::optional<int> best = Meilleure_transposition(comptes, Nb_hors_gamme);
    if (!best || *best == Transposition)
        return "";
    // The shifts are counted from the piece's own keys; the advice starts from the one set.
    const int more = *best - Transposition;
    const unsigned long semitones = static_cast<unsigned long>(std::abs(more));
    const std::string shift =
        Transposition == 0
            // TRANSLATORS: the shift of the advice "Transposing by %1 leaves ...", "+5 semitones"
            ? Fill(Trn("%1 semitone", "%1 semitones", semitones), Texte_transposition(more))
            // TRANSLATORS: the shift of the advice from the transposition set, %2 the total
            : Fill(Trn("%1 more semitone (to %2)", "%1 more semitones (to %2)", semitones),
                   Texte_transposition(more), Texte_transposition(*best));
    const int left = comptes.Hors_gamme(*best);
    // TRANSLATORS: %1 is a shift in semitones ("+5 semitones", "-2 more semitones (to 0)")
    return Fill(Trn("Transposing by %1 leaves %2 note outside the scale instead of %3",
                    "Transposing by %1 leaves %2 notes outside the scale instead of %3", left),
                shift, Nombre(left, separator), Nombre(Nb_hors_gamme, separator));
}

std::vector<std::string> Lignes_choix_notes(const Reglages_valeurs &valeurs) {
    std::vector<std::string> lines;
    if (valeurs.Transposition != 0)
        lines.push_back(Fill(Trn("Transposition : %1 semitone", "Transposition : %1 semitones",
                                 static_cast<unsigned long>(std::abs(valeurs.Transposition))),
                             Texte_transposition(valeurs.Transposition)));
    if (valeurs.Sans_percussions)
        lines.push_back(Tr("MIDI channel 10 (percussion) left out"));
    return lines;
}

} // namespace tamvik
