/*
 * Applies a built-in scale to the settings and the scale record, then answers questions about the
 * roll's width and which track plays a note. Def_standard replaces the whole record; the lookups
 * read one of its two note tables, chosen by Standard_KW. They stop at Track_count, because
 * entries past the scale's notes hold 0, which would pass for note 0.
 */
#include "scales/Scales.h"

#include "common/Translation.h"

#include <algorithm>

namespace tamvik {

namespace {

template <std::size_t N>
void Copy_notes(const Built_in_scale &from, std::array<int16_t, N> &table) {
    // The smaller size bounds the copy; table entries past it keep what they held.
    std::copy_n(from.Notes.begin(), std::min(from.Notes.size(), N), table.begin());
}

} // namespace

void Def_notes_Varnel(Scale_record &scale) {
    // Needs Varnel_name to be a row of the built-in table, as the result is dereferenced directly.
    Copy_notes(*Find_built_in_scale(Varnel_name), scale.Notes_standard);
}

void Def_notes_KW(Scale_record &scale) {
    Copy_notes(*Find_built_in_scale(Kestrow_name), scale.Notes_KW);
}

bool Def_standard(Form2 &dialog, Reglages &record, Scale_record &scale, Message_sink &messages) {
    const Built_in_scale *built_in = Find_built_in_scale(dialog.Inputs().Standard);
    // Leaves before anything is changed, so the caller can still read a personal scale.
    if (!built_in)
        return false;
    // Through the dialog's inputs, so that the record follows.
    for (const Scale_dimension &dimension : built_in->Dimensions)
        dialog.Change(dimension.Field, dimension.Value);
    // A new record: no note or width of the scale applied before remains.
    Scale_record fresh;
    fresh.Standard_KW = built_in->Standard_KW;
    if (built_in->Standard_KW)
        Copy_notes(*built_in, fresh.Notes_KW);
    else
        Copy_notes(*built_in, fresh.Notes_standard);
    fresh.Echelle_largeur = built_in->Echelle_largeur;
    fresh.Standard_applique = built_in->Name;
    // This also puts Largeur_carton back to 0, so Roll_width then relies on Echelle_largeur.
    scale = fresh;
    record.nb_notes = built_in->nb_notes;
    record.longueur_pli = built_in->longueur_pli;
    messages.Append_line(Tr(built_in->Message));
    return true;
}

double Roll_width(const Scale_record &scale) {
    // A personal width counts only while the applied name is not a built-in one. Otherwise an
    // Echelle_largeur of 2 gives 382 / 2 = 191 mm.
    if (!Find_built_in_scale(scale.Standard_applique) && scale.Largeur_carton > 0)
        return scale.Largeur_carton;
    return scale.Echelle_largeur > 0 ? View_width_units / scale.Echelle_largeur : 0.0;
}

int Track_count(const Scale_record &scale, const Reglages_values &valeurs) {
    // The table's size caps the count before the cast: 60 tracks with Notes_KW give 21, and 20.7
    // gives 20.
    const int size = scale.Standard_KW ? static_cast<int>(scale.Notes_KW.size())
                                       : static_cast<int>(scale.Notes_standard.size());
    // A count that is no number (nan) gives no track.
    return valeurs.nb_notes > 0 ? static_cast<int>(std::min(valeurs.nb_notes, double(size))) : 0;
}

std::optional<int> Track_of_note(const Scale_record &scale, const Reglages_values &valeurs,
                                 int note) {
    const int16_t *table = scale.Standard_KW ? scale.Notes_KW.data() : scale.Notes_standard.data();
    const int tracks = Track_count(scale, valeurs);
    for (int t = 0; t < tracks; ++t)
        if (table[t] == note)
            return t;
    return std::nullopt;
}

std::vector<int16_t> Tracks_of_notes(const Scale_record &scale, const Reglages_values &valeurs,
                                     int count) {
    // A negative count gives an empty table. With a note on tracks 3 and 7, 7 is written first and
    // 3 replaces it, agreeing with Track_of_note.
    std::vector<int16_t> tracks(static_cast<std::size_t>(std::max(count, 0)), -1);
    const int16_t *table = scale.Standard_KW ? scale.Notes_KW.data() : scale.Notes_standard.data();
    // From the last track to the first, so that the first track playing a note keeps it.
    for (int t = Track_count(scale, valeurs) - 1; t >= 0; --t)
        if (table[t] >= 0 && table[t] < count)
            tracks[static_cast<std::size_t>(table[t])] = static_cast<int16_t>(t);
    return tracks;
}

} // namespace tamvik
