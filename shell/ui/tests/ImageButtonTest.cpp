// CImageButton and CPictureButton: image placement, the looks of the image button's states, the
// captions, and the picture control's pictures and labels, checked on rendered images.
#include <gtest/gtest.h>

#include <QPainter>

#include "platform/qt/Bitmaps.h"
#include "platform/testing/GuiTest.h"
#include "shell/ui/ImageButton.h"

namespace {

using platform::DrawItemData;
using platform::ODS_DISABLED;
using platform::ODS_FOCUS;
using platform::ODS_SELECTED;

// Checks the two picture controls by their pixels. The fixture registers a small table of test
// bitmaps, and each test makes a control under one host widget, sets its public fields and
// compares colours in an image. Image buttons first need LoadBitmaps(), which fixes the image and
// its position; Draw() then calls DrawItem() with a state the test picks, and one test goes
// through the real paint event instead. The picture control has no load step here: its tests set a
// bitmap id or add labels and render the widget again.
constexpr int kStripes = 9001;     // 16 x 16: four columns of the button greys, a red top row
constexpr int kLarge = 9002;       // 40 x 40 black
constexpr int kHalves = 9003;      // 200 x 100: left half black, right half white
constexpr int kSmallBlack = 9004;  // 20 x 10 black
constexpr int kSmallGrey = 9005;   // 20 x 10 dark grey

// The red row goes last because it has to cover the top pixel of all four columns. Tests therefore
// read the greys 8 rows down, at x offsets 1, 5, 9 and 13, one inside each 4 pixel column, and
// read red at row 0.
void PaintStripes(QPainter& p, const QSize&) {
    p.fillRect(0, 0, 4, 16, QColor(platform::kPictureBlack));
    p.fillRect(4, 0, 4, 16, QColor(platform::kPictureDarkGrey));
    p.fillRect(8, 0, 4, 16, QColor(platform::kPictureLightGrey));
    p.fillRect(12, 0, 4, 16, QColor(platform::kPictureWhite));
    p.fillRect(0, 0, 16, 1, QColor(255, 0, 0));
}
void PaintBlack(QPainter& p, const QSize& s) { p.fillRect(QRect(QPoint(0, 0), s), Qt::black); }
// Fills only the left part, 200 / 2 = 100 columns for kHalves; the white right half is not painted
// here.
void PaintHalves(QPainter& p, const QSize& s) { p.fillRect(0, 0, s.width() / 2, s.height(), Qt::black); }
void PaintGrey(QPainter& p, const QSize& s) { p.fillRect(QRect(QPoint(0, 0), s), QColor(128, 128, 128)); }

// Ids, sizes and painters belong together: PaintStripes has 16 x 16 built in and ignores the size
// it is given, so its row must keep that size, while the other painters follow whatever size they
// receive.
const platform::BitmapEntry kTestPictures[] = {
    {kStripes, nullptr, 16, 16, platform::kPictureWhite, PaintStripes},
    {kLarge, nullptr, 40, 40, platform::kPictureWhite, PaintBlack},
    {kHalves, nullptr, 200, 100, platform::kPictureWhite, PaintHalves},
    {kSmallBlack, nullptr, 20, 10, platform::kPictureWhite, PaintBlack},
    {kSmallGrey, nullptr, 20, 10, platform::kPictureWhite, PaintGrey},
};

class ButtonTest : public guitest::GuiTest {
protected:
    // GoogleTest builds a new fixture for each test, so within one process the same table is
    // registered repeatedly.
    ButtonTest() { platform::RegisterBitmaps(kTestPictures); }

    // A button of the given size inside a window, so that it has a window of its own.
    CImageButton& MakeButton(int width, int height, int bitmap = kStripes) {
        // The host is the Qt parent and deletes the button, so tests hold only a reference, valid
        // until the fixture ends. A test may make several buttons; they all start at (0, 0) and
        // overlap unless it moves them.
        auto* button = new CImageButton(&host);
        button->setGeometry(0, 0, width, height);
        QFont font = button->font();
        font.setStyleStrategy(QFont::NoAntialias);  // text in exact colours
        button->setFont(font);
        button->nBitmapId = bitmap;
        return *button;
    }

    // Calls DrawItem() directly, so the look depends on the state passed in and not on whether the
    // widget is enabled or pressed. The magenta ground marks each pixel the button left unpainted.
    // The font is handed over by hand because a painter on a QImage does not take the widget's
    // font, and without its NoAntialias setting the caption pixels would be blends that match no
    // palette colour.
    static QImage Draw(CImageButton& button, unsigned state) {
        QImage image(button.size(), QImage::Format_RGB32);
        image.fill(QColor(255, 0, 255));
        QPainter painter(&image);
        painter.setFont(button.font());
        DrawItemData data{painter, 0, state, button.rect(), &button};
        button.DrawItem(data);
        return image;
    }

    QWidget host;
};

QColor At(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

// One row of the placement table: the button's size, the values for nAlign and bMarginFromHeight,
// and the top left corner the image should get in button coordinates.
struct PlacementCase {
    int width, height, align, margin;
    QPoint expected;  // worked out from the placement rules by hand
};

const PlacementCase kPlacements[] = {
    // 75 x 30 button, 16 x 16 image: vertical margin (30 - 16) / 2 = 7.
    {75, 30, CImageButton::kAlignLeft, 1, {7, 7}},     // margin flag: the vertical margin
    {75, 30, CImageButton::kAlignLeft, 0, {2, 7}},     // fixed 2
    {75, 30, CImageButton::kAlignRight, 1, {52, 7}},   // 75 - 16 - 7
    {75, 30, CImageButton::kAlignRight, 0, {56, 7}},   // 75 - 16 - 3
    {75, 30, CImageButton::kAlignCentre, 1, {29, 7}},  // (75 - 16) / 2
    {75, 30, 4, 1, {29, 7}},                           // any other value centres
    // 60 x 20: vertical margin 2, below the minimum of 3 (left) and 3 (right).
    {60, 20, CImageButton::kAlignLeft, 1, {2, 2}},
    {60, 20, CImageButton::kAlignRight, 1, {41, 2}},  // 60 - 16 - 3
    // 30 x 20 with the 40 x 40 image: margins negative, truncated toward zero.
    {30, 20, CImageButton::kAlignCentre, 1, {-5, -10}},
};

TEST_F(ButtonTest, PlacesTheImageByAlignmentAndMargin) {
    for (const PlacementCase& c : kPlacements) {
        // The button width also picks the bitmap: only the 30 pixel wide row uses the 40 x 40
        // image, giving (30 - 40) / 2 = -5 and (20 - 40) / 2 = -10. Another row of width 30 would
        // get the large image too.
        CImageButton& button = MakeButton(c.width, c.height, c.width == 30 ? kLarge : kStripes);
        button.nAlign = c.align;
        button.bMarginFromHeight = c.margin;
        // The fields have to be set before this call, because loading is what computes and stores
        // the position that ImagePosition() returns.
        EXPECT_EQ(button.LoadBitmaps(), 1);
        EXPECT_EQ(button.ImagePosition(), c.expected)
            << c.width << "x" << c.height << " align " << c.align << " margin " << c.margin;
    }
}

TEST_F(ButtonTest, WithoutAWindowTheButtonIsAsLargeAsItsImage) {
    // With no parent the 100 x 100 size is left out of the sum: centring in it would give (100 -
    // 16) / 2 = 42 on both axes instead of 0.
    CImageButton loose;
    loose.resize(100, 100);
    loose.nBitmapId = kStripes;
    loose.LoadBitmaps();
    EXPECT_EQ(loose.ImagePosition(), QPoint(0, 0));
}

TEST_F(ButtonTest, NoBitmapLoadsNothingAndDrawsFaceFrameAndCaptions) {
    CImageButton& button = MakeButton(75, 30);
    ASSERT_EQ(button.LoadBitmaps(), 1);
    const QImage before = button.NormalImage();
    // A load without a bitmap returns 0 and leaves the earlier results alone. The resize makes
    // this visible: a fresh placement in 40 x 40 would give (12, 12), yet the position stays (29,
    // 7) and the image is unchanged.
    button.nBitmapId = -1;
    button.resize(40, 40);
    EXPECT_EQ(button.LoadBitmaps(), 0);
    EXPECT_EQ(button.ImagePosition(), QPoint(29, 7));
    EXPECT_EQ(button.NormalImage(), before);

    // This button never loads anything, so DrawItem() has to manage without an image and still
    // paint the frame and the caption.
    CImageButton& bare = MakeButton(75, 30, -1);
    bare.SetUpperCaption(CTaggedString("12"));
    const QImage drawn = Draw(bare, 0);
    const auto& colours = bare.Colours();
    EXPECT_EQ(At(drawn, 0, 0), colours.highlight);
    EXPECT_EQ(At(drawn, 74, 29), colours.frame);
    int captionPixels = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 75; ++x) captionPixels += At(drawn, x, y) == colours.text;
    EXPECT_GT(captionPixels, 0);
}

TEST_F(ButtonTest, MapsThePictureGreysToTheButtonColours) {
    CImageButton& button = MakeButton(75, 30);
    button.LoadBitmaps();
    const QImage drawn = Draw(button, 0);
    const auto& c = button.Colours();
    const QPoint at = button.ImagePosition();  // (29, 7)
    EXPECT_EQ(At(drawn, at.x() + 1, at.y() + 8), c.text);
    EXPECT_EQ(At(drawn, at.x() + 5, at.y() + 8), c.shadow);
    EXPECT_EQ(At(drawn, at.x() + 9, at.y() + 8), c.face);
    EXPECT_EQ(At(drawn, at.x() + 13, at.y() + 8), c.highlight);
    EXPECT_EQ(At(drawn, at.x() + 7, at.y()), QColor(255, 0, 0)) << "other colours are kept";
    // Raised frame: highlight and window frame outside, face and shadow one pixel in.
    EXPECT_EQ(At(drawn, 0, 0), c.highlight);
    EXPECT_EQ(At(drawn, 74, 29), c.frame);
    EXPECT_EQ(At(drawn, 1, 1), c.face);
    EXPECT_EQ(At(drawn, 73, 28), c.shadow);
}

TEST_F(ButtonTest, PressedShiftsByOnePixelAndSwapsTheFrame) {
    CImageButton& button = MakeButton(75, 30);
    button.LoadBitmaps();
    const auto& c = button.Colours();
    const QImage plain = Draw(button, 0);
    // The pressed look needs both bits, selected and focus; the end of this test draws with the
    // selected bit alone and expects the plain image.
    const QImage pressed = Draw(button, ODS_SELECTED | ODS_FOCUS);
    const QPoint at = button.ImagePosition();
    // The sample point moves by (1, 1) with the image. It would be black in an unmoved image too,
    // as the first stripe is 4 pixels wide, so the proof of the shift is the next check: the
    // image's old first column now shows the face.
    EXPECT_EQ(At(pressed, at.x() + 1 + 1, at.y() + 8 + 1), c.text);
    EXPECT_EQ(At(pressed, at.x(), at.y() + 8), c.face) << "the column left of the moved image";
    EXPECT_EQ(At(pressed, 0, 0), c.frame);
    EXPECT_EQ(At(pressed, 74, 29), c.highlight);
    EXPECT_EQ(At(pressed, 1, 1), c.shadow);
    // The selected bit alone is drawn as the plain button.
    EXPECT_EQ(Draw(button, ODS_SELECTED), plain);
}

TEST_F(ButtonTest, DisabledShowsTheGreyCopyUnmovedWithCaptionsInShadow) {
    // With base units of 6 x 13 pixels, 30 * 6 / 4 = 45 and 46 * 13 / 8 = 74.75, rounded to 75.
    CImageButton& button = MakeButton(45, 75);  // a "Bi" button: 30 x 46 dialog units
    button.UpperCaption = "T";
    button.SetLowerCaption(CTaggedString("2"));
    button.LoadBitmaps();
    const auto& c = button.Colours();
    const QImage drawn = Draw(button, ODS_DISABLED);
    const QPoint at = button.ImagePosition();  // ((45 - 16) / 2, (75 - 16) / 2) = (14, 29)
    ASSERT_EQ(at, QPoint(14, 29));
    // Black becomes the shadow colour and light grey the face; dark grey and white stay as drawn.
    EXPECT_EQ(At(drawn, at.x() + 1, at.y() + 8), c.shadow);
    EXPECT_EQ(At(drawn, at.x() + 9, at.y() + 8), c.face);
    EXPECT_EQ(At(drawn, at.x() + 5, at.y() + 8), QColor(128, 128, 128));
    EXPECT_EQ(At(drawn, at.x() + 13, at.y() + 8), QColor(255, 255, 255));
    // The captions right of the image: upper from 5 pixels above the image's top, lower ending 5
    // pixels below its bottom, all in the shadow colour.
    int top = 1000, bottom = -1, textPixels = 0;
    // Scans x 30..42 and y 2..72, the strip between the image's right edge and the frame. The
    // start values 1000 and -1 lie outside the button, so the first caption pixel replaces both.
    for (int y = 2; y < 75 - 2; ++y)  // inside the frame
        for (int x = at.x() + 16; x < 45 - 2; ++x) {
            const QColor colour = At(drawn, x, y);
            EXPECT_NE(colour, c.text) << x << "," << y;
            // The second condition matters for a palette whose shadow equals its face: without it
            // the whole background would count as caption.
            if (colour == c.shadow && colour != c.face) {
                ++textPixels;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    EXPECT_GT(textPixels, 0);
    // The image covers y 29..44, so the topmost caption pixel has to lie in 24..32 and the lowest
    // in 42..49. The ranges leave room for the font's own spacing above and below the ink.
    EXPECT_GE(top, at.y() - 5);
    EXPECT_LT(top, at.y() + 4);
    EXPECT_LE(bottom, at.y() + 16 + 5 - 1);
    EXPECT_GT(bottom, at.y() + 16 - 4);
}

TEST_F(ButtonTest, ImageLargerThanTheButtonIsClippedInsideTheFrame) {
    // Placed at (-5, -10), the 40 x 40 image would cover the whole button, frame included. The
    // frame survives only because drawing is clipped to the area two pixels in, x 2..27 and y
    // 2..17, whose opposite corners are read at the end.
    CImageButton& button = MakeButton(30, 20, kLarge);
    button.LoadBitmaps();
    const auto& c = button.Colours();
    const QImage drawn = Draw(button, 0);
    EXPECT_EQ(At(drawn, 0, 0), c.highlight);
    EXPECT_EQ(At(drawn, 1, 1), c.face);
    EXPECT_EQ(At(drawn, 29, 19), c.frame);
    EXPECT_EQ(At(drawn, 28, 18), c.shadow);
    EXPECT_EQ(At(drawn, 2, 2), c.text);
    EXPECT_EQ(At(drawn, 27, 17), c.text);
}

TEST_F(ButtonTest, WindowTextOnlyBesideALeftOrRightImage) {
    for (int align : {CImageButton::kAlignLeft, CImageButton::kAlignRight, CImageButton::kAlignCentre}) {
        CImageButton& button = MakeButton(75, 23);
        button.setText("Cancelar");
        button.nAlign = align;
        button.LoadBitmaps();
        const QImage without = Draw(button, 0);
        // Set after loading, with no second LoadBitmaps(): the flag is read when the button draws.
        // For a centred image it changes nothing, so both drawings must be equal.
        button.bShowWindowText = 1;
        const QImage with = Draw(button, 0);
        EXPECT_EQ(with != without, align != CImageButton::kAlignCentre) << "align " << align;
    }
}

TEST_F(ButtonTest, PlainImageModeCopiesTheBareImage) {
    // A centred image would start at x = (40 - 16) / 2 = 12 and leave x = 1 magenta. Finding the
    // text colour there shows that the image is copied to the top left corner, with its black
    // still mapped. (20, 20) lies beyond the 16 x 16 copy, where the other mode would paint face.
    CImageButton& button = MakeButton(40, 30);
    button.bPlainImage = 1;
    button.LoadBitmaps();
    const QImage drawn = Draw(button, ODS_SELECTED | ODS_FOCUS);
    EXPECT_EQ(At(drawn, 1, 8), button.Colours().text);
    EXPECT_EQ(At(drawn, 20, 20), QColor(255, 0, 255)) << "nothing drawn outside the image";
}

TEST_F(ButtonTest, RendersThroughItsPaintEvent) {
    // The ids here are not from the test table. The three buttons stand side by side at x 0..74,
    // 80..124 and 130..204, inside the 210 pixel wide host, and the last is disabled through the
    // widget itself instead of a state bit.
    CImageButton& ok = MakeButton(75, 23, 579);
    ok.setText("Ok");
    ok.nAlign = CImageButton::kAlignLeft;
    ok.bShowWindowText = 1;
    ok.LoadBitmaps();
    CImageButton& bi = MakeButton(45, 69, 540);
    bi.move(80, 0);
    bi.UpperCaption = "T";
    bi.SetLowerCaption(CTaggedString("1"));
    bi.LoadBitmaps();
    CImageButton& off = MakeButton(75, 23, 548);
    off.move(130, 0);
    off.setText("Cancelar");
    off.nAlign = CImageButton::kAlignLeft;
    off.bShowWindowText = 1;
    off.LoadBitmaps();
    off.setEnabled(false);
    host.resize(210, 70);
    const QImage shot = guitest::Render(host);
    guitest::SavePng(shot, QStringLiteral("image-buttons"));
    // Ok's next-step arrows are green, left of its text.
    EXPECT_EQ(shot.pixelColor(ok.ImagePosition() + QPoint(4, 8)), QColor(0, 160, 0));
}

// --- CPictureButton -----------------------------------------------------------------------------

class PictureTest : public ButtonTest {
protected:
    // The host takes the control's size, so no part of the control is cut off by its parent. As
    // with the buttons, the host owns it.
    CPictureButton& MakePicture(int width, int height) {
        auto* picture = new CPictureButton(&host);
        picture->setGeometry(0, 0, width, height);
        QFont font = picture->font();
        font.setStyleStrategy(QFont::NoAntialias);
        picture->setFont(font);
        host.resize(width, height);
        return *picture;
    }
    // Bounding box of all pixels darker than lightness 60 of 255, used to find label text. It
    // stays null when there are none, so callers check that before using its centre or edges.
    static QRect DarkBox(const QImage& image) {
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).lightness() < 60)
                    box = box.united(QRect(x, y, 1, 1));
        return box;
    }
};

TEST_F(PictureTest, AddLabelReplacesAtTheSamePointAndAddsElsewhere) {
    CPictureButton& picture = MakePicture(100, 60);
    picture.AddLabel("N1", 0.25, 0.5);
    picture.AddLabel("N2", 0.25, 0.5);
    ASSERT_EQ(picture.Labels().size(), 1u);
    EXPECT_EQ(picture.Labels()[0]->text, "N2");
    // Shares only x with the stored label, and the next one only y. Both are added, so a label is
    // replaced only when both coordinates match.
    picture.AddLabel("N3", 0.25, 0.75);
    picture.AddLabel("N4", 0.5, 0.5);
    ASSERT_EQ(picture.Labels().size(), 3u);
    picture.ClearLabels();
    EXPECT_TRUE(picture.Labels().empty());
}

TEST_F(PictureTest, LabelsAreCentredOnTheirPoint) {
    CPictureButton& picture = MakePicture(100, 60);
    picture.AddLabel("H", 0.5, 0.5);
    const QRect centred = DarkBox(guitest::Render(picture));
    ASSERT_FALSE(centred.isNull());
    // (0.5 * 100, 0.5 * 60) = (50, 30); the glyph's ink is centred there within a pixel or two.
    EXPECT_NEAR(centred.center().x(), 50, 2);
    EXPECT_NEAR(centred.center().y(), 30, 3);

    picture.ClearLabels();
    // Centred on the top left corner, the text loses its left and upper halves. Four letters make
    // half a text of two letter widths: for an H with 6 pixels of ink the limit is 6 * 4 / 2 + 2 =
    // 14.
    picture.AddLabel("HHHH", 0.0, 0.0);
    const QRect corner = DarkBox(guitest::Render(picture));
    ASSERT_FALSE(corner.isNull());
    EXPECT_LE(corner.left(), 1) << "the glyph's side bearing at most";
    EXPECT_LE(corner.top(), 1);
    EXPECT_LE(corner.width(), centred.width() * 4 / 2 + 2) << "only the right half of the text is inside";
}

TEST_F(PictureTest, APictureIsCentredAndAndedWithTheFace) {
    CPictureButton& picture = MakePicture(100, 50);
    picture.nBitmapId = kSmallBlack;
    const QImage shot = guitest::Render(picture);
    // Taken from the same rendering, at a point outside the picture, so the checks hold for any
    // palette.
    const QColor face = shot.pixelColor(5, 5);
    // (100 - 20) / 2 = 40, (50 - 10) / 2 = 20: black over x 40..59, y 20..29.
    EXPECT_EQ(shot.pixelColor(40, 20), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(59, 29), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(39, 25), face);
    EXPECT_EQ(shot.pixelColor(60, 25), face);
    // AND of dark grey 128 with the face keeps no channel above 128.
    picture.nBitmapId = kSmallGrey;
    // A new id takes effect at the next repaint, with no load call. For a face channel of 240 the
    // result is 128 & 240 = 128; black gives 0 with any face.
    const QColor anded = guitest::Render(picture).pixelColor(50, 25);
    EXPECT_EQ(anded.red(), 128 & face.red());
    EXPECT_EQ(anded.green(), 128 & face.green());
}

TEST_F(PictureTest, APictureLargerThanTheControlIsShrunkToIt) {
    CPictureButton& picture = MakePicture(100, 50);
    // 200 x 100 shrinks by half to 100 x 50, which puts the edge between black and white at x =
    // 50. The samples at 48 and 52 keep clear of it, since scaling may blend the pixels on the
    // edge itself.
    picture.nBitmapId = kHalves;
    const QImage shot = guitest::Render(picture);
    guitest::SavePng(shot, QStringLiteral("picture-shrunk"));
    EXPECT_EQ(shot.pixelColor(10, 25), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(48, 45), QColor(Qt::black));
    EXPECT_NE(shot.pixelColor(52, 5), QColor(Qt::black));
    EXPECT_NE(shot.pixelColor(95, 45), QColor(Qt::black));
}

TEST_F(PictureTest, ADisabledControlShowsItsDisabledPicture) {
    CPictureButton& picture = MakePicture(100, 50);
    picture.nBitmapId = kSmallBlack;
    // Black and grey tell the two pictures apart: the normal one would give red 0 at the centre,
    // the disabled one 128 & face.
    picture.nDisabledBitmapId = kSmallGrey;
    picture.setEnabled(false);
    EXPECT_EQ(guitest::Render(picture).pixelColor(50, 25).red(),
              128 & picture.palette().button().color().red());
    // The disabled id is still set and the control still disabled, yet nothing is drawn: a zero
    // nBitmapId rules out both pictures.
    picture.nBitmapId = 0;
    const QImage none = guitest::Render(picture);
    EXPECT_EQ(none.pixelColor(50, 25), none.pixelColor(5, 5)) << "no bitmap id: nothing drawn";
}

}  // namespace
