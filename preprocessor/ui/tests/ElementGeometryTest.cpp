// The elements' screen geometry (regions, side bands, rubber band) and the node's hit square, area
// and move ghost. Expected pixels come from the viewport's own mapping of the world points and from
// the stated widths: a side band reaches 10 pixels each side of the side and stops at its ends; a
// node is hit within +-10 pixels, right and bottom edges out.
#include <gtest/gtest.h>

#include <QPolygon>
#include <QRegion>
#include <cmath>
#include <utility>
#include <vector>

#include "PreQuorlUiTest.h"
#include "ViewFixture.h"
#include "core/draw/Viewport.h"
#include "core/draw/tests/DrawTestSupport.h"
#include "platform/testing/GuiTest.h"
#include "preprocessor/model/MeshElement.h"
#include "preprocessor/model/Node.h"
#include "preprocessor/model/OndriselDoc.h"

namespace {

using drawtest::ImageWindow;

class GeometryFixture : public PreQuorlUiTest {
protected:
    // The world box (x0, y0)-(x1, y1) fitted into a 400 x 400 window.
    void Fit(double x0, double y0, double x1, double y1) {
        viewport.SetWorldBox(CPoint4(x0, y0, 0), CPoint4(x1, y1, 0));
        ASSERT_TRUE(viewport.AttachClient(&window));
    }
    // A document element of type over the corners, clicked in the order given.
    CMeshElement* Enter(int type, Corners corners) { return EnterElement(doc, type, corners); }
    QPoint Px(double x, double y) const { return viewport.WorldToClient(CPoint4(x, y, 0)); }
    static QPoint Mid(QPoint a, QPoint b) { return QPoint((a.x() + b.x()) / 2, (a.y() + b.y()) / 2); }
    // A line through p is drawn when a pixel next to p is dark (rounding may move it by one).
    static bool DarkNear(const QImage& image, QPoint p) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (qGray(image.pixel(p + QPoint(dx, dy))) < 128)
                    return true;
        return false;
    }

    ImageWindow window{400, 400};
    CViewport viewport;
    COndriselDoc doc;
    CPreQuorlSettings settings;
};

// --- One table for the five types: the unit square (a triangle over its lower-right half) ---------

struct TypeCase {
    int type;
    const char* name;
    int sides;
};

class ElementGeometry : public GeometryFixture, public ::testing::WithParamInterface<TypeCase> {
protected:
    CMeshElement* EnterUnit() {
        const bool quad = GetParam().sides == 4;
        return quad ? Enter(GetParam().type, {{0, 0}, {1, 0}, {1, 1}, {0, 1}})
                    : Enter(GetParam().type, {{0, 0}, {1, 0}, {1, 1}});
    }
};

const TypeCase kTypes[] = {{kElemTri3, "TRI3", 3},
                           {kElemTri6, "TRI6", 3},
                           {kElemQu4, "QU4", 4},
                           {kElemQu8, "QU8", 4},
                           {kElemQu9, "QU9", 4}};

TEST_P(ElementGeometry, RegionHoldsTheInsideAndLeavesTheOutside) {
    Fit(-1, -1, 2, 2);
    CMeshElement* e = EnterUnit();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->ContainsPoint(viewport, Px(0.9, 0.1)));
    EXPECT_FALSE(e->ContainsPoint(viewport, Px(1.2, 0.5)));
    EXPECT_FALSE(e->ContainsPoint(viewport, Px(-0.2, 0.5)));
    QRegion region;
    EXPECT_TRUE(e->Region(viewport, region).contains(Px(0.9, 0.1)));
    // The triangle's region stops at the diagonal; the square's does not.
    EXPECT_EQ(e->ContainsPoint(viewport, Px(0.1, 0.9)) != 0, GetParam().sides == 4);
}

TEST_P(ElementGeometry, EverySideIsPickedAtItsMiddleAndNotBeyondItsEnds) {
    Fit(-1, -1, 2, 2);
    CMeshElement* e = EnterUnit();
    ASSERT_NE(e, nullptr);
    // Side k runs from corner k to corner k + 1 of the unit square or triangle (counter-clockwise).
    const std::pair<double, double> square[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const std::pair<double, double> triangle[] = {{0, 0}, {1, 0}, {1, 1}};
    const auto* corners = GetParam().sides == 4 ? square : triangle;
    const int n = GetParam().sides;
    const double h = viewport.PixelsToWorld(10);
    for (int k = 1; k <= n; ++k) {
        const auto [ax, ay] = corners[k - 1];
        const auto [bx, by] = corners[k % n];
        const double mx = (ax + bx) / 2, my = (ay + by) / 2;
        EXPECT_EQ(e->PickSide(viewport, Px(mx, my)), k) << "side " << k;
        QRegion band;
        ASSERT_NE(e->GetSideRegion(viewport, Px(mx, my), band), nullptr);
        EXPECT_TRUE(band.contains(Px(mx, my)));
    }
    // 0.5 h outside the middle of side 1 (y = 0) is in its band, 1.5 h is not.
    EXPECT_EQ(e->PickSide(viewport, Px(0.5, -0.5 * h)), 1);
    EXPECT_EQ(e->PickSide(viewport, Px(0.5, -1.5 * h)), 0);
    // Beyond the end of side 1, on its line: no band reaches there.
    EXPECT_EQ(e->PickSide(viewport, Px(1.0 + 3 * h, 0.0)), 0);
    QRegion none;
    EXPECT_EQ(e->GetSideRegion(viewport, Px(0.5, 0.5 + 0.0), none) == nullptr, GetParam().sides == 4);
    EXPECT_EQ(e->PickSide(viewport, Px(5, 5)), 0);
}

TEST_P(ElementGeometry, FullRegionAddsTheBandsAndBoundingRectTheNodeDiscs) {
    Fit(-1, -1, 2, 2);
    CMeshElement* e = EnterUnit();
    ASSERT_NE(e, nullptr);
    const double h = viewport.PixelsToWorld(10);
    QRegion full, region;
    e->FullRegion(viewport, full);
    e->Region(viewport, region);
    EXPECT_TRUE(region.subtracted(full).isEmpty());
    EXPECT_TRUE(full.contains(Px(0.5, -0.5 * h)));
    EXPECT_FALSE(region.contains(Px(0.5, -0.5 * h)));
    settings.m_Switches[CPreQuorlSettings::NodeNumbers] = 0;
    const PixelRect box = e->BoundingRect(viewport, doc, settings);
    // Node discs reach 3 pixels beyond the corner pixels.
    EXPECT_EQ(box.left, Px(0, 0).x() - 3);
    EXPECT_EQ(box.right, Px(1, 0).x() + 3);
    EXPECT_EQ(box.top, Px(1, 1).y() - 3);
    EXPECT_EQ(box.bottom, Px(0, 0).y() + 3);
}

// The element and side picks on the fitted view, after each of two zooms to the middle half of the
// window, and at the deepest (a hundredth of the fitted half-extent), for the pixels
// round every corner and every side's middle: the element holds a pixel as the region of its outline
// does and as a crossing count at the pixel nudged right and down (DrawTestSupport.h) does; the side
// picked is the first whose band (its segments' rectangles A -+ n, B +- n, |n| = 10 pixels, worked out
// here from the corners) holds the pixel by both counts.
TEST_P(ElementGeometry, PicksAnswerAsTheOutlineAndTheBandsOnEveryZoom) {
    Fit(-1, -1, 2, 2);
    CMeshElement* e = EnterUnit();
    ASSERT_NE(e, nullptr);
    const int n = GetParam().sides;
    const bool midside = GetParam().type != kElemTri3 && GetParam().type != kElemQu4;
    const std::vector<CPoint4> corners =
        n == 4 ? std::vector<CPoint4>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}
               : std::vector<CPoint4>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    drawtest::BeepCounter beeps;
    for (int level = 0; level <= 3; ++level) {
        SCOPED_TRACE(level);
        // The outline through the midside nodes, as the element lists its boundary positions.
        QPolygon outline;
        for (int k = 0; k < n; ++k) {
            const CPoint4 a = corners[static_cast<size_t>(k)], b = corners[static_cast<size_t>((k + 1) % n)];
            outline << Px(a.x, a.y);
            if (midside)
                outline << Px((a.x + b.x) / 2, (a.y + b.y) / 2);
        }
        const QRegion region(outline, Qt::OddEvenFill);
        const double h = viewport.PixelsToWorld(10);
        std::vector<std::vector<QPolygon>> bands;
        for (int k = 0; k < n; ++k) {
            const CPoint4 a = corners[static_cast<size_t>(k)], b = corners[static_cast<size_t>((k + 1) % n)];
            std::vector<std::pair<CPoint4, CPoint4>> segments{{a, b}};
            if (midside)
                segments = {{a, (a + b) / 2.0}, {(a + b) / 2.0, b}};
            std::vector<QPolygon> side;
            for (const auto& [A, B] : segments) {
                const double length = std::hypot(B.x - A.x, B.y - A.y);
                const CPoint4 normal((B.y - A.y) / length * h, -(B.x - A.x) / length * h, 0);
                side.push_back(
                    QPolygon({Px(A.x - normal.x, A.y - normal.y), Px(A.x + normal.x, A.y + normal.y),
                              Px(B.x + normal.x, B.y + normal.y), Px(B.x - normal.x, B.y - normal.y)}));
            }
            bands.push_back(side);
        }
        int inside = 0, onSides = 0, tested = 0;
        for (int k = 0; k < outline.size(); ++k) {
            const QPoint vertex = outline[k], middle = Mid(outline[k], outline[(k + 1) % outline.size()]);
            for (const QPoint& at : {vertex, middle})
                for (int dy = -3; dy <= 3; ++dy)
                    for (int dx = -3; dx <= 3; ++dx) {
                        const QPoint pixel = at + QPoint(dx, dy);
                        SCOPED_TRACE(testing::Message() << pixel.x() << "," << pixel.y());
                        const bool held = drawtest::NudgedCrossings(outline, pixel.x(), pixel.y());
                        ASSERT_EQ(held, region.contains(pixel));
                        EXPECT_EQ(e->ContainsPoint(viewport, pixel) != 0, held);
                        int side = 0;
                        for (int s = 0; s < n && side == 0; ++s)
                            for (const QPolygon& band : bands[static_cast<size_t>(s)]) {
                                const bool inBand = drawtest::NudgedCrossings(band, pixel.x(), pixel.y());
                                ASSERT_EQ(inBand, QRegion(band, Qt::OddEvenFill).contains(pixel));
                                if (inBand)
                                    side = s + 1;
                            }
                        EXPECT_EQ(e->PickSide(viewport, pixel), side);
                        ++tested;
                        inside += held;
                        onSides += side > 0;
                    }
        }
        EXPECT_GT(inside, tested / 5);
        EXPECT_GT(onSides, tested / 2);
        // Zooms to the middle 200 x 200 pixels, each dividing the half-extent by 360 / 200 = 1.8:
        // seven are taken (1 / 1.8^7 = 0.016 of the fitted one), the eighth (0.0091) is refused.
        for (int zoom = 0; zoom < (level == 2 ? 5 : level < 2 ? 1 : 0); ++zoom)
            EXPECT_TRUE(viewport.ZoomRect(100, 100, 300, 300));
        if (level == 2) {
            EXPECT_FALSE(viewport.ZoomRect(100, 100, 300, 300));
            EXPECT_EQ(beeps.count, 1);
        }
    }
}

TEST_P(ElementGeometry, AnIncompleteElementPicksNoSide) {
    Fit(-1, -1, 2, 2);
    auto prototype = CreateMeshElement(GetParam().type);
    prototype->AddNode(CMeshElement::FindOrAddNode(CPoint4(0, 0, 0), doc.m_Nodes), doc.m_Nodes);
    prototype->AddNode(CMeshElement::FindOrAddNode(CPoint4(1, 0, 0), doc.m_Nodes), doc.m_Nodes);
    QRegion band;
    EXPECT_EQ(prototype->PickSide(viewport, Px(0.5, 0)), 0);
    EXPECT_EQ(prototype->GetSideRegion(viewport, Px(0.5, 0), band), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Types, ElementGeometry, ::testing::ValuesIn(kTypes),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Neighbours: regions of elements that share a side do not meet, at any zoom -----------------

struct NeighbourCase {
    const char* name;
    int type;
    std::vector<std::pair<double, double>> first, second;
    bool overlap;
};

class SharedSideRegions : public GeometryFixture,
                          public ::testing::WithParamInterface<std::tuple<NeighbourCase, double>> {};

TEST_P(SharedSideRegions, MeetOnlyWhenTheyOverlap) {
    const NeighbourCase& c = std::get<0>(GetParam());
    const double zoom = std::get<1>(GetParam());
    // The fit shows (-1, -1)-(3, 3); zoom z shows a box z times smaller round the shared side.
    const double half = 2.0 / zoom;
    Fit(1 - half, 0.5 - half, 1 + half, 0.5 + half);
    auto enter = [&](const std::vector<std::pair<double, double>>& corners) {
        auto prototype = CreateMeshElement(c.type);
        for (const auto& [x, y] : corners)
            prototype->AddNode(CMeshElement::FindOrAddNode(CPoint4(x, y, 0), doc.m_Nodes), doc.m_Nodes);
        return prototype;
    };
    auto a = enter(c.first);
    auto b = enter(c.second);
    ASSERT_TRUE(a->IsComplete() && b->IsComplete());
    QRegion ra, rb;
    a->Region(viewport, ra);
    b->Region(viewport, rb);
    ASSERT_FALSE(ra.isEmpty());
    EXPECT_EQ(ra.intersects(rb), c.overlap);
}

const NeighbourCase kNeighbours[] = {
    {"Qu4SideBySide", kElemQu4, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{1, 0}, {2, 0}, {2, 1}, {1, 1}}, false},
    {"Qu4OneAbove", kElemQu4, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{0, 1}, {1, 1}, {1, 2}, {0, 2}}, false},
    {"Tri3Diagonal", kElemTri3, {{0, 0}, {1, 0}, {1, 1}}, {{0, 0}, {1, 1}, {0, 1}}, false},
    {"Tri3OtherDiagonal", kElemTri3, {{1, 0}, {1, 1}, {0, 1}}, {{0, 0}, {1, 0}, {0, 1}}, false},
    {"Tri3Skew", kElemTri3, {{0, 0}, {1.3, 0.1}, {0.7, 1.9}}, {{0.7, 1.9}, {1.3, 0.1}, {2.1, 1.3}}, false},
    {"Tri6Diagonal", kElemTri6, {{0, 0}, {1, 0}, {1, 1}}, {{0, 0}, {1, 1}, {0, 1}}, false},
    {"Qu8SideBySide", kElemQu8, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{1, 0}, {2, 0}, {2, 1}, {1, 1}}, false},
    {"Qu4HalfOver",
     kElemQu4,
     {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
     {{0.5, 0}, {1.5, 0}, {1.5, 1}, {0.5, 1}},
     true},
    {"Tri3OverPart", kElemTri3, {{0, 0}, {1, 0}, {1, 1}}, {{0.2, 0}, {2, 0}, {2, 2}}, true},
};

INSTANTIATE_TEST_SUITE_P(Zooms, SharedSideRegions,
                         ::testing::Combine(::testing::ValuesIn(kNeighbours),
                                            ::testing::Values(1.0, 4.0, 16.0, 0.25)),
                         [](const auto& info) {
                             const double z = std::get<1>(info.param);
                             return std::string(std::get<0>(info.param).name) + "_zoom" +
                                    (z < 1 ? std::string("Out") : std::to_string(static_cast<int>(z)));
                         });

// --- Degenerate and taken-back elements ---------------------------------------------------------

class ElementGeometryEdges : public GeometryFixture {};

TEST_F(ElementGeometryEdges, SideOfZeroLengthHasNoBand) {
    Fit(-1, -1, 2, 2);
    // A hand-made file can hold a QU4 with two coinciding corners: side 2 has no length.
    CElemQu4 e;
    CTaggedString line("1 1 1 2 3 4");
    e.ReadLine(line);
    for (auto [n, x, y] : {std::tuple{1, 0.0, 0.0}, {2, 1.0, 0.0}, {3, 1.0, 0.0}, {4, 0.0, 1.0}}) {
        doc.m_Nodes.push_back(std::make_unique<CNode>(x, y));
        doc.m_Nodes.back()->m_nNumber = n;
    }
    ASSERT_TRUE(e.ResolveNumbers(doc.m_Nodes, doc.m_Materials));
    EXPECT_EQ(e.PickSide(viewport, Px(0.9, 0)), 1);  // side 1 still has its band
    EXPECT_EQ(e.PickSide(viewport, Px(0.5, 0.5)), 3);
    QRegion full;
    e.FullRegion(viewport, full);
    EXPECT_TRUE(full.contains(Px(0.2, 0.2)));
}

TEST_F(ElementGeometryEdges, RefusedQuadraticGoesBackToItsCornersKeepingFoundNodes) {
    Fit(-1, -1, 3, 3);
    ASSERT_NE(Enter(kElemQu8, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}), nullptr);
    const size_t before = doc.m_Nodes.size();  // 8
    // A QU8 to the right adds two corners, reuses the midside node at (1, 0.5) and makes three.
    auto prototype = CreateMeshElement(kElemQu8);
    for (auto [x, y] : {std::pair{1.0, 0.0}, {2.0, 0.0}, {2.0, 1.0}, {1.0, 1.0}})
        prototype->AddNode(CMeshElement::FindOrAddNode(CPoint4(x, y, 0), doc.m_Nodes), doc.m_Nodes);
    ASSERT_TRUE(prototype->IsComplete());
    ASSERT_EQ(doc.m_Nodes.size(), before + 2 + 3);
    ASSERT_EQ(prototype->TakeBackCompletion(doc.m_Elements, doc.m_Nodes), 1);
    // The three made nodes go; the reused one and the last corner (1, 1) belong to the first
    // element and stay. Corners (1, 0), (2, 0), (2, 1) are left in positions 1 to 3.
    EXPECT_FALSE(prototype->IsComplete());
    EXPECT_EQ(prototype->GetEnteredCount(), 3);
    ASSERT_NE(prototype->GetNode(3), nullptr);
    EXPECT_EQ(prototype->GetNode(3)->m_dX, 2.0);
    EXPECT_EQ(prototype->GetNode(3)->m_dY, 1.0);
    EXPECT_EQ(prototype->GetNode(4), nullptr);
    EXPECT_EQ(doc.m_Nodes.size(), before + 2);
    // The next corner completes it again.
    prototype->AddNode(CMeshElement::FindOrAddNode(CPoint4(1, 1, 0), doc.m_Nodes), doc.m_Nodes);
    EXPECT_TRUE(prototype->IsComplete());
    EXPECT_EQ(prototype->GetEnteredCount(), 8);
}

// --- Rubber band ---------------------------------------------------------------------------------

class RubberBandLines : public GeometryFixture {};

TEST_F(RubberBandLines, DrawnTwiceLeavesThePictureAndNeedsAStoredPointToErase) {
    Fit(0, 0, 10, 10);
    auto quad = CreateMeshElement(kElemQu4);
    const QImage blank = window.image.copy();
    {
        auto dc = window.GetDC();
        EXPECT_EQ(quad->RubberBand(*dc, viewport, 0, 0, 1), 0);  // nothing stored, nothing entered
    }
    for (auto [x, y] : {std::pair{1.0, 1.0}, {8.0, 1.0}, {8.0, 8.0}})
        quad->AddNode(CMeshElement::FindOrAddNode(CPoint4(x, y, 0), doc.m_Nodes), doc.m_Nodes);
    {
        auto dc = window.GetDC();
        dc->SelectPen(DrawPen{PS_SOLID, 0, RGB(0, 0, 0)});
        EXPECT_EQ(quad->RubberBand(*dc, viewport, Px(2, 7).x(), Px(2, 7).y(), 0), 1);
    }
    // Lines 1-2, 2-3, 3-pointer and pointer-1 are dark.
    const QImage drawn = window.image.copy();
    for (QPoint p :
         {Mid(Px(1, 1), Px(8, 1)), Mid(Px(8, 1), Px(8, 8)), Mid(Px(8, 8), Px(2, 7)), Mid(Px(2, 7), Px(1, 1))})
        EXPECT_TRUE(DarkNear(drawn, p)) << p.x() << "," << p.y();
    guitest::SavePng(drawn, "prequorl-rubber-band-qu4");
    {
        auto dc = window.GetDC();
        EXPECT_EQ(quad->RubberBand(*dc, viewport, 999, 999, 1), 1);  // at the stored point
    }
    EXPECT_EQ(window.image, blank);
    EXPECT_EQ(quad->BandPoint(), Px(2, 7));
    quad->Reset();
    EXPECT_EQ(quad->BandPoint(), QPoint(-1, -1));
}

// --- Nodes ---------------------------------------------------------------------------------------

class NodeHitTest : public GeometryFixture,
                    public ::testing::WithParamInterface<std::tuple<int, int, bool>> {};

TEST_P(NodeHitTest, WithinTenPixelsRightAndBottomEdgesOut) {
    Fit(0, 0, 10, 10);
    const CNode node(5, 5);
    const auto [dx, dy, hit] = GetParam();
    const QPoint p = Px(5, 5) + QPoint(dx, dy);
    EXPECT_EQ(node.HitTest(p, viewport), hit);
}

INSTANTIATE_TEST_SUITE_P(Offsets, NodeHitTest,
                         ::testing::Values(std::tuple{0, 0, true}, std::tuple{-10, -10, true},
                                           std::tuple{9, 9, true}, std::tuple{10, 0, false},
                                           std::tuple{0, 10, false}, std::tuple{-11, 0, false},
                                           std::tuple{0, -11, false}));

class NodeArea : public GeometryFixture {};

TEST_F(NodeArea, CoversWhatTheNodeDraws) {
    Fit(0, 0, 10, 10);
    settings.m_Switches[CPreQuorlSettings::NodeNumbers] = 1;
    settings.m_Switches[CPreQuorlSettings::Boundary] = 1;
    settings.m_Switches[CPreQuorlSettings::PunctualLoadSwitch] = 1;
    CNode node(5, 5);
    node.m_nNumber = 123;
    node.m_bPrescribed = 1;
    node.m_bPointFlux = 1;
    QRegion area;
    ASSERT_TRUE(node.AreaRegion(viewport, doc, settings, area));
    const PixelRect drawn = node.Draw(nullptr, viewport, doc, settings);
    EXPECT_TRUE(QRegion(ToQRect(drawn)).subtracted(area).isEmpty());
    const QPoint p = Px(5, 5);
    EXPECT_TRUE(area.contains(p + QPoint(-9, -9)));
    EXPECT_FALSE(area.contains(p + QPoint(-10, 0)));
}

class NodeGhost : public GeometryFixture {};

TEST_F(NodeGhost, OneLinePerNeighbourAndTwiceRemovesIt) {
    Fit(0, 0, 2, 2);
    EXPECT_FALSE(CNode(0, 0).DrawMoveGhost(*window.GetDC(), viewport, doc, 0, 0));
    // Four QU4 round the centre node (1, 1): each neighbour is shared by two elements.
    Enter(kElemQu4, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    Enter(kElemQu4, {{1, 0}, {2, 0}, {2, 1}, {1, 1}});
    Enter(kElemQu4, {{0, 1}, {1, 1}, {1, 2}, {0, 2}});
    Enter(kElemQu4, {{1, 1}, {2, 1}, {2, 2}, {1, 2}});
    CNode* centre = nullptr;
    for (const auto& n : doc.m_Nodes)
        if (n->m_dX == 1 && n->m_dY == 1)
            centre = n.get();
    ASSERT_NE(centre, nullptr);
    const QImage blank = window.image.copy();
    const QPoint pointer = Px(1.3, 1.2);
    {
        auto dc = window.GetDC();
        ASSERT_TRUE(centre->DrawMoveGhost(*dc, viewport, doc, pointer.x(), pointer.y()));
    }
    // Lines to (1, 0), (2, 1), (1, 2) and (0, 1); none to the diagonal corners.
    for (QPoint q : {Px(1, 0), Px(2, 1), Px(1, 2), Px(0, 1)})
        EXPECT_TRUE(DarkNear(window.image, Mid(pointer, q)));
    EXPECT_FALSE(DarkNear(window.image, Mid(pointer, Px(2, 2))));
    guitest::SavePng(window.image, "prequorl-node-ghost");
    {
        auto dc = window.GetDC();
        centre->DrawMoveGhost(*dc, viewport, doc, pointer.x(), pointer.y());
    }
    EXPECT_EQ(window.image, blank);
}

}  // namespace
