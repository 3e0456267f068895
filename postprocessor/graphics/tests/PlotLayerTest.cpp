// The plot layer's mesh views on the screen device over a window double: materials with their
// legend rows, Gauss-point crosses, labels, the zoom picks and the deformed shapes. Objects are read
// item by item (VoglObjectItems), pictures at probe points.
//
// Where the expected values come from:
// - placa.dat is the unit square cut along (0,0)-(1,1): triangle 1 = nodes 1, 2, 3 (below the
//   diagonal), triangle 2 = nodes 1, 3, 4; both material 1; one Gauss point each, at the centroids
//   (2/3, 1/3) and (1/3, 2/3). Its fitted window is (-0.05, -0.05)-(1.05, 1.05), so a cross arm is
//   0.005 x 1.1 = 0.0055. World (x, y) lies at pixel ((x + 0.05)/1.1 x 599, 599 - (y + 0.05)/1.1 x 599)
//   in a 600 x 600 view.
// - The strip fixture is 5 QU4 elements over (0,0)-(5,1), 12 nodes: bounding box 5 x 1, square window
//   of side 5.5 around (2.5, 0.5): (-0.25, -2.25)-(5.25, 3.25). In a 551 x 551 view (550 pixels across
//   the window) world x is pixel 100 x + 25 and world y is pixel 100 y + 225 from the bottom, so the
//   corners (0, 0) and (4, 1) are exact pixels. The zoom square: w = 4, h = 1, s = 4, margins 0.2 in x
//   and (4 - 1)/2 + 0.2 = 1.7 in y: (-0.2, -1.7)-(4.2, 2.7). Element 5 = nodes (4,0), (5,0), (5,1),
//   (4,1): centre (4.5, 0.5).
// - Deformation on placa, displacements (0, 0), (0.1, 0), (0.1, 0.1), (0, 0.1): moduli 0 to
//   0.141421 (= 0.1 sqrt 2), size 1, factor 1 / (10 x 0.141421) = 0.707107; node 3 moves to
//   1 + 0.0707107 = 1.070711 in x and y.
#include <unistd.h>

#include <QColor>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>

#include "PlotTestSupport.h"
#include "core/Assembly.h"
#include "core/Element.h"
#include "core/FemThermal.h"
#include "core/tests/OpenProblem.h"
#include "platform/testing/GuiTest.h"
#include "postprocessor/graphics/Graf.h"
#include "postprocessor/graphics/PlotLayer.h"
#include "postprocessor/menus/ScreenBox.h"
#include "postprocessor/model/PostDocument.h"
#include "postprocessor/model/ViewerModel.h"
#include "resources/strings/PostQuorlStrings.h"

namespace fs = std::filesystem;

namespace {

using namespace plottest;

constexpr COLORREF kBackground = RGB(230, 240, 250);

const char* const kStripMesh =
    "#\n#\n#\n#\n#\n"
    " elementos    puntos     nodos\n"
    "         5        12         4\n"
    "     node_i        coord_x        coord_y\n"
    "  1 0 0\n  2 1 0\n  3 2 0\n  4 3 0\n  5 4 0\n  6 5 0\n"
    "  7 0 1\n  8 1 1\n  9 2 1\n 10 3 1\n 11 4 1\n 12 5 1\n"
    "  elem_i   node1   node2   node3   node4  material\n"
    "  1 1 2 8 7 1\n  2 2 3 9 8 1\n  3 3 4 10 9 1\n  4 4 5 11 10 1\n  5 5 6 12 11 1\n";

// Four triangles whose materials appear in the order 2, 1, 2, 3.
const char* const kMaterialsMesh =
    "#\n#\n#\n#\n#\n"
    " elementos    puntos     nodos\n"
    "         4         6         3\n"
    "     node_i        coord_x        coord_y\n"
    "  1 0 0\n  2 1 0\n  3 2 0\n  4 0 1\n  5 1 1\n  6 2 1\n"
    "  elem_i   node1   node2   node3  material\n"
    "  1 1 2 5 2\n  2 1 5 4 1\n  3 2 3 6 2\n  4 2 6 5 3\n";

struct MaterialRow {
    int colour;
    float y1, y2;
    std::string text;
};

class PlotLayerTest : public guitest::GuiTest {
protected:
    PlotLayerTest() {
        folder = fs::temp_directory_path() / ("postquorl-plot-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    ~PlotLayerTest() override {
        SetPlotLayerHooks({});
        SetValueInputFunction({});
        ForgetButtonBarPick();
        ClosePlotScreen();
        std::error_code error;
        fs::remove_all(folder, error);
    }
    void Open(int width, int height) {
        window = OpenPlotScreen(
            width, height, kBackground, now, [this] { NextStep(); },
            [this](const char* text) {
                kitErrors.push_back(text);
                return 1;
            });
        PlotLayerHooks plot;
        plot.statusText = [this](const std::string& text) { status = text; };
        plot.deformationItems = [this](bool deformed, bool overlay) { items = {deformed, overlay}; };
        plot.clearMaterials = [this] { rows.clear(); };
        plot.setSwatchColour = [this](int colour) { swatch = colour; };
        plot.drawSwatch = [this](float, float y1, float, float y2) { rows.push_back({swatch, y1, y2, {}}); };
        plot.drawMaterialText = [this](float, float, const std::string& text) { rows.back().text = text; };
        plot.setMaterialsWanted = [this](int on) { materialsWanted = on; };
        SetPlotLayerHooks(plot);
        SetValueInputFunction([this](const std::string& prompt) {
            prompts.push_back(prompt);
            return TakeAnswer(answers);
        });
    }
    fs::path Write(const std::string& name, const std::string& text) {
        std::ofstream(folder / name, std::ios::binary) << text;
        return folder / name;
    }
    // The input script of the pick loops: each key check takes the next step; an empty script presses
    // Escape so that no loop can wait for ever.
    void NextStep() {
        if (script.empty()) {
            ++escapesForced;
            MswinKeyChar(27);
            script.push_back([] { MswinKeyUp(27); });
            return;
        }
        auto step = std::move(script.front());
        script.pop_front();
        step();
    }
    // A press and release of the left button at a pixel counted from the bottom left, then a pass
    // that brings nothing (the release reaches the next pick, which passes over it).
    void ClickAt(int pixelX, int pixelYFromBottom) {
        const int height = window->ClientRect().bottom;
        script.push_back([=] {
            MswinMouseMove(pixelX, height - 1 - pixelYFromBottom);
            MswinLeftDown();
        });
        script.push_back([] { MswinLeftUp(); });
        script.push_back([] {});
    }
    // The device keeps a key until its release, which comes in the next pass.
    void PressEscape() {
        script.push_back([] { MswinKeyChar(27); });
        script.push_back([] { MswinKeyUp(27); });
        script.push_back([] {});
    }
    // Some pixel within one pixel of the world point has the colour (a line one pixel wide).
    static bool PlacaColourNear(float x, float y, const QColor& colour) {
        const QImage& image = MswinBackBufferImage();
        const int px = static_cast<int>(std::lround((x + 0.05) / 1.1 * (image.width() - 1)));
        const int row =
            static_cast<int>(std::lround((image.height() - 1) - (y + 0.05) / 1.1 * (image.height() - 1)));
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (image.pixelColor(px + dx, row + dy) == colour)
                    return true;
        return false;
    }
    static std::vector<std::string> Texts(int slot) {
        std::vector<std::string> texts;
        for (const VoglObjectItem& item : Items(slot, VoglObjectItem::Text)) texts.push_back(item.text);
        return texts;
    }
    static const float* Point(int p) { return &theModel->points[static_cast<std::size_t>(2 * p)]; }

    fs::path folder;
    std::unique_ptr<FakeWindow> window;
    std::int64_t now = 0;
    std::deque<std::string> answers;
    std::vector<std::string> prompts;
    std::deque<std::function<void()>> script;
    int escapesForced = 0;
    std::vector<std::string> kitErrors;
    std::string status = "sin tocar";
    std::pair<bool, bool> items{false, false};
    std::vector<MaterialRow> rows;
    int swatch = -1;
    int materialsWanted = -1;
};

TEST_F(PlotLayerTest, MaterialIsAskedUntilReadableThenPaintedWithItsLegend) {
    Open(600, 600);
    OpenMesh(Placa());
    answers = {"abc", "-2", "-1"};
    EXPECT_EQ(AskMaterial(), MENU_BACK);
    ASSERT_EQ(prompts.size(), 3u);
    EXPECT_EQ(prompts[0], "Que material desea visualizar ? ( -1 Todos)");
    EXPECT_EQ(theModel->plotKind, 0);
    EXPECT_EQ(TableColour(1), QColor(255, 0, 0));
    EXPECT_EQ(PlacaPixel(0.75f, 0.25f), QColor(255, 0, 0));
    EXPECT_EQ(PlacaPixel(0.25f, 0.75f), QColor(255, 0, 0));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].colour, 1);
    EXPECT_EQ(rows[0].text, "Mat. 1");
    EXPECT_EQ(materialsWanted, 1);

    answers = {"5"};
    AskMaterial();
    EXPECT_EQ(PlacaPixel(0.75f, 0.25f), QColor(230, 240, 250));  // colour 16, the background
    EXPECT_EQ(PlacaPixel(0.25f, 0.75f), QColor(230, 240, 250));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text, "Mat. 1");  // the legend lists the model's materials still

    answers = {""};
    EXPECT_EQ(AskMaterial(), MENU_BACK);
    EXPECT_EQ(theModel->shownMaterial, 5);
    EXPECT_FALSE(MaterialInUse(5));
    EXPECT_TRUE(MaterialInUse(1));
}

TEST_F(PlotLayerTest, MaterialsEighteenToTwentySevenHaveTenColoursOfTheirOwn) {
    Open(600, 600);
    std::vector<QColor> seen;
    for (int index = 0; index <= 17; ++index) seen.push_back(TableColour(index));
    for (int index = 18; index <= 27; ++index) {
        const QColor colour = TableColour(index);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), colour), 0) << index;
        seen.push_back(colour);
    }
}

TEST_F(PlotLayerTest, LegendRowsFollowTheFirstAppearanceFromTheBottom) {
    Open(600, 600);
    OpenMesh(Write("materiales.dat", kMaterialsMesh));
    ShowMaterial(-1);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].text, "Mat. 2");
    EXPECT_EQ(rows[1].text, "Mat. 1");
    EXPECT_EQ(rows[2].text, "Mat. 3");
    // Rows rise from y0 + 2 dy by h = (0.1225 - 4 x 0.006125) / 3 = 0.032667 each.
    EXPECT_NEAR(rows[0].y1, 0.055f + 2 * 0.006125f, 1e-6);
    EXPECT_NEAR(rows[1].y1 - rows[0].y1, 0.0326667f, 1e-6);
    EXPECT_NEAR(rows[2].y2, 0.055f + 2 * 0.006125f + 3 * 0.0326667f, 1e-5);
}

TEST_F(PlotLayerTest, GaussCrossesArePurpleWithArmsOfTheWindow) {
    Open(600, 600);
    OpenMesh(Placa());
    EXPECT_EQ(ShowGaussPoints(), MENU_BACK);
    EXPECT_EQ(TableColour(13), QColor(127, 0, 127));
    const auto lines = Items(5, VoglObjectItem::Line);
    ASSERT_EQ(lines.size(), 4u);
    const float centres[2][2] = {{2.0f / 3, 1.0f / 3}, {1.0f / 3, 2.0f / 3}};
    for (int g = 0; g < 2; ++g) {
        const auto& vertical = lines[static_cast<std::size_t>(2 * g)].points;
        const auto& horizontal = lines[static_cast<std::size_t>(2 * g + 1)].points;
        EXPECT_EQ(lines[static_cast<std::size_t>(2 * g)].colour, 13);
        EXPECT_NEAR(vertical[0], centres[g][0], 1e-5);
        EXPECT_NEAR(vertical[1], centres[g][1] - 0.0055f, 1e-5);
        EXPECT_NEAR(vertical[3], centres[g][1] + 0.0055f, 1e-5);
        EXPECT_NEAR(horizontal[0], centres[g][0] - 0.0055f, 1e-5);
        EXPECT_NEAR(horizontal[2], centres[g][0] + 0.0055f, 1e-5);
        EXPECT_TRUE(PlacaColourNear(centres[g][0], centres[g][1], QColor(127, 0, 127)));
    }
}

TEST_F(PlotLayerTest, LabelsOfNodesElementsAndGaussPoints) {
    Open(600, 600);
    OpenMesh(Placa());
    ShowMesh();
    ShowNodeLabels();
    EXPECT_EQ(Texts(8), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(theModel->labelMode, 0);
    EXPECT_EQ(status, "");  // the idle prompt
    ShowBoundary();
    ShowNodeLabels();
    // Over the outline each of the four outline sides writes both its nodes.
    std::vector<std::string> outline = Texts(8);
    EXPECT_EQ(outline.size(), 8u);
    for (const char* node : {"1", "2", "3", "4"})
        EXPECT_EQ(std::count(outline.begin(), outline.end(), node), 2);
    ShowMesh();
    ShowElementLabels();
    const auto elements = Items(9, VoglObjectItem::Text);
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_NEAR(elements[0].points[0], 2.0f / 3, 1e-6);
    EXPECT_NEAR(elements[0].points[1], 1.0f / 3, 1e-6);
    EXPECT_NEAR(elements[1].points[0], 1.0f / 3, 1e-6);
    EXPECT_NEAR(elements[1].points[1], 2.0f / 3, 1e-6);
    ShowGaussLabels();
    EXPECT_EQ(Texts(10), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(HideLabels(), MENU_BACK);
    EXPECT_EQ(theModel->labelMode, kNone);
}

TEST_F(PlotLayerTest, StripLabelsAndTheLastElementsCentre) {
    Open(600, 600);
    OpenMesh(Write("tira.dat", kStripMesh));
    ShowMesh();
    ShowNodeAndElementLabels();
    EXPECT_EQ(Texts(8).size(), 12u);  // the generated centres get none
    const auto elements = Items(9, VoglObjectItem::Text);
    ASSERT_EQ(elements.size(), 5u);
    EXPECT_EQ(elements[4].text, "5");
    EXPECT_NEAR(elements[4].points[0], 4.5f, 1e-6);
    EXPECT_NEAR(elements[4].points[1], 0.5f, 1e-6);
    EXPECT_EQ(theModel->labelMode, 3);
    // A window over the first two elements only: labels are built for what lies inside, and stay so
    // after going back until a label command is chosen again.
    const float narrow[4] = {-0.1f, -0.1f, 1.5f, 1.5f};
    std::copy(narrow, narrow + 4, theModel->window);
    theModel->nodeLabelsBuilt = 0;  // as every window change does
    ShowNodeLabels();
    EXPECT_EQ(Texts(8).size(), 4u);
    OriginalScale();
    EXPECT_EQ(Texts(8).size(), 4u);
    ShowNodeLabels();
    EXPECT_EQ(Texts(8).size(), 12u);
}

TEST_F(PlotLayerTest, ZoomCornersInEitherOrderThenPreviousAndOriginal) {
    Open(551, 551);
    OpenMesh(Write("tira.dat", kStripMesh));
    const float home[4] = {-0.25f, -2.25f, 5.25f, 3.25f};
    for (int k = 0; k < 4; ++k) ASSERT_NEAR(theModel->window[k], home[k], 1e-5);
    const float zoomed[4] = {-0.2f, -1.7f, 4.2f, 2.7f};
    for (bool reversed : {false, true}) {
        OriginalScale();
        ClickAt(reversed ? 425 : 25, reversed ? 325 : 225);
        ClickAt(reversed ? 25 : 425, reversed ? 225 : 325);
        EXPECT_EQ(ZoomRectangle(), MENU_REFRESH);
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(theModel->window[k], zoomed[k], 1e-4) << k << " " << reversed;
    }
    PreviousScale();
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(theModel->window[k], home[k], 1e-5);
    PreviousScale();
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(theModel->window[k], zoomed[k], 1e-4);
    OriginalScale();
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(theModel->window[k], home[k], 1e-5);
    EXPECT_TRUE(kitErrors.empty());
}

TEST_F(PlotLayerTest, ZoomThatCannotBeMadeChangesNothing) {
    Open(551, 551);
    OpenMesh(Write("tira.dat", kStripMesh));
    float before[4];
    std::copy(theModel->window, theModel->window + 4, before);
    const auto unchanged = [&] {
        for (int k = 0; k < 4; ++k) EXPECT_EQ(theModel->window[k], before[k]) << k;
    };
    // Both corners at one point: a window of no extent, which the kit would refuse.
    ClickAt(125, 225);
    ClickAt(125, 225);
    ZoomRectangle();
    unchanged();
    EXPECT_TRUE(kitErrors.empty());
    // Escape after the first corner.
    ClickAt(25, 225);
    PressEscape();
    EXPECT_EQ(ZoomRectangle(), 0);
    unchanged();
    // A button-bar press while a corner is awaited cancels, and its pick is gone afterwards.
    ClickAt(25, 225);
    script.push_back([] {
        SetButtonBarPick(3);
        MswinLeftDown();
    });
    script.push_back([] { MswinLeftUp(); });
    script.push_back([] {});
    EXPECT_EQ(ZoomRectangle(), 0);
    unchanged();
    int pick = -1;
    EXPECT_FALSE(TakeButtonBarPick(pick));
}

// Presses that come close together are each taken once: the second corner pressed before the first
// one's release was read, and a button-bar press (its press and release at once, as the bar sends
// them) that cancels a pick, after which the button is up and the next zoom is made.
TEST_F(PlotLayerTest, QuickPressesDuringTheZoomAreNeitherLostNorLeftHeld) {
    Open(551, 551);
    OpenMesh(Write("tira.dat", kStripMesh));
    const float home[4] = {-0.25f, -2.25f, 5.25f, 3.25f};
    const float zoomed[4] = {-0.2f, -1.7f, 4.2f, 2.7f};  // corners (25, 225) and (425, 325)
    const auto leftHeld = [] {
        int x = 0, y = 0;
        return (MswinLocator(&x, &y) & 1) != 0;
    };
    const int escapes = escapesForced;
    script.push_back([] {
        MswinMouseMove(25, 550 - 225);
        MswinLeftDown();
    });
    script.push_back([] {
        MswinLeftUp();
        MswinMouseMove(425, 550 - 325);
        MswinLeftDown();
    });
    script.push_back([] { MswinLeftUp(); });
    script.push_back([] {});
    EXPECT_EQ(ZoomRectangle(), MENU_REFRESH);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(theModel->window[k], zoomed[k], 1e-4) << k;
    EXPECT_FALSE(leftHeld());

    OriginalScale();
    ClickAt(25, 225);
    script.push_back([] {
        SetButtonBarPick(3);
        MswinLeftDown();
        MswinLeftUp();
    });
    EXPECT_EQ(ZoomRectangle(), 0);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(theModel->window[k], home[k], 1e-5) << k;
    EXPECT_FALSE(leftHeld());
    ClickAt(25, 225);
    ClickAt(425, 325);
    EXPECT_EQ(ZoomRectangle(), MENU_REFRESH);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(theModel->window[k], zoomed[k], 1e-4) << k;
    EXPECT_EQ(escapesForced, escapes) << "each zoom ended on its own presses";
    // The last corner's release comes after the pick.
    ASSERT_FALSE(script.empty());
    while (!script.empty()) NextStep();
    EXPECT_FALSE(leftHeld());
    EXPECT_TRUE(kitErrors.empty());
}

TEST_F(PlotLayerTest, PickShowsThePointerInTheStatusLine) {
    Open(551, 551);
    OpenMesh(Write("tira.dat", kStripMesh));
    script.push_back([] { MswinMouseMove(125, 550 - 325); });
    script.push_back([] {});
    PressEscape();
    float x = 0, y = 0;
    EXPECT_FALSE(PickWorldPoint(x, y));
    EXPECT_EQ(status.substr(0, 2), "X=");
    EXPECT_NE(status.find("X=1.000"), std::string::npos) << status;
    EXPECT_NE(status.find(", Y=1.000"), std::string::npos) << status;
}

// Every steady example as the core exports it, drawn with its mesh, materials, Gauss points and
// node and element labels, saved to be looked at.
class ExamplePictures : public PlotLayerTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ExamplePictures, MeshMaterialsGaussPointsAndLabels) {
    Open(600, 600);
    const std::string deck = GetParam();
    auto problem = testprojects::ReadProblem(fs::path(QUORL_EXAMPLES) / deck);
    ASSERT_EQ(problem->nError, 0);
    CSteadySystem system;
    ASSERT_TRUE(SolveSteady(*problem, system));
    const fs::path mesh = folder / "ejemplo.dat";
    ASSERT_TRUE(problem->Export(CTaggedString(mesh.string()), 0));
    OpenMesh(mesh);
    ShowMesh();
    ShowMaterial(-1);
    ShowGaussPoints();
    ShowNodeAndElementLabels();
    EXPECT_EQ(Texts(8).size(), static_cast<std::size_t>(theModel->pointCount));
    EXPECT_EQ(Texts(9).size(), static_cast<std::size_t>(theModel->elementCount));
    EXPECT_TRUE(kitErrors.empty());
    const std::string name = deck.substr(0, deck.rfind('.'));
    guitest::SavePng(MswinBackBufferImage(), QString::fromStdString("postquorl_example_" + name));
}

INSTANTIATE_TEST_SUITE_P(Examples, ExamplePictures,
                         ::testing::Values("placa.tkq", "qu4_flujos.tkq", "qu8_flujo_lateral.tkq",
                                           "qu9_conveccion.tkq", "tri3_temperaturas.tkq",
                                           "tri6_generacion.tkq"));

class DeformationTest : public PlotLayerTest {
protected:
    // placa with hand-written vector sets at its points after a temperature.
    void OpenWithSets(const std::vector<std::vector<float>>& sets) {
        std::string res =
            "Puntos de Gauss    0    1    1    0\n"
            "Temperatura        1    1    1    1    0\n"
            "    1 20\n    2 22\n    3 24\n    4 20\n";
        for (std::size_t s = 0; s < sets.size(); ++s) {
            res += "Desplazamiento" + std::to_string(s + 1) + "    1    1    2    1    0\n";
            for (int p = 0; p < 4; ++p)
                res += "    " + std::to_string(p + 1) + " " +
                       std::to_string(sets[s][static_cast<std::size_t>(2 * p)]) + " " +
                       std::to_string(sets[s][static_cast<std::size_t>(2 * p + 1)]) + "\n";
        }
        std::ifstream mesh(Placa(), std::ios::binary);
        std::ofstream(folder / "placa.dat", std::ios::binary) << mesh.rdbuf();
        Write("placa.res", res);
        OpenMesh(folder / "placa.dat");
        ASSERT_EQ(theModel->resultsLoaded, 1);
        ShowMesh();
    }
};

TEST_F(DeformationTest, FactorIsATenthOfTheSizeAndShapesDoNotAccumulate) {
    Open(600, 600);
    OpenWithSets({{0, 0, 0.1f, 0, 0.1f, 0.1f, 0, 0.1f}, {0, 0, 0, 0, 0, 0.2f, 0, 0}});
    const std::vector<float> undeformed = theModel->points;
    // The first vector set, as the view's command takes it (the step's first set is the temperature).
    EXPECT_EQ(ShowDeformedFirstComponent(), MENU_BACK);
    EXPECT_TRUE(DeformedShown());
    EXPECT_NEAR(Point(2)[0], 1.070711f, 1e-5);
    EXPECT_NEAR(Point(2)[1], 1.070711f, 1e-5);
    EXPECT_EQ(items, std::make_pair(true, false));
    // The second set (its modulus 0 .. 0.2: factor 0.5) from the undeformed points.
    DeformWithSet(2);
    EXPECT_NEAR(Point(2)[0], 1.0f, 1e-6);
    EXPECT_NEAR(Point(2)[1], 1.1f, 1e-6);
    EXPECT_NEAR(Point(1)[0], 1.0f, 1e-6);
    EXPECT_EQ(ShowUndeformed(), MENU_BACK);
    EXPECT_EQ(theModel->points, undeformed);  // bit for bit
    EXPECT_FALSE(DeformedShown());
    EXPECT_EQ(items, std::make_pair(false, false));
}

TEST_F(DeformationTest, ZeroRangeAsksForTheFactor) {
    Open(600, 600);
    OpenWithSets({{0.1f, 0, 0.1f, 0, 0.1f, 0, 0.1f, 0}});
    answers = {"2", ""};
    DeformWithSet(1);
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_EQ(prompts[0], "Introduzca el factor de escala:");
    EXPECT_NEAR(Point(1)[0], 1.2f, 1e-6);
    EXPECT_NEAR(Point(1)[1], 0.0f, 1e-6);
}

TEST_F(DeformationTest, OverlayDrawsTheUndeformedMeshInBlueUnderTheDeformedOne) {
    Open(600, 600);
    OpenWithSets({{0.1f, 0, 0.1f, 0, 0.1f, 0, 0.1f, 0}});
    answers = {"2", ""};
    DeformWithSet(1);  // every point 0.2 to the right
    EXPECT_EQ(ShowUndeformedOverlay(), MENU_BACK);
    EXPECT_TRUE(OverlayShown());
    EXPECT_EQ(items, std::make_pair(true, true));
    // The undeformed left side (x = 0) in blue; the deformed one (x = 0.2) in black.
    EXPECT_TRUE(PlacaColourNear(0.0f, 0.5f, QColor(0, 0, 255)));
    EXPECT_TRUE(PlacaColourNear(0.2f, 0.5f, QColor(0, 0, 0)));
    EXPECT_EQ(HideUndeformedOverlay(), MENU_BACK);
    EXPECT_FALSE(PlacaColourNear(0.0f, 0.5f, QColor(0, 0, 255)));
    EXPECT_EQ(items, std::make_pair(true, false));
    // Another model resets the deformed shape and the items.
    OpenMesh(Placa());
    EXPECT_FALSE(DeformedShown());
    EXPECT_EQ(items, std::make_pair(false, false));
}

TEST_F(DeformationTest, WithoutAStepNothingIsDeformed) {
    Open(600, 600);
    OpenMesh(Placa());
    theModel->currentAnalysis = kNone;
    EXPECT_EQ(ShowDeformed(), MENU_BACK);
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(boxes.asked()[0].text, "Escoja un estado de carga y un paso primero.");
    EXPECT_FALSE(DeformedShown());
}

}  // namespace
