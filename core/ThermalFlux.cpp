// Gradients, Gauss-point fluxes and the smoothed nodal flux of the heat-conduction problem, and the
// thermal element copies that smooth element by element (ThermalElements.h).
//
//     B_i(g) = (dN_i/dx, dN_i/dy) at Gauss point g          q(g) = D sum_i B_i(g) T_i
//
// The flux is D times the temperature gradient, without a minus sign: that is the quantity the
// program shows and writes everywhere.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

#include "core/FemThermal.h"
#include "core/ThermalElements.h"
#include "core/WorkerPool.h"

namespace {

constexpr int kMaxGauss = 9;
constexpr int kMaxNodes = 9;
// The flux components a Gauss-point value holds: the derivative columns have two rows, so any
// further component is zero.
constexpr int kGaussComponents = 2;
using GaussFluxTable = double[kMaxGauss][kGaussComponents];

using GaussFlux = FEM_NodalValues::GaussFlux;
using NodeValueTable = FEM_NodalValues::NodeValueTable;

// Gauss-point fluxes of one element, computed once each: v[g - 1][c - 1]; the number of points held
// is returned.
int GaussFluxes(const FEM_Element& element, const GaussFlux& flux, GaussFluxTable& v) {
    const int count = std::min(element.nGauss, kMaxGauss);
    for (int g = 1; g <= count; ++g) flux(element.nNumber, g, v[g - 1]);
    return count;
}

// The Gauss-point flux as the smoothing on the caller's thread reads it: the thermal problem fills
// it in place, any other asks its ElementFlux.
GaussFlux ProblemFlux(FEM_Base& problem) {
    if (auto* thermal =
            problem.nFluxComp == 2 && problem.nDofNode == 1 ? dynamic_cast<FEM_Thermal*>(&problem) : nullptr)
        return [thermal](int e, int g, double q[2]) { thermal->ElementFluxInto(e, g, q); };
    return [&problem](int e, int g, double q[2]) {
        const CVector f = problem.ElementFlux(e, g);
        for (int c = 1; c <= kGaussComponents; ++c) q[c - 1] = c <= f.Count() ? f(c) : 0.0;
    };
}

// Components of a Gauss-point flux, zeros where the flux has none.
double Component(const double* v, int c) { return c <= kGaussComponents ? v[c - 1] : 0.0; }

// One element's value for one node: its components go into column node of M and the node's count
// (the last row) grows by one.
void AddNodeValue(CMatrixHandle& M, int nFluxComp, int node, const double* value) {
    for (int c = 1; c <= nFluxComp; ++c) M(c, node) += Component(value, c);
    M(nFluxComp + 1, node) += 1.0;
}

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
int ExtrapolatedNodeValues(FEM_Element& element, const GaussFlux& flux, NodeValueTable& values) {
    if (element.nGauss != 9 || element.nNodes > kMaxNodes)
        return 0;
    GaussFluxTable v;
    GaussFluxes(element, flux, v);
    const double xi[3] = {element.GaussPoint(1).x, element.GaussPoint(2).x, element.GaussPoint(3).x};
    const double eta[3] = {element.GaussPoint(1).y, element.GaussPoint(4).y, element.GaussPoint(7).y};
    for (int l = 1; l <= element.nNodes; ++l) {
        const CPoint4 node = element.LocalNode(l);
        double Lxi[3], Leta[3];
        Lagrange3(xi, node.x, Lxi);
        Lagrange3(eta, node.y, Leta);
        double* value = values[l - 1];
        std::fill(value, value + kGaussComponents, 0.0);
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                const double* vg = v[3 * j + i];
                for (int c = 1; c <= kGaussComponents; ++c) value[c - 1] += Lxi[i] * Leta[j] * vg[c - 1];
            }
    }
    return element.nNodes;
}

// The values of the first count local nodes of element added into M.
void AddNodeValues(CMatrixHandle& M, int nFluxComp, const FEM_Element& element, const NodeValueTable& values,
                   int count) {
    for (int l = 1; l <= count; ++l) AddNodeValue(M, nFluxComp, element.Node(l), values[l - 1]);
}

// NodalContribution of every thermal copy: its node values, from the problem's own flux, into M.
void AddContribution(FEM_Element& element, FEM_NodalValues& copy, CMatrixHandle& M, FEM_Base& problem,
                     int selector) {
    if (selector != 0)
        return;
    NodeValueTable values;
    const int count = copy.NodeValues(problem, ProblemFlux(problem), values);
    AddNodeValues(M, problem.nFluxComp, element, values, count);
}

// Elements per piece of the smoothing on several threads, and per block of a piece: a piece's node
// values are computed at once, then added into M in element order.
constexpr int kSmoothingPiece = 4096;
constexpr int kSmoothingBlock = 128;

}  // namespace

// ---------------------------------------------------------------------------------------------------
// FEM_Thermal

const CMatrixHandle* FEM_Thermal::GaussPointB(FEM_Element& E, int g, CMatrixHandle& Jinv) {
    if (g < 1 || g > E.nGauss)
        return nullptr;
    const CMatrixHandle* J = E.Jacobian(g);
    if (!J)
        return nullptr;
    // The adjugate times the reciprocal, as CMatrixHandle::Inverse forms it, into storage kept.
    double det = 0.0;
    if (J->Rows() == 2 && J->Columns() == 2 && (det = J->Determinant()) != 0.0) {
        const double r = 1.0 / det;
        Jinv(1, 1) = (*J)(2, 2) * r;
        Jinv(1, 2) = -(*J)(1, 2) * r;
        Jinv(2, 1) = -(*J)(2, 1) * r;
        Jinv(2, 2) = (*J)(1, 1) * r;
        return E.GaussDerivatives(&Jinv, g);
    }
    const CMatrixHandle inverse = J->Inverse();
    return E.GaussDerivatives(&inverse, g);
}

CMatrixHandle FEM_Thermal::GradientMatrix(int e, int i, int g) {
    CMatrixHandle column(nFluxComp, nDofNode);
    FEM_Element* element = Element(e);
    if (!element || i < 1 || i > element->nNodes)
        return column;
    const CMatrixHandle* B = GaussPointB(*element, g, m_Jinv);
    if (!B)
        return column;
    column(1, 1) = (*B)(1, i);
    column(2, 1) = (*B)(2, i);
    return column;
}

CVector FEM_Thermal::ElementFlux(int e, int g) {
    CVector f(nFluxComp);
    if (!Element(e))
        return f;
    if (nFluxComp == 2 && nDofNode == 1) {
        ElementFluxInto(e, g, f.Data());
        return f;
    }
    FEM_Element* element = Element(e);
    const CMatrixHandle D = SetMaterial(vElemMaterial(e));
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

namespace {

// q = D grad T at Gauss point g of element, D = (D11 D12; D21 D22). The gradient is taken of the
// temperatures less the element's first one (the derivatives of the shape functions sum to zero, so
// the gradient is the same): large equal temperatures would otherwise give terms D B_i T_i that
// overflow and cancel as inf - inf.
//
// B(r, i) gives row r of B's column i, or null where the point has no derivatives.
template <class BColumn>
void FluxFrom(const FEM_Base& problem, const FEM_Element& element, const double D[4], BColumn B,
              double q[2]) {
    auto temperature = [&problem](int node) {
        const long long equation = static_cast<long long>(node - 1) * problem.nDofNode + 1;
        return equation >= 1 && equation <= problem.vU.Count() ? problem.vU(static_cast<int>(equation)) : 0.0;
    };
    const double T1 = temperature(element.Node(1));
    double gradient[2] = {0.0, 0.0};
    for (int i = 1; i <= element.nNodes; ++i) {
        const double dT = temperature(element.Node(i)) - T1;
        // A point without derivatives adds zeros, as a zero column would (0 x inf stays NaN).
        gradient[0] += B(1, i) * dT;
        gradient[1] += B(2, i) * dT;
    }
    q[0] = 0.0 + D[0] * gradient[0] + D[1] * gradient[1];
    q[1] = 0.0 + D[2] * gradient[0] + D[3] * gradient[1];
}

void FluxAt(const FEM_Base& problem, FEM_Element& element, int g, const double D[4], CMatrixHandle& Jinv,
            double q[2]) {
    const CMatrixHandle* B = FEM_Thermal::GaussPointB(element, g, Jinv);
    FluxFrom(
        problem, element, D, [B](int r, int i) { return B ? (*B)(r, i) : 0.0; }, q);
}

// FluxAt from the geometry the element gives into local storage: the same bits, with nothing of the
// element touched and nothing allocated.
void FluxAtGeometry(const FEM_Base& problem, const FEM_Element& element, int g, const double D[4],
                    double q[2]) {
    GaussPointGeometry geometry;
    const bool known = element.GeometryAt(g, geometry);
    FluxFrom(
        problem, element, D, [&](int r, int i) { return known ? geometry.B[r - 1][i - 1] : 0.0; }, q);
}

}  // namespace

void FEM_Thermal::ElementFluxInto(int e, int g, double q[2]) {
    q[0] = q[1] = 0.0;
    FEM_Element* element = Element(e);
    if (!element)
        return;
    // mD is made again only when it is not already the material's (it is read at every Gauss point
    // of the mesh); a material changed since it was made is taken up all the same.
    const int m = vElemMaterial(e);
    if (m != nCurMaterial || mD.Rows() != 2 || mD.Columns() != 2 || mD(1, 1) != mMaterials(m, 1) ||
        mD(2, 2) != mMaterials(m, 2) || mD(1, 2) != 0.0 || mD(2, 1) != 0.0)
        SetMaterial(m);
    const double D[4] = {mD(1, 1), mD(1, 2), mD(2, 1), mD(2, 2)};
    FluxAt(*this, *element, g, D, m_Jinv, q);
}

void FEM_Thermal::SharedElementFlux(int e, int g, double q[2]) const {
    q[0] = q[1] = 0.0;
    const FEM_Element* element = Element(e);
    if (!element)
        return;
    // The conductivity SetMaterial makes, without making it.
    const int m = vElemMaterial(e);
    const double D[4] = {mMaterials(m, 1), 0.0, 0.0, mMaterials(m, 2)};
    FluxAtGeometry(*this, *element, g, D, q);
}

CMatrixHandle FEM_Thermal::NodalFlux() {
    CMatrixHandle M(nFluxComp + 1, nNodes);
    if (ElementLoopsShareable() && nElements >= 2 * kSmoothingBlock) {
        // The node values of a piece of elements at once, added in element order: M gets the bits of
        // the loop below. The fluxes are read without the elements' work objects and mD is left alone;
        // each block makes one thermal copy per element type and points it at element after element.
        // One thread takes this way too: the loop below gives every element work objects of its own,
        // which on a large mesh are hundreds of megabytes of fresh pages.
        struct ElementValues {
            int count = 0;
            NodeValueTable values;
        };
        std::vector<ElementValues> piece(static_cast<size_t>(std::min(nElements, kSmoothingPiece)));
        for (int first = 1; first <= nElements; first += kSmoothingPiece) {
            const int count = std::min(kSmoothingPiece, nElements - first + 1);
            workers::ForEachBlock((count + kSmoothingBlock - 1) / kSmoothingBlock, [&](int block) {
                const GaussFlux flux = [this](int e, int g, double q[2]) { SharedElementFlux(e, g, q); };
                std::unique_ptr<FEM_Element> copies[5];
                const int end = std::min(count, (block + 1) * kSmoothingBlock);
                for (int k = block * kSmoothingBlock; k < end; ++k) {
                    ElementValues& element = piece[static_cast<size_t>(k)];
                    element.count = 0;
                    const FEM_Element* source = Element(first + k);
                    if (!source || source->nType < kElemTri3 || source->nType > kElemQu9)
                        continue;
                    std::unique_ptr<FEM_Element>& copy = copies[source->nType - kElemTri3];
                    if (!copy) {
                        copy = CreateThermalCopy(*source);
                    } else {
                        // What the copy takes from its source; the rest it never reads here.
                        copy->nNumber = source->nNumber;
                        copy->pNodes = source->pNodes;
                        copy->SetCoordinates(source->pCoordinates);
                        copy->pNodalValues = source->pNodalValues;
                    }
                    if (auto* values = dynamic_cast<FEM_NodalValues*>(copy.get()))
                        element.count = values->NodeValues(*this, flux, element.values);
                }
            });
            for (int k = 0; k < count; ++k) {
                const ElementValues& element = piece[static_cast<size_t>(k)];
                if (element.count > 0)
                    AddNodeValues(M, nFluxComp, *Element(first + k), element.values, element.count);
            }
        }
    } else {
        for (int e = 1; e <= nElements; ++e) {
            const FEM_Element* element = Element(e);
            if (!element)
                continue;
            if (std::unique_ptr<FEM_Element> copy = CreateThermalCopy(*element))
                copy->NodalContribution(M, *this, 0);
        }
    }
    for (int node = 1; node <= nNodes; ++node) {
        const double count = M(nFluxComp + 1, node);
        if (count != 0.0)
            for (int c = 1; c <= nFluxComp; ++c) M(c, node) /= count;
    }
    return M;
}

const CMatrixHandle& FEM_Base::SmoothedNodalFlux() {
    // Smoothing visits every Gauss point of the mesh; comparing the temperatures costs one pass
    // over vU.
    const double* u = vU.Data();
    const size_t count = static_cast<size_t>(vU.Count());
    const bool same = m_bSmoothedFluxValid && m_smoothedFluxU.size() == count &&
                      m_smoothedFlux.Columns() == nNodes &&
                      (count == 0 || std::memcmp(m_smoothedFluxU.data(), u, count * sizeof(double)) == 0);
    if (!same) {
        m_bSmoothedFluxValid = false;
        m_smoothedFlux = NodalFlux();
        m_smoothedFluxU.assign(u, u + count);
        m_bSmoothedFluxValid = true;
    }
    return m_smoothedFlux;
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
    AddContribution(*this, *this, M, problem, selector);
}

int FEM_ThermalTri3::NodeValues(FEM_Base& /*problem*/, const GaussFlux& flux, NodeValueTable& values) {
    double value[kGaussComponents] = {0.0, 0.0};
    flux(nNumber, 1, value);
    const int count = std::min(nNodes, kMaxNodes);
    for (int l = 1; l <= count; ++l) std::copy(value, value + kGaussComponents, values[l - 1]);
    return count;
}

void FEM_ThermalTri6::NodalContribution(CMatrixHandle& M, FEM_Base& problem, int selector) {
    AddContribution(*this, *this, M, problem, selector);
}

int FEM_ThermalTri6::NodeValues(FEM_Base& /*problem*/, const GaussFlux& flux, NodeValueTable& values) {
    // The three Gauss points sit at the mid-side nodes 2, 4 and 6, in that order.
    GaussFluxTable v;
    if (nGauss != 3 || nNodes > kMaxNodes || GaussFluxes(*this, flux, v) != 3)
        return 0;

    // The corners take the plane through the three values, placed at the mid-side nodes' positions.
    // A curved element can bring its mid-side nodes onto one line and still be valid (det J keeps
    // its sign at the Gauss points); the positions then fix no plane, and the plane is taken in the
    // element's own coordinates, where the mid-side nodes always span one. With straight sides and
    // the mid-side nodes at the midpoints the two planes are the same.
    const bool planeInPositions = MidSidePlaneDefined(NodePoint(2), NodePoint(4), NodePoint(6));
    auto point = [this, planeInPositions](int l) { return planeInPositions ? NodePoint(l) : LocalNode(l); };

    for (int l = 1; l <= nNodes; ++l) {
        double* value = values[l - 1];
        if (l % 2 == 0) {
            for (int c = 1; c <= kGaussComponents; ++c) value[c - 1] = v[l / 2 - 1][c - 1];
        } else {
            double s = 0.0, t = 0.0;
            PlaneCoordinates(point(2), point(4), point(6), point(l), s, t);
            for (int c = 1; c <= kGaussComponents; ++c) {
                const double va = v[0][c - 1], vb = v[1][c - 1], vc = v[2][c - 1];
                value[c - 1] = va + s * (vb - va) + t * (vc - va);
            }
        }
    }
    return nNodes;
}

void FEM_ThermalQu4::NodalContribution(CMatrixHandle& M, FEM_Base& problem, int selector) {
    AddContribution(*this, *this, M, problem, selector);
}

int FEM_ThermalQu4::NodeValues(FEM_Base& /*problem*/, const GaussFlux& flux, NodeValueTable& values) {
    GaussFluxTable v;
    const int gauss = GaussFluxes(*this, flux, v);
    if (nNodes > kMaxNodes)
        return 0;
    // The shape functions as ShapeFunctions gives them, from the type's own table (the copy needs no
    // work objects for them).
    double N[kMaxGauss][kMaxNodes] = {};
    for (int g = 1; g <= gauss; ++g) {
        const CPoint4 local = GaussPoint(g);
        Table().areaShape(local.x, local.y, N[g - 1], nullptr, nullptr);
    }
    for (int l = 1; l <= nNodes; ++l) {
        double* value = values[l - 1];
        std::fill(value, value + kGaussComponents, 0.0);
        for (int g = 1; g <= gauss; ++g)
            for (int c = 1; c <= kGaussComponents; ++c) value[c - 1] += N[g - 1][l - 1] * v[g - 1][c - 1];
    }
    return nNodes;
}

void FEM_ThermalQu8::NodalContribution(CMatrixHandle& M, FEM_Base& problem, int selector) {
    AddContribution(*this, *this, M, problem, selector);
}

int FEM_ThermalQu8::NodeValues(FEM_Base& /*problem*/, const GaussFlux& flux, NodeValueTable& values) {
    return ExtrapolatedNodeValues(*this, flux, values);
}

void FEM_ThermalQu9::NodalContribution(CMatrixHandle& M, FEM_Base& problem, int selector) {
    AddContribution(*this, *this, M, problem, selector);
}

int FEM_ThermalQu9::NodeValues(FEM_Base& /*problem*/, const GaussFlux& flux, NodeValueTable& values) {
    return ExtrapolatedNodeValues(*this, flux, values);
}
