// The formula pictures of the conductivity matrix dialog: each is drawn, and drawn whole (the
// formula is shrunk to the picture rather than cut at its edges). Text pixels are told by being
// darker than the white background, whatever font the machine has.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "platform/qt/Bitmaps.h"
#include "platform/testing/GuiTest.h"
#include "teaching/element/StiffnessFormulaPictures.h"

namespace {

bool IsDark(QRgb c) { return qGray(c) < 128; }

int DarkInColumns(const QImage& image, int from, int to) {
    int n = 0;
    for (int x = from; x < to; ++x) {
        for (int y = 0; y < image.height(); ++y) {
            n += IsDark(image.pixel(x, y)) ? 1 : 0;
        }
    }
    return n;
}

class StiffnessFormulaPicturesTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { teaching::RegisterStiffnessFormulaPictures(); }
};

TEST_P(StiffnessFormulaPicturesTest, FormulaIsDrawnWholeInsideThePicture) {
    const int id = GetParam();
    const QImage picture = platform::LoadBitmap(id);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(teaching::kStiffnessFormulaWidth, teaching::kStiffnessFormulaHeight));
    guitest::SavePng(picture.scaled(picture.size() * 3), QString("formula_%1").arg(id));
    const int w = picture.width();
    EXPECT_GT(DarkInColumns(picture, 0, w), 60) << "letters drawn";
    EXPECT_EQ(DarkInColumns(picture, 0, 2), 0) << "nothing cut at the left edge";
    EXPECT_EQ(DarkInColumns(picture, w - 2, w), 0) << "nothing cut at the right edge";
    // Centred: the ink starts about as far from the left edge as it ends from the right one.
    int left = 0, right = w - 1;
    while (left < w && DarkInColumns(picture, left, left + 1) == 0) ++left;
    while (right > 0 && DarkInColumns(picture, right, right + 1) == 0) --right;
    EXPECT_NEAR(left, w - 1 - right, 4);
}

INSTANTIATE_TEST_SUITE_P(Pictures, StiffnessFormulaPicturesTest,
                         ::testing::Values(137, 142, 415, 425, 429, 454, 591, 593, 600));

}  // namespace
