// Element load vectors and point fluxes:
//
//     internal heat generation   f_i = Q int_e N_i dA = Q sum_g N_i(xi_g, eta_g) |J_g| W_g
//     loaded side s              f_k = N_k-weighted side value, lumped per node:
//                                f_k = sum_p N_k(xi_p) (h T_k - q_k) |dx/dxi|_p W_p
//     point fluxes               added straight into the global vector, node by node
//
// Q is material value 4 (a heat sink when negative), h material value 3, q_k and T_k the flux and
// external temperature given at side node k. The side values are not interpolated along the side:
// each node's own value meets its own shape function.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Element.h"
#include "core/ElementLookup.h"
#include "core/FemThermal.h"
#include "core/TaggedString.h"

namespace {

// |(x', y')| computed the way the program always has, dividing by the larger-looking component; a
// nearly vertical side (|x'| at most the single-precision epsilon) swaps the roles.
double TangentLength(double dx, double dy) {
    double a = dx, b = dy;
    if (std::fabs(dx) <= 1.1920928955078125e-7) {
        a = dy;
        b = dx;
    }
    if (a == 0.0)
        return std::fabs(b);
    const double ratio = b / a;
    return std::fabs(a) * std::sqrt(1.0 + ratio * ratio);
}

// The quantities of loaded side s at its Gauss point g: shape values, length element times weight.
struct SidePoint {
    double N[3] = {0.0, 0.0, 0.0};
    double ds = 0.0;
    double weight = 0.0;
};

bool EvaluateSidePoint(const FEM_Base& problem, FEM_Element& S, int s, int g, SidePoint& point) {
    if (g < 1 || g > S.nGauss)
        return false;
    const int count = S.nNodes;
    const double xi = S.GaussPoint(g).x;
    const CVector* N = S.SideShapeFunctions(xi);
    const CVector* dN = S.SideDerivatives(xi);
    if (N == nullptr || dN == nullptr || count < 1 || count > 3)
        return false;
    double dx = 0.0, dy = 0.0;
    for (int k = 1; k <= count; ++k) {
        const int node = problem.mLoadedSideNodes(s, k);
        dx += (*dN)(k)*problem.mCoordinates(node, 1);
        dy += (*dN)(k)*problem.mCoordinates(node, 2);
        point.N[k - 1] = (*N)(k);
    }
    point.weight = S.TableWeight(g);
    point.ds = point.weight * TangentLength(dx, dy);
    return true;
}

// EvaluateSidePoint from the side type's shape functions, without the side element's work objects:
// the same numbers, for the element loops that run on several threads.
bool SidePointFromTable(const FEM_Base& problem, const FEM_Element& S, int s, int g, SidePoint& point) {
    const int count = S.nNodes;
    if (g < 1 || g > S.nGauss || !S.IsSideElement() || count < 1 || count > 3)
        return false;
    const double xi = S.GaussPoint(g).x;
    double N[3], dN[3];
    S.Table().sideShape(xi, N, nullptr);
    S.Table().sideShape(xi, nullptr, dN);
    double dx = 0.0, dy = 0.0;
    for (int k = 1; k <= count; ++k) {
        const int node = problem.mLoadedSideNodes(s, k);
        dx += dN[k - 1] * problem.mCoordinates(node, 1);
        dy += dN[k - 1] * problem.mCoordinates(node, 2);
        point.N[k - 1] = N[k - 1];
    }
    point.weight = S.TableWeight(g);
    point.ds = point.weight * TangentLength(dx, dy);
    return true;
}

// The internal heat generation of element e added into Fe.
void AddHeatSource(FEM_Base& problem, int e, CVector& Fe) {
    const FEM_Base& model = problem;
    const double Q = model.mMaterials(model.vElemMaterial(e), 4);
    // A negative generation is a heat sink and counts like any other value; only its absence adds
    // nothing. The trace text is the program's own and keeps its wording.
    if (Q == 0.0 || std::isnan(Q)) {
        TraceMessage("Densitat del material:\nzero o negativa\nno es considera pes propi");
        return;
    }
    const CVector source = problem.SourceVectorByGaussPoint(e, 0);
    for (int i = 1; i <= source.Count(); ++i) {
        const int entry = (i - 1) * problem.nDofNode + 1;
        if (entry <= Fe.Count())
            Fe(entry) += source(i);
    }
}

// Loaded side s added into Fe.
void AddSideTerms(FEM_Base& problem, int s, CVector& Fe) {
    const CVector terms = problem.SideTerms(s);
    // Fe belongs to the element being built; a side of another element has nothing to add here.
    const int count = std::min(terms.Count(), Fe.Count());
    for (int i = 1; i <= count; ++i) Fe(i) += terms(i);
}

// AddHeatSource's sums (SourceVectorByGaussPoint over all points) into Fe's n entries, from the
// geometry the element gives into local storage; the same bits, nothing allocated.
void AddHeatSourceInto(const FEM_Base& problem, const FEM_Element& E, int e, double* Fe) {
    const double Q = problem.mMaterials(problem.vElemMaterial(e), 4);
    if (Q == 0.0 || std::isnan(Q)) {
        TraceMessage("Densitat del material:\nzero o negativa\nno es considera pes propi");
        return;
    }
    const int n = E.nNodes;
    if (n > GaussPointGeometry::kMaxNodes || E.IsSideElement())
        return;
    double source[GaussPointGeometry::kMaxNodes] = {};
    GaussPointGeometry geometry;
    for (int p = 1; p <= E.nGauss; ++p) {
        const double w = E.TableWeight(p) * (E.GeometryAt(p, geometry) ? std::fabs(geometry.det) : 0.0);
        const CPoint4 local = E.GaussPoint(p);
        double N[GaussPointGeometry::kMaxNodes];
        E.Table().areaShape(local.x, local.y, N, nullptr, nullptr);
        for (int i = 0; i < n; ++i) source[i] += w * N[i] * Q;
    }
    for (int i = 0; i < n; ++i) Fe[i] += source[i];
}

// SideTerms(s) added into Fe, the n entries of element e's vector, without making a vector.
void AddSideTermsInto(const FEM_Base& problem, int s, int n, double* Fe) {
    const int e = problem.vLoadedSideElem(s);
    const FEM_Element* E = problem.Element(e);
    const FEM_Element* S = problem.aLoadedSides.GetAt(s - 1);
    if (E == nullptr || S == nullptr || E->nNodes > GaussPointGeometry::kMaxNodes)
        return;
    double terms[GaussPointGeometry::kMaxNodes] = {};
    const double h = problem.mMaterials(problem.vElemMaterial(e), 3);
    const int count = S->nNodes;
    int position[3] = {0, 0, 0};
    double P[3] = {0.0, 0.0, 0.0};
    for (int k = 1; k <= count && k <= 3; ++k) {
        position[k - 1] = LocalPosition(*E, problem.mLoadedSideNodes(s, k));
        P[k - 1] = h * problem.mSideValuesB(s, k) - problem.mSideValuesA(s, k);
        if (position[k - 1] == 0)
            TraceMessage("Error en SideTerms:\nNode del costat fora de l'element");
    }
    for (int g = 1; g <= S->nGauss; ++g) {
        SidePoint point;
        if (!SidePointFromTable(problem, *S, s, g, point))
            continue;
        for (int k = 0; k < count && k < 3; ++k)
            if (position[k] != 0)
                terms[position[k] - 1] += point.N[k] * P[k] * point.ds;
    }
    const int added = std::min(E->nNodes, n);
    for (int i = 0; i < added; ++i) Fe[i] += terms[i];
}

}  // namespace

// --- FEM_Base ------------------------------------------------------------------------------------

CVector FEM_Base::ElementLoadVector(int e) {
    // Sized for the element at hand: a mesh that mixes element types has no common length.
    vFe = CVector(nDofNode * ElementNodeCount(e));
    if (vLoadFlags(2) != 0)
        HeatSourceVector(e);
    if (vLoadFlags(3) != 0)
        LoadKind3Vector(e);
    if (vLoadFlags(4) != 0)
        SideLoadsVector(e);
    return vFe;
}

void FEM_Base::StartPointFluxWalk(int count) {
    m_pointFluxWalk = {1, 0, count, true};
    for (int p = 2; p <= count && m_pointFluxWalk.ascending; ++p)
        m_pointFluxWalk.ascending = vPointFluxNodes(p - 1) <= vPointFluxNodes(p);
}

void FEM_Base::AddNodePointFluxes(int node) {
    if (node < 1 || node > nNodes)
        return;
    // The open adds the fluxes of every node in ascending order; scanning the whole list for each
    // node would cost (fluxes x nodes). On an ascending list a node's fluxes are one run, found by
    // carrying on from where the previous node's run ended, and added in list order as before, so
    // that vF comes out the same to the last bit.
    const int count = std::min(nPointFluxes, vPointFluxNodes.Count());
    if (count != m_pointFluxWalk.count || node <= m_pointFluxWalk.lastNode)
        StartPointFluxWalk(count);
    m_pointFluxWalk.lastNode = node;
    int first = 1;
    if (m_pointFluxWalk.ascending) {
        int& p = m_pointFluxWalk.next;
        while (p <= count && vPointFluxNodes(p) < node) ++p;
        first = p;
    }
    for (int p = first; p <= count; ++p) {
        if (vPointFluxNodes(p) != node) {
            if (m_pointFluxWalk.ascending)
                break;
            continue;
        }
        for (int c = 1; c <= nDofNode; ++c) {
            const int equation = (node - 1) * nDofNode + c;
            if (equation <= vF.Count())
                vF(equation) += mPointFluxValues(p, c);
        }
    }
}

void FEM_Base::AssemblePointFluxes(int node) {
    if (vLoadFlags(1) != 0)
        AddNodePointFluxes(node);
}

void FEM_Base::HeatSourceVector(int e) { AddHeatSource(*this, e, vFe); }

void FEM_Base::LoadKind3Vector(int /*e*/) {}

void FEM_Base::SideLoadsVector(int /*e*/) {}

CMatrixHandle FEM_Base::PointFluxTable(int e) {
    const int n = ElementNodeCount(e);
    CMatrixHandle table(n > 0 ? n : 1, nDofNode);
    if (n == 0)
        return table;
    const FEM_Element& E = *Element(e);
    // A point flux belongs to the lowest-numbered element holding its node, at the node's first
    // local position there; a later flux on the same node replaces an earlier one in the table.
    // Whether an element below e holds a node is asked once per local position.
    std::vector<signed char> ownedHere(static_cast<size_t>(n), -1);
    for (int p = 1; p <= nPointFluxes; ++p) {
        const int node = vPointFluxNodes(p);
        const int l = LocalPosition(E, node);
        if (l == 0)
            continue;
        signed char& owned = ownedHere[static_cast<size_t>(l - 1)];
        if (owned < 0) {
            owned = 1;
            for (int i = 1; i < e && owned; ++i) {
                const FEM_Element* below = Element(i);
                if (below != nullptr && LocalPosition(*below, node) != 0)
                    owned = 0;
            }
        }
        if (owned)
            for (int c = 1; c <= nDofNode; ++c) table(l, c) = mPointFluxValues(p, c);
    }
    return table;
}

std::vector<bool> FEM_Base::ElementsWithPointFlux() const {
    std::vector<bool> loaded(static_cast<size_t>(std::max(nElements, 0)) + 1, false);
    if (nPointFluxes < 1 || nNodes < 1)
        return loaded;
    // The last flux given on each node (a later one replaces an earlier one), and the element that
    // owns it: the lowest-numbered one holding the node.
    std::vector<int> lastFlux(static_cast<size_t>(nNodes) + 1, 0);
    for (int p = 1; p <= nPointFluxes; ++p) {
        const int node = vPointFluxNodes(p);
        if (IsNode(node))
            lastFlux[static_cast<size_t>(node)] = p;
    }
    std::vector<int> owner(static_cast<size_t>(nNodes) + 1, 0);
    for (int e = 1; e <= nElements; ++e) {
        const FEM_Element* E = Element(e);
        if (E == nullptr)
            continue;
        for (int i = 1; i <= E->nNodes; ++i) {
            const int node = E->Node(i);
            if (IsNode(node) && owner[static_cast<size_t>(node)] == 0)
                owner[static_cast<size_t>(node)] = e;
        }
    }
    for (int node = 1; node <= nNodes; ++node) {
        const int p = lastFlux[static_cast<size_t>(node)];
        const int e = owner[static_cast<size_t>(node)];
        if (p == 0 || e == 0)
            continue;
        for (int c = 1; c <= nDofNode; ++c)
            if (mPointFluxValues(p, c) != 0.0)
                loaded[static_cast<size_t>(e)] = true;
    }
    return loaded;
}

void FEM_Base::IndexLoadedSides() {
    const int elements = std::max(nElements, 0);
    const int sides = std::clamp(nLoadedSides, 0, vLoadedSideElem.Count());
    m_LoadedSideStart.assign(static_cast<size_t>(elements) + 1, 0);
    m_LoadedSideOrder.assign(static_cast<size_t>(sides), 0);
    // Counted per element, then placed in ascending side order within each element: the element's
    // vector adds its sides in the order the file lists them, as the sum always has.
    for (int s = 1; s <= sides; ++s) {
        const int e = vLoadedSideElem(s);
        if (e >= 1 && e <= elements)
            ++m_LoadedSideStart[static_cast<size_t>(e)];
    }
    for (int e = 1; e <= elements; ++e)
        m_LoadedSideStart[static_cast<size_t>(e)] += m_LoadedSideStart[static_cast<size_t>(e - 1)];
    std::vector<int> next(m_LoadedSideStart.begin(), m_LoadedSideStart.end() - 1);
    for (int s = 1; s <= sides; ++s) {
        const int e = vLoadedSideElem(s);
        if (e >= 1 && e <= elements)
            m_LoadedSideOrder[static_cast<size_t>(next[static_cast<size_t>(e - 1)]++)] = s;
    }
    m_nIndexedSides = nLoadedSides;
    m_nIndexedElements = nElements;
}

std::span<const int> FEM_Base::LoadedSidesOf(int e) {
    if (m_nIndexedSides != nLoadedSides || m_nIndexedElements != nElements)
        IndexLoadedSides();
    if (e < 1 || e > nElements)
        return {};
    const auto first = static_cast<size_t>(m_LoadedSideStart[static_cast<size_t>(e - 1)]);
    const auto last = static_cast<size_t>(m_LoadedSideStart[static_cast<size_t>(e)]);
    return std::span<const int>(m_LoadedSideOrder).subspan(first, last - first);
}

CVector FEM_Base::SourceVectorByGaussPoint(int e, int g) {
    // Read through a const view: the element loops read the model from several threads at once.
    const FEM_Base& model = *this;
    FEM_Element* E = Element(e);
    if (E == nullptr)
        return CVector();
    const int n = E->nNodes;
    CVector source(n);
    if (g < 0 || g > E->nGauss)
        return source;
    const double Q = model.mMaterials(model.vElemMaterial(e), 4);
    const int first = g == 0 ? 1 : g;
    const int last = g == 0 ? E->nGauss : g;
    for (int p = first; p <= last; ++p) {
        const double w = E->TableWeight(p) * E->DetJacobian(p);
        const CPoint4 local = E->GaussPoint(p);
        const CVector* N = E->ShapeFunctions(local.x, local.y);
        if (N == nullptr)
            continue;
        for (int i = 1; i <= n; ++i) source(i) += w * (*N)(i)*Q;
    }
    return source;
}

// --- FEM_Thermal ---------------------------------------------------------------------------------

CVector FEM_Thermal::ElementLoadVector(int e) { return FEM_Base::ElementLoadVector(e); }

void FEM_Thermal::SideLoadsVector(int e) {
    for (const int s : LoadedSidesOf(e)) SideLoadVector(s);
}

void FEM_Thermal::SideLoadVector(int s) { AddSideTerms(*this, s, vFe); }

bool FEM_Thermal::ElementLoadVectorInto(int e, double* Fe) {
    const int n = ElementNodeCount(e);
    if (!ElementLoopsShareable() || n > kMaxLocalNodes)
        return false;
    // ElementLoadVector's steps, into Fe (load kind 3 adds nothing).
    std::fill(Fe, Fe + n, 0.0);
    const FEM_Base& model = *this;
    if (model.vLoadFlags(2) != 0)
        AddHeatSourceInto(model, *Element(e), e, Fe);
    if (model.vLoadFlags(4) != 0)
        for (const int s : LoadedSidesOf(e)) AddSideTermsInto(model, s, n, Fe);
    return true;
}

CVector FEM_Thermal::SideTerms(int s) {
    // Read through a const view: the element loops read the model from several threads at once.
    const FEM_Base& model = *this;
    const int e = model.vLoadedSideElem(s);
    FEM_Element* E = Element(e);
    FEM_Element* S = aLoadedSides.GetAt(s - 1);
    if (E == nullptr || S == nullptr)
        return CVector();
    CVector terms(nDofNode * E->nNodes);
    const double h = model.mMaterials(model.vElemMaterial(e), 3);
    const int count = S->nNodes;

    // Each side node lands on its own place in the element, found by its node number, so the
    // result does not depend on the direction in which the side was listed.
    int position[3] = {0, 0, 0};
    double P[3] = {0.0, 0.0, 0.0};
    for (int k = 1; k <= count && k <= 3; ++k) {
        position[k - 1] = LocalPosition(*E, model.mLoadedSideNodes(s, k));
        P[k - 1] = h * model.mSideValuesB(s, k) - model.mSideValuesA(s, k);
        if (position[k - 1] == 0)
            TraceMessage("Error en SideTerms:\nNode del costat fora de l'element");
    }
    for (int g = 1; g <= S->nGauss; ++g) {
        SidePoint point;
        if (!EvaluateSidePoint(*this, *S, s, g, point))
            continue;
        for (int k = 0; k < count && k < 3; ++k)
            if (position[k] != 0)
                terms((position[k] - 1) * nDofNode + 1) += point.N[k] * P[k] * point.ds;
    }
    return terms;
}

CVector FEM_Thermal::SideGaussValues(int s, int i, int g) {
    CVector values(8);
    const int e = vLoadedSideElem(s);
    FEM_Element* E = Element(e);
    FEM_Element* S = aLoadedSides.GetAt(s - 1);
    if (E == nullptr || S == nullptr)
        return values;
    values(2) = mMaterials(vElemMaterial(e), 3);
    SidePoint point;
    if (!EvaluateSidePoint(*this, *S, s, g, point))
        return values;
    values(4) = point.ds;
    values(7) = point.weight;
    const int node = E->Node(i);
    for (int k = 1; k <= S->nNodes && k <= 3; ++k) {
        if (node == 0 || mLoadedSideNodes(s, k) != node)
            continue;
        values(1) = mSideValuesB(s, k);
        values(3) = mSideValuesA(s, k);
        values(5) = point.N[k - 1];
        break;
    }
    return values;
}
