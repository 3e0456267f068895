// The geometry and the lines of the global-system grid, worked out by hand from the template numbers of
// the boundary-condition dialog: a client height of 354 pixels (218 dialog units at 13 / 8), a square of
// side 312 (control 450, 192 units high), control 459's right edge at 410 (273 units at 6 / 4, rounded).
// So the margin is (354 - 312) / 2 = 21, the square spans 21..333, the column space q = (410 - 333) / 4
// = 19, and the columns' half width is min((312 / n) / 2, 19 / 2 - 5) = 4, centred at 333 + 19 = 352 and
// 333 + 57 = 390.
#include <gtest/gtest.h>

#include <QImage>
#include <set>

#include "teaching/global/GlobalSystemGrid.h"

namespace {

GlobalSystemGrid TemplateGrid(int n, int M) {
    GlobalSystemGrid grid;
    grid.SetSize(n, M);
    grid.LayoutSquare(354, 312, 410);
    return grid;
}

TEST(GlobalSystemGridTest, SquareAndColumnsFollowTheTemplate) {
    const GlobalSystemGrid grid = TemplateGrid(4, 4);
    EXPECT_EQ(grid.Matrix(), (PixelRect{21, 21, 333, 333}));
    EXPECT_EQ(grid.ColumnAreaU(), (PixelRect{348, 21, 356, 333}));
    EXPECT_EQ(grid.ColumnAreaF(), (PixelRect{386, 21, 394, 333}));
    EXPECT_FALSE(grid.HasColumnR());
}

struct CellCase {
    int n;
    int column, row;
    PixelRect cell;  // 21 + k * 312 / n, truncated
    friend void PrintTo(const CellCase& c, std::ostream* os) {
        *os << "n " << c.n << " (" << c.column << ", " << c.row << ")";
    }
};

class GlobalSystemGridCellTest : public ::testing::TestWithParam<CellCase> {};

TEST_P(GlobalSystemGridCellTest, CellsAndEntriesUseTruncatedBoundaries) {
    const CellCase& c = GetParam();
    const GlobalSystemGrid grid = TemplateGrid(c.n, c.n);
    EXPECT_EQ(grid.CursorCell(c.column, c.row), c.cell);
    EXPECT_EQ(grid.FrameRect(c.column, c.row), c.cell.Inflated(1, 1));
}

INSTANTIATE_TEST_SUITE_P(Cells, GlobalSystemGridCellTest,
                         ::testing::Values(CellCase{4, 1, 1, {21, 21, 99, 99}},
                                           CellCase{4, 4, 3, {255, 177, 333, 255}},
                                           // n = 5: boundaries 21, 83, 145, 208, 270, 333
                                           CellCase{5, 3, 4, {145, 208, 208, 270}},
                                           CellCase{5, 6, 2, {348, 83, 356, 145}},
                                           CellCase{5, 7, 5, {386, 270, 394, 333}}));

TEST(GlobalSystemGridTest, ValueBoxStaysInsideTheFColumnAndTheSquare) {
    // n = 4: cell (4, 4) starts at (255, 255); 255 + 200 passes f's right edge 394, so the box ends there.
    const GlobalSystemGrid grid = TemplateGrid(4, 4);
    EXPECT_EQ(grid.ValueBoxRect(4, 4), (PixelRect{194, 255, 394, 279}));
    EXPECT_EQ(grid.ValueBoxRect(1, 2), (PixelRect{21, 99, 221, 123}));
    // u and f boxes start at matrix cell (n, row).
    EXPECT_EQ(grid.ValueBoxRect(5, 1), grid.ValueBoxRect(4, 1));
    EXPECT_EQ(grid.ValueBoxRect(6, 1), grid.ValueBoxRect(4, 1));
    // n = 20: row 20 starts at 21 + 19 * 312 / 20 = 317; 317 + 24 passes the bottom 333.
    const GlobalSystemGrid tall = TemplateGrid(20, 20);
    EXPECT_EQ(tall.ValueBoxRect(1, 20), (PixelRect{21, 309, 221, 333}));
}

TEST(GlobalSystemGridTest, FourAreasNarrowTheColumnsToTheCellWidth) {
    GlobalSystemGrid grid;
    grid.SetSize(20, 20);
    const PixelRect matrix{50, 21, 321, 335}, u{341, 21, 362, 335}, f{381, 21, 402, 335}, r{11, 21, 32, 335};
    grid.LayoutAreas(matrix, u, f, r);
    // Cell width 271 / 20 = 13 < 21: each side moves in by (13 - 21) / 2 = -4.
    EXPECT_EQ(grid.ColumnAreaU(), (PixelRect{345, 21, 358, 335}));
    EXPECT_EQ(grid.ColumnAreaF(), (PixelRect{385, 21, 398, 335}));
    EXPECT_EQ(grid.ColumnAreaR(), (PixelRect{15, 21, 28, 335}));
    // R box: (R left, top of row 3) = (15, 21 + 2 * 314 / 20).
    EXPECT_EQ(grid.ValueBoxRect(0, 3), (PixelRect{15, 52, 215, 76}));
    // Four equations: a cell of 67 is wider than the columns, which stay as they are.
    grid.SetSize(4, 4);
    grid.LayoutAreas(matrix, u, f, r);
    EXPECT_EQ(grid.ColumnAreaU(), u);
}

struct HitCase {
    QPoint point;
    GlobalSystemGrid::Areas areas;
    bool hit;
    int column, row;
    friend void PrintTo(const HitCase& c, std::ostream* os) {
        *os << "(" << c.point.x() << ", " << c.point.y() << ") areas " << c.areas;
    }
};

class GlobalSystemGridHitTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(GlobalSystemGridHitTest, FindsTheCellUnderAPoint) {
    GlobalSystemGrid grid = TemplateGrid(4, 4);
    if (GetParam().areas == GlobalSystemGrid::kAllColumns)
        grid.LayoutAreas({21, 21, 333, 333}, {348, 21, 356, 333}, {386, 21, 394, 333}, {5, 21, 15, 333});
    int column = -9, row = -9;
    ASSERT_EQ(grid.HitTest(GetParam().point, GetParam().areas, column, row), GetParam().hit);
    if (GetParam().hit) {
        EXPECT_EQ(column, GetParam().column);
        EXPECT_EQ(row, GetParam().row);
    }
}

using G = GlobalSystemGrid;
INSTANTIATE_TEST_SUITE_P(
    Points, GlobalSystemGridHitTest,
    ::testing::Values(
        HitCase{{21, 21}, G::kMatrixOnly, true, 1, 1}, HitCase{{332, 332}, G::kMatrixOnly, true, 4, 4},
        HitCase{{99, 98}, G::kMatrixOnly, true, 2, 1},  // (99 - 21) * 4 / 312 = 1
        HitCase{{333, 100}, G::kColumns, false, 0, 0},  // right edge excluded
        HitCase{{350, 200}, G::kMatrixOnly, false, 0, 0}, HitCase{{350, 200}, G::kColumns, true, 5, 3},
        HitCase{{390, 332}, G::kColumns, true, 6, 4}, HitCase{{10, 100}, G::kColumns, false, 0, 0},
        HitCase{{10, 100}, G::kAllColumns, true, 0, 2}));

TEST(GlobalSystemGridTest, FillableCellsAreTheBandAndTheFullLinesEachOnce) {
    GlobalSystemGrid grid = TemplateGrid(12, 6);
    std::multiset<std::pair<int, int>> seen;
    grid.ForEachFillableCell([&](int i, int j) { seen.insert({i, j}); });
    // The band |i - j| < 6 of 12: 12 + 2 (11 + 10 + 9 + 8 + 7) = 102 cells.
    EXPECT_EQ(seen.size(), 102u);
    grid.SetFullLines({12, 1, 1, 40});
    seen.clear();
    grid.ForEachFillableCell([&](int i, int j) { seen.insert({i, j}); });
    // Lines 1 and 12 add their six cells outside the band in the row and in the column (24), of which
    // (1, 12) and (12, 1) are shared by the two lines: 102 + 24 - 2.
    EXPECT_EQ(seen.size(), 124u);
    for (const auto& cell : seen) EXPECT_EQ(seen.count(cell), 1u) << cell.first << "," << cell.second;
    EXPECT_EQ(seen.count({1, 12}), 1u);
    EXPECT_EQ(seen.count({7, 1}), 1u);
    EXPECT_EQ(seen.count({3, 10}), 0u);
}

int CountColour(const QImage& image, QRgb colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == colour;
    return count;
}

// The staircase and the red outline drawn alone on white.
QImage Lines(int n, int M) {
    QImage image(420, 360, QImage::Format_RGB32);
    image.fill(Qt::white);
    const GlobalSystemGrid grid = TemplateGrid(n, M);
    CDrawContext dc(image);
    grid.DrawStaircase(dc);
    grid.DrawBandOutline(dc);
    return image;
}

TEST(GlobalSystemGridTest, BandOutlineOnlyWhenTheBandIsNarrowerThanTheSystem) {
    const QRgb red = qRgb(255, 0, 0), black = qRgb(0, 0, 0);
    const QImage full = Lines(4, 4);
    EXPECT_EQ(CountColour(full, red), 0);
    // The staircase runs down the left edge of cell (2, 2) at x_1 = 99, between y_1 = 99 and y_2 = 177.
    EXPECT_EQ(full.pixel(99, 140), black);
    // n = 12, M = 6: the upper line starts down x_6 = 21 + 6 * 26 = 177 from y_0 = 21 to y_1 = 47, the
    // lower one along y_6 = 177 from x_0 = 21 to x_1 = 47.
    const QImage band = Lines(12, 6);
    EXPECT_EQ(band.pixel(177, 34), red);
    EXPECT_EQ(band.pixel(34, 177), red);
    EXPECT_GT(CountColour(band, red), 0);
}

TEST(GlobalSystemGridTest, CursorFrameRunsOnePixelInsideItsRectangle) {
    QImage image(420, 360, QImage::Format_RGB32);
    image.fill(Qt::black);
    const GlobalSystemGrid grid = TemplateGrid(4, 4);
    {
        CDrawContext dc(image);
        GlobalSystemGrid::DrawCursorFrame(dc, grid.FrameRect(2, 2));
    }
    // Frame rectangle (98, 98, 178, 178): lines at 99 and 177, the cell's own borders.
    EXPECT_EQ(image.pixel(99, 140), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(177, 140), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(140, 99), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(98, 140), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(140, 140), qRgb(0, 0, 0));
}

TEST(GlobalSystemGridTest, ValueTextsWriteTheNumberWithG) {
    EXPECT_EQ(GlobalSystemGrid::MatrixValueText(2, 3, -0.75), "K (2,3): -0.75");
    EXPECT_EQ(GlobalSystemGrid::EntryValueText("u", 3, 220.0 / 9.0), "u (3): 24.4444");
    EXPECT_EQ(GlobalSystemGrid::EntryValueText("R", 1, -0.0), "R (1): 0");
}

}  // namespace
