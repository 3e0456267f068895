#pragma once
// The pictures of the element flux and gradient vector dialogs, drawn in code: the formula pane's
// sums (q)_p = Σ (D B_i)_p φ_i, (q)_pq, (ε)_p = Σ (B_i)_p a_i, (ε)_pq; the term pane's pictures of
// the first, a middle and the last node, with blank room where the dialog writes the node index
// (below B and below φ or a) and the Gauss index (below the closing parenthesis); and the flux and
// gradient vectors as columns of their two components, the formulas of the "S" and "E" sums.
//
// The term pictures are the size of the term pane (76 x 22 dialog units), and their blank room
// lies where the dialog's index boxes fall, at fractions of the pane's width of 132 and height of
// 35: A (node, below B) from 48/132, B (node, below φ or a) from 96/132, each 16/132 wide, from
// 15/35 down; C (Gauss point) from 68/132, from 21/35 down.
namespace teaching {

inline constexpr int kTermPaneWidth = 114;
inline constexpr int kTermPaneHeight = 36;
// The formula pane (76 x 38 dialog units) holds its sum in two rows, "(q)_p =" above the sum itself,
// so that the sum's limits and the subscripts read at full size.
inline constexpr int kFormulaPaneWidth = 114;
inline constexpr int kFormulaPaneHeight = 60;

void RegisterVectorTermPictures();

}  // namespace teaching
