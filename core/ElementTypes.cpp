/*
 * Defines the fixed numerical data of seven finite element types and builds elements from it. Node
 * positions, Gauss rules, side lists and shape functions are gathered into one constant table per
 * type, which the matching constructor hands to the base class. Array order is what ties the parts
 * together: entry k of a shape function's output belongs to row k of the type's node table, and
 * the side lists name those rows counted from 1. Elements are created by type code through the
 * dispatcher in the header, with the two side types handled here.
 */
#include "core/ElementTypes.h"

namespace {

// The abscissae of the two- and three-point rules, to the 15 digits the program has always used.
constexpr double a2 = 0.577350269189626;  // the two-point rule
// Used with both signs and with 0 as the three abscissae per direction of the 3 x 3 rule.
constexpr double b3 = 0.774596669241483;  // the three-point rule

// ---------------------------------------------------------------------------------------------------
// Local node positions

constexpr double kTri3Nodes[3][2] = {{0, 0}, {1, 0}, {0, 1}};
// The side lists and Tri6Shape rely on this order: corners in rows 1, 3 and 5, each mid-side node
// between its two corners.
constexpr double kTri6Nodes[6][2] = {{0, 0}, {0.5, 0}, {1, 0}, {0.5, 0.5}, {0, 1}, {0, 0.5}};
// Qu4Shape reads its signs from these rows, so reordering them reorders the shape functions too,
// and kQu4Sides would have to follow.
constexpr double kQu4Nodes[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
// Shared by QU8 and QU9: QU8 takes the first eight rows, so the centre must stay last. Qu8Shape
// tells corners from mid-sides by the zeros in a row, which must therefore be exact.
constexpr double kQu9Nodes[9][2] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1},
                                    {0, 1},   {-1, 1}, {-1, 0}, {0, 0}};
// The second coordinate is 0 because a side element has xi alone; it only fills the two-column
// row.
constexpr double kLin2Nodes[2][2] = {{-1, 0}, {1, 0}};
constexpr double kLin3Nodes[3][2] = {{-1, 0}, {0, 0}, {1, 0}};

// ---------------------------------------------------------------------------------------------------
// Gauss rules: (xi, eta, z) and weights

constexpr double kTri3Gauss[1][3] = {{1.0 / 3.0, 1.0 / 3.0, 1.0 / 3.0}};  // z: the third area coordinate
// The weights of each rule add up to the size of its reference shape: 1/2 for the triangles, 4 for
// the quadrilaterals, 2 for the side elements.
constexpr double kTri3Weights[1] = {0.5};
// These are the mid-side nodes 2, 4 and 6, so at each point a single TRI6 shape function is 1 and
// the others are 0. At (0.5, 0), for example, N1 = 1 - 1.5 + 0.5 = 0, N2 = 4 (0.5 - 0.25) = 1 and
// N3 = 0.5 - 0.5 = 0.
constexpr double kTri6Gauss[3][3] = {{0.5, 0, 0}, {0.5, 0.5, 0}, {0, 0.5, 0}};
constexpr double kTri6Weights[3] = {1.0 / 6.0, 1.0 / 6.0, 1.0 / 6.0};
// Counter-clockwise like the QU4 nodes, so point k lies nearest to node k. The 3 x 3 rule below
// runs row by row instead, so the two orders can't be handled alike.
constexpr double kQu4Gauss[4][3] = {{-a2, -a2, 0}, {a2, -a2, 0}, {a2, a2, 0}, {-a2, a2, 0}};
constexpr double kQu4Weights[4] = {1.0, 1.0, 1.0, 1.0};
// Point 3 (j - 1) + i is (c_i, c_j), c = (-b3, 0, b3), with weight w_i w_j, w = (5/9, 8/9, 5/9): the
// products are formed in double as written, so the table holds exactly the rounded products.
constexpr double kQu9Gauss[9][3] = {{-b3, -b3, 0}, {0, -b3, 0},  {b3, -b3, 0}, {-b3, 0, 0}, {0, 0, 0},
                                    {b3, 0, 0},    {-b3, b3, 0}, {0, b3, 0},   {b3, b3, 0}};
// Outer, centre and outer weight add up to 2, the length of the interval from -1 to 1.
constexpr double kOuter3 = 5.0 / 9.0;
constexpr double kCentre3 = 8.0 / 9.0;
// Must keep the order of kQu9Gauss. Point 2 is (0, -b3), for instance, so its weight is centre
// times outer, 40/81, while point 5 at the centre has 64/81.
constexpr double kQu9Weights[9] = {kOuter3 * kOuter3, kCentre3* kOuter3,  kOuter3* kOuter3,
                                   kOuter3* kCentre3, kCentre3* kCentre3, kOuter3* kCentre3,
                                   kOuter3* kOuter3,  kCentre3* kOuter3,  kOuter3* kOuter3};
constexpr double kLin2Gauss[1][3] = {{0, 0, 0}};
constexpr double kLin2Weights[1] = {2.0};
// Two Gauss points integrate polynomials up to the third degree exactly, up to the rounding of the
// abscissae.
constexpr double kLin3Gauss[2][3] = {{-a2, 0, 0}, {a2, 0, 0}};
constexpr double kLin3Weights[2] = {1.0, 1.0};

// ---------------------------------------------------------------------------------------------------
// Sides, outlines, corners

constexpr int kTri3Sides[3][3] = {{1, 2, 0}, {2, 3, 0}, {3, 1, 0}};
// In the quadratic elements the mid-side node stands second and the end node third, the same order
// as LIN3's own nodes. The second entry is thus an end node in a linear element but a mid-side
// node here.
constexpr int kTri6Sides[3][3] = {{1, 2, 3}, {3, 4, 5}, {5, 6, 1}};
constexpr int kQu4Sides[4][3] = {{1, 2, 0}, {2, 3, 0}, {3, 4, 0}, {4, 1, 0}};
// Serves QU9 as well, since its ninth node lies on no side.
constexpr int kQu8Sides[4][3] = {{1, 2, 3}, {3, 4, 5}, {5, 6, 7}, {7, 8, 1}};
constexpr int kOutline[8] = {1, 2, 3, 4, 5, 6, 7, 8};  // the first n local nodes
constexpr int kTri3Corners[3] = {1, 2, 3};
// Odd local numbers, because corners and mid-side nodes alternate.
constexpr int kTri6Corners[3] = {1, 3, 5};

// ---------------------------------------------------------------------------------------------------
// Shape functions

void Tri3Shape(double xi, double eta, double* N, double* dNdXi, double* dNdEta) {
    // Each output is optional: a null pointer skips it, and the same holds in the other shape
    // functions.
    if (N) {
        N[0] = 1.0 - xi - eta;
        N[1] = xi;
        N[2] = eta;
    }
    // The derivatives don't depend on xi or eta, which is what bConstantDerivatives states in this
    // type's table. They add up to 0, because the shape functions add up to 1 everywhere.
    if (dNdXi) {
        dNdXi[0] = -1.0;
        dNdXi[1] = 1.0;
        dNdXi[2] = 0.0;
    }
    if (dNdEta) {
        dNdEta[0] = -1.0;
        dNdEta[1] = 0.0;
        dNdEta[2] = 1.0;
    }
}

void Tri6Shape(double xi, double eta, double* N, double* dNdXi, double* dNdEta) {
    if (N) {
        // The expanded form of (1 - xi - eta)(1 - 2 xi - 2 eta), which vanishes at the other five
        // nodes.
        N[0] = 1.0 - 3.0 * (xi + eta) + 2.0 * (xi * xi + eta * eta) + 4.0 * xi * eta;
        // Equal to 4 xi (1 - xi - eta): zero on the two sides that don't hold node 2, and 1 at
        // (0.5, 0).
        N[1] = 4.0 * (xi - xi * xi - xi * eta);
        N[2] = 2.0 * xi * xi - xi;
        N[3] = 4.0 * xi * eta;
        N[4] = 2.0 * eta * eta - eta;
        N[5] = 4.0 * (eta - eta * eta - xi * eta);
    }
    if (dNdXi) {
        dNdXi[0] = -3.0 + 4.0 * xi + 4.0 * eta;
        dNdXi[1] = 4.0 * (1.0 - 2.0 * xi - eta);
        dNdXi[2] = 4.0 * xi - 1.0;
        dNdXi[3] = 4.0 * eta;
        // N5 depends on eta alone, as N3 depends on xi alone; hence the constant zero in each
        // derivative.
        dNdXi[4] = 0.0;
        dNdXi[5] = -4.0 * eta;
    }
    if (dNdEta) {
        dNdEta[0] = -3.0 + 4.0 * eta + 4.0 * xi;
        dNdEta[1] = -4.0 * xi;
        dNdEta[2] = 0.0;
        dNdEta[3] = 4.0 * xi;
        dNdEta[4] = 4.0 * eta - 1.0;
        dNdEta[5] = 4.0 * (1.0 - 2.0 * eta - xi);
    }
}

// Bilinear: N_k = (1 + xi xi_k)(1 + eta eta_k) / 4.
void Qu4Shape(double xi, double eta, double* N, double* dNdXi, double* dNdEta) {
    for (int k = 0; k < 4; ++k) {
        // The node's own coordinates, each -1 or 1, supply the signs, so one formula covers the
        // four corners. At the centre every N is 1/4.
        const double xk = kQu4Nodes[k][0], ek = kQu4Nodes[k][1];
        if (N)
            N[k] = (1.0 + xi * xk) * (1.0 + eta * ek) / 4.0;
        if (dNdXi)
            dNdXi[k] = xk * (1.0 + eta * ek) / 4.0;
        if (dNdEta)
            dNdEta[k] = ek * (1.0 + xi * xk) / 4.0;
    }
}

// Serendipity: corners N_k = (1 + xi xi_k)(1 + eta eta_k)(xi xi_k + eta eta_k - 1) / 4; mid-sides on
// xi_k = 0: (1 - xi^2)(1 + eta eta_k) / 2, on eta_k = 0: (1 + xi xi_k)(1 - eta^2) / 2.
void Qu8Shape(double xi, double eta, double* N, double* dNdXi, double* dNdEta) {
    // Stops at eight although the node table has nine rows: the centre row has xi_k = 0 and would
    // be treated as a mid-side node.
    for (int k = 0; k < 8; ++k) {
        const double xk = kQu9Nodes[k][0], ek = kQu9Nodes[k][1];
        double n, dxi, deta;
        // Comparing doubles with 0.0 is exact here, because the table holds the literals -1, 0 and
        // 1.
        if (xk != 0.0 && ek != 0.0) {
            // At its own corner this is 2 * 2 * 1 / 4 = 1. At the element's centre each corner
            // gives -1/4 and each mid-side node 1/2, so the eight still add up to 1.
            n = (1.0 + xi * xk) * (1.0 + eta * ek) * (xi * xk + eta * ek - 1.0) / 4.0;
            // Product rule: the bracket (xi xi_k + eta eta_k - 1) + (1 + xi xi_k) reduces to 2 xi
            // xi_k + eta eta_k.
            dxi = xk * (1.0 + eta * ek) * (2.0 * xi * xk + eta * ek) / 4.0;
            deta = ek * (1.0 + xi * xk) * (xi * xk + 2.0 * eta * ek) / 4.0;
        } else if (xk == 0.0) {
            n = (1.0 - xi * xi) * (1.0 + eta * ek) / 2.0;
            // The 2 from differentiating xi^2 cancels the division by 2.
            dxi = -xi * (1.0 + eta * ek);
            deta = ek * (1.0 - xi * xi) / 2.0;
        } else {
            n = (1.0 + xi * xk) * (1.0 - eta * eta) / 2.0;
            dxi = xk * (1.0 - eta * eta) / 2.0;
            deta = -eta * (1.0 + xi * xk);
        }
        if (N)
            N[k] = n;
        if (dNdXi)
            dNdXi[k] = dxi;
        if (dNdEta)
            dNdEta[k] = deta;
    }
}

// The quadratic Lagrange polynomial of the 1-D node s_k in {-1, 0, 1}, and its derivative.
double Lagrange3(double s, double sk) {
    if (sk == 0.0)
        return 1.0 - s * s;
    // For s_k = 1 this is s (s + 1) / 2, which gives 0, 0 and 1 at s = -1, 0 and 1; s_k = -1
    // mirrors it. The formula holds for these two nodes only.
    return s * (s + sk) / 2.0;
}
double Lagrange3Derivative(double s, double sk) {
    if (sk == 0.0)
        return -2.0 * s;
    return (2.0 * s + sk) / 2.0;
}

// Lagrange: N_k = l_k(xi) l_k(eta), e.g. N1 = xi eta (xi - 1)(eta - 1) / 4, N9 = (1 - xi^2)(1 - eta^2).
void Qu9Shape(double xi, double eta, double* N, double* dNdXi, double* dNdEta) {
    // Each function is a product of two 1-D polynomials, so a derivative replaces just the factor
    // of its own direction.
    for (int k = 0; k < 9; ++k) {
        const double xk = kQu9Nodes[k][0], ek = kQu9Nodes[k][1];
        if (N)
            N[k] = Lagrange3(xi, xk) * Lagrange3(eta, ek);
        if (dNdXi)
            dNdXi[k] = Lagrange3Derivative(xi, xk) * Lagrange3(eta, ek);
        if (dNdEta)
            dNdEta[k] = Lagrange3(xi, xk) * Lagrange3Derivative(eta, ek);
    }
}

void Lin2Shape(double xi, double* N, double* dNdXi) {
    if (N) {
        // Falls from 1 at xi = -1 to 0 at xi = 1, while N2 rises the other way.
        N[0] = (1.0 - xi) / 2.0;
        N[1] = (1.0 + xi) / 2.0;
    }
    if (dNdXi) {
        dNdXi[0] = -0.5;
        dNdXi[1] = 0.5;
    }
}

void Lin3Shape(double xi, double* N, double* dNdXi) {
    if (N) {
        // The same polynomials as Lagrange3 for s_k = -1, 0 and 1, written out in LIN3's node
        // order.
        N[0] = (xi * xi - xi) / 2.0;
        N[1] = 1.0 - xi * xi;
        N[2] = (xi + 1.0) * xi / 2.0;
    }
    if (dNdXi) {
        dNdXi[0] = xi - 0.5;
        dNdXi[1] = -2.0 * xi;
        dNdXi[2] = xi + 0.5;
    }
}

// ---------------------------------------------------------------------------------------------------
// The tables

// clang-format off
const ElementTable kTri3 = {
    .nType = kElemTri3, .nNodes = 3, .nGauss = 1, .bSide = false,
    .localNodes = kTri3Nodes, .gaussPoints = kTri3Gauss, .weights = kTri3Weights,
    .areaShape = Tri3Shape, .sideShape = nullptr, .bConstantDerivatives = true,
    .sides = kTri3Sides, .outline = std::span<const int>(kOutline, 3), .corners = kTri3Corners,
    .grid = GaussGrid::None, .bOneDimensionalWeights = false};

// The initialisers must follow the order in which ElementTable declares its fields, as the
// language requires. nNodes and nGauss repeat the lengths of the arrays and must be changed
// together with them.
const ElementTable kTri6 = {
    .nType = kElemTri6, .nNodes = 6, .nGauss = 3, .bSide = false,
    .localNodes = kTri6Nodes, .gaussPoints = kTri6Gauss, .weights = kTri6Weights,
    .areaShape = Tri6Shape, .sideShape = nullptr, .bConstantDerivatives = false,
    .sides = kTri6Sides, .outline = std::span<const int>(kOutline, 6), .corners = kTri6Corners,
    .grid = GaussGrid::None, .bOneDimensionalWeights = false};

// The corner list is empty for the quadrilaterals; only the two triangles fill it.
const ElementTable kQu4 = {
    .nType = kElemQu4, .nNodes = 4, .nGauss = 4, .bSide = false,
    .localNodes = kQu4Nodes, .gaussPoints = kQu4Gauss, .weights = kQu4Weights,
    .areaShape = Qu4Shape, .sideShape = nullptr, .bConstantDerivatives = false,
    .sides = kQu4Sides, .outline = std::span<const int>(kOutline, 4), .corners = {},
    .grid = GaussGrid::Quad2x2, .bOneDimensionalWeights = false};

// Takes nodes 1 to 8 of the QU9 table and shares QU9's Gauss rule, sides and outline; a change to
// any of these affects both types.
const ElementTable kQu8 = {
    .nType = kElemQu8, .nNodes = 8, .nGauss = 9, .bSide = false,
    .localNodes = std::span<const double[2]>(kQu9Nodes, 8), .gaussPoints = kQu9Gauss, .weights = kQu9Weights,
    .areaShape = Qu8Shape, .sideShape = nullptr, .bConstantDerivatives = false,
    .sides = kQu8Sides, .outline = kOutline, .corners = {},
    .grid = GaussGrid::Quad3x3, .bOneDimensionalWeights = true};

// The outline has eight nodes although nNodes is 9, because the centre node isn't on the boundary.
const ElementTable kQu9 = {
    .nType = kElemQu9, .nNodes = 9, .nGauss = 9, .bSide = false,
    .localNodes = kQu9Nodes, .gaussPoints = kQu9Gauss, .weights = kQu9Weights,
    .areaShape = Qu9Shape, .sideShape = nullptr, .bConstantDerivatives = false,
    .sides = kQu8Sides, .outline = kOutline, .corners = {},
    .grid = GaussGrid::Quad3x3, .bOneDimensionalWeights = true};

// A side element sets sideShape and leaves areaShape null, the reverse of the area tables, so
// bSide must be checked before either is called.
const ElementTable kLin2 = {
    .nType = kElemLin2, .nNodes = 2, .nGauss = 1, .bSide = true,
    .localNodes = kLin2Nodes, .gaussPoints = kLin2Gauss, .weights = kLin2Weights,
    .areaShape = nullptr, .sideShape = Lin2Shape, .bConstantDerivatives = false,
    .sides = {}, .outline = {}, .corners = {},
    .grid = GaussGrid::None, .bOneDimensionalWeights = false};

const ElementTable kLin3 = {
    .nType = kElemLin3, .nNodes = 3, .nGauss = 2, .bSide = true,
    .localNodes = kLin3Nodes, .gaussPoints = kLin3Gauss, .weights = kLin3Weights,
    .areaShape = nullptr, .sideShape = Lin3Shape, .bConstantDerivatives = false,
    .sides = {}, .outline = {}, .corners = {},
    .grid = GaussGrid::None, .bOneDimensionalWeights = false};
// clang-format on

}  // namespace

// ---------------------------------------------------------------------------------------------------
// The classes

FEM_ElemTri3::FEM_ElemTri3(int number, const CMatrixHandle* coordinates, const int* nodes,
                           const CMatrixHandle* nodalValues)
    : FEM_Element(kTri3, number, coordinates, nodes, nodalValues) {}
// Returns the same table that the constructor passes on, so a type's data can be read without
// making an element.
const ElementTable& FEM_ElemTri3::TypeTable() { return kTri3; }

FEM_ElemTri6::FEM_ElemTri6(int number, const CMatrixHandle* coordinates, const int* nodes,
                           const CMatrixHandle* nodalValues)
    : FEM_Element(kTri6, number, coordinates, nodes, nodalValues) {}
const ElementTable& FEM_ElemTri6::TypeTable() { return kTri6; }

FEM_ElemQu4::FEM_ElemQu4(int number, const CMatrixHandle* coordinates, const int* nodes,
                         const CMatrixHandle* nodalValues)
    : FEM_Element(kQu4, number, coordinates, nodes, nodalValues) {}
const ElementTable& FEM_ElemQu4::TypeTable() { return kQu4; }

FEM_ElemQu8::FEM_ElemQu8(int number, const CMatrixHandle* coordinates, const int* nodes,
                         const CMatrixHandle* nodalValues)
    : FEM_Element(kQu8, number, coordinates, nodes, nodalValues) {}
const ElementTable& FEM_ElemQu8::TypeTable() { return kQu8; }

FEM_ElemQu9::FEM_ElemQu9(int number, const CMatrixHandle* coordinates, const int* nodes,
                         const CMatrixHandle* nodalValues)
    : FEM_Element(kQu9, number, coordinates, nodes, nodalValues) {}
const ElementTable& FEM_ElemQu9::TypeTable() { return kQu9; }

FEM_ElemLin2::FEM_ElemLin2(int number, const CMatrixHandle* coordinates, const int* nodes,
                           const CMatrixHandle* nodalValues)
    : FEM_Element(kLin2, number, coordinates, nodes, nodalValues) {}
const ElementTable& FEM_ElemLin2::TypeTable() { return kLin2; }

FEM_ElemLin3::FEM_ElemLin3(int number, const CMatrixHandle* coordinates, const int* nodes,
                           const CMatrixHandle* nodalValues)
    : FEM_Element(kLin3, number, coordinates, nodes, nodalValues) {}
const ElementTable& FEM_ElemLin3::TypeTable() { return kLin3; }

std::span<const ElementTable* const> AreaElementTables() {
    // Static, so that the returned span stays valid after the call. The order is part of the
    // contract: AreaElementPlace returns indices into it.
    static const ElementTable* const kAreaTables[] = {&kTri3, &kTri6, &kQu4, &kQu8, &kQu9};
    return kAreaTables;
}

int AreaElementPlace(int type) {
    const std::span<const ElementTable* const> tables = AreaElementTables();
    for (size_t place = 0; place < tables.size(); ++place)
        if (tables[place]->nType == type)
            return static_cast<int>(place);
    // Side element codes end here too, since the list holds area types only. For comparison,
    // kElemQu8 gives 3.
    return -1;
}

std::unique_ptr<FEM_Element> CreateElement(int type, int number, const CMatrixHandle* coordinates,
                                           const int* nodes, const CMatrixHandle* nodalValues) {
    // Area codes are resolved by the dispatcher, and whatever it doesn't know goes to the second
    // lambda. Both lambdas name the base pointer as their return type, because the dispatcher
    // deduces a single return type from all its branches.
    return WithAreaElementClass(
        type,
        [&]<class Element>() -> std::unique_ptr<FEM_Element> {
            return std::make_unique<Element>(number, coordinates, nodes, nodalValues);
        },
        [&]() -> std::unique_ptr<FEM_Element> {
            // Only codes that aren't area types get here, so the two side types are tried before
            // giving up with nullptr.
            switch (type) {
                case kElemLin2:
                    return std::make_unique<FEM_ElemLin2>(number, coordinates, nodes, nodalValues);
                case kElemLin3:
                    return std::make_unique<FEM_ElemLin3>(number, coordinates, nodes, nodalValues);
                default:
                    return nullptr;
            }
        });
}
