// The two built-in organ scales as data: the notes of their tracks, the dimensions they set
// and the settings keys those dimensions are stored under. Read by the scale code (applying
// a scale), the settings loader and the saver.
#pragma once

#include "settings/Form2.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace tamvik {

inline constexpr const char *Varnel_name = "Varnel 27-29";
inline constexpr const char *Kestrow_name = "Kestrow 20";

// One dimension a scale sets: the record field (written through its change rule, Form2), the
// scale's value (also the default of its stored key) and its key in the store.
struct Scale_dimension {
    Setting_value Reglages::*Field;
    const char *Value;
    const char *Key;
};

struct Built_in_scale {
    const char *Name;
    bool Standard_KW;                            // the scale uses the Kestrow note table
    std::span<const int16_t> Notes;              // MIDI note of each track, track 0 first
    std::span<const Scale_dimension> Dimensions; // in the order applied, loaded and saved
    const char *nb_notes;
    double Echelle_largeur;
    const char *longueur_pli;
    const char *Message; // shown when the scale is applied (Tr_noop)
};

// Both scales, Varnel first: the order of the dialog's scale list.
std::span<const Built_in_scale> Built_in_scales();

// The built-in scale of that exact name, or none (a personal scale). Used by the scale
// code and the loader.
const Built_in_scale *Find_built_in_scale(std::string_view name);

// The scale whose keys receive the dimensions at shutdown: Kestrow's while the Kestrow scale
// is applied, else Varnel's (the plain keys, personal scales included). Used by the saver.
const Built_in_scale &Scale_of_stored_dimensions(bool Standard_KW);

} // namespace tamvik
