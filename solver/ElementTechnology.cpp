// The solver's element technology: integration tables, shape functions, the Jacobian, the conductivity
// matrix D of a material, the gradient matrix B, their product D B, and the convection matrix of an
// element's convection/radiation side,
//   K_e = sum_g B^T D B |J| W_g,      H_e = h * integral over the side of N N^T ds.
// Everything is computed in 32-bit reals, as the listing that students compare with shows it.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "solver/VindorRoutines.h"

namespace vindor {

namespace {

// Local node positions of the two-dimensional quadratic quadrilaterals (serendipity and Lagrange).
constexpr float kQuadS[9] = {-1, 0, 1, 1, 1, 0, -1, -1, 0};
// Entry a of both tables is node a: the numbering starts at the corner (-1,-1) and runs
// counterclockwise with midside nodes between the corners, so node 2 is (0,-1) and node 4 is
// (1,0). Node 9 is the centre, and the 8-node element stops before it.
constexpr float kQuadT[9] = {-1, -1, -1, 0, 1, 1, 1, 0, 0};
// ... of the 20-node hexahedron.
constexpr float kHexS[20] = {1, 1, 1, 0, -1, -1, -1, 0, 1, 1, -1, -1, 1, 1, 1, 0, -1, -1, -1, 0};
// Nodes 1 to 8 go round the face z = -1, 9 to 12 are the midsides of the upright edges, and 13 to
// 20 repeat the first eight at z = +1. A midside node has exactly one zero coordinate, which
// HexFunctions relies on to choose its formula.
constexpr float kHexT[20] = {-1, 0, 1, 1, 1, 0, -1, -1, -1, 1, 1, -1, -1, 0, 1, 1, 1, 0, -1, -1};
constexpr float kHexZ[20] = {-1, -1, -1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1};

// The quadratic line functions for the positions -1, 0, +1 and their derivatives.
float Quadratic(float position, float s) {
    // The sign is enough to choose the function, because the positions passed in are exactly -1, 0
    // or +1. The result is 1 at its own position and 0 at the other two.
    if (position < 0) {
        return s * (s - 1.0f) / 2.0f;
    }
    if (position > 0) {
        return s * (s + 1.0f) / 2.0f;
    }
    return 1.0f - s * s;
}
// For the same s the three derivatives add up to zero: (s - 0.5) + (s + 0.5) - 2s = 0, so a
// uniform temperature gives no gradient.
float QuadraticDerivative(float position, float s) {
    if (position < 0) {
        return s - 0.5f;
    }
    if (position > 0) {
        return s + 0.5f;
    }
    return -2.0f * s;
}

using ShapeVec = Vec<float, kMaxElementNodes>;
using DerivMat = Mat<float, 3, kMaxElementNodes>;

void LineFunctions(float s, int16 nnode, ShapeVec& shape, DerivMat& deriv) {
    if (nnode == 2) {
        shape(1) = (1.0f - s) / 2.0f;
        shape(2) = (1.0f + s) / 2.0f;
        deriv(1, 1) = -0.5f;
        deriv(1, 2) = 0.5f;
    } else if (nnode == 3) {
        // The middle node of a three-node line is its second node, so a quadratic side must list
        // its nodes end, middle, end.
        static constexpr float kPositions[3] = {-1, 0, 1};
        for (int a = 1; a <= 3; ++a) {
            shape(a) = Quadratic(kPositions[a - 1], s);
            deriv(1, a) = QuadraticDerivative(kPositions[a - 1], s);
        }
    }
}

// s, t and l = 1 - s - t are the area coordinates of the triangle (0,0), (1,0), (0,1). The
// six-node numbering alternates corners and midsides: 1 at (0,0), 2 at (0.5,0), 3 at (1,0), 4 at
// (0.5,0.5), 5 at (0,1), 6 at (0,0.5).
void TriangleFunctions(float s, float t, int16 nnode, ShapeVec& shape, DerivMat& deriv) {
    if (nnode == 3) {
        shape(1) = 1.0f - s - t;
        shape(2) = s;
        shape(3) = t;
        deriv(1, 1) = -1.0f, deriv(2, 1) = -1.0f;
        deriv(1, 2) = 1.0f, deriv(2, 2) = 0.0f;
        deriv(1, 3) = 0.0f, deriv(2, 3) = 1.0f;
    } else if (nnode == 6) {
        const float l = 1.0f - s - t;
        shape(1) = l * (2.0f * l - 1.0f);
        shape(2) = 4.0f * s * l;
        shape(3) = s * (2.0f * s - 1.0f);
        shape(4) = 4.0f * s * t;
        shape(5) = t * (2.0f * t - 1.0f);
        shape(6) = 4.0f * t * l;
        // dL/ds = dL/dt = -1
        deriv(1, 1) = 1.0f - 4.0f * l, deriv(2, 1) = 1.0f - 4.0f * l;
        // Product rule on 4 s l with dl/ds = dl/dt = -1: the s derivative is 4(l - s), the t
        // derivative -4s.
        deriv(1, 2) = 4.0f * (l - s), deriv(2, 2) = -4.0f * s;
        deriv(1, 3) = 4.0f * s - 1.0f, deriv(2, 3) = 0.0f;
        deriv(1, 4) = 4.0f * t, deriv(2, 4) = 4.0f * s;
        deriv(1, 5) = 0.0f, deriv(2, 5) = 4.0f * t - 1.0f;
        deriv(1, 6) = -4.0f * t, deriv(2, 6) = 4.0f * (l - t);
    }
}

void QuadFunctions(float s, float t, int16 nnode, ShapeVec& shape, DerivMat& deriv) {
    if (nnode == 4) {
        static constexpr float kS[4] = {-1, 1, 1, -1};
        static constexpr float kT[4] = {-1, -1, 1, 1};
        for (int a = 1; a <= 4; ++a) {
            const float sa = kS[a - 1], ta = kT[a - 1];
            shape(a) = (1.0f + s * sa) * (1.0f + t * ta) / 4.0f;
            deriv(1, a) = sa * (1.0f + t * ta) / 4.0f;
            deriv(2, a) = ta * (1.0f + s * sa) / 4.0f;
        }
    } else if (nnode == 8) {
        for (int a = 1; a <= 8; ++a) {
            const float sa = kQuadS[a - 1], ta = kQuadT[a - 1];
            // Exact comparison with zero is sound here, as the coordinates come from the tables
            // and are not computed. Two nonzero coordinates mean a corner.
            if (sa != 0 && ta != 0) {
                // This factor makes the corner function vanish at the neighbouring midside nodes:
                // for corner (-1,-1) at the point (0,-1) it is 0 + 1 - 1 = 0. The two other
                // factors vanish on the opposite sides.
                const float sum = s * sa + t * ta - 1.0f;
                shape(a) = (1.0f + s * sa) * (1.0f + t * ta) * sum / 4.0f;
                // Product rule: s appears in both (1 + s sa) and sum, and each has the s
                // derivative sa, which leaves sa times (sum + 1 + s sa).
                deriv(1, a) = sa * (1.0f + t * ta) * (sum + 1.0f + s * sa) / 4.0f;
                deriv(2, a) = ta * (1.0f + s * sa) * (sum + 1.0f + t * ta) / 4.0f;
            } else if (sa == 0) {
                shape(a) = (1.0f - s * s) * (1.0f + t * ta) / 2.0f;
                deriv(1, a) = -s * (1.0f + t * ta);
                deriv(2, a) = ta * (1.0f - s * s) / 2.0f;
            } else {
                shape(a) = (1.0f + s * sa) * (1.0f - t * t) / 2.0f;
                deriv(1, a) = sa * (1.0f - t * t) / 2.0f;
                deriv(2, a) = -t * (1.0f + s * sa);
            }
        }
    } else if (nnode == 9) {
        for (int a = 1; a <= 9; ++a) {
            const float sa = kQuadS[a - 1], ta = kQuadT[a - 1];
            // The Lagrange element is the product of two line functions, so the centre node needs
            // no case of its own.
            shape(a) = Quadratic(sa, s) * Quadratic(ta, t);
            deriv(1, a) = QuadraticDerivative(sa, s) * Quadratic(ta, t);
            deriv(2, a) = Quadratic(sa, s) * QuadraticDerivative(ta, t);
        }
    }
}

void HexFunctions(float s, float t, float z, ShapeVec& shape, DerivMat& deriv) {
    for (int a = 1; a <= 20; ++a) {
        const float sa = kHexS[a - 1], ta = kHexT[a - 1], za = kHexZ[a - 1];
        const float ps = 1.0f + s * sa, pt = 1.0f + t * ta, pz = 1.0f + z * za;
        if (sa != 0 && ta != 0 && za != 0) {
            // At the node itself sum is 3 - 2 = 1 and ps, pt and pz are 2, giving 2 * 2 * 2 * 1 /
            // 8 = 1. At a midside next to the corner one term drops to 0 and sum becomes 0.
            const float sum = s * sa + t * ta + z * za - 2.0f;
            shape(a) = ps * pt * pz * sum / 8.0f;
            deriv(1, a) = sa * pt * pz * (sum + ps) / 8.0f;
            deriv(2, a) = ta * ps * pz * (sum + pt) / 8.0f;
            deriv(3, a) = za * ps * pt * (sum + pz) / 8.0f;
        } else if (sa == 0) {
            // Midside of an edge along s: at the node the value is 1 * 2 * 2 / 4 = 1, and 1 - s *
            // s removes it at both ends of the edge. The next two cases do the same along t and z.
            shape(a) = (1.0f - s * s) * pt * pz / 4.0f;
            deriv(1, a) = -2.0f * s * pt * pz / 4.0f;
            deriv(2, a) = ta * (1.0f - s * s) * pz / 4.0f;
            deriv(3, a) = za * (1.0f - s * s) * pt / 4.0f;
        } else if (ta == 0) {
            shape(a) = ps * (1.0f - t * t) * pz / 4.0f;
            deriv(1, a) = sa * (1.0f - t * t) * pz / 4.0f;
            deriv(2, a) = -2.0f * t * ps * pz / 4.0f;
            deriv(3, a) = za * ps * (1.0f - t * t) / 4.0f;
        } else {
            shape(a) = ps * pt * (1.0f - z * z) / 4.0f;
            deriv(1, a) = sa * pt * (1.0f - z * z) / 4.0f;
            deriv(2, a) = ta * ps * (1.0f - z * z) / 4.0f;
            deriv(3, a) = -2.0f * z * ps * pt / 4.0f;
        }
    }
}

// The result of StopRun is handed up as the failure of JACOBM. ielem goes into both messages
// before the caller gets control back.
bool JacobianStop(int32 ielem) {
    Listing(
        "(//'PROGRAMA DETENIDO EN SUBRUTINA JACOBM'/11X,' DETERMINANTE DEL JACOBIANO CERO O NEGATIVO'/"
        "10X,' EN ELEMENTO NUMERO',I5)",
        {ielem});
    return StopRun(
        "PROGRAMA DETENIDO EN SUBRUTINA JACOBM: DETERMINANTE DEL JACOBIANO CERO O NEGATIVO EN ELEMENTO " +
        std::to_string(ielem));
}

// Adds h * integral of N~ N~^T over the side of row `row` of the side table to the upper triangle of
// econv, N~ being the side's functions placed at the element positions of the side's nodes.
bool SideConvection(int32 ielem, int row, Mat<float, kMaxElementNodes, kMaxElementNodes>& econv,
                    int32 lprop) {
    // local[j] is the position within the element of the side's node j. Positions count from 1, so
    // 0 can stand for a node that was not found; index 0 is unused.
    int local[kMaxSideNodes + 1] = {};
    for (int j = 1; j <= S.NNCON; ++j) {
        const int node = S.LCONV(row, j + 1);
        for (int a = 1; a <= S.NNODE; ++a) {
            if (S.LNODS(ielem, a) == node) {
                local[j] = a;
            }
        }
        if (local[j] == 0) {
            return DeckDataStop("NODO", node,
                                "DEL LADO DE CONVECCION " + std::to_string(row) +
                                    " NO ES UN NODO DEL ELEMENTO " + std::to_string(ielem));
        }
    }
    // The film coefficient follows the conductivities in the material's properties: in two
    // dimensions 1 and 2 are Kx and Ky, and 3 is h.
    const float h = S.PROPS(lprop, S.NDIME + 1);
    // Starts at zero, and in two and three dimensions just the entries of the side's nodes are
    // set. The rows and columns of the element's other nodes therefore receive nothing.
    Vec<float, kMaxElementNodes> sideShape{};

    // Adds one integration point's share for i <= j; the lower triangle of econv keeps what the
    // caller put there. MATELE adds up the upper triangles and mirrors the finished sum once.
    auto accumulate = [&](float factor) {
        for (int j = 1; j <= S.NEVAB; ++j) {
            for (int i = 1; i <= j; ++i) {
                econv(i, j) += sideShape(i) * sideShape(j) * factor;
            }
        }
    };

    if (S.NDIME == 2) {
        if (S.NNCON != 2 && S.NNCON != 3) {
            return true;
        }
        // The side is integrated as a line element of NNCON nodes. This reuses S.SHAPE and
        // S.DERIV, so the values of the last volume point are lost and the volume integrals must
        // be finished first.
        for (int i = 1; i <= S.NGAUS; ++i) {
            FUNFOR(S.POSGP(i), 0.0f, 0.0f, 1, S.NNCON, S.SHAPE, S.DERIV);
            float dx = 0.0f, dy = 0.0f;
            for (int j = 1; j <= S.NNCON; ++j) {
                const int node = S.LCONV(row, j + 1);
                sideShape(local[j]) = S.SHAPE(j);
                dx += S.DERIV(1, j) * S.COORD(node, 1);
                dy += S.DERIV(1, j) * S.COORD(node, 2);
            }
            // Tangent length times weight is the piece of side this point stands for. A straight
            // two-node side of length 3 with h = 10 and two points has tangent length 1.5 and
            // gives 10 on its two diagonal terms and 5 between them, 30 in total, which is h times
            // the length.
            accumulate(TangentLength(dx, dy) * S.WEIGP(i) * h);
        }
    } else if (S.NDIME == 1) {
        // In one dimension the exchange runs along the whole element, so the element's own
        // functions are used and local serves just to check the nodes.
        for (int i = 1; i <= S.NGAUS; ++i) {
            FUNFOR(S.POSGP(i), 0.0f, 0.0f, S.NDIME, S.NNODE, S.SHAPE, S.DERIV);
            // Point number 0 tells JACOBM not to store coordinates, which keeps the volume points
            // in S.GPCOD intact for the record written afterwards. S.ELCOD must still hold this
            // element.
            if (!JACOBM(ielem, S.DJACB, 0)) {
                return false;
            }
            for (int a = 1; a <= S.NEVAB; ++a) {
                sideShape(a) = S.SHAPE(a);
            }
            accumulate(S.DJACB * S.WEIGP(i) * h);
        }
    } else {
        for (int i = 1; i <= S.NGAUS; ++i) {
            for (int k = 1; k <= S.NGAUS; ++k) {
                // The face is treated as a two-dimensional element of NNCON nodes, and its two
                // tangents g1 and g2 are then formed from the nodes' coordinates in space.
                FUNFOR(S.POSGP(i), S.POSGP(k), 0.0f, 2, S.NNCON, S.SHAPE, S.DERIV);
                float g1[3] = {}, g2[3] = {};
                for (int j = 1; j <= S.NNCON; ++j) {
                    const int node = S.LCONV(row, j + 1);
                    sideShape(local[j]) = S.SHAPE(j);
                    for (int d = 0; d < 3; ++d) {
                        g1[d] += S.DERIV(1, j) * S.COORD(node, d + 1);
                        g2[d] += S.DERIV(2, j) * S.COORD(node, d + 1);
                    }
                }
                accumulate(FaceAreaFactor(g1, g2) * S.WEIGP(i) * S.WEIGP(k) * h);
            }
        }
    }
    return true;
}

}  // namespace

// Computes sqrt(dx^2 + dy^2) by factoring out dx: for (3, 4) it is 3 * sqrt(1 + 16/9) = 5. A dx of
// nearly zero is swapped with dy to keep the ratio finite, so (0, 2) becomes (2, 0) and gives 2.
float TangentLength(float dx, float dy) {
    if (std::fabs(dx) <= 1.0e-10f) {
        std::swap(dx, dy);
    }
    // Reached with zero when the component swapped in is zero as well; returning here avoids
    // dividing by it.
    if (dx == 0.0f) {
        return 0.0f;
    }
    const float ratio = dy / dx;
    return std::fabs(dx) * std::sqrt(1.0f + ratio * ratio);
}

// Length of the cross product g1 x g2, the area of face per unit of local area. With g1 = (2,0,0)
// and g2 = (0,3,0) it is 6, and the 4 units of the local square make a face of 24. Listing the
// face's nodes in the opposite sense does not change it.
float FaceAreaFactor(const float (&g1)[3], const float (&g2)[3]) {
    const float nx = g1[1] * g2[2] - g1[2] * g2[1];
    const float ny = g1[2] * g2[0] - g1[0] * g2[2];
    const float nz = g1[0] * g2[1] - g1[1] * g2[0];
    return std::sqrt(nx * nx + ny * ny + nz * nz);
}

// Must run before anything reads the point tables. In two dimensions it fills the line rule as
// well as the triangle rule, because SideConvection integrates an element's sides with POSGP and
// WEIGP.
void PUNGAU(int16 ndime, int16 /*nnode*/, int16 ngaus) {
    if (ngaus >= 1 && ngaus <= 3) {
        if (ngaus == 1) {
            S.POSGP(1) = 0.0f;
            S.WEIGP(1) = 2.0f;
        } else if (ngaus == 2) {
            S.POSGP(1) = -0.57735026f;
            S.WEIGP(1) = 1.0f;
        } else {
            S.POSGP(1) = -0.77459669f;
            S.WEIGP(1) = 0.55555556f;
            S.POSGP(2) = 0.0f;
            S.WEIGP(2) = 0.88888889f;
        }
        // Only the points left of the centre are written out above; this mirrors them. With three
        // points, point 1 is copied to 3 with its sign changed and point 2 stays at the centre.
        // The weights add up to 2, the length of the interval.
        for (int i = 1; i <= ngaus / 2; ++i) {
            S.POSGP(ngaus + 1 - i) = -S.POSGP(i);
            S.WEIGP(ngaus + 1 - i) = S.WEIGP(i);
        }
    }
    if (ndime != 2) {
        return;
    }
    // Area coordinates on the triangle (0,0), (1,0), (0,1): s values, then t values, then weights.
    struct TriangleRule {
        int points;
        float s[7], t[7], w[7];
    };
    static constexpr float kThird = 1.0f / 3.0f, kSixth = 1.0f / 6.0f, kTwoThirds = 2.0f / 3.0f;
    static constexpr float kA = 0.10128651f, kB = 0.79742699f, kC = 0.47014206f, kD = 0.05971587f;
    static constexpr float kWa = 0.06296959f, kWb = 0.06619707f;
    // The weights of each rule add up to 0.5, the area of the reference triangle, so the
    // determinant is applied without a further factor 1/2. In the four-point rule this includes
    // the negative centroid weight: -0.28125 + 3 * 0.26041667 = 0.5.
    static constexpr TriangleRule kRules[] = {
        {1, {kThird}, {kThird}, {0.5f}},
        {3, {kSixth, kTwoThirds, kSixth}, {kSixth, kSixth, kTwoThirds}, {kSixth, kSixth, kSixth}},
        {4,
         {kThird, 0.6f, 0.2f, 0.2f},
         {kThird, 0.2f, 0.6f, 0.2f},
         {-0.28125f, 0.26041667f, 0.26041667f, 0.26041667f}},
        {7,
         {kA, kB, kA, kC, kC, kD, kThird},
         {kA, kA, kB, kD, kC, kC, kThird},
         {kWa, kWa, kWa, kWb, kWb, kWb, 0.1125f}},
    };
    for (const TriangleRule& rule : kRules) {
        // A count with no rule in the table leaves POSTR and WEITR as they were.
        if (rule.points == ngaus) {
            for (int k = 1; k <= ngaus; ++k) {
                S.POSTR(k) = rule.s[k - 1];
                // The t values sit right behind the s values, so their place depends on ngaus:
                // with three points, point 2 has s at index 2 and t at index 5. A reader must use
                // the same ngaus.
                S.POSTR(ngaus + k) = rule.t[k - 1];
                S.WEITR(k) = rule.w[k - 1];
            }
        }
    }
}

// ndime is the dimension of the shape being evaluated, not necessarily S.NDIME: a side of a plane
// element passes 1 and a face of a solid passes 2. A combination without formulas leaves shape and
// deriv unchanged.
void FUNFOR(float s, float t, float z, int16 ndime, int16 nnode, Vec<float, kMaxElementNodes>& shape,
            Mat<float, 3, kMaxElementNodes>& deriv) {
    if (ndime == 1) {
        LineFunctions(s, nnode, shape, deriv);
    } else if (ndime == 2) {
        if (nnode == 3 || nnode == 6) {
            TriangleFunctions(s, t, nnode, shape, deriv);
        } else {
            QuadFunctions(s, t, nnode, shape, deriv);
        }
    } else if (ndime == 3 && nnode == 20) {
        HexFunctions(s, t, z, shape, deriv);
    }
}

// The smallest determinant taken as positive: a determinant is a difference of products of single-
// precision numbers of the element's size, exact only to some 1e-7 of them, so an element flat to less
// than 1e-6 of its size (its diameter to the power of the dimension) is refused as the core refuses it.
float DeterminantFloor(int ndime, int nnode) {
    // The size is the largest distance between two nodes. A plane element 0.01 across gets a floor
    // of 1e-6 * 0.01 * 0.01 = 1e-10, so the test does not depend on the unit of length.
    float size = 0.0f;
    for (int a = 1; a <= nnode; ++a) {
        for (int b = a + 1; b <= nnode; ++b) {
            float squared = 0.0f;
            for (int d = 1; d <= ndime; ++d) {
                const float delta = S.ELCOD(d, a) - S.ELCOD(d, b);
                squared += delta * delta;
            }
            size = std::max(size, std::sqrt(squared));
        }
    }
    float floor = 1e-6f;
    for (int d = 1; d <= ndime; ++d) {
        floor *= size;
    }
    return floor;
}

// Needs the element's coordinates in S.ELCOD and a preceding FUNFOR into S.SHAPE and S.DERIV for
// the same point. On success it leaves the determinant in djacb and the gradients in S.CARTD, from
// which MATCON builds B; on false the caller must give up the element.
bool JACOBM(int32 ielem, float& djacb, int16 kgasp) {
    const int ndime = S.NDIME;
    const int nnode = S.NNODE;
    const float floor = DeterminantFloor(ndime, nnode);
    if (kgasp != 0) {
        for (int d = 1; d <= ndime; ++d) {
            float x = 0.0f;
            for (int a = 1; a <= nnode; ++a) {
                x += S.SHAPE(a) * S.ELCOD(d, a);
            }
            S.GPCOD(d, kgasp) = x;
        }
    }
    if (ndime == 1) {
        float dx = 0.0f, dy = 0.0f;
        for (int a = 1; a <= nnode; ++a) {
            dx += S.DERIV(1, a) * S.ELCOD(1, a);
            dy += S.DERIV(1, a) * S.ELCOD(2, a);
        }
        // The tangent's length with the sign of x': a line element must run towards +x.
        djacb = dx == 0.0f ? 0.0f : dx * std::sqrt(1.0f + (dy / dx) * (dy / dx));
        if (!(djacb > floor)) {
            return JacobianStop(ielem);
        }
        S.XJACI(1, 1) = 1.0f / dx;
    } else {
        for (int i = 1; i <= ndime; ++i) {
            for (int j = 1; j <= ndime; ++j) {
                float sum = 0.0f;
                for (int a = 1; a <= nnode; ++a) {
                    sum += S.DERIV(i, a) * S.ELCOD(j, a);
                }
                // Row i is the local direction, column j the global one: XJACM(i, j) = dx_j /
                // ds_i. The inverse below and the chain rule at the end depend on this layout.
                S.XJACM(i, j) = sum;
            }
        }
        const auto& J = S.XJACM;
        auto& Ji = S.XJACI;
        if (ndime == 2) {
            djacb = J(1, 1) * J(2, 2) - J(1, 2) * J(2, 1);
            // Written as a negated comparison so that a NaN determinant is refused too. Nodes
            // numbered clockwise give a negative value and also stop here, before anything is
            // divided by it.
            if (!(djacb > floor)) {
                return JacobianStop(ielem);
            }
            // An upright rectangle 4 wide and 2 high has J = diag(2, 1) and determinant 2, so its
            // inverse is diag(0.5, 1); 2 times the local area 4 gives back the area 8.
            Ji(1, 1) = J(2, 2) / djacb;
            Ji(2, 2) = J(1, 1) / djacb;
            Ji(1, 2) = -J(1, 2) / djacb;
            Ji(2, 1) = -J(2, 1) / djacb;
        } else {
            // Cofactors of the first row, used twice: for the determinant here and as the first
            // column of the inverse.
            const float c11 = J(2, 2) * J(3, 3) - J(2, 3) * J(3, 2);
            const float c12 = J(2, 3) * J(3, 1) - J(2, 1) * J(3, 3);
            const float c13 = J(2, 1) * J(3, 2) - J(2, 2) * J(3, 1);
            djacb = J(1, 1) * c11 + J(1, 2) * c12 + J(1, 3) * c13;
            if (!(djacb > floor)) {
                return JacobianStop(ielem);
            }
            // Inverse = adjugate (transposed cofactors) / determinant.
            Ji(1, 1) = c11 / djacb;
            Ji(2, 1) = c12 / djacb;
            Ji(3, 1) = c13 / djacb;
            Ji(1, 2) = (J(1, 3) * J(3, 2) - J(1, 2) * J(3, 3)) / djacb;
            Ji(2, 2) = (J(1, 1) * J(3, 3) - J(1, 3) * J(3, 1)) / djacb;
            Ji(3, 2) = (J(1, 2) * J(3, 1) - J(1, 1) * J(3, 2)) / djacb;
            Ji(1, 3) = (J(1, 2) * J(2, 3) - J(1, 3) * J(2, 2)) / djacb;
            Ji(2, 3) = (J(1, 3) * J(2, 1) - J(1, 1) * J(2, 3)) / djacb;
            Ji(3, 3) = (J(1, 1) * J(2, 2) - J(1, 2) * J(2, 1)) / djacb;
        }
    }
    for (int i = 1; i <= ndime; ++i) {
        for (int a = 1; a <= nnode; ++a) {
            float sum = 0.0f;
            for (int j = 1; j <= ndime; ++j) {
                // Chain rule, dN_a/dx_i = sum over j of ds_j/dx_i * dN_a/ds_j. In a four-node
                // rectangle 4 wide, a local derivative of 0.25 becomes 0.5 * 0.25 = 0.125.
                sum += S.XJACI(i, j) * S.DERIV(j, a);
            }
            S.CARTD(i, a) = sum;
        }
    }
    return true;
}

// Sets D for one material. MATELE calls it once per element, ahead of the integration loop, and
// PRODBM then reads the same D at every point.
void TIPELE(int32 lprop) {
    for (int i = 1; i <= S.NTENS; ++i) {
        for (int j = 1; j <= S.NTENS; ++j) {
            S.DMATX(i, j) = 0.0f;
        }
    }
    if (S.NTIPO != 1) {
        Listing("(1X,'TIPO DE PROBLEMA ',I3,'  NO IMPLEMENTADO')", {S.NTIPO});
        return;
    }
    // Orthotropic conductivity along the axes: Kx, Ky (, Kz) on the diagonal.
    for (int i = 1; i <= S.NTENS; ++i) {
        S.DMATX(i, i) = S.PROPS(lprop, i);
    }
}

// Builds B for the current point from S.CARTD, so it belongs after JACOBM and before PRODBM. There
// is one unknown per node: column a is node a and row d the gradient along axis d.
bool MATCON(int32 /*ielem*/, int16 /*kgasp*/) {
    for (int i = 1; i <= S.NTENS; ++i) {
        for (int j = 1; j <= S.NEVAB; ++j) {
            S.BMATX(i, j) = 0.0f;
        }
    }
    if (S.NTIPO != 1) {
        Listing("(5X,'ERROR EN LA SELECCION DE TIPOLOGIA DEL PROBLEMA')");
        return StopRun("ERROR EN LA SELECCION DE TIPOLOGIA DEL PROBLEMA");
    }
    for (int d = 1; d <= S.NDIME; ++d) {
        for (int a = 1; a <= S.NNODE; ++a) {
            S.BMATX(d, a) = S.CARTD(d, a);
        }
    }
    return true;
}

// Forms D B, which IntegrateElement multiplies by B^T and also keeps per point as the flux
// operator. With Kx = 2 and Ky = 5, row 1 of B is doubled and row 2 multiplied by 5.
void PRODBM() {
    for (int i = 1; i <= S.NTENS; ++i) {
        for (int j = 1; j <= S.NEVAB; ++j) {
            float sum = 0.0f;
            for (int k = 1; k <= S.NTENS; ++k) {
                sum += S.DMATX(i, k) * S.BMATX(k, j);
            }
            S.DBMAT(i, j) = sum;
        }
    }
}

// Gives the matrix of a single side even if the table names the element more than once: with rows
// 3 and 7 the result is that of row 7. ConvectionSideMatrix takes the row from its caller instead.
bool INTLAD(int32 ielem, Mat<float, kMaxElementNodes, kMaxElementNodes>& econv, int32 lprop) {
    int row = 0;
    for (int r = 1; r <= S.NCONV; ++r) {
        if (S.LCONV(r, 1) == ielem) {
            row = r;  // the row listed last
        }
    }
    // Cleared before the row is tested, so an element without a convection side returns true with
    // a zero matrix that can be added as it is.
    for (int j = 1; j <= S.NEVAB; ++j) {
        for (int i = 1; i <= S.NEVAB; ++i) {
            econv(i, j) = 0.0f;
        }
    }
    if (row == 0) {
        return true;
    }
    return SideConvection(ielem, row, econv, lprop);
}

bool ConvectionSideMatrix(int32 ielem, int row, Mat<float, kMaxElementNodes, kMaxElementNodes>& econv,
                          int32 lprop) {
    // SideConvection adds to what it finds, and AddConvectionSides passes the same matrix for one
    // side after another. Without this clearing, an element with two sides would count the first
    // one twice.
    for (int j = 1; j <= S.NEVAB; ++j) {
        for (int i = 1; i <= S.NEVAB; ++i) {
            econv(i, j) = 0.0f;
        }
    }
    return SideConvection(ielem, row, econv, lprop);
}

}  // namespace vindor
