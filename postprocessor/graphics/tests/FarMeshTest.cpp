// Meshes far from the origin, or of one point: single precision, in which the kit takes its world
// window, cannot tell apart the ends of the window that their margins give (1e10 - 0.5 and
// 1e10 + 0.5 are one float), so the window is widened until it can. Every plot of each mesh is drawn
// and zoomed without an error of the kit, and what the mesh covers shows in the picture.
//
// The float steps below are worked out by hand: a float's step is 2^(e - 23) for magnitudes in
// [2^e, 2^(e + 1)), so 1024 at 1e10 (2^33 <= 1e10 < 2^34) and 2^76 at 1e30 (2^99 <= 1e30 < 2^100).
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/MessageBox.h"
#include "platform/testing/GuiTest.h"
#include "platform/testing/TempFolder.h"
#include "postprocessor/graphics/tests/PlotScenes.h"
#include "vogl/Vogl.h"

namespace {

namespace fs = std::filesystem;
using plottest::Plot;

constexpr int kWidth = 300;
constexpr int kHeight = 240;

// The float steps of [low, high] at its farther end.
double FloatSteps(float low, float high) {
    const float far = std::max(std::fabs(low), std::fabs(high));
    return (double(high) - double(low)) / (double(std::nextafter(far, INFINITY)) - far);
}

TEST(HoldInSinglePrecisionTest, WidensOnlyWhatSinglePrecisionCannotHold) {
    struct Case {
        const char* what;
        float low, high;
        bool kept;
    };
    const Case cases[] = {
        {"a plate of millimetres", -500.0f, 10500.0f, true},
        {"the margin of a point at the origin", -0.5f, 0.5f, true},
        {"a mesh of a hundred metres at a hundred kilometres", 99995.0f, 100105.0f, true},
        {"a point at 1e10 with its margins (one float)", 1e10f - 0.5f, 1e10f + 0.5f, false},
        {"a point at 1e30", 1e30f, 1e30f, false},
        {"a point at -1e30", -1e30f, -1e30f, false},
        {"a window of three floats at 1e10", 1e10f, 1e10f + 3072.0f, false},
        {"the origin itself", 0.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float low = c.low, high = c.high;
        HoldInSinglePrecision(low, high);
        if (c.kept) {
            EXPECT_EQ(low, c.low);
            EXPECT_EQ(high, c.high);
            continue;
        }
        ASSERT_LT(low, high);
        EXPECT_GE(FloatSteps(low, high), kWindowFloatSteps);
        // About the middle of what was asked, to within a float step of it, and away from the origin
        // not much wider than needed (a float's step at the farther end is at least half the one the
        // width was worked from).
        const double middle = (double(c.low) + double(c.high)) / 2;
        const double step = double(std::nextafter(std::fabs(c.high), INFINITY)) - std::fabs(c.high);
        EXPECT_LE(std::fabs((double(low) + double(high)) / 2 - middle), step);
        if (c.high != 0.0f) {
            EXPECT_LE(FloatSteps(low, high), 2 * kWindowFloatSteps + 2);
        }
    }
}

// A mesh file of 2 x 2 four-node elements at (x0, y0), spacing apart, with its results; the numbers
// in exponent form, each field with blanks before it, as a far mesh's would be written.
void WriteFarMesh(const fs::path& mesh, const fs::path& results, double x0, double y0, double spacing) {
    constexpr int cells = 2, n = cells + 1;
    std::FILE* m = std::fopen(mesh.c_str(), "w");
    ASSERT_NE(m, nullptr);
    std::fprintf(m,
                 "#\n# TK-Quorl v.1.00. Fichero de resultados.\n#\n#    Input file: far.tkq\n"
                 "#    25-12-2026, 7:0\n elementos    puntos     nodos\n%10d%10d%10d\n",
                 cells * cells, n * n, 4);
    std::fprintf(m, "     node_i        coord_x        coord_y\n");
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            std::fprintf(m, "%11d %15.7E %15.7E\n", j * n + i + 1, x0 + i * spacing, y0 + j * spacing);
    std::fprintf(m, "  elem_i   node1   node2   node3  material\n");
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            const int a = j * n + i + 1;
            std::fprintf(m, "%8d%8d%8d%8d%8d%8d\n", j * cells + i + 1, a, a + 1, a + n + 1, a + n, 1);
        }
    std::fclose(m);
    std::FILE* r = std::fopen(results.c_str(), "w");
    ASSERT_NE(r, nullptr);
    std::fprintf(r, "Puntos de Gauss    0    4    1    0\nTemperatura        1    1    1    1    0\n");
    for (int p = 1; p <= n * n; ++p) std::fprintf(r, "%5d%16.5E\n", p, 20.0 + p);
    std::fprintf(r, "Flujo suavizado    1    1    2    1    0\n");
    for (int p = 1; p <= n * n; ++p) std::fprintf(r, "%5d%16.5E%16.5E\n", p, 1.5, -0.25 * p);
    std::fclose(r);
}

// Pixels of the picture that are not the background.
long Drawn(const QImage& picture) {
    const QRgb background = picture.pixel(0, 0);
    long count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) count += picture.pixel(x, y) != background ? 1 : 0;
    return count;
}

struct FarCase {
    const char* name;
    double x0, y0, spacing;
    // Whether the mesh covers a part of the picture (not a point of it).
    bool covers;
};

const FarCase kFarCases[] = {
    {"PointAt1e10", 1e10, 1e10, 0, false},
    {"PointAt1e30", 1e30, 1e30, 0, false},
    {"PointAtTheOrigin", 0, 0, 0, false},
    {"PointAtMinus1e30", -1e30, 1e30, 0, false},
    // Elements of a float step or two at 1e10: the mesh is three floats wide.
    {"FloatStepsAt1e10", 1e10, 1e10, 1024, true},
    {"MetresAt1e30", 1e30, 1e30, 1e24, true},
};

class FarMeshTest : public ::testing::TestWithParam<FarCase> {
protected:
    void SetUp() override {
        window = plottest::OpenScene(kWidth, kHeight);
        VoglSetErrorHook([this](const char* text) { kitErrors.push_back(text); });
        WriteFarMesh(folder / "far.dat", folder / "far.res", GetParam().x0, GetParam().y0,
                     GetParam().spacing);
    }
    void TearDown() override {
        plottest::CloseScene();
        VoglSetErrorHook({});
    }

    // The coincident points of the one-point meshes are reported in a box.
    platform::ScriptedMessageBox boxes;
    testsupport::TempFolder folder{"far-mesh"};
    std::unique_ptr<plottest::SceneWindow> window;
    std::vector<std::string> kitErrors;
};

TEST_P(FarMeshTest, EveryPlotAndAZoomDrawWithoutAnErrorOfTheKit) {
    const FarCase& c = GetParam();
    ASSERT_TRUE(plottest::OpenSceneModel((folder / "far.dat").string()));
    for (int k = 0; k < 2; ++k)
        EXPECT_LT(theModel->window[k], theModel->window[k + 2]) << "the window holds in single precision";
    for (Plot plot : {Plot::Isoareas, Plot::Isolines, Plot::Vectors, Plot::MeshLabels}) {
        SCOPED_TRACE(plottest::PlotName(plot));
        ASSERT_TRUE(plottest::ShowPlot(plot));
        EXPECT_EQ(kitErrors, std::vector<std::string>{});
        if (c.covers && plot == Plot::Isoareas) {
            // The mesh's share of the square window it is shown in, on the view's square of kHeight
            // pixels: at least half of that in pixels (its edges may fall either way).
            const double share =
                (theModel->xMax - theModel->xMin) / (theModel->window[2] - theModel->window[0]);
            EXPECT_GT(Drawn(plottest::ScreenPicture()), 0.5 * share * share * kHeight * kHeight)
                << "the bands cover the mesh";
        }
        ASSERT_EQ(plottest::ZoomToMiddle(kWidth, kHeight), 254);
        EXPECT_EQ(kitErrors, std::vector<std::string>{}) << "after a zoom";
        // Zoomed again where single precision holds no more: the zoom stops, the picture stays.
        ASSERT_EQ(plottest::ZoomToMiddle(kWidth, kHeight), 254);
        ASSERT_EQ(plottest::ZoomToMiddle(kWidth, kHeight), 254);
        EXPECT_EQ(kitErrors, std::vector<std::string>{}) << "after three zooms";
        for (int k = 0; k < 2; ++k) EXPECT_LT(theModel->window[k], theModel->window[k + 2]);
        OriginalScale();
    }
}

INSTANTIATE_TEST_SUITE_P(Meshes, FarMeshTest, ::testing::ValuesIn(kFarCases),
                         [](const ::testing::TestParamInfo<FarCase>& info) { return info.param.name; });

}  // namespace
