#include "core/Element.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// No element type has more nodes or Gauss points than this.
constexpr int kMaxNodes = 9;

// det J (area) or |dx/dxi| (side) at or below this fraction of the element's size squared (or size)
// is taken for zero: far below any element a mesh can sensibly hold, far above the rounding of
// coordinates that coincide or lie on one line.
constexpr double kDegenerateTolerance = 1e-10;

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Construction

FEM_Element::FEM_Element(const ElementTable& table, int number, const CMatrixHandle* coordinates,
                         const int* nodes, const CMatrixHandle* nodalValues)
    : nType(table.nType),
      nGauss(table.nGauss),
      nNodes(table.nNodes),
      nDim(2),
      nFluxComp(2),
      nNumber(number),
      pNodes(table.nNodes, 0),
      pWeights(table.weights),
      pGaussPoints(table.gaussPoints),
      dWeightCentre(table.bOneDimensionalWeights ? 8.0 / 9.0 : 0.0),
      dWeightOuter(table.bOneDimensionalWeights ? 5.0 / 9.0 : 0.0),
      mGaussValues(table.nGauss, 2),
      pNodalValues(nodalValues),
      pCoordinates(coordinates),
      pSideValuesA(nullptr),
      pSideValuesB(nullptr),
      nJacobianPoint(0),
      nBPoint(0),
      m_table(table),
      m_bWorkAllowed(number != 0) {
    if (nodes)
        std::copy(nodes, nodes + nNodes, pNodes.begin());
}

bool FEM_Element::EnsureWork() {
    if (pN)
        return true;
    if (!m_bWorkAllowed)
        return false;
    try {
        if (m_table.bSide) {
            pSideDerivatives = std::make_unique<CVector>(nNodes);
            pTangent = std::make_unique<CVector>(nDim);
        } else {
            pDerivatives = std::make_unique<CMatrixHandle>(nDim, nNodes);
            pJacobian = std::make_unique<CMatrixHandle>(nDim, nDim);
            pB = std::make_unique<CMatrixHandle>(nDim, nNodes);
            // Constant derivatives are evaluated once: LocalDerivatives then only hands them out.
            if (m_table.bConstantDerivatives)
                EvaluateDerivatives(0.0, 0.0);
        }
        // Made last: its presence says that the whole set exists.
        pN = std::make_unique<CVector>(nNodes);
    } catch (const std::bad_alloc&) {
        pSideDerivatives.reset();
        pTangent.reset();
        pDerivatives.reset();
        pJacobian.reset();
        pB.reset();
        return false;
    }
    nJacobianPoint = 0;
    nBPoint = 0;
    return true;
}

FEM_Element::FEM_Element(const FEM_Element& source)
    : FEM_Element(source.m_table, source.nNumber, source.pCoordinates, source.pNodes.data(),
                  source.pNodalValues) {}

FEM_Element::~FEM_Element() = default;

// ---------------------------------------------------------------------------------------------------
// Gauss rule

double FEM_Element::GaussWeight(int g) {
    if (m_table.bOneDimensionalWeights) {
        if (g == 2)
            return dWeightCentre;
        return (g == 1 || g == 3) ? dWeightOuter : 0.0;
    }
    return TableWeight(g);
}

double FEM_Element::TableWeight(int g) const { return IsGaussPoint(g) ? pWeights[g - 1] : 0.0; }

CPoint4 FEM_Element::GaussPoint(int g) const { return IsGaussPoint(g) ? pGaussPoints[g - 1] : CPoint4(); }

int FEM_Element::GaussIndex(int i, int j) {
    switch (m_table.grid) {
        case GaussGrid::Quad2x2:
            if (j == 1 && (i == 1 || i == 2))
                return i;
            if (j == 2 && (i == 1 || i == 2))
                return 5 - i;
            return 0;
        case GaussGrid::Quad3x3:
            return 3 * (j - 1) + i;
        case GaussGrid::None:
            break;
    }
    return i;
}

std::array<int, 2> GaussGridPosition(const ElementTable& table, int g) {
    if (g < 1 || g > table.nGauss)
        return {0, 0};
    switch (table.grid) {
        case GaussGrid::Quad2x2: {
            constexpr std::array<int, 2> kCounterClockwise[] = {{1, 1}, {2, 1}, {2, 2}, {1, 2}};
            return kCounterClockwise[g - 1];
        }
        case GaussGrid::Quad3x3:
            return {(g - 1) % 3 + 1, (g - 1) / 3 + 1};
        case GaussGrid::None:
            break;
    }
    return {g, 0};
}

CPoint4 FEM_Element::GaussPointPosition(int g) {
    if (!IsGaussPoint(g))
        return CPoint4();
    const CPoint4 local = pGaussPoints[g - 1];
    if (!m_table.corners.empty()) {
        // Area coordinates of the point against the corners; this holds whichever way the corners run.
        const double L[3] = {1.0 - local.x - local.y, local.x, local.y};
        CPoint4 position;
        for (int k = 0; k < 3; ++k) position += NodePoint(m_table.corners[k]) * L[k];
        position.z = 0.0;
        return position;
    }
    double N[kMaxNodes];
    if (m_table.bSide)
        m_table.sideShape(local.x, N, nullptr);
    else
        m_table.areaShape(local.x, local.y, N, nullptr, nullptr);
    CPoint4 position;
    for (int k = 1; k <= nNodes; ++k) position += NodePoint(k) * N[k - 1];
    return position;
}

// ---------------------------------------------------------------------------------------------------
// Nodal values and flux smoothing: defaults of the plain element classes

double FEM_Element::NodalValue1(int) { return 0.0; }
double FEM_Element::NodalValue2(int) { return 0.0; }
double FEM_Element::NodalValue3(int) { return 0.0; }
void FEM_Element::NodalContribution(CMatrixHandle&, FEM_Base&, int) {}

// ---------------------------------------------------------------------------------------------------
// Area evaluation

CVector* FEM_Element::ShapeFunctions(double xi, double eta) {
    if (m_table.bSide || !EnsureWork())
        return nullptr;
    m_table.areaShape(xi, eta, pN->Data(), nullptr, nullptr);
    return pN.get();
}

void FEM_Element::EvaluateDerivatives(double xi, double eta) {
    double dNdXi[kMaxNodes], dNdEta[kMaxNodes];
    m_table.areaShape(xi, eta, nullptr, dNdXi, dNdEta);
    CMatrixHandle& dN = *pDerivatives;
    for (int k = 1; k <= nNodes; ++k) {
        dN(1, k) = dNdXi[k - 1];
        dN(2, k) = dNdEta[k - 1];
    }
}

CMatrixHandle* FEM_Element::LocalDerivatives(double xi, double eta) {
    if (m_table.bSide || !EnsureWork())
        return nullptr;
    if (!m_table.bConstantDerivatives) {
        EvaluateDerivatives(xi, eta);
        // The held derivatives no longer belong to a Gauss point: a cached J or B must not be paired
        // with them.
        nJacobianPoint = 0;
        nBPoint = 0;
    }
    return pDerivatives.get();
}

void FEM_Element::FormJacobian() {
    const CMatrixHandle& dN = *pDerivatives;
    CMatrixHandle& J = *pJacobian;
    double sum[2][2] = {{0.0, 0.0}, {0.0, 0.0}};
    for (int k = 1; k <= nNodes; ++k) {
        const CPoint4 X = NodePoint(k);
        for (int i = 1; i <= 2; ++i) {
            sum[i - 1][0] += dN(i, k) * X.x;
            sum[i - 1][1] += dN(i, k) * X.y;
        }
    }
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 2; ++j) J(i, j) = sum[i - 1][j - 1];
}

void FEM_Element::FormB(const CMatrixHandle& Jinv) {
    const CMatrixHandle& dN = *pDerivatives;
    CMatrixHandle& B = *pB;
    for (int j = 1; j <= nNodes; ++j)
        for (int i = 1; i <= nDim; ++i) {
            double sum = 0.0;
            for (int k = 1; k <= nDim; ++k) sum += Jinv(i, k) * dN(k, j);
            B(i, j) = sum;
        }
}

int FEM_Element::DerivativePoint(int g) {
    if (m_table.bSide || !EnsureWork())
        return 0;
    if (m_table.bConstantDerivatives)
        g = 1;
    return IsGaussPoint(g) ? g : 0;
}

CMatrixHandle* FEM_Element::Jacobian(int g) {
    g = DerivativePoint(g);
    if (g == 0)
        return nullptr;
    if (g == nJacobianPoint)
        return pJacobian.get();
    const CPoint4 local = pGaussPoints[g - 1];
    EvaluateDerivatives(local.x, local.y);
    FormJacobian();
    nJacobianPoint = g;
    return pJacobian.get();
}

CMatrixHandle* FEM_Element::GaussDerivatives(const CMatrixHandle* Jinv, int g) {
    g = DerivativePoint(g);
    if (g == 0)
        return nullptr;
    if (g == nBPoint)
        return pB.get();
    // Makes the held local derivatives those of g, whatever was evaluated since.
    const CMatrixHandle* J = Jacobian(g);
    if (Jinv)
        FormB(*Jinv);
    else
        FormB(J->Inverse());
    nBPoint = g;
    return pB.get();
}

double FEM_Element::DetJacobian(int g) {
    const CMatrixHandle* J = Jacobian(g);
    return J ? std::fabs(J->Determinant()) : 0.0;
}

double FEM_Element::IntegrationWeight(int g) { return TableWeight(g) * DetJacobian(g); }

bool FEM_Element::GeometryAt(int g, GaussPointGeometry& out) const {
    if (m_table.bSide || nNodes > GaussPointGeometry::kMaxNodes)
        return false;
    if (m_table.bConstantDerivatives)
        g = 1;
    if (!IsGaussPoint(g))
        return false;
    // The operations of EvaluateDerivatives, FormJacobian, Determinant, the inverse and FormB, in
    // their order.
    const CPoint4 local = pGaussPoints[g - 1];
    double dN[2][kMaxNodes];
    m_table.areaShape(local.x, local.y, nullptr, dN[0], dN[1]);
    double sum[2][2] = {{0.0, 0.0}, {0.0, 0.0}};
    for (int k = 1; k <= nNodes; ++k) {
        const CPoint4 X = NodePoint(k);
        for (int i = 0; i < 2; ++i) {
            sum[i][0] += dN[i][k - 1] * X.x;
            sum[i][1] += dN[i][k - 1] * X.y;
        }
    }
    double(&J)[2][2] = out.J;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) J[i][j] = sum[i][j];
    out.det = J[0][0] * J[1][1] - J[1][0] * J[0][1];
    double inverse[2][2] = {{J[0][0], J[0][1]}, {J[1][0], J[1][1]}};
    if (out.det != 0.0) {
        const double r = 1.0 / out.det;
        inverse[0][0] = J[1][1] * r;
        inverse[0][1] = -J[0][1] * r;
        inverse[1][0] = -J[1][0] * r;
        inverse[1][1] = J[0][0] * r;
    }
    for (int j = 0; j < nNodes; ++j)
        for (int i = 0; i < 2; ++i) {
            double value = 0.0;
            for (int k = 0; k < 2; ++k) value += inverse[i][k] * dN[k][j];
            out.B[i][j] = value;
        }
    return true;
}

void FEM_Element::PrepareGeometry() {
    // Nothing is formed here: a mesh is prepared as a whole when it is read, and most of its elements
    // are evaluated only later, if at all.
    nJacobianPoint = 0;
    nBPoint = 0;
}

// ---------------------------------------------------------------------------------------------------
// Side evaluation

CVector* FEM_Element::SideShapeFunctions(double xi) {
    if (!m_table.bSide || !EnsureWork())
        return nullptr;
    m_table.sideShape(xi, pN->Data(), nullptr);
    return pN.get();
}

CVector* FEM_Element::SideDerivatives(double xi) {
    if (!m_table.bSide || !EnsureWork())
        return nullptr;
    m_table.sideShape(xi, nullptr, pSideDerivatives->Data());
    return pSideDerivatives.get();
}

CVector* FEM_Element::SideTangent(double xi) {
    if (!m_table.bSide || !EnsureWork())
        return nullptr;
    const CVector& dN = *SideDerivatives(xi);
    CVector& t = *pTangent;
    t(1) = 0.0;
    t(2) = 0.0;
    for (int k = 1; k <= nNodes; ++k) {
        const CPoint4 X = NodePoint(k);
        t(1) += dN(k) * X.x;
        t(2) += dN(k) * X.y;
    }
    return pTangent.get();
}

// ---------------------------------------------------------------------------------------------------
// Geometry checks

namespace {

// The largest node-to-node distance of the element: the largest hypot over the pairs of nodes. The
// squares of the distances pick the pairs that can give it, and hypot is taken of those alone: a
// pair whose square is not within a relative 1e-9 of the largest square is shorter than the longest
// pair by far more than the rounding of either computation, so its hypot cannot be the largest. Where
// the squares could overflow or underflow, every pair takes hypot.
template <int kNodes>
double Diameter(const CPoint4* X, int nodes) {
    // With the count known to the compiler (kNodes > 0) the pairs are laid out without the loops.
    const int n = kNodes > 0 ? kNodes : nodes;
    double squares[kMaxNodes * (kMaxNodes - 1) / 2];
    double largest = 0.0;
    int pairs = 0;
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b) {
            const double dx = X[a].x - X[b].x, dy = X[a].y - X[b].y;
            const double square = dx * dx + dy * dy;
            squares[pairs++] = square;
            largest = std::max(largest, square);
        }
    const bool safe = largest >= 1e-280 && largest <= 1e280;  // false also for NaN
    double size = 0.0;
    pairs = 0;
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b)
            if (!safe || squares[pairs++] >= largest * (1.0 - 1e-9))
                size = std::max(size, std::hypot(X[a].x - X[b].x, X[a].y - X[b].y));
    return size;
}

}  // namespace

namespace {

// The local derivatives of a type's shape functions at its Gauss points and at its nodes, as
// areaShape (or sideShape) gives them there: constants of the type, evaluated once per thread and type
// rather than at every element of a large mesh. Side types have no node entries.
struct TypeDerivatives {
    const ElementTable* table;
    double atGauss[kMaxNodes][2][kMaxNodes];
    double atNodes[kMaxNodes][2][kMaxNodes];
};

const TypeDerivatives& DerivativesOf(const ElementTable& table) {
    // Five area types and two side types.
    constexpr int kTypes = 8;
    thread_local TypeDerivatives known[kTypes];
    thread_local int filled = 0;
    for (int t = 0; t < filled; ++t)
        if (known[t].table == &table)
            return known[t];
    TypeDerivatives& entry = known[filled < kTypes ? filled++ : kTypes - 1];
    entry.table = &table;
    auto evaluate = [&](double xi, double eta, double(&dN)[2][kMaxNodes]) {
        if (table.bSide)
            table.sideShape(xi, nullptr, dN[0]);
        else
            table.areaShape(xi, eta, nullptr, dN[0], dN[1]);
    };
    for (int g = 0; g < table.nGauss && g < kMaxNodes; ++g)
        evaluate(table.gaussPoints[g][0], table.gaussPoints[g][1], entry.atGauss[g]);
    if (!table.bSide)
        for (int k = 0; k < table.nNodes && k < kMaxNodes; ++k)
            evaluate(table.localNodes[k][0], table.localNodes[k][1], entry.atNodes[k]);
    return entry;
}

}  // namespace

bool FEM_Element::IsDegenerate() const { return IsDegenerate(m_table, pNodes.data(), pCoordinates); }

bool FEM_Element::IsDegenerate(const ElementTable& table, const int* nodes,
                               const CMatrixHandle* coordinates) {
    if (!coordinates)
        return true;
    const int nNodes = table.nNodes;
    if (nNodes > kMaxNodes || table.nGauss > kMaxNodes)
        return true;
    // The cells read straight from the storage (a reader checks a million elements); a cell the
    // storage does not hold reads as the handle reads it.
    const CMatrix& storage = *coordinates->Storage();
    if (storage.m_nColumns < 2)
        return true;
    CPoint4 X[kMaxNodes];
    for (int k = 1; k <= nNodes; ++k) {
        const int node = nodes[k - 1];
        if (node < 1 || node > storage.m_nRows)
            return true;
        const long long cell = static_cast<long long>(node - 1) * storage.m_nColumns;
        X[k - 1] = cell + 1 < storage.m_nCount
                       ? CPoint4(storage.m_pData[cell], storage.m_pData[cell + 1], 0.0)
                       : CPoint4((*coordinates)(node, 1), (*coordinates)(node, 2), 0.0);
        if (!std::isfinite(X[k - 1].x) || !std::isfinite(X[k - 1].y))
            return true;
    }
    const TypeDerivatives& derivatives = DerivativesOf(table);
    // The same sums in the same order for every type; with the count of nodes known to the compiler
    // (a reader checks a million elements of one type) it lays them out without the loops.
    // A row of J is two sums over the same derivatives, one of the x and one of the y of the nodes: in
    // the two lanes of one vector they take half the instructions, and each lane is the same products
    // added in the same order as on its own, so every J is the same bits.
    using Lanes = double __attribute__((vector_size(2 * sizeof(double))));
    Lanes XY[kMaxNodes];
    for (int k = 0; k < nNodes; ++k) XY[k] = Lanes{X[k].x, X[k].y};
    auto check = [&]<int kNodes>() {
        const int count = kNodes > 0 ? kNodes : nNodes;
        const double size = Diameter<kNodes>(X, count);
        if (size == 0.0)
            return true;
        const double tiny = kDegenerateTolerance * size * size;
        // J from the derivatives at one point: the work storage and its caches stay untouched.
        auto jacobianAt = [&](const double(&dN)[2][kMaxNodes], double J[2][2]) {
            Lanes row = {0.0, 0.0};
            for (int k = 0; k < count; ++k) row += dN[0][k] * XY[k];
            J[0][0] = row[0];
            J[0][1] = row[1];
            J[1][0] = J[1][1] = 0.0;
            if (table.bSide)
                return;
            row = Lanes{0.0, 0.0};
            for (int k = 0; k < count; ++k) row += dN[1][k] * XY[k];
            J[1][0] = row[0];
            J[1][1] = row[1];
        };
        double firstSign = 0.0;
        for (int g = 0; g < table.nGauss; ++g) {
            double J[2][2];
            jacobianAt(derivatives.atGauss[g], J);
            if (table.bSide) {
                if (!(std::hypot(J[0][0], J[0][1]) > kDegenerateTolerance * size))
                    return true;
                continue;
            }
            const double detJ = J[0][0] * J[1][1] - J[1][0] * J[0][1];
            if (!(std::fabs(detJ) > tiny))
                return true;
            const double sign = detJ > 0.0 ? 1.0 : -1.0;
            if (firstSign == 0.0)
                firstSign = sign;
            else if (sign != firstSign)
                return true;
        }
        if (table.bSide)
            return false;
        // A mildly dart-shaped quadrilateral keeps det J of one sign at all its Gauss points, yet the
        // map folds over near the re-entrant corner, where det J has the other sign. The nodes see it.
        // A det J that only vanishes at a node (a collapsed corner, a quarter-point mid-side node) folds
        // nothing.
        for (int k = 0; k < count; ++k) {
            double J[2][2];
            jacobianAt(derivatives.atNodes[k], J);
            const double detJ = J[0][0] * J[1][1] - J[1][0] * J[0][1];
            if (std::fabs(detJ) > tiny && (detJ > 0.0 ? 1.0 : -1.0) != firstSign)
                return true;
        }
        return false;
    };
    switch (nNodes) {
        case 3:
            return check.template operator()<3>();
        case 4:
            return check.template operator()<4>();
        case 8:
            return check.template operator()<8>();
        default:
            return check.template operator()<0>();
    }
}

// ---------------------------------------------------------------------------------------------------
// Nodes

bool FEM_Element::SetNode(int i, int node) {
    if (i < 1 || i > nNodes)
        return false;
    pNodes[i - 1] = node;
    return true;
}

int FEM_Element::Node(int i) const { return (i >= 1 && i <= nNodes) ? pNodes[i - 1] : 0; }

CPoint4 FEM_Element::NodePoint(int i) const {
    if (!pCoordinates || i < 1 || i > nNodes)
        return CPoint4();
    const CMatrixHandle& X = *pCoordinates;
    const int node = pNodes[i - 1];
    return CPoint4(X(node, 1), X(node, 2), nDim == 3 ? X(node, 3) : 0.0);
}

CPoint4 FEM_Element::LocalNode(int i) const {
    if (i < 1 || i > nNodes)
        return CPoint4();
    return CPoint4(m_table.localNodes[i - 1][0], m_table.localNodes[i - 1][1], 0.0);
}

// ---------------------------------------------------------------------------------------------------
// Sides

int FEM_Element::SideCount() const { return static_cast<int>(m_table.sides.size()); }

int FEM_Element::NodesPerSide() const {
    if (m_table.sides.empty())
        return 0;
    return m_table.sides[0][2] != 0 ? 3 : 2;
}

void FEM_Element::SideNodes(int k, int& a, int& b, int& c) {
    if (k >= 1 && k <= SideCount()) {
        a = m_table.sides[k - 1][0];
        b = m_table.sides[k - 1][1];
        c = m_table.sides[k - 1][2];
    } else if (NodesPerSide() == 2) {
        c = 0;
    }
}

int FEM_Element::SideOfNodes(int a, int b, int c) {
    const bool threeNodes = NodesPerSide() == 3;
    for (int k = 1; k <= SideCount(); ++k) {
        const auto& side = m_table.sides[k - 1];
        if (Node(side[0]) == a && Node(side[1]) == b && (!threeNodes || Node(side[2]) == c))
            return k;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------------
// Side values

double& FEM_Element::NoSideValue() {
    m_dNoSideValue = 0.0;
    return m_dNoSideValue;
}

double& FEM_Element::SideValueA(int i) {
    if (!m_table.bSide || !pSideValuesA || i < 1 || i > nNodes)
        return NoSideValue();
    return (*pSideValuesA)(nNumber, i);
}

double& FEM_Element::SideValueB(int i) {
    if (!m_table.bSide || !pSideValuesB || i < 1 || i > nNodes)
        return NoSideValue();
    return (*pSideValuesB)(nNumber, i);
}

bool FEM_Element::SetSideValuesA(CMatrixHandle* values) {
    if (!values)
        return false;
    pSideValuesA = values;
    return true;
}

bool FEM_Element::SetSideValuesB(CMatrixHandle* values) {
    if (!values)
        return false;
    pSideValuesB = values;
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Deferred work matrix

double CDeferredMatrix::operator()(int i, int j) const {
    if (m_pMatrix)
        return (*m_pMatrix)(i, j);
    return (i >= 1 && i <= m_nRows && j >= 1 && j <= m_nColumns) ? 0.0 : -1.0;
}

CMatrixHandle& CDeferredMatrix::Matrix() {
    if (!m_pMatrix)
        m_pMatrix = std::make_unique<CMatrixHandle>(m_nRows, m_nColumns);
    return *m_pMatrix;
}
