#pragma once
// The formula pictures of the element load-vector dialogs, black on white (the dialogs AND them with
// their face), drawn with the formula layout:
//   186 f_i = P_i, the point-flux formula (177 x 36, the formula picture 484);
//   192 [ f ] with the right half left free for the equation number the dialog writes there;
//   194 [ f_i ];  196 [   ], room for the value written in the middle (each 129 x 150, area 489).
namespace teaching {

// Registers the pictures; safe to call any number of times.
void RegisterLoadPictures();

inline constexpr int kBmpPointFluxFormula = 186;
inline constexpr int kBmpFluxEquation = 192;
inline constexpr int kBmpFluxNone = 194;
inline constexpr int kBmpFluxValue = 196;

}  // namespace teaching
