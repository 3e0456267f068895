// The element sketch kit on one element of each type from the bundled examples.
//
// Where the expected numbers come from: the reference node positions are those of the element
// types' local numbering (corner, mid-side, corner ... counter-clockwise, the QU9 centre last); the
// examples' elements have straight sides with mid-side nodes at the midpoints, so each node's global
// position lies exactly where the piecewise-linear reference map puts its reference position. Placa
// element 1 has nodes 1 (0,0), 2 (1,0), 3 (1,1): the area coordinates of a point (x, y) are a = x - y,
// b = y, so node 2 is (1, 0) and the centroid (2/3, 1/3) is (1/3, 1/3). Its clockwise copy (nodes 1,
// 3, 2) maps P2 = (1,1) to (1, 0), and the centroid, which has area coordinates 1/3 for every corner,
// to (1/3, 1/3) again.
#include <gtest/gtest.h>

#include <random>

#include "core/Element.h"
#include "platform/testing/GuiTest.h"
#include "teaching/common/ElementSketch.h"
#include "teaching/common/TeachingIds.h"
#include "teaching/common/TeachingPictures.h"
#include "teaching/testing/TeachingTestSupport.h"

namespace {

// One parameter of the five-type suite: which example to open, which of its elements (counted from
// 1) to sketch, and the type code the sketch's row must then report.
struct SketchCase {
    const char* example;
    int element;
    // Only compared with the row's nType. The sketch is built without it, so a wrong row choice
    // shows up as a mismatch.
    int type;
};

// GoogleTest prints a failing parameter through this operator, for instance "placa_1"; without it
// the struct would be shown as raw bytes.
std::ostream& operator<<(std::ostream& os, const SketchCase& c) {
    return os << c.example << "_" << c.element;
}

const SketchCase kCases[] = {
    {"placa", 1, kElemTri3},         {"tri6_generacion", 1, kElemTri6},
    {"qu4_flujos", 1, kElemQu4},     {"qu8_flujo_lateral", 1, kElemQu8},
    {"qu9_conveccion", 2, kElemQu9},
};

class ElementSketchTest : public guitest::GuiTest, public ::testing::WithParamInterface<SketchCase> {
protected:
    // Each step needs the one before: the problem supplies the element, and both go into Build. A
    // fatal failure here keeps the test body from running, so the tests use element and the sketch
    // without checking them again.
    void SetUp() override {
        teaching::RegisterTeachingPictures();
        problem = teachingtest::OpenExample(GetParam().example);
        ASSERT_TRUE(problem);
        element = problem->Element(GetParam().element);
        ASSERT_NE(element, nullptr);
        ASSERT_TRUE(
            sketch.Build(problem->mConnectivity, problem->mCoordinates, GetParam().element, *element));
    }
    // Declared first and so destroyed last: the problem outlives the sketch built from its tables.
    // The fixture never deletes element itself.
    std::unique_ptr<FEM_Thermal> problem;
    FEM_Element* element = nullptr;
    ElementSketch sketch;
};

TEST_P(ElementSketchTest, RowMatchesTheElementType) {
    ASSERT_NE(sketch.row, nullptr);
    EXPECT_EQ(sketch.row->table.nType, GetParam().type);
    EXPECT_EQ(sketch.row->table.nNodes, element->nNodes);
    EXPECT_EQ(static_cast<int>(sketch.row->gaussListTexts.size()), element->nGauss);
    // The grid positions invert the element's own Gauss numbering.
    for (int g = 1; g <= static_cast<int>(sketch.row->GaussGrid().size()); ++g) {
        // Gauss points count from 1 and the list from 0, hence g - 1.
        const auto [i, j] = sketch.row->GaussGrid()[static_cast<size_t>(g - 1)];
        // An entry with second index 0 is not a grid pair, so it is not put to GaussIndex.
        if (j > 0) {
            EXPECT_EQ(element->GaussIndex(i, j), g);
        }
    }
}

TEST_P(ElementSketchTest, NodesMapToTheirReferencePositions) {
    for (int k = 1; k <= element->nNodes; ++k) {
        CPoint4 local;
        // Fatal, because local holds no result to compare when the map refuses the point.
        ASSERT_TRUE(sketch.map.GlobalToLocal(element->NodePoint(k), local)) << "node " << k;
        // Node k sits at index k - 1: in placa's element 1, node 2 reads localNodes[1], which must
        // be (1, 0).
        const auto& expected = sketch.row->table.localNodes[static_cast<size_t>(k - 1)];
        EXPECT_NEAR(local.x, expected[0], 1e-12) << "node " << k;
        EXPECT_NEAR(local.y, expected[1], 1e-12) << "node " << k;
        const CPoint4 back = sketch.map.LocalToGlobal(local);
        EXPECT_NEAR(back.x, element->NodePoint(k).x, 1e-12);
        EXPECT_NEAR(back.y, element->NodePoint(k).y, 1e-12);
    }
}

TEST_P(ElementSketchTest, GlobalToLocalToGlobalReturnsPointsInside) {
    // Points inside the element: convex combinations of the corner triangles of the map.
    std::mt19937 random(17);
    // The generator's fixed seed gives the same sequence on every run, so a failure can be
    // repeated.
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto triangles = sketch.row->MapTriangles();
    for (int n = 0; n < 50; ++n) {
        // The points take the map's triangles in turn, so each piece of a piecewise map is tried:
        // with four triangles, the first two get 13 points and the others 12.
        const auto& tri = triangles[static_cast<size_t>(n) % triangles.size()];
        double u = unit(random), v = unit(random);
        // Folds the unit square onto the triangle u + v <= 1, keeping the draw uniform: u = 0.7, v
        // = 0.6 becomes 0.3 and 0.4. Without it about half the points would lie outside the
        // triangle.
        if (u + v > 1.0) {
            u = 1.0 - u;
            v = 1.0 - v;
        }
        const CPoint4 a = element->NodePoint(tri[0]), b = element->NodePoint(tri[1]),
                      c = element->NodePoint(tri[2]);
        // The same as a(1 - u - v) + bu + cv, with no negative weight, so p cannot leave the
        // triangle.
        const CPoint4 p = a + (b - a) * u + (c - a) * v;
        CPoint4 local;
        ASSERT_TRUE(sketch.map.GlobalToLocal(p, local));
        const CPoint4 back = sketch.map.LocalToGlobal(local);
        EXPECT_NEAR(back.x, p.x, 1e-12);
        EXPECT_NEAR(back.y, p.y, 1e-12);
    }
}

TEST_P(ElementSketchTest, NodeHitSquareExcludesItsRightAndBottomEdges) {
    teachingtest::PanesDialog dialog;
    dialog.Create();
    ASSERT_TRUE(sketch.Attach(dialog.DrawWindow(), teaching::kIdGlobalPane, teaching::kIdLocalPane));
    for (ElementPane* pane : {&sketch.globalPane, &sketch.localPane}) {
        const QPoint node1 = pane->Pixel(pane->nodes[0]);
        // The square reaches from 8 pixels before the centre to 7 after it in both directions, 16
        // pixels a side.
        EXPECT_EQ(pane->HitNode(node1 + QPoint(7, 7)), 1);
        EXPECT_EQ(pane->HitNode(node1 + QPoint(-8, -8)), 1);
        // Says only that node 1 is not hit; any other answer of HitNode is accepted here.
        EXPECT_NE(pane->HitNode(node1 + QPoint(8, 0)), 1);
        EXPECT_NE(pane->HitNode(node1 + QPoint(0, 8)), 1);
    }
}

// The four TEST_P bodies above run once for each row of kCases, 20 tests in all.
INSTANTIATE_TEST_SUITE_P(FiveTypes, ElementSketchTest, ::testing::ValuesIn(kCases));

// --- Placa element 1: read-outs, crosses, orientation --------------------------------------------

class PlacaSketchTest : public guitest::GuiTest {
protected:
    void SetUp() override {
        teaching::RegisterTeachingPictures();
        problem = teachingtest::OpenExample("placa");
        ASSERT_TRUE(problem);
        ASSERT_TRUE(sketch.Build(problem->mConnectivity, problem->mCoordinates, 1, *problem->Element(1)));
        // The dialog has to be created before Attach can take its drawing window and look up the
        // two panes.
        dialog.Create();
        ASSERT_TRUE(sketch.Attach(dialog.DrawWindow(), teaching::kIdGlobalPane, teaching::kIdLocalPane));
    }
    std::unique_ptr<FEM_Thermal> problem;
    ElementSketch sketch;
    teachingtest::PanesDialog dialog;
};

TEST_F(PlacaSketchTest, PointerOverNodeTwoReadsBothSystems) {
    const QPoint node2 = sketch.globalPane.Pixel(CPoint4(1, 0, 0));
    // Track takes a pixel of the drawing window and finds the pane itself, whereas TrackGlobal
    // takes exact global coordinates.
    const SketchTrack track = sketch.Track(node2, PaneLink::Linked);
    ASSERT_TRUE(track.inGlobal && track.global && track.local);
    EXPECT_EQ(GlobalReadout(*track.global), "x: 1.00  y:0.00");
    EXPECT_EQ(LocalReadout(*track.local), "a: 1.00  b:0.00");
    // The cross stands at node 2's place in the local pane.
    ASSERT_TRUE(sketch.localPane.cross);
    const QPoint expected = sketch.localPane.Pixel(CPoint4(1, 0, 0));
    // The pointer stands on a whole pixel, so the point mapped back is only close to node 2; the
    // cross may land a pixel off in each direction.
    EXPECT_LE((*sketch.localPane.cross - expected).manhattanLength(), 2);
    EXPECT_FALSE(sketch.globalPane.cross);
}

TEST_F(PlacaSketchTest, CentroidReadsAThird) {
    const SketchTrack track = sketch.TrackGlobal(CPoint4(2.0 / 3.0, 1.0 / 3.0, 0), PaneLink::Linked);
    ASSERT_TRUE(track.local);
    EXPECT_EQ(LocalReadout(*track.local), "a: 0.33  b:0.33");
}

TEST_F(PlacaSketchTest, LocalPaneMapsBackWithACrossInTheGlobalPane) {
    // Reference position (0, 1) is node 3. Inverting a = x - y, b = y gives x = a + b = 1 and y =
    // 1.
    const QPoint corner = sketch.localPane.Pixel(CPoint4(0, 1, 0));
    const SketchTrack track = sketch.Track(corner, PaneLink::Linked);
    ASSERT_TRUE(track.inLocal && track.global);
    EXPECT_EQ(GlobalReadout(*track.global), "x: 1.00  y:1.00");
    ASSERT_TRUE(sketch.globalPane.cross);
    EXPECT_FALSE(sketch.localPane.cross);
}

TEST_F(PlacaSketchTest, OwnPaneOnlyReadsOneSystemWithoutCross) {
    const SketchTrack track = sketch.Track(sketch.globalPane.Pixel(CPoint4(1, 0, 0)), PaneLink::OwnPaneOnly);
    EXPECT_TRUE(track.global);
    EXPECT_FALSE(track.local);
    EXPECT_FALSE(sketch.localPane.cross);
}

TEST_F(PlacaSketchTest, LeavingThePanesRemovesTheCrosses) {
    // Puts a cross in the local pane first, so that its absence below proves a removal and not
    // just the initial state.
    sketch.Track(sketch.globalPane.Pixel(CPoint4(1, 0, 0)), PaneLink::Linked);
    ASSERT_TRUE(sketch.localPane.cross);
    const SketchTrack outside = sketch.Track(QPoint(2, dialog.height() - 2), PaneLink::Linked);
    EXPECT_FALSE(outside.inGlobal || outside.inLocal);
    EXPECT_FALSE(sketch.localPane.cross);
    EXPECT_FALSE(sketch.globalPane.cross);
}

TEST_F(PlacaSketchTest, ClockwiseCopyInvertsItsOwnMap) {
    CIntMatrixHandle clockwise = problem->mConnectivity;
    // Row 1 changes from 1, 2, 3 to 1, 3, 2. The map must follow the table handed to Build: (1, 1)
    // is now the second corner and reads (1, 0), where the original order would give (0, 1).
    clockwise(1, 2) = 3;
    clockwise(1, 3) = 2;
    ElementSketch copy;
    ASSERT_TRUE(copy.Build(clockwise, problem->mCoordinates, 1, *problem->Element(1)));
    CPoint4 local;
    ASSERT_TRUE(copy.map.GlobalToLocal(CPoint4(1, 1, 0), local));
    EXPECT_NEAR(local.x, 1.0, 1e-12);
    EXPECT_NEAR(local.y, 0.0, 1e-12);
    ASSERT_TRUE(copy.map.GlobalToLocal(CPoint4(2.0 / 3.0, 1.0 / 3.0, 0), local));
    EXPECT_NEAR(local.x, 1.0 / 3.0, 1e-12);
    EXPECT_NEAR(local.y, 1.0 / 3.0, 1e-12);
}

TEST(ReferenceMapTest, TriangleWithoutAreaHasNoInverse) {
    // All three corners lie on y = x, so the determinant is 1 * 2 - 2 * 1 = 0 and there is nothing
    // to divide by.
    const TriangleMap flat(CPoint4(0, 0, 0), CPoint4(1, 1, 0), CPoint4(2, 2, 0));
    CPoint4 local(5, 5, 0);
    EXPECT_FALSE(flat.GlobalToLocal(CPoint4(0.5, 0.5, 0), local));
    EXPECT_EQ(local.x, 5.0);  // untouched: no inf or NaN reaches a read-out
}

TEST_F(PlacaSketchTest, FlatElementGivesNoReadoutOrCross) {
    CMatrixHandle flat = problem->mCoordinates;
    flat(3, 1) = 2.0;  // node 3 on the line through nodes 1 and 2: no area
    flat(3, 2) = 0.0;
    ElementSketch copy;
    // Build accepts an element without area; only the inverse map fails later. The copy is never
    // attached to a window, which TrackGlobal does not need.
    ASSERT_TRUE(copy.Build(problem->mConnectivity, flat, 1, *problem->Element(1)));
    const SketchTrack track = copy.TrackGlobal(CPoint4(0.5, 0.0, 0), PaneLink::Linked);
    EXPECT_TRUE(track.global);
    EXPECT_FALSE(track.local);
    EXPECT_FALSE(copy.localPane.cross);
}

TEST_F(PlacaSketchTest, PanesAreDrawnWithTheirCrossAndRendered) {
    sketch.Track(sketch.globalPane.Pixel(CPoint4(0.6, 0.3, 0)), PaneLink::Linked);
    // Repeats the tracking from exact coordinates, so the read-outs do not depend on pixel
    // rounding: a = 0.6 - 0.3 = 0.3 and b = 0.3. The point lies inside the element, so both
    // optionals dereferenced below hold a value.
    const SketchTrack track = sketch.TrackGlobal(CPoint4(0.6, 0.3, 0), PaneLink::Linked);
    dialog.SetDlgItemText(teaching::kIdGlobalReadout, GlobalReadout(*track.global));
    dialog.SetDlgItemText(teaching::kIdLocalReadout, LocalReadout(*track.local));
    dialog.show();
    // Lets the paint caused by show finish first, so that it does not cover what the panes draw
    // next.
    guitest::Settle();
    auto dc = dialog.DrawWindow()->GetDC();
    ASSERT_TRUE(dc);
    sketch.globalPane.Draw(*dc);
    sketch.localPane.Draw(*dc);
    // Ends the drawing on the window before the dialog is rendered.
    dc.reset();
    guitest::Settle();
    const QImage shot = guitest::Render(dialog);
    guitest::SavePng(shot, "ElementSketch_placa");
    // The node circles are filled black and outlined in cyan.
    const QPoint node1 = sketch.globalPane.Pixel(CPoint4(0, 0, 0));
    // Eight pixels above the centre lies on the circle's outline. The mask drops the alpha byte,
    // which rgb() sets to 0xff.
    EXPECT_EQ(QColor(shot.pixel(node1 + QPoint(0, -8))).rgb() & 0xffffff, 0x00ffffu);
}

}  // namespace
