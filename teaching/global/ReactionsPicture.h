#pragma once
// Picture 278 of the reactions dialog: the formula [R] = [K*] [u] − [f*], each term between tall square
// brackets as the four areas of the dialog stand side by side (453 x 315, black on white; the dialog
// ANDs it onto its face).
namespace teaching {

inline constexpr int kReactionsFormulaPicture = 278;
inline constexpr int kReactionsFormulaWidth = 453;
inline constexpr int kReactionsFormulaHeight = 315;

// Registers the picture; safe to call any number of times.
void RegisterReactionsPicture();

}  // namespace teaching
