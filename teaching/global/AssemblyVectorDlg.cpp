/*
 * Lets the assembly board place one element's load vector, point fluxes included, into the global
 * vector shown as a single column. The element vector is computed once at construction, while
 * State and SetState work on the caller's state vector and ignore the column. On acceptance the
 * codes above 2 are lowered, and RestoreStates writes back the states saved at construction. The
 * factory at the end chooses the class by element variant.
 */
#include "teaching/global/AssemblyVectorDlg.h"

#include "core/Element.h"
#include "core/FemBase.h"
#include "platform/qt/HelpContexts.h"
#include "teaching/common/TeachingIds.h"
#include "teaching/common/TeachingVariants.h"

namespace {

using platform::ControlKind;
using platform::kCentre;
using platform::kHidden;
using platform::kIdStatic;
using Board = CAssemblyBoardDlg;

// The pad has only up, magnifier and down, since a board of one column leaves no sideways move.
constexpr platform::ControlTemplate kControls[] = {
    {platform::IDOK, ControlKind::OwnerDrawButton, "Ok", 230, 8, 50, 14},
    {platform::IDCANCEL, ControlKind::OwnerDrawButton, "Cancelar", 230, 24, 50, 14},
    {teaching::kIdHelp, ControlKind::OwnerDrawButton, "Ayuda", 230, 40, 50, 14},
    {Board::kIdAuto, ControlKind::OwnerDrawButton, "Auto", 230, 56, 50, 14},
    {Board::kIdNodeInfo, ControlKind::OwnerDrawButton, "Num.", 230, 72, 50, 13},
    {Board::kIdUp, ControlKind::OwnerDrawButton, "RV01", 202, 11, 16, 15},
    {Board::kIdMagnifier, ControlKind::OwnerDrawButton, "RV00", 202, 27, 16, 15},
    {Board::kIdDown, ControlKind::OwnerDrawButton, "RV0_1", 202, 43, 16, 15},
    {Board::kIdBoard, ControlKind::GroupBox, "", 13, 12, 137, 185, kHidden},
    {Board::kIdRowLabels, ControlKind::Text, "", 165, 15, 16, 188},
    {Board::kIdPicture, ControlKind::BlackFrame, "", 194, 116, 86, 92, kHidden},
    // The captions take the room beside them: under the column up to the local picture, and above
    // the picture from the buttons down, so that neither is cut nor runs onto the picture.
    {kIdStatic, ControlKind::Text, "Vector de temperaturas equivalentes global", 6, 206, 176, 8,
     platform::kRight},
    {kIdStatic, ControlKind::Text, "Vector de temperaturas nodales equivalentes local", 195, 89, 84, 26,
     kCentre},
};
constexpr platform::DialogTemplate kTemplate{CAssemblyVectorDlg::kTemplateId, "Ensamblaje", 287, 218,
                                             kControls};
const platform::HelpContext kTemplateHelp{platform::HelpProgram::Quorl, kTemplate};

constexpr AssemblyBoardShape kShape{&kTemplate, 29, true, 50, 100, teaching::kCursorDragTileCopy};

// Local pictures (blank, taken) of TRI3, TRI6, QU4, QU8, QU9.
constexpr AssemblyPictures kPictures[] = {{206, 209}, {366, 368}, {440, 441}, {471, 472}, {506, 509}};

// The element's load vector with the point fluxes the problem attributes to the element.
CVector ElementVectorWithPointFluxes(FEM_Base* problem, int element) {
    // Without a problem or element a vector of length 1 stands in, so the constructor can still
    // fill its member.
    if (!problem || !problem->Element(element))
        return CVector(1);
    CVector f = problem->ElementLoadVector(element);
    const CMatrixHandle fluxes = problem->PointFluxTable(element);
    const int d = problem->nDofNode;
    // Row i of the flux table is the element's node i and column k its unknown, which belongs at
    // (i - 1) * d + k: with d = 2, row 3 and column 1 go to entry 5. Columns beyond d and
    // positions beyond the end of the vector are skipped.
    for (int i = 1; i <= fluxes.Rows(); ++i)
        for (int k = 1; k <= d && k <= fluxes.Columns(); ++k)
            if ((i - 1) * d + k <= f.Count())
                f((i - 1) * d + k) += fluxes(i, k);
    return f;
}

}  // namespace

// The variant's number indexes kPictures, so both must keep the same order. Without a state vector
// m_saved is only a placeholder, which RestoreStates never writes back because it tests the same
// pointer.
CAssemblyVectorDlg::CAssemblyVectorDlg(ElementVariant variant, FEM_Base* problem, CIntVectorHandle* states,
                                       int element)
    : CAssemblyBoardDlg(kShape, kPictures[static_cast<int>(variant)], variant, problem, element,
                        TeachingClassName(TeachingFamily::AssemblyVector, variant)),
      pStates(states),
      m_saved(states ? *states : CIntVectorHandle(1)),
      vElement(ElementVectorWithPointFluxes(problem, element)) {}

CAssemblyVectorDlg::~CAssemblyVectorDlg() = default;

// A q outside 1..Count gives 0 instead of reading past the vector.
double CAssemblyVectorDlg::Entry(int q, int) const {
    return q >= 1 && q <= vElement.Count() ? vElement(q) : 0.0;
}

// Only the missing vector is caught here; the row goes on unchecked and must lie within the
// vector.
int CAssemblyVectorDlg::State(int row, int) const { return pStates ? (*pStates)(row) : 0; }

void CAssemblyVectorDlg::SetState(int row, int, int value) {
    if (pStates)
        (*pStates)(row) = value;
}

void CAssemblyVectorDlg::CommitAssemblyState(CIntVectorHandle* states) {
    if (!states)
        return;
    // All entries are visited, not only the element's. 3 becomes 1 and 4 becomes 2, and since
    // neither result exceeds 2, a repeated call leaves them alone.
    for (int i = 1; i <= states->Count(); ++i)
        if ((*states)(i) > 2)
            (*states)(i) -= 2;
}

void CAssemblyVectorDlg::RestoreStates() {
    if (pStates)
        *pStates = m_saved;
}

std::unique_ptr<CTeachingDialog> CreateAssemblyVectorDlg(ElementVariant variant,
                                                         const TeachingDialogArgs& args) {
    // The arguments after the variant must match the public constructors, which take no band
    // matrix here, unlike those of the matrix dialog.
    return TeachingVariants<CAssemblyVectorDlg, CAssemblyVectorDlgTri6, CAssemblyVectorDlgQu4,
                            CAssemblyVectorDlgQu8, CAssemblyVectorDlgQu9>::Make(variant, args.problem,
                                                                                args.vectorStates,
                                                                                args.element);
}
