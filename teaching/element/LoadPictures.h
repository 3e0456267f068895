#pragma once
// The formula pictures of the element load-vector dialogs, black on white (the dialogs AND them with
// their face), drawn with the formula layout:
//   186 f_i = P_i, the point-flux formula (177 x 36, the formula picture 484);
//   192 [ f ] with the right half left free for the equation number the dialog writes there;
//   194 [ f_i ];  196 [   ], room for the value written in the middle (each 129 x 150, area 489);
// and the heat-generation formulas (207 x 36, the picture buttons 491 and 494):
//   199 f_i = Σ_p (N_i^T ρ r |J|)_p W_p =;  203 N_i^T ρ r |J| W_1;  417 = f_i(1) + f_i(2) + f_i(3);
//   445 the double sum over p and q with W_p W_q;  444 the four terms (1,1), (2,1), (2,2), (1,2);
//   475 the nine terms in the Gauss list's order.
namespace teaching {

// Registers the pictures; safe to call any number of times.
void RegisterLoadPictures();

inline constexpr int kBmpPointFluxFormula = 186;
inline constexpr int kBmpFluxEquation = 192;
inline constexpr int kBmpFluxNone = 194;
inline constexpr int kBmpFluxValue = 196;
inline constexpr int kBmpSourceFormula = 199;
inline constexpr int kBmpSourceTerm = 203;
inline constexpr int kBmpSourceTerms3 = 417;
inline constexpr int kBmpSourceFormulaQuad = 445;
inline constexpr int kBmpSourceTerms4 = 444;
inline constexpr int kBmpSourceTerms9 = 475;

}  // namespace teaching
