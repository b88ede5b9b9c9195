// The layout parameters that every generation reads from the settings, the hole record
// in cutting order, and the machine X position of a track.
#pragma once

#include "scales/Scales.h"
#include "settings/Reglages_values.h"

#include <cstdint>
#include <vector>

namespace tamvik {

struct Layout_parameters {
    double Lg_pont_ms = 0.0;
    double Pas_ponts_ms = 0.0;
    double Poincon_ms = 0.0;
    double Largeur_coupe = 0.0;
    double Axe_premiere_piste = 0.0;
    double Ecart_pistes = 0.0;
    double Vitesse_carton = 0.0;
    int32_t Seuil_dernier_morceau = 0;
    int32_t Fourchette_ms = 0;
    double Origine_X = 0.0;
    int32_t Vitesse_F = 0;
};

// One item of List_GC_Finale: a laser rectangle or a punch strike, in cutting order.
// Text form: SSSSSSS TTT EEEEEEE D (start ms, track, end ms, band-start flag).
struct Final_hole {
    int32_t Start = 0;
    int16_t Piste = 0;
    int32_t End = 0;
    bool Band_start = false;
};

using List_GC_Finale_t = std::vector<Final_hole>;

// Derives the layout parameters, Origine_X and Vitesse_F from the settings; Fourchette_ms
// too unless the width search sets it. A roll speed of 0 leaves every duration at 0.
// Called by Genere_gcode at its first step.
void Read_parameters(const Reglages_values &valeurs, bool Recherche_en_cours,
                     Layout_parameters &parameters);

// Machine X (mm across the roll) of a track: the axis for the punch, the left edge of
// the cut for the laser; the Kestrow scale spaces its four bass tracks wider.
double Position_piste(int Piste, const Layout_parameters &parameters,
                      const Reglages_values &valeurs, const Scale_record &scale);

// Width of the laser cut across the roll on a track: the Kestrow bass tracks 0 to 3 are
// cut BassesKW wide, every other track Ldecoupe. Used by the writer and the roll drawing.
double Hole_width(int Piste, const Reglages_values &valeurs, const Scale_record &scale);

} // namespace tamvik
