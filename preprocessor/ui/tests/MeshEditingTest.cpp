// Drawing the mesh with the mouse in the running program: element entry (mode 107) with snapping
// and typed corners, moving nodes and editing them by numbers (mode 106), the prototype's and the
// picked node's lifetime over New/Open, renumbering.
//
// Expected meshes are worked out by hand from the entry rules: corners counter-clockwise, midside
// nodes at the midpoints of the corners in the order (1,2), (2,3), (3,4 or 1,3), (4,1), the QU9
// centre at the mean of the corners; new nodes numbered count + 1. With the grid shown at step 1 a
// click snaps to the nearest whole point, so the clicks below give exact coordinates.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QRegion>
#include <cstdlib>

#include "ViewFixture.h"
#include "core/draw/AuxShape.h"
#include "core/draw/tests/DrawTestSupport.h"
#include "platform/qt/WindowSurface.h"
#include "platform/testing/GuiTest.h"
#include "preprocessor/model/ElementBib.h"
#include "preprocessor/model/MeshElement.h"
#include "preprocessor/model/Node.h"
#include "preprocessor/model/OndriselDoc.h"
#include "preprocessor/model/PreQuorlSettings.h"
#include "preprocessor/ui/CoordDlg.h"
#include "preprocessor/ui/MainFrame.h"
#include "preprocessor/ui/NodeEditDlg.h"
#include "preprocessor/ui/OndriselView.h"
#include "preprocessor/ui/ViewMouse.h"

namespace {

using World = std::pair<double, double>;

class MeshEditingFixture : public ViewFixture {
protected:
    void Begin(const char* type = "TRI3") {
        ASSERT_TRUE(StartView());
        view->resize(500, 400);
        view->OnInitialUpdate();
        Show(-1, -1, 4, 4);
        Grid(1.0);
        Type(type);
    }
    // The world box shown (what zooming does to the mapping).
    void Show(double x0, double y0, double x1, double y1) {
        view->Viewport().SetWorldBox(CPoint4(x0, y0, 0), CPoint4(x1, y1, 0));
        view->Viewport().AttachClient(&view->Surface());
    }
    void Grid(double step) {
        view->bGrid = step > 0 ? 1 : 0;
        view->dGridStepX = view->dGridStepY = step;
    }
    void Type(const char* type) {
        app->Settings().m_ElementType = type;
        view->RebuildPrototype();
    }
    void Move(double x, double y) { view->Mouse().OnMouseMove(Px(x, y)); }
    void Clicks(std::initializer_list<World> points) {
        for (const auto& [x, y] : points) Click(x, y);
    }
    CNode* NodeAt(double x, double y) const {
        for (const auto& node : doc->m_Nodes)
            if (std::abs(node->m_dX - x) < 1e-12 && std::abs(node->m_dY - y) < 1e-12)
                return node.get();
        return nullptr;
    }
    CNode* NodeNumbered(int n) const {
        for (const auto& node : doc->m_Nodes)
            if (node->m_nNumber == n)
                return node.get();
        return nullptr;
    }
    CMeshElement* Element(size_t i) const {
        auto it = doc->m_Elements.begin();
        std::advance(it, i);
        return it->get();
    }
    // The element's line of the project file (the material numbers are given by composing it).
    std::string Line(size_t i) {
        std::string text, line;
        doc->ComposeText((folder / "mesh.tkq").string(), text);
        Element(i)->WriteLine(line);
        return line.substr(0, line.size() - 1);
    }
    // The whole picture as the screen shows it after the pending repaints.
    QImage Screen() {
        view->grab();  // runs the paint of what was invalidated
        return view->Surface().Image().copy();
    }
    void KeepFile(const std::string& name) {
        const char* saved = std::getenv("PREQUORL_SAVED_DIR");
        if (!saved || !*saved)
            return;
        std::filesystem::create_directories(saved);
        EXPECT_TRUE(doc->WriteText((std::filesystem::path(saved) / name).string()));
    }
};

class ElementEntry : public MeshEditingFixture {};
class NodeSnapping : public MeshEditingFixture {};
class MoveNode : public MeshEditingFixture {
protected:
    // Two triangles over the unit square, (0,0)-(1,0)-(1,1) and (0,0)-(1,1)-(0,1), taken as the saved
    // state, with the node tool on.
    void TwoTrianglesWithNodeTool() {
        Begin("TRI3");
        Command(32787);
        Clicks({{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}});
        doc->SetModifiedFlag(false);
        Command(32785);
    }
};
class NodeEdit : public MeshEditingFixture {};
class PrototypeLifetime : public MeshEditingFixture {};
class RenumberCommand : public MeshEditingFixture {};

// --- The unit square in each type ------------------------------------------------------------------

struct SquareCase {
    const char* type;
    std::vector<World> clicks;
    std::vector<std::string> lines;
    size_t nodes;
    int probeNode;  // a made node and where it lies
    World probeAt;
};

class SquareEntry : public MeshEditingFixture, public ::testing::WithParamInterface<SquareCase> {};

TEST_P(SquareEntry, ClicksOnTheCornersGiveTheElementLines) {
    const SquareCase& c = GetParam();
    Begin(c.type);
    Command(32787);
    for (const auto& [x, y] : c.clicks) Click(x, y);
    ASSERT_EQ(doc->m_Elements.size(), c.lines.size());
    EXPECT_EQ(doc->m_Nodes.size(), c.nodes);
    for (size_t i = 0; i < c.lines.size(); ++i) {
        EXPECT_EQ(Line(i), c.lines[i]) << i;
        ASSERT_NE(Element(i)->GetMaterial(), nullptr);
        EXPECT_EQ(Element(i)->GetMaterial()->m_nNumber, 1);
    }
    const CNode* probe = NodeNumbered(c.probeNode);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->m_dX, c.probeAt.first);
    EXPECT_EQ(probe->m_dY, c.probeAt.second);
    EXPECT_TRUE(doc->IsModified());
    KeepFile(std::string("square_") + QString(c.type).toLower().toStdString() + ".tkq");

    // The picture of the next element being entered: two corners and the band to the pointer
    // (drawn over the picture as the window shows it).
    Screen();
    Click(2, 0);
    Click(3, 0);
    Move(2.6, 1.4);
    QImage picture = Screen();
    guitest::SavePng(picture, QString("prequorl-entry-") + c.type);
    // The band is on the picture: between the last corner and the pointer a pixel is inverted.
    const QPoint mid = (Px(3, 0) + Px(2.6, 1.4)) / 2;
    bool dark = false;
    for (int d = -1; d <= 1; ++d) dark = dark || qGray(picture.pixel(mid + QPoint(d, 0))) < 128;
    EXPECT_TRUE(dark);
}

const SquareCase kSquares[] = {
    {"TRI3",
     {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}},
     {"    1    1    1    2    3", "    2    1    1    3    4"},
     4,
     4,
     {0, 1}},
    {"QU4", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {"    1    1    1    2    3    4"}, 4, 4, {0, 1}},
    {"QU8",
     {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
     {"    1    1    1    5    2    6    3    7    4    8"},
     8,
     5,
     {0.5, 0}},
    {"QU9",
     {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
     {"    1    1    1    5    2    6    3    7    4    8    9"},
     9,
     9,
     {0.5, 0.5}},
    {"TRI6",
     {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}},
     {"    1    1    1    4    2    5    3    6", "    2    1    1    6    3    8    7    9"},
     9,
     6,
     {0.5, 0.5}},
};

INSTANTIATE_TEST_SUITE_P(ElementEntry, SquareEntry, ::testing::ValuesIn(kSquares),
                         [](const auto& info) { return std::string(info.param.type); });

// Mended: a refused element gives up all the nodes it made (it took back only its last one), and
// the status bar says why.
TEST_F(ElementEntry, TriangleOverAnElementIsRefusedWithOneBeepAndItsReasonAndLeavesNoNode) {
    Begin("QU4");
    Command(32787);
    Clicks({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    ASSERT_EQ(doc->m_Elements.size(), 1u);
    Type("TRI3");
    std::vector<unsigned> beeps;
    const auto previous = platform::SetBeepHook([&](unsigned type) { beeps.push_back(type); });
    Clicks({{1, 1}, {3, 1}, {3, 3}});
    platform::SetBeepHook(previous);
    EXPECT_EQ(beeps, std::vector<unsigned>{platform::MB_ICONEXCLAMATION});
    EXPECT_EQ(doc->m_Elements.size(), 1u);
    EXPECT_EQ(doc->m_Nodes.size(), 4u);
    EXPECT_TRUE(view->Prototype()->IsEmpty());
    EXPECT_EQ(frame->MessagePane()->text().toStdString(),
              "Elemento rechazado: se superpone a un elemento existente.");
}

TEST_F(ElementEntry, ThreeNodesOfATriangleBeepAndTheTriangleBeyondTheEdgeIsAccepted) {
    Begin("TRI3");
    Command(32787);
    Clicks({{0, 0}, {1, 0}, {1, 1}});
    drawtest::BeepCounter beeps;
    Clicks({{0, 0}, {1, 0}, {1, 1}});
    EXPECT_EQ(beeps.count, 1);
    EXPECT_EQ(doc->m_Elements.size(), 1u);
    EXPECT_EQ(doc->m_Nodes.size(), 3u);  // the corners are the triangle's: they stay
    EXPECT_TRUE(view->Prototype()->IsEmpty());
    EXPECT_EQ(frame->MessagePane()->text().toStdString(),
              "Elemento rechazado: coincide con un elemento existente.");
    Clicks({{0, 0}, {1, 0}, {1, -1}});
    EXPECT_EQ(doc->m_Elements.size(), 2u);
    EXPECT_EQ(beeps.count, 1);
}

TEST_F(ElementEntry, ClickingOneNodeTwiceAddsNothing) {
    Begin("TRI3");
    Command(32787);
    drawtest::BeepCounter beeps;
    Clicks({{0, 0}, {0, 0}});
    EXPECT_EQ(view->Prototype()->GetEnteredCount(), 1);
    EXPECT_EQ(doc->m_Nodes.size(), 1u);
    EXPECT_EQ(beeps.count, 0);
}

class NeighbourEntry : public MeshEditingFixture,
                       public ::testing::WithParamInterface<std::tuple<const char*, double>> {};

TEST_P(NeighbourEntry, ElementsSharingASideAreAcceptedAtEveryZoom) {
    const auto [type, zoom] = GetParam();
    Begin(type);
    // Elements of side s on the grid of step s, the shared side on x = 1; the box round it is z
    // times smaller than the 10-unit fit (s shrinks where a unit would not fit into the window).
    const double s = zoom > 4 ? 0.25 : 1.0;
    const double half = 5.0 / zoom;
    Show(1 - half, s / 2 - half, 1 + half, s / 2 + half);
    Grid(s);
    Command(32787);
    drawtest::BeepCounter beeps;
    const double a = 1 - s, b = 1 + s;
    if (std::string(type) == "QU4")
        Clicks({{a, 0}, {1, 0}, {1, s}, {a, s}, {1, 0}, {b, 0}, {b, s}, {1, s}});
    else
        Clicks({{a, 0}, {1, 0}, {1, s}, {a, 0}, {1, s}, {a, s}});
    EXPECT_EQ(doc->m_Elements.size(), 2u);
    EXPECT_EQ(beeps.count, 0);
}

INSTANTIATE_TEST_SUITE_P(ElementEntry, NeighbourEntry,
                         ::testing::Combine(::testing::Values("QU4", "TRI3"),
                                            ::testing::Values(1.0, 4.0, 16.0, 0.5)),
                         [](const auto& info) {
                             const double z = std::get<1>(info.param);
                             return std::string(std::get<0>(info.param)) + "_zoom" +
                                    (z < 1 ? std::string("Out") : std::to_string(static_cast<int>(z)));
                         });

TEST_F(ElementEntry, RefusedQu8LeavesTheSquaresNodesAndIsEnteredAgain) {
    Begin("QU4");
    Command(32787);
    Clicks({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    Type("QU8");
    drawtest::BeepCounter beeps;
    // The fourth corner (0, 1) folds the quadrilateral over the square: refused.
    Clicks({{1, 0}, {2, 0}, {2, 1}, {0, 1}});
    EXPECT_EQ(beeps.count, 1);
    EXPECT_EQ(doc->m_Elements.size(), 1u);
    EXPECT_TRUE(view->Prototype()->IsEmpty());
    // The made corners and midside nodes went; the square's four stay.
    EXPECT_EQ(doc->m_Nodes.size(), 4u);
    EXPECT_EQ(NodeAt(0.5, 0.5), nullptr);
    Clicks({{1, 0}, {2, 0}, {2, 1}, {1, 1}});
    ASSERT_EQ(doc->m_Elements.size(), 2u);
    EXPECT_EQ(doc->m_Nodes.size(), 10u);
    EXPECT_EQ(beeps.count, 1);
}

// Mended: the nodes of an element given up go also when no element exists yet, and when the type is
// changed (they stayed as free nodes, and "Ver/Redibujar" fitted the drawing to them).
TEST_F(ElementEntry, LeavingTheModeOrChangingTheTypeRemovesTheNewNodes) {
    Begin("TRI3");
    Command(32787);
    Clicks({{0, 0}, {1, 0}});
    Command(32787);
    EXPECT_TRUE(doc->m_Nodes.empty());
    EXPECT_TRUE(view->Prototype()->IsEmpty());
    Command(32787);
    Clicks({{0, 0}, {1, 0}, {1, 1}, {2, 2}, {3, 2}});
    ASSERT_EQ(doc->m_Elements.size(), 1u);
    ASSERT_EQ(doc->m_Nodes.size(), 5u);
    Command(32787);
    EXPECT_EQ(doc->m_Nodes.size(), 3u);
    EXPECT_EQ(NodeAt(2, 2), nullptr);
    Command(32787);
    Clicks({{2, 2}, {3, 2}});
    Type("QU4");
    EXPECT_EQ(doc->m_Nodes.size(), 3u);
    EXPECT_TRUE(view->Prototype()->IsEmpty());
}

TEST_F(ElementEntry, RestoreZoomAbandonsTheHalfEnteredElement) {
    Begin("TRI3");
    Command(32787);
    Clicks({{0, 0}, {1, 0}, {1, 1}, {2, 2}, {3, 2}});
    ASSERT_EQ(doc->m_Nodes.size(), 5u);
    ASSERT_TRUE(frame->Router().Execute(32770));
    EXPECT_TRUE(view->Prototype()->IsEmpty());
    EXPECT_EQ(doc->m_Nodes.size(), 3u);
}

// Mended: an element given up (Escape, the tool left) or refused leaves the document's nodes as they
// were and the picture as it was before its first click, bands included; a refusal says why.
struct GivenUpCase {
    const char* name;
    const char* type;
    bool squareFirst;  // a QU4 over (0,0)-(2,2) drawn before
    std::vector<World> clicks;
    bool escape;          // Escape after the clicks (else the last click is refused)
    const char* refusal;  // the status bar's text after a refusal
};

const GivenUpCase kGivenUp[] = {
    {"EscapeAfterTwoCornersOfANewDocument", "QU4", false, {{0, 0}, {1, 0}}, true, nullptr},
    {"EscapeAfterAnExistingAndANewCorner", "TRI6", true, {{2, 0}, {3, 0}}, true, nullptr},
    {"QuadrilateralClickedCrosswise",
     "QU4",
     false,
     {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
     false,
     "Elemento rechazado: sus lados se cruzan; marque los vértices en orden a lo largo del contorno."},
    {"TriangleInALine",
     "TRI3",
     false,
     {{0, 0}, {1, 0}, {3, 0}},
     false,
     "Elemento rechazado: sus vértices están alineados."},
    {"TriangleOverTheSquare",
     "TRI3",
     true,
     {{1, 1}, {3, 1}, {3, 3}},
     false,
     "Elemento rechazado: se superpone a un elemento existente."},
    {"Qu8OverTheSquare",
     "QU8",
     true,
     {{1, 0}, {3, 0}, {3, 1}, {1, 1}},
     false,
     "Elemento rechazado: se superpone a un elemento existente."},
};

class GivenUpEntry : public MeshEditingFixture, public ::testing::WithParamInterface<GivenUpCase> {};

TEST_P(GivenUpEntry, LeavesTheNodesAndThePictureAsBeforeItsFirstClick) {
    const GivenUpCase& c = GetParam();
    Begin("QU4");
    Command(32787);
    if (c.squareFirst)
        Clicks({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    Type(c.type);
    std::vector<World> nodesBefore;
    for (const auto& node : doc->m_Nodes) nodesBefore.push_back({node->m_dX, node->m_dY});
    const QImage before = Screen();
    doc->SetModifiedFlag(false);  // as saved: giving the element up leaves nothing to save
    drawtest::BeepCounter beeps;
    for (const auto& [x, y] : c.clicks) {
        Click(x, y);
        Move(x + 0.5, y + 0.7);  // the band follows the pointer
    }
    if (c.escape) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(view, &escape);
    }
    std::vector<World> nodesAfter;
    for (const auto& node : doc->m_Nodes) nodesAfter.push_back({node->m_dX, node->m_dY});
    EXPECT_EQ(nodesAfter, nodesBefore);
    EXPECT_TRUE(view->Prototype()->IsEmpty());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->m_Elements.size(), c.squareFirst ? 1u : 0u);
    EXPECT_EQ(beeps.count, c.escape ? 0 : 1);
    if (c.refusal) {
        EXPECT_EQ(frame->MessagePane()->text().toStdString(), c.refusal);
    }
    const QImage after = Screen();
    ASSERT_EQ(after.size(), before.size());
    int differing = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x) differing += after.pixel(x, y) != before.pixel(x, y);
    EXPECT_EQ(differing, 0);
    guitest::SavePng(after, QStringLiteral("prequorl_given_up_%1").arg(c.name));
}

INSTANTIATE_TEST_SUITE_P(ElementEntry, GivenUpEntry, ::testing::ValuesIn(kGivenUp),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ElementEntry, EachTypeWithItsBandAndANodeGhostRendered) {
    Begin("TRI6");
    app->Settings().m_Switches[CPreQuorlSettings::DrawCurves] = 1;
    Command(32787);
    Clicks({{0, 0}, {1, 0}, {1, 1}});
    Type("QU8");
    Clicks({{1, 0}, {2, 0}, {2, 1}, {1, 1}});
    Type("QU9");
    Clicks({{0, 1}, {1, 1}, {1, 2}, {0, 2}});
    Type("QU4");
    Clicks({{1, 1}, {2, 1}, {2, 2}, {1, 2}});
    Type("TRI3");
    Clicks({{0, 0}, {1, 1}, {0, 1}});
    EXPECT_EQ(doc->m_Elements.size(), 5u);
    Screen();
    Clicks({{2, 0}, {3, 0}});
    Move(3, 1.5);
    guitest::SavePng(Screen(), "prequorl-entry-all-types-band");
    Command(32785);  // the half-entered triangle goes; the ghost of node (1, 1)
    Screen();
    Click(1, 1);
    Move(1.4, 1.3);
    guitest::SavePng(Screen(), "prequorl-entry-all-types-ghost");
}

// --- Snapping --------------------------------------------------------------------------------------

TEST_F(NodeSnapping, GridStepsThreeRoundToTheNearestCross) {
    Begin("TRI3");
    Show(-5, -5, 10, 10);
    Grid(3.0);
    Command(32787);
    Click(4.4, -1.4);
    ASSERT_NE(NodeAt(3, 0), nullptr);
    Click(4.4, -1.6);
    EXPECT_NE(NodeAt(3, -3), nullptr);
    // (4.4, -1.4) snaps onto the node (3, 0), which lies more than 10 pixels away: nothing is added.
    ASSERT_GT((Px(4.4, -1.4) - Px(3, 0)).manhattanLength(), 20);
    Click(4.4, -1.4);
    EXPECT_EQ(doc->m_Nodes.size(), 2u);
    EXPECT_EQ(view->Prototype()->GetEnteredCount(), 2);
}

TEST_F(NodeSnapping, NearTwoLinesTheCrossingNearOneTheLine) {
    Begin("TRI3");
    Show(0, 0, 10, 10);
    Grid(0);
    auto line = [&](World a, World b) {
        auto shape = std::make_unique<CLine>();
        for (World p : {a, b}) shape->AddPoint(Px(p.first, p.second), CPoint4(p.first, p.second, 0));
        doc->m_AuxShapes.push_back(std::move(shape));
    };
    line({0, 0}, {10, 10});
    line({0, 10}, {10, 0});
    Command(32787);
    // A few pixels from the crossing (5, 5) of y = x and y = 10 - x.
    Click(Px(5, 5) + QPoint(3, -2));
    ASSERT_EQ(doc->m_Nodes.size(), 1u);
    EXPECT_NEAR(doc->m_Nodes.front()->m_dX, 5.0, 1e-9);
    EXPECT_NEAR(doc->m_Nodes.front()->m_dY, 5.0, 1e-9);
    // Near y = x only: the node lies on the line, close to the click.
    Click(Px(2, 2) + QPoint(4, 0));
    ASSERT_EQ(doc->m_Nodes.size(), 2u);
    const CNode& onLine = *doc->m_Nodes.back();
    EXPECT_NEAR(onLine.m_dX, onLine.m_dY, 1e-9);
    EXPECT_NEAR(onLine.m_dX, 2.0, 0.2);
}

TEST_F(NodeSnapping, TypedCornerGoesThroughSinglePrecision) {
    Begin("TRI3");
    Command(32787);
    guitest::WhenModal([&](QWidget& modal) {
        auto& dlg = static_cast<CCoordDlg&>(modal);
        dlg.SetDlgItemText(CCoordDlg::IDC_X, "0.1");
        dlg.SetDlgItemText(CCoordDlg::IDC_Y, "2");
        guitest::ClickControl(dlg, 1);
    });
    view->Mouse().OnRButtonDown(Px(3, 3));
    ASSERT_EQ(doc->m_Nodes.size(), 1u);
    // 0.1 in single precision, widened: 13421773 / 2^27.
    EXPECT_EQ(doc->m_Nodes.front()->m_dX, 0.10000000149011612);
    EXPECT_EQ(doc->m_Nodes.front()->m_dY, 2.0);
    EXPECT_EQ(view->Prototype()->GetEnteredCount(), 1);
    // A typed point on an existing node takes that node: nothing added.
    guitest::WhenModal([&](QWidget& modal) {
        auto& dlg = static_cast<CCoordDlg&>(modal);
        dlg.SetDlgItemText(CCoordDlg::IDC_X, "0.1");
        dlg.SetDlgItemText(CCoordDlg::IDC_Y, "2");
        guitest::ClickControl(dlg, 1);
    });
    view->Mouse().OnRButtonDown(Px(1, 1));
    EXPECT_EQ(doc->m_Nodes.size(), 1u);
}

// --- Moving nodes ------------------------------------------------------------------------------------

TEST_F(MoveNode, OntoAnotherNodeBeepsOnceAndDropsThePick) {
    TwoTrianglesWithNodeTool();
    CNode* node = NodeAt(0, 1);
    Click(0, 1);
    ASSERT_EQ(view->PickedNode(), node);
    std::vector<unsigned> beeps;
    const auto previous = platform::SetBeepHook([&](unsigned type) { beeps.push_back(type); });
    Click(1, 0);
    platform::SetBeepHook(previous);
    EXPECT_EQ(beeps, std::vector<unsigned>{platform::MB_OK});
    EXPECT_EQ(node->m_dX, 0.0);
    EXPECT_EQ(node->m_dY, 1.0);
    EXPECT_EQ(view->PickedNode(), nullptr);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(MoveNode, OverlapOfItsElementsIsRefusedAndTheNodeStaysPicked) {
    TwoTrianglesWithNodeTool();
    CNode* shared = NodeAt(1, 1);
    Click(1, 1);
    // (1, 1) to (-1, 0.5): both triangles lie on the same side of their common side (0,0)-(-1,0.5).
    drawtest::BeepCounter beeps;
    Grid(0);
    Click(Px(-1, 0.5));
    EXPECT_EQ(beeps.count, 1);
    EXPECT_EQ(shared->m_dX, 1.0);
    EXPECT_EQ(shared->m_dY, 1.0);
    EXPECT_EQ(view->PickedNode(), shared);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(MoveNode, GoodMoveMovesMarksAndLeavesNoGhost) {
    TwoTrianglesWithNodeTool();
    CNode* node = NodeAt(0, 1);
    const QImage before = Screen();
    Click(0, 1);
    Move(-0.4, 1.7);
    Move(-0.5, 2.0);
    EXPECT_NE(Screen(), before);  // the ghost is on the picture
    drawtest::BeepCounter beeps;
    Click(-1, 2);
    EXPECT_EQ(beeps.count, 0);
    EXPECT_EQ(node->m_dX, -1.0);
    EXPECT_EQ(node->m_dY, 2.0);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(view->PickedNode(), nullptr);
    const QImage screen = Screen(), fresh = view->RenderImage();
    guitest::SavePng(screen, "prequorl-move-node-screen");
    guitest::SavePng(fresh, "prequorl-move-node-fresh");
    EXPECT_EQ(screen, fresh);
}

// --- Editing a node by numbers ----------------------------------------------------------------------

TEST_F(NodeEdit, TypedCoordinatesMoveTheNodeUnlessAnotherIsThere) {
    Begin("TRI3");
    Command(32787);
    Clicks({{0, 0}, {1, 0}, {1, 1}});
    doc->SetModifiedFlag(false);
    Command(32785);
    CNode* node = NodeAt(1, 1);
    struct Case {
        const char* x;
        const char* y;
        int button;
        World expected;
        bool modified;
    };
    const Case kCases[] = {
        {"2.5", "1", 1, {2.5, 1.0}, true},    // moves
        {"0", "0", 1, {2.5, 1.0}, true},      // onto node 1: nothing moves, still modified
        {"9", "9", 2, {2.5, 1.0}, false},     // Cancel
        {"abc", "1,5", 1, {0.0, 1.0}, true},  // free texts: not a number is 0, the comma ends it
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.x) + " " + c.y);
        doc->SetModifiedFlag(false);
        std::string title, shownX;
        guitest::WhenModal([&](QWidget& modal) {
            auto& dlg = static_cast<CNodeEditDlg&>(modal);
            title = dlg.windowTitle().toStdString();
            shownX = dlg.GetDlgItemText(CNodeEditDlg::IDC_X);
            if (std::string(c.x) == "2.5")
                guitest::SavePng(dlg.grab().toImage(), "prequorl-node-edit");
            dlg.SetDlgItemText(CNodeEditDlg::IDC_X, c.x);
            dlg.SetDlgItemText(CNodeEditDlg::IDC_Y, c.y);
            guitest::ClickControl(dlg, c.button);
        });
        view->Mouse().OnRButtonDown(Px(node->m_dX, node->m_dY));
        EXPECT_EQ(title, "Editar nodo - Nodo 3");
        EXPECT_EQ(shownX.find('.') != std::string::npos && shownX.size() > 6, true) << shownX;  // "%f"
        EXPECT_EQ(node->m_dX, c.expected.first);
        EXPECT_EQ(node->m_dY, c.expected.second);
        EXPECT_EQ(doc->IsModified(), c.modified);
    }
}

// --- Lifetime of what the view borrows ------------------------------------------------------------

struct ClearCase {
    const char* name;
    bool picked;  // a node picked for moving (else the prototype holds two nodes)
    int action;   // 0 New, 1 Open, 2 the same file read again
};

class PrototypeClearing : public MeshEditingFixture, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(PrototypeClearing, NewOpenAndRereadLeaveNothingBorrowed) {
    const ClearCase& c = GetParam();
    Begin("TRI3");
    Command(32787);
    Clicks({{0, 0}, {1, 0}, {1, 1}});
    const std::string path = (folder / "one.tkq").string();
    ASSERT_TRUE(doc->WriteText(path));
    if (c.picked) {
        Command(32785);
        Click(1, 1);
        Move(2, 2);
        ASSERT_NE(view->PickedNode(), nullptr);
    } else {
        Clicks({{2, 0}, {3, 0}});
        ASSERT_EQ(view->Prototype()->GetEnteredCount(), 2);
    }
    switch (c.action) {
        case 0:
            doc->OnNewDocument();
            break;
        case 1:
            doc->OnOpenDocument(path);
            break;
        default:
            doc->ReadFile(path);
            break;
    }
    EXPECT_EQ(view->PickedNode(), nullptr);
    EXPECT_FALSE(view->GhostPoint().has_value());
    EXPECT_TRUE(view->Prototype()->IsEmpty());
    // Mouse work after the clearing touches only live nodes (the sanitizers watch).
    Move(1.5, 1.5);
    Click(2, 2);
    Move(2.5, 2.5);
    Click(3, 2);
    Command(32787);
    Move(0.5, 0.5);
    Click(0, 0);
    Click(1, 0);
    Command(32787);
}

INSTANTIATE_TEST_SUITE_P(
    PrototypeLifetime, PrototypeClearing,
    ::testing::Values(ClearCase{"NewWithPrototype", false, 0}, ClearCase{"OpenWithPrototype", false, 1},
                      ClearCase{"RereadWithPrototype", false, 2}, ClearCase{"NewWithPick", true, 0},
                      ClearCase{"OpenWithPick", true, 1}, ClearCase{"RereadWithPick", true, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrototypeLifetime, PickedFreeNodeInARefusedElementStaysAndStaysPicked) {
    Begin("TRI3");
    Command(32787);
    Clicks({{0, 0}, {2, 0}, {2, 2}});
    // A free node (3, 1), picked for moving.
    doc->m_Nodes.push_back(std::make_unique<CNode>(3, 1));
    doc->m_Nodes.back()->m_nNumber = 4;
    Command(32785);
    Click(3, 1);
    ASSERT_NE(view->PickedNode(), nullptr);
    // In element mode the pick stays; the free node is the last corner of a triangle over the
    // existing one: the refusal deletes the node it made, not the one it borrowed.
    Command(32787);
    ASSERT_NE(view->PickedNode(), nullptr);
    drawtest::BeepCounter beeps;
    Clicks({{1, 0}, {3, -1}, {3, 1}});
    EXPECT_EQ(beeps.count, 1);
    EXPECT_EQ(NodeAt(3, -1), nullptr);
    EXPECT_NE(NodeAt(3, 1), nullptr);
    EXPECT_EQ(view->PickedNode(), NodeAt(3, 1));
    Command(32785);
    Move(2.5, 2.5);
    Click(2, 2);
    Move(1.5, 2.5);
}

TEST_F(PrototypeLifetime, PickedNodeDeletedWithoutNoticeIsNeverUsed) {
    Begin("TRI3");
    Command(32787);
    Clicks({{0, 0}, {1, 0}, {1, 1}});
    Command(32785);
    Click(1, 1);
    Move(2, 2);
    ASSERT_NE(view->PickedNode(), nullptr);
    // Deleted as a tool of another mode might, without ForgetNode.
    doc->m_Elements.clear();
    doc->m_Nodes.remove_if([&](const auto& node) { return node.get() == view->PickedNode(); });
    Move(2.5, 2.5);
    EXPECT_EQ(view->PickedNode(), nullptr);
    Click(0, 0);
    EXPECT_EQ(view->PickedNode(), NodeAt(0, 0));
}

TEST_F(PrototypeLifetime, ForgetNodeDropsOnlyThePickedNode) {
    Begin("TRI3");
    Command(32787);
    Clicks({{0, 0}, {1, 0}, {1, 1}});
    Command(32785);
    Click(1, 1);
    Move(2, 2);
    view->ForgetNode(NodeAt(0, 0));
    EXPECT_EQ(view->PickedNode(), NodeAt(1, 1));
    view->ForgetNode(NodeAt(1, 1));
    EXPECT_EQ(view->PickedNode(), nullptr);
    EXPECT_FALSE(view->GhostPoint().has_value());
}

TEST_F(PrototypeLifetime, AHalfEnteredShapeHoldsNoNodeAndStays) {
    Begin("TRI3");
    Command(32815);
    Click(1, 1);
    ASSERT_NE(view->Mouse().PendingShape(), nullptr);
    doc->OnNewDocument();
    EXPECT_NE(view->Mouse().PendingShape(), nullptr);
}

// --- Renumbering ---------------------------------------------------------------------------------

TEST_F(RenumberCommand, ShowsItsMessageAndNumbersInListOrder) {
    Begin("TRI3");
    Command(32787);
    Clicks({{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}});
    Command(32787);
    int n = 40;
    for (const auto& node : doc->m_Nodes) node->m_nNumber = n--;
    Element(0)->SetNumber(7);
    Element(1)->SetNumber(3);
    boxes.Clear();
    ASSERT_TRUE(frame->Router().Execute(32812));
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Estructura renumerada..."});
    int expected = 1;
    for (const auto& node : doc->m_Nodes) EXPECT_EQ(node->m_nNumber, expected++);
    EXPECT_EQ(Element(0)->GetNumber(), 1);
    EXPECT_EQ(Element(1)->GetNumber(), 2);
    EXPECT_TRUE(frame->Router().Update(32812).m_bEnabled);
}

}  // namespace
