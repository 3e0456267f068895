// Gradients, Gauss-point fluxes and the smoothed nodal flux of the heat-conduction problem, and the
// thermal element copies that smooth element by element (ThermalElements.h).
//
//     B_i(g) = (dN_i/dx, dN_i/dy) at Gauss point g          q(g) = D sum_i B_i(g) T_i
//
// The flux is D times the temperature gradient, without a minus sign: that is the quantity the
// program shows and writes everywhere.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/FemThermal.h"
#include "core/ThermalElements.h"

namespace {

// Gauss-point fluxes of one element, computed once each: v[g - 1] holds nFluxComp components.
std::vector<CVector> GaussFluxes(const FEM_Element& element, FEM_Base& problem) {
    std::vector<CVector> v;
    v.reserve(static_cast<size_t>(element.nGauss));
    for (int g = 1; g <= element.nGauss; ++g) v.push_back(problem.ElementFlux(element.nNumber, g));
    return v;
}

// One element's value for one node: its components go into column node of M and the node's count
// (the last row) grows by one.
void AddNodeValue(CMatrixHandle& M, int nFluxComp, int node, const double* value) {
    for (int c = 1; c <= nFluxComp; ++c) M(c, node) += value[c - 1];
    M(nFluxComp + 1, node) += 1.0;
}

// Components of a Gauss-point flux, zeros where the flux has none.
double Component(const CVector& v, int c) { return c <= v.Count() ? v(c) : 0.0; }

// Coordinates (s, t) of P in the frame P = Pa + s (Pb - Pa) + t (Pc - Pa).
void PlaneCoordinates(const CPoint4& Pa, const CPoint4& Pb, const CPoint4& Pc, const CPoint4& P, double& s,
                      double& t) {
    const double det = (Pb.x - Pa.x) * (Pc.y - Pa.y) - (Pb.y - Pa.y) * (Pc.x - Pa.x);
    s = ((Pc.y - Pa.y) * (P.x - Pa.x) - (Pc.x - Pa.x) * (P.y - Pa.y)) / det;
    t = ((Pb.x - Pa.x) * (P.y - Pa.y) - (Pb.y - Pa.y) * (P.x - Pa.x)) / det;
}

// Whether three points span a plane: their triangle is not flat against its own size (the
// tolerance with which the reader calls an element degenerate).
bool MidSidePlaneDefined(const CPoint4& Pa, const CPoint4& Pb, const CPoint4& Pc) {
    const double det = (Pb.x - Pa.x) * (Pc.y - Pa.y) - (Pb.y - Pa.y) * (Pc.x - Pa.x);
    const double size = std::max({std::hypot(Pb.x - Pa.x, Pb.y - Pa.y), std::hypot(Pc.x - Pa.x, Pc.y - Pa.y),
                                  std::hypot(Pc.x - Pb.x, Pc.y - Pb.y)});
    return std::fabs(det) > 1e-10 * size * size;
}

// The 1-D Lagrange polynomials of the three abscissae a at x.
void Lagrange3(const double a[3], double x, double L[3]) {
    for (int i = 0; i < 3; ++i) {
        L[i] = 1.0;
        for (int k = 0; k < 3; ++k)
            if (k != i)
                L[i] *= (x - a[k]) / (a[i] - a[k]);
    }
}

// QU8 and QU9: the 3 x 3 Gauss values extrapolated to every node by the 9-point Lagrange
// interpolation over the Gauss grid (point 3 (j - 1) + i at (c_i, c_j), xi running fastest).
void AddExtrapolatedToNodes(FEM_Element& element, CMatrixHandle& M, FEM_Base& problem) {
    if (element.nGauss != 9)
        return;
    const std::vector<CVector> v = GaussFluxes(element, problem);
    const double xi[3] = {element.GaussPoint(1).x, element.GaussPoint(2).x, element.GaussPoint(3).x};
    const double eta[3] = {element.GaussPoint(1).y, element.GaussPoint(4).y, element.GaussPoint(7).y};
    const int nFluxComp = problem.nFluxComp;
    std::vector<double> value(static_cast<size_t>(nFluxComp));
    for (int l = 1; l <= element.nNodes; ++l) {
        const CPoint4 node = element.LocalNode(l);
        double Lxi[3], Leta[3];
        Lagrange3(xi, node.x, Lxi);
        Lagrange3(eta, node.y, Leta);
        std::fill(value.begin(), value.end(), 0.0);
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                const CVector& vg = v[static_cast<size_t>(3 * j + i)];
                for (int c = 1; c <= nFluxComp; ++c) value[c - 1] += Lxi[i] * Leta[j] * Component(vg, c);
            }
        AddNodeValue(M, nFluxComp, element.Node(l), value.data());
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// FEM_Thermal

CMatrixHandle FEM_Thermal::GradientMatrix(int e, int i, int g) {
    CMatrixHandle column(nFluxComp, nDofNode);
    FEM_Element* element = Element(e);
    if (!element || i < 1 || i > element->nNodes || g < 1 || g > element->nGauss)
        return column;
    const CMatrixHandle* J = element->Jacobian(g);
    if (!J)
        return column;
    const CMatrixHandle Jinv = J->Inverse();
    const CMatrixHandle* B = element->GaussDerivatives(&Jinv, g);
    if (!B)
        return column;
    column(1, 1) = (*B)(1, i);
    column(2, 1) = (*B)(2, i);
    return column;
}

CVector FEM_Thermal::ElementFlux(int e, int g) {
    CVector f(nFluxComp);
    FEM_Element* element = Element(e);
    if (!element)
        return f;
    const CMatrixHandle D = SetMaterial(vElemMaterial(e));
    // The gradient first, of the temperatures less the element's first one (the derivatives of the
    // shape functions sum to zero, so the gradient is the same): large equal temperatures would
    // otherwise give terms D B_i T_i that overflow and cancel as inf - inf.
    const CVector T1 = GetNodeValues(element->Node(1));
    CVector gradient(nFluxComp);
    for (int i = 1; i <= element->nNodes; ++i) {
        const CMatrixHandle Bi = GradientMatrix(e, i, g);
        const CVector Ti = GetNodeValues(element->Node(i));
        for (int c = 1; c <= nFluxComp; ++c)
            for (int d = 1; d <= nDofNode && d <= Ti.Count() && d <= T1.Count(); ++d)
                gradient(c) += Bi(c, d) * (Ti(d) - T1(d));
    }
    for (int c = 1; c <= nFluxComp; ++c)
        for (int k = 1; k <= nFluxComp; ++k) f(c) += D(c, k) * gradient(k);
    return f;
}

CMatrixHandle FEM_Thermal::NodalFlux() {
    CMatrixHandle M(nFluxComp + 1, nNodes);
    for (int e = 1; e <= nElements; ++e) {
        const FEM_Element* element = Element(e);
        if (!element)
            continue;
        if (std::unique_ptr<FEM_Element> copy = CreateThermalCopy(*element))
            copy->NodalContribution(M, *this, 0);
    }
    for (int node = 1; node <= nNodes; ++node) {
        const double count = M(nFluxComp + 1, node);
        if (count != 0.0)
            for (int c = 1; c <= nFluxComp; ++c) M(c, node) /= count;
    }
    return M;
}

// ---------------------------------------------------------------------------------------------------
// Thermal element copies

std::unique_ptr<FEM_Element> CreateThermalCopy(const FEM_Element& element) {
    switch (element.nType) {
        case kElemTri3:
            if (const auto* source = dynamic_cast<const FEM_ElemTri3*>(&element))
                return std::make_unique<FEM_ThermalTri3>(*source);
            break;
        case kElemTri6:
            if (const auto* source = dynamic_cast<const FEM_ElemTri6*>(&element))
                return std::make_unique<FEM_ThermalTri6>(*source);
            break;
        case kElemQu4:
            if (const auto* source = dynamic_cast<const FEM_ElemQu4*>(&element))
                return std::make_unique<FEM_ThermalQu4>(*source);
            break;
        case kElemQu8:
            if (const auto* source = dynamic_cast<const FEM_ElemQu8*>(&element))
                return std::make_unique<FEM_ThermalQu8>(*source);
            break;
        case kElemQu9:
            if (const auto* source = dynamic_cast<const FEM_ElemQu9*>(&element))
                return std::make_unique<FEM_ThermalQu9>(*source);
            break;
        default:
            break;
    }
    return nullptr;
}

void FEM_ThermalTri3::NodalContribution(CMatrixHandle& M, FEM_Base& problem, int selector) {
    if (selector != 0)
        return;
    const CVector v = problem.ElementFlux(nNumber, 1);
    std::vector<double> value(static_cast<size_t>(problem.nFluxComp));
    for (int c = 1; c <= problem.nFluxComp; ++c) value[c - 1] = Component(v, c);
    for (int l = 1; l <= nNodes; ++l) AddNodeValue(M, problem.nFluxComp, Node(l), value.data());
}

void FEM_ThermalTri6::NodalContribution(CMatrixHandle& M, FEM_Base& problem, int selector) {
    if (selector != 0)
        return;
    // The three Gauss points sit at the mid-side nodes 2, 4 and 6, in that order.
    const std::vector<CVector> v = GaussFluxes(*this, problem);
    if (v.size() != 3)
        return;
    const int nFluxComp = problem.nFluxComp;

    // The corners take the plane through the three values, placed at the mid-side nodes' positions.
    // A curved element can bring its mid-side nodes onto one line and still be valid (det J keeps
    // its sign at the Gauss points); the positions then fix no plane, and the plane is taken in the
    // element's own coordinates, where the mid-side nodes always span one. With straight sides and
    // the mid-side nodes at the midpoints the two planes are the same.
    const bool planeInPositions = MidSidePlaneDefined(NodePoint(2), NodePoint(4), NodePoint(6));
    auto point = [this, planeInPositions](int l) { return planeInPositions ? NodePoint(l) : LocalNode(l); };

    std::vector<double> value(static_cast<size_t>(nFluxComp));
    for (int l = 1; l <= nNodes; ++l) {
        if (l % 2 == 0) {
            for (int c = 1; c <= nFluxComp; ++c)
                value[c - 1] = Component(v[static_cast<size_t>(l / 2 - 1)], c);
        } else {
            double s = 0.0, t = 0.0;
            PlaneCoordinates(point(2), point(4), point(6), point(l), s, t);
            for (int c = 1; c <= nFluxComp; ++c) {
                const double va = Component(v[0], c), vb = Component(v[1], c), vc = Component(v[2], c);
                value[c - 1] = va + s * (vb - va) + t * (vc - va);
            }
        }
        AddNodeValue(M, nFluxComp, Node(l), value.data());
    }
}

void FEM_ThermalQu4::NodalContribution(CMatrixHandle& M, FEM_Base& problem, int selector) {
    if (selector != 0)
        return;
    const std::vector<CVector> v = GaussFluxes(*this, problem);
    const int nFluxComp = problem.nFluxComp;
    std::vector<double> value(static_cast<size_t>(nFluxComp));
    std::vector<std::vector<double>> N;  // N[g - 1][l - 1]
    for (int g = 1; g <= nGauss; ++g) {
        const CPoint4 local = GaussPoint(g);
        const CVector* values = ShapeFunctions(local.x, local.y);
        N.emplace_back(values ? std::vector<double>(values->Data(), values->Data() + values->Count())
                              : std::vector<double>(static_cast<size_t>(nNodes), 0.0));
    }
    for (int l = 1; l <= nNodes; ++l) {
        std::fill(value.begin(), value.end(), 0.0);
        for (int g = 1; g <= nGauss; ++g)
            for (int c = 1; c <= nFluxComp; ++c)
                value[c - 1] += N[static_cast<size_t>(g - 1)][static_cast<size_t>(l - 1)] *
                                Component(v[static_cast<size_t>(g - 1)], c);
        AddNodeValue(M, nFluxComp, Node(l), value.data());
    }
}

void FEM_ThermalQu8::NodalContribution(CMatrixHandle& M, FEM_Base& problem, int selector) {
    if (selector == 0)
        AddExtrapolatedToNodes(*this, M, problem);
}

void FEM_ThermalQu9::NodalContribution(CMatrixHandle& M, FEM_Base& problem, int selector) {
    if (selector == 0)
        AddExtrapolatedToNodes(*this, M, problem);
}
