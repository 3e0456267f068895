// The contour plots on the screen device over a window double: levels, the pieces of slot 3 (read
// item by item with VoglObjectItems), their areas summed per colour, pixels at probe points and
// what the legend panel is told.
//
// Where the expected values come from:
// - placa (core/tests/data): unit square cut along (0,0)-(1,1), T = 20, 22.2222, 24.4444, 20 at
//   (0,0), (1,0), (1,1), (0,1): T = 20 + (20/9)(x + y) below the diagonal and 20 + (40/9)x above it.
//   5 bands: w = (40/9)/5 = 8/9. Below the diagonal level k lies on x + y = 0.4k; the part of that
//   triangle with x + y <= s has area s^2/4 (s <= 1) or 0.5 - (2 - s)^2/4 (s >= 1), so its bands are
//   0.04, 0.12, 0.18, 0.12, 0.04. Above it level k lies on x = 0.2k; the part with x <= a has area
//   a - a^2/2, so its bands are 0.18, 0.14, 0.10, 0.06, 0.02. Summed: 0.22, 0.26, 0.28, 0.18, 0.06.
// - The colour scale of n colours (Graf.cpp's formula, worked by hand for n = 5: h = 1..5 with
//   a = 0.5, c = 1.75, d = 2.5, g = 3.25, f = 4.5): (0, 102, 255), (0, 255, 170), (170, 255, 0),
//   (255, 102, 0), (127, 0, 0); for n = 3 colour 2 is (255, 238, 0); for n = 4: (0, 255, 0) and
//   (255, 153, 0) at 2 and 3; for n = 3 colours 1..3: (0, 238, 255), (255, 238, 0), (127, 0, 0).
// - The linear field T = 10x + 20y on placa's triangles is represented exactly, so lines and band
//   edges are the straight lines T = const clipped to the square: T = 10 runs from (1, 0) through
//   (1/3, 1/3) on the diagonal to (0, 0.5), T = 20 from (1, 0.5) through (2/3, 2/3) to (0, 1).
// - f = x on one element is linear, so the bands are strips of the element: areas by integration.
#include <unistd.h>

#include <QColor>
#include <QImage>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include "PlotTestSupport.h"
#include "core/Assembly.h"
#include "core/Element.h"
#include "core/FemThermal.h"
#include "core/tests/OpenProblem.h"
#include "platform/testing/GuiTest.h"
#include "platform/testing/TempFolder.h"
#include "postprocessor/graphics/ContourPlot.h"
#include "postprocessor/graphics/Graf.h"
#include "postprocessor/graphics/PlotLayer.h"
#include "postprocessor/model/PostDocument.h"
#include "postprocessor/model/ViewerModel.h"
#include "resources/strings/PostQuorlStrings.h"

namespace fs = std::filesystem;

namespace {

using namespace plottest;

struct LegendLabelCall {
    float y;
    std::string text;
};

class ContourPlotTest : public guitest::GuiTest {
protected:
    ContourPlotTest() {
        folder = fs::temp_directory_path() / ("postquorl-contour-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    ~ContourPlotTest() override {
        SetPlotLayerHooks({});
        ClosePlotScreen();
        std::error_code error;
        fs::remove_all(folder, error);
    }
    void Open(int width = 600, int height = 600) {
        window = OpenPlotScreen(width, height, RGB(230, 240, 250), now);
        PlotLayerHooks plot;
        plot.legendLabel = [this](float y, float, float, const std::string& text) {
            labels.push_back({y, text});
        };
        plot.legendClearLabels = [this] { labels.clear(); };
        plot.legendSetTitle = [this](int set, const std::string&, const std::string& component, double min,
                                     double max, int) {
            title = component;
            titleSet = set;
            legendMin = min;
            legendMax = max;
        };
        plot.showLegendPanel = [this](int show) { legendShown = show; };
        SetPlotLayerHooks(plot);
    }
    fs::path Write(const std::string& name, const std::string& text) {
        std::ofstream(folder / name, std::ios::binary) << text;
        return folder / name;
    }
    static std::vector<VoglObjectItem> Pieces(VoglObjectItem::Kind kind) { return Items(3, kind); }
    static double Area(const std::vector<float>& p) {
        double twice = 0;
        const std::size_t n = p.size() / 2;
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t j = (i + 1) % n;
            twice +=
                static_cast<double>(p[2 * i]) * p[2 * j + 1] - static_cast<double>(p[2 * j]) * p[2 * i + 1];
        }
        return std::fabs(twice) / 2;
    }
    // The filled area per band (colour index minus 28).
    static std::map<int, double> BandAreas() {
        std::map<int, double> areas;
        for (const VoglObjectItem& item : Pieces(VoglObjectItem::Polygon))
            areas[item.colour - 28] += Area(item.points);
        return areas;
    }
    // placa's mesh with a results file of its own.
    fs::path PlacaWith(const std::string& results) {
        const std::string mesh = testsupport::ReadFile(Placa());
        Write("placa.res", results);
        return Write("placa.dat", mesh);
    }
    static void ExpectRgb(int colourIndex, int r, int g, int b) {
        const QColor c = TableColour(colourIndex);
        EXPECT_EQ(c, QColor(r, g, b)) << "colour " << colourIndex;
    }

    fs::path folder;
    std::unique_ptr<FakeWindow> window;
    std::int64_t now = 0;
    std::vector<LegendLabelCall> labels;
    std::string title;
    int titleSet = -1;
    double legendMin = 0, legendMax = 0;
    int legendShown = -1;
    SavedIsoSettings savedIso;
};

constexpr const char* kLinearResults =
    "Temperatura        1    1    1    1    0\n    1 0\n    2 10\n    3 30\n    4 20\n";

TEST_F(ContourPlotTest, PlacaIsoareasWithFiveColours) {
    Open();
    OpenMesh(Placa());
    isoColourCount = 5;
    isoIntervalWidth = 0;
    ASSERT_EQ(IsoareaPlot(0, 0), 254);
    EXPECT_EQ(theModel->plotKind, 2);
    EXPECT_EQ(contourCount, 5);
    const float levels[] = {20, 20.8889f, 21.7778f, 22.6667f, 23.5556f, 24.4444f};
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(contourLevels[k], levels[k], 1e-4) << k;
    ExpectRgb(28, 0, 102, 255);
    ExpectRgb(29, 0, 255, 170);
    ExpectRgb(30, 170, 255, 0);
    ExpectRgb(31, 255, 102, 0);
    ExpectRgb(32, 127, 0, 0);
    const std::map<int, double> areas = BandAreas();
    const double expected[] = {0.22, 0.26, 0.28, 0.18, 0.06};
    ASSERT_EQ(areas.size(), 5u);
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(areas.at(k), expected[k], 1e-4) << "band " << k;
    const struct {
        float x, y;
        int band;
    } probes[] = {{0.1f, 0.9f, 0}, {0.5f, 0.1f, 1}, {0.9f, 0.1f, 2}, {0.7f, 0.9f, 3}, {0.95f, 0.85f, 4}};
    for (const auto& probe : probes)
        EXPECT_EQ(PlacaPixel(probe.x, probe.y), TableColour(28 + probe.band)) << probe.x << ", " << probe.y;
    // Five labels, the first one below the band area; the title and the range.
    ASSERT_EQ(labels.size(), 5u);
    EXPECT_LT(labels[0].y, ContourLegendFrame().y1);
    EXPECT_EQ(labels[0].text, "20");
    EXPECT_EQ(labels[4].text, "23.556");
    EXPECT_EQ(title, "Temperatura    ");
    EXPECT_EQ(titleSet, 0);
    EXPECT_NEAR(legendMin, 20, 1e-4);
    EXPECT_NEAR(legendMax, 24.4444, 1e-4);
    EXPECT_EQ(legendShown, 1);
}

TEST_F(ContourPlotTest, PlacaOneIsoline) {
    Open();
    OpenMesh(Placa());
    isoLineCount = 1;
    isoIntervalWidth = 0;
    ASSERT_EQ(IsolinePlot(0, 0), 254);
    EXPECT_EQ(theModel->plotKind, 3);
    ASSERT_EQ(contourCount, 3);
    EXPECT_NEAR(contourLevels[0], 20, 1e-4);
    EXPECT_NEAR(contourLevels[1], 22.2222, 1e-4);
    EXPECT_NEAR(contourLevels[2], 24.4444, 1e-4);
    const auto lines = Pieces(VoglObjectItem::Line);
    ASSERT_EQ(lines.size(), 2u);
    const std::vector<float> expected[] = {{1, 0, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f, 1}};
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(lines[k].colour, 29);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(lines[k].points[i], expected[k][i], 1e-5) << k << " " << i;
    }
    ExpectRgb(29, 255, 238, 0);
}

TEST_F(ContourPlotTest, LinearFieldLinesAndBands) {
    Open();
    OpenMesh(PlacaWith(kLinearResults));
    isoLineCount = 2;
    isoIntervalWidth = 0;
    ASSERT_EQ(IsolinePlot(0, 0), 254);
    ASSERT_EQ(contourCount, 4);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(contourLevels[k], 10 * k, 1e-5);
    // Segments by level: T = 10 through (1/3, 1/3), T = 20 through (2/3, 2/3); none at 0 or 30.
    std::map<int, std::vector<std::vector<float>>> byColour;
    for (const auto& line : Pieces(VoglObjectItem::Line)) byColour[line.colour].push_back(line.points);
    ASSERT_EQ(byColour.size(), 2u);
    ASSERT_EQ(byColour[29].size(), 2u);
    ASSERT_EQ(byColour[30].size(), 2u);
    const auto expectOn = [](const std::vector<std::vector<float>>& segments, float level) {
        for (const auto& s : segments)
            for (int e = 0; e < 2; ++e) EXPECT_NEAR(10 * s[2 * e] + 20 * s[2 * e + 1], level, 1e-4);
    };
    expectOn(byColour[29], 10);
    expectOn(byColour[30], 20);
    // The ends of the segments: the square's sides and the diagonal.
    const auto hasEnd = [](const std::vector<std::vector<float>>& segments, float x, float y) {
        for (const auto& s : segments)
            for (int e = 0; e < 2; ++e)
                if (std::fabs(s[2 * e] - x) < 1e-5 && std::fabs(s[2 * e + 1] - y) < 1e-5)
                    return true;
        return false;
    };
    EXPECT_TRUE(hasEnd(byColour[29], 1, 0));
    EXPECT_TRUE(hasEnd(byColour[29], 1.0f / 3, 1.0f / 3));
    EXPECT_TRUE(hasEnd(byColour[29], 0, 0.5f));
    EXPECT_TRUE(hasEnd(byColour[30], 1, 0.5f));
    EXPECT_TRUE(hasEnd(byColour[30], 2.0f / 3, 2.0f / 3));
    EXPECT_TRUE(hasEnd(byColour[30], 0, 1));
    ExpectRgb(29, 0, 255, 0);
    ExpectRgb(30, 255, 153, 0);

    isoColourCount = 3;
    ASSERT_EQ(IsoareaPlot(0, 0), 254);
    const std::map<int, double> areas = BandAreas();
    ASSERT_EQ(areas.size(), 3u);
    EXPECT_NEAR(areas.at(0), 0.25, 1e-5);
    EXPECT_NEAR(areas.at(1), 0.5, 1e-5);
    EXPECT_NEAR(areas.at(2), 0.25, 1e-5);
    ExpectRgb(28, 0, 238, 255);
    ExpectRgb(29, 255, 238, 0);
    ExpectRgb(30, 127, 0, 0);
    EXPECT_EQ(PlacaPixel(0.2f, 0.1f), TableColour(28));
    EXPECT_EQ(PlacaPixel(0.5f, 0.5f), TableColour(29));
    EXPECT_EQ(PlacaPixel(0.9f, 0.9f), TableColour(30));
}

// One element of each type with f = x at its nodes (the centres of QU4 and QU8 filled by the reader).
struct ElementCase {
    const char* name;
    int nodes;
    std::vector<std::pair<float, float>> points;  // in the element's node order
    int colours;
    std::vector<double> bandAreas;
};

class ContourElementTest : public ContourPlotTest, public ::testing::WithParamInterface<ElementCase> {};

TEST_P(ContourElementTest, LinesLieOnTheirLevelAndBandsAreExact) {
    const ElementCase& c = GetParam();
    std::string mesh = "#\n#\n#\n#\n#\n elementos    puntos     nodos\n         1 " +
                       std::to_string(c.points.size()) + " " + std::to_string(c.nodes) +
                       "\n     node_i        coord_x        coord_y\n";
    std::string results = "Temperatura        1    1    1    1    0\n";
    for (std::size_t i = 0; i < c.points.size(); ++i) {
        mesh += std::to_string(i + 1) + " " + std::to_string(c.points[i].first) + " " +
                std::to_string(c.points[i].second) + "\n";
        results += std::to_string(i + 1) + " " + std::to_string(c.points[i].first) + "\n";
    }
    mesh += "  elem_i   nodes  material\n 1";
    for (std::size_t i = 0; i < c.points.size(); ++i) mesh += " " + std::to_string(i + 1);
    mesh += " 1\n";
    Write("one.res", results);
    Open();
    OpenMesh(Write("one.dat", mesh));
    isoLineCount = 3;
    isoIntervalWidth = 0;
    ASSERT_EQ(IsolinePlot(0, 0), 254);
    const auto lines = Pieces(VoglObjectItem::Line);
    EXPECT_FALSE(lines.empty());
    for (const auto& line : lines) {
        const float level = contourLevels[line.colour - 28];
        EXPECT_NEAR(line.points[0], level, 1e-5);
        EXPECT_NEAR(line.points[2], level, 1e-5);
    }
    isoColourCount = c.colours;
    ASSERT_EQ(IsoareaPlot(0, 0), 254);
    const std::map<int, double> areas = BandAreas();
    ASSERT_EQ(areas.size(), c.bandAreas.size());
    for (std::size_t k = 0; k < c.bandAreas.size(); ++k)
        EXPECT_NEAR(areas.at(static_cast<int>(k)), c.bandAreas[k], 1e-5) << "band " << k;
}

const ElementCase kElementCases[] = {
    {"TRI3", 3, {{0, 0}, {1, 0}, {0, 1}}, 2, {0.375, 0.125}},
    {"TRI6", 6, {{0, 0}, {0.5f, 0}, {1, 0}, {0.5f, 0.5f}, {0, 1}, {0, 0.5f}}, 2, {0.375, 0.125}},
    {"QU4", 4, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 4, {0.25, 0.25, 0.25, 0.25}},
    {"QU8",
     8,
     {{0, 0}, {0.5f, 0}, {1, 0}, {1, 0.5f}, {1, 1}, {0.5f, 1}, {0, 1}, {0, 0.5f}},
     4,
     {0.25, 0.25, 0.25, 0.25}},
    {"QU9",
     9,
     {{0, 0}, {0.5f, 0}, {1, 0}, {1, 0.5f}, {1, 1}, {0.5f, 1}, {0, 1}, {0, 0.5f}, {0.5f, 0.5f}},
     4,
     {0.25, 0.25, 0.25, 0.25}},
    // Not a parallelogram: the top side y = 4 - x/2; strips of x: 4 - (2k + 1)/4 wide 1.
    {"QU4 skew", 4, {{0, 0}, {4, 0}, {4, 2}, {0, 4}}, 4, {3.75, 3.25, 2.75, 2.25}},
};
INSTANTIATE_TEST_SUITE_P(Types, ContourElementTest, ::testing::ValuesIn(kElementCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (ch == ' ')
            ch = '_';
    return name;
});

TEST_F(ContourPlotTest, EdgeCasesOfOneTriangle) {
    Open();
    OpenMesh(
        Write("t.dat", "#\n#\n#\n#\n#\n e p n\n 1 3 3\n n x y\n1 0 0\n2 1 0\n3 0 1\n e n m\n1 1 2 3 1\n"));
    // 5 colours over 0 to 10, a triangle of 1, 3, 9: one piece per band, band 1 the pentagon at the
    // middle point (1, 0).
    isoColourCount = 5;
    isoIntervalWidth = 0;
    ASSERT_EQ(BuildIsoareaLevels(0, 10), 5);
    const float values[] = {1, 3, 9};
    BuildContourObject(values, 3, false);
    auto pieces = Pieces(VoglObjectItem::Polygon);
    ASSERT_EQ(pieces.size(), 5u);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(pieces[k].colour, 28 + k);
    ASSERT_EQ(pieces[1].points.size(), 10u);
    EXPECT_FLOAT_EQ(pieces[1].points[4], 1);
    EXPECT_FLOAT_EQ(pieces[1].points[5], 0);
    double total = 0;
    for (const auto& p : pieces) total += Area(p.points);
    EXPECT_NEAR(total, 0.5, 1e-6);

    // A triangle at the minimum is band 0; one band holds one polygon.
    const float atMinimum[] = {0, 0, 0};
    BuildContourObject(atMinimum, 3, false);
    pieces = Pieces(VoglObjectItem::Polygon);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].colour, 28);

    // Minimum equal to maximum: one colour, no isoline.
    isoLineCount = 3;
    const float flat[] = {5, 5, 5};
    ASSERT_EQ(BuildIsoareaLevels(5, 5), 5);
    BuildContourObject(flat, 3, false);
    pieces = Pieces(VoglObjectItem::Polygon);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].colour, 28);
    BuildIsolineLevels(5, 5);
    BuildContourObject(flat, 3, true);
    EXPECT_TRUE(Pieces(VoglObjectItem::Line).empty());
}

TEST_F(ContourPlotTest, FixedIntervalsAndZeroSettingsNeverDivideByZero) {
    Open();
    OpenMesh(Placa());
    isoColourCount = 0;
    isoLineCount = 0;
    isoIntervalWidth = 2.5f;
    // trunc(4.4444 / 2.5) + 1 = 2 bands: levels 20, 22.5, 25.
    ASSERT_EQ(IsoareaPlot(0, 0), 254);
    ASSERT_EQ(contourCount, 2);
    EXPECT_FLOAT_EQ(contourLevels[0], 20);
    EXPECT_FLOAT_EQ(contourLevels[1], 22.5f);
    EXPECT_FLOAT_EQ(contourLevels[2], 25);
    // Isolines keep their line at 22.5: levels 20, 22.5, 25.
    ASSERT_EQ(IsolinePlot(0, 0), 254);
    ASSERT_EQ(contourCount, 3);
    EXPECT_FLOAT_EQ(contourLevels[1], 22.5f);
    for (const auto& line : Pieces(VoglObjectItem::Line)) EXPECT_EQ(line.colour, 29);
    EXPECT_FALSE(Pieces(VoglObjectItem::Line).empty());
    // A width so small that the count passes 228: 228 bands from the range.
    isoIntervalWidth = 1e-6f;
    ASSERT_EQ(BuildIsoareaLevels(0, 1), 228);
    EXPECT_NEAR(contourLevels[228], 1, 1e-5);
    ASSERT_EQ(BuildIsolineLevels(0, 1), 228);
    // Neither a count nor a width: the initial counts stand in.
    isoIntervalWidth = 0;
    EXPECT_EQ(BuildIsoareaLevels(0, 1), 228);
    EXPECT_EQ(BuildIsolineLevels(0, 1), 52);
}

TEST_F(ContourPlotTest, WithoutLoadCaseNothingIsDrawn) {
    Open();
    OpenMesh(Placa());
    theModel->currentStep = kNoStep;
    EXPECT_EQ(IsoareaPlot(0, 0), 0);
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0], "Escoja un estado de carga y un paso primero.");
    EXPECT_NE(theModel->plotKind, 2);
    // A set at the Gauss points, or one that does not exist, draws nothing.
    theModel->currentStep = 0;
    EXPECT_EQ(IsolinePlot(5, 0), 254);
    EXPECT_EQ(IsolinePlot(0, 3), 254);
    EXPECT_NE(theModel->plotKind, 3);
}

// qu4_flujos (examples/) as the core exports it: the 2 x 1 bar with T = 10 + 20x exactly. Three
// lines over 10 .. 50 lie at T = 20, 30, 40: x = 0.5, 1 and 1.5, each one unit long; x = 1 runs along
// the side that two elements share and is drawn once (the element on its low side only touches it).
TEST_F(ContourPlotTest, ExportedBarDrawsItsLinesExactlyOnce) {
    Open();
    auto problem = testprojects::ReadProblem(fs::path(QUORL_EXAMPLES) / "qu4_flujos.tkq");
    ASSERT_EQ(problem->nError, 0);
    CSteadySystem system;
    ASSERT_TRUE(SolveSteady(*problem, system));
    const fs::path mesh = folder / "flujos.dat";
    ASSERT_TRUE(problem->Export(CTaggedString(mesh.string()), 0));
    OpenMesh(mesh);
    isoLineCount = 3;
    isoIntervalWidth = 0;
    ASSERT_EQ(IsolinePlot(0, 0), 254);
    ASSERT_EQ(contourCount, 5);
    std::map<int, double> length;
    for (const auto& line : Pieces(VoglObjectItem::Line)) {
        const double dx = line.points[2] - line.points[0], dy = line.points[3] - line.points[1];
        const double l = std::hypot(dx, dy);
        if (l < 1e-6)
            continue;  // a level touching a triangle at one corner
        const float x = (contourLevels[line.colour - 28] - 10) / 20;
        EXPECT_NEAR(line.points[0], x, 1e-5);
        EXPECT_NEAR(line.points[2], x, 1e-5);
        length[line.colour - 28] += l;
    }
    ASSERT_EQ(length.size(), 3u);
    for (int k = 1; k <= 3; ++k) EXPECT_NEAR(length[k], 1, 1e-5) << "level " << k;
    guitest::SavePng(MswinBackBufferImage(), QStringLiteral("postquorl_qu4_flujos_isolines"));
    isoColourCount = 228;
    ASSERT_EQ(IsoareaPlot(0, 0), 254);
    guitest::SavePng(MswinBackBufferImage(), QStringLiteral("postquorl_qu4_flujos_isoareas"));
}

TEST_F(ContourPlotTest, TenLabelsForManyBands) {
    Open();
    OpenMesh(Placa());
    isoColourCount = 228;
    isoIntervalWidth = 0;
    ASSERT_EQ(IsoareaPlot(1, 2), 254);
    EXPECT_EQ(labels.size(), 10u);
    EXPECT_EQ(title, "|Flujo suavizado|");
}

}  // namespace
