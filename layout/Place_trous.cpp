#include "layout/Place_trous.h"

#include "common/Numbers.h"
#include "layout/Notes_piece.h"
#include "layout/Sort_by_key.h"

#include <algorithm>
#include <cmath>

namespace tamvik {

std::vector<Note_record> Notes_list(const Event_list &Liste_tran, std::size_t Nb_lines,
                                    Played_keys &touches, const Reglages_values &valeurs) {
    std::vector<Note_record> notes;
    std::size_t count = 0;
    For_each_note(Liste_tran, Nb_lines, [&count](const Read_note &) { ++count; });
    notes.reserve(count);
    For_each_note(Liste_tran, Nb_lines, [&](const Read_note &read) {
        if (valeurs.Without_percussions && read.Canal == Percussions_channel)
            return;
        const int key = Whole_field_value(read.Touche, 3) + valeurs.Transposition;
        notes.push_back({Whole_field_value(read.Debut_ms, 7), static_cast<int16_t>(key),
                         Whole_field_value(read.Fin_ms, 7)});
    });
    Sort_by_key(notes);
    // A note shifted out of the MIDI range stays off the scale and is not played; unshifted,
    // every key is.
    touches.Played.set();
    if (valeurs.Transposition != 0)
        touches.Played >>= Played_keys::Touches - 128; // keys 0 .. 127 only
    return notes;
}

namespace {

// How the notes of one machine are cut: the length of a piece and its step along the roll
// (punch: the strike and the strike again), and the longest last piece.
struct Hole_cut {
    double Pas_ponts_ms;
    double Seuil_dernier_morceau;
    double Pas;   // piece plus bridge
    bool Bridges; // long notes are cut into pieces
};

Hole_cut Decoupe_de(bool Avec_ponts, const Layout_parameters &p, const Reglages_values &valeurs) {
    Hole_cut d;
    d.Pas_ponts_ms = valeurs.Laser ? p.Pas_ponts_ms : p.Poincon_ms;
    d.Seuil_dernier_morceau = valeurs.Laser ? Round_to_int32(p.Lg_pont_ms + 50) : 0;
    // A step that does not move forward (bridge shorter than minus the piece) would never
    // end the row of pieces: such notes are cut as one hole.
    d.Pas = d.Pas_ponts_ms + p.Lg_pont_ms;
    d.Bridges = Avec_ponts && d.Pas > 0;
    return d;
}

// Adds a long note's last strike on the punch, which ends at the note's end. Where it would
// leave less than `gap` ms of cardboard after the strike before it (the last hole added),
// that strike goes against it and the bridge before that one grows; when that strike
// starts the note (`first`), the last strike goes against it instead and the note ends
// up to that much earlier.
void Final_strike(std::vector<Hole_record> &holes, int16_t track, double Fin_ms, bool first,
                  double punch, double gap) {
    const int32_t dernier = Field_value(Fin_ms - punch, 7);
    Hole_record &avant = holes.back();
    const double carton = dernier - (avant.Start + punch);
    if (gap > 0 && carton > 0 && carton < gap) {
        // Touching, or over it by the part of a millisecond the punch's length may hold.
        if (first) {
            const auto contre = static_cast<int32_t>(std::floor(avant.Start + punch));
            holes.push_back({contre, track, Field_value(contre + punch, 7)});
            return;
        }
        avant.Start = dernier - static_cast<int32_t>(std::floor(punch));
        avant.End = Field_value(avant.Start + punch, 7);
    }
    holes.push_back({dernier, track, Field_value(Fin_ms, 7)});
}

// The note numbers a list item can hold (three digits), whose tracks are looked up once.
constexpr int Notes_of_lists = 1000;

int16_t Track_of(const std::vector<int16_t> &tracks, int16_t note) {
    // A transposed note may lie beyond the three digits a list item holds: no track.
    return note >= 0 && note < Notes_of_lists ? tracks[static_cast<std::size_t>(note)] : -1;
}

} // namespace

namespace {

// Count_holes's count, and the notes it cut into pieces: each may make one hole more.
struct Hole_tally {
    double Trous = 0;
    std::size_t Cut_notes = 0;
};

Hole_tally Tally(const std::vector<Note_record> &notes, bool Avec_ponts, const Layout_parameters &p,
                 const Reglages_values &valeurs, const Scale_record &scale) {
    const Hole_cut d = Decoupe_de(Avec_ponts, p, valeurs);
    const std::vector<int16_t> tracks = Tracks_of_notes(scale, valeurs, Notes_of_lists);
    Hole_tally count;
    for (const Note_record &n : notes) {
        if (Track_of(tracks, n.Note) < 0)
            continue;
        const double Duree_ms = static_cast<double>(n.End) - n.Start;
        // The pieces the layout's loop cuts before the last one, give or take one.
        const double avant = (Duree_ms - d.Seuil_dernier_morceau - d.Pas_ponts_ms) / d.Pas;
        const bool coupee = d.Bridges && Duree_ms >= d.Pas_ponts_ms && avant > 0;
        count.Trous += coupee ? std::ceil(avant) + 1 : 1;
        count.Cut_notes += coupee;
    }
    return count;
}

} // namespace

double Count_holes(const std::vector<Note_record> &notes, bool Avec_ponts,
                   const Layout_parameters &p, const Reglages_values &valeurs,
                   const Scale_record &scale) {
    return Tally(notes, Avec_ponts, p, valeurs, scale).Trous;
}

std::vector<Hole_record> Place_trous(const std::vector<Note_record> &notes, bool Avec_ponts,
                                     Layout_parameters &p, const Reglages_values &valeurs,
                                     const Scale_record &scale, int &Nb_hors_gamme,
                                     Progress_gauge *gauge) {
    if (gauge) {
        gauge->Set_maximum(static_cast<int>(notes.size()));
        gauge->Redraw();
    }
    Nb_hors_gamme = 0;
    const Hole_cut d = Decoupe_de(Avec_ponts, p, valeurs);
    p.Pas_ponts_ms = d.Pas_ponts_ms;
    p.Seuil_dernier_morceau = static_cast<int32_t>(d.Seuil_dernier_morceau);
    const double pas = d.Pas;
    const bool bridges = d.Bridges;
    std::vector<Hole_record> holes;
    // Room for every hole the notes make, sized by their count: the list never grows.
    const Hole_tally count = Tally(notes, Avec_ponts, p, valeurs, scale);
    holes.reserve(static_cast<std::size_t>(count.Trous) + count.Cut_notes);
    auto add = [&holes](double debut, int piste, double fin) {
        holes.push_back({Field_value(debut, 7), static_cast<int16_t>(piste), Field_value(fin, 7)});
    };
    const std::vector<int16_t> tracks = Tracks_of_notes(scale, valeurs, Notes_of_lists);
    const double gap_ms =
        valeurs.Min_gap > 0 ? Ms_on_roll(valeurs.Min_gap, valeurs.Vitcarton) : 0.0;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        double Debut_ms = notes[i].Start;
        const double Fin_ms = notes[i].End;
        const double Duree_ms = Fin_ms - Debut_ms;
        const int16_t track = Track_of(tracks, notes[i].Note);
        if (track < 0) {
            ++Nb_hors_gamme;
        } else if (!bridges || Duree_ms < p.Pas_ponts_ms) {
            // Whole times already: no rounding.
            holes.push_back(
                {Whole_field_value(notes[i].Start, 7), track, Whole_field_value(notes[i].End, 7)});
        } else {
            double Rest = Duree_ms;
            int morceaux = 0;
            while (Rest > p.Seuil_dernier_morceau + p.Pas_ponts_ms) {
                add(Debut_ms, track, Debut_ms + p.Pas_ponts_ms);
                ++morceaux;
                Debut_ms += pas;
                Rest -= pas;
            }
            if (valeurs.Laser)
                add(Debut_ms, track, Fin_ms);
            else if (morceaux > 0)
                Final_strike(holes, track, Fin_ms, morceaux == 1, p.Pas_ponts_ms, gap_ms);
            else
                add(Fin_ms - p.Pas_ponts_ms, track, Fin_ms);
        }
        if (gauge)
            gauge->Set_value(static_cast<int>(i));
    }
    Sort_by_key(holes);
    return holes;
}

} // namespace tamvik
