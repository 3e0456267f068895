// The PostScript file of a large mesh's iso-areas is bounded by the page, not by the mesh: where its
// band polygons are smaller than the printer's dot (a device unit, a dot at 300 dpi) they are written
// as one image of the page's dots. The bound, worked by hand: the scene takes at most the 1880-unit
// square of the page, 1880 x 1880 = 3,534,400 dots, a byte each, 129/128 of that run-length coded and
// 5/4 of that again in ASCII85: 4.46 MB; the rest of the file (its set-up, the mesh's outline, the
// colour scale) is a few hundred kilobytes. The page rendered by Ghostscript must look like the
// screen: compared over a coarse grid inside the mesh by lightness (the two devices' colours need not
// be the same bytes), each cell of the page within 8 % of the screen's.
#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <QStandardPaths>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/testing/GuiTest.h"
#include "platform/testing/SpawnedProgram.h"
#include "platform/testing/TempFolder.h"
#include "postprocessor/graphics/PostscriptOutput.h"
#include "postprocessor/graphics/tests/PlotScenes.h"
#include "postprocessor/graphics/tests/ResultGridFiles.h"

namespace {

std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The box of what is drawn on the picture: the pixels that are not its top-left corner's colour (the
// background there).
QRect DrawnBox(const QImage& picture) {
    const QRgb background = picture.pixel(0, 0);
    QRect box;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != background)
                box |= QRect(x, y, 1, 1);
    return box;
}

// The mean lightness (0-255) of the cell (i, j) of an n x n grid over the middle 70 % of box.
double CellLightness(const QImage& picture, const QRect& box, int n, int i, int j) {
    const double spanX = 0.7 * box.width() / n, spanY = 0.7 * box.height() / n;
    const double x0 = box.left() + 0.15 * box.width(), y0 = box.top() + 0.15 * box.height();
    double sum = 0;
    long count = 0;
    for (int y = int(y0 + j * spanY); y < int(y0 + (j + 1) * spanY); ++y)
        for (int x = int(x0 + i * spanX); x < int(x0 + (i + 1) * spanX); ++x) {
            const QColor c = picture.pixelColor(x, y);
            sum += 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue();
            ++count;
        }
    return count ? sum / double(count) : 0;
}

class PostScriptPageBoundTest : public ::testing::Test {
protected:
    void TearDown() override { plottest::CloseScene(); }

    // The grid's iso-areas on the screen and into a colour PostScript file; the file's text.
    std::string PlotAndWrite(int cells, const std::function<double(int)>& temperature) {
        window = plottest::OpenScene(900, 720, plottest::SceneClock::Held);
        EXPECT_TRUE(
            plottest::WriteResultGrid(cells, 0.01, temperature, folder / "grid.dat", folder / "grid.res"));
        EXPECT_TRUE(plottest::OpenSceneModel((folder / "grid.dat").string()));
        EXPECT_TRUE(plottest::ShowPlot(plottest::Plot::Isoareas));
        screen = plottest::ScreenPicture();
        const std::string name = (folder / "grid").string();
        EXPECT_TRUE(WritePostscriptScene(kPrinterPhaser, name));
        std::string text = Read(PostscriptFileName(kPrinterPhaser, name));
        if (const char* keep = std::getenv("QUORL_KEEP_POSTSCRIPT"))
            std::ofstream(keep, std::ios::binary) << text;
        return text;
    }

    testsupport::TempFolder folder{"postscript-bound"};
    std::unique_ptr<plottest::SceneWindow> window;
    QImage screen;
};

// A field whose 228 bands are thinner than a dot in most elements: 0.3 degrees a point along the
// rows on top of a jump of 40 degrees every seventh point.
double Steep(int p) { return 20.0 + 0.3 * (p % 301) + 40.0 * ((p / 7) % 2); }

TEST_F(PostScriptPageBoundTest, BandsThinnerThanADotBecomeAnImageOfThePageAndLookAsOnTheScreen) {
    const std::string text = PlotAndWrite(200, Steep);
    EXPECT_LT(text.size(), 5'500'000u) << "bounded by the page's dots";
    EXPECT_NE(text.find("%%LanguageLevel: 3\n"), std::string::npos);
    EXPECT_NE(text.find("/ImageType 4"), std::string::npos);
    // The background box is the one polygon of its own.
    EXPECT_EQ(text.find("\nf\n", text.find("\nf\n") + 1), std::string::npos) << "no band written one by one";

    const QString gs = QStandardPaths::findExecutable(QStringLiteral("gs"));
    if (gs.isEmpty())
        GTEST_SKIP() << "Ghostscript is not installed (scripts/install-deps installs it)";
    // At 36 dpi a unit is 0.12 pixel: the page's 1880-unit square is 225.6 pixels.
    const QString png = QString::fromStdString((folder / "page.png").string());
    const spawned::SpawnedRun run =
        spawned::RunToEnd(gs.toStdString(), {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-r36",
                                             "-sDEVICE=png16m", "-sOutputFile=" + png.toStdString(),
                                             PostscriptFileName(kPrinterPhaser, (folder / "grid").string())});
    ASSERT_TRUE(run.Succeeded()) << run.output;
    const QImage page(png);
    ASSERT_FALSE(page.isNull());
    guitest::SavePng(page, "postscript_bound_page");
    guitest::SavePng(screen, "postscript_bound_screen");
    // The mesh on each: the page's scene stands in its square at the bottom left, the screen's in the
    // middle of the view; cells of the same place in the mesh are compared.
    const QRect onPaper = DrawnBox(page), onScreen = DrawnBox(screen);
    ASSERT_GT(onPaper.width(), 150);
    ASSERT_GT(onScreen.width(), 500);
    constexpr int n = 8;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            EXPECT_NEAR(CellLightness(page, onPaper, n, i, j), CellLightness(screen, onScreen, n, i, j),
                        0.08 * 255)
                << "cell " << i << ", " << j;
}

// Bands wider than a dot on a grid small enough that its polygons take less room than the image:
// they are written one by one as ever, and the file asks for no more than level 2.
TEST_F(PostScriptPageBoundTest, BandsOfADotOrMoreStayPolygons) {
    const std::string text = PlotAndWrite(20, [](int p) { return 20.0 + 0.5 * p; });
    EXPECT_NE(text.find("%%LanguageLevel: 2\n"), std::string::npos);
    EXPECT_EQ(text.find(" image\n"), std::string::npos);
    EXPECT_NE(text.find("\nf\n"), std::string::npos);
}

}  // namespace
