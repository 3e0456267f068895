// Assembly of the global system, prescribed temperatures, solution and reactions.
//
// Equation numbers: degree of freedom i of node p is equation (p - 1) nDofNode + i; local position
// (a - 1) nDofNode + i of an element is degree of freedom i of its local node a. K is stored as its
// upper band only (the CBandMatrix cell (I, J) and (J, I) are one), so assembly adds each pair once.
#include "core/Assembly.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <typeinfo>
#include <vector>

#include "core/Element.h"
#include "core/FemBase.h"
#include "core/FemThermal.h"
#include "core/TaggedString.h"
#include "core/WorkerPool.h"

namespace {

// Largest system that is solved directly; larger ones go to the iterative solver.
constexpr int kLargestDirectSystem = 200;
constexpr double kIterativeTolerance = 1e-9;
constexpr int kResidualNorm = 1;
constexpr double kReactionThreshold = 1e-12;
// Row sums this small against the diagonal are the rounding residue of rows that sum to zero.
constexpr double kFloatingTolerance = 1e-10;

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

// The first equation at which K, with the prescribed values imposed, is singular for want of
// anything that fixes the temperature: a group of coupled equations (an island of elements, or a node
// in no element) that touches no prescribed temperature and no convection side. Conduction rows sum
// to zero, so such a group has the uniform temperature in K's kernel. The result is the group's
// highest equation, the row at which a direct factorization meets its zero pivot; 0 when every
// group is held.
int FirstFloatingEquation(const FEM_Base& problem) {
    const CBandMatrix& K = problem.K;
    const int n = K.Dimension();
    std::vector<int> parent(static_cast<size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) parent[static_cast<size_t>(i)] = i;
    auto root = [&parent](int i) {
        while (parent[static_cast<size_t>(i)] != i)
            i = parent[static_cast<size_t>(i)] = parent[static_cast<size_t>(parent[static_cast<size_t>(i)])];
        return i;
    };

    // Prescribed equations are unit rows and columns after the imposition: they couple nothing.
    std::vector<bool> prescribed(static_cast<size_t>(n) + 1, false);
    for (int p = 1; p <= problem.nPrescribed; ++p)
        for (int d = 1; d <= problem.nDofNode; ++d) {
            const int k = (problem.vPrescribedNodes(p) - 1) * problem.nDofNode + d;
            if (problem.mPrescribedCodes(p, d) == 1 && k >= 1 && k <= n)
                prescribed[static_cast<size_t>(k)] = true;
        }
    for (int e = 1; e <= problem.nElements; ++e) {
        const FEM_Element* E = problem.Element(e);
        if (E == nullptr)
            continue;
        for (int d = 1; d <= problem.nDofNode; ++d) {
            int first = 0;
            for (int a = 1; a <= E->nNodes; ++a) {
                const int I = (E->Node(a) - 1) * problem.nDofNode + d;
                if (I < 1 || I > n || prescribed[static_cast<size_t>(I)])
                    continue;
                if (first == 0)
                    first = I;
                else
                    parent[static_cast<size_t>(root(I))] = root(first);
            }
        }
    }

    CVector ones(n);
    for (int i = 1; i <= n; ++i) ones(i) = 1.0;
    const CVector rowSums = K.Multiply(ones);
    // A group is held as soon as one of its rows does not sum to zero: a coupling to a prescribed
    // temperature (its column cleared by the imposition) or a convection term. Each row is measured
    // against its own diagonal, so strong and weak materials in one group do not mask each other.
    std::vector<bool> held(static_cast<size_t>(n) + 1, false);
    std::vector<int> highest(static_cast<size_t>(n) + 1, 0);
    const double* diagonal = K.Diagonal(0);
    for (int i = 1; i <= n; ++i) {
        const size_t r = static_cast<size_t>(root(i));
        if (std::fabs(rowSums(i)) > kFloatingTolerance * std::fabs(diagonal[i - 1]))
            held[r] = true;
        highest[r] = i;
    }
    int first = 0;
    for (int i = 1; i <= n; ++i) {
        const size_t r = static_cast<size_t>(i);
        if (root(i) == i && !held[r] && (first == 0 || highest[r] < first))
            first = highest[r];
    }
    return first;
}

}  // namespace

int IterationLimit(int n) { return std::max(1000, 10 * n); }

bool IsRoundingResidue(double value, double magnitude) {
    return std::fabs(value) <= kRoundingUnits * std::numeric_limits<double>::epsilon() * magnitude;
}

double ShownSum(double value, double magnitude) {
    // value == 0.0 holds for -0.0 as well: both are shown as +0.
    return value == 0.0 || IsRoundingResidue(value, magnitude) ? 0.0 : value;
}

CMatrixHandle ShownElementMatrix(FEM_Base& problem, int e, bool convection, CMatrixHandle Ke) {
    auto* thermal = dynamic_cast<FEM_Thermal*>(&problem);
    const FEM_Element* E = problem.Element(e);
    double S[FEM_Thermal::kMaxLocalNodes * FEM_Thermal::kMaxLocalNodes];
    const bool measured = thermal != nullptr && E != nullptr && E->nNodes <= FEM_Thermal::kMaxLocalNodes &&
                          Ke.Rows() == E->nNodes && Ke.Columns() == E->nNodes &&
                          thermal->ElementTermMagnitudesInto(e, convection, S);
    for (int i = 1; i <= Ke.Rows(); ++i)
        for (int j = 1; j <= Ke.Columns(); ++j)
            Ke(i, j) = ShownSum(Ke(i, j), measured ? S[(i - 1) * Ke.Columns() + j - 1] : 0.0);
    return Ke;
}

CShownSystem::CShownSystem(FEM_Base& problem)
    : m_magnitudes(AssembledTermMagnitudes(problem)),
      m_measured(problem.nEquations >= 1 && m_magnitudes.Dimension() == problem.nEquations) {}

double CShownSystem::Value(double value, int i, int j) const {
    const bool inside =
        m_measured && i >= 1 && j >= 1 && i <= m_magnitudes.Dimension() && j <= m_magnitudes.Dimension();
    return ShownSum(value, inside ? m_magnitudes(i, j) : 0.0);
}

namespace {

// Adds the element matrix Ke(r, c) of element E into K at E's equations, each pair once (I >= J).
template <class ElementMatrix>
void AddElementMatrix(CBandMatrix& K, const FEM_Element& E, int nDofNode, const ElementMatrix& Ke) {
    const int n = E.nNodes;
    for (int a = 1; a <= n; ++a) {
        const int pa = E.Node(a);
        for (int i = 1; i <= nDofNode; ++i) {
            const int I = (pa - 1) * nDofNode + i;
            const int r = (a - 1) * nDofNode + i;
            for (int b = 1; b <= n; ++b) {
                const int pb = E.Node(b);
                for (int j = 1; j <= nDofNode; ++j) {
                    const int J = (pb - 1) * nDofNode + j;
                    if (I >= J)
                        K(I, J) += Ke(r, (b - 1) * nDofNode + j);
                }
            }
        }
    }
}

void AddElementVector(CVector& F, const FEM_Element& E, int nDofNode, const CVector& Fe) {
    for (int a = 1; a <= E.nNodes; ++a) {
        const int pa = E.Node(a);
        for (int i = 1; i <= nDofNode; ++i) {
            const int I = (pa - 1) * nDofNode + i;
            const int local = (a - 1) * nDofNode + i;
            if (I >= 1 && I <= F.Count() && local <= Fe.Count())
                F(I) += Fe(local);
        }
    }
}

}  // namespace

CBandMatrix AssembledTermMagnitudes(FEM_Base& problem) {
    auto* thermal = dynamic_cast<FEM_Thermal*>(&problem);
    if (thermal == nullptr || problem.nEquations < 1)
        return CBandMatrix();
    CBandMatrix S(problem.K.Dimension(), problem.K.Diagonals());
    double terms[FEM_Thermal::kMaxLocalNodes * FEM_Thermal::kMaxLocalNodes];
    for (int e = 1; e <= problem.nElements; ++e) {
        const FEM_Element* E = problem.Element(e);
        if (E == nullptr)
            continue;
        if (!thermal->ElementTermMagnitudesInto(e, true, terms))
            return CBandMatrix();
        const int n = E->nNodes;
        AddElementMatrix(S, *E, problem.nDofNode, [&](int r, int c) { return terms[(r - 1) * n + c - 1]; });
    }
    return S;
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
    AddElementMatrix(K, *E, nDofNode, [this](int r, int c) { return mKe(r, c); });
}

void FEM_Base::assemblyForces(int e) {
    if (nCurElement != e)
        TraceMessage("Error en assemblyForces");
    const FEM_Element* E = Element(e);
    if (E == nullptr)
        return;
    AddElementVector(vF, *E, nDofNode, vFe);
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
        // Column k is zero outside the band, so only the rows within it take part. Within it, a cell
        // on a diagonal that assembly never wrote is zero and stays zero: it is neither read nor
        // written, so the pages of the band's empty diagonals are never touched (a row-numbered grid
        // fills a handful of its hundreds of diagonals). 0.0 * v still goes into F, which keeps a
        // non-finite v and the sign of a zero load exactly as a read of the cell would.
        const CBandMatrix& stored = K;
        const int first = std::max(1, k - band + 1);
        const int last = std::min(n, k + band - 1);
        for (int j = first; j <= last; ++j)
            vF(j) -= (stored.DiagonalKnownZero(std::abs(j - k)) ? 0.0 : stored(j, k)) * v;
        for (int j = first; j <= last; ++j)
            if (j == k)
                K(j, k) = 1.0;
            else if (!stored.DiagonalKnownZero(std::abs(j - k)))
                K(j, k) = 0.0;
        vF(k) = v;
    }
}

bool FEM_Base::SolveSystem() {
    const int n = K.Dimension();
    if (n < 1 || vF.Count() != n)
        return false;
    // A new solution is smoothed anew, even where its temperatures equal the last ones (a mesh held
    // at its prescribed values everywhere keeps them whatever the materials).
    m_bSmoothedFluxValid = false;
    if (vU.Count() != n)
        vU = CVector(n);
    // The direct solver shows the singular-matrix message itself.
    if (n <= kLargestDirectSystem)
        return K.Solve(vF, vU);

    // The iteration cannot tell a singular system from a slow one, and on a consistent singular
    // system it may even "converge" to arbitrary temperatures: refuse it as the direct solver would.
    if (const int row = FirstFloatingEquation(*this); row != 0) {
        MessageF("Matriz Singular\nRango: %d\nDimension: %d\nBanda: %d", row, n, K.Diagonals());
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

namespace {

constexpr unsigned kNotFiniteText = 801;

bool AllFinite(const CVector& v) {
    for (int i = 1; i <= v.Count(); ++i)
        if (!std::isfinite(v(i)))
            return false;
    return true;
}

// The smoothed nodal fluxes of a thermal problem (the ones the results file holds) are finite.
bool FluxesFinite(FEM_Base& problem) {
    auto* thermal = dynamic_cast<FEM_Thermal*>(&problem);
    if (!thermal)
        return true;
    const CMatrixHandle& M = thermal->SmoothedNodalFlux();
    for (int c = 1; c <= M.Rows(); ++c)
        for (int n = 1; n <= M.Columns(); ++n)
            if (!std::isfinite(M(c, n)))
                return false;
    return true;
}

}  // namespace

namespace {

// Elements per piece of the threaded element loop, and per block of a piece: a piece's element
// matrices and vectors are computed at once, then added into K and F.
constexpr int kElementPiece = 8192;
constexpr int kElementBlock = 128;
// Below this many elements the loop runs as it always has, on the caller's thread.
constexpr int kSharedElements = 2 * kElementBlock;
// The rows a piece's elements reach are cut into this many ranges for the adding.
constexpr int kRowRanges = 32;

constexpr int kCells = FEM_Thermal::kMaxLocalNodes * FEM_Thermal::kMaxLocalNodes;

// What the element loop keeps of one element of a piece between computing and adding.
struct ComputedElement {
    double Ke[kCells];
    double Fe[FEM_Thermal::kMaxLocalNodes];
    int nodes[FEM_Thermal::kMaxLocalNodes];
    int count;
    int lowest, highest;  // the element's lowest and highest node
};

// The element loop of SolveSteady on the core's threads. Each element's Ke and Fe are computed as
// ElementStiffness, ConvectionStiffness and ElementLoadVector compute them, without allocating. They
// are then added into K and F by ranges of rows, each range on one thread, every range walking the
// piece's elements in element order: a cell of K or an entry of F receives its terms in element order
// as in the loop element by element, so K and F get its bits whatever the number of threads. (K(I, J),
// I >= J, is cell J of diagonal I - J: row J owns it; F(I) belongs to row I.) The work members end as
// that loop leaves them: the last element is computed again through the operations themselves. It
// serves one thread as well: the loop element by element gives every element work objects of its own
// (five small matrices each, kept with the problem), which on a large mesh costs more in the heap and
// in fresh pages than the element matrices themselves. False, with nothing done, when the loop is
// better run element by element (a small mesh, an element too large for the shared computation).
bool AssembleOnThreads(FEM_Thermal& problem, const std::vector<bool>& convection,
                       const SteadyProgress& progress) {
    const int elements = problem.nElements;
    if (elements < kSharedElements || problem.nDofNode != 1 || problem.nFluxComp != 2)
        return false;
    for (int e = 1; e <= elements; ++e) {
        const FEM_Element* E = problem.Element(e);
        if (E == nullptr || E->nNodes > FEM_Thermal::kMaxLocalNodes)
            return false;
    }
    // The loaded-side index is made here, once, before the threads read it.
    problem.LoadedSidesOf(1);

    // The diagonals the elements write, taken writable here, once: the threads then add through the
    // pointers and the matrix's record of its written diagonals is what the adding cell by cell leaves.
    CBandMatrix& K = problem.K;
    const int n = K.Dimension();
    const int band = K.Diagonals();
    std::vector<double*> diagonals(static_cast<size_t>(std::max(band, 0)), nullptr);
    for (int e = 1; e <= elements; ++e) {
        const FEM_Element& E = *problem.Element(e);
        for (int a = 1; a <= E.nNodes; ++a)
            for (int b = 1; b <= E.nNodes; ++b) {
                const int I = E.Node(a), J = E.Node(b);
                if (I >= J && J >= 1 && I <= n && I - J < band &&
                    diagonals[static_cast<size_t>(I - J)] == nullptr)
                    diagonals[static_cast<size_t>(I - J)] = K.MutableDiagonal(I - J);
            }
    }
    double* const F = problem.vF.Data();
    const int equations = problem.vF.Count();

    std::vector<ComputedElement> piece(static_cast<size_t>(std::min(elements, kElementPiece)));
    for (int first = 1; first <= elements; first += kElementPiece) {
        const int count = std::min(kElementPiece, elements - first + 1);
        workers::ForEachBlock((count + kElementBlock - 1) / kElementBlock, [&](int block) {
            const int end = std::min(count, (block + 1) * kElementBlock);
            for (int k = block * kElementBlock; k < end; ++k) {
                const int e = first + k;
                ComputedElement& computed = piece[static_cast<size_t>(k)];
                const FEM_Element& E = *problem.Element(e);
                computed.count = E.nNodes;
                computed.lowest = computed.highest = E.nNodes > 0 ? E.Node(1) : 0;
                for (int a = 1; a <= E.nNodes; ++a) {
                    computed.nodes[a - 1] = E.Node(a);
                    computed.lowest = std::min(computed.lowest, E.Node(a));
                    computed.highest = std::max(computed.highest, E.Node(a));
                }
                problem.ElementMatrixInto(e, convection[static_cast<size_t>(e)], computed.Ke);
                problem.ElementLoadVectorInto(e, computed.Fe);
            }
        });

        int lowest = piece[0].lowest, highest = piece[0].highest;
        for (int k = 1; k < count; ++k) {
            lowest = std::min(lowest, piece[static_cast<size_t>(k)].lowest);
            highest = std::max(highest, piece[static_cast<size_t>(k)].highest);
        }
        const long long span = static_cast<long long>(highest) - lowest + 1;
        workers::ForEachBlock(kRowRanges, [&](int range) {
            // Rows [from, to) of this range.
            const int from = static_cast<int>(lowest + span * range / kRowRanges);
            const int to = static_cast<int>(lowest + span * (range + 1) / kRowRanges);
            if (from >= to)
                return;
            for (int k = 0; k < count; ++k) {
                const ComputedElement& computed = piece[static_cast<size_t>(k)];
                if (computed.highest < from || computed.lowest >= to)
                    continue;
                const int nodes = computed.count;
                for (int a = 0; a < nodes; ++a) {
                    const int I = computed.nodes[a];
                    if (I >= from && I < to && I >= 1 && I <= equations)
                        F[I - 1] += computed.Fe[a];
                    for (int b = 0; b < nodes; ++b) {
                        const int J = computed.nodes[b];
                        if (J < from || J >= to || I < J || J < 1 || I > n || I - J >= band)
                            continue;
                        diagonals[static_cast<size_t>(I - J)][J - 1] += computed.Ke[a * nodes + b];
                    }
                }
            }
        });
        for (int k = 0; k < count; ++k) Report(progress, static_cast<int>(70LL * (first + k) / elements));
    }
    problem.ElementStiffness(elements);
    if (convection[static_cast<size_t>(elements)])
        problem.ConvectionStiffness(elements);
    problem.ElementLoadVector(elements);
    return true;
}

}  // namespace

bool SolveSteady(FEM_Base& problem, CSteadySystem& system, const SteadyProgress& progress) {
    if (problem.nError != 0 || problem.K.Dimension() != problem.nEquations || problem.nEquations < 1 ||
        problem.vF.Count() != problem.nEquations)
        return false;

    const std::vector<bool> convection = ElementsWithConvection(problem);
    const int elements = problem.nElements;
    auto* thermal = typeid(problem) == typeid(FEM_Thermal) ? static_cast<FEM_Thermal*>(&problem) : nullptr;
    if (thermal == nullptr || !AssembleOnThreads(*thermal, convection, progress)) {
        for (int e = 1; e <= elements; ++e) {
            Report(progress, static_cast<int>(70LL * e / elements));
            problem.ElementStiffness(e);
            if (convection[static_cast<size_t>(e)])
                problem.ConvectionStiffness(e);
            problem.assembly(e);
            problem.ElementLoadVector(e);
            problem.assemblyForces(e);
        }
    }
    // Only the nodes that carry a point flux have anything to add, in ascending order as before:
    // asking every node would scan the fluxes once per node of the mesh.
    std::vector<bool> fluxNode(static_cast<size_t>(std::max(problem.nNodes, 0)) + 1, false);
    for (int p = 1; p <= problem.nPointFluxes && p <= problem.vPointFluxNodes.Count(); ++p) {
        const int node = problem.vPointFluxNodes(p);
        if (node >= 1 && node <= problem.nNodes)
            fluxNode[static_cast<size_t>(node)] = true;
    }
    for (int node = 1; node <= problem.nNodes; ++node)
        if (fluxNode[static_cast<size_t>(node)])
            problem.AssemblePointFluxes(node);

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
    // Values near the limit of a double can overflow on the way (a conductivity of 1e307 times a
    // temperature): a solution, reaction or flux that is not a finite number is no result.
    if (!AllFinite(problem.vU) || !AllFinite(system.reactions) || !FluxesFinite(problem)) {
        ShowMessage(kNotFiniteText);
        return false;
    }
    Report(progress, 100);
    return true;
}
