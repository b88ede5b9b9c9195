/*
 * Works out where a track's cut lies across the roll and how wide it is.
 */
#include "layout/Layout_parameters.h"

namespace tamvik {

double Position_piste(int Piste, const Layout_parameters &p, const Reglages_values &v,
                      const Scale_record &scale) {
    if (!scale.Standard_KW)
        return p.Axe_premiere_piste + Piste * p.Ecart_pistes;
    // Moves the left edge back by half the extra width, so the wider bass cut stays centred on its
    // track.
    const double D = v.Laser ? (v.BassesKW - v.Ldecoupe) / 2 : 0.0;
    if (Piste <= 3)
        return Piste * 1.5 * p.Ecart_pistes + p.Axe_premiere_piste - D;
    // Track 4 lands 4.5 + 1 = 5.5 spacings past the first.
    return 3 * 1.5 * p.Ecart_pistes + p.Axe_premiere_piste + (Piste - 3) * p.Ecart_pistes;
}

double Hole_width(int Piste, const Reglages_values &v, const Scale_record &scale) {
    return scale.Standard_KW && Piste <= 3 ? v.BassesKW : v.Ldecoupe;
}

} // namespace tamvik
