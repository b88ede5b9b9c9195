#include "scales/Scales.h"

#include <algorithm>

namespace tamvik {

namespace {

template <std::size_t N>
void Copy_notes(const Built_in_scale &from, std::array<int16_t, N> &table) {
    std::copy_n(from.Notes.begin(), std::min(from.Notes.size(), N), table.begin());
}

} // namespace

void Def_notes_Varnel(Scale_record &scale) {
    Copy_notes(*Find_built_in_scale(Varnel_name), scale.Notes_standard);
}

void Def_notes_KW(Scale_record &scale) {
    Copy_notes(*Find_built_in_scale(Kestrow_name), scale.Notes_KW);
}

bool Def_standard(Form2 &dialog, Reglages &record, Scale_record &scale, Message_sink &messages) {
    const Built_in_scale *built_in = Find_built_in_scale(dialog.Inputs().Standard);
    if (!built_in)
        return false;
    // Through the dialog's inputs, so that the record follows.
    for (const Scale_dimension &dimension : built_in->Dimensions)
        (dialog.*dimension.Rule)(dimension.Value);
    scale.Standard_KW = built_in->Standard_KW;
    if (built_in->Standard_KW)
        Copy_notes(*built_in, scale.Notes_KW);
    else
        Copy_notes(*built_in, scale.Notes_standard);
    record.nb_notes = built_in->nb_notes;
    scale.Echelle_largeur = built_in->Echelle_largeur;
    record.longueur_pli = built_in->longueur_pli;
    messages.Append_line(built_in->Message);
    return true;
}

std::optional<int> Track_of_note(const Scale_record &scale, const Reglages_valeurs &valeurs, int note) {
    const int16_t *table = scale.Standard_KW ? scale.Notes_KW.data() : scale.Notes_standard.data();
    const int size = scale.Standard_KW ? static_cast<int>(scale.Notes_KW.size())
                                       : static_cast<int>(scale.Notes_standard.size());
    const int tracks = static_cast<int>(std::clamp(valeurs.nb_notes, 0.0, double(size)));
    for (int t = 0; t < tracks; ++t)
        if (table[t] == note)
            return t;
    return std::nullopt;
}

} // namespace tamvik
