// Where the elements of a scene are smaller than a pixel, the scene's element layers are shown from
// fine pictures drawn once, instead of element by element at every redraw. The reference is the
// same scene drawn directly (the road of a PostScript output, which never takes the fine pictures):
// the two must agree to within a pixel, each pixel of one taking a colour that the other has at that
// pixel or one of its eight neighbours. That holds inside the bands and the mesh (a pixel takes the
// colour under its centre in both) and along the edges of bands and of the mesh, which may move by
// less than a pixel. A picture kept from before a change would fail it: every change of what a
// layer shows is made in turn on a sub-pixel scene, and the next redraw must show it. Layers of long
// thin lines (isolines, arrows, the outline) are shown from a picture of the view's own pixels, pixel
// for pixel what drawing them directly gives.
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <string>

#include "platform/testing/GuiTest.h"
#include "platform/testing/TempFolder.h"
#include "postprocessor/graphics/tests/PlotScenes.h"
#include "postprocessor/graphics/tests/ResultGridFiles.h"

namespace {

// A 300 x 300 grid three units wide in a 200 x 160 view: about half a pixel per element once fitted.
constexpr int kWidth = 200;
constexpr int kHeight = 160;
constexpr int kCells = 300;

// Pixels of `a` whose colour `b` has neither at that pixel nor beside it (eight neighbours).
long PixelsNotNear(const QImage& a, const QImage& b) {
    long count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb colour = a.pixel(x, y);
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    const int u = x + dx, v = y + dy;
                    found = u >= 0 && v >= 0 && u < b.width() && v < b.height() && b.pixel(u, v) == colour;
                }
            count += found ? 0 : 1;
        }
    return count;
}

long PixelsDiffering(const QImage& a, const QImage& b) {
    long count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return count;
}

class SubPixelScenesTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = plottest::OpenScene(kWidth, kHeight, plottest::SceneClock::Held);
        ASSERT_TRUE(plottest::WriteResultGrid(
            kCells, 0.01, [](int p) { return 20.0 + 0.001 * p; }, folder / "grid.dat", folder / "grid.res"));
        ASSERT_TRUE(plottest::WriteResultGrid(
            kCells, 0.01, [](int p) { return 80.0 - 0.001 * (p % 301) * (p % 301); }, folder / "other.dat",
            folder / "other.res"));
        ASSERT_TRUE(plottest::OpenSceneModel((folder / "grid.dat").string()));
        isoColourCount = 20;
        ASSERT_EQ(IsoareaPlot(0, 0), 254);
    }
    void TearDown() override {
        doubleBuffering = true;
        plottest::CloseScene();
    }

    // The scene redrawn over the picture before it, as the program redraws (the background box
    // clears the whole area first), on a new buffer only where the view's size changed.
    QImage Redraw() {
        if (MswinBackBufferImage().size() != QSize(width, height))
            MswinResize(nullptr, width, height);
        reshapeviewport();
        RedrawScene(0, BaseDrawingObject());
        return plottest::ScreenPicture();
    }
    // The scene drawn element by element, as into a PostScript file.
    QImage DirectRedraw() {
        doubleBuffering = false;
        QImage picture = Redraw();
        doubleBuffering = true;
        return picture;
    }
    // The redraw must show the scene as drawn directly, to within a pixel, with `layers` of its
    // layers taken from fine pictures.
    void ExpectShownFine(const std::string& what, long layers = 2) {
        const long shownBefore = FinePictureCountsForTest().shown;
        const QImage fine = Redraw();
        EXPECT_EQ(FinePictureCountsForTest().shown - shownBefore, layers) << what << ": layers shown fine";
        const QImage direct = DirectRedraw();
        const long faults = PixelsNotNear(fine, direct) + PixelsNotNear(direct, fine);
        if (faults != 0) {
            guitest::SavePng(fine, QString::fromStdString("subpixel-" + what + "-fine"));
            guitest::SavePng(direct, QString::fromStdString("subpixel-" + what + "-direct"));
        }
        EXPECT_EQ(faults, 0) << what;
        last = fine;
    }

    std::unique_ptr<plottest::SceneWindow> window;
    int width = kWidth, height = kHeight;
    testsupport::TempFolder folder{"subpixel-scenes"};
    QImage last;
};

TEST_F(SubPixelScenesTest, EachChangeShowsInTheNextRedraw) {
    ExpectShownFine("isoareas");
    const QRgb background = last.pixel(0, 0);
    // Inside the mesh every pixel is in a band, none is background.
    EXPECT_EQ(last.pixel(kWidth / 2, kHeight / 2) == background, false);

    struct Change {
        const char* what;
        std::function<void()> make;
        long layers = 2;  // the result plot, the undeformed overlay, the outline or every side
    };
    // Each change but the hidden overlay draws a picture anew, which the fault count checks: a
    // picture kept from before would show the scene before the change.
    const Change changes[] = {
        {"colour-count",
         [] {
             isoColourCount = 7;
             IsoareaPlot(0, 0);
         }},
        {"table-colour", [] { mapcolor(28 + 3, 255, 0, 255); }},
        {"background", [] { MswinSetBackground(RGB(20, 20, 60)); }},
        {"materials", [] { ShowMaterial(1); }},
        {"mesh", [] { ShowMesh(); }, 2},
        {"mesh-background", [] { MswinSetBackground(RGB(250, 250, 250)); }, 2},
        {"deformed", [] { DeformWithSet(plottest::FirstVectorSet()); }, 1},
        {"undeformed-overlay", [] { ShowUndeformedOverlay(); }, 2},
        {"overlay-hidden", [] { HideUndeformedOverlay(); }, 1},
        {"undeformed", [] { ShowUndeformed(); }, 1},
        {"isoareas-again",
         [] {
             ShowBoundary();
             isoColourCount = 20;
             IsoareaPlot(0, 0);
         }},
        {"new-document",
         [this] {
             ASSERT_TRUE(plottest::OpenSceneModel((folder / "other.dat").string()));
             IsoareaPlot(0, 0);
         }},
    };
    for (const Change& change : changes) {
        const QImage before = last;
        change.make();
        ExpectShownFine(change.what, change.layers);
        EXPECT_GT(PixelsDiffering(before, last), 1000) << change.what << ": the change shows nothing";
    }
}

// A redraw of the same scene, or after a zoom and back, shows the picture it holds; a view zoomed
// until its elements are larger than the picture's pixels draws them one by one.
TEST_F(SubPixelScenesTest, ThePictureIsDrawnOnceAndTheZoomedViewDrawsDirectly) {
    ExpectShownFine("first");
    const FinePictureCounts first = FinePictureCountsForTest();
    ExpectShownFine("again");
    EXPECT_EQ(FinePictureCountsForTest().drawn, first.drawn);

    ASSERT_EQ(plottest::ZoomToMiddle(kWidth, kHeight), 254);
    const FinePictureCounts zoomed = FinePictureCountsForTest();
    const QImage shown = Redraw();
    EXPECT_EQ(FinePictureCountsForTest().shown, zoomed.shown);
    EXPECT_EQ(PixelsDiffering(shown, DirectRedraw()), 0);

    OriginalScale();
    ExpectShownFine("back");
    EXPECT_EQ(FinePictureCountsForTest().drawn, first.drawn);
    // Another size of the view maps the same fine picture anew; the outline's picture of the view's
    // own pixels is drawn again.
    width = kWidth - 37;
    height = kHeight + 11;
    ExpectShownFine("resized");
    EXPECT_EQ(last.size(), QSize(width, height));
    EXPECT_EQ(FinePictureCountsForTest().drawn, first.drawn + 1);
}

// Between a pixel per element and the fine pictures' scale (about 0.7 pixels per element) every layer
// is shown from a picture of the view's own pixels: the redraw is pixel for pixel the direct one.
TEST_F(SubPixelScenesTest, NearAPixelPerElementTheViewsOwnPixelsAreShown) {
    width = 350;
    height = 280;
    window = plottest::OpenScene(width, height, plottest::SceneClock::Held);
    ASSERT_TRUE(plottest::OpenSceneModel((folder / "grid.dat").string()));
    ASSERT_EQ(IsoareaPlot(0, 0), 254);
    for (const char* step : {"isoareas", "mesh"}) {
        if (std::string(step) == "mesh")
            ShowMesh();
        Redraw();
        const FinePictureCounts before = FinePictureCountsForTest();
        const QImage shown = Redraw();
        EXPECT_EQ(FinePictureCountsForTest().shown, before.shown + 2) << step;
        EXPECT_EQ(FinePictureCountsForTest().drawn, before.drawn) << step;
        EXPECT_EQ(PixelsDiffering(shown, DirectRedraw()), 0) << step;
        // Each picture holds the view's pixels: another size of the view draws both again.
        ++width;
        const long drawn = FinePictureCountsForTest().drawn;
        EXPECT_EQ(PixelsDiffering(Redraw(), DirectRedraw()), 0) << step;
        EXPECT_EQ(FinePictureCountsForTest().drawn, drawn + 2) << step;
    }
}

// Isolines, arrows and the outline are thin lines across many elements, which samples of a fine
// picture could miss: they are shown from a picture of the view's own pixels, pixel for pixel what
// drawing them directly gives, drawn again when the layer, its colours or the view change.
TEST_F(SubPixelScenesTest, LongLinesShowAsDrawnDirectly) {
    const struct {
        const char* what;
        std::function<void()> show;
        long layers;  // with the outline
    } cases[] = {
        {"isolines", [] { plottest::ShowPlot(plottest::Plot::Isolines); }, 2},
        {"vectors", [] { plottest::ShowPlot(plottest::Plot::Vectors); }, 2},
        {"outline", [] { DeformWithSet(plottest::FirstVectorSet()); }, 1},
    };
    for (const auto& c : cases) {
        c.show();
        const auto expectSame = [&](const char* step, bool drawnAnew) {
            const FinePictureCounts before = FinePictureCountsForTest();
            const QImage shown = Redraw();
            EXPECT_EQ(FinePictureCountsForTest().shown, before.shown + c.layers) << c.what << " " << step;
            if (drawnAnew)
                EXPECT_GT(FinePictureCountsForTest().drawn, before.drawn) << c.what << " " << step;
            else
                EXPECT_EQ(FinePictureCountsForTest().drawn, before.drawn) << c.what << " " << step;
            const QImage direct = DirectRedraw();
            EXPECT_EQ(PixelsDiffering(shown, direct), 0) << c.what << " " << step;
            // Something besides the background is shown.
            QImage background(shown.size(), shown.format());
            background.fill(shown.pixel(0, 0));
            EXPECT_GT(PixelsDiffering(shown, background), 300) << c.what;
            return shown;
        };
        // What the command set after its drawing (the legend's colours) may draw the picture again
        // once; the next redraw shows the same picture.
        Redraw();
        const QImage first = expectSame("again", false);
        // The first colours of the scales (the arrows' and the isolines'), and black, the outline's
        // line colour on this background.
        for (int index : {28, 29, 30, 31, 32, 16}) mapcolor(index, 255, 0, 255);
        MswinSetBackground(RGB(10, 10, 10));
        EXPECT_GT(PixelsDiffering(expectSame("colours", true), first), 300) << c.what;
        MswinSetBackground(RGB(192, 192, 192));
        width = kWidth + 9;
        expectSame("resized", true);
        width = kWidth;
    }
}

}  // namespace
