// The shape-function pictures: one per node of TRI6, QU4, QU8, QU9 and one per type with no node.
//
// What tells the nodes apart: N_k is 1 at node k (the element library's own property, tested in
// core), so the picture of node k draws the surface around the pixel where the point (node k,
// value 1) lands, above the bare reference element, which leaves that place black. The pixel is
// placed with the pictures' view from node k's local position, taken from the element itself. A
// picture registered under another node's id fails at some node.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <memory>
#include <vector>

#include "core/ElementTypes.h"
#include "platform/qt/Bitmaps.h"
#include "platform/testing/GuiTest.h"
#include "teaching/element/ShapePictures.h"

namespace {

struct PictureCase {
    const char* name;
    int type;
    std::vector<int> ids;  // node k at k - 1
    int noNode;
};

const PictureCase kCases[] = {
    {"Tri6", kElemTri6, {383, 395, 388, 398, 392, 400}, 378},
    {"Qu4", kElemQu4, {431, 434, 436, 439}, 432},
    {"Qu8", kElemQu8, {457, 466, 460, 467, 464, 468, 465, 469}, 432},
    {"Qu9", kElemQu9, {480, 493, 483, 496, 488, 499, 490, 501, 503}, 432},
};

bool IsBlack(QRgb c) { return qRed(c) < 16 && qGreen(c) < 16 && qBlue(c) < 16; }
// The surface's shading ramp is coloured; the axes and grid lines are grey.
bool IsSurface(QRgb c) { return !IsBlack(c) && !(qRed(c) == qGreen(c) && qGreen(c) == qBlue(c)); }

int CountPixels(const QImage& image, bool (*test)(QRgb)) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            n += test(image.pixel(x, y)) ? 1 : 0;
        }
    }
    return n;
}

// Pixels within three of p that the picture draws and the bare reference element leaves black (a
// corner's top is a thin tip of the surface, outlined in grey).
int DrawnNear(const QImage& picture, const QImage& bare, QPoint p) {
    int n = 0;
    for (int dy = -3; dy <= 3; ++dy) {
        for (int dx = -3; dx <= 3; ++dx) {
            const QPoint q = p + QPoint(dx, dy);
            n += picture.valid(q) && !IsBlack(picture.pixel(q)) && IsBlack(bare.pixel(q)) ? 1 : 0;
        }
    }
    return n;
}

class ShapePicturesTest : public ::testing::TestWithParam<PictureCase> {
protected:
    void SetUp() override { teaching::RegisterShapePictures(); }
};

TEST_P(ShapePicturesTest, EachNodesPictureRisesToOneAtItsNode) {
    const PictureCase& c = GetParam();
    const QSize size(teaching::kShapePictureWidth, teaching::kShapePictureHeight);
    const QImage bare = platform::LoadBitmap(c.noNode);
    ASSERT_FALSE(bare.isNull());
    EXPECT_EQ(bare.size(), size);
    EXPECT_EQ(CountPixels(bare, IsSurface), 0) << "the bare reference element has no surface";
    EXPECT_GT(CountPixels(bare, [](QRgb p) { return !IsBlack(p); }), 100) << "its outline and axes";

    // All of the type's pictures side by side, twice their size, to be looked at together.
    QImage sheet((static_cast<int>(c.ids.size()) + 1) * (size.width() + 4), size.height(),
                 QImage::Format_RGB32);
    sheet.fill(Qt::darkGray);
    {
        QPainter painter(&sheet);
        painter.drawImage(0, 0, bare);
        for (std::size_t k = 0; k < c.ids.size(); ++k) {
            painter.drawImage(static_cast<int>(k + 1) * (size.width() + 4), 0,
                              platform::LoadBitmap(c.ids[k]));
        }
    }
    guitest::SavePng(sheet.scaled(sheet.size() * 2), QString("shape_%1_sheet").arg(c.name));

    std::unique_ptr<FEM_Element> element = CreateElement(c.type, 0, nullptr);
    ASSERT_TRUE(element);
    for (int k = 1; k <= static_cast<int>(c.ids.size()); ++k) {
        const QImage picture = platform::LoadBitmap(c.ids[k - 1]);
        ASSERT_EQ(picture.size(), size) << c.ids[k - 1];
        const CPoint4 node = element->LocalNode(k);
        const QPoint top = teaching::ShapePicturePixel(c.type, size, node.x, node.y, 1.0);
        ASSERT_TRUE(QRect(QPoint(0, 0), size).contains(top)) << "node " << k;
        EXPECT_GE(DrawnNear(picture, bare, top), 4) << "N" << k << " reaches 1 over node " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Types, ShapePicturesTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
