#pragma once
// FEM_Element: one element of the mesh (an area element) or one loaded or convection/radiation side
// of an element (a side element). It holds the element's node list and its Gauss rule, evaluates
// shape functions and their derivatives, and builds at each Gauss point g the Jacobian, its
// determinant and the matrix of global derivatives that every element quantity is made of:
//
//     J(i, j) = sum_k dN_k/dxi_i * x_j(node k)          (xi_1 = xi, xi_2 = eta)
//     B       = J^-1 * dN                                (row 1 dN/dx, row 2 dN/dy)
//     K_ij    = sum_g B_i^T D B_j |J| W_g
//
// What differs between the element types (node positions, Gauss tables, shape functions, sides,
// outline) is data: each concrete class (ElementTypes.h) hands the base class its ElementTable, and
// every algorithm below is written once, here.
//
// Numbering is 1-based everywhere: local nodes, Gauss points, sides, matrix rows. The evaluation
// routines return pointers to the element's own work objects; a caller reads them and must not keep
// them past the next evaluation on the same element. An element built with number 0 has its Gauss
// tables but no work storage, and its evaluation routines return nullptr.
//
// Memory. A large mesh holds a hundred thousand elements, most of which a reader only creates and
// checks. The Gauss points and weights are therefore views of the type's constant tables, shared by
// every element of the type, and the work objects (pN, pDerivatives, pJacobian, pB, pTangent,
// pSideDerivatives, mGaussValues) are made at the first evaluation that needs them, not at
// construction: until then they are null (mGaussValues: its shape is known, its cells are not made).
//
// The element borrows the problem's coordinate, nodal-value and side-value matrices and never
// releases them. Nothing here reports an error by exception; a Gauss point number outside
// 1..nGauss gives nullptr (pointer results), 0.0 (numbers) or the origin (positions).
#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <memory>
#include <span>
#include <vector>

#include "core/Matrix.h"
#include "core/Point4.h"

class CDrawContext;
class CMeshViewDrawing;
class FEM_Base;

// The global node numbers of an element in local order, held in the element itself: a large mesh makes
// a million elements, and a list of its own for each would be as many allocations (and as many pieces
// of fresh memory) at every open. At most kMaxNodes numbers; indexed from 0 like the vector it stands
// for.
class CElementNodes {
public:
    static constexpr int kMaxNodes = 9;
    using value_type = int;
    using iterator = int*;
    using const_iterator = const int*;

    CElementNodes(int count, int value) : m_nCount(count < 0 ? 0 : count > kMaxNodes ? kMaxNodes : count) {
        std::fill(m_Nodes, m_Nodes + m_nCount, value);
    }

    int& operator[](std::size_t i) { return m_Nodes[i]; }
    int operator[](std::size_t i) const { return m_Nodes[i]; }
    std::size_t size() const { return static_cast<std::size_t>(m_nCount); }
    bool empty() const { return m_nCount == 0; }
    int* data() { return m_Nodes; }
    const int* data() const { return m_Nodes; }
    int* begin() { return m_Nodes; }
    int* end() { return m_Nodes + m_nCount; }
    const int* begin() const { return m_Nodes; }
    const int* end() const { return m_Nodes + m_nCount; }

    friend bool operator==(const CElementNodes& a, const CElementNodes& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    friend bool operator==(const CElementNodes& a, const std::vector<int>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    int m_Nodes[kMaxNodes];
    int m_nCount;
};

// Element type codes.
inline constexpr int kElemTri3 = 10000;
inline constexpr int kElemTri6 = 10001;
inline constexpr int kElemQu4 = 10002;
inline constexpr int kElemQu8 = 10003;
inline constexpr int kElemQu9 = 10004;
inline constexpr int kElemLin2 = 1;
inline constexpr int kElemLin3 = 2;

// Shape functions of an area element at (xi, eta): N_k into N[k-1], dN_k/dxi into dNdXi[k-1] and
// dN_k/deta into dNdEta[k-1]; any of the three outputs may be null.
using AreaShapeFunction = void (*)(double xi, double eta, double* N, double* dNdXi, double* dNdEta);
// Shape functions of a side element at xi: N_k into N[k-1], dN_k/dxi into dNdXi[k-1]; either may be null.
using SideShapeFunction = void (*)(double xi, double* N, double* dNdXi);

// How GaussIndex(i, j) maps a grid position (i along xi, j along eta) onto a Gauss point number.
enum class GaussGrid {
    None,     // triangles and sides: the point is i
    Quad2x2,  // counter-clockwise 2 x 2 order: (1,1) 1, (2,1) 2, (2,2) 3, (1,2) 4, anything else 0
    Quad3x3,  // xi runs fastest: 3 (j - 1) + i, unchecked
};

// Everything that makes one element type what it is. One constant table per type, in ElementTypes.cpp.
struct ElementTable {
    int nType;
    int nNodes;
    int nGauss;
    bool bSide;                              // side element: one local coordinate, no area operations
    std::span<const double[2]> localNodes;   // (xi, eta) of each local node (eta 0 for sides)
    std::span<const double[3]> gaussPoints;  // (xi, eta, z) of each Gauss point
    std::span<const double> weights;         // 2-D weight table, Gauss point order
    AreaShapeFunction areaShape;             // area elements
    SideShapeFunction sideShape;             // side elements
    bool bConstantDerivatives;               // TRI3: dN is constant, one J and B serve every point
    std::span<const int[3]> sides;           // local nodes of each side, in order (third 0: two nodes)
    std::span<const int> outline;            // local nodes of the drawn outline, in order
    std::span<const int> corners;            // triangles: the three corner nodes; empty otherwise
    GaussGrid grid;
    bool bOneDimensionalWeights;  // GaussWeight(g) gives the 1-D three-point weight
};

// The grid position (i along xi, j along eta) of Gauss point g of a type: the inverse of
// FEM_Element::GaussIndex, with j 0 where the type has no grid; (0, 0) outside 1..nGauss.
std::array<int, 2> GaussGridPosition(const ElementTable& table, int g);

// The Gauss points of an element type as (xi, eta, z) points, read from the type's constant table:
// indexed from 0 and iterated like the vector of points it stands for, each point made on reading.
class GaussPointView {
public:
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = CPoint4;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = CPoint4;

        iterator() = default;
        explicit iterator(const double (*p)[3]) : m_p(p) {}
        CPoint4 operator*() const { return CPoint4((*m_p)[0], (*m_p)[1], (*m_p)[2]); }
        iterator& operator++() {
            ++m_p;
            return *this;
        }
        iterator operator++(int) {
            iterator before = *this;
            ++m_p;
            return before;
        }
        bool operator==(const iterator& other) const = default;

    private:
        const double (*m_p)[3] = nullptr;
    };

    GaussPointView() = default;
    explicit GaussPointView(std::span<const double[3]> table) : m_table(table) {}
    std::size_t size() const { return m_table.size(); }
    bool empty() const { return m_table.empty(); }
    CPoint4 operator[](std::size_t i) const { return CPoint4(m_table[i][0], m_table[i][1], m_table[i][2]); }
    iterator begin() const { return iterator(m_table.data()); }
    iterator end() const { return iterator(m_table.data() + m_table.size()); }

private:
    std::span<const double[3]> m_table;
};

// A work matrix of fixed shape whose cells are made at the first access that may write them. Reads
// through the const operator see what a fresh CMatrixHandle of the shape holds (0.0 inside, the
// spare -1 outside) without making anything.
class CDeferredMatrix {
public:
    CDeferredMatrix(int rows, int columns) : m_nRows(rows), m_nColumns(columns) {}
    CDeferredMatrix(const CDeferredMatrix&) = delete;
    CDeferredMatrix& operator=(const CDeferredMatrix&) = delete;

    int Rows() const { return m_nRows; }
    int Columns() const { return m_nColumns; }
    double& operator()(int i, int j) { return Matrix()(i, j); }
    double operator()(int i, int j) const;
    // The matrix itself, made (zeroed) on the first call.
    CMatrixHandle& Matrix();
    bool IsMade() const { return m_pMatrix != nullptr; }

private:
    int m_nRows;
    int m_nColumns;
    std::unique_ptr<CMatrixHandle> m_pMatrix;
};

// The geometry of an area element at one of its Gauss points, in the caller's storage: what Jacobian,
// DetJacobian and GaussDerivatives give there, to the last bit. The element loops that run on several
// threads take it instead of the element's own work objects, so that no element gets storage of its
// own and no evaluation allocates.
struct GaussPointGeometry {
    static constexpr int kMaxNodes = 9;
    double J[2][2];
    double det;              // det J, with its sign
    double B[2][kMaxNodes];  // B = J^-1 dN (J itself where det J is exactly 0, as Inverse leaves it)
};

class FEM_Element {
public:
    virtual ~FEM_Element();
    FEM_Element& operator=(const FEM_Element&) = delete;

    // --- Gauss rule ----------------------------------------------------------------------------
    // Entry g of pWeights; QU8 and QU9: the 1-D three-point weight of grid index g (5/9, 8/9, 5/9),
    // which is what the Gauss-weight teaching dialog shows for one direction.
    virtual double GaussWeight(int g);
    // The weight W_g of the element's own integration table (entry g of pWeights) for every type.
    double TableWeight(int g) const;
    // Local coordinates (xi, eta, z) of Gauss point g; the origin outside 1..nGauss.
    CPoint4 GaussPoint(int g) const;
    // Gauss point number of a grid position (i along xi, j along eta).
    virtual int GaussIndex(int i, int j);
    // Global position of Gauss point g: quadrilaterals sum N_k(xi_g, eta_g) * NodePoint(k);
    // triangles interpolate their three corners linearly with the area coordinates of g.
    virtual CPoint4 GaussPointPosition(int g);

    // --- Nodal values read by the thermal copies (0.0 here) ------------------------------------
    virtual double NodalValue1(int i);
    virtual double NodalValue2(int i);
    virtual double NodalValue3(int i);

    // --- Evaluation (area elements; side elements give nullptr / 0.0) --------------------------
    // N_k(xi, eta) into pN.
    virtual CVector* ShapeFunctions(double xi, double eta);
    // dN_k/dxi (row 1) and dN_k/deta (row 2) into pDerivatives. At a point of the caller's choice
    // this forgets the cached Jacobian and B, so that a later Gauss-point call recomputes them.
    virtual CMatrixHandle* LocalDerivatives(double xi, double eta);
    // J at Gauss point g, cached by point number (nJacobianPoint).
    virtual CMatrixHandle* Jacobian(int g);
    // B = Jinv * dN at Gauss point g, cached by point number (nBPoint). A held B for g is returned
    // without looking at Jinv; a null Jinv makes the element invert its own J.
    virtual CMatrixHandle* GaussDerivatives(const CMatrixHandle* Jinv, int g);
    // |det J| at Gauss point g: the |J| of the integration formula, positive whichever way the nodes
    // run (a clockwise element integrates like its counter-clockwise copy).
    virtual double DetJacobian(int g);
    // TableWeight(g) * DetJacobian(g): the factor every integrand is multiplied by at g.
    double IntegrationWeight(int g);
    // The geometry at Gauss point g into out without touching the element (false, nothing written, for
    // a side element, a point outside 1..nGauss or more than GaussPointGeometry::kMaxNodes nodes).
    bool GeometryAt(int g, GaussPointGeometry& out) const;
    // Forgets the cached Jacobian and B, so that the next evaluation forms them from the coordinates
    // as they are then (TRI3 forms its one J and B there too). Call once the coordinates are known,
    // and again if they change.
    virtual void PrepareGeometry();

    // --- Evaluation (side elements; area elements give nullptr) --------------------------------
    // N_k(xi) into pN.
    virtual CVector* SideShapeFunctions(double xi);
    // dN_k/dxi into pSideDerivatives.
    virtual CVector* SideDerivatives(double xi);
    // Tangent dx/dxi = sum_k dN_k/dxi * x(node k) into pTangent.
    virtual CVector* SideTangent(double xi);

    // --- Geometry checks -----------------------------------------------------------------------
    // True when the element cannot be integrated: no coordinate matrix, a node outside it, a
    // non-finite coordinate, or, at one of its Gauss points, det J zero or tiny against the square
    // of the element's size (a side element: its tangent tiny against its length), or det J
    // changing sign between its Gauss points or, clearly, at one of its nodes (a folded,
    // dart-shaped element). Clockwise is not degenerate. Uses no work storage and changes no cache.
    bool IsDegenerate() const;
    // The same check for an element of that type on those nodes (nNodes of them), without the element:
    // a reader checks a whole mesh from its connectivity.
    static bool IsDegenerate(const ElementTable& table, const int* nodes, const CMatrixHandle* coordinates);

    // --- Nodes ---------------------------------------------------------------------------------
    // Stores node as local node i (1..nNodes) and returns true; false and no change otherwise.
    virtual bool SetNode(int i, int node);
    // Global node number of local node i; 0 outside 1..nNodes.
    int Node(int i) const;
    // (x, y, 0) of local node i from the coordinate matrix (z from column 3 when nDim is 3).
    CPoint4 NodePoint(int i) const;
    // Local coordinates (xi, eta, 0) of local node i; the origin outside 1..nNodes.
    CPoint4 LocalNode(int i) const;
    // The coordinate source: the problem's node coordinate matrix (row = global node, x, y).
    void SetCoordinates(const CMatrixHandle* coordinates) { pCoordinates = coordinates; }

    // --- Sides ---------------------------------------------------------------------------------
    // Local nodes (a, b, c) of side k, c 0 for a two-node side. Out of range: linear elements set
    // c = 0 and leave a, b; quadratic elements and side elements write nothing.
    virtual void SideNodes(int k, int& a, int& b, int& c);
    // First side whose global nodes, in the order of SideNodes, are (a, b[, c]); c is ignored by
    // the linear elements. The reversed order does not match. 0 when none matches.
    virtual int SideOfNodes(int a, int b, int c);
    // Number of sides (0 for side elements) and nodes per side (2 or 3; 0 for side elements).
    int SideCount() const;
    int NodesPerSide() const;

    // --- Side values (side elements) -----------------------------------------------------------
    // Reference to cell (nNumber, i) of the problem's side-flux / external-temperature matrix.
    // Area elements, and side elements without a matrix, give a cell holding 0.0 that is reset on
    // every call.
    virtual double& SideValueA(int i);
    virtual double& SideValueB(int i);
    // A null matrix is refused (false) and the previous one kept.
    virtual bool SetSideValuesA(CMatrixHandle* values);
    virtual bool SetSideValuesB(CMatrixHandle* values);

    // --- Flux smoothing: the thermal copies add their share to M (selector 0: flux) -------------
    virtual void NodalContribution(CMatrixHandle& M, FEM_Base& problem, int selector);

    // --- Drawing -------------------------------------------------------------------------------
    // Draws the element into the mesh view; 1 for area elements, 0 (nothing drawn) for side
    // elements. Defined with the drawing kit (core/draw), linked only by programs that draw.
    int Draw(CDrawContext& dc, CMeshViewDrawing& view) const;
    // Local nodes of the drawn outline, in order (QU9 leaves out its centre node; empty for sides).
    std::span<const int> OutlineNodes() const { return m_table.outline; }
    bool IsSideElement() const { return m_table.bSide; }
    const ElementTable& Table() const { return m_table; }

    // --- Data ----------------------------------------------------------------------------------
    int nType;
    int nGauss;
    int nNodes;
    int nDim;
    int nFluxComp;
    int nNumber;  // element number; for a side element its row in the side-value matrices; 0: no work storage
    CElementNodes pNodes;               // global node numbers, local order (pNodes[k - 1] is node k)
    std::span<const double> pWeights;   // 2-D Gauss weight table, Gauss point order (the type's)
    GaussPointView pGaussPoints;        // (xi, eta, z) of each Gauss point (the type's)
    double dWeightCentre;               // 8/9 (QU8, QU9), else 0
    double dWeightOuter;                // 5/9 (QU8, QU9), else 0
    CDeferredMatrix mGaussValues;       // nGauss x nFluxComp, for the smoothing routines
    const CMatrixHandle* pNodalValues;  // not owned, may be null
    const CMatrixHandle* pCoordinates;  // not owned, may be null
    // Work objects, null until the first evaluation (see EnsureWork).
    std::unique_ptr<CVector> pN;                  // nNodes
    std::unique_ptr<CVector> pSideDerivatives;    // side elements: nNodes
    std::unique_ptr<CMatrixHandle> pDerivatives;  // area elements: nDim x nNodes
    std::unique_ptr<CMatrixHandle> pJacobian;     // area elements: nDim x nDim
    std::unique_ptr<CVector> pTangent;            // side elements: nDim
    std::unique_ptr<CMatrixHandle> pB;            // area elements: nDim x nNodes
    CMatrixHandle* pSideValuesA;                  // not owned, may be null
    CMatrixHandle* pSideValuesB;                  // not owned, may be null
    int nJacobianPoint;                           // Gauss point whose J pJacobian holds; 0 none
    int nBPoint;                                  // Gauss point whose B pB holds; 0 none

protected:
    // Builds the element from its type's table: number, coordinate source, node list (nNodes
    // entries, or null to leave the nodes 0 for SetNode) and nodal values (may be null). A non-zero
    // number gives the element work storage at its first evaluation; number 0 never does.
    FEM_Element(const ElementTable& table, int number, const CMatrixHandle* coordinates, const int* nodes,
                const CMatrixHandle* nodalValues);
    // A new element of the same type with the source's number, coordinates, nodes and nodal values;
    // everything else built anew (caches empty, no side-value matrices).
    FEM_Element(const FEM_Element& source);

private:
    bool IsGaussPoint(int g) const { return g >= 1 && g <= nGauss; }
    // Makes the work objects of the element's kind on first use; false for an element built with
    // number 0 (or when the objects cannot be made). Every evaluation goes through here.
    bool EnsureWork();
    // The Gauss point whose derivatives an area element evaluates for g (point 1 where they are
    // constant over the element), or 0 for a side element, a point out of range or no work objects.
    int DerivativePoint(int g);
    // Fills pDerivatives at (xi, eta) without touching the caches.
    void EvaluateDerivatives(double xi, double eta);
    // J from the held pDerivatives into pJacobian.
    void FormJacobian();
    // B = Jinv * pDerivatives into pB.
    void FormB(const CMatrixHandle& Jinv);
    double& NoSideValue();

    const ElementTable& m_table;
    double m_dNoSideValue = 0.0;
    bool m_bWorkAllowed;  // built with a non-zero number
};
