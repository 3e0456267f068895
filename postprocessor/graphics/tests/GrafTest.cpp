// Graf, the colour scales and the plot layer's outline and mesh, on the screen device over a window
// double.
//
// Where the expected values come from:
// - Colour scales: the ramp formulas worked by hand in exact arithmetic. For 228 colours a = 22.8,
//   c = 79.8, d = 114, g = 148.2, f = 205.2: level 1 blue = 1/45.6 + 0.5 = 0.5219 -> 133; level 23
//   blue 1, green 0.2/57 -> 0; level 114 green 1, blue 0 -> (0, 255, 0); level 206 red
//   1 - 0.8/45.6 = 0.98246 -> 250; level 228 red 1 - 22.8/45.6 = 0.5 -> 127. For 10 colours a = 1,
//   c = 3.5, d = 5, g = 6.5, f = 9: level 4 blue 1 - 0.5/1.5 = 2/3 -> 170, level 8 green
//   1 - 1.5/2.5 = 0.4 -> 102. Grey: 255 log10(1 + 9i/10), e.g. i = 1: 255 log10(1.9) = 71.08 -> 71.
// - SetViewportFitted(0, 2350, 0, 1880) on the unit window: height/width 0.8 < aspect 1, so the right
//   edge moves to 0 + 1880 / 1 = 1880.
// - placa.dat is the unit square cut along its diagonal (0,0)-(1,1) into two triangles; its fitted
//   window is the box widened by 5 % of each extent, (-0.05, -0.05)-(1.05, 1.05). On a 600 x 600
//   view the kit maps world x to (x + 0.05) / 1.1 * 599 (inclusive viewport 0..599) and y to the row
//   599 - (y + 0.05) / 1.1 * 599.
#include <QColor>
#include <QImage>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>

#include "PlotTestSupport.h"
#include "postprocessor/graphics/Graf.h"
#include "postprocessor/graphics/PlotLayer.h"
#include "postprocessor/menus/ScreenBox.h"
#include "postprocessor/model/ViewerModel.h"
#include "resources/strings/PostQuorlStrings.h"

namespace {

using namespace plottest;

constexpr COLORREF kBackground = RGB(230, 240, 250);

class GrafFixture : public ::testing::Test {
protected:
    void SetUp() override { Open(600, 600); }
    void Open(int width, int height) {
        window = OpenPlotScreen(width, height, kBackground, now, {}, [](const char*) { return 1; });
    }
    void TearDown() override {
        FreeModelRecord();
        ResetGraphicsForTests();
        VoglResetForTests();
        MswinResetForTests();
    }
    // The darkest pixel within one pixel of the world point is black.
    static bool InkNear(float x, float y) {
        const QImage& image = MswinBackBufferImage();
        const double px = (x + 0.05) / 1.1 * (image.width() - 1);
        const double row = (image.height() - 1) - (y + 0.05) / 1.1 * (image.height() - 1);
        int darkest = 255 * 3;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const QColor c = image.pixelColor(static_cast<int>(std::lround(px)) + dx,
                                                  static_cast<int>(std::lround(row)) + dy);
                darkest = std::min(darkest, c.red() + c.green() + c.blue());
            }
        return darkest == 0;
    }

    std::unique_ptr<FakeWindow> window;
    std::int64_t now = 0;
};

struct ScaleCase {
    bool grey;
    int count, level;
    int red, green, blue;
};

class ColourScaleTest : public GrafFixture, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ColourScaleTest, LevelHasItsColour) {
    const ScaleCase& c = GetParam();
    if (c.grey)
        BuildGreyScale(c.count);
    else
        BuildColourScale(c.count);
    EXPECT_EQ(levelColourCount, c.count);
    EXPECT_EQ(levelColours[static_cast<std::size_t>(c.level - 1)], 27 + c.level);
    EXPECT_EQ(TableColour(27 + c.level), QColor(c.red, c.green, c.blue)) << "level " << c.level;
}

constexpr ScaleCase kScaleCases[] = {
    {false, 228, 1, 0, 0, 133},    {false, 228, 23, 0, 0, 255},  {false, 228, 114, 0, 255, 0},
    {false, 228, 206, 250, 0, 0},  {false, 228, 228, 127, 0, 0}, {false, 10, 1, 0, 0, 255},
    {false, 10, 2, 0, 102, 255},   {false, 10, 3, 0, 204, 255},  {false, 10, 4, 0, 255, 170},
    {false, 10, 5, 0, 255, 0},     {false, 10, 6, 170, 255, 0},  {false, 10, 7, 255, 204, 0},
    {false, 10, 8, 255, 102, 0},   {false, 10, 9, 255, 0, 0},    {false, 10, 10, 127, 0, 0},
    {true, 10, 1, 71, 71, 71},     {true, 10, 2, 114, 114, 114}, {true, 10, 3, 144, 144, 144},
    {true, 10, 4, 169, 169, 169},  {true, 10, 5, 188, 188, 188}, {true, 10, 6, 205, 205, 205},
    {true, 10, 7, 220, 220, 220},  {true, 10, 8, 233, 233, 233}, {true, 10, 9, 244, 244, 244},
    {true, 10, 10, 255, 255, 255},
};
INSTANTIATE_TEST_SUITE_P(Scales, ColourScaleTest, ::testing::ValuesIn(kScaleCases));

TEST_F(GrafFixture, FixedColoursAfterConstructionAndReset) {
    EXPECT_EQ(TableColour(15), QColor(192, 192, 192));
    EXPECT_EQ(TableColour(17), QColor(0, 144, 0));
    EXPECT_EQ(TableColour(16), QColor(230, 240, 250));  // the application background, always
    ResetGraphics();
    EXPECT_EQ(TableColour(15), QColor(170, 170, 170));
    EXPECT_EQ(TableColour(16), QColor(230, 240, 250));
    EXPECT_EQ(levelColourCount, 228);  // from InitGraphics
}

TEST_F(GrafFixture, ViewportFittedToUnitWindowIsSquareAtLowerLeft) {
    theGraf->SetViewportFitted(0, 2350, 0, 1880);
    const auto& v = theGraf->Viewport();
    EXPECT_EQ(v[0], 0);
    EXPECT_EQ(v[1], 1880);
    EXPECT_EQ(v[2], 0);
    EXPECT_EQ(v[3], 1880);
}

TEST_F(GrafFixture, CharacterCellIsMeasuredInUnitWindow) {
    // A line of the large font in pixels over the 599 pixels that the unit window spans.
    font(1);
    const float lineHeight = static_cast<float>(getheight());
    const float hWidth = static_cast<float>(strwidth("H"));
    font(0);
    EXPECT_GT(lineHeight, 10.0f);
    EXPECT_NEAR(charCellHeight, lineHeight / 599.0f, 1e-6);
    EXPECT_NEAR(charCellWidth, hWidth / 599.0f, 1e-6);
}

TEST_F(GrafFixture, RedrawCurrentWithoutModelDrawsNothing) {
    window->repaints.clear();
    RedrawCurrent();
    EXPECT_TRUE(window->repaints.empty());
}

TEST_F(GrafFixture, PlacaOutlineThenMesh) {
    ASSERT_EQ(OpenModel(Placa()), MENU_REFRESH);
    RedrawModel();
    EXPECT_EQ(theModel->baseDrawing, 0);
    const float sides[4][2] = {{0.5f, 0.0f}, {1.0f, 0.5f}, {0.5f, 1.0f}, {0.0f, 0.5f}};
    for (const auto& s : sides) EXPECT_TRUE(InkNear(s[0], s[1])) << s[0] << ", " << s[1];
    EXPECT_EQ(PlacaPixel(0.5f, 0.5f), QColor(230, 240, 250));
    EXPECT_EQ(ShowMesh(), MENU_BACK);
    EXPECT_TRUE(InkNear(0.5f, 0.5f));
    for (const auto& s : sides) EXPECT_TRUE(InkNear(s[0], s[1]));
    EXPECT_EQ(ShowBoundary(), MENU_BACK);
    EXPECT_EQ(PlacaPixel(0.5f, 0.5f), QColor(230, 240, 250));
}

TEST_F(GrafFixture, ResizeRedrawsAtNewSize) {
    ASSERT_EQ(OpenModel(Placa()), MENU_REFRESH);
    RedrawModel();
    window->SetClient(400, 400);
    MswinResize(window.get(), 400, 400);
    reshapeviewport();
    ResetGraphics();
    RedrawCurrent();
    EXPECT_EQ(MswinBackBufferImage().width(), 400);
    for (const float x : {0.5f}) EXPECT_TRUE(InkNear(x, 0.0f));
    EXPECT_EQ(PlacaPixel(0.5f, 0.5f), QColor(230, 240, 250));
}

// The background box clears every pixel of the drawing area, its last row and column included,
// whatever was drawn there before (a picture drawn over an older one shows nothing of it), at any
// size of the area.
TEST_F(GrafFixture, TheBackgroundBoxClearsTheWholeArea) {
    for (const auto& [width, height] : {std::pair{600, 600}, {300, 200}, {201, 157}, {12, 11}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        TearDown();
        Open(width, height);
        // Black over all of the area and beyond it, under the unit window of the drawing.
        color(0);
        const float corners[4][2] = {{-0.5f, -0.5f}, {1.5f, -0.5f}, {1.5f, 1.5f}, {-0.5f, 1.5f}};
        bgnpolygon();
        for (const auto& corner : corners) v2f(corner);
        endpolygon();
        const QImage& before = MswinBackBufferImage();
        ASSERT_EQ(before.pixelColor(0, height - 1), QColor(0, 0, 0)) << "the polygon covers the area";
        ASSERT_NE(BackgroundBox(), nullptr);
        BackgroundBox()->Draw(0);
        const QImage& after = MswinBackBufferImage();
        long stale = 0;
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x) stale += after.pixelColor(x, y) != QColor(230, 240, 250);
        EXPECT_EQ(stale, 0);
    }
}

}  // namespace
