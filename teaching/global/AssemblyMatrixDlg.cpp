/*
 * Lets the assembly board place one element's stiffness matrix into the global matrix. The element
 * matrix is computed once at construction and afterwards only read through Entry, while State and
 * SetState work directly on the caller's state table. Codes above 2 belong to the current element:
 * CommitStates lowers them to settled ones on acceptance, and RestoreStates writes back the table
 * saved at construction. The factory at the end chooses the class by element variant.
 */
#include "teaching/global/AssemblyMatrixDlg.h"

#include <utility>

#include "core/Assembly.h"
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

// The nine RV buttons form a 3 x 3 pad, with columns at x 237, 252 and 267 and rows at y 11, 27
// and 43. The magnifier is in the middle and an arrow lies in each direction around it.
constexpr platform::ControlTemplate kControls[] = {
    {platform::IDOK, ControlKind::OwnerDrawButton, "Ok", 285, 10, 50, 14},
    {platform::IDCANCEL, ControlKind::OwnerDrawButton, "Cancelar", 285, 28, 50, 14},
    {teaching::kIdHelp, ControlKind::OwnerDrawButton, "Ayuda", 285, 45, 50, 14},
    {Board::kIdAuto, ControlKind::OwnerDrawButton, "Auto", 285, 63, 50, 14},
    {Board::kIdNodeInfo, ControlKind::OwnerDrawButton, "Num.", 285, 81, 50, 14},
    {Board::kIdUpLeft, ControlKind::OwnerDrawButton, "RV_11", 237, 11, 15, 15},
    {Board::kIdUp, ControlKind::OwnerDrawButton, "RV01", 252, 11, 15, 15},
    {Board::kIdUpRight, ControlKind::OwnerDrawButton, "RV11", 267, 11, 15, 15},
    {Board::kIdLeft, ControlKind::OwnerDrawButton, "RV_10", 237, 27, 15, 15},
    {Board::kIdMagnifier, ControlKind::OwnerDrawButton, "RV00", 252, 27, 15, 15},
    {Board::kIdRight, ControlKind::OwnerDrawButton, "RV10", 267, 27, 15, 15},
    {Board::kIdDownLeft, ControlKind::OwnerDrawButton, "RV_1_1", 237, 43, 15, 15},
    {Board::kIdDown, ControlKind::OwnerDrawButton, "RV0_1", 252, 43, 15, 15},
    {Board::kIdDownRight, ControlKind::OwnerDrawButton, "RV1_1", 267, 43, 15, 15},
    {Board::kIdBoard, ControlKind::GroupBox, "", 13, 12, 192, 192, kHidden},
    {Board::kIdColumnLabels, ControlKind::Text, "", 15, 5, 185, 8, kCentre},
    {Board::kIdRowLabels, ControlKind::Text, "", 223, 16, 11, 188},
    {Board::kIdPicture, ControlKind::BlackFrame, "", 239, 117, 86, 92, kHidden},
    {kIdStatic, ControlKind::Text, "Matriz de rigidez global", 13, 207, 193, 8, kCentre},
    {kIdStatic, ControlKind::Text, "Matriz de rigidez local", 242, 106, 80, 9, kCentre},
};
constexpr platform::DialogTemplate kTemplate{CAssemblyMatrixDlg::kTemplateId, "Ensamblaje", 339, 218,
                                             kControls};
const platform::HelpContext kTemplateHelp{platform::HelpProgram::Quorl, kTemplate};

constexpr AssemblyBoardShape kShape{&kTemplate, 22, false, 100, 100, teaching::kCursorDragTile};

// Local pictures (blank, taken) of TRI3, TRI6, QU4, QU8, QU9.
constexpr AssemblyPictures kPictures[] = {{134, 139}, {344, 358}, {426, 427}, {448, 449}, {476, 478}};

// The element matrix that was assembled: conduction plus the convection/radiation of its sides, an
// entry that is zero but for the rounding of its terms as 0 (placed as a zero entry).
CMatrixHandle AssembledElementMatrix(FEM_Base* problem, int element) {
    // Without a problem or element the result is a 1 x 1 matrix, so the constructor can still fill
    // its member.
    if (!problem || !problem->Element(element))
        return CMatrixHandle(1, 1);
    CMatrixHandle K = problem->ElementStiffness(element);
    const CMatrixHandle C = problem->ConvectionStiffness(element);
    // The sum needs equal sizes; a convection matrix of another size is left out and K stays as it
    // is.
    if (C.Rows() == K.Rows() && C.Columns() == K.Columns())
        K = K + C;
    return ShownElementMatrix(*problem, element, true, std::move(K));
}

}  // namespace

// The variant's number indexes kPictures, so that table must keep the order of the enumeration.
// The base is built first and gets no state table, and virtual calls from its constructor would
// not reach the overrides of this class.
CAssemblyMatrixDlg::CAssemblyMatrixDlg(ElementVariant variant, FEM_Base* problem, CStateTable* states,
                                       int element, CBandMatrix*)
    : CAssemblyBoardDlg(kShape, kPictures[static_cast<int>(variant)], variant, problem, element,
                        TeachingClassName(TeachingFamily::AssemblyMatrix, variant)),
      pStates(states),
      m_saved(states ? *states : CStateTable()),
      mElement(AssembledElementMatrix(problem, element)),
      nHalfBand(problem ? problem->BandWidth() : 1) {}

CAssemblyMatrixDlg::~CAssemblyMatrixDlg() = default;

double CAssemblyMatrixDlg::Entry(int q, int p) const { return mElement(q, p); }

// Without a state table every cell reads as 0 and SetState drops its value.
int CAssemblyMatrixDlg::State(int row, int column) const { return pStates ? pStates->Get(row, column) : 0; }

void CAssemblyMatrixDlg::SetState(int row, int column, int value) {
    if (pStates)
        pStates->Set(row, column, value);
}

// This width comes from the state table itself, while HalfBand gives the problem's bandwidth as it
// was at construction.
int CAssemblyMatrixDlg::StoredBand() const { return pStates ? pStates->Band() : 1; }

// Only the current element's cells can hold 3 or 4: the commit visits them alone, whatever N.
void CAssemblyMatrixDlg::CommitStates() {
    if (!pStates)
        return;
    for (int i = 1; i <= Tiles(); ++i)
        for (int j = 1; j <= Tiles(); ++j) {
            const int d = pProblem->nDofNode;
            // First equation of the node, 1-based: with d = 2, node 5 starts at (5 - 1) * 2 + 1 =
            // 9 and owns equations 9 and 10. The loops over r and c then cover the d x d block of
            // the node pair.
            const int gi = (pProblem->mConnectivity(nElement, i) - 1) * d + 1;
            const int gj = (pProblem->mConnectivity(nElement, j) - 1) * d + 1;
            for (int r = 0; r < d; ++r)
                for (int c = 0; c < d; ++c) {
                    // 3 becomes 1 and 4 becomes 2, while 0, 1 and 2 stay. A cell reached twice is
                    // therefore lowered only once.
                    const int state = pStates->Get(gi + r, gj + c);
                    if (state > 2)
                        pStates->Set(gi + r, gj + c, state - 2);
                }
        }
}

// The whole table is written back, not just this element's cells, so a change made elsewhere while
// the dialog is open would be lost as well.
void CAssemblyMatrixDlg::RestoreStates() {
    if (pStates)
        *pStates = m_saved;
}

std::unique_ptr<CTeachingDialog> CreateAssemblyMatrixDlg(ElementVariant variant,
                                                         const TeachingDialogArgs& args) {
    // The classes stand in the order TRI3, TRI6, QU4, QU8, QU9, the same as in kPictures. The
    // arguments after the variant must match the public constructors.
    return TeachingVariants<CAssemblyMatrixDlg, CAssemblyMatrixDlgTri6, CAssemblyMatrixDlgQu4,
                            CAssemblyMatrixDlgQu8, CAssemblyMatrixDlgQu9>::Make(variant, args.problem,
                                                                                args.matrixStates,
                                                                                args.element,
                                                                                args.systemMatrix);
}
