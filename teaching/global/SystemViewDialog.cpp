/*
 * Keeps one cell cursor on the global-system grid and moves it by pad commands or by mouse clicks.
 * Pad arrows go through MoveBy, which checks the range, and clicks through a hit test; both end in
 * MoveTo, which repaints the old and new rectangles and refreshes the label. The cached cursor
 * rectangle depends on both the cell and the mode, so it is recomputed after either changes. The
 * constructor only sizes the grid and binds the commands; attaching the pad and computing the
 * first rectangle are left to SetupPad and ComputeCursorRect.
 */
#include "teaching/global/SystemViewDialog.h"

#include "core/FemBase.h"

namespace {

// The pictures of the pad, in the order of kPadIds.
constexpr int kPadPictures[] = {576, 564, 571, 575, 562, 569, 577, 567, 573};

}  // namespace

// The problem is dereferenced in the initialiser list, so it must not be null.
SystemViewDialog::SystemViewDialog(const platform::DialogTemplate& dialogTemplate,
                                   const TeachingCommands& commands, FEM_Base* problem, int firstColumn,
                                   QWidget* parent)
    : TeachingDialogBase(dialogTemplate, commands, parent),
      m_pProblem(problem),
      m_n(problem->nEquations),
      m_nM(problem->BandWidth()),
      m_nFirstColumn(firstColumn) {
    m_grid.SetSize(m_n, m_nM);
    OnCommand(kIdMagnifier, &SystemViewDialog::OnArrow00);
    OnCommand(kIdDownRight, &SystemViewDialog::OnArrow1_1);
    OnCommand(kIdUpLeft, &SystemViewDialog::OnArrow_11);
    OnCommand(kIdDownLeft, &SystemViewDialog::OnArrow_1_1);
    OnCommand(kIdLeft, &SystemViewDialog::OnArrow_10);
    OnCommand(kIdDown, &SystemViewDialog::OnArrow0_1);
    OnCommand(kIdUp, &SystemViewDialog::OnArrow01);
    OnCommand(kIdRight, &SystemViewDialog::OnArrow10);
    OnCommand(kIdUpRight, &SystemViewDialog::OnArrow11);
}

SystemViewDialog::~SystemViewDialog() = default;

void SystemViewDialog::SetupPad() {
    for (size_t k = 0; k < std::size(kPadIds); ++k) {
        m_pad[k].nBitmapId = kPadPictures[k];
        Attach(kPadIds[k], m_pad[k]);
        m_pad[k].LoadBitmaps();
    }
}

void SystemViewDialog::ComputeCursorRect() {
    m_cursorRect = m_nValueBox ? m_grid.ValueBoxRect(m_nCursorColumn, m_nCursorRow)
                               : m_grid.FrameRect(m_nCursorColumn, m_nCursorRow);
}

void SystemViewDialog::DrawCursor(CDrawContext& dc) {
    if (m_nValueBox)
        GlobalSystemGrid::DrawValueBox(dc, m_cursorRect, ValueText(m_nCursorColumn, m_nCursorRow));
    else
        GlobalSystemGrid::DrawCursorFrame(dc, m_cursorRect);
}

void SystemViewDialog::MoveTo(int column, int row) {
    Invalidate(m_cursorRect);
    m_nCursorColumn = column;
    m_nCursorRow = row;
    ComputeCursorRect();
    Invalidate(m_cursorRect);
    UpdateLabel();
}

void SystemViewDialog::MoveBy(int columnStep, int rowStep) {
    const int column = m_nCursorColumn + columnStep, row = m_nCursorRow + rowStep;
    // With n = 4 and a first column of 1, columns 1 to 6 and rows 1 to 4 are accepted; a diagonal
    // step that breaks either limit is refused whole.
    if (column < m_nFirstColumn || column > m_n + 2 || row < 1 || row > m_n) {
        Refuse();
        return;
    }
    MoveTo(column, row);
}

void SystemViewDialog::OnArrow00() {
    Invalidate(m_cursorRect);
    m_nValueBox = !m_nValueBox;
    // The box and the frame cover different areas, so both the old and the new rectangle are
    // invalidated.
    ComputeCursorRect();
    Invalidate(m_cursorRect);
}

void SystemViewDialog::OnLButtonDown(const QPoint& point) {
    int column = 0, row = 0;
    // The R column can be hit only when the arrows may enter it too.
    const auto areas = m_nFirstColumn == 0 ? GlobalSystemGrid::kAllColumns : GlobalSystemGrid::kColumns;
    if (MouseEnabled() && m_grid.HitTest(point, areas, column, row))
        MoveTo(column, row);
}

void SystemViewDialog::OnLButtonDblClk(const QPoint& point) {
    int column = 0, row = 0;
    const auto areas = m_nFirstColumn == 0 ? GlobalSystemGrid::kAllColumns : GlobalSystemGrid::kColumns;
    if (!MouseEnabled() || !m_grid.HitTest(point, areas, column, row))
        return;
    Invalidate(m_cursorRect);
    // The mode flips before MoveTo, so the rectangle computed there fits the new cell and the new
    // mode together.
    m_nValueBox = !m_nValueBox;
    MoveTo(column, row);
}
