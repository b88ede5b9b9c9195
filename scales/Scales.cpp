#include "scales/Scales.h"

#include "common/Numbers.h"

#include <algorithm>

namespace tamvik {

void Def_notes_Varnel(Scale_record &scale) {
    static constexpr int16_t notes[29] = {57, 48, 50, 53, 55, 60, 62, 64, 65, 66,
                                          67, 69, 70, 71, 72, 73, 74, 75, 76, 77,
                                          78, 79, 80, 81, 82, 83, 84, 86, 68};
    std::copy(std::begin(notes), std::end(notes), scale.Notes_standard.begin());
}

void Def_notes_KW(Scale_record &scale) {
    static constexpr int16_t notes[20] = {53, 58, 60, 62, 63, 64, 65, 67, 69, 70,
                                          72, 74, 75, 76, 77, 79, 81, 82, 84, 86};
    std::copy(std::begin(notes), std::end(notes), scale.Notes_KW.begin());
}

bool Def_standard(Form2 &dialog, Reglages &record, Scale_record &scale, Message_sink &messages) {
    const std::string name = dialog.Inputs().Standard;
    if (name == Varnel_name) {
        dialog.Vitcarton_Change("60");
        dialog.Ldecoupe_Change("3");
        dialog.Dist_notes_Change("4.2");
        dialog.Talon_Change("6.3");
        scale.Standard_KW = false;
        Def_notes_Varnel(scale);
        record.nb_notes = "29";
        scale.Echelle_largeur = 3.0;
        record.longueur_pli = "160";
        messages.Append_line("Standard 27-29 notes Varnel");
        return true;
    }
    if (name == Kestrow_name) {
        dialog.BassesKW_Change("4");
        dialog.Vitcarton_Change("60");
        dialog.Ldecoupe_Change("4");
        dialog.Dist_notes_Change("6");
        dialog.Talon_Change("10");
        scale.Standard_KW = true;
        Def_notes_KW(scale);
        record.nb_notes = "20";
        scale.Echelle_largeur = 2.7;
        record.longueur_pli = "0";
        messages.Append_line("Standard Kestrow 20 notes");
        return true;
    }
    return false;
}

std::optional<int> Track_of_note(const Scale_record &scale, const Reglages &record, int note) {
    const int16_t *table = scale.Standard_KW ? scale.Notes_KW.data() : scale.Notes_standard.data();
    const int size = scale.Standard_KW ? static_cast<int>(scale.Notes_KW.size())
                                       : static_cast<int>(scale.Notes_standard.size());
    const int tracks = std::clamp(static_cast<int>(Leading_number(record.nb_notes)), 0, size);
    for (int t = 0; t < tracks; ++t)
        if (table[t] == note)
            return t;
    return std::nullopt;
}

} // namespace tamvik
