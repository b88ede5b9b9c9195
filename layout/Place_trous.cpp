#include "layout/Place_trous.h"

#include "common/Numbers.h"
#include "layout/Notes_piece.h"

#include <algorithm>
#include <array>

namespace tamvik {

std::vector<Note_record> Liste_notes(const std::vector<std::string> &Liste_tran,
                                     std::size_t Nb_lignes, std::vector<Play_event> &Liste_play,
                                     const Reglages_valeurs &valeurs) {
    std::vector<Note_record> notes;
    Liste_play.clear();
    const std::size_t count = std::min(Nb_lignes, Liste_tran.size());
    notes.reserve(count / 2);
    Liste_play.reserve(count);
    Pour_chaque_note(Liste_tran, count, [&](const Note_lue &lue) {
        if (valeurs.Sans_percussions && lue.Canal == Canal_percussions)
            return;
        const int key = Field_value(lue.Touche, 3) + valeurs.Transposition;
        const Note_record note{Field_value(lue.Debut_ms, 7), static_cast<int16_t>(key),
                               Field_value(lue.Fin_ms, 7)};
        notes.push_back(note);
        // A note shifted out of the MIDI range stays off the scale and is not played.
        if (valeurs.Transposition == 0 || (key >= 0 && key <= 127)) {
            Liste_play.push_back({note.Debut, note.Note, true});
            Liste_play.push_back({note.Fin, note.Note, false});
        }
    });
    std::sort(notes.begin(), notes.end());
    std::sort(Liste_play.begin(), Liste_play.end());
    return notes;
}

std::vector<Hole_record> Place_trous(const std::vector<Note_record> &notes, bool Avec_ponts,
                                     Layout_parameters &p, const Reglages_valeurs &valeurs,
                                     const Scale_record &scale, int &Nb_hors_gamme,
                                     Progress_gauge *gauge) {
    if (gauge) {
        gauge->Set_maximum(static_cast<int>(notes.size()));
        gauge->Redraw();
    }
    Nb_hors_gamme = 0;
    if (valeurs.Laser) {
        p.Seuil_dernier_morceau = Round_to_int32(p.Lg_pont_ms + 50);
    } else {
        p.Pas_ponts_ms = p.Poincon_ms;
        p.Seuil_dernier_morceau = 0;
    }
    // A step that does not move forward (bridge shorter than minus the piece) would never
    // end the row of pieces: such notes are cut as one hole.
    const double pas = p.Pas_ponts_ms + p.Lg_pont_ms;
    const bool ponts = Avec_ponts && pas > 0;
    std::vector<Hole_record> holes;
    holes.reserve(notes.size() * 2);
    auto add = [&holes](double debut, int piste, double fin) {
        holes.push_back({Field_value(debut, 7), static_cast<int16_t>(piste), Field_value(fin, 7)});
    };
    // The track of every note number a list item can hold (three digits), looked up once.
    std::array<int16_t, 1000> tracks;
    for (int note = 0; note < 1000; ++note)
        tracks[static_cast<std::size_t>(note)] =
            static_cast<int16_t>(Track_of_note(scale, valeurs, note).value_or(-1));
    for (std::size_t i = 0; i < notes.size(); ++i) {
        double Debut_ms = notes[i].Debut;
        const double Fin_ms = notes[i].Fin;
        const double Duree_ms = Fin_ms - Debut_ms;
        // A transposed note may lie beyond the three digits a list item holds: no track.
        const int16_t note = notes[i].Note;
        const int16_t track = note >= 0 && note < 1000 ? tracks[static_cast<std::size_t>(note)] : -1;
        if (track < 0) {
            ++Nb_hors_gamme;
        } else if (!ponts || Duree_ms < p.Pas_ponts_ms) {
            add(Debut_ms, track, Fin_ms);
        } else {
            double Reste = Duree_ms;
            while (Reste > p.Seuil_dernier_morceau + p.Pas_ponts_ms) {
                add(Debut_ms, track, Debut_ms + p.Pas_ponts_ms);
                Debut_ms += pas;
                Reste -= pas;
            }
            if (valeurs.Laser)
                add(Debut_ms, track, Fin_ms);
            else
                add(Fin_ms - p.Pas_ponts_ms, track, Fin_ms);
        }
        if (gauge)
            gauge->Set_value(static_cast<int>(i));
    }
    std::sort(holes.begin(), holes.end());
    return holes;
}

} // namespace tamvik
