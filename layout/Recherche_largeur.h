// The optimising-width search: thirteen trial generations on the start of the piece,
// keeping the width that gives the shortest travel.
#pragma once

#include "layout/Generation.h"
#include "settings/Form2.h"

#include <cstdint>
#include <string>

namespace tamvik {

enum class Code_recherche {
    Ok,
    Vitesse_nulle,        // no roll speed: the current width is kept
    Reglage_hors_limites, // another setting no machine can have: the width is kept
};

struct Recherche_result {
    Code_recherche Code = Code_recherche::Ok;
    std::string Message; // empty on success
    int64_t Largeur = 0; // the width written into Fourchette (mm)
};

// Runs the search and puts the width as text into the dialog and the record
// (Pose_fourchette), which starts no generation; the
// caller then runs a full generation. Called when a piece is opened. State.Recherche_en_cours
// holds for the whole search: the main window wires Form2's Search_running hook to it.
Recherche_result Recherche_largeur(Generation_context &context, Form2 &dialog);

} // namespace tamvik
