/*
 * Keeps the two built-in scales as constant tables and hands out views, pointers and references
 * into them, which stay valid while the program runs. Each scale ties its values to fields of the
 * settings record through member pointers, so one loop can apply, load or save either scale.
 */
#include "settings/Built_in_scales.h"

#include "common/Translation.h"

#include <array>

namespace tamvik {

namespace {

// Not in pitch order: track 0 is A2, above the bass_notes of tracks 1 to 4; the last is G#3.
constexpr int16_t Varnel_notes[] = {57, 48, 50, 53, 55, 60, 62, 64, 65, 66, 67, 69, 70, 71, 72,
                                    73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 86, 68};
constexpr int16_t Kestrow_notes[] = {53, 58, 60, 62, 63, 64, 65, 67, 69, 70,
                                     72, 74, 75, 76, 77, 79, 81, 82, 84, 86};

const Scale_dimension Varnel_dimensions[] = {
    {&Reglages::Vitcarton, "60", "Vitcarton"},
    {&Reglages::Ldecoupe, "3", "Ldecoupe"},
    {&Reglages::Dist_notes, "4.2", "Dist_notes"},
    {&Reglages::Talon, "6.3", "Talon"},
};
// Four of these fields are also set by the Varnel scale; the separate keys keep one scale's stored
// values from overwriting the other's.
const Scale_dimension Kestrow_dimensions[] = {
    {&Reglages::BassesKW, "4", "BassesKW"},   {&Reglages::Vitcarton, "60", "VitcartonKW"},
    {&Reglages::Ldecoupe, "4", "LdecoupeKW"}, {&Reglages::Dist_notes, "6", "Dist_notesKW"},
    {&Reglages::Talon, "10", "TalonKW"},
};

// Scale_of_stored_dimensions picks by position, so Varnel must stay at index 0 and Kestrow at 1.
const std::array<Built_in_scale, 2> Scales = {{
    {Varnel_name, false, Varnel_notes, Varnel_dimensions, "29", 3.0, "160",
     Tr_noop("Standard 27-29 notes Varnel")},
    {Kestrow_name, true, Kestrow_notes, Kestrow_dimensions, "20", 2.7, "0",
     Tr_noop("Standard Kestrow 20 notes")},
}};

} // namespace

std::span<const Built_in_scale> Built_in_scales() {
    return Scales;
}

// The comparison is case-sensitive, and callers must expect null for a personal scale.
const Built_in_scale *Find_built_in_scale(std::string_view name) {
    for (const Built_in_scale &scale : Scales)
        if (name == scale.Name)
            return &scale;
    return nullptr;
}

const Built_in_scale &Scale_of_stored_dimensions(bool Standard_KW) {
    return Scales[Standard_KW ? 1 : 0];
}

} // namespace tamvik
