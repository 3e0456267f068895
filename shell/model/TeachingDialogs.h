#pragma once
// How the shell creates the teaching dialogs without knowing them. Dependencies point one way (core
// <- shell <- teaching): a teaching library registers one creator function per dialog family at
// program start (RegisterTeachingCreator), and the document's factories call it with the element
// variant that the family's table row chooses for the element's type code. What the document asks a
// dialog after its run goes through CTeachingDialog, so no shell file includes a teaching header.
//
// The program registers every family at start. A test executable that leaves a family out puts a
// fallback in place (its scripted stand-ins).
//
// A teaching dialog derives from its own dialog base and from CTeachingDialog; DoModal forwards to
// the dialog's modal run and returns its end code (129, IDOK, 308 ...).
#include <memory>
#include <string>

#include "core/Matrix.h"

class CBandMatrix;
class CLoadWorkList;
class CStateTable;
class CTamberlexDoc;
class FEM_Base;
class QWidget;

// The families of dialogs that the document creates.
enum class TeachingFamily {
    ElemStiffness,   // CElemStiffnessDlg: 129 when the element's conductivity matrix was completed
    ConvStiffness,   // CConvStiffnessDlg: 129 when the convection/radiation matrix was completed
    AssemblyMatrix,  // CAssemblyMatrixDlg: IDOK when the element matrix was assembled
    AssemblyVector,  // CAssemblyVectorDlg: IDOK when the element vector was assembled
    PointFlux,       // CPointFluxDlg: IDOK
    SourceLoad,      // CSourceLoadDlg: IDOK
    SideLoad,        // CSideLoadDlg: IDOK
    FluxVector,      // CFluxVectorDlg: IDOK
    LoadType,        // CLoadTypeDlg: 308, 315, 328, 129 or IDCANCEL
    LoadedSide,      // CLoadedSideDlg: IDOK with *chosenSide written, IDCANCEL
    BoundaryCond,    // CBoundaryCondDlg: IDOK when the node's prescribed value was imposed
    Reactions,       // CReactionsDlg: IDOK when the node's reaction was computed
    GlobalSystem,    // CGlobalSystemDlg: result not used
    StrainVector,    // CStrainVectorDlg: IDOK (the gradient step, reached from no command)
};
inline constexpr int kTeachingFamilyCount = 14;

// The five element variants of a family: the class for TRI3 (the family's base class), TRI6, QU4,
// QU8 and QU9. Families that do not depend on the element use Tri3.
enum class ElementVariant { Tri3, Tri6, Qu4, Qu8, Qu9 };

// Everything a creator may hand to a dialog's constructor; each family uses the fields its
// constructor takes (the others are null or 0). Tables and copies are the document's own and are
// changed in place by the dialogs that mark them.
struct TeachingDialogArgs {
    CTamberlexDoc* document = nullptr;
    FEM_Base* problem = nullptr;
    int element = 0;                                    // element families
    int node = 0;                                       // BoundaryCond, Reactions
    int loadedSide = 0;                                 // SideLoad: entry 1..nLoadedSides
    CStateTable* matrixStates = nullptr;                // AssemblyMatrix: mAssemblyState
    CIntVectorHandle* vectorStates = nullptr;           // AssemblyVector: vAssemblyState
    CBandMatrix* systemMatrix = nullptr;                // KStar (AssemblyMatrix, BoundaryCond, Reactions)
    CVector* loadVector = nullptr;                      // vFStar (BoundaryCond, Reactions)
    CVector* reactions = nullptr;                       // vReactions (Reactions)
    CStateTable* conditionMatrixStates = nullptr;       // BoundaryCond: mBoundaryState
    CIntVectorHandle* conditionVectorStates = nullptr;  // BoundaryCond: vBoundaryState
    CLoadWorkList* workList = nullptr;                  // LoadType, LoadedSide
    const int* loadedSides = nullptr;                   // LoadedSide: the element's entries, 4 ints, 0-padded
    int* chosenSide = nullptr;                          // LoadedSide: out
    QWidget* parent = nullptr;                          // always none today
};

// What the document runs and asks. The defaults suit the families that are not asked.
class CTeachingDialog {
public:
    virtual ~CTeachingDialog() = default;
    // The modal run; returns the code the dialog ended with.
    virtual int DoModal() = 0;
    // The class the dialog stands for ("CElemStiffnessDlgQu4").
    virtual std::string ClassName() const = 0;

    // ElemStiffness, after the run: whether the element has a convection/radiation side.
    virtual bool CheckElementTable() { return false; }
    // PointFlux, on a dialog never shown: whether a point flux acts on the element's nodes.
    virtual bool HasValues() { return false; }
    // AssemblyVector, after IDOK: settles the vector assembly states (every state above 2 lowered by 2).
    virtual void CommitAssemblyState(CIntVectorHandle* states) { (void)states; }
    // BoundaryCond and Reactions, right after construction: the node's 1-based entry among the
    // prescribed nodes, 0 when the node is not prescribed.
    virtual int FindNodeEntry() { return 0; }
};

using TeachingCreator = std::unique_ptr<CTeachingDialog> (*)(ElementVariant variant,
                                                             const TeachingDialogArgs& args);

// Registers the creator of a family (nullptr: none). Called by the teaching libraries at start-up;
// the last registration wins.
void RegisterTeachingCreator(TeachingFamily family, TeachingCreator creator);
// The creator registered for a family now, nullptr for none (a test that puts its own in place gives
// the previous one back).
TeachingCreator RegisteredTeachingCreator(TeachingFamily family);
// Creates the dialog of a family for a variant: the registered creator's, else the fallback's; null
// when neither makes one.
std::unique_ptr<CTeachingDialog> CreateTeachingDialog(TeachingFamily family, ElementVariant variant,
                                                      const TeachingDialogArgs& args);

// What makes the dialog of a family that has no creator, or whose creator made none (nullptr: no
// fallback, as in the program).
using TeachingFallback = std::unique_ptr<CTeachingDialog> (*)(TeachingFamily family, ElementVariant variant,
                                                              const TeachingDialogArgs& args);
void SetTeachingFallback(TeachingFallback fallback);

// The variant of an element type code for a family, with the family's fallback for other codes
// (QU8 for most families, QU4 for the vector assembly, the flux and the gradient vector).
ElementVariant VariantForType(TeachingFamily family, int typeCode);
// The class name of a family's variant ("CElemStiffnessDlg", "CPointFluxDlgQu9" ...).
std::string TeachingClassName(TeachingFamily family, ElementVariant variant);
