#pragma once
// The formula pictures of the element conductivity matrix dialog, drawn with the formula layout,
// black on white (the picture controls AND them with their face), 195 x 39 pixels (130 x 24 dialog
// units): the formula of the coefficient on the left (491) and its Gauss-point terms on the right
// (494).
//   137  K_ij = Σ_p B_i^T D B_j |J| W_p =                 (triangles)
//   429  K_ij = Σ_p Σ_q B_i^T D B_j |J| W_p W_q =         (quadrilaterals)
//   142  B_i^T D B_j |J| W_1                              (the 3-node triangle's single term)
//   415  K_ij^(1) + K_ij^(2) + K_ij^(3)                   (6-node triangle)
//   425  K_ij^(1,1) + K_ij^(2,1) + K_ij^(2,2) + K_ij^(1,2)  (4-node quadrilateral, list order)
//   454  the nine terms K_ij^(1,1) ... K_ij^(3,3) in list order, five and four to a row (8- and
//        9-node quadrilaterals: on one row they would be too small to read)
// and of the convection/radiation matrix dialog, integrated along the convection sides:
//   591  H_ij = Σ_s Σ_p α N_i N_j |J| W_p =
//   593  H_ij^(1) + H_ij^(2)                              (a two-node side's two points)
//   600  H_ij^(1) + H_ij^(2) + H_ij^(3)                   (a three-node side's three points)
namespace teaching {

inline constexpr int kStiffnessFormulaWidth = 195;
inline constexpr int kStiffnessFormulaHeight = 39;

// Registers the nine pictures; safe to call any number of times.
void RegisterStiffnessFormulaPictures();

}  // namespace teaching
