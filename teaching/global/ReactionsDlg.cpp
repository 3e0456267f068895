/*
 * Sets out the reactions equation of a solved system for one node and, in example mode, walks
 * through that node's reactions. Opening the dialog takes the four areas from hidden frame
 * controls; painting and the value texts then read the matrix and vectors through stored pointers,
 * so those objects must outlive the dialog. The formula check box is the one state that painting,
 * label, pad and mouse all consult. OK advances a step counter, and the blue frame is derived from
 * that counter at each paint instead of being stored.
 */
#include "teaching/global/ReactionsDlg.h"

#include "core/BandMatrix.h"
#include "core/ElementLookup.h"
#include "core/FemBase.h"
#include "platform/StringTable.h"
#include "platform/qt/Bitmaps.h"
#include "platform/qt/HelpContexts.h"
#include "teaching/common/TeachingTexts.h"
#include "teaching/common/TeachingVariants.h"
#include "teaching/global/NodeInfoDlg.h"
#include "teaching/global/ReactionsPicture.h"

namespace {

using platform::ControlKind;
using D = CReactionsDlg;

// The hidden frames of R, K*, u and f* share top 13 and height 193. That keeps equal rows level
// across the areas and lets MarkerRect take its vertical position from u alone, so change all four
// together.
constexpr platform::ControlTemplate kControls[] = {
    {platform::IDOK, ControlKind::OwnerDrawButton, "Ok", 283, 8, 50, 14},
    {platform::IDCANCEL, ControlKind::OwnerDrawButton, "Cancelar", 283, 26, 50, 14},
    {platform::kIdHelp, ControlKind::OwnerDrawButton, "Ayuda", 283, 44, 50, 14},
    {D::kIdNodeInfo, ControlKind::OwnerDrawButton, "Num.", 283, 62, 50, 14},
    {D::kIdUpLeft, ControlKind::OwnerDrawButton, "RV_11", 283, 143, 16, 15},
    {D::kIdUp, ControlKind::OwnerDrawButton, "RV01", 300, 143, 16, 15},
    {D::kIdUpRight, ControlKind::OwnerDrawButton, "RV11", 317, 143, 16, 15},
    {D::kIdLeft, ControlKind::OwnerDrawButton, "RV_10", 283, 159, 16, 15},
    {D::kIdMagnifier, ControlKind::OwnerDrawButton, "RV00", 300, 159, 16, 15},
    {D::kIdRight, ControlKind::OwnerDrawButton, "RV10", 317, 159, 16, 15},
    {D::kIdDownLeft, ControlKind::OwnerDrawButton, "RV_1_1", 283, 175, 16, 15},
    {D::kIdDown, ControlKind::OwnerDrawButton, "RV0_1", 300, 175, 16, 15},
    {D::kIdDownRight, ControlKind::OwnerDrawButton, "RV1_1", 317, 175, 16, 15},
    {D::kIdFormula, ControlKind::CheckBox, "Fórmula", 283, 196, 51, 10},
    {D::kIdColumnR, ControlKind::BlackFrame, "", 7, 13, 14, 193, platform::kHidden},
    {D::kIdMatrix, ControlKind::BlackFrame, "", 33, 13, 181, 193, platform::kHidden},
    {D::kIdColumnU, ControlKind::BlackFrame, "", 227, 13, 14, 193, platform::kHidden},
    {D::kIdColumnF, ControlKind::BlackFrame, "", 254, 13, 14, 193, platform::kHidden},
    {D::kIdLabel, ControlKind::Text, "Grados de libertad: ", 34, 4, 181, 8, platform::kCentre},
    {D::kIdRepaintArea, ControlKind::BlackFrame, "", 0, 2, 273, 215, platform::kHidden},
};
constexpr platform::DialogTemplate kTemplate{D::kTemplateId, "Cálculo de reacciones", 339, 218, kControls};
const platform::HelpContext kTemplateHelp{platform::HelpProgram::Quorl, kTemplate};

constexpr unsigned kCaption = 47;         // "Cálculo de reacciones - Nodo %d"
constexpr unsigned kLabelText = 48;       // "Grados de libertad: "
constexpr unsigned kCancelQuestion = 87;  // "Está seguro de que quiere abandonar el cálculo de las ..."
constexpr COLORREF kBlue = RGB(0, 0, 255);

}  // namespace

CReactionsDlg::CReactionsDlg(FEM_Base* problem, int node, const CBandMatrix* KStar, const CVector* fStar,
                             const CVector* reactions, QWidget* parent)
    : SystemViewDialog(kTemplate, TeachingCommands{platform::IDOK, 0, kCancelQuestion}, problem, 0, parent),
      bExample(ExampleMode() ? 1 : 0),
      m_nDofNode(problem->nDofNode),
      m_nNode(node),
      m_pKStar(KStar),
      m_pFStar(fStar),
      m_pReactions(reactions),
      m_shown(*problem),
      m_pNodeInfo(std::make_unique<CNodeInfoDlg>(node, problem, this)) {
    teaching::RegisterReactionsPicture();
    OnCommand(kIdFormula, &CReactionsDlg::OnFormula);
    OnCommand(kIdNodeInfo, &CReactionsDlg::OnNodeInfo);
}

// Defined here because the header only forward-declares CNodeInfoDlg, and destroying the
// unique_ptr needs the complete type.
CReactionsDlg::~CReactionsDlg() = default;

int CReactionsDlg::FindNodeEntry() { return PrescribedEntry(*m_pProblem, m_nNode); }

bool CReactionsDlg::OnInitDialog() {
    SystemViewDialog::OnInitDialog();
    SetupCommandButton(m_ok, platform::IDOK, bExample ? teaching::kBmpNextStep : teaching::kBmpAccept);
    if (!bExample)
        EnableDlgItem(platform::IDOK, false);
    SetupCommandButton(m_cancel, platform::IDCANCEL, teaching::kBmpCancel);
    SetupCommandButton(m_help, platform::kIdHelp, teaching::kBmpHelp);
    SetupCommandButton(m_nodeInfo, kIdNodeInfo, teaching::kBmpNumbers);
    SetupPad();
    const auto area = [this](int id) { return FromQRect(DlgItemRect(id)); };
    m_grid.LayoutAreas(area(kIdMatrix), area(kIdColumnU), area(kIdColumnF), area(kIdColumnR));
    ComputeCursorRect();
    SetWindowText(teaching::LoadFilled(kCaption, "%d", m_nNode));
    UpdateLabel();
    // Created while the dialog opens, since OnNodeInfo does no more than show the window.
    m_pNodeInfo->Create();
    return true;
}

// --- Painting -----------------------------------------------------------------------------------------

bool CReactionsDlg::FormulaShown() const { return IsDlgButtonChecked(kIdFormula) == 1; }

void CReactionsDlg::OnDraw(CDrawContext& dc) {
    if (FormulaShown()) {
        const QImage picture = platform::LoadBitmap(kFormulaPicture);
        // Only the height is centred: a 315-pixel picture in a 321-pixel column starts 3 pixels
        // below its top. The left edge stays at the R column, from which the picture's ink width
        // was planned. SRCAND keeps the dialog's face wherever the picture is white.
        const PixelRect& r = m_grid.ColumnAreaR();
        dc.BitBlt(r.left, r.top + (r.Height() - picture.height()) / 2, picture.width(), picture.height(),
                  picture, 0, 0, SRCAND);
        return;
    }
    DrawGrid(dc);
}

void CReactionsDlg::DrawGrid(CDrawContext& dc) {
    const CBandMatrix& KStar = *m_pKStar;
    const DrawBrush grey = DrawBrush::Solid(GlobalSystemGrid::kGrey);
    // Fills come first so that the lines, staircase, band outline, cursor and marker drawn
    // afterwards are not covered by them.
    m_grid.FillCells(
        dc,
        [&](int i, int j, DrawBrush& brush) {
            brush = grey;
            return m_shown.Cell(KStar, i, j) != 0.0;
        },
        [&](int column, int i, DrawBrush& brush) {
            brush = grey;
            const CVector& v = column == GlobalSystemGrid::kColumnR ? *m_pReactions
                               : column == m_grid.ColumnU()         ? m_pProblem->vU
                                                                    : *m_pFStar;
            // The count is tested before the element is read, so a vector with fewer entries than
            // the grid has rows leaves the remaining cells unfilled.
            return i <= v.Count() && v(i) != 0.0;
        });
    m_grid.DrawLines(dc);
    m_grid.DrawStaircase(dc);
    m_grid.DrawBandOutline(dc);
    DrawCursor(dc);
    const PixelRect marker = MarkerRect();
    if (!marker.IsEmpty()) {
        const DrawPen oldPen = dc.SelectPen(DrawPen{PS_SOLID, 0, kBlue});
        // The null brush makes Rectangle draw just the outline, so the grey cells of the framed
        // row stay visible.
        const DrawBrush oldBrush = dc.SelectBrush(DrawBrush::Null());
        dc.Rectangle(marker.left, marker.top, marker.right, marker.bottom);
        dc.SelectBrush(oldBrush);
        dc.SelectPen(oldPen);
    }
}

// Derives the frame from the step counter. It is empty in exercise mode, before the first step (0)
// and after the last (m_n + 1); the same test keeps m_n from being zero in the divisions.
// Multiplying before dividing stops rounding from building up down the column: with a height of
// 300 and 7 rows, row 3 runs from 600 / 7 = 85 to 900 / 7 = 128, then grows one pixel each way.
// The long long height keeps the product from overflowing int.
PixelRect CReactionsDlg::MarkerRect() const {
    const int k = m_nReactionStep;
    if (!bExample || k < 1 || k > m_n)
        return {};
    const PixelRect& u = m_grid.ColumnAreaU();
    const long long h = u.Height();
    return {m_grid.ColumnAreaR().left - 1, u.top + static_cast<int>((k - 1) * h / m_n) - 1,
            m_grid.ColumnAreaF().right + 1, u.top + static_cast<int>(k * h / m_n) + 1};
}

std::string CReactionsDlg::ValueText(int column, int row) const {
    if (column == GlobalSystemGrid::kColumnR)
        return GlobalSystemGrid::EntryValueText("R", row, (*m_pReactions)(row));
    if (column == m_grid.ColumnU())
        return GlobalSystemGrid::EntryValueText("u", row, m_pProblem->vU(row));
    if (column == m_grid.ColumnF())
        return GlobalSystemGrid::EntryValueText("f", row, (*m_pFStar)(row));
    // Uses the same m_shown.Cell that DrawGrid tests, so the number read here agrees with whether
    // the cell is filled.
    return GlobalSystemGrid::MatrixValueText(row, column, m_shown.Cell(*m_pKStar, row, column));
}

void CReactionsDlg::UpdateLabel() {
    if (FormulaShown()) {
        SetDlgItemText(kIdLabel, "");
        return;
    }
    const int column = CursorColumn(), row = CursorRow();
    std::string text = platform::LoadString(kLabelText) + teaching::FormatInt("%d", row);
    // A cell of the matrix is named by row and column, such as "3, 5"; on R, u or f* the row alone
    // is shown.
    if (column >= 1 && column <= m_n)
        text += ", " + teaching::FormatInt("%d", column);
    SetDlgItemText(kIdLabel, text);
}

bool CReactionsDlg::MouseEnabled() const { return !FormulaShown(); }

// --- Commands -----------------------------------------------------------------------------------------

void CReactionsDlg::OnFormula() {
    const bool formula = FormulaShown();
    for (int id : kPadIds) EnableDlgItem(id, !formula);
    UpdateLabel();
    // The repaint frame surrounds the label and all four areas, so the grid is fully erased when
    // the picture replaces it, and the other way round.
    Invalidate(FromQRect(DlgItemRect(kIdRepaintArea)));
}

void CReactionsDlg::OnNodeInfo() { m_pNodeInfo->show(); }

// Equations are numbered node by node, so node n owns (n - 1) * m_nDofNode + 1 up to n *
// m_nDofNode: node 4 with 2 degrees of freedom owns 7 and 8. The range checks come first because k
// may have run past the end of the vector.
bool CReactionsDlg::IsShownReaction(int k) const {
    if (k < 1 || k > m_n || k > m_pReactions->Count())
        return false;
    for (int d = 1; d <= m_nDofNode; ++d)
        if (k == (m_nNode - 1) * m_nDofNode + d)
            return (*m_pReactions)(k) != 0.0;
    return false;
}

// Moves to the next reaction worth showing, or leaves the counter at m_n + 1 and returns false.
// The old frame is taken before the counter moves, because MarkerRect could not give it
// afterwards. Advancing before testing keeps the current reaction from being found again. If a
// node owns equations 7 and 8 and only 8 has a reaction, the first call goes from 0 to 8 and the
// second runs off the end, which also removes the frame.
bool CReactionsDlg::NextReaction() {
    const PixelRect before = MarkerRect();
    do {
        ++m_nReactionStep;
    } while (m_nReactionStep <= m_n && !IsShownReaction(m_nReactionStep));
    if (!before.IsEmpty())
        Invalidate(before.Inflated(1, 1));
    if (m_nReactionStep > m_n)
        return false;
    Invalidate(MarkerRect().Inflated(1, 1));
    return true;
}

// Running out of reactions does not close the dialog; it changes the button, and the press after
// that accepts. A node with one nonzero reaction takes three presses (frame, check mark, close),
// and a node with none takes two.
void CReactionsDlg::OnOkButton() {
    if (!bExample || m_bFinished) {
        EndDialog(platform::IDOK);
        return;
    }
    if (!NextReaction()) {
        SetButtonLook(m_ok, teaching::kBmpAccept);
        m_bFinished = 1;
    }
}

std::unique_ptr<CTeachingDialog> CreateReactionsDlg(ElementVariant variant, const TeachingDialogArgs& args) {
    // The constructor dereferences the problem, and painting dereferences the matrix and both
    // vectors without further tests, so a missing one must be refused here. Callers have to handle
    // the null result.
    if (!args.problem || !args.systemMatrix || !args.loadVector || !args.reactions)
        return nullptr;
    return TeachingVariants<CReactionsDlg>::Make(variant, args.problem, args.node, args.systemMatrix,
                                                 args.loadVector, args.reactions, args.parent);
}
