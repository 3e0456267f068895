// Element matrices of the heat-conduction problem: the conductivity matrix
//
//     Ke(i, j) = sum_g B_i^T D B_j |J_g| W_g,        D = diag(kx, ky) of the element's material,
//
// and the convection/radiation matrix of the element's convection sides
//
//     H(i, j) = h * sum over the element's convection sides of  int_side N_i N_j ds,
//
// with h the convection coefficient (material value 3). Each side is integrated on its own, along
// the side, with the side's one-dimensional shape functions and a Gauss rule that is exact for
// N_i N_j on a straight side (two points on a two-node side, three on a three-node side). Integrating
// over the element's area instead would give h times an area, not h times a length, and pooling the
// nodes of two sides would couple nodes that share no side.
#include <cmath>

#include "core/Element.h"
#include "core/ElementLookup.h"
#include "core/ElementTypes.h"
#include "core/FemThermal.h"
#include "core/TaggedString.h"

namespace {

// Gauss-Legendre rules on [-1, 1]: exact to degree 3 (two points) and 5 (three points), enough for
// N_i N_j of quadratic side functions times a constant length element.
struct LineRule {
    int count;
    double xi[3];
    double weight[3];
};

const LineRule& ConvectionRule(int sideNodes) {
    static const LineRule two{2, {-1.0 / std::sqrt(3.0), 1.0 / std::sqrt(3.0), 0.0}, {1.0, 1.0, 0.0}};
    static const LineRule three{3, {-std::sqrt(0.6), 0.0, std::sqrt(0.6)}, {5.0 / 9.0, 8.0 / 9.0, 5.0 / 9.0}};
    return sideNodes == 3 ? three : two;
}

// Adds h * int N_a N_b ds of convection side r (a row of mConvSides) into H at the element
// positions of the side's nodes; H(i, j) gives the cell to add into. With magnitudes, the magnitude of
// each Gauss point's term goes in instead.
template <class Matrix>
void AddConvectionSide(const FEM_Base& problem, const FEM_Element& E, int r, double h, Matrix&& H,
                       bool magnitudes = false) {
    const int sideNodes = problem.mConvSides(r, 4) != 0 ? 3 : 2;
    int position[3] = {0, 0, 0};
    double x[3] = {0.0, 0.0, 0.0}, y[3] = {0.0, 0.0, 0.0};
    for (int k = 0; k < sideNodes; ++k) {
        const int node = problem.mConvSides(r, k + 2);
        position[k] = LocalPosition(E, node);
        if (position[k] == 0) {
            TraceMessage("Error en ConvectionStiffness:\nNode del costat fora de l'element");
            return;
        }
        x[k] = problem.mCoordinates(node, 1);
        y[k] = problem.mCoordinates(node, 2);
    }

    // The nodes run end, middle, end along the side whichever way the table lists them; the
    // integral of N_i N_j does not depend on the direction.
    const SideShapeFunction shape =
        (sideNodes == 3 ? FEM_ElemLin3::TypeTable() : FEM_ElemLin2::TypeTable()).sideShape;
    const LineRule& rule = ConvectionRule(sideNodes);
    for (int p = 0; p < rule.count; ++p) {
        double N[3] = {0.0, 0.0, 0.0}, dN[3] = {0.0, 0.0, 0.0};
        shape(rule.xi[p], N, dN);
        double dx = 0.0, dy = 0.0;
        for (int k = 0; k < sideNodes; ++k) {
            dx += dN[k] * x[k];
            dy += dN[k] * y[k];
        }
        const double ds = std::hypot(dx, dy) * rule.weight[p];
        for (int a = 0; a < sideNodes; ++a)
            for (int b = 0; b < sideNodes; ++b) {
                const double term = h * N[a] * N[b] * ds;
                H(position[a], position[b]) += magnitudes ? std::fabs(term) : term;
            }
    }
}

}  // namespace

namespace {

constexpr int kMaxNodes = FEM_Thermal::kMaxLocalNodes;

// The Gauss-point sums of the conductivity matrix of E (n <= kMaxNodes nodes, one degree of freedom
// each) with conductivity D = (D11 D12; D21 D22) into ke; b1, b2 keep the rows of B at the last
// Gauss point. The element loop runs over every element of the mesh at open: the sums go into a local
// array and B is read once per point, so no matrix is made and no checked accessor is called inside
// the double loop. The sums are taken in the same order as entry by entry, so the matrix is the same
// to the last bit. Touches E's work storage and Jinv only.
void ConductivitySums(FEM_Element& E, const double D[4], CMatrixHandle& Jinv, const CMatrixHandle& zeroB,
                      double ke[kMaxNodes][kMaxNodes], double b1[kMaxNodes], double b2[kMaxNodes]) {
    const int n = E.nNodes;
    const double D11 = D[0], D12 = D[1], D21 = D[2], D22 = D[3];
    for (int g = 1; g <= E.nGauss; ++g) {
        const CMatrixHandle* B = FEM_Thermal::GaussPointB(E, g, Jinv);
        const double w = E.TableWeight(g) * E.DetJacobian(g);
        const CMatrixHandle& source = B != nullptr ? *B : zeroB;
        for (int k = 0; k < n; ++k) {
            b1[k] = source(1, k + 1);
            b2[k] = source(2, k + 1);
        }
        for (int i = 0; i < n; ++i) {
            const double a1 = b1[i] * D11 + b2[i] * D21, a2 = b1[i] * D12 + b2[i] * D22;
            for (int j = 0; j < n; ++j) ke[i][j] += (a1 * b1[j] + a2 * b2[j]) * w;
        }
    }
}

// ConductivitySums from the geometry the element gives into the caller's storage (GeometryAt): the
// same sums to the last bit, with nothing of the element touched and nothing allocated.
void ConductivitySumsAt(const FEM_Element& E, const double D[4], double ke[kMaxNodes][kMaxNodes]) {
    const int n = E.nNodes;
    const double D11 = D[0], D12 = D[1], D21 = D[2], D22 = D[3];
    GaussPointGeometry geometry;
    double b1[kMaxNodes], b2[kMaxNodes];
    for (int g = 1; g <= E.nGauss; ++g) {
        const bool known = E.GeometryAt(g, geometry);
        // Where GaussPointB gives no B, the zero matrix stands in and DetJacobian is 0.
        const double w = E.TableWeight(g) * (known ? std::fabs(geometry.det) : 0.0);
        for (int k = 0; k < n; ++k) {
            b1[k] = known ? geometry.B[0][k] : 0.0;
            b2[k] = known ? geometry.B[1][k] : 0.0;
        }
        for (int i = 0; i < n; ++i) {
            const double a1 = b1[i] * D11 + b2[i] * D21, a2 = b1[i] * D12 + b2[i] * D22;
            for (int j = 0; j < n; ++j) ke[i][j] += (a1 * b1[j] + a2 * b2[j]) * w;
        }
    }
}

}  // namespace

CMatrixHandle FEM_Thermal::ElementStiffness(int e) {
    FEM_Element* E = Element(e);
    if (E == nullptr) {
        TraceMessage("Error en ElementStiffness:\nElement inexistent");
        return mKe;
    }
    const int m = vElemMaterial(e);
    E->PrepareGeometry();
    const int n = E->nNodes;
    mKe = CMatrixHandle(n * nDofNode, n * nDofNode);
    if (m != nCurMaterial)
        SetMaterial(m);

    const double D[4] = {mD(1, 1), mD(1, 2), mD(2, 1), mD(2, 2)};
    CMatrixHandle Jinv(2, 2);
    if (n > kMaxNodes || nDofNode != 1) {
        for (int g = 1; g <= E->nGauss; ++g) {
            const CMatrixHandle* B = GaussPointB(*E, g, Jinv);
            const double w = E->TableWeight(g) * E->DetJacobian(g);
            for (int i = 1; i <= n; ++i) {
                for (int j = 1; j <= n; ++j) {
                    SelectBi(i, B);
                    SelectBj(j, B);
                    const double bi1 = mBi(1, 1), bi2 = mBi(1, 2);
                    mKij(1, 1) =
                        ((bi1 * D[0] + bi2 * D[2]) * mBj(1, 1) + (bi1 * D[1] + bi2 * D[3]) * mBj(2, 1)) * w;
                    mKe(i, j) += mKij(1, 1);
                }
            }
        }
        nCurElement = e;
        return mKe;
    }

    double ke[kMaxNodes][kMaxNodes] = {};
    double b1[kMaxNodes] = {}, b2[kMaxNodes] = {};
    ConductivitySums(*E, D, Jinv, mB, ke, b1, b2);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) mKe(i + 1, j + 1) = ke[i][j];
    if (n > 0 && E->nGauss > 0) {
        // The work matrices end as the entry-by-entry loop left them: the last pair's values.
        SelectBi(n, E->GaussDerivatives(&Jinv, E->nGauss));
        SelectBj(n, E->GaussDerivatives(&Jinv, E->nGauss));
        const double a1 = b1[n - 1] * D[0] + b2[n - 1] * D[2], a2 = b1[n - 1] * D[1] + b2[n - 1] * D[3];
        mKij(1, 1) =
            (a1 * b1[n - 1] + a2 * b2[n - 1]) * (E->TableWeight(E->nGauss) * E->DetJacobian(E->nGauss));
    }
    nCurElement = e;
    return mKe;
}

bool FEM_Thermal::ElementMatrixInto(int e, bool convection, double* Ke) const {
    const FEM_Element* E = Element(e);
    if (E == nullptr || E->nNodes > kMaxNodes || !ElementLoopsShareable())
        return false;
    const int n = E->nNodes;
    // The conductivity SetMaterial makes, without making it.
    const int m = vElemMaterial(e);
    const double D[4] = {mMaterials(m, 1), 0.0, 0.0, mMaterials(m, 2)};
    double ke[kMaxNodes][kMaxNodes] = {};
    ConductivitySumsAt(*E, D, ke);
    if (convection) {
        // ConvectionMatrix's H, summed on its own and then added whole, as ConvectionStiffness adds it.
        double H[kMaxNodes][kMaxNodes] = {};
        const double h = mMaterials(m, 3);
        for (int r = 1; r <= nConvSides; ++r)
            if (mConvSides(r, 1) == e)
                AddConvectionSide(*this, *E, r, h, [&H](int i, int j) -> double& { return H[i - 1][j - 1]; });
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) ke[i][j] += H[i][j];
    }
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) Ke[i * n + j] = ke[i][j];
    return true;
}

bool FEM_Thermal::ElementTermMagnitudesInto(int e, bool convection, double* S) {
    FEM_Element* E = Element(e);
    if (E == nullptr || E->nNodes > kMaxNodes || !ElementLoopsShareable())
        return false;
    const int n = E->nNodes;
    E->PrepareGeometry();
    const int m = vElemMaterial(e);
    const double D[4] = {mMaterials(m, 1), 0.0, 0.0, mMaterials(m, 2)};
    CMatrixHandle Jinv(2, 2);
    double s[kMaxNodes][kMaxNodes] = {};
    for (int g = 1; g <= E->nGauss; ++g) {
        const CMatrixHandle* B = GaussPointB(*E, g, Jinv);
        if (B == nullptr)
            continue;
        const double w = std::fabs(E->TableWeight(g) * E->DetJacobian(g));
        for (int i = 0; i < n; ++i) {
            const double bi[2] = {(*B)(1, i + 1), (*B)(2, i + 1)};
            for (int j = 0; j < n; ++j) {
                const double bj[2] = {(*B)(1, j + 1), (*B)(2, j + 1)};
                double term = 0.0;
                for (int k = 0; k < 2; ++k)
                    for (int l = 0; l < 2; ++l) term += std::fabs(bi[k] * D[2 * k + l] * bj[l]);
                s[i][j] += term * w;
            }
        }
    }
    if (convection) {
        const double h = mMaterials(m, 3);
        for (int r = 1; r <= nConvSides; ++r)
            if (mConvSides(r, 1) == e)
                AddConvectionSide(
                    *this, *E, r, h, [&s](int i, int j) -> double& { return s[i - 1][j - 1]; }, true);
    }
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) S[i * n + j] = s[i][j];
    return true;
}

CMatrixHandle FEM_Thermal::SetMaterial(int m) {
    mD = CMatrixHandle(nFluxComp, nFluxComp);
    mD(1, 1) = mMaterials(m, 1);
    mD(2, 2) = mMaterials(m, 2);
    nCurMaterial = m;
    return mD;
}

void FEM_Thermal::SelectBi(int i, const CMatrixHandle* B) {
    const CMatrixHandle& source = B != nullptr ? *B : mB;
    mBi(1, 1) = source(1, i);
    mBi(1, 2) = source(2, i);
}

void FEM_Thermal::SelectBj(int j, const CMatrixHandle* B) {
    const CMatrixHandle& source = B != nullptr ? *B : mB;
    mBj(1, 1) = source(1, j);
    mBj(2, 1) = source(2, j);
}

CMatrixHandle FEM_Thermal::ConvectionMatrix(int e) {
    // Read through a const view: the element loops read the model from several threads at once.
    const FEM_Base& model = *this;
    FEM_Element* E = Element(e);
    if (E == nullptr) {
        TraceMessage("Error en ConvectionStiffness:\nElement inexistent");
        return CMatrixHandle(1, 1);
    }
    E->PrepareGeometry();
    const int n = E->nNodes;
    CMatrixHandle H(n, n);
    if (!HasConvectionSides(*this, e))
        return H;

    const double h = model.mMaterials(model.vElemMaterial(e), 3);
    for (int r = 1; r <= nConvSides; ++r) {
        if (model.mConvSides(r, 1) != e)
            continue;
        AddConvectionSide(*this, *E, r, h, [&H](int i, int j) -> double& { return H(i, j); });
    }
    return H;
}

CMatrixHandle FEM_Thermal::ConvectionStiffness(int e) {
    const CMatrixHandle H = ConvectionMatrix(e);
    if (Element(e) == nullptr)
        return H;
    const int n = H.Rows();
    // mKe may hold another element's matrix (a caller that skipped ElementStiffness); only the
    // cells both matrices have are added, so nothing is read or written outside either.
    for (int i = 1; i <= n && i <= mKe.Rows(); ++i)
        for (int j = 1; j <= n && j <= mKe.Columns(); ++j) mKe(i, j) += H(i, j);
    return H;
}
