/*
 * Displays the problem's global system as a grid of grey cells with a movable cell cursor.
 * OnInitDialog measures hidden controls to lay out m_grid, OnDraw paints from the problem's K, vU
 * and vF, and ValueText gives the number for the cursor cell from the same data. Matrix values
 * pass through ShownK in both places, so the pattern and the text agree.
 */
#include "teaching/global/GlobalSystemDlg.h"

#include "core/Assembly.h"
#include "core/BandMatrix.h"
#include "core/FemBase.h"
#include "platform/StringTable.h"
#include "platform/qt/HelpContexts.h"
#include "teaching/common/TeachingTexts.h"
#include "teaching/common/TeachingVariants.h"
#include "teaching/global/SolvedSystemDlg.h"

namespace {

using platform::ControlKind;
using D = CGlobalSystemDlg;

constexpr platform::ControlTemplate kControls[] = {
    {platform::IDOK, ControlKind::OwnerDrawButton, "Ok", 283, 13, 50, 14},
    {platform::kIdHelp, ControlKind::OwnerDrawButton, "Ayuda", 283, 31, 50, 14},
    {D::kIdInfo, ControlKind::OwnerDrawButton, "Info.", 283, 61, 50, 14},
    {D::kIdUpLeft, ControlKind::OwnerDrawButton, "RV_11", 283, 143, 16, 15},
    {D::kIdUp, ControlKind::OwnerDrawButton, "RV01", 300, 143, 16, 15},
    {D::kIdUpRight, ControlKind::OwnerDrawButton, "RV11", 317, 143, 16, 15},
    {D::kIdLeft, ControlKind::OwnerDrawButton, "RV_10", 283, 159, 16, 15},
    {D::kIdMagnifier, ControlKind::OwnerDrawButton, "RV00", 300, 159, 16, 15},
    {D::kIdRight, ControlKind::OwnerDrawButton, "RV10", 317, 159, 16, 15},
    {D::kIdDownLeft, ControlKind::OwnerDrawButton, "RV_1_1", 283, 175, 16, 15},
    {D::kIdDown, ControlKind::OwnerDrawButton, "RV0_1", 300, 175, 16, 15},
    {D::kIdDownRight, ControlKind::OwnerDrawButton, "RV1_1", 317, 175, 16, 15},
    {D::kIdSquare, ControlKind::GroupBox, "", 9, 12, 192, 175, platform::kHidden},
    {D::kIdLabel, ControlKind::Text, "", 15, 5, 185, 8, platform::kCentre},
    {D::kIdSpace, ControlKind::GreyFrame, "", 0, 2, 273, 200, platform::kHidden},
};
constexpr platform::DialogTemplate kTemplate{D::kTemplateId, "Sistema lineal global", 339, 202, kControls};
const platform::HelpContext kTemplateHelp{platform::HelpProgram::Quorl, kTemplate};

constexpr unsigned kLabelText = 33;  // "Numeración global: "

}  // namespace

// A null problem is accepted here with an empty CShownSystem, but drawing and reading values
// dereference m_pProblem; CreateGlobalSystemDlg therefore refuses a null one first.
CGlobalSystemDlg::CGlobalSystemDlg(FEM_Base* problem, QWidget* parent)
    : SystemViewDialog(kTemplate, TeachingCommands{platform::IDOK, 0, 0}, problem, 1, parent),
      m_shown(problem ? CShownSystem(*problem) : CShownSystem()) {
    OnCommand(kIdInfo, &CGlobalSystemDlg::OnInfo);
}

double CGlobalSystemDlg::ShownK(int i, int j) const { return m_shown.Cell(m_pProblem->K, i, j); }

CGlobalSystemDlg::~CGlobalSystemDlg() = default;

bool CGlobalSystemDlg::OnInitDialog() {
    SystemViewDialog::OnInitDialog();
    SetupCommandButton(m_ok, platform::IDOK, teaching::kBmpAccept);
    SetupCommandButton(m_help, platform::kIdHelp, teaching::kBmpHelp);
    SetupCommandButton(m_info, kIdInfo, teaching::kBmpInfo);
    SetupPad();
    const PixelRect square = FromQRect(DlgItemRect(kIdSquare));
    const PixelRect space = FromQRect(DlgItemRect(kIdSpace));
    // Only the height of the square control is used, as the side of the matrix; its template width
    // of 192 against a height of 175 has no effect. The right edge of the space control limits the
    // room for the u and f columns. The layout comes before the cursor rectangle, which depends on
    // it.
    m_grid.LayoutSquare(DrawWindow()->GetClientRect().Height(), square.Height(), space.right);
    ComputeCursorRect();
    UpdateLabel();
    return true;
}

void CGlobalSystemDlg::OnDraw(CDrawContext& dc) {
    const CVector& u = m_pProblem->vU;
    const CVector& f = m_pProblem->vF;
    const DrawBrush grey = DrawBrush::Solid(GlobalSystemGrid::kGrey);
    // The fills come first because the lines, the staircase and the band outline must lie over
    // them; the cursor is last, on top of everything.
    m_grid.FillCells(
        dc,
        [&](int i, int j, DrawBrush& brush) {
            brush = grey;
            return ShownK(i, j) != 0.0;
        },
        [&](int column, int i, DrawBrush& brush) {
            brush = grey;
            const CVector& v = column == m_grid.ColumnU() ? u : f;
            // The count is tested before the value is read, so entries past the end of a shorter
            // vector stay empty.
            return i <= v.Count() && v(i) != 0.0;
        });
    m_grid.DrawLines(dc);
    m_grid.DrawStaircase(dc);
    m_grid.DrawBandOutline(dc);
    DrawCursor(dc);
}

std::string CGlobalSystemDlg::ValueText(int column, int row) const {
    if (column == m_grid.ColumnU())
        return GlobalSystemGrid::EntryValueText("u", row, m_pProblem->vU(row));
    if (column == m_grid.ColumnF())
        return GlobalSystemGrid::EntryValueText("f", row, m_pProblem->vF(row));
    // The cursor speaks of column then row, the matrix of row then column, so the two arguments
    // change places here.
    return GlobalSystemGrid::MatrixValueText(row, column, ShownK(row, column));
}

void CGlobalSystemDlg::UpdateLabel() {
    // The columns beside the matrix have numbers beyond m_n and are labelled as the last one: with
    // m_n = 12, a cursor column of 13 shows 12.
    const int column = CursorColumn() > m_n ? m_n : CursorColumn();
    SetDlgItemText(kIdLabel, platform::LoadString(kLabelText) + teaching::FormatInt("%d", column));
}

void CGlobalSystemDlg::OnInfo() {
    // The dialog can live on the stack because DoModal returns only after it has closed.
    CSolvedSystemDlg info(m_pProblem, this);
    info.DoModal();
}

std::unique_ptr<CTeachingDialog> CreateGlobalSystemDlg(ElementVariant variant,
                                                       const TeachingDialogArgs& args) {
    if (!args.problem)
        return nullptr;
    // One class serves this family, and the element number is not needed because the view covers
    // the whole system.
    return TeachingVariants<CGlobalSystemDlg>::Make(variant, args.problem, args.parent);
}
