// Assembly of the global system, prescribed temperatures, solution and reactions.
//
// Equation numbers: degree of freedom i of node p is equation (p - 1) nDofNode + i; local position
// (a - 1) nDofNode + i of an element is degree of freedom i of its local node a. K is stored as its
// upper band only (the CBandMatrix cell (I, J) and (J, I) are one), so assembly adds each pair once.
#include "core/Assembly.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Element.h"
#include "core/FemBase.h"
#include "core/TaggedString.h"

namespace {

// Largest system that is solved directly; larger ones go to the iterative solver.
constexpr int kLargestDirectSystem = 200;
constexpr double kIterativeTolerance = 1e-9;
constexpr int kResidualNorm = 1;
constexpr double kReactionThreshold = 1e-12;

void Report(const SteadyProgress& progress, int percent) {
    if (progress)
        progress(percent);
}

// Per element, whether it has a convection/radiation side: one pass over the side table instead of
// one per element.
std::vector<bool> ElementsWithConvection(const FEM_Base& problem) {
    std::vector<bool> flags(static_cast<size_t>(problem.nElements) + 1, false);
    for (int r = 1; r <= problem.nConvSides; ++r) {
        const int e = problem.mConvSides(r, 1);
        if (e >= 1 && e <= problem.nElements)
            flags[static_cast<size_t>(e)] = true;
    }
    return flags;
}

}  // namespace

int IterationLimit(int n) { return std::max(1000, 10 * n); }

bool HasConvectionSides(const FEM_Base& problem, int e) {
    for (int r = 1; r <= problem.nConvSides; ++r)
        if (problem.mConvSides(r, 1) == e)
            return true;
    return false;
}

void FEM_Base::assembly(int e) {
    if (nCurElement != e)
        TraceMessage("Error en assembly");
    const FEM_Element* E = Element(e);
    if (E == nullptr)
        return;
    const int n = E->nNodes;
    if (mKe.Rows() < n * nDofNode || mKe.Columns() < n * nDofNode) {
        TraceMessage("Error en assembly:\nmatriu elemental d'una altra mida");
        return;
    }
    for (int a = 1; a <= n; ++a) {
        const int pa = E->Node(a);
        for (int i = 1; i <= nDofNode; ++i) {
            const int I = (pa - 1) * nDofNode + i;
            const int r = (a - 1) * nDofNode + i;
            for (int b = 1; b <= n; ++b) {
                const int pb = E->Node(b);
                for (int j = 1; j <= nDofNode; ++j) {
                    const int J = (pb - 1) * nDofNode + j;
                    if (I >= J)
                        K(I, J) += mKe(r, (b - 1) * nDofNode + j);
                }
            }
        }
    }
}

void FEM_Base::assemblyForces(int e) {
    if (nCurElement != e)
        TraceMessage("Error en assemblyForces");
    const FEM_Element* E = Element(e);
    if (E == nullptr)
        return;
    for (int a = 1; a <= E->nNodes; ++a) {
        const int pa = E->Node(a);
        for (int i = 1; i <= nDofNode; ++i) {
            const int I = (pa - 1) * nDofNode + i;
            const int local = (a - 1) * nDofNode + i;
            if (I >= 1 && I <= vF.Count() && local <= vFe.Count())
                vF(I) += vFe(local);
        }
    }
}

void FEM_Base::ImposePrescribed(int p) {
    if (p < 1 || p > nPrescribed)
        return;
    const int n = K.Dimension();
    const int band = K.Diagonals();
    for (int d = 1; d <= nDofNode; ++d) {
        if (mPrescribedCodes(p, d) != 1)
            continue;
        const int k = (vPrescribedNodes(p) - 1) * nDofNode + d;
        if (k < 1 || k > n || k > vF.Count())
            continue;
        const double v = mPrescribedValues(p, d);
        // Column k is zero outside the band, so only the rows within it take part.
        const int first = std::max(1, k - band + 1);
        const int last = std::min(n, k + band - 1);
        for (int j = first; j <= last; ++j) vF(j) -= K(j, k) * v;
        for (int j = first; j <= last; ++j) K(j, k) = j == k ? 1.0 : 0.0;
        vF(k) = v;
    }
}

bool FEM_Base::SolveSystem() {
    const int n = K.Dimension();
    if (n < 1 || vF.Count() != n)
        return false;
    if (vU.Count() != n)
        vU = CVector(n);
    // The direct solver shows the singular-matrix message itself.
    if (n <= kLargestDirectSystem)
        return K.Solve(vF, vU);

    // A zero on the diagonal is an equation that nothing couples (a node in no element): singular,
    // and refused the way the direct solver refuses it, rather than left to the iteration to find.
    const double* diagonal = K.Diagonal(0);
    for (int i = 1; i <= n; ++i)
        if (diagonal[i - 1] == 0.0) {
            MessageF("Matriz Singular\nRango: %d\nDimension: %d\nBanda: %d", i, n, K.Diagonals());
            return false;
        }

    int iterations = 0;
    double error = 0.0;
    if (K.SolveBiCG(vF, vU, iterations, error, kResidualNorm, kIterativeTolerance, IterationLimit(n)))
        return true;
    ShowMessage(kNoConvergenceText);
    return false;
}

CVector FEM_Base::Reactions(const CBandMatrix& A, const CVector& f) {
    const int n = A.Dimension();
    if (f.Count() != n || vU.Count() != n) {
        TraceMessage("Error en Reactions:\nsistema d'una altra mida");
        vReactions = CVector(f.Count());
        return vReactions;
    }
    vReactions = A.Multiply(vU) - f;
    for (int i = 1; i <= vReactions.Count(); ++i)
        if (std::fabs(vReactions(i)) <= kReactionThreshold)
            vReactions(i) = 0.0;
    return vReactions;
}

bool SolveSteady(FEM_Base& problem, CSteadySystem& system, const SteadyProgress& progress) {
    if (problem.nError != 0 || problem.K.Dimension() != problem.nEquations || problem.nEquations < 1 ||
        problem.vF.Count() != problem.nEquations)
        return false;

    const std::vector<bool> convection = ElementsWithConvection(problem);
    const int elements = problem.nElements;
    for (int e = 1; e <= elements; ++e) {
        Report(progress, static_cast<int>(70LL * e / elements));
        problem.ElementStiffness(e);
        if (convection[static_cast<size_t>(e)])
            problem.ConvectionStiffness(e);
        problem.assembly(e);
        problem.ElementLoadVector(e);
        problem.assemblyForces(e);
    }
    for (int node = 1; node <= problem.nNodes; ++node) problem.AssemblePointFluxes(node);

    Report(progress, 75);
    system.K = problem.GetStiffnessMatrix();
    system.F = problem.GetLoadVector();
    system.reactions = CVector();

    Report(progress, 80);
    for (int p = 1; p <= problem.nPrescribed; ++p) problem.ImposePrescribed(p);

    Report(progress, 85);
    if (!problem.SolveSystem())
        return false;

    Report(progress, 95);
    system.reactions = problem.Reactions(system.K, system.F);
    Report(progress, 100);
    return true;
}
