/*
 * Draws the profile of the global equation system in a pane: a grid with one row per equation,
 * where grey cells hold a value, or a single column for the load vector. OnInitialUpdate caches
 * the problem, its size and its band width from the document, then calls OnUpdate, which chooses
 * the title and the marks from the pick mode and invalidates the surface. Painting runs from
 * paintEvent through the surface to OnDraw, which works on the cached values. OnInitialUpdate must
 * therefore run again when the document's problem or its size changes; OnUpdate alone refreshes
 * just the title and the marks.
 */
#include "shell/PerfilView.h"

#include <QPaintEvent>
#include <algorithm>
#include <cmath>

#include "core/FemBase.h"
#include "platform/StringTable.h"
#include "platform/qt/WindowSurface.h"
#include "shell/CalcFlow.h"
#include "shell/ViewDocument.h"

namespace {

// The title above, the drawing frame below it: a square of about 226 x 223 pixels at the dialog
// font's 6 x 13 base units.
constexpr platform::ControlTemplate kControls[] = {
    {CPerfilView::kTitleId, platform::ControlKind::Text, "", 5, 5, 151, 10,
     platform::kCenter | platform::kNoWrap},
    {CPerfilView::kDrawFrameId, platform::ControlKind::BlackFrame, "", 5, 18, 151, 137, platform::kHidden},
};
// The size leaves a margin of 5 dialog units around the controls: 5 + 151 + 5 = 161 across, and 18
// + 137 + 5 = 160 down. Change it together with the control rectangles above.
constexpr platform::DialogTemplate kTemplate{CPerfilView::kTemplateId, "", 161, 160, kControls,
                                             platform::kDialogChild};

// Both titles are numbers in the main program's string table, so these constants must follow any
// renumbering of its entries 91 and 92.
constexpr unsigned kTitleMatrix = 91;
constexpr unsigned kTitleVector = 92;

// Marks the teaching dialogs leave on a cell that holds a value.
bool MatrixMarkFilled(int mark) { return mark == 2 || mark == 3; }
// The vector test is narrower than the matrix one: a mark of 3 fills a matrix cell but leaves a
// vector cell blank.
bool VectorMarkFilled(int mark) { return mark == 2; }

}  // namespace

CPerfilView::CPerfilView(QWidget* parent) : platform::TemplateDialog(kTemplate, parent) {
    // A pane of the frame's splitter takes whatever size the splitter gives it.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // The surface is made before Create() because paintEvent and OnUpdate use m_surface without
    // testing it. The paint handler captures this, so the surface must not outlive the view.
    m_surface = std::make_unique<CWindowSurface>(this, FromQColor(palette().color(QPalette::Window)));
    m_surface->SetPaintHandler([this](CDrawContext& dc) { OnDraw(dc); });
    Create();
}

CPerfilView::~CPerfilView() = default;

// Reloads everything the drawing depends on. Without a document or a problem the sizes become 0
// and OnDraw paints nothing, so stale dimensions never meet a missing problem.
void CPerfilView::OnInitialUpdate() {
    m_pProblem = m_pDocument ? m_pDocument->GetProblem() : nullptr;
    if (m_pDocument) {
        // The assembly marks are the starting state. They have to be loaded here because OnUpdate
        // leaves the marks untouched while the pick mode is None.
        m_MatrixMarks = m_pDocument->MatrixAssemblyStates();
        m_VectorMarks = m_pDocument->VectorAssemblyStates();
    }
    if (!m_pProblem) {
        m_n = m_m = 0;
        m_bTransient = 0;
    } else {
        // A problem type above 0 counts as transient; such a problem gets neither a title nor a
        // profile.
        m_bTransient = m_pProblem->nProblemType > 0 ? 1 : 0;
        m_n = m_pProblem->nEquations;
        m_m = m_pProblem->BandWidth();
    }
    // Shown again for a steady problem that follows a transient one.
    ShowDlgItem(kTitleId, m_bTransient == 0);
    // Comes last, since OnUpdate reads the problem pointer and the transient flag set above.
    OnUpdate();
}

// Refreshes the title and the marks for the current step of the calculation, then asks for a
// repaint. Without a problem the title is cleared; for a transient one its text is left alone, as
// OnInitialUpdate has hidden the control.
void CPerfilView::OnUpdate() {
    using Mode = CViewDocument::PickMode;
    const Mode mode = m_pDocument ? m_pDocument->GetPickMode() : Mode::None;
    if (!m_pProblem)
        SetDlgItemText(kTitleId, "");
    else if (!m_bTransient)
        SetDlgItemText(kTitleId,
                       platform::LoadString(mode == Mode::ElementLoad ? kTitleVector : kTitleMatrix));

    if (m_pDocument) {
        // The two element steps show what has been assembled so far. From the boundary conditions
        // onwards the marks come from the condition states instead, for the matrix and the vector
        // alike.
        switch (mode) {
            case Mode::ElementStiffness:
            case Mode::ElementLoad:
                m_MatrixMarks = m_pDocument->MatrixAssemblyStates();
                m_VectorMarks = m_pDocument->VectorAssemblyStates();
                break;
            case Mode::BoundaryCondition:
            case Mode::SolutionShown:
            case Mode::Flux:
            case Mode::Reaction:
                m_MatrixMarks = m_pDocument->ConditionMatrixStates();
                m_VectorMarks = m_pDocument->ConditionVectorStates();
                break;
            // With no step active the marks last loaded stay, so the profile keeps showing the
            // state the user left.
            case Mode::None:
                break;
        }
    }
    // Nothing is drawn here: the new marks reach the screen when the surface next calls OnDraw.
    m_surface->Invalidate();
}

void CPerfilView::paintEvent(QPaintEvent* event) { m_surface->OnPaint(event); }

// Takes the drawing rectangle from the hidden frame control, which serves only to mark the place.
// It is read again at each paint, so it follows the control if that moves or changes size.
CPerfilView::Area CPerfilView::DrawArea() const {
    const QRect r = DlgItemRect(kDrawFrameId);
    // The far edges are computed as left + width because QRect::right() and bottom() give the last
    // pixel inside. With left 7 and width 226, R is 233 while right() would be 232, and W comes
    // back as the full 226.
    Area a{r.left(), r.top(), r.left() + r.width(), r.top() + r.height(), 0, 0};
    a.W = a.R - a.L;
    a.H = a.B - a.T;
    return a;
}

// Chooses between the two pictures and leaves the context as it found it. The guard on m_n also
// protects the drawing helpers, which all divide by it.
void CPerfilView::OnDraw(CDrawContext& dc) {
    // A system without equations has no cells to divide the frame into.
    if (!m_pProblem || m_bTransient || m_n < 1)
        return;
    // The helpers select their own pens and brushes and do not put the old ones back, so both are
    // saved here and restored after drawing.
    const DrawPen oldPen = dc.GetPen();
    const DrawBrush oldBrush = dc.GetBrush();
    const Area a = DrawArea();
    // The vector is shown just during the element load step; every other mode, and a view without
    // a document, shows the matrix.
    const bool vector = m_pDocument && m_pDocument->GetPickMode() == CViewDocument::PickMode::ElementLoad;
    if (vector)
        DrawVectorProfile(dc, a);
    else
        DrawMatrixProfile(dc, a);
    dc.SelectPen(oldPen);
    dc.SelectBrush(oldBrush);
}

// Tells whether the cell at row i and column j, both counted from 1, is painted. Before the
// solution the teaching marks decide; afterwards the stored coefficients do.
bool CPerfilView::MatrixCellFilled(int i, int j, bool solved) const {
    // The cast selects the const access to K, so painting reads the matrix without being able to
    // change it. The comparison is with exact zero, so a coefficient left tiny by rounding still
    // counts as filled.
    if (solved)
        return std::abs(static_cast<const CBandMatrix&>(m_pProblem->K)(i, j)) > 0.0;
    return MatrixMarkFilled(m_MatrixMarks(i, j));
}

// The order sets what stays visible: the grey cells go first, the grid over them, then the black
// diagonal and the red band limits, which run along grid lines and would be covered if drawn
// earlier.
void CPerfilView::DrawMatrixProfile(CDrawContext& dc, const Area& a) {
    DrawCells(dc, a);
    DrawGrid(dc, a);
    DrawDiagonal(dc, a);
    // Only a band narrower than the matrix has limits inside it.
    if (m_m >= 1 && m_m < m_n)
        DrawBandLimits(dc, a);
}

void CPerfilView::DrawCells(CDrawContext& dc, const Area& a) {
    // No document or no flow counts as not solved, and the marks are then used for the full n by n
    // square.
    const CCalcFlow* flow = m_pDocument ? m_pDocument->GetFlow() : nullptr;
    const bool solved = flow && flow->nSolved != 0;
    const int n = m_n;
    dc.SelectPen(m_GreyPen);
    dc.SelectBrush(m_GreyBrush);
    for (int i = 1; i <= n; ++i) {
        // K holds nothing outside its stored band, so a solved system is walked along the band only.
        const int first = solved ? std::max(1, i - m_m + 1) : 1;
        // With n = 10 and a band width of 3, row 5 runs from column 3 to 7, row 1 from 1 to 3 and
        // row 10 from 8 to 10; the max and min cut the band at the matrix edges.
        const int last = solved ? std::min(n, i + m_m - 1) : n;
        for (int j = first; j <= last; ++j) {
            if (!MatrixCellFilled(i, j, solved))
                continue;
            // Multiplying before dividing keeps the rounding from adding up. With W = 226 and n =
            // 4 the edges fall at 0, 56, 113, 169 and 226, so neighbours share an edge and the
            // last one meets the frame; dividing first would stop at 224.
            dc.Rectangle(a.L + (j - 1) * a.W / n, a.T + (i - 1) * a.H / n, a.L + j * a.W / n,
                         a.T + i * a.H / n);
        }
    }
}

void CPerfilView::DrawGrid(CDrawContext& dc, const Area& a) {
    const int n = m_n;
    dc.SelectPen(m_GreyPen);
    dc.MoveTo(a.L, a.T);
    dc.LineTo(a.R, a.T);
    dc.LineTo(a.R, a.B);
    dc.LineTo(a.L, a.B);
    dc.LineTo(a.L, a.T);
    // Just the n - 1 inner lines are drawn here, as the outline is already closed; a single
    // equation has none. The positions use the same formula as the cells, so the lines fall on the
    // cell edges.
    for (int k = 1; k < n; ++k) {
        const int y = a.T + k * a.H / n;
        dc.MoveTo(a.L, y);
        dc.LineTo(a.R, y);
        const int x = a.L + k * a.W / n;
        dc.MoveTo(x, a.T);
        dc.LineTo(x, a.B);
    }
}

// Draws a staircase along the lower left side of the diagonal cells, parting the diagonal and
// upper triangle from the cells below. With n = 3, in grid steps, it goes (0,1), (1,1), (1,2),
// (2,2), (2,3). With n = 1 the loop does not run and no line appears.
void CPerfilView::DrawDiagonal(CDrawContext& dc, const Area& a) {
    const int n = m_n;
    dc.SelectPen(m_BlackPen);
    dc.MoveTo(a.L, a.T + a.H / n);
    for (int k = 1; k < n; ++k) {
        const int x = a.L + k * a.W / n;
        dc.LineTo(x, a.T + k * a.H / n);
        dc.LineTo(x, a.T + (k + 1) * a.H / n);
    }
}

// Expects 1 <= m < n, which DrawMatrixProfile checks. Each staircase parts the band from a corner
// triangle whose cells lie outside it; with m equal to n there would be no such corner, and Y(n -
// m) would fall on the frame itself.
void CPerfilView::DrawBandLimits(CDrawContext& dc, const Area& a) {
    const int n = m_n;
    const int m = m_m;
    // X and Y turn a grid line number from 0 to n into pixels, with the same rounding as DrawGrid,
    // so the red lines cover grid lines exactly.
    auto X = [&](int k) { return a.L + k * a.W / n; };
    auto Y = [&](int k) { return a.T + k * a.H / n; };
    dc.SelectPen(m_RedPen);

    // Above the band: the staircase that leaves out the cells with j - i >= m.
    dc.MoveTo(X(m), a.T);
    dc.LineTo(X(m), Y(1));
    // With n = 5 and m = 2 the path is (2,0), (2,1), (3,1), (3,2), (4,2), (4,3), (5,3): row 1
    // loses columns 3 to 5, row 2 columns 4 and 5, row 3 column 5. With m = n - 1 the loop is
    // skipped and one corner cell is cut off.
    for (int k = 1; k <= n - m - 1; ++k) {
        dc.LineTo(X(m + k), Y(k));
        dc.LineTo(X(m + k), Y(k + 1));
    }
    dc.LineTo(a.R, Y(n - m));

    // Below it, the mirror image: the cells with i - j >= m.
    dc.MoveTo(a.L, Y(m));
    dc.LineTo(X(1), Y(m));
    // For the same n = 5 and m = 2 this path is (0,2), (1,2), (1,3), (2,3), (2,4), (3,4), (3,5).
    // At k = 1 the first LineTo repeats the point already reached and adds no length.
    for (int k = 1; k <= n - m - 1; ++k) {
        dc.LineTo(X(k), Y(m + k - 1));
        dc.LineTo(X(k), Y(m + k));
    }
    dc.LineTo(X(n - m), Y(n - 1));
    dc.LineTo(X(n - m), a.B);
}

// Draws the vector as one column of n cells, as wide as a matrix cell and centred in the frame,
// with the row heights of the matrix picture.
void CPerfilView::DrawVectorProfile(CDrawContext& dc, const Area& a) {
    const int n = m_n;
    const int w = a.W / n;
    // With L = 7, R = 233 and n = 4, w is 56, so the column runs from x = 92 to 148 around the
    // middle at 120.
    const int x0 = (a.L + a.R) / 2 - w / 2;
    const int x1 = x0 + w;
    dc.SelectPen(m_GreyPen);
    dc.SelectBrush(m_GreyBrush);
    for (int i = 1; i <= n; ++i) {
        if (VectorMarkFilled(m_VectorMarks(i)))
            dc.Rectangle(x0, a.T + (i - 1) * a.H / n, x1, a.T + i * a.H / n);
    }
    // The outline and the row lines follow the filled cells so that they stay on top; the loop
    // adds just the n - 1 inner lines.
    dc.MoveTo(x0, a.T);
    dc.LineTo(x1, a.T);
    dc.LineTo(x1, a.B);
    dc.LineTo(x0, a.B);
    dc.LineTo(x0, a.T);
    for (int k = 1; k < n; ++k) {
        const int y = a.T + k * a.H / n;
        dc.MoveTo(x0, y);
        dc.LineTo(x1, y);
    }
}
