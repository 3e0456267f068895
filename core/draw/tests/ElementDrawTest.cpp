// Element drawing, rendered offscreen: the filled outline of every element type, straight and
// curved, the element number at the label centre, and the heat-generation mark, as the mesh view
// would have them drawn. Set QUORL_DRAW_PNG_DIR to keep the pictures.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "DrawTestSupport.h"
#include "core/ElementTypes.h"
#include "core/draw/MeshViewDrawing.h"
#include "core/draw/Viewport.h"
#include "platform/Settings.h"

using drawtest::CountPixels;
using drawtest::ImageWindow;

namespace {

constexpr QRgb kBackground = 0xffc8c8c8;
constexpr QRgb kFill = 0xff0000ff;    // ElemBrush
constexpr QRgb kBorder = 0xffffffff;  // ElemPen
constexpr QRgb kHeat = 0xffff0000;    // WeightLoad
constexpr QRgb kText = 0xffffff00;    // TextElem, chosen apart from the other colours

class FakeMeshView : public CMeshViewDrawing {
public:
    const CViewport& GetViewport() const override { return viewport; }
    DrawPen GetElementPen() const override { return {PS_SOLID, 0, RGB(255, 255, 255)}; }
    DrawBrush GetElementBrush() const override { return DrawBrush::Solid(RGB(0, 0, 255)); }
    DrawPen GetHeatGenerationPen() const override { return {PS_SOLID, 0, RGB(255, 0, 0)}; }
    int GetLoadFlag(int entry) const override { return entry >= 1 && entry <= 3 ? loadFlags[entry - 1] : 0; }
    bool DrawElementNumbers() const override { return numbers != 0; }
    bool DrawHeatGenerationMark() const override { return heat != 0; }
    bool DrawCurvedSides() const override { return curved != 0; }

    CViewport viewport;
    int loadFlags[3] = {0, 0, 0};
    int numbers = 1, heat = 1, curved = 0;
};

struct ElementCase {
    const char* name;
    int type;
    std::vector<CPoint4> nodes;  // local order
    size_t straightPoints;       // points of the outline polygon with straight sides
    size_t curvedPoints;         // with curved sides (every side bowed)
};

// World box 0..8 on 400 x 400 with margin 20: L = 360, s = 4, so pixel = 200 + (w - 4) * 45 exactly.
const ElementCase kElements[] = {
    {"TRI3", kElemTri3, {{1, 1, 0}, {7, 1, 0}, {1, 7, 0}}, 3, 3},
    {"TRI6", kElemTri6, {{1, 1, 0}, {4, 0.5, 0}, {7, 1, 0}, {4.3, 4.3, 0}, {1, 7, 0}, {0.5, 4, 0}}, 6, 29},
    {"QU4", kElemQu4, {{1, 1, 0}, {7, 1.5, 0}, {6.5, 7, 0}, {1.5, 6.5, 0}}, 4, 4},
    {"QU8",
     kElemQu8,
     {{1, 1, 0}, {4, 0.5, 0}, {7, 1, 0}, {7.5, 4, 0}, {7, 7, 0}, {4, 7.5, 0}, {1, 7, 0}, {0.5, 4, 0}},
     8,
     39},
    {"QU9",
     kElemQu9,
     {{1, 1, 0},
      {4, 0.5, 0},
      {7, 1, 0},
      {7.5, 4, 0},
      {7, 7, 0},
      {4, 7.5, 0},
      {1, 7, 0},
      {0.5, 4, 0},
      {4.5, 3.5, 0}},
     8,
     39},
};

class ElementDraw : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetSettingsStore(&settings);
        window.image.fill(kBackground);
        view.viewport.SetWorldBox(CPoint4(0, 0, 0), CPoint4(8, 8, 0));
        ASSERT_TRUE(view.viewport.AttachClient(&window));
    }
    void TearDown() override { platform::SetSettingsStore(nullptr); }

    void Switches(int numbers, int heat, int curved) {
        view.numbers = numbers;
        view.heat = heat;
        view.curved = curved;
    }

    // Builds the element on its own coordinate table (nodes 1..n in local order).
    std::unique_ptr<FEM_Element> Make(int type, int number, const std::vector<CPoint4>& nodes) {
        coordinates = CMatrixHandle(static_cast<int>(nodes.size()), 2);
        std::vector<int> numbers;
        for (size_t k = 0; k < nodes.size(); ++k) {
            coordinates(static_cast<int>(k) + 1, 1) = nodes[k].x;
            coordinates(static_cast<int>(k) + 1, 2) = nodes[k].y;
            numbers.push_back(static_cast<int>(k) + 1);
        }
        return CreateElement(type, number, &coordinates, numbers.data());
    }

    // Draws as the mesh view does: transparent background and the element text colour set first.
    int Render(const FEM_Element& element) {
        CDrawContext dc(window.image);
        dc.SetRecorder(&log);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(255, 255, 0));
        return element.Draw(dc, view);
    }

    std::vector<DrawRecord> Records(DrawRecord::Kind kind) const {
        std::vector<DrawRecord> found;
        std::copy_if(log.begin(), log.end(), std::back_inserter(found),
                     [kind](const DrawRecord& r) { return r.kind == kind; });
        return found;
    }

    // Centre of the bounding box of the pixels in box that are not of the colour underneath (the
    // number's ink, antialiased edges included).
    QPointF InkCentre(const PixelRect& box, QRgb underneath) const {
        int left = box.right, right = box.left - 1, top = box.bottom, bottom = box.top - 1;
        for (int y = box.top; y < box.bottom; ++y) {
            for (int x = box.left; x < box.right; ++x) {
                if (window.image.pixel(x, y) != underneath) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        return right >= left ? QPointF((left + right) / 2.0, (top + bottom) / 2.0) : QPointF(-1, -1);
    }

    void Save(const std::string& name) const {
        if (const char* dir = std::getenv("QUORL_DRAW_PNG_DIR")) {
            window.image.save(QString::fromStdString(std::string(dir) + "/" + name + ".png"));
        }
    }

    platform::MemorySettings settings;
    ImageWindow window{400, 400};
    FakeMeshView view;
    CMatrixHandle coordinates;
    std::vector<DrawRecord> log;
};

}  // namespace

TEST_F(ElementDraw, Tri3IsOneFilledPolygonWithItsNumberAtTheCentroid) {
    Switches(1, 0, 0);
    const auto element = Make(kElemTri3, 47, kElements[0].nodes);
    EXPECT_EQ(Render(*element), 1);
    Save("tri3_number");

    // Node pixels by hand: 200 + (w - 4) * 45, y mirrored: (1,1) -> (65,335), (7,1) -> (335,335),
    // (1,7) -> (65,65).
    const auto polygons = Records(DrawRecord::Polygon);
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(polygons[0].points, (std::vector<QPoint>{{65, 335}, {335, 335}, {65, 65}}));
    EXPECT_EQ(polygons[0].brush.color, RGB(0, 0, 255));
    EXPECT_EQ(polygons[0].pen.color, RGB(255, 255, 255));
    EXPECT_EQ(window.image.pixel(100, 300), kFill);
    EXPECT_EQ(window.image.pixel(65, 200), kBorder);

    // Centroid (3, 3) -> pixel (155, 245); the label box is 10 across and 8 up and down from it.
    // The number is outlined so that it reads on any fill: eight copies one pixel round its box in
    // the outline colour, then the number itself.
    const auto texts = Records(DrawRecord::Text);
    ASSERT_EQ(texts.size(), 9u);
    EXPECT_EQ(texts.back().text, "47");
    EXPECT_EQ(texts.back().rect, (PixelRect{145, 237, 165, 253}));
    EXPECT_EQ(texts.back().format, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
    for (size_t k = 0; k + 1 < texts.size(); ++k) {
        EXPECT_EQ(texts[k].text, "47");
        EXPECT_LE(std::abs(texts[k].rect.left - 145), 1);
        EXPECT_LE(std::abs(texts[k].rect.top - 237), 1);
        EXPECT_NE(texts[k].rect, texts.back().rect);
    }
    // Centred as a text cell (ascent + descent), so the ink of the digits sits where the font's own
    // metrics put it inside a cell centred on (155, 245).
    const QFontMetrics fm(QGuiApplication::font());
    const QRect glyphs = fm.tightBoundingRect("47");
    const double cellLeft = 155.0 - fm.horizontalAdvance("47") / 2.0;
    const double baseline = 245.0 - fm.height() / 2.0 + fm.ascent();
    const QPointF ink = InkCentre({125, 225, 185, 265}, kFill);
    EXPECT_NEAR(ink.x(), cellLeft + (glyphs.left() + glyphs.right()) / 2.0, 1.5);
    EXPECT_NEAR(ink.y(), baseline + (glyphs.top() + glyphs.bottom()) / 2.0, 1.5);
    EXPECT_TRUE(Records(DrawRecord::Line).empty());
}

TEST_F(ElementDraw, SwitchesOffDrawOnlyTheFilledOutline) {
    Switches(0, 0, 1);
    view.loadFlags[1] = 1;
    const auto element = Make(kElemQu4, 3, kElements[2].nodes);
    EXPECT_EQ(Render(*element), 1);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(Records(DrawRecord::Polygon).size(), 1u);
    EXPECT_EQ(CountPixels(window.image, kText), 0);
    EXPECT_EQ(CountPixels(window.image, kHeat), 0);
}

TEST_F(ElementDraw, CurvedTri6IsOnePolygonOfTwentyNinePoints) {
    Switches(0, 0, 1);
    const auto element = Make(kElemTri6, 1, kElements[1].nodes);
    Render(*element);
    Save("tri6_curved");
    const auto polygons = Records(DrawRecord::Polygon);
    ASSERT_EQ(polygons.size(), 1u);
    ASSERT_EQ(polygons[0].points.size(), 29u);
    // Every side runs from its first corner: the sides start at points 0, 10 and 20, within a pixel
    // of the corners (65,335), (335,335) and (65,65).
    const QPoint corners[] = {{65, 335}, {335, 335}, {65, 65}};
    for (int side = 0; side < 3; ++side) {
        EXPECT_LE(std::abs(polygons[0].points[side * 10].x() - corners[side].x()), 1);
        EXPECT_LE(std::abs(polygons[0].points[side * 10].y() - corners[side].y()), 1);
    }
    // The first side bows down through the pixel of node 2, (200, 357), on the circle about
    // (200, -68.2) of radius 425.2: at x = 110 the arc lies at y = 347.4 and the straight segment
    // from (65, 335) to (200, 357) at 342.3, so (110, 345) is filled only when the side is curved.
    EXPECT_EQ(window.image.pixel(200, 350), kFill);
    EXPECT_EQ(window.image.pixel(110, 345), kFill);

    // The same element with curved sides off: a polygon through the six nodes, the chord unfilled.
    log.clear();
    window.image.fill(kBackground);
    Switches(0, 0, 0);
    Render(*element);
    const auto straight = Records(DrawRecord::Polygon);
    ASSERT_EQ(straight.size(), 1u);
    EXPECT_EQ(straight[0].points.size(), 6u);
    EXPECT_EQ(window.image.pixel(110, 345), kBackground);
}

TEST_F(ElementDraw, QuadraticElementWithStraightSidesFollowsItsNodes) {
    // A TRI6 with its mid-side nodes on the chords: with curved sides on, each side comes back as its
    // three node pixels, so the polygon runs through the six nodes (shared corners repeated).
    Switches(0, 0, 1);
    const auto element =
        Make(kElemTri6, 1, {{1, 1, 0}, {4, 1, 0}, {7, 1, 0}, {4, 4, 0}, {1, 7, 0}, {1, 4, 0}});
    Render(*element);
    const auto polygons = Records(DrawRecord::Polygon);
    ASSERT_EQ(polygons.size(), 1u);
    const std::set<std::pair<int, int>> distinct = [&] {
        std::set<std::pair<int, int>> s;
        for (const QPoint& p : polygons[0].points) {
            s.insert({p.x(), p.y()});
        }
        return s;
    }();
    const std::set<std::pair<int, int>> nodes = {{65, 335},  {200, 335}, {335, 335},
                                                 {200, 200}, {65, 65},   {65, 200}};
    EXPECT_EQ(distinct, nodes);
}

TEST_F(ElementDraw, Qu9IgnoresItsCentreNode) {
    // The label centre is the mean of the eight boundary nodes, (4, 4) -> pixel (200, 200), wherever
    // node 9 lies; the outline runs through nodes 1..8 only.
    Switches(1, 0, 0);
    const auto element = Make(kElemQu9, 9, kElements[4].nodes);
    Render(*element);
    const auto polygons = Records(DrawRecord::Polygon);
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(polygons[0].points.size(), 8u);
    const QPoint node9 = view.viewport.WorldToClient(CPoint4(4.5, 3.5, 0));
    EXPECT_EQ(std::count(polygons[0].points.begin(), polygons[0].points.end(), node9), 0);
    const auto texts = Records(DrawRecord::Text);
    ASSERT_EQ(texts.size(), 9u);  // the outline's eight copies, then the number
    EXPECT_EQ(texts.back().rect, (PixelRect{190, 192, 210, 208}));
}

TEST_F(ElementDraw, HeatMarkNeedsBothTheProblemFlagAndTheSwitch) {
    struct Case {
        int flag, sw;
        bool marked;
    };
    const Case cases[] = {{1, 1, true}, {1, 0, false}, {0, 1, false}, {0, 0, false}};
    const auto element = Make(kElemTri3, 2, kElements[0].nodes);
    for (const Case& k : cases) {
        log.clear();
        window.image.fill(kBackground);
        Switches(0, k.sw, 0);
        view.loadFlags[1] = k.flag;
        Render(*element);
        const auto lines = Records(DrawRecord::Line);
        if (!k.marked) {
            EXPECT_TRUE(lines.empty()) << "flag " << k.flag << " switch " << k.sw;
            EXPECT_EQ(CountPixels(window.image, kHeat), 0);
            continue;
        }
        Save("tri3_heat");
        // The box around the centroid pixel (155, 245) grown by 12 and 10: (143,235)-(167,255), drawn
        // from the top-left corner round to it again with the heat pen.
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines[0].points, (std::vector<QPoint>{{143, 235}, {167, 235}}));
        EXPECT_EQ(lines[1].points, (std::vector<QPoint>{{167, 235}, {167, 255}}));
        EXPECT_EQ(lines[2].points, (std::vector<QPoint>{{167, 255}, {143, 255}}));
        EXPECT_EQ(lines[3].points, (std::vector<QPoint>{{143, 255}, {143, 235}}));
        EXPECT_EQ(lines[0].pen.color, RGB(255, 0, 0));
        EXPECT_EQ(window.image.pixel(143, 235), kHeat);
        EXPECT_EQ(window.image.pixel(167, 250), kHeat);
        EXPECT_EQ(window.image.pixel(155, 245), kFill);
    }
}

TEST_F(ElementDraw, ElementFarOutsideKeepsItsOutlineButNoLabels) {
    Switches(1, 1, 0);
    view.loadFlags[1] = 1;
    const auto element = Make(kElemTri3, 5, {{100, 100, 0}, {101, 100, 0}, {100, 101, 0}});
    EXPECT_EQ(Render(*element), 1);
    EXPECT_EQ(Records(DrawRecord::Polygon).size(), 1u);
    EXPECT_TRUE(Records(DrawRecord::Text).empty());
    EXPECT_TRUE(Records(DrawRecord::Line).empty());
}

TEST_F(ElementDraw, SideElementsDrawNothing) {
    Switches(1, 1, 1);
    view.loadFlags[1] = 1;
    for (const int type : {kElemLin2, kElemLin3}) {
        const auto side = Make(type, 1, {{1, 1, 0}, {4, 1, 0}, {7, 1, 0}});
        EXPECT_EQ(Render(*side), 0);
    }
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(CountPixels(window.image, kBackground), 400 * 400);
}

TEST_F(ElementDraw, SelectedPenAndBrushComeBack) {
    Switches(1, 1, 1);
    view.loadFlags[1] = 1;
    const auto element = Make(kElemQu8, 1, kElements[3].nodes);
    CDrawContext dc(window.image);
    const DrawPen pen{PS_DASH, 0, RGB(1, 2, 3)};
    const DrawBrush brush = DrawBrush::Hatched(HS_CROSS, RGB(4, 5, 6));
    dc.SelectPen(pen);
    dc.SelectBrush(brush);
    element->Draw(dc, view);
    EXPECT_EQ(dc.GetPen(), pen);
    EXPECT_EQ(dc.GetBrush(), brush);
}

class EveryElementType : public ElementDraw, public ::testing::WithParamInterface<ElementCase> {};

TEST_P(EveryElementType, OutlineStraightAndCurved) {
    const ElementCase& k = GetParam();
    view.loadFlags[1] = 1;
    for (const int curved : {0, 1}) {
        log.clear();
        window.image.fill(kBackground);
        Switches(1, 1, curved);
        const auto element = Make(k.type, 12, k.nodes);
        EXPECT_EQ(Render(*element), 1);
        Save(std::string(k.name) + (curved ? "_curved" : "_straight"));
        const auto polygons = Records(DrawRecord::Polygon);
        ASSERT_EQ(polygons.size(), 1u);
        EXPECT_EQ(polygons[0].points.size(), curved ? k.curvedPoints : k.straightPoints);
        EXPECT_GT(CountPixels(window.image, kFill), 20000);
        EXPECT_EQ(Records(DrawRecord::Text).size(), 9u);
        EXPECT_EQ(Records(DrawRecord::Line).size(), 4u);
    }
}

INSTANTIATE_TEST_SUITE_P(Types, EveryElementType, ::testing::ValuesIn(kElements),
                         [](const ::testing::TestParamInfo<ElementCase>& info) { return info.param.name; });
