#pragma once
// The numbers behind the element conductivity matrix dialog's explanations, without widgets: the
// coefficient K_ij of element e and its term at one Gauss point k,
//
//     K_ij^(k) = B_i^T D B_j W_k |J_k|             (d x d, d the degrees of freedom per node)
//     K_ij     = sum_k K_ij^(k)                    (the block (i, j) of the element matrix Ke)
//
// with B_i = FEM_Thermal::GradientMatrix(e, i, k) (nFluxComp x d), D = FEM_Thermal::SetMaterial of
// the element's material, W_k the element's own weight of point k and |J_k| its Jacobian
// determinant there. The problem is borrowed; its work storage changes, nothing else.
#include "core/FemThermal.h"

struct KijTerms {
    CMatrixHandle term;   // K_ij^(k)
    CMatrixHandle total;  // K_ij, read from Ke
};

// The terms of K_ij at Gauss point k of element e, Ke being the element's conductivity matrix. A
// node or point the element does not have gives zero blocks.
KijTerms StiffnessKijTerms(FEM_Thermal& problem, int e, const CMatrixHandle& Ke, int i, int j, int k);

// 1 when some row of the problem's convection/radiation side table names element e in its first
// column, else 0 (also for an empty table).
int ElementHasConvection(const FEM_Base& problem, int e);
