// The keys as the window reports them to the key table: a key code (End 35, Home 36, the
// arrows 37 to 40, Delete 46, letters by their capital's code) and a shift state (Shift 1,
// Ctrl 2, Alt 4).
#pragma once

namespace tamvik {

inline constexpr int End_key = 35, Home_key = 36, Delete_key = 46;
inline constexpr int Left_key = 37, Up_key = 38, Right_key = 39, Down_key = 40, G_key = 71,
                     H_key = 72, J_key = 74, L_key = 76, P_key = 80, Z_key = 90;
inline constexpr int Bit_shift = 1, Bit_ctrl = 2, Bit_alt = 4;

} // namespace tamvik
