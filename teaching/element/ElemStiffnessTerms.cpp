/*
 * Picks one node-pair block out of a finished element matrix and recomputes the share a single
 * Gauss point adds to it, and looks an element up in the convection side table.
 */
#include "teaching/element/ElemStiffnessTerms.h"

#include "core/Element.h"

KijTerms StiffnessKijTerms(FEM_Thermal& problem, int e, const CMatrixHandle& Ke, int i, int j, int k) {
    const int d = problem.nDofNode;
    KijTerms terms{CMatrixHandle(d, d), CMatrixHandle(d, d)};
    FEM_Element* element = problem.Element(e);
    // Node and point numbers count from 1. The null test must come first, since the other limits
    // are read through the element.
    if (!element || i < 1 || j < 1 || i > element->nNodes || j > element->nNodes || k < 1 ||
        k > element->nGauss) {
        return terms;
    }
    for (int a = 1; a <= d; ++a) {
        for (int b = 1; b <= d; ++b) {
            // With d = 2, block (2, 3) starts at row (2-1)*2+1 = 3 and column (3-1)*2+1 = 5.
            terms.total(a, b) = Ke((i - 1) * d + a, (j - 1) * d + b);
        }
    }
    const CMatrixHandle D = problem.SetMaterial(problem.vElemMaterial(e));
    const CMatrixHandle Bi = problem.GradientMatrix(e, i, k);
    const CMatrixHandle Bj = problem.GradientMatrix(e, j, k);
    const double factor = element->TableWeight(k) * element->DetJacobian(k);
    const int c = problem.nFluxComp;
    for (int a = 1; a <= d; ++a) {
        for (int b = 1; b <= d; ++b) {
            double sum = 0.0;
            for (int r = 1; r <= c; ++r) {
                for (int s = 1; s <= c; ++s) {
                    // Bi is read as (r, a), component first, which gives the transpose in B_i^T D
                    // B_j without building it.
                    sum += Bi(r, a) * D(r, s) * Bj(s, b);
                }
            }
            terms.term(a, b) = sum * factor;
        }
    }
    return terms;
}

int ElementHasConvection(const FEM_Base& problem, int e) {
    for (int r = 1; r <= problem.nConvSides; ++r) {
        if (problem.mConvSides(r, 1) == e) {
            return 1;
        }
    }
    return 0;
}
