// The optimising-width search: thirteen trial generations on the start of the piece,
// keeping the width that gives the shortest travel.
#pragma once

#include "layout/Generation.h"
#include "settings/Form2.h"

#include <cstdint>
#include <string>

namespace tamvik {

enum class Code_search {
    Ok,
    Zero_speed,           // no roll speed: the current width is kept
    Setting_out_of_range, // another setting no machine can have: the width is kept
};

struct Search_result {
    Code_search Code = Code_search::Ok;
    std::string Message; // empty on success
    int64_t Width = 0;   // the width written into Fourchette (mm)
};

// Runs the search and puts the width as text into the dialog and the record
// (Set_fourchette), which starts no generation; the
// caller then runs a full generation. Called when a piece is opened. State.Recherche_en_cours
// holds for the whole search: the main window wires Form2's Search_running hook to it.
Search_result Recherche_largeur(Generation_context &context, Form2 &dialog);

} // namespace tamvik
