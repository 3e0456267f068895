#pragma once
// GlobalSystemGrid: the picture of the global system K u = f that the boundary-condition dialog, the
// global system viewer and the reactions dialog share. K is an n x n grid of cells beside which stand
// the u and f columns (and, in the reactions dialog, the R column at the left), one entry per equation.
//
// Columns are numbered as the dialogs' cursors number them: 0 the R column, 1..n the matrix, n + 1 the
// u column, n + 2 the f column. Rows are 1..n.
//
// Geometry is integer arithmetic on the matrix rectangle (L, T, W, H): the column boundaries are
// x_k = L + k W / n and the row boundaries y_k = T + k H / n (k = 0..n, truncating), so cell (i, j)
// spans x_(j-1)..x_j and y_(i-1)..y_i; entry i of a column area spans the area's width and
// top + (i-1) h / n .. top + i h / n, h the area's height. Rectangles are client pixels with
// exclusive right and bottom edges, as the drawing context takes them.
//
// Painting: FillCells walks only the cells that can be filled (the band |i - j| < M and the extra
// lines named with SetFullLines, the prescribed equations whose whole row and column an elimination
// marks), never all n^2 cells; cells smaller than two pixels, which draw nothing, are skipped. The
// grey grid, the black diagonal staircase (along the lower and left edges of the diagonal cells), the
// red band outline (only when M differs from n), the white cursor frame and the 200 x 24 value box are
// drawn by the calls below, each with its own pen; the dialog decides which it needs.
#include <QPoint>
#include <functional>
#include <string>
#include <vector>

#include "platform/qt/DrawContext.h"

class GlobalSystemGrid {
public:
    static constexpr COLORREF kGrey = RGB(127, 127, 127);
    static constexpr COLORREF kRed = RGB(255, 0, 0);
    static constexpr COLORREF kWhite = RGB(255, 255, 255);
    static constexpr COLORREF kBlack = RGB(0, 0, 0);
    static constexpr int kValueBoxWidth = 200;
    static constexpr int kValueBoxHeight = 24;
    static constexpr int kColumnR = 0;

    // n equations, M stored diagonals of K (the half band width).
    void SetSize(int n, int M);
    // The equations whose whole row and column may hold a fill outside the band (1..n; others ignored).
    void SetFullLines(std::vector<int> lines);
    int N() const { return m_n; }
    int M() const { return m_M; }
    int ColumnU() const { return m_n + 1; }
    int ColumnF() const { return m_n + 2; }

    // The square of the boundary-condition dialog and the viewer: side squareSide (control 450's
    // client height), centred vertically in a client area of clientHeight with the same margin at the
    // left; the u and f columns at one and three quarters of the space from the square's right edge to
    // spaceRight (control 459's right edge), at most one cell wide, as high as the square.
    void LayoutSquare(int clientHeight, int squareSide, int spaceRight);
    // The four areas of the reactions dialog: the matrix as given, the u, f and R columns each narrowed
    // symmetrically to the matrix's cell width when it is smaller than the column.
    void LayoutAreas(const PixelRect& matrix, const PixelRect& u, const PixelRect& f, const PixelRect& r);

    const PixelRect& Matrix() const { return m_matrix; }
    const PixelRect& ColumnAreaU() const { return m_u; }
    const PixelRect& ColumnAreaF() const { return m_f; }
    const PixelRect& ColumnAreaR() const { return m_r; }
    bool HasColumnR() const { return m_hasR; }

    int X(int k) const;  // column boundary x_k
    int Y(int k) const;  // row boundary y_k
    // Matrix cell (row i, column j), j in 1..n.
    PixelRect Cell(int i, int j) const;
    // Entry i of a column area.
    PixelRect Entry(const PixelRect& area, int i) const;
    // The cell of a cursor column (0..n + 2) and row: a matrix cell or a column entry.
    PixelRect CursorCell(int column, int row) const;
    // The cursor frame's rectangle: the cursor cell enlarged by one pixel on every side.
    PixelRect FrameRect(int column, int row) const;
    // The value box of a cursor cell: 200 x 24 from the top-left corner of matrix cell (column, row),
    // of matrix cell (n, row) for the u and f columns, or of (R left, row's top) for the R column;
    // moved left so as not to pass the f column's right edge and up so as not to pass the matrix's
    // bottom.
    PixelRect ValueBoxRect(int column, int row) const;
    // The strips that an elimination of equation i repaints: row i across the matrix, column i down
    // it, and entry i of the f column (each with a pixel of margin).
    std::vector<PixelRect> EliminationStrips(int i) const;

    // Which areas a hit test looks at besides the matrix.
    enum Areas { kMatrixOnly = 0, kColumns = 1, kAllColumns = 2 };
    // The cell under a point: false outside the areas; otherwise the row (y - T) n / H + 1 and the
    // column: 0 in the R area, n + 1 in u, n + 2 in f, else (x - L) n / W + 1.
    bool HitTest(const QPoint& point, Areas areas, int& column, int& row) const;

    // Calls visit(i, j) for every matrix cell that can be filled (see above), each once.
    void ForEachFillableCell(const std::function<void(int i, int j)>& visit) const;
    // Cells and entries with the grey pen and the brush that the dialog chooses: matrixFill(i, j,
    // brush) for every fillable matrix cell, then entryFill(column, i, brush) for every entry of the
    // column areas (R when laid out, u, f); a cell is drawn when its function answers true.
    using MatrixFill = std::function<bool(int i, int j, DrawBrush& brush)>;
    using EntryFill = std::function<bool(int column, int i, DrawBrush& brush)>;
    void FillCells(CDrawContext& dc, const MatrixFill& matrixFill, const EntryFill& entryFill) const;
    // The grey outlines and n - 1 lines of the matrix and of each column area.
    void DrawLines(CDrawContext& dc) const;
    void DrawStaircase(CDrawContext& dc) const;
    // Nothing when M equals n.
    void DrawBandOutline(CDrawContext& dc) const;
    // Along the border of the cell whose frame rectangle is given (one pixel inside it); nothing when
    // the rectangle's left edge is below 1.
    static void DrawCursorFrame(CDrawContext& dc, const PixelRect& frame);
    // Black outline, button-face fill, the text centred on one line; pen, brush and background mode
    // come back afterwards.
    static void DrawValueBox(CDrawContext& dc, const PixelRect& box, const std::string& text);

    // "K (%d,%d): %g" and the like, the number written by the program's own format.
    static std::string MatrixValueText(int i, int j, double value);
    static std::string EntryValueText(const char* name, int i, double value);

private:
    // x_k and y_k of the current size and layout, kept for the walks over many cells.
    void ComputeBoundaries();
    PixelRect ColumnArea(int column) const;
    void DrawColumnLines(CDrawContext& dc, const PixelRect& area) const;

    int m_n = 1;
    int m_M = 1;
    std::vector<int> m_fullLines;
    std::vector<int> m_xs;
    std::vector<int> m_ys;
    PixelRect m_matrix;
    PixelRect m_u;
    PixelRect m_f;
    PixelRect m_r;
    bool m_hasR = false;
};
