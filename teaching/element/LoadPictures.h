#pragma once
// The formula pictures of the element load-vector dialogs, black on white (the dialogs AND them with
// their face), drawn with the formula layout:
//   186 f_i = P_i, the point-flux formula (177 x 36, the formula picture 484);
//   192 [ f ] with the right half left free for the equation number the dialog writes there;
//   194 [ f_i ];  196 [   ], room for the value written in the middle (each 129 x 150, area 489);
// and the heat-generation formulas (195 x 39, the size of the picture buttons 491 and 494, which
// draw them as painted):
//   199 f_i = Σ_p (N_i^T ρ r |J|)_p W_p =;  203 N_i^T ρ r |J| W_1;  417 = f_i(1) + f_i(2) + f_i(3);
//   445 the double sum over p and q with W_p W_q =;  444 the four terms (1,1), (2,1), (2,2), (1,2);
//   475 the nine terms in the Gauss list's order (444 and 475 follow 445's "=" without one);
// and the side-load pictures: 213 f_ti^(e) = Σ_p [N_i [α φext − q̄] |J^(e)|]_p W_p (255 x 52) and
// 416 (= f^(1) + f^(2) + f^(3) in two rows, 129 x 52), the sizes of the side-load dialog's wider
// picture buttons; 293 the reference segment's pane (black, cyan ξ and η axes,
// labels (−1,0) and (1,0)) and 295 the side's shape pane (the same with the ξ axis low), 404, 406,
// 408 the quadratic side functions N1 (1 at ξ = −1), N2 (1 at ξ = 1), N3 (1 at ξ = 0) on 295, each
// 150 x 146 (the 100 x 90 unit panes). Their axes lie where the dialogs' viewports over (−1, 0)-(1, 1)
// and (−1, −0.5)-(1, 0.5) with a 20-pixel margin map ξ and η.
namespace teaching {

// Registers the pictures; safe to call any number of times.
void RegisterLoadPictures();

// Pixel sizes of the picture buttons (130 x 24, 170 x 32 and 86 x 32 dialog units at base units
// 6 x 13) that the formulas are painted for.
inline constexpr int kLoadFormulaWidth = 195;
inline constexpr int kLoadFormulaHeight = 39;
inline constexpr int kSideFormulaWidth = 255;
inline constexpr int kSideTermsWidth = 129;
inline constexpr int kSideFormulaHeight = 52;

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
inline constexpr int kBmpSideFormula = 213;
inline constexpr int kBmpSideTerms = 416;
inline constexpr int kBmpSegmentPane = 293;
inline constexpr int kBmpSideShapePane = 295;
inline constexpr int kBmpSideShapeN1 = 404;
inline constexpr int kBmpSideShapeN2 = 406;
inline constexpr int kBmpSideShapeN3 = 408;

}  // namespace teaching
