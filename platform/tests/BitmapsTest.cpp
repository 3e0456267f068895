// The picture registry and the mapping of pictures to the button colours.
#include <gtest/gtest.h>

#include <QPainter>

#include "platform/qt/Bitmaps.h"

namespace {

using namespace platform;

void PaintRed(QPainter& p, const QSize& s) { p.fillRect(QRect(QPoint(0, 0), s), Qt::red); }
void PaintBlue(QPainter& p, const QSize& s) { p.fillRect(QRect(QPoint(0, 0), s), Qt::blue); }
// Paints one pixel only, so the rest of the picture shows the entry's background colour; the check
// at (4, 4) relies on that.
void PaintCorner(QPainter& p, const QSize&) { p.fillRect(0, 0, 1, 1, Qt::black); }

// An entry with id 0 is found by its name alone, one with a null name by its id alone. 7001
// appears twice on purpose: the two differ in kind, so neither hides the other.
const BitmapEntry kFirst[] = {
    {7001, nullptr, 4, 3, kPictureWhite, PaintRed},
    {0, "ROJOU", 2, 2, kPictureWhite, PaintRed},
    {7002, "AMBOS", 5, 5, kPictureLightGrey, PaintCorner},
    {7001, nullptr, 8, 8, 0, PaintBlue, PictureKind::Icon},
};
const BitmapEntry kSecond[] = {{7001, nullptr, 6, 6, kPictureWhite, PaintBlue}};

TEST(Bitmaps, PicturesByIdAndByNameAtTheirOwnSize) {
    RegisterBitmaps(kFirst);
    const QImage byId = LoadBitmap(7001);
    ASSERT_EQ(byId.size(), QSize(4, 3));
    // (3, 2) is the last pixel of a 4 x 3 picture, so the painter must have been given the full
    // size.
    EXPECT_EQ(byId.pixelColor(3, 2), QColor(Qt::red));
    EXPECT_EQ(LoadBitmap("ROJOU").size(), QSize(2, 2));
    EXPECT_EQ(LoadBitmap("AMBOS"), LoadBitmap(7002)) << "one entry may carry both an id and a name";
    EXPECT_EQ(LoadBitmap(7002).pixelColor(4, 4), QColor(192, 192, 192)) << "the background";
    EXPECT_EQ(LoadIcon(7001).pixelColor(0, 0), QColor(Qt::blue)) << "icons are numbered apart";
    EXPECT_TRUE(LoadBitmap(7999).isNull());
    EXPECT_TRUE(LoadBitmap("NADA").isNull());
    // The "ROJOU" entry carries id 0, yet 0 finds nothing: it marks a missing id and is not a key.
    EXPECT_TRUE(LoadBitmap(0).isNull());
    EXPECT_TRUE(HasBitmap(7001));
    EXPECT_FALSE(HasBitmap(7999));

    RegisterBitmaps(kSecond);
    EXPECT_EQ(LoadBitmap(7001).size(), QSize(6, 6)) << "a later table replaces the picture";
}

// The left half of a 32 x 32 icon, drawn in the icon's own coordinates.
void PaintLeftHalf(QPainter& p, const QSize&) { p.fillRect(0, 0, 16, 32, Qt::red); }
// 7003 is in neither of the other tables, so what they register cannot change this test's icon.
const BitmapEntry kHalfIcon[] = {{7003, nullptr, 32, 32, 0, PaintLeftHalf, PictureKind::Icon}};

TEST(Bitmaps, AnIconDrawnAtAnotherSizeKeepsItsProportions) {
    RegisterBitmaps(kHalfIcon);
    // One size below the icon's own 32 and two above. At 48 the scale is 1.5, so the 16 red
    // columns become 24: column 23 must be red and column 24 clear.
    for (const int size : {16, 48, 256}) {
        const QImage icon = RenderIcon(7003, size);
        ASSERT_EQ(icon.size(), QSize(size, size));
        EXPECT_EQ(icon.pixelColor(size / 2 - 1, size - 1), QColor(Qt::red)) << size;
        EXPECT_EQ(qAlpha(icon.pixel(size / 2, 0)), 0) << size << ": the right half stays transparent";
    }
    EXPECT_TRUE(RenderIcon(7999, 48).isNull());
    EXPECT_TRUE(RenderIcon(7003, 0).isNull());
}

TEST(Bitmaps, GreysMapToTheButtonColoursAndTheDisabledCopyHoldsNoColour) {
    QImage picture(6, 1, QImage::Format_RGB32);
    // The checks below go by position: four greys that have a button colour, then a green, then
    // 127, one step below the dark grey 128.
    const QRgb source[] = {kPictureBlack, kPictureDarkGrey, kPictureLightGrey,
                           kPictureWhite, qRgb(0, 160, 0),  qRgb(127, 127, 127)};
    for (int x = 0; x < 6; ++x) picture.setPixel(x, 0, source[x]);
    // All the colours differ, so a mix-up of two of them shows.
    const ButtonColours colours{QColor(1, 2, 3), QColor(4, 5, 6), QColor(7, 8, 9), QColor(10, 11, 12),
                                QColor(13, 14, 15)};

    const QImage mapped = MapToButtonColours(picture, colours);
    EXPECT_EQ(mapped.pixelColor(0, 0), colours.text);
    EXPECT_EQ(mapped.pixelColor(1, 0), colours.shadow);
    EXPECT_EQ(mapped.pixelColor(2, 0), colours.face);
    EXPECT_EQ(mapped.pixelColor(3, 0), colours.highlight);
    EXPECT_EQ(mapped.pixelColor(4, 0), QColor(0, 160, 0));
    // Only an exact match is mapped; a grey one step off keeps its value.
    EXPECT_EQ(mapped.pixelColor(5, 0), QColor(127, 127, 127));

    // The disabled copy maps black and light grey to the shadow and the face, keeps the other greys
    // and turns a colour into a grey between shadow and face.
    const QImage grey = DisabledCopy(picture, colours.shadow, colours.face);
    EXPECT_EQ(grey.pixelColor(0, 0), colours.shadow);
    // Unlike in the mapped picture, dark grey does not become the shadow here.
    EXPECT_EQ(grey.pixelColor(1, 0), QColor(128, 128, 128));
    EXPECT_EQ(grey.pixelColor(2, 0), colours.face);
    EXPECT_EQ(grey.pixelColor(3, 0), QColor(255, 255, 255));
    EXPECT_EQ(grey.pixelColor(5, 0), QColor(127, 127, 127));
    // Blue arrows, a green check, a red cross, yellow: no colour left, darker colours darker grey.
    int previous = 0;
    // Ordered from dark to light, which the comparison with the previous result needs: qGray gives
    // 39, 80, 87 and 215.
    for (QRgb colour : {qRgb(0, 0, 255), qRgb(0, 160, 0), qRgb(255, 0, 0), qRgb(255, 255, 0)}) {
        picture.setPixel(4, 0, colour);
        // Shadow and face are neutral greys here; a tinted pair such as (4, 5, 6) would itself
        // bring saturation into the result.
        const QColor disabled =
            DisabledCopy(picture, QColor(128, 128, 128), QColor(192, 192, 192)).pixelColor(4, 0);
        EXPECT_EQ(disabled.hsvSaturation(), 0) << std::hex << colour;
        EXPECT_GE(disabled.red(), previous) << std::hex << colour;
        EXPECT_LE(disabled.red(), 192) << std::hex << colour;
        previous = disabled.red();
    }
    EXPECT_TRUE(MapToButtonColours(QImage(), colours).isNull());
}

}  // namespace
