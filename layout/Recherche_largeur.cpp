#include "layout/Recherche_largeur.h"

#include "common/Numbers.h"
#include "common/Translation.h"
#include "layout/Check_settings.h"
#include "midi/Midi_events.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tamvik {

// The quarter-note duration in ms of the last tempo among the first 100 event lines (the
// first four of the tempo line's seven digits), 0 without one.
static double Quarter_note_ms(const Event_list &Liste_tran) {
    double T = 0;
    std::size_t ligne = 0;
    for (const Midi_event &event : Liste_tran.Events) {
        if (ligne >= 100)
            break;
        if (event.Kind == Event_kind::Temp)
            T = static_cast<double>(event.Valeur % 10'000'000 / 1000);
        ligne += Lignes_de(event);
    }
    return T;
}

Search_result Recherche_largeur(Generation_context &c, Form2 &dialog) {
    Generation_state &s = c.State;
    const Reglages_values valeurs = Read_values(c.Record);
    const double Vitcarton = valeurs.Vitcarton;
    if (const auto refus = Check_settings(c.Record, c.Scale, valeurs)) {
        Search_result result{
            refus->Code == Code_generation::Zero_speed ? Code_search::Zero_speed
                                                       : Code_search::Setting_out_of_range,
            // TRANSLATORS: %1 is the width in mm, %2 the setting that stops the search
            Fill(Tr("Optimizing width kept at %1: %2"), c.Record.Fourchette, refus->Message),
            Round_to_int64(valeurs.Fourchette)};
        c.Messages.Append_line(result.Message);
        return result;
    }
    // The quarter note's length on the roll at the roll speed of the latest generation;
    // before any generation has read the settings, at the roll speed of the settings.
    if (s.Parameters.Vitesse_carton == 0)
        Read_parameters(valeurs, true, s.Parameters);
    const int64_t W0 = static_cast<int64_t>(
        std::floor(Mm_on_roll(Quarter_note_ms(c.Liste_tran), s.Parameters.Vitesse_carton)));
    std::array<int64_t, 13> increments = {0, 15, -5, -4, -3, -2, -1, 1, 2, 3, 4, 5, 6};
    if (W0 > 40) {
        increments[1] = 20;
        increments[2] = -10;
    }
    c.Messages.Append_line(std::string(Tr("Seeking for best optimizing width")) + " ");
    c.Progress.Set_maximum(13);
    c.Progress.Redraw();
    c.Progress.Set_value(0);

    s.Recherche_en_cours = true;
    double best_distance = 10000;
    bool kept = false;
    int64_t best = W0, base = W0, w = W0;
    bool base_moved = false;
    bool laid_out = false; // the first trial laid the holes out: the others reuse them
    for (int j = 1; j <= 13; ++j) {
        s.Parameters.Fourchette_ms = Round_to_int32(Ms_on_roll(static_cast<double>(w), Vitcarton));
        const Generation_result trial =
            laid_out ? Next_trial(c, valeurs) : Genere_gcode(c, Mode_generation::Width_trial);
        laid_out = laid_out || (j == 1 && trial.Code == Code_generation::Ok);
        if (trial.Code == Code_generation::Ok && s.Distance_totale < best_distance) {
            best = w;
            best_distance = s.Distance_totale;
            kept = true;
            if (!base_moved && j > 1) {
                base = w;
                base_moved = true;
            }
        }
        w = base + increments[static_cast<std::size_t>(j - 1)];
        c.Progress.Set_value(j);
    }
    const int64_t result = !kept || best < 20 ? W0 : best;
    const std::string text = Coordinate_text(static_cast<double>(result));
    // No re-ordering of the trial lists: the caller's full generation reads the new width.
    dialog.Set_fourchette(text);
    s.Recherche_en_cours = false;
    return {Code_search::Ok, "", result};
}

} // namespace tamvik
