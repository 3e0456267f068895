#pragma once
// FEM_Base: Quorl's finite-element problem. It holds the model read from a project file (nodes,
// elements, materials, prescribed temperatures, loads), the element objects built from it, and the
// global band system K u = F with its load, solution and reaction vectors. FEM_Thermal
// (FemThermal.h) supplies the heat-conduction physics of the element operations.
//
// One problem is built per opened file and never re-read: the constructor reads the file and, when
// the reading succeeded, sizes the work storage and the global system. A refused file leaves
// nError = 1 and the reason in sErrorText (a string-table text); the members read before the
// refusal stay as read and nothing is sized. No exception leaves the class.
//
// Numbering is 1-based: nodes, elements, materials, sides, Gauss points, rows. With one degree of
// freedom per node, the equation of node p is p. The views and teaching dialogs read the public
// members directly; the element objects borrow mCoordinates and the side-value matrices, so a
// problem is neither copied nor moved.
#include <cstdio>
#include <ctime>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/BandMatrix.h"
#include "core/ElementStore.h"
#include "core/Matrix.h"
#include "core/TaggedString.h"

class FEM_Element;
class FEM_ElemTri3;
class CProjectLines;

// Input formats: the project file. Format 2 is read the same way; 3 is taken as 1.
inline constexpr int FORMAT_MEF = 1;

// An array of element pointers used 1-based through e - 1. It owns nothing by itself: the problem's
// destructor deletes the elements. Entries that were never filled are null, and GetAt outside the
// array gives null.
class FEM_ObjArray {
public:
    int GetSize() const { return static_cast<int>(m_Items.size()); }
    FEM_Element* GetAt(int index) const {
        return index >= 0 && index < GetSize() ? m_Items[static_cast<size_t>(index)] : nullptr;
    }
    FEM_Element*& operator[](int index) { return m_Items[static_cast<size_t>(index)]; }
    FEM_Element* operator[](int index) const { return m_Items[static_cast<size_t>(index)]; }
    void SetSize(int size) { m_Items.assign(static_cast<size_t>(size > 0 ? size : 0), nullptr); }
    void RemoveAll() { m_Items.clear(); }
    auto begin() const { return m_Items.begin(); }
    auto end() const { return m_Items.end(); }

private:
    std::vector<FEM_Element*> m_Items;
};

class FEM_Base {
public:
    // Reads the project file at path in the given format and sizes the problem. The element lines
    // say which type each element is.
    FEM_Base(const CTaggedString& path, int format);
    // The same from the lines of path, already read and none of them taken yet: a caller that has
    // looked at the file first (GetModel) does not read it a second time.
    FEM_Base(CProjectLines& file, const std::string& path, int format);
    FEM_Base(const FEM_Base&) = delete;
    FEM_Base& operator=(const FEM_Base&) = delete;
    virtual ~FEM_Base();

    // The problem type of a file (0 steady, 1-3 transient) without building a problem: format 1
    // gives token 4 of line 3, format 2 token 1 of line 2; -1 when the file cannot be opened.
    static int GetModel(const CTaggedString& path, int format);
    // The same from lines already read, leaving the next line to read where it was.
    static int GetModel(const CProjectLines& file, int format);
    // Format 3 becomes 1; any other value stays.
    void SeleccioFormat();
    // Runs the file reader for formats 1 and 2; a failed read, or another format, sets nError.
    void ReadData();
    // The same from lines already read (see the constructor that takes them).
    void ReadData(CProjectLines& file);
    // The whole reading of a project file, section by section; false at the first refusal (with
    // nError and sErrorText set) or when the user declines to go on (the text stays the default).
    bool ReadProblemFile(const CTaggedString& path);
    // ReadProblemFile's reading from the first line on, once the file is open.
    bool ReadProblemLines(CProjectLines& file);

    // --- Getters: each returns a new copy --------------------------------------------------------
    CIntMatrixHandle GetConnectivity() const { return mConnectivity; }
    CMatrixHandle GetCoordinates() const { return mCoordinates; }
    CIntVectorHandle GetLoadFlags() const { return vLoadFlags; }
    CIntMatrixHandle GetLoadedSideNodes() const { return mLoadedSideNodes; }
    CMatrixHandle GetMaterials() const { return mMaterials; }
    // nDofNode entries: entry j = vU((node - 1) nDofNode + j); 0.0 for an equation the problem
    // does not have.
    CVector GetNodeValues(int node) const;
    CTaggedString GetErrorText() const { return sErrorText; }
    CBandMatrix GetStiffnessMatrix() const { return K; }
    CVector GetLoadVector() const { return vF; }

    // --- Elements --------------------------------------------------------------------------------
    // Element e (1..nElements), or null.
    FEM_Element* Element(int e) const { return e >= 1 ? aElements.GetAt(e - 1) : nullptr; }
    // Nodes of element e; 0 when there is no such element. The element computations size mKe and
    // vFe with it, since a mesh that mixes element types has no common element size.
    int ElementNodeCount(int e) const;

    // --- Shape-function services for the teaching dialogs -----------------------------------------
    // Local derivatives of the three-node triangle (rows dN/dxi, dN/deta of N1 = 1 - xi - eta,
    // N2 = xi, N3 = eta) in the first three columns of mLocalDeriv; a copy of it.
    CMatrixHandle ClcN(double xi, double eta);
    // Jacobian of element e at its own Gauss point g, J(i, j) = sum_k dN_k/dxi_i x_j(node k), for
    // every element type; mLocalDeriv receives the local derivatives at that point. A zero
    // nDim x nDim matrix when e or g does not exist.
    CMatrixHandle Jacobian(int g, int e);
    // Values (1 - xi - eta, xi, eta) of the three-node triangle's shape functions.
    CVector ShapeFunctionsAt(double xi, double eta);

    // --- Virtual operations, in slot order ---------------------------------------------------------
    // Writes the mesh file at path and the results file beside it.
    virtual bool Export(const CTaggedString& path, int format) = 0;
    // Writes the mesh file's header, points and elements into an open file.
    virtual void WriteResultsHead(std::FILE* file);
    // Builds vFe for element e and returns a copy.
    virtual CVector ElementLoadVector(int e);
    // Adds the node's point fluxes into vF, every flux listed for the node in list order. Nodes asked
    // in ascending order cost one walk along the list in all (see m_pointFluxWalk).
    virtual void AddNodePointFluxes(int node);
    // AddNodePointFluxes when load flag 1 is set.
    virtual void AssemblePointFluxes(int node);
    // Adds the internal heat generation of element e into vFe.
    virtual void HeatSourceVector(int e);
    // Load kind 3 adds nothing.
    virtual void LoadKind3Vector(int e);
    // Adds every loaded side of element e into vFe (the thermal problem's physics).
    virtual void SideLoadsVector(int e);
    // R = A u - F into vReactions, entries of magnitude 1e-12 or less as 0.0; a copy of it.
    virtual CVector Reactions(const CBandMatrix& A, const CVector& f);
    // Point flux at each local node of element e (rows: local nodes, columns: degrees of freedom).
    virtual CMatrixHandle PointFluxTable(int e);
    // Entry e (1..nElements) true when PointFluxTable(e) holds a value other than 0.0; from one pass
    // over the elements and the point fluxes (the open asks it of every element).
    std::vector<bool> ElementsWithPointFlux() const;
    // The numbers of element e's loaded sides, ascending (the order the file lists them in); empty
    // for an element without any. From an index made when the sides are read, so building every
    // element's load vector does not scan the whole side table per element. Valid while the side
    // table stays as read.
    std::span<const int> LoadedSidesOf(int e);
    // Heat-generation vector of element e at Gauss point g, or over all of them when g is 0.
    virtual CVector SourceVectorByGaussPoint(int e, int g);
    // Conductivity matrix of element e into mKe; a copy.
    virtual CMatrixHandle ElementStiffness(int e) = 0;
    // Convection/radiation matrix of element e, added into mKe; a copy of the matrix.
    virtual CMatrixHandle ConvectionStiffness(int e) = 0;
    // mD for material m; a copy.
    virtual CMatrixHandle SetMaterial(int m) = 0;
    // Column i (j) of B into mBi (mBj); B null means mB.
    virtual void SelectBi(int i, const CMatrixHandle* B = nullptr) = 0;
    virtual void SelectBj(int j, const CMatrixHandle* B = nullptr) = 0;
    // Derivative column of local node i of element e at Gauss point g.
    virtual CMatrixHandle GradientMatrix(int e, int i, int g) = 0;
    // Adds loaded side s into vFe.
    virtual void SideLoadVector(int s) = 0;
    // The contribution of loaded side s as a new vector (vFe untouched).
    virtual CVector SideTerms(int s) = 0;
    // Values of loaded side s for element-local node i at side Gauss point g.
    virtual CVector SideGaussValues(int s, int i, int g) = 0;
    // Heat flux of element e at Gauss point g.
    virtual CVector ElementFlux(int e, int g) = 0;
    // Smoothed nodal fluxes.
    virtual CMatrixHandle NodalFlux() = 0;
    // NodalFlux of the current solution, smoothed once and kept: the solver's finiteness check and
    // the results file read the same matrix. Smoothed again when vU differs from the temperatures
    // it was taken from.
    const CMatrixHandle& SmoothedNodalFlux();

    // --- Mesh file and results file (ResultsWriter.cpp) ---------------------------------------------
    // The three parts of the mesh file, in this order.
    void WriteMeshHeader(std::FILE* file);
    void WriteMeshPoints(std::FILE* file);
    void WriteMeshElements(std::FILE* file);
    // The three blocks of the results file, in this order.
    void WriteGaussPointBlock(std::FILE* file);
    void WriteTemperatureBlock(std::FILE* file);
    void WriteSmoothedFluxBlock(std::FILE* file);
    // The local time that stamps the mesh file's header; the system clock when empty (tests set a
    // fixed one to compare whole files).
    std::function<std::tm()> fnExportClock;
    // Why the last Export wrote nothing (a name it refused, the system's reason for a failed write),
    // or empty; and what a successful one warns of (a value the viewer refuses, coordinates that the
    // file's three decimals move or merge), or empty.
    CTaggedString sExportFailure;
    CTaggedString sExportWarning;
    // The export's warning about the mesh file's three decimals (ResultsWriter.cpp), or empty.
    CTaggedString MeshRoundingWarning() const;
    // The export's warning about a value that the viewer refuses as it reads the pair (ResultsWriter.cpp):
    // a coordinate beyond its limit, a result beyond the float range, the flux modulus and the
    // element-centre values it derives included; or empty.
    CTaggedString ViewerRangeWarning();

    // --- Global system ---------------------------------------------------------------------------
    // Stored diagonals of K: nDofNode (largest node-number spread of one element + 1); nDofNode
    // when there is no element.
    int BandWidth() const;
    void assembly(int e);
    void assemblyForces(int e);
    void ImposePrescribed(int p);
    // vU = the solution of K u = F; false when the system could not be solved.
    bool SolveSystem();

    // --- Model, in the order of the project file's description -------------------------------------
    CTaggedString sFileName;
    // The project file as resolved when it was opened (absolute, links followed): what the export
    // must not write over, named the same after the current folder has changed.
    std::string sResolvedFileName;
    int nError = 0;
    int nFormat = FORMAT_MEF;
    CTaggedString sErrorText;
    int nProblems = 0;
    CTaggedString sTitle;  // the title line with its line end (LF, whatever the file used)
    int nNodes = 0;
    int nElements = 0;
    int nPrescribed = 0;
    int nProblemType = 0;  // 0 steady; 1, 2, 3 transient
    int nNodesElem = 0;    // nodes of the last element line read
    int nDofNode = 1;
    int nMaterials = 0;
    int nMatValues = 5;
    int nElemFamily = 0;  // integration order of the control line, kept but not used
    int nDim = 2;
    int nFluxComp = 2;
    int nDofElem = 0;
    int nEquations = 0;
    int nLoadedSides = 0;
    int nSideNodes = 2;  // nodes of the last loaded side read
    int nConvSides = 0;
    int nConvSideNodes = 0;           // as written in the file's head: 2, 3 or 0 (mixed)
    CIntMatrixHandle mConvSides;      // C x 4: element, then the side's nodes as listed, 0 when absent
    CIntVectorHandle vInitTempNodes;  // nodes with their own initial temperature (transient)
    int nPointFluxes = 0;
    CIntVectorHandle vElemMaterial;     // E
    CIntMatrixHandle mConnectivity;     // E x 9, columns beyond the element's nodes 0
    CMatrixHandle mCoordinates;         // N x nDim
    CIntVectorHandle vPrescribedNodes;  // P
    CIntMatrixHandle mPrescribedCodes;  // P x nDofNode, 1 = prescribed
    CMatrixHandle mPrescribedValues;    // P x nDofNode
    CMatrixHandle mMaterials;           // M x 5: kx, ky, convection coefficient, heat generation, density
    CIntVectorHandle vLoadFlags;        // 1 point fluxes, 2 heat generation, 3 always 0, 4 loaded sides
    CIntVectorHandle vPointFluxNodes;   // F
    CMatrixHandle mPointFluxValues;     // F x nDofNode
    CIntVectorHandle vLoadedSideElem;   // S
    CIntMatrixHandle mLoadedSideNodes;  // S x 3, the element's local order (end, middle, end)
    CMatrixHandle mSideValuesA;         // S x 3: flux at each side node
    CMatrixHandle mSideValuesB;         // S x 3: external temperature at each side node
    int nTimeSteps = 0;
    double dTimeIncrement = 0.0;  // of a transient problem: step k of its results is at time k dt
    FEM_ObjArray aElements;       // entry e - 1 = element e
    FEM_ObjArray aLoadedSides;    // entry s - 1 = loaded side s (FEM_ElemLin2 or FEM_ElemLin3)
    FEM_ObjArray aConvSides;      // entry i - 1 = convection/radiation side i (FEM_ElemLin2 or FEM_ElemLin3)
    FEM_ElemTri3* pTemplateElem = nullptr;

    // --- Work storage of the element computations --------------------------------------------------
    // The teaching dialogs read these members after calling the operation that fills them; each is
    // owned by the problem, overwritten by the next call of that operation (for any element), and
    // copied by a dialog that needs it longer than that. None is valid before its operation ran.
    //   mD           SetMaterial(m) (ElementStiffness calls it when the element's material differs
    //                from nCurMaterial): diag(kx, ky) of material m.
    //   mKe          ElementStiffness(e): the conductivity matrix of e; ConvectionStiffness(e) then
    //                adds the convection/radiation matrix of e into it. nCurElement is e afterwards.
    //   mBi, mBj     SelectBi(i, B) / SelectBj(j, B): column i (j) of B, as a row (column); inside
    //                ElementStiffness, those of its last Gauss point and node pair.
    //   mKij         ElementStiffness: the term B_i^T D B_j |J| W of its last node pair.
    //   mLocalDeriv  ClcN (TRI3 derivatives in its first three columns) or Jacobian(g, e) (the local
    //                derivatives of e at its Gauss point g).
    //   vFe          ElementLoadVector(e) (sized for e, then generation and loaded sides added);
    //                HeatSourceVector(e) and SideLoadVector(s) add into it.
    //   K, vF        the assembled global system; once the problem is solved, with the prescribed
    //                values imposed (the document keeps its own copies from before imposition).
    //   vU           SolveSystem; vReactions: Reactions(K*, f*).
    // vN and mB are sized at construction and left at zero by the core; the element objects hold
    // the shape-function values and derivatives of their last evaluation (FEM_Element's work objects).
    CMatrixHandle mD;           // nFluxComp x nFluxComp, conductivity of material nCurMaterial
    CMatrixHandle mKe;          // nDofElem x nDofElem, the element matrix last computed
    CMatrixHandle mB;           // nDim x nNodesElem, zero: SelectBi / SelectBj without a matrix
    CMatrixHandle mBi;          // nDofNode x nFluxComp
    CMatrixHandle mBj;          // nFluxComp x nDofNode
    CMatrixHandle mKij;         // nDofNode x nDofNode
    CVector vN;                 // nNodesElem
    CMatrixHandle mLocalDeriv;  // nDim x nNodesElem
    CBandMatrix K;              // nEquations, BandWidth() diagonals
    CVector vF;                 // nEquations
    CVector vU;                 // nEquations
    CVector vFe;                // nDofElem
    CVector vReactions;
    int nCurMaterial = -1;
    int nCurElement = -1;

protected:
    // Whether the constructor sizes the global matrix K. A problem read for its data alone (a tool
    // that only inspects the model, the reader's benchmark) leaves K at 1 x 1.
    enum class GlobalMatrix { Allocate, Skip };
    FEM_Base(const CTaggedString& path, int format, GlobalMatrix globalMatrix);

private:
    // Reads from file when it is given, else opens path itself.
    void Construct(const std::string& path, CProjectLines* file, int format, GlobalMatrix globalMatrix);
    void SizeWorkStorage(GlobalMatrix globalMatrix);

    // Section readers, in file order; each reads its lines from the open file and returns false on
    // a refusal or a declined question.
    bool ReadElements(CProjectLines& file);
    bool ReadCoordinates(CProjectLines& file);
    bool ReadPrescribed(CProjectLines& file);
    bool ReadMaterials(CProjectLines& file);
    bool ReadTransient(CProjectLines& file);
    bool ReadConvectionSides(CProjectLines& file);
    bool ReadPointFluxes(CProjectLines& file);
    bool ReadLoadedSides(CProjectLines& file);
    bool ReadControlLine(CProjectLines& file);
    bool ReadSections(CProjectLines& file);
    bool PrepareElementGeometry();

    // Sets nError and sErrorText to the string-table text of id; always false.
    bool Refuse(unsigned id);
    // The number of the side of element e whose nodes are the count given (in either direction),
    // or 0 when they are not a side of e.
    int FindElementSide(int e, const int* nodes, int count) const;
    bool IsNode(int node) const { return node >= 1 && node <= nNodes; }

    // LoadedSidesOf's index: element e's sides are m_LoadedSideOrder[m_LoadedSideStart[e - 1] ..
    // m_LoadedSideStart[e]). Made again when the side or element count differs from the one it
    // was made for.
    void IndexLoadedSides();
    std::vector<int> m_LoadedSideStart;
    std::vector<int> m_LoadedSideOrder;
    int m_nIndexedSides = -1;
    int m_nIndexedElements = -1;

    // Where AddNodePointFluxes left off: the list position after the last node asked, that node,
    // the flux count the walk was started for, and whether the list ascends by node (the reader
    // makes it so; a list built by a program may not). Asking a node at or below the last one, or
    // with another count, starts a new walk.
    struct PointFluxWalk {
        int next = 1;
        int lastNode = 0;
        int count = -1;
        bool ascending = false;
    };
    PointFluxWalk m_pointFluxWalk;
    void StartPointFluxWalk(int count);

    // SmoothedNodalFlux's matrix and the temperatures it was smoothed from.
    CMatrixHandle m_smoothedFlux;
    std::vector<double> m_smoothedFluxU;
    bool m_bSmoothedFluxValid = false;

    // The area elements the reader made (aElements points into it).
    CElementStore m_ElementStore;
};
