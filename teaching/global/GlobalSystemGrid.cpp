/*
 * Maps an n by n banded system and its side columns to pixels, and maps points back to cells.
 * SetSize must come before a layout call, since the layouts divide by m_n; both refresh the
 * boundary tables m_xs and m_ys, which the cell rectangles and line drawing share. Rows and
 * columns count from 1, boundaries from 0 to n, and a cell (i, j) is in the band when |i - j| < M.
 * The drawing methods put back the pens and brushes they replace.
 */
#include "teaching/global/GlobalSystemGrid.h"

#include <algorithm>
#include <cstdlib>

#include "platform/qt/Bitmaps.h"
#include "teaching/common/TeachingTexts.h"

namespace {

constexpr DrawPen Pen(COLORREF color) { return DrawPen{PS_SOLID, 0, color}; }

// A line to (x, y) unless the pen is there already: a line of no length draws nothing, and on a large
// system most steps of the staircase and the band outline fall on one pixel.
void StepTo(CDrawContext& dc, int x, int y) {
    if (dc.GetCurrentPosition() != QPoint(x, y))
        dc.LineTo(x, y);
}

// The rectangle draws nothing below two pixels either way (see CDrawContext::Rectangle).
bool Drawable(const PixelRect& r) { return r.Width() > 1 && r.Height() > 1; }

}  // namespace

void GlobalSystemGrid::SetSize(int n, int M) {
    // At least one row is kept so that no later division by m_n meets zero, and M is held within 1
    // to n: SetSize(0, 0) gives a grid of one cell.
    m_n = std::max(n, 1);
    m_M = std::clamp(M, 1, m_n);
    ComputeBoundaries();
}

void GlobalSystemGrid::SetFullLines(std::vector<int> lines) {
    // Filters against the current m_n, so this belongs after SetSize and must be repeated if the
    // size shrinks, because ForEachFillableCell uses these numbers as indices. With n = 5, {7, 3,
    // 0, 3} becomes {3}.
    std::erase_if(lines, [this](int e) { return e < 1 || e > m_n; });
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    m_fullLines = std::move(lines);
}

void GlobalSystemGrid::LayoutSquare(int clientHeight, int squareSide, int spaceRight) {
    // The square gets equal margins above, below and on its left: a client height of 400 and a
    // side of 350 give a margin of 25 and a matrix from 25 to 375.
    const int m = (clientHeight - squareSide) / 2;
    m_matrix = {m, m, m + squareSide, m + squareSide};
    const int W = m_matrix.Width(), H = m_matrix.Height();
    // The room on the right is cut into quarters, with u centred on the first mark and f on the
    // third. With the matrix ending at 375, spaceRight 575 and n = 10, q is 50, the half width is
    // min(17, 20) = 17, and u runs from 408 to 442. The lower limit of 0 keeps a narrow space from
    // giving a negative width.
    const int q = (spaceRight - m_matrix.right) / 4;
    const int w = std::max(0, std::min((W / m_n) / 2, q / 2 - 5));
    const int h = H / 2;
    const int c = m_matrix.top + H / 2;
    const int uX = m_matrix.right + q, fX = m_matrix.right + 3 * q;
    m_u = {uX - w, c - h, uX + w, c + h};
    m_f = {fX - w, c - h, fX + w, c + h};
    m_hasR = false;
    ComputeBoundaries();
}

void GlobalSystemGrid::LayoutAreas(const PixelRect& matrix, const PixelRect& u, const PixelRect& f,
                                   const PixelRect& r) {
    m_matrix = matrix;
    const int cellWidth = matrix.Width() / m_n;
    const auto narrowed = [cellWidth](const PixelRect& area) {
        // A column wider than a matrix cell shrinks about its centre. Integer division can leave
        // it a pixel wider than the cell: width 40 and cell 15 give -12 on each side, so 16.
        return cellWidth < area.Width() ? area.Inflated((cellWidth - area.Width()) / 2, 0) : area;
    };
    m_u = narrowed(u);
    m_f = narrowed(f);
    m_r = narrowed(r);
    m_hasR = true;
    ComputeBoundaries();
}

void GlobalSystemGrid::ComputeBoundaries() {
    m_xs.resize(static_cast<size_t>(m_n) + 1);
    m_ys.resize(static_cast<size_t>(m_n) + 1);
    // Each boundary is computed from k rather than by adding a rounded cell width, so rounding
    // errors do not add up and the last one falls exactly on the matrix edge: width 10 with n = 3
    // gives 0, 3, 6, 10. The product is 64-bit to avoid overflow.
    for (int k = 0; k <= m_n; ++k) {
        m_xs[static_cast<size_t>(k)] =
            m_matrix.left + static_cast<int>(static_cast<long long>(k) * m_matrix.Width() / m_n);
        m_ys[static_cast<size_t>(k)] =
            m_matrix.top + static_cast<int>(static_cast<long long>(k) * m_matrix.Height() / m_n);
    }
}

int GlobalSystemGrid::X(int k) const {
    if (k >= 0 && k < static_cast<int>(m_xs.size()))
        return m_xs[static_cast<size_t>(k)];
    // An index outside the table uses the same formula, so it continues the grid beyond its edges.
    return m_matrix.left + static_cast<int>(static_cast<long long>(k) * m_matrix.Width() / m_n);
}

int GlobalSystemGrid::Y(int k) const {
    if (k >= 0 && k < static_cast<int>(m_ys.size()))
        return m_ys[static_cast<size_t>(k)];
    return m_matrix.top + static_cast<int>(static_cast<long long>(k) * m_matrix.Height() / m_n);
}

PixelRect GlobalSystemGrid::Cell(int i, int j) const { return {X(j - 1), Y(i - 1), X(j), Y(i)}; }

PixelRect GlobalSystemGrid::Entry(const PixelRect& area, int i) const {
    // The entries divide the area's own height, not the matrix's, so they can differ by a pixel
    // from Y() when the two heights differ.
    const long long h = area.Height();
    return {area.left, area.top + static_cast<int>((i - 1) * h / m_n), area.right,
            area.top + static_cast<int>(i * h / m_n)};
}

PixelRect GlobalSystemGrid::ColumnArea(int column) const {
    if (column == kColumnR)
        return m_r;
    return column == ColumnU() ? m_u : m_f;
}

PixelRect GlobalSystemGrid::CursorCell(int column, int row) const {
    if (column >= 1 && column <= m_n)
        return Cell(row, column);
    return Entry(ColumnArea(column), row);
}

PixelRect GlobalSystemGrid::FrameRect(int column, int row) const {
    // One pixel larger than the cell on each side; DrawCursorFrame steps that pixel back in, so
    // its line runs along the cell's edges and lies within this rectangle.
    return CursorCell(column, row).Inflated(1, 1);
}

PixelRect GlobalSystemGrid::ValueBoxRect(int column, int row) const {
    QPoint corner;
    if (column == kColumnR)
        corner = {m_r.left, Y(row - 1)};
    else
        corner = {X(std::min(column, m_n) - 1), Y(row - 1)};
    PixelRect box{corner.x(), corner.y(), corner.x() + kValueBoxWidth, corner.y() + kValueBoxHeight};
    // A box that would pass the right edge of f or the bottom of the matrix is moved, not cut: 12
    // pixels too far right means 12 to the left with the same width.
    if (box.right > m_f.right) {
        box.left -= box.right - m_f.right;
        box.right = m_f.right;
    }
    if (box.bottom > m_matrix.bottom) {
        box.top -= box.bottom - m_matrix.bottom;
        box.bottom = m_matrix.bottom;
    }
    return box;
}

std::vector<PixelRect> GlobalSystemGrid::EliminationStrips(int i) const {
    // Row i and column i across the whole matrix plus entry i of f, each enlarged by a pixel to
    // take in its border lines; u is not among them.
    return {PixelRect{m_matrix.left, Y(i - 1), m_matrix.right, Y(i)}.Inflated(1, 1),
            PixelRect{X(i - 1), m_matrix.top, X(i), m_matrix.bottom}.Inflated(1, 1),
            Entry(m_f, i).Inflated(1, 1)};
}

bool GlobalSystemGrid::HitTest(const QPoint& point, Areas areas, int& column, int& row) const {
    const int x = point.x(), y = point.y();
    if (m_matrix.Contains(x, y))
        column = static_cast<int>(static_cast<long long>(x - m_matrix.left) * m_n / m_matrix.Width()) + 1;
    else if (areas != kMatrixOnly && m_u.Contains(x, y))
        column = ColumnU();
    else if (areas != kMatrixOnly && m_f.Contains(x, y))
        column = ColumnF();
    else if (areas == kAllColumns && m_hasR && m_r.Contains(x, y))
        column = kColumnR;
    else
        return false;
    // A hit in a side column does not prove that the matrix has any height, so this guards the
    // division below. The column may already be written when false is returned; callers may use
    // both outputs only on true.
    if (m_matrix.Height() <= 0)
        return false;
    row = static_cast<int>(static_cast<long long>(y - m_matrix.top) * m_n / m_matrix.Height()) + 1;
    // The row is measured on the matrix for the side columns too, so a point in a column reaching
    // past the matrix can fall outside 1 to n and is refused.
    return row >= 1 && row <= m_n;
}

void GlobalSystemGrid::ForEachFillableCell(const std::function<void(int i, int j)>& visit) const {
    for (int i = 1; i <= m_n; ++i)
        for (int j = std::max(1, i - m_M + 1); j <= std::min(m_n, i + m_M - 1); ++j) visit(i, j);
    if (m_fullLines.empty())
        return;
    std::vector<char> full(static_cast<size_t>(m_n) + 1, 0);
    for (int e : m_fullLines) full[static_cast<size_t>(e)] = 1;
    // Row e outside the band, and column e where no other full line's row has it already.
    for (int e : m_fullLines)
        for (int k = 1; k <= m_n; ++k) {
            if (std::abs(k - e) < m_M)
                continue;
            visit(e, k);
            if (!full[static_cast<size_t>(k)])
                visit(k, e);
        }
}

void GlobalSystemGrid::FillCells(CDrawContext& dc, const MatrixFill& matrixFill,
                                 const EntryFill& entryFill) const {
    const DrawPen oldPen = dc.SelectPen(Pen(kGrey));
    const DrawBrush oldBrush = dc.GetBrush();
    DrawBrush brush = oldBrush;
    ForEachFillableCell([&](int i, int j) {
        const PixelRect cell = Cell(i, j);
        // The size test comes first, so the callback is not asked about cells too small to draw.
        // The callback both decides and sets the brush; one that returns true without setting it
        // reuses the previous colour.
        if (Drawable(cell) && matrixFill(i, j, brush)) {
            dc.SelectBrush(brush);
            dc.Rectangle(cell.left, cell.top, cell.right, cell.bottom);
        }
    });
    std::vector<int> columns;
    if (m_hasR)
        columns.push_back(kColumnR);
    columns.push_back(ColumnU());
    columns.push_back(ColumnF());
    for (int column : columns) {
        const PixelRect area = ColumnArea(column);
        for (int i = 1; i <= m_n; ++i) {
            const PixelRect entry = Entry(area, i);
            if (Drawable(entry) && entryFill(column, i, brush)) {
                dc.SelectBrush(brush);
                dc.Rectangle(entry.left, entry.top, entry.right, entry.bottom);
            }
        }
    }
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}

void GlobalSystemGrid::DrawColumnLines(CDrawContext& dc, const PixelRect& area) const {
    dc.Rectangle(area.left, area.top, area.right, area.bottom);
    int last = Y(0);
    for (int k = 1; k < m_n; ++k) {
        const int y = Y(k);
        // Boundaries never decrease, so comparing with the last one drawn is enough to skip
        // repeats: 1000 rows in 350 pixels need at most 350 lines instead of 999.
        if (y == last)
            continue;
        dc.MoveTo(area.left, y);
        dc.LineTo(area.right, y);
        last = y;
    }
}

void GlobalSystemGrid::DrawLines(CDrawContext& dc) const {
    const DrawPen oldPen = dc.SelectPen(Pen(kGrey));
    // The areas are outlined with Rectangle, which would paint over the filled cells without a
    // null brush.
    const DrawBrush oldBrush = dc.SelectBrush(DrawBrush::Null());
    DrawColumnLines(dc, m_matrix);
    int last = X(0);
    for (int k = 1; k < m_n; ++k) {
        const int x = X(k);
        if (x == last)
            continue;
        dc.MoveTo(x, m_matrix.top);
        dc.LineTo(x, m_matrix.bottom);
        last = x;
    }
    if (m_hasR)
        DrawColumnLines(dc, m_r);
    DrawColumnLines(dc, m_u);
    DrawColumnLines(dc, m_f);
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}

void GlobalSystemGrid::DrawStaircase(CDrawContext& dc) const {
    const DrawPen oldPen = dc.SelectPen(Pen(kBlack));
    dc.MoveTo(X(0), Y(1));
    // Follows the lower edges of the diagonal cells. For n = 3, in boundary numbers, it runs
    // (0,1), (1,1), (1,2), (2,2), (2,3), ending at the bottom of the matrix.
    for (int k = 1; k < m_n; ++k) {
        StepTo(dc, X(k), Y(k));
        StepTo(dc, X(k), Y(k + 1));
    }
    dc.SelectPen(oldPen);
}

void GlobalSystemGrid::DrawBandOutline(CDrawContext& dc) const {
    // With M equal to n no cell lies outside the band, so there is nothing to outline.
    if (m_M >= m_n)
        return;
    const int n = m_n, M = m_M;
    const DrawPen oldPen = dc.SelectPen(Pen(kRed));
    // Above the diagonal: along the left and lower edges of the first cells outside the band.
    dc.MoveTo(X(M), Y(0));
    StepTo(dc, X(M), Y(1));
    // With n = 5 and M = 2 the upper line runs in boundary numbers (2,0), (2,1), (3,1), (3,2),
    // (4,2), (4,3) and then to the right edge; the first cell outside the band in row 1 is column
    // 3, whose left edge is X(2).
    for (int k = 1; k <= n - M - 1; ++k) {
        StepTo(dc, X(M + k), Y(k));
        StepTo(dc, X(M + k), Y(k + 1));
    }
    StepTo(dc, m_matrix.right, Y(n - M));
    // Its mirror below.
    dc.MoveTo(X(0), Y(M));
    StepTo(dc, X(1), Y(M));
    // The first step for k = 1 repeats the point just reached, and StepTo skips it.
    for (int k = 1; k <= n - M - 1; ++k) {
        StepTo(dc, X(k), Y(M + k - 1));
        StepTo(dc, X(k), Y(M + k));
    }
    StepTo(dc, X(n - M), Y(n - 1));
    StepTo(dc, X(n - M), m_matrix.bottom);
    dc.SelectPen(oldPen);
}

void GlobalSystemGrid::DrawCursorFrame(CDrawContext& dc, const PixelRect& frame) {
    // A left edge below 1 counts as no frame, which also leaves out a cell that starts at pixel 0
    // or 1.
    if (frame.left < 1)
        return;
    const DrawPen oldPen = dc.SelectPen(Pen(kWhite));
    dc.MoveTo(frame.left + 1, frame.top + 1);
    dc.LineTo(frame.right - 1, frame.top + 1);
    dc.LineTo(frame.right - 1, frame.bottom - 1);
    dc.LineTo(frame.left + 1, frame.bottom - 1);
    dc.LineTo(frame.left + 1, frame.top + 1);
    dc.SelectPen(oldPen);
}

void GlobalSystemGrid::DrawValueBox(CDrawContext& dc, const PixelRect& box, const std::string& text) {
    const DrawPen oldPen = dc.SelectPen(Pen(kBlack));
    const DrawBrush oldBrush =
        dc.SelectBrush(DrawBrush::Solid(FromQColor(platform::SystemButtonColours().face)));
    // Transparent mode keeps the text from painting its own background over the box's face colour.
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    dc.Rectangle(box.left, box.top, box.right, box.bottom);
    PixelRect textBox = box;
    dc.DrawText(text, textBox, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.SetBkMode(oldMode);
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}

std::string GlobalSystemGrid::MatrixValueText(int i, int j, double value) {
    return "K (" + std::to_string(i) + "," + std::to_string(j) + "): " + teaching::FormatReal("%g", value);
}

std::string GlobalSystemGrid::EntryValueText(const char* name, int i, double value) {
    // The name is the caller's and the index is the row: "u" and 4 begin the text with "u (4): ".
    return std::string(name) + " (" + std::to_string(i) + "): " + teaching::FormatReal("%g", value);
}
