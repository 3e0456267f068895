// The vector and principal-value plots on the screen device over a window double. The menus'
// choices are scripted through the plot layer's hooks (an answer is an item position, mapped as the
// on-screen Choose maps it); the arrows and crosses are read from slot 3 item by item.
//
// Where the expected values come from (by hand):
// - placa.dat is the unit square (size 1); placa.res's "Flujo suavizado" at nodes 1-4:
//   (5, 1.66667), (3.33333, 3.33333), (5, 1.66667), (6.66667, 0). Component 0 ranges over 3.33334 as
//   written, so s = 1 / (20 x 3.33334) = 0.015 and h = s / 5 = 0.003.
//   Node 1 at (0, 0): T = 0.015 (5, 1.66667) = (0.075, 0.025);
//   B1 = T + h (-5 + 0.833335, -1.66667 - 2.5) = (0.0625, 0.0125);
//   B2 = T + h (-5 - 0.833335, -1.66667 + 2.5) = (0.0575, 0.0275).
//   Node 4 at (0, 1): T = (0.1, 1); B1 = (0.1 - 0.02, 1 - 0.01), B2 = (0.08, 1.01).
//   Moduli: 5.27046, 4.71404, 5.27046, 6.66667; with the vector picked q = (6.66667 - 4.71404) / 4:
//   node 2 band 0 (colour 28), node 1 band trunc(0.55642 / 0.48816) = 1 (colour 29).
//   Component 0 alone at node 1: T = (0.075, 0), (u, v) = (5, 0): barbs (0.075 - 0.015, -/+ 0.0075).
//   Component 1 with "Color-Módulo": q = 3.33333 / 4, node 1 band trunc(5.27046 / 0.83333) = 6, held
//   to the last colour of the scale (32).
// - A 3-component set at placa's points (3, 1, 1), (-1, -3, 0), (0, 0, 1), (1, 1, 0): Si, Sii =
//   c +- r with c = (sxx + syy) / 2, r = sqrt(((sxx - syy) / 2)^2 + sxy^2): node 1 2 +- sqrt 2 at
//   atan2(1, 1) / 2 = pi/8; node 2 -1, -3 at 0; node 3 1, -1 at pi/4; node 4 1, 1 (r = 0) at 0.
//   Component 0 ranges over 4: s = 1 / 80 = 0.0125. Node 1's Si arm: d = 3.414214 s (cos, sin)(pi/8)
//   = (0.0394290, 0.0163320), from -d/2 to d/2. Node 2: Si arm (0.99375, 0)-(1.00625, 0), Sii arm
//   (1, -0.01875)-(1, 0.01875). Node 3's Si arm 0.0125 (cos, sin)(pi/4) / 2 = 0.0044194 each way.
// - A matrix set (1, 0, 0) everywhere: component 0 has no range, so r is the largest |Si| = 1 and
//   s = 1 / 20 = 0.05; Sii = 0 is a blue arm of no length.
// - A vector set at placa's two Gauss points (2/3, 1/3) and (1/3, 2/3) with values (4, 2) and (2, 0):
//   component 0 ranges over 2, s = 1/40 = 0.025, q = 0.5, h = 0.005. Point 1: T = (2/3 + 0.1, 1/3),
//   (u, v) = (4, 0.1 q) = (4, 0.05): B1 = T + h (-4 + 0.025, -0.05 - 2) = T + (-0.019875, -0.01025),
//   B2 = T + h (-4 - 0.025, -0.05 + 2) = T + (-0.020125, 0.00975).
// - qu4_flujos: T = 10 + 20 x over a bar 2 long, so the flux is the same (10, 0) at every node:
//   component 0 has no range, r = the largest modulus 10, s = 2 / (20 x 10) = 0.01, arrows 0.1 long.
#include <unistd.h>

#include <QImage>
#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>

#include "PlotTestSupport.h"
#include "core/Assembly.h"
#include "core/Element.h"
#include "core/FemThermal.h"
#include "core/tests/OpenProblem.h"
#include "platform/testing/GuiTest.h"
#include "postprocessor/graphics/Graf.h"
#include "postprocessor/graphics/PlotLayer.h"
#include "postprocessor/graphics/PostscriptOutput.h"
#include "postprocessor/graphics/VectorPlot.h"
#include "postprocessor/menus/ScreenBox.h"
#include "postprocessor/model/PostDocument.h"
#include "postprocessor/model/ViewerModel.h"
#include "resources/strings/PostQuorlStrings.h"

namespace fs = std::filesystem;

namespace {

using namespace plottest;

constexpr double kPi = 3.14159265358979323846;
constexpr float kTolerance = 1e-6f;

using Lines = std::vector<VoglObjectItem>;

class VectorPlotTest : public guitest::GuiTest {
protected:
    VectorPlotTest() {
        folder = fs::temp_directory_path() / ("postquorl-vectors-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        window = OpenPlotScreen(600, 600, RGB(255, 255, 255), now, {}, [this](const char* text) {
            kitErrors.push_back(text);
            return 1;
        });
        PlotLayerHooks plot;
        // Choose on a result-model menu: the item's answer, or its position when it answers 0.
        plot.chooseFromMenu = [this](ScreenMenu& menu) {
            if (picks.empty())
                return MENU_BACK;
            const int position = picks.front();
            picks.pop_front();
            const int answer = menu.Item(position).CallAction();
            return answer == 0 ? position : answer;
        };
        plot.legendSetTitle = [this](int index, const std::string& name, const std::string& component, double,
                                     double, int flag) {
            chosen = {index, name, component, flag};
        };
        SetPlotLayerHooks(plot);
        VectorPlotHooks vectors;
        vectors.chooseColouring = [this] {
            if (colourings.empty())
                return MENU_BACK;
            const int colouring = colourings.front();
            colourings.pop_front();
            return colouring;
        };
        SetVectorPlotHooks(vectors);
        // Every question is asked after a drawing: the drawing is kept with it.
        SetValueInputFunction([this](const std::string& prompt) {
            prompts.push_back(prompt);
            drawings.push_back(SlotLines());
            return TakeAnswer(answers);
        });
    }
    ~VectorPlotTest() override {
        SetPlotLayerHooks({});
        SetVectorPlotHooks({});
        SetValueInputFunction({});
        ClosePlotScreen();
        std::error_code error;
        fs::remove_all(folder, error);
    }
    void OpenMesh(const fs::path& mesh) {
        plottest::OpenMesh(mesh);
        ShowMesh();
    }
    // placa's mesh with a results file of our own (a header's name takes its first 15 columns).
    void OpenPlacaWith(const std::string& res) {
        std::ifstream mesh(Placa(), std::ios::binary);
        std::ofstream(folder / "placa.dat", std::ios::binary) << mesh.rdbuf();
        std::ofstream(folder / "placa.res", std::ios::binary) << res;
        OpenMesh(folder / "placa.dat");
        ASSERT_EQ(theModel->resultsLoaded, 1) << ::testing::PrintToString(boxes.texts());
    }
    static Lines SlotLines() { return Items(3, VoglObjectItem::Line); }
    static void ExpectPoint(const VoglObjectItem& line, std::size_t vertex, float x, float y) {
        ASSERT_GT(line.points.size(), 2 * vertex + 1);
        EXPECT_NEAR(line.points[2 * vertex], x, kTolerance) << "vertex " << vertex;
        EXPECT_NEAR(line.points[2 * vertex + 1], y, kTolerance) << "vertex " << vertex;
    }
    // A name as the file's 15 columns hold it, without the blanks that pad it.
    static std::string Trimmed(std::string name) {
        name.erase(name.find_last_not_of(' ') + 1);
        return name;
    }
    // The set of the current step with this name.
    static int SetIndex(const std::string& name) {
        const StepEntry* step = CurrentStepEntry();
        for (std::size_t i = 0; step && i < step->sets.size(); ++i)
            if (Trimmed(step->sets[i]->name) == name)
                return static_cast<int>(i);
        return -1;
    }

    fs::path folder;
    std::unique_ptr<FakeWindow> window;
    std::int64_t now = 0;
    std::deque<int> picks, colourings;
    std::deque<std::string> answers;
    std::vector<std::string> prompts;
    std::vector<Lines> drawings;
    struct LegendTitle {
        int index = -1;
        std::string name, component;
        int flag = -1;
    } chosen;
    std::vector<std::string> kitErrors;
};

class PlacaFlux : public VectorPlotTest {
protected:
    void SetUp() override { OpenMesh(std::string(QUORL_CORE_TEST_DATA) + "/placa.dat"); }
    // "Mostrar vectores" with the flux (the step's only non-scalar set), a component and a colouring.
    void Plot(int component, int colouring) {
        picks = {0, component};
        colourings = {colouring};
        EXPECT_EQ(ShowVectors(), MENU_REFRESH);
    }
};

TEST_F(PlacaFlux, OneColourArrowsAtTheAutomaticScale) {
    const ResultSet& flux = *CurrentStepEntry()->sets[1];
    ASSERT_EQ(flux.name, "Flujo suavizado");
    EXPECT_NEAR(AutoVectorScale(flux), 1 / (20 * 3.33334), kTolerance);
    Plot(2, 1);
    // The legend panel gets the set with the vector flag; its caption is the set's name.
    EXPECT_EQ(chosen.index, 1);
    EXPECT_EQ(chosen.name, "Flujo suavizado");
    EXPECT_EQ(chosen.component, "Flujo suavizado");
    EXPECT_EQ(chosen.flag, 1);
    EXPECT_EQ(theModel->currentComponent, 1);
    EXPECT_EQ(theModel->plotKind, 1);
    ASSERT_EQ(prompts, std::vector<std::string>{"Amplificación:"});
    const Lines lines = SlotLines();
    ASSERT_EQ(lines.size(), 8u);  // a shaft with its first barb and the second barb, per node
    ExpectPoint(lines[0], 0, 0, 0);
    ExpectPoint(lines[0], 1, 0.075f, 0.025f);
    ExpectPoint(lines[0], 2, 0.0625f, 0.0125f);
    ExpectPoint(lines[1], 0, 0.075f, 0.025f);
    ExpectPoint(lines[1], 1, 0.0575f, 0.0275f);
    ExpectPoint(lines[6], 0, 0, 1);
    ExpectPoint(lines[6], 1, 0.1f, 1);
    ExpectPoint(lines[6], 2, 0.08f, 0.99f);
    ExpectPoint(lines[7], 1, 0.08f, 1.01f);
    for (const VoglObjectItem& line : lines) EXPECT_EQ(line.colour, 17);
    EXPECT_EQ(MswinGetColorTable()[17], RGB(0, 144, 0));
    EXPECT_TRUE(kitErrors.empty());
    guitest::SavePng(MswinBackBufferImage(), QStringLiteral("postquorl_vectors_placa_one_colour"));
}

TEST_F(PlacaFlux, ColourByModulusTakesTheBandOfEachArrow) {
    Plot(2, 0);
    const Lines lines = SlotLines();
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0].colour, 29);  // node 1
    EXPECT_EQ(lines[1].colour, 29);
    EXPECT_EQ(lines[2].colour, 28);  // node 2
    guitest::SavePng(MswinBackBufferImage(), QStringLiteral("postquorl_vectors_placa_modulus"));
}

TEST_F(PlacaFlux, BandsBeyondTheScaleTakeItsLastColour) {
    Plot(1, 0);  // the modulus against the range of y: bands above 4
    for (const VoglObjectItem& line : SlotLines()) EXPECT_EQ(line.colour, 32);
}

TEST_F(PlacaFlux, ComponentZeroDrawsHorizontalArrowsWithSymmetricBarbs) {
    Plot(0, 1);
    const Lines lines = SlotLines();
    ASSERT_EQ(lines.size(), 8u);
    ExpectPoint(lines[0], 1, 0.075f, 0);
    ExpectPoint(lines[0], 2, 0.06f, -0.0075f);
    ExpectPoint(lines[1], 1, 0.06f, 0.0075f);
}

struct Amplification {
    const char* name;
    std::vector<std::string> answers;
    float lastScaleTimes;  // the last drawing's scale in automatic scales
};
void PrintTo(const Amplification& c, std::ostream* os) { *os << c.name; }

class AmplificationTest : public PlacaFlux, public ::testing::WithParamInterface<Amplification> {};

TEST_P(AmplificationTest, FactorsMultiplyTheScaleUntilAnEmptyAnswer) {
    const Amplification& c = GetParam();
    answers = {c.answers.begin(), c.answers.end()};
    Plot(2, 1);
    ASSERT_EQ(drawings.size(), c.answers.size() + 1);  // the answers, then the empty one
    const VoglObjectItem& shaft = drawings.back()[0];  // node 1's, from (0, 0)
    EXPECT_NEAR(shaft.points[2], 0.075f * c.lastScaleTimes, kTolerance);
    EXPECT_NEAR(shaft.points[3], 0.025f * c.lastScaleTimes, kTolerance);
    // Slot 6 is left defined and empty.
    EXPECT_NE(theModel->displayObjects[6], 0);
    EXPECT_TRUE(VoglObjectItems(theModel->displayObjects[6]).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, AmplificationTest,
    ::testing::Values(Amplification{"TwoThenHalf", {"2", "0.5"}, 1},  // the third drawing is the first again
                      Amplification{"TwoThenThree", {"2", "3"}, 6},
                      Amplification{"TextFirst", {"abc"}, 1},        // no factor read yet: 1
                      Amplification{"TextAfterTwo", {"2", "x"}, 4},  // the factor read last, again
                      Amplification{"NoFactor", {}, 1}),
    [](const ::testing::TestParamInfo<Amplification>& info) { return std::string(info.param.name); });

TEST_F(PlacaFlux, TheThirdDrawingAfterTwoAndAHalfEqualsTheFirst) {
    answers = {"2", "0.5"};
    Plot(2, 0);
    ASSERT_EQ(drawings.size(), 3u);
    ASSERT_EQ(drawings[2].size(), drawings[0].size());
    for (std::size_t i = 0; i < drawings[0].size(); ++i) {
        EXPECT_EQ(drawings[2][i].colour, drawings[0][i].colour);
        for (std::size_t k = 0; k < drawings[0][i].points.size(); ++k)
            EXPECT_NEAR(drawings[2][i].points[k], drawings[0][i].points[k], kTolerance);
    }
}

// The strokes of a PostScript file of ours as they show on the page: each stroked segment's box cut
// by the clipping rectangles in force (gsave/grestore nest them); filled paths are left out. Box:
// x low, y low, x high, y high.
struct StrokeExtent {
    double shown[4] = {1e9, 1e9, -1e9, -1e9};
    double drawn[4] = {1e9, 1e9, -1e9, -1e9};  // before any clipping
};

void Extend(double box[4], double xLow, double yLow, double xHigh, double yHigh) {
    box[0] = std::min(box[0], xLow);
    box[1] = std::min(box[1], yLow);
    box[2] = std::max(box[2], xHigh);
    box[3] = std::max(box[3], yHigh);
}

StrokeExtent StrokesOf(const fs::path& file) {
    StrokeExtent extent;
    std::vector<std::array<double, 4>> clips = {{-1e9, -1e9, 1e9, 1e9}};
    std::vector<double> numbers;
    std::vector<std::array<double, 8>> path;  // each segment's box, then that box clipped
    double x = 0, y = 0;
    std::ifstream in(file);
    for (std::string word; in >> word;) {
        char* end = nullptr;
        const double value = std::strtod(word.c_str(), &end);
        if (end && *end == 0 && !word.empty()) {
            numbers.push_back(value);
            continue;
        }
        const std::size_t n = numbers.size();
        if (word == "gsave") {
            clips.push_back(clips.back());
        } else if (word == "grestore" && clips.size() > 1) {
            clips.pop_back();
        } else if (word == "rectclip" && n >= 4) {
            std::array<double, 4>& c = clips.back();
            c = {std::max(c[0], numbers[n - 4]), std::max(c[1], numbers[n - 3]),
                 std::min(c[2], numbers[n - 4] + numbers[n - 2]),
                 std::min(c[3], numbers[n - 3] + numbers[n - 1])};
        } else if (word == "m" && n >= 2) {
            x = numbers[n - 2];
            y = numbers[n - 1];
        } else if (word == "l" && n >= 2) {
            const double x1 = numbers[n - 2], y1 = numbers[n - 1];
            const std::array<double, 4>& c = clips.back();
            const double box[4] = {std::min(x, x1), std::min(y, y1), std::max(x, x1), std::max(y, y1)};
            path.push_back({box[0], box[1], box[2], box[3], std::max(box[0], c[0]), std::max(box[1], c[1]),
                            std::min(box[2], c[2]), std::min(box[3], c[3])});
            x = x1;
            y = y1;
        } else if (word == "s") {
            for (const std::array<double, 8>& b : path) {
                Extend(extent.drawn, b[0], b[1], b[2], b[3]);
                if (b[4] <= b[6] && b[5] <= b[7])
                    Extend(extent.shown, b[4], b[5], b[6], b[7]);
            }
            path.clear();
        } else if (word == "f") {
            path.clear();
        }
        numbers.clear();
    }
    return extent;
}

// placa's arrows at three times the automatic scale: node 3's at (1, 1) ends at 0.045 (5, 1.66667)
// past it, beyond the model's square window. The page gives the plot a viewport fitted to that square
// window in 2350 x 1880 units: 1880 / 1880 = 1 < 2350 / 1880, so its right edge moves in to x = 1880,
// the viewport 0-1880 both ways, whose last column and row cover 1880 to 1881. What the plot drew
// beyond it must not show on the page (the band to its right is the page's own background).
TEST_F(PlacaFlux, ArrowsScaledUpShowOnlyInsideTheViewportOnThePage) {
    answers = {"3"};
    Plot(2, 1);
    const fs::path stem = folder / "vectors";
    ASSERT_TRUE(WritePostscriptScene(kPrinterPhaser, stem.string()));
    guitest::SavePng(MswinBackBufferImage(), QStringLiteral("postquorl_vectors_placa_times_three"));
    const StrokeExtent strokes = StrokesOf(stem.string() + ".cps");
    EXPECT_GT(strokes.drawn[2], 1881);  // the arrows do run beyond the viewport
    EXPECT_GE(strokes.shown[0], 0);
    EXPECT_GE(strokes.shown[1], 0);
    EXPECT_LE(strokes.shown[2], 1881);
    EXPECT_LE(strokes.shown[3], 1881);
    // The outline still shows whole up to the viewport's edge.
    EXPECT_GE(strokes.shown[2], 1794);
}

TEST_F(PlacaFlux, LeavingAMenuDrawsNothing) {
    picks = {1};  // "Atrás" of the set menu
    EXPECT_EQ(ShowVectors(), MENU_REFRESH);
    picks = {0, 3};  // the component menu's "Atrás"
    EXPECT_EQ(ShowVectors(), MENU_REFRESH);
    picks = {0, 2};
    colourings = {MENU_BACK};
    EXPECT_EQ(ShowVectors(), MENU_REFRESH);
    EXPECT_EQ(theModel->displayObjects[3], 0);
    EXPECT_NE(theModel->plotKind, 1);
    EXPECT_TRUE(prompts.empty());
    EXPECT_EQ(chosen.index, -1);  // nothing drawn: the legend and its caption stay as they were
}

TEST_F(PlacaFlux, WithoutAStepNothingIsDrawn) {
    theModel->currentStep = kNoStep;
    EXPECT_EQ(ShowVectors(), 0);
    EXPECT_EQ(ShowVectorsForSet(1, 2, 0), 0);
    ASSERT_EQ(boxes.asked().size(), 2u);
    EXPECT_EQ(boxes.asked()[0].text, "Carge un caso de carga y un paso primero");
    EXPECT_EQ(theModel->displayObjects[3], 0);
}

TEST_F(PlacaFlux, DirectPlotTakesTheGivenComponentAndColouring) {
    EXPECT_EQ(ShowVectorsForSet(kNone, 2, 0), MENU_REFRESH);
    EXPECT_EQ(theModel->displayObjects[3], 0);
    EXPECT_EQ(ShowVectorsForSet(1, 0, 1), MENU_REFRESH);
    const Lines lines = SlotLines();
    ASSERT_EQ(lines.size(), 8u);
    ExpectPoint(lines[0], 1, 0.075f, 0);
    // Component 0's range 3.33333 .. 6.66667 (q 0.83333): node 2's modulus 4.71404 is band 1.
    EXPECT_EQ(lines[2].colour, 29);
    EXPECT_EQ(chosen.name, "Flujo suavizado");
    const ResultSet& flux = *CurrentStepEntry()->sets[1];
    EXPECT_EQ(VectorPlotDirect(flux, kNone, 0), MENU_REFRESH);
}

TEST_F(VectorPlotTest, GaussPointArrowsShiftTheirBarbsByATenthOfTheQuarterRange) {
    OpenPlacaWith(
        "Puntos de Gauss    0    1    1    0\n"
        "FlujoG            1    1    2    2    0\n"
        "    1 4 2\n    2 2 0\n");
    const int set = SetIndex("FlujoG");
    ASSERT_GE(set, 0);
    ShowVectorsForSet(set, 0, 1);
    const Lines lines = SlotLines();
    ASSERT_EQ(lines.size(), 4u);
    const float tx = 2.0f / 3 + 0.1f, ty = 1.0f / 3;
    ExpectPoint(lines[0], 0, 2.0f / 3, 1.0f / 3);
    ExpectPoint(lines[0], 1, tx, ty);
    ExpectPoint(lines[0], 2, tx - 0.019875f, ty - 0.01025f);
    ExpectPoint(lines[1], 1, tx - 0.020125f, ty + 0.00975f);
}

// Fluxes finite in single precision whose modulus is not (2.5e38 on both axes: 3.5e38) are refused
// when read, their line named: a set whose maximum is infinite would colour every arrow and band
// alike. The finite set after it is drawn as ever, the unit arrows in the bottom colour and the one
// of modulus 2 in the top colour.
TEST_F(VectorPlotTest, AModulusBeyondTheFloatRangeIsRefusedWhenRead) {
    OpenPlacaWith(
        "Flujo suavizado    1    1    2    1    0\n"
        "    1  2.5E+38  2.5E+38\n    2  2.5E+38  2.5E+38\n    3  2.5E+38  2.5E+38\n    4  1  0\n"
        "Flujo              1    1    2    1    0\n"
        "    1  1  0\n    2  0  1\n    3  1  0\n    4  2  0\n");
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0].rfind("Valor fuera de rango línea nº. 2.", 0), 0u) << boxes.texts()[0];
    EXPECT_EQ(SetIndex("Flujo suavizado"), -1);
    const int set = SetIndex("Flujo");
    ASSERT_GE(set, 0);
    ShowVectorsForSet(set, 2, 1);  // the modulus, coloured by modulus
    const Lines lines = SlotLines();
    ASSERT_EQ(lines.size(), 8u);
    for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(lines[k].colour, 28) << "line " << k;
    EXPECT_EQ(lines[6].colour, 32);
    EXPECT_EQ(lines[7].colour, 32);
    EXPECT_TRUE(kitErrors.empty());
    guitest::SavePng(MswinBackBufferImage(), QStringLiteral("postquorl_vectors_modulus_beyond_float"));
}

class PrincipalTest : public VectorPlotTest {
protected:
    void SetUp() override {
        OpenPlacaWith(
            "Puntos de Gauss    0    1    1    0\n"
            "Tensiones         1    1    3    1    0\n"
            "    1 3 1 1\n    2 -1 -3 0\n    3 0 0 1\n    4 1 1 0\n"
            "Uniforme          1    1    3    1    0\n"
            "    1 1 0 0\n    2 1 0 0\n    3 1 0 0\n    4 1 0 0\n");
    }
    // The two arms (Si, then Sii) of node n.
    static std::pair<VoglObjectItem, VoglObjectItem> Arms(const Lines& lines, int n) {
        return {lines[static_cast<std::size_t>(2 * n)], lines[static_cast<std::size_t>(2 * n + 1)]};
    }
    // An arm runs S - e1, S, S - e2, S, E, E + e1, E, E + e2 (heads mirrored for compression).
    static void ExpectArm(const VoglObjectItem& arm, float sx, float sy, float ex, float ey, int colour) {
        EXPECT_EQ(arm.colour, colour);
        ExpectPoint(arm, 1, sx, sy);
        ExpectPoint(arm, 3, sx, sy);
        ExpectPoint(arm, 4, ex, ey);
        ExpectPoint(arm, 6, ex, ey);
    }
    // Heads point outwards when their barbs end nearer to the centre than the arm's end.
    static bool HeadsOutwards(const VoglObjectItem& arm, float px, float py) {
        const auto distance = [&](std::size_t v) {
            return std::hypot(arm.points[2 * v] - px, arm.points[2 * v + 1] - py);
        };
        return distance(0) < distance(1) && distance(2) < distance(1) && distance(5) < distance(4) &&
               distance(7) < distance(4);
    }
};

TEST_F(PrincipalTest, CrossesOfTensionAndCompression) {
    const int set = SetIndex("Tensiones");
    ASSERT_GE(set, 0);
    EXPECT_NEAR(AutoVectorScale(*CurrentStepEntry()->sets[static_cast<std::size_t>(set)]), 0.0125f,
                kTolerance);
    answers = {""};
    picks = {0};  // the first item of the non-scalar sets' menu
    ASSERT_EQ(ShowVectors(), MENU_REFRESH);
    EXPECT_EQ(Trimmed(chosen.name), "Tensiones");
    EXPECT_EQ(theModel->plotKind, 1);
    ASSERT_EQ(prompts, std::vector<std::string>{"Amplificación:"});
    const Lines lines = SlotLines();
    ASSERT_EQ(lines.size(), 8u);
    // Node 1: Si 3.414214 along pi/8, Sii 0.585786 along 5 pi/8, both tension.
    auto [si, sii] = Arms(lines, 0);
    ExpectArm(si, -0.0197145f, -0.0081660f, 0.0197145f, 0.0081660f, 1);
    EXPECT_TRUE(HeadsOutwards(si, 0, 0));
    const float half = 0.585786f * 0.0125f / 2;
    const float c = static_cast<float>(std::cos(5 * kPi / 8)), s = static_cast<float>(std::sin(5 * kPi / 8));
    ExpectArm(sii, -half * c, -half * s, half * c, half * s, 1);
    // Node 2: Si -1 and Sii -3 at angle 0, compression, heads inwards.
    std::tie(si, sii) = Arms(lines, 1);
    ExpectArm(si, 0.99375f, 0, 1.00625f, 0, 4);
    ExpectArm(sii, 1, -0.01875f, 1, 0.01875f, 4);
    EXPECT_FALSE(HeadsOutwards(si, 1, 0));
    EXPECT_FALSE(HeadsOutwards(sii, 1, 0));
    // Node 3: Si 1 along pi/4 in red, Sii -1 along 3 pi/4 in blue.
    std::tie(si, sii) = Arms(lines, 2);
    ExpectArm(si, 0.9955806f, 0.9955806f, 1.0044194f, 1.0044194f, 1);
    ExpectArm(sii, 1.0044194f, 0.9955806f, 0.9955806f, 1.0044194f, 4);
    // Node 4 (r = 0): two red arms of 1 at angle 0 and pi/2.
    std::tie(si, sii) = Arms(lines, 3);
    ExpectArm(si, -0.00625f, 1, 0.00625f, 1, 1);
    ExpectArm(sii, 0, 1 - 0.00625f, 0, 1 + 0.00625f, 1);
    guitest::SavePng(MswinBackBufferImage(), QStringLiteral("postquorl_principal_placa"));
}

TEST_F(PrincipalTest, WithoutARangeTheLargestPrincipalValueSetsTheScaleAndZeroIsABluePoint) {
    const int set = SetIndex("Uniforme");
    ASSERT_GE(set, 0);
    EXPECT_NEAR(AutoVectorScale(*CurrentStepEntry()->sets[static_cast<std::size_t>(set)]), 0.05f, kTolerance);
    answers = {"2", ""};
    EXPECT_EQ(ShowVectorsForSet(set, 0, 0), MENU_REFRESH);
    ASSERT_EQ(drawings.size(), 2u);
    const auto [si, sii] = Arms(drawings[0], 0);
    ExpectArm(si, -0.025f, 0, 0.025f, 0, 1);
    EXPECT_EQ(sii.colour, 4);
    for (std::size_t v = 0; v < 8; ++v) ExpectPoint(sii, v, 0, 0);
    // The factor 2 doubles the arm.
    ExpectArm(Arms(drawings[1], 0).first, -0.05f, 0, 0.05f, 0, 1);
}

TEST_F(VectorPlotTest, UniformFluxOfQu4FlujosShowsArrowsOfATenth) {
    auto problem = testprojects::ReadProblem(fs::path(QUORL_EXAMPLES) / "qu4_flujos.tkq");
    ASSERT_EQ(problem->nError, 0);
    CSteadySystem system;
    ASSERT_TRUE(SolveSteady(*problem, system));
    const fs::path mesh = folder / "qu4_flujos.dat";
    ASSERT_TRUE(problem->Export(CTaggedString(mesh.string()), 0));
    OpenMesh(mesh);
    const StepEntry* step = CurrentStepEntry();
    ASSERT_NE(step, nullptr);
    int flux = -1;
    for (std::size_t i = 0; i < step->sets.size(); ++i)
        if (step->sets[i]->dataType == kVector && step->sets[i]->location == kAtPoints)
            flux = static_cast<int>(i);
    ASSERT_GE(flux, 0);
    EXPECT_EQ(ShowVectorsForSet(flux, 2, 0), MENU_REFRESH);
    const Lines lines = SlotLines();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(2 * theModel->pointCount));
    for (std::size_t i = 0; i < lines.size(); i += 2) {
        const auto& p = lines[i].points;
        EXPECT_NEAR(std::hypot(p[2] - p[0], p[3] - p[1]), 0.1f, 1e-5) << "node " << i / 2 + 1;
    }
    ExpectPoint(lines[0], 0, 0, 0);
    ExpectPoint(lines[0], 1, 0.1f, 0);
    guitest::SavePng(MswinBackBufferImage(), QStringLiteral("postquorl_vectors_qu4_flujos"));
}

}  // namespace
