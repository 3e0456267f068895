// The teaching pictures: every id resolves at its size, the grid and vector painters follow the
// element-type table, and each picture is written as <id>.png to be looked at.
#include <gtest/gtest.h>

#include <QPainter>

#include "core/Element.h"
#include "platform/qt/Bitmaps.h"
#include "platform/testing/GuiTest.h"
#include "teaching/common/ElementSketch.h"
#include "teaching/common/FormulaLayout.h"
#include "teaching/common/TeachingPictures.h"

namespace {

struct PictureCase {
    int id;
    int width;
    int height;
};

std::ostream& operator<<(std::ostream& os, const PictureCase& c) { return os << c.id; }

class TeachingPicturesTest : public guitest::GuiTest, public ::testing::WithParamInterface<PictureCase> {
protected:
    void SetUp() override { teaching::RegisterTeachingPictures(); }
};

TEST_P(TeachingPicturesTest, ResolvesAtItsSize) {
    const PictureCase c = GetParam();
    const QImage picture = platform::LoadBitmap(c.id);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(c.width, c.height));
    guitest::SavePng(picture, QString::number(c.id));
}

std::vector<PictureCase> AllPictures() {
    std::vector<PictureCase> cases = {
        {470, 24, 24},
        {516, 24, 24},
        {430, 24, 24},
        {519, 34, 24},
        {521, 18, 24},
        {527, 16, 24},
        {531, 30, 24},
        {523, 14, 24},
        {529, 84, 24},
        {533, 30, 24},
        {534, 24, 24},
        {536, 30, 24},
        {602, 24, 24},
        {146, teaching::kPaneWidth, teaching::kPaneHeight},
        {144, teaching::kPaneWidth, teaching::kPaneHeight},
        {424, teaching::kPaneWidth, teaching::kPaneHeight},
        {238, teaching::kPaneWidth, teaching::kPaneHeight},
    };
    // The grid and vector pictures at the sizes the dialogs copy their cells from.
    const std::pair<int, QSize> grids[] = {
        {134, {150, 150}}, {324, {150, 150}}, {139, {150, 150}}, {344, {150, 150}}, {363, {150, 150}},
        {358, {150, 150}}, {426, {148, 148}}, {428, {148, 148}}, {427, {148, 148}}, {448, {144, 144}},
        {451, {144, 144}}, {449, {144, 144}}, {476, {144, 144}}, {477, {144, 144}}, {478, {144, 144}},
        {206, {150, 150}}, {332, {150, 150}}, {209, {150, 150}}, {283, {150, 150}}, {366, {150, 150}},
        {371, {150, 150}}, {368, {150, 150}}, {402, {150, 150}}, {440, {148, 148}}, {442, {148, 148}},
        {441, {148, 148}}, {443, {148, 148}}, {471, {138, 144}}, {473, {138, 144}}, {472, {138, 144}},
        {474, {138, 144}}, {506, {138, 144}}, {512, {138, 144}}, {509, {138, 144}}, {514, {138, 144}}};
    for (const auto& [id, size] : grids) cases.push_back({id, size.width(), size.height()});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Teaching, TeachingPicturesTest, ::testing::ValuesIn(AllPictures()));

TEST_F(TeachingPicturesTest, SketchRowsNameTheirPicturesAtTheirSizes) {
    for (const ElementSketchRow& row : SketchRows()) {
        for (int id : row.gridPictures) EXPECT_EQ(platform::LoadBitmap(id).size(), row.gridPictureSize) << id;
        for (int id : row.vectorPictures)
            EXPECT_EQ(platform::LoadBitmap(id).size(), row.vectorPictureSize) << id;
        // The done grid's first cell is cyan at its centre; the pending one is the button face.
        const int cell = row.gridPictureSize.width() / row.table.nNodes;
        const QImage done = platform::LoadBitmap(row.gridPictures[1]);
        const QPoint centre(cell / 2, cell - 4);
        EXPECT_EQ(done.pixel(centre) & 0xffffff, 0x00ffffu) << row.table.nType;
        const QImage pending = platform::LoadBitmap(row.gridPictures[0]);
        EXPECT_EQ(pending.pixel(centre), platform::kPictureLightGrey) << row.table.nType;
    }
}

TEST_F(TeachingPicturesTest, DoneCellCentreIsCyan) {
    const QImage done = platform::LoadBitmap(324);  // TRI3: 3 x 3 cells of 50 pixels
    EXPECT_EQ(done.pixel(25, 25) & 0xffffff, 0x00ffffu);
    EXPECT_EQ(done.pixel(75, 125) & 0xffffff, 0x00ffffu);
}

TEST_F(TeachingPicturesTest, CellLabelsAreDarkerThanTheFace) {
    // The label of each cell: some pixel of the cell is clearly darker than the face.
    const QImage pending = platform::LoadBitmap(476);  // QU9: 9 x 9 cells of 16 pixels
    for (int i = 0; i < 9; ++i) {
        int darkest = 255;
        for (int y = 3; y < 13; ++y)
            for (int x = 3; x < 13; ++x)
                darkest = std::min(darkest, qGray(pending.pixel(i * 16 + x, i * 16 + y)));
        EXPECT_LT(darkest, 100) << "cell " << i + 1;
    }
}

// The italic f of the QU9 vector cells (16 pixels high, the smallest formula labels) keeps its
// crossbar, so that "f1" .. "f9" do not read as integral signs: below the glyph's top (the hook), some
// row of the letter is inked over three pixels or more in a run, where the stem alone is one or two.
// A pixel is ink when it is darker than the cell's face by a quarter of the face's grey or more; on
// the inactive cells, whose letters are etched in the shadow grey, by a sixteenth.
TEST_F(TeachingPicturesTest, SmallVectorLabelsKeepTheCrossbarOfTheirF) {
    for (const auto& row : {std::pair{506, 4}, {512, 4}, {509, 4}, {514, 16}}) {
        const int id = row.first, part = row.second;
        const QImage picture = platform::LoadBitmap(id);
        const int cell = picture.height() / 9;
        for (int i = 0; i < 9; ++i) {
            SCOPED_TRACE(testing::Message() << id << " cell " << i + 1);
            const int top = i * cell + 2, bottom = (i + 1) * cell - 3;  // inside the 3-D edges
            const int face = qGray(picture.pixel(4, top + 2));
            const auto ink = [&](int x, int y) { return qGray(picture.pixel(x, y)) < face - face / part; };
            const auto columnInked = [&](int x) {
                for (int y = top; y < bottom; ++y)
                    if (ink(x, y))
                        return true;
                return false;
            };
            // The letter: from the first inked column to the first clear one after it.
            int left = 3;
            while (left < picture.width() - 3 && !columnInked(left)) ++left;
            int right = left;
            while (right < picture.width() - 3 && columnInked(right)) ++right;
            ASSERT_LT(left, picture.width() - 3) << "no label";
            int firstRow = -1, longestBelowTop = 0;
            for (int y = top; y < bottom; ++y) {
                int run = 0, longest = 0;
                for (int x = left; x < right; ++x) {
                    run = ink(x, y) ? run + 1 : 0;
                    longest = std::max(longest, run);
                }
                if (longest > 0 && firstRow < 0)
                    firstRow = y;
                if (firstRow >= 0 && y >= firstRow + 2)
                    longestBelowTop = std::max(longestBelowTop, longest);
            }
            EXPECT_GE(longestBelowTop, 3);
        }
    }
}

TEST_F(TeachingPicturesTest, PaneCursorHasItsHotSpotInTheMiddle) {
    const QCursor cursor = teaching::TeachingCursor(245);
    EXPECT_EQ(cursor.hotSpot(), QPoint(16, 16));
    const QImage icon = platform::LoadIcon(245);
    ASSERT_FALSE(icon.isNull());
    EXPECT_GT(qAlpha(icon.pixel(16, 10)), 0);  // the cross-hair's upper arm
    for (int id : {245, 130, 247}) guitest::SavePng(platform::LoadIcon(id), "cursor_" + QString::number(id));
}

TEST_F(TeachingPicturesTest, FormulaGrowsWithItsContents) {
    Formula k(20);
    k.Var("K");
    const double plain = k.Width();
    k.Sub("ij");
    EXPECT_GT(k.Width(), plain);
    Formula sum(20);
    sum.Sum("g", "n");
    Formula big(20);
    big.Group(Formula(20).Frac(Formula(20).Var("a"), Formula(20).Var("b")), '[', ']');
    EXPECT_GT(big.Height(), k.Height());
    EXPECT_GT(sum.Height(), k.Height());
}

}  // namespace
