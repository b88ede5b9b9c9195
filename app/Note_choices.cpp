/*
 * Writes a set of note choices into the settings record and regenerates the roll only if that
 * changed something. With no piece open, the record alone is updated. When a roll change is not
 * allowed at the moment, the user gets a message and the request goes through Roll_edited instead
 * of generating at once.
 */
#include "app/Form1.h"
#include "common/Numbers.h"
#include "layout/Transposition_advice.h"

#include <tuple>

namespace tamvik {

// Form1's own procedure, in the file of the choices it stores.
void Form1::Apply_notes_choice(const Notes_choice &choix) {
    Reglages &r = Opened_.Record;
    auto fields = [&r] {
        return std::tie(r.Transposition, r.Without_percussions, r.Merge_overlaps, r.Min_gap,
                        r.Cutting_order);
    };
    // make_tuple copies the five values, while fields() only refers to the live record. Tying here
    // as well would compare the record with itself and no change would ever be seen.
    const auto before = std::make_tuple(r.Transposition, r.Without_percussions, r.Merge_overlaps,
                                        r.Min_gap, r.Cutting_order);
    r.Transposition = std::to_string(choix.Transposition);
    r.Without_percussions = choix.Without_percussions ? "1" : "0";
    r.Merge_overlaps = choix.Merge_overlaps ? "1" : "0";
    r.Min_gap = Coordinate_text(choix.Min_gap);
    r.Cutting_order = choix.Shortest_order ? "shortest" : "bands";
    if (fields() == before)
        return;
    if (Opened_.Piece.Longueur_nom == 0)
        return;
    // The record already holds the new choices here, so only the generating waits.
    if (!Roll_change_allowed()) {
        const std::string shift = Transposition_text(choix.Transposition);
        Messages_.Append_line(
            choix.Without_percussions
                // TRANSLATORS: %1 is the transposition in semitones, as "+2" or "-12"
                ? Fill(Tr("Transposition %1, channel 10 left out: applies to the next roll "
                          "generated (a job or a playback runs)"),
                       shift)
                // TRANSLATORS: %1 is the transposition in semitones, as "+2" or "-12"
                : Fill(Tr("Transposition %1: applies to the next roll generated (a job or a "
                          "playback runs)"),
                       shift));
        Roll_edited(Mode_generation::Complet); // generated once they end
        return;
    }
    Genere_gcode(Mode_generation::Complet);
}

} // namespace tamvik
