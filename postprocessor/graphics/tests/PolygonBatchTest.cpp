// The screen device takes a display object's filled polygons from the kit in batches. The pictures
// must not change: an iso-area plot of a 24 x 24 grid (its field runs from 20 to 120, so its bands
// change colour inside elements and keep it across them) is drawn with the batch entry and again with
// one color and fill call per polygon, and the two screens are compared pixel by pixel; the batches
// really are fewer than the polygons. The PostScript device has no batch entry: the colour
// PostScript of a plot of 20 colours on a 6 x 6 grid is compared byte for byte with the file kept in
// tests/data, written before the screen device took batches (QUORL_WRITE_BATCH_POSTSCRIPT=1 writes it anew).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "PlotTestSupport.h"
#include "ResultGridFiles.h"
#include "platform/MessageBox.h"
#include "platform/testing/GuiTest.h"
#include "platform/testing/TempFolder.h"
#include "postprocessor/graphics/ContourPlot.h"
#include "postprocessor/graphics/PostscriptOutput.h"
#include "vogl/VoglDevice.h"

namespace {

using namespace plottest;

constexpr int kResultSlot = 3;  // the display slot of the result plot

int batchCalls = 0;
int batchPolygons = 0;

int CountingBatch(int count, const int* sizes, const int* colours, const double* xs, const double* ys) {
    ++batchCalls;
    batchPolygons += count;
    return MswinFillPolygons(count, sizes, colours, xs, ys);
}

class PolygonBatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = OpenPlotScreen(640, 480, RGB(230, 240, 250), now, {}, [](const char*) { return 1; });
    }
    // The temperature of point p runs from 20 to 120: 20 + 100 (p - 1) / (points - 1).
    void OpenGrid(int cells) {
        const int points = (cells + 1) * (cells + 1);
        ASSERT_TRUE(WriteResultGrid(
            cells, 0.1, [points](int p) { return 20.0 + 100.0 * (p - 1) / (points - 1); },
            folder / "grid.dat", folder / "grid.res"));
        OpenMesh(folder / "grid.dat");
        ASSERT_EQ(IsoareaPlot(0, 0), MENU_REFRESH);
    }
    void TearDown() override { ClosePlotScreen(); }
    QImage Redraw() {
        RedrawScene(0, theModel->displayObjects[theModel->baseDrawing]);
        return MswinBackBufferImage().copy();
    }

    std::unique_ptr<FakeWindow> window;
    std::int64_t now = 0;
    testsupport::TempFolder folder{"polygon-batch"};
    platform::ScriptedMessageBox boxes;
};

TEST_F(PolygonBatchTest, BatchedPolygonsPaintTheSamePixels) {
    constexpr int kCells = 24;
    OpenGrid(kCells);
    const int polygons = static_cast<int>(Items(kResultSlot, VoglObjectItem::Polygon).size());
    ASSERT_GT(polygons, 2 * kCells * kCells);
    batchCalls = batchPolygons = 0;
    // The batches alone: the run entry, which takes the polygons first when it is there, is tested
    // with the screen pictures.
    VoglCurrentDevice().dev.drawRun = nullptr;
    VoglCurrentDevice().dev.fillPolygons = CountingBatch;
    const QImage batched = Redraw();
    EXPECT_EQ(batchPolygons, polygons);
    // One call for each 4096 polygons of the object, however often the colour changes among them.
    EXPECT_EQ(batchCalls, (polygons + 4095) / 4096) << polygons << " polygons";

    VoglCurrentDevice().dev.fillPolygons = nullptr;
    const QImage single = Redraw();
    guitest::SavePng(batched, "postquorl-isoarea-batched");
    guitest::SavePng(single, "postquorl-isoarea-one-by-one");
    ASSERT_EQ(batched.size(), single.size());
    int differing = 0;
    for (int y = 0; y < batched.height(); ++y)
        for (int x = 0; x < batched.width(); ++x)
            differing += batched.pixel(x, y) != single.pixel(x, y) ? 1 : 0;
    EXPECT_EQ(differing, 0);
    // The plot really is there: the lowest and the highest band's colours both show.
    int lowest = 0, highest = 0;
    const QRgb first = TableColour(28).rgb(), last = TableColour(28 + isoColourCount - 1).rgb();
    for (int y = 0; y < batched.height(); ++y)
        for (int x = 0; x < batched.width(); ++x) {
            lowest += batched.pixel(x, y) == first ? 1 : 0;
            highest += batched.pixel(x, y) == last ? 1 : 0;
        }
    EXPECT_GT(lowest, 0);
    EXPECT_GT(highest, 0);
}

TEST_F(PolygonBatchTest, ColourPostScriptOfThePlotStaysTheSame) {
    const int colours = isoColourCount;
    isoColourCount = 20;  // a file of a few hundred polygons
    OpenGrid(6);
    isoColourCount = colours;
    const std::string name = (folder / "isoarea").string();
    ASSERT_EQ(PostscriptOutput(kPrinterPhaser, name), MENU_BACK);
    const std::string written = testsupport::ReadFile(name + ".cps");
    ASSERT_FALSE(written.empty());
    const std::string kept = std::string(QUORL_TEST_DATA) + "/isoarea-grid.cps";
    if (const char* write = std::getenv("QUORL_WRITE_BATCH_POSTSCRIPT"); write && std::string(write) == "1") {
        std::ofstream(kept, std::ios::binary) << written;
        GTEST_SKIP() << "written " << kept;
    }
    const std::string expected = testsupport::ReadFile(kept);
    ASSERT_FALSE(expected.empty()) << kept;
    EXPECT_TRUE(written == expected) << "the PostScript differs from " << kept;
}

}  // namespace
