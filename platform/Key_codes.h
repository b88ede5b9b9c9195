// The keys as the window reports them to the key table: a key code (End 35, Home 36, the
// arrows 37 to 40, Delete 46, letters by their capital's code) and a shift state (Shift 1,
// Ctrl 2, Alt 4).
#pragma once

namespace tamvik {

inline constexpr int Touche_fin = 35, Touche_debut = 36, Touche_suppr = 46;
inline constexpr int Touche_gauche = 37, Touche_haut = 38, Touche_droite = 39, Touche_bas = 40,
                     Touche_G = 71, Touche_H = 72, Touche_J = 74, Touche_L = 76, Touche_P = 80,
                     Touche_Z = 90;
inline constexpr int Bit_shift = 1, Bit_ctrl = 2, Bit_alt = 4;

} // namespace tamvik
