#include "shell/ui/PerfilView.h"

#include <QPaintEvent>
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Assembly.h"
#include "core/FemBase.h"
#include "platform/StringTable.h"
#include "platform/qt/HelpContexts.h"
#include "platform/qt/WindowSurface.h"
#include "shell/model/CalcFlow.h"
#include "shell/model/ViewDocument.h"

namespace {

// The title above, the drawing frame below it: a square of about 226 x 223 pixels at the dialog
// font's 6 x 13 base units.
constexpr platform::ControlTemplate kControls[] = {
    {CPerfilView::kTitleId, platform::ControlKind::Text, "", 5, 5, 151, 10,
     platform::kCentre | platform::kNoWrap},
    {CPerfilView::kDrawFrameId, platform::ControlKind::BlackFrame, "", 5, 18, 151, 137, platform::kHidden},
};
constexpr platform::DialogTemplate kTemplate{CPerfilView::kTemplateId, "", 161, 160, kControls,
                                             platform::kDialogChild};
const platform::HelpContext kTemplateHelp{platform::HelpProgram::Quorl, kTemplate};

constexpr unsigned kTitleMatrix = 91;
constexpr unsigned kTitleVector = 92;

// Marks the teaching dialogs leave on a cell that holds a value.
bool MatrixMarkFilled(int mark) { return mark == 2 || mark == 3; }
bool VectorMarkFilled(int mark) { return mark == 2; }

bool SameMarks(const CStateTable& a, const CStateTable& b) { return a == b; }
bool SameMarks(const CIntVectorHandle& a, const CIntVectorHandle& b) {
    if (a.Count() != b.Count())
        return false;
    for (int i = 1; i <= a.Count(); ++i)
        if (a(i) != b(i))
            return false;
    return true;
}

}  // namespace

CPerfilView::CPerfilView(QWidget* parent) : platform::TemplateDialog(kTemplate, parent) {
    // A pane of the frame's splitter takes whatever size the splitter gives it.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    m_surface = std::make_unique<CWindowSurface>(this, FromQColor(palette().color(QPalette::Window)));
    m_surface->SetPaintHandler([this](CDrawContext& dc) { PaintProfile(dc); });
    Create();
}

CPerfilView::~CPerfilView() = default;

void CPerfilView::OnInitialUpdate() {
    m_pProblem = m_pDocument ? m_pDocument->GetProblem() : nullptr;
    if (m_pDocument) {
        m_MatrixMarks = m_pDocument->MatrixAssemblyStates();
        m_VectorMarks = m_pDocument->VectorAssemblyStates();
    }
    if (!m_pProblem) {
        m_n = m_m = 0;
        m_bTransient = 0;
    } else {
        m_bTransient = m_pProblem->nProblemType > 0 ? 1 : 0;
        m_n = m_pProblem->nEquations;
        m_m = m_pProblem->BandWidth();
    }
    // Shown again for a steady problem that follows a transient one.
    ShowDlgItem(kTitleId, m_bTransient == 0);
    // Another problem (perhaps at the same address) is drawn afresh.
    m_bPictureCurrent = false;
    m_pMeasured = nullptr;
    OnUpdate();
}

void CPerfilView::OnUpdate() {
    using Mode = CViewDocument::PickMode;
    const Mode mode = m_pDocument ? m_pDocument->GetPickMode() : Mode::None;
    if (!m_pProblem)
        SetDlgItemText(kTitleId, "");
    else if (!m_bTransient)
        SetDlgItemText(kTitleId,
                       platform::LoadString(mode == Mode::ElementLoad ? kTitleVector : kTitleMatrix));

    // The picture is drawn again only when something it shows changed: the document updates every
    // view at each step (three times as a problem opens), most often for another view's sake.
    bool changed = !m_bPictureCurrent;
    auto take = [&changed](auto& copy, const auto& table) {
        if (!SameMarks(copy, table)) {
            copy = table;
            changed = true;
        }
    };
    if (m_pDocument) {
        switch (mode) {
            case Mode::ElementStiffness:
            case Mode::ElementLoad:
                take(m_MatrixMarks, m_pDocument->MatrixAssemblyStates());
                take(m_VectorMarks, m_pDocument->VectorAssemblyStates());
                break;
            case Mode::BoundaryCondition:
            case Mode::SolutionShown:
            case Mode::Flux:
            case Mode::Reaction:
                take(m_MatrixMarks, m_pDocument->ConditionMatrixStates());
                take(m_VectorMarks, m_pDocument->ConditionVectorStates());
                break;
            case Mode::None:
                break;
        }
    }
    const CCalcFlow* flow = m_pDocument ? m_pDocument->GetFlow() : nullptr;
    const Shown shown{
        m_pProblem, m_bTransient, m_n, m_m, mode == Mode::ElementLoad, flow && flow->nSolved != 0};
    changed = changed || !(shown == m_shown);
    m_shown = shown;
    m_bPictureCurrent = true;
    if (changed) {
        m_picture = QImage();
        m_surface->Invalidate();
    }
}

void CPerfilView::paintEvent(QPaintEvent* event) { m_surface->OnPaint(event); }

CPerfilView::Area CPerfilView::DrawArea() const {
    const QRect r = DlgItemRect(kDrawFrameId);
    Area a{r.left(), r.top(), r.left() + r.width(), r.top() + r.height(), 0, 0};
    a.W = a.R - a.L;
    a.H = a.B - a.T;
    return a;
}

void CPerfilView::OnDraw(CDrawContext& dc) {
    // A system without equations has no cells to divide the frame into.
    if (!m_pProblem || m_bTransient || m_n < 1)
        return;
    DrawProfile(dc, DrawArea());
}

void CPerfilView::DrawProfile(CDrawContext& dc, const Area& a) {
    const DrawPen oldPen = dc.GetPen();
    const DrawBrush oldBrush = dc.GetBrush();
    const bool vector = m_pDocument && m_pDocument->GetPickMode() == CViewDocument::PickMode::ElementLoad;
    if (vector)
        DrawVectorProfile(dc, a);
    else
        DrawMatrixProfile(dc, a);
    dc.SelectPen(oldPen);
    dc.SelectBrush(oldBrush);
}

void CPerfilView::PaintProfile(CDrawContext& dc) {
    if (!m_pProblem || m_bTransient || m_n < 1)
        return;
    // The profile is drawn once per change of what it shows and kept: the pane is resized while the
    // frame settles at open, and the frame's picture does not depend on the pane's size.
    const Area a = DrawArea();
    const QRect area(a.L, a.T, a.W + 1, a.H + 1);
    if (area.width() < 1 || area.height() < 1)
        return;
    if (m_picture.isNull() || m_pictureArea != area) {
        m_picture = QImage(area.size(), QImage::Format_RGB32);
        m_picture.fill(ToQColor(m_surface->Background()));
        CDrawContext picture(m_picture);
        DrawProfile(picture, Area{0, 0, a.W, a.H, a.W, a.H});
        ++m_nProfileDrawings;
        m_pictureArea = area;
    }
    dc.BitBlt(area.left(), area.top(), area.width(), area.height(), m_picture, 0, 0, SRCCOPY);
}

void CPerfilView::DrawMatrixProfile(CDrawContext& dc, const Area& a) {
    DrawCells(dc, a);
    DrawGrid(dc, a);
    DrawDiagonal(dc, a);
    // Only a band narrower than the matrix has limits inside it.
    if (m_m >= 1 && m_m < m_n)
        DrawBandLimits(dc, a);
}

namespace {

// The points of a path of horizontal and vertical segments, with the runs that go on in the same
// direction joined into one segment and the empty ones left out. A one-pixel line leaves out its
// last pixel, so the joined path covers exactly the pixels of the segments it replaces; a matrix
// of more rows than the frame has pixels thus draws a few hundred segments, not 2n.
class AxisPath {
public:
    explicit AxisPath(QPoint start) { m_points.push_back(start); }
    void LineTo(int x, int y) {
        const QPoint to(x, y);
        const QPoint last = m_points.back();
        if (to == last)
            return;
        if (m_points.size() >= 2) {
            const QPoint before = m_points[m_points.size() - 2];
            const bool sameLine = (before.x() == last.x() && last.x() == to.x()) ||
                                  (before.y() == last.y() && last.y() == to.y());
            const bool sameWay = (last.x() - before.x()) * (to.x() - last.x()) >= 0 &&
                                 (last.y() - before.y()) * (to.y() - last.y()) >= 0;
            if (sameLine && sameWay) {
                m_points.back() = to;
                return;
            }
        }
        m_points.push_back(to);
    }
    void Draw(CDrawContext& dc) const {
        dc.MoveTo(m_points.front().x(), m_points.front().y());
        for (size_t k = 1; k < m_points.size(); ++k) dc.LineTo(m_points[k].x(), m_points[k].y());
    }

private:
    std::vector<QPoint> m_points;
};

}  // namespace

void CPerfilView::DrawCells(CDrawContext& dc, const Area& a) {
    const int n = m_n;
    // A cell shows only when it is at least two pixels each way (a thinner rectangle draws nothing);
    // with as many rows or columns as the frame has pixels no cell is, and the grid covers the frame.
    if (a.W <= n || a.H <= n)
        return;
    const CCalcFlow* flow = m_pDocument ? m_pDocument->GetFlow() : nullptr;
    const bool solved = flow && flow->nSolved != 0;
    dc.SelectPen(m_GreyPen);
    dc.SelectBrush(m_GreyBrush);
    auto fill = [&](int i, int j) {
        dc.Rectangle(a.L + (j - 1) * a.W / n, a.T + (i - 1) * a.H / n, a.L + j * a.W / n, a.T + i * a.H / n);
    };
    if (!solved) {
        // Only the cells the table stores can hold a mark.
        m_MatrixMarks.ForEachNonZero([&](int i, int j, int mark) {
            if (i <= n && j <= n && MatrixMarkFilled(mark))
                fill(i, j);
        });
        return;
    }
    // A cell whose value is only the rounding of its terms' sum holds no coupling: it is left empty,
    // as the teaching dialogs show it as 0.
    if (m_pMeasured != m_pProblem) {
        m_shownCells = CShownSystem(*m_pProblem);
        m_pMeasured = m_pProblem;
    }
    // K holds nothing outside its stored band: its diagonals are walked, the ones known to be zero
    // skipped unread.
    const CBandMatrix& K = m_pProblem->K;
    const int size = std::min(n, K.Dimension());
    const int diagonals = std::min(m_m, K.Diagonals());
    for (int d = 0; d < diagonals; ++d) {
        const double* diagonal = K.Diagonal(d);
        if (!diagonal || K.DiagonalKnownZero(d))
            continue;
        for (int i = 1; i + d <= size; ++i)
            if (m_shownCells.Value(diagonal[i - 1], i, i + d) != 0.0) {
                fill(i, i + d);
                if (d != 0)
                    fill(i + d, i);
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
    // Lines closer than a pixel fall on the same pixels: each pixel row or column is drawn once.
    int lastY = a.T, lastX = a.L;
    for (int k = 1; k < n; ++k) {
        const int y = a.T + k * a.H / n;
        if (y != lastY) {
            dc.MoveTo(a.L, y);
            dc.LineTo(a.R, y);
            lastY = y;
        }
        const int x = a.L + k * a.W / n;
        if (x != lastX) {
            dc.MoveTo(x, a.T);
            dc.LineTo(x, a.B);
            lastX = x;
        }
    }
}

void CPerfilView::DrawDiagonal(CDrawContext& dc, const Area& a) {
    const int n = m_n;
    dc.SelectPen(m_BlackPen);
    AxisPath path(QPoint(a.L, a.T + a.H / n));
    for (int k = 1; k < n; ++k) {
        const int x = a.L + k * a.W / n;
        path.LineTo(x, a.T + k * a.H / n);
        path.LineTo(x, a.T + (k + 1) * a.H / n);
    }
    path.Draw(dc);
}

void CPerfilView::DrawBandLimits(CDrawContext& dc, const Area& a) {
    const int n = m_n;
    const int m = m_m;
    auto X = [&](int k) { return a.L + k * a.W / n; };
    auto Y = [&](int k) { return a.T + k * a.H / n; };
    dc.SelectPen(m_RedPen);

    // Above the band: the staircase that leaves out the cells with j - i >= m.
    AxisPath upper(QPoint(X(m), a.T));
    upper.LineTo(X(m), Y(1));
    for (int k = 1; k <= n - m - 1; ++k) {
        upper.LineTo(X(m + k), Y(k));
        upper.LineTo(X(m + k), Y(k + 1));
    }
    upper.LineTo(a.R, Y(n - m));
    upper.Draw(dc);

    // Below it, the mirror image: the cells with i - j >= m.
    AxisPath lower(QPoint(a.L, Y(m)));
    lower.LineTo(X(1), Y(m));
    for (int k = 1; k <= n - m - 1; ++k) {
        lower.LineTo(X(k), Y(m + k - 1));
        lower.LineTo(X(k), Y(m + k));
    }
    lower.LineTo(X(n - m), Y(n - 1));
    lower.LineTo(X(n - m), a.B);
    lower.Draw(dc);
}

void CPerfilView::DrawVectorProfile(CDrawContext& dc, const Area& a) {
    const int n = m_n;
    const int w = a.W / n;
    const int x0 = (a.L + a.R) / 2 - w / 2;
    const int x1 = x0 + w;
    dc.SelectPen(m_GreyPen);
    dc.SelectBrush(m_GreyBrush);
    // As for the matrix: entries under two pixels each way draw nothing.
    if (w > 1 && a.H > n)
        for (int i = 1; i <= n; ++i) {
            if (VectorMarkFilled(m_VectorMarks(i)))
                dc.Rectangle(x0, a.T + (i - 1) * a.H / n, x1, a.T + i * a.H / n);
        }
    dc.MoveTo(x0, a.T);
    dc.LineTo(x1, a.T);
    dc.LineTo(x1, a.B);
    dc.LineTo(x0, a.B);
    dc.LineTo(x0, a.T);
    int lastY = a.T;
    for (int k = 1; k < n; ++k) {
        const int y = a.T + k * a.H / n;
        if (y == lastY)
            continue;
        dc.MoveTo(x0, y);
        dc.LineTo(x1, y);
        lastY = y;
    }
}
