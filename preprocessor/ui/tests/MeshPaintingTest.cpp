// The editing view painting the mesh, rendered offscreen. Pixels are predicted from the viewport
// mapping (the world point's pixel) and the settings' colours; every picture is kept as a PNG.
#include <QImage>

#include "core/draw/Viewport.h"
#include "platform/testing/GuiTest.h"
#include "preprocessor/model/OndriselDoc.h"
#include "preprocessor/ui/OndriselView.h"
#include "preprocessor/ui/tests/PreQuorlUiTest.h"
#include "preprocessor/ui/tests/ViewFixture.h"

namespace {

// Shared setup for the painting tests: the view is given pointers to the fixture's settings and
// document, so a test changes those objects directly and then asks the view for a picture.
class MeshPainting : public PreQuorlUiTest {
protected:
    void SetUp() override {
        PreQuorlUiTest::SetUp();
        settings.m_Colours[CPreQuorlSettings::BackGround] = RGB(0, 0, 0);
        view = std::make_unique<COndriselView>(&settings);
        // The client area is fixed at 400 by 300 because some tests rely on it: the lone node is
        // expected at (200, 150), and the curve test draws into an image of the same size.
        view->resize(400, 300);
        view->SetDocument(&doc);
    }
    // Clicks the corners of one element as the view enters them.
    CMeshElement* Enter(int type, Corners corners) { return EnterElement(doc, type, corners); }
    void Placa() { EnterPlaca(doc); }
    // OnInitialUpdate runs before each rendering, so a test can edit the document or the switches
    // between pictures and just call this again.
    QImage Paint(const char* name) {
        view->OnInitialUpdate();
        QImage image = view->RenderImage();
        guitest::SavePng(image, QString("prequorl-") + name);
        return image;
    }
    // Uses the view's current mapping, not one stored with the image, so pass the latest picture
    // and leave the mapping alone in between.
    COLORREF At(const QImage& image, const CPoint4& world) const {
        const QPoint p = view->Viewport().WorldToClient(world);
        return FromQColor(image.pixelColor(p));
    }
    // The centroid of an element's boundary nodes.
    static CPoint4 Centroid(const CMeshElement& e) {
        // Nodes are numbered from 1. Corners (0, 0), (2, 0), (0, 2) sum to (2, 2) and give (2/3,
        // 2/3). An element without boundary nodes would divide by zero.
        CPoint4 sum;
        for (int k = 1; k <= e.BoundaryCount(); ++k)
            sum += CPoint4(e.GetNode(k)->m_dX, e.GetNode(k)->m_dY, 0);
        return sum / e.BoundaryCount();
    }

    // The view must stay the last member: members are destroyed in reverse order, so it goes
    // before the settings and the document it was given pointers to.
    CPreQuorlSettings settings;
    COndriselDoc doc;
    std::unique_ptr<COndriselView> view;
};

TEST_F(MeshPainting, ElementFillAtEachCentroid) {
    Placa();
    // Without the numbers no label text can change the pixel read at a centroid.
    settings.m_Switches[CPreQuorlSettings::ElementsNumbers] = 0;
    const QImage image = Paint("element-fill");
    for (const auto& element : doc.m_Elements) EXPECT_EQ(At(image, Centroid(*element)), RGB(0, 0, 255));
    EXPECT_EQ(FromQColor(image.pixelColor(5, 5)), RGB(0, 0, 0));  // the background
}

TEST_F(MeshPainting, ColourByMaterial) {
    Placa();
    settings.m_Switches[CPreQuorlSettings::ElementsNumbers] = 0;
    settings.m_Switches[CPreQuorlSettings::ColorMaterial] = 1;
    const QImage image = Paint("color-material");
    for (const auto& element : doc.m_Elements) EXPECT_EQ(At(image, Centroid(*element)), RGB(0, 0, 127));
}

// The text pixels are told by darkness against a white background, whatever the font.
int DarkPixels(const QImage& image, const PixelRect& box) {
    int dark = 0;
    // The box is clipped to the image because labels near an edge may reach past it. Right and
    // bottom are exclusive, and a box wholly outside counts 0.
    for (int y = std::max(0, box.top); y < std::min(image.height(), box.bottom); ++y)
        for (int x = std::max(0, box.left); x < std::min(image.width(), box.right); ++x)
            if (image.pixelColor(x, y).lightness() < 128)
                ++dark;
    return dark;
}

TEST_F(MeshPainting, NodeDiscsAndNumbers) {
    Placa();
    // Black text on white puts the two at opposite ends of the lightness scale that DarkPixels
    // splits at 128, and magenta sets the discs apart from both.
    settings.m_Colours[CPreQuorlSettings::BackGround] = RGB(255, 255, 255);
    settings.m_Colours[CPreQuorlSettings::Text] = RGB(0, 0, 0);
    settings.m_Colours[CPreQuorlSettings::NodeBrush] = RGB(255, 0, 255);
    view->OnUpdate();
    const QImage image = Paint("nodes");
    for (const auto& node : doc.m_Nodes) {
        EXPECT_EQ(At(image, CPoint4(node->m_dX, node->m_dY, 0)), RGB(255, 0, 255));
        // The label box: the 3-pixel square grown by k = 10 and moved 10 right and down.
        const QPoint p = view->Viewport().WorldToClient(CPoint4(node->m_dX, node->m_dY, 0));
        // For a node at pixel (100, 100) the square 97..103 grows to 87..113 and moves to 97..123,
        // hence -3 and +23.
        const PixelRect label{p.x() - 3, p.y() - 3, p.x() + 23, p.y() + 23};
        EXPECT_GT(DarkPixels(image, label), 0) << "node " << node->m_nNumber;
    }
    settings.m_Switches[CPreQuorlSettings::NodeNumbers] = 0;
    settings.m_Switches[CPreQuorlSettings::Nodes] = 0;
    const QImage bare = Paint("nodes-off");
    const CNode& first = *doc.m_Nodes.front();
    // Only the absence of magenta is checked, since what lies under the disc is not predicted
    // here.
    EXPECT_NE(At(bare, CPoint4(first.m_dX, first.m_dY, 0)), RGB(255, 0, 255));
}

TEST_F(MeshPainting, HeatMarkOnlyWithGenerationAndTheSwitch) {
    Enter(kElemQu4, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    // Green makes the check stricter: a mark that took its colour from this setting would fail the
    // first case.
    settings.m_Colours[CPreQuorlSettings::WeightLoad] = RGB(0, 255, 0);  // the mark stays red
    const struct {
        int generation;
        int on;
        bool red;
        const char* name;
    } cases[] = {
        {1, 1, true, "heat-mark"}, {0, 1, false, "heat-mark-no-generation"}, {1, 0, false, "heat-mark-off"}};
    // The first case has both conditions on and each of the others drops one, so neither alone may
    // produce the mark. In those two any colour but red passes.
    for (const auto& c : cases) {
        doc.m_Problem.m_bHeatGeneration = c.generation;
        settings.m_Switches[CPreQuorlSettings::WeightLoadSwitch] = c.on;
        const QImage image = Paint(c.name);
        const QPoint centre = view->Viewport().WorldToClient(CPoint4(0.5, 0.5, 0));
        // The right edge of the box centre +- (12, 10), halfway down.
        EXPECT_EQ(FromQColor(image.pixelColor(centre.x() + 12, centre.y())) == RGB(255, 0, 0), c.red)
            << c.name;
    }
}

struct CurveCase {
    int type;
    std::vector<std::pair<double, double>> midsides;  // moved off their chords
    // The expected size of the filled polygon. Straight sides give one point per node, 6 or 8;
    // with curves the fourth side adds ten points, 29 to 39.
    int curvedPoints;
    int straightPoints;
    const char* name;
};

TEST_F(MeshPainting, CurvedSidesFillTheArcs) {
    const CurveCase cases[] = {
        {kElemTri6, {{1, -0.3}, {1.2, 1.2}, {-0.3, 1}}, 29, 6, "tri6"},
        {kElemQu8, {{1, -0.3}, {2.3, 1}, {1, 2.3}, {-0.3, 1}}, 39, 8, "qu8"},
    };
    for (const CurveCase& c : cases) {
        // Leaves one element in the document per case, so the recorded polygon can only belong to
        // it.
        doc.DeleteContents();
        CMeshElement* e = c.type == kElemTri6 ? Enter(c.type, {{0, 0}, {2, 0}, {0, 2}})
                                              : Enter(c.type, {{0, 0}, {2, 0}, {2, 2}, {0, 2}});
        // Stops the test here, as the loop below dereferences the element.
        ASSERT_NE(e, nullptr);
        for (size_t k = 0; k < c.midsides.size(); ++k) {
            // Corners and midsides alternate from node 1, so midside k is node 2k + 2: k = 0, 1, 2
            // gives 2, 4, 6. In the triangle node 4 moves from the chord's middle (1, 1) to (1.2,
            // 1.2).
            e->GetNode(static_cast<int>(2 * k + 2))->m_dX = c.midsides[k].first;
            e->GetNode(static_cast<int>(2 * k + 2))->m_dY = c.midsides[k].second;
        }
        // The nodes stay moved in both passes, so only the switch can change the point count.
        for (int curved : {1, 0}) {
            settings.m_Switches[CPreQuorlSettings::DrawCurves] = curved;
            view->OnInitialUpdate();
            QImage image(400, 300, QImage::Format_RGB32);
            CDrawContext dc(image);
            std::vector<DrawRecord> calls;
            // The recorder has to be attached before drawing starts; the point count is read from
            // the recorded calls, not from pixels.
            dc.SetRecorder(&calls);
            view->OnEraseBkgnd(dc);
            view->OnDraw(dc);
            guitest::SavePng(image, QString("prequorl-curves-") + c.name + (curved ? "" : "-straight"));
            // Stays 0 if no polygon was recorded, which fails the comparison below.
            int polygon = 0;
            for (const DrawRecord& r : calls)
                if (r.kind == DrawRecord::Polygon)
                    polygon = static_cast<int>(r.points.size());
            EXPECT_EQ(polygon, curved ? c.curvedPoints : c.straightPoints) << c.name;
        }
    }
}

TEST_F(MeshPainting, OneNodeDocumentFitsAndPaints) {
    doc.m_Nodes.push_back(std::make_unique<CNode>(3.0, 4.0));
    doc.m_Nodes.back()->m_nNumber = 1;
    settings.m_Colours[CPreQuorlSettings::NodeBrush] = RGB(255, 255, 0);
    view->OnUpdate();
    const QImage image = Paint("one-node");
    // A single node has no extent, so the box reaches 5 units out from it: 3 - 5 = -2 and 4 + 5 =
    // 9. The length of 10 then gives a ruler step of 1 and a grid step of 3.
    EXPECT_EQ(view->ptBoxMin.x, -2.0);
    EXPECT_EQ(view->ptBoxMax.y, 9.0);
    EXPECT_EQ(view->dRulerStep, 1.0);
    EXPECT_EQ(view->dGridStepX, 3.0);
    EXPECT_EQ(doc.GetReferenceLength(), 10.0);
    const QPoint p = view->Viewport().WorldToClient(CPoint4(3, 4, 0));
    EXPECT_EQ(p, QPoint(200, 150));  // the node at the centre of the client area
    EXPECT_EQ(FromQColor(image.pixelColor(p)), RGB(255, 255, 0));
}

TEST_F(MeshPainting, ChangedColourShowsAfterTheUpdate) {
    Placa();
    settings.m_Switches[CPreQuorlSettings::ElementsNumbers] = 0;
    // The picture is taken only so that the view has already painted with the old colour before it
    // changes.
    Paint("before-update");
    settings.m_Colours[CPreQuorlSettings::ElementBrush] = RGB(0, 200, 0);
    view->OnUpdate();
    const QImage image = Paint("after-update");
    EXPECT_EQ(At(image, Centroid(*doc.m_Elements.front())), RGB(0, 200, 0));
}

struct StepCase {
    // List the node with the smallest x first and the largest last; the box checks compare against
    // the front and back entries.
    std::vector<std::pair<double, double>> nodes;
    double ruler;
};

// 10^(floor(log10 L + 0.5) - 1): L = 10 gives 1, 2.5 gives 0.1 (log10 2.5 + 0.5 = 0.898), 4 gives 1
// (1.102), 250 gives 10.
TEST_F(MeshPainting, RulerAndGridSteps) {
    const StepCase cases[] = {
        {{}, 1.0}, {{{0, 0}, {2.5, 1}}, 0.1}, {{{0, 0}, {4, 1}}, 1.0}, {{{-250, 0}, {-10, 3}}, 10.0}};
    for (const StepCase& c : cases) {
        doc.DeleteContents();
        for (const auto& [x, y] : c.nodes) doc.m_Nodes.push_back(std::make_unique<CNode>(x, y));
        view->OnInitialUpdate();
        // Steps such as 0.1 have no exact binary form, so they are compared with a tolerance of a
        // few rounding units.
        EXPECT_DOUBLE_EQ(view->dRulerStep, c.ruler);
        EXPECT_DOUBLE_EQ(view->dGridStepX, 3.0 * c.ruler);
        EXPECT_DOUBLE_EQ(view->dGridStepY, 3.0 * c.ruler);
        // The empty document still has steps to check, but front() and back() need at least one
        // node.
        if (!c.nodes.empty()) {
            // With two nodes the box ends exactly on them, without the margin a lone node gets.
            EXPECT_EQ(view->ptBoxMin.x, c.nodes.front().first);
            EXPECT_EQ(view->ptBoxMax.x, c.nodes.back().first);
        }
    }
}

TEST_F(MeshPainting, PrototypeFollowsTheElementType) {
    EXPECT_EQ(view->Prototype()->TypeCode(), kElemTri3);
    settings.m_ElementType = "QU8";
    view->RebuildPrototype();
    EXPECT_EQ(view->Prototype()->TypeCode(), kElemQu8);
    // An unknown type name keeps the previous prototype: QU8 remains, with no return to the
    // initial TRI3.
    settings.m_ElementType = "XYZ";
    view->RebuildPrototype();
    EXPECT_EQ(view->Prototype()->TypeCode(), kElemQu8);
}

}  // namespace
