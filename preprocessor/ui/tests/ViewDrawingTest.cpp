// The editing view's whole picture: node symbols, side bands, rulers, grid, axes and the view
// commands, rendered offscreen. Expected pixels come from the viewport mapping of the world points
// named (the same mapping the view draws with) and the symbol sizes of the drawing rules; the steps
// from 10^(floor(log10 L + 0.5) - 1) worked by hand for each L. Every picture is kept as a PNG.
#include <QApplication>
#include <QImage>
#include <QPalette>
#include <cmath>

#include "core/draw/Viewport.h"
#include "platform/testing/GuiTest.h"
#include "preprocessor/model/OndriselDoc.h"
#include "preprocessor/model/Side.h"
#include "preprocessor/ui/OndriselView.h"
#include "preprocessor/ui/tests/PreQuorlUiTest.h"
#include "preprocessor/ui/tests/ViewFixture.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

class ViewDrawing : public PreQuorlUiTest {
protected:
    void SetUp() override {
        PreQuorlUiTest::SetUp();
        settings.m_Colours[CPreQuorlSettings::BackGround] = kWhite;
        // Colours that no other part of the picture has, so each symbol is told by its colour.
        settings.m_Colours[CPreQuorlSettings::Supports] = RGB(0, 160, 0);
        settings.m_Colours[CPreQuorlSettings::PunctualLoad] = RGB(255, 0, 0);
        settings.m_Colours[CPreQuorlSettings::DistrLoad] = RGB(200, 0, 200);
        settings.m_Colours[CPreQuorlSettings::DistrLoadTan] = RGB(0, 180, 180);
        settings.m_Colours[CPreQuorlSettings::Grid] = RGB(250, 130, 0);
        settings.m_Colours[CPreQuorlSettings::Axes] = RGB(90, 60, 20);
        settings.m_Colours[CPreQuorlSettings::ElementBrush] = RGB(220, 220, 255);
        // Nodes and numbers dark on the white background (their defaults are white).
        settings.m_Colours[CPreQuorlSettings::Text] = RGB(0, 0, 0);
        settings.m_Colours[CPreQuorlSettings::NodeBrush] = RGB(0, 0, 0);
        settings.m_Colours[CPreQuorlSettings::NodePen] = RGB(0, 0, 0);
        settings.m_Switches[CPreQuorlSettings::ElementsNumbers] = 0;
        settings.m_Switches[CPreQuorlSettings::NodeNumbers] = 0;
        view = std::make_unique<COndriselView>(&settings);
        view->resize(400, 300);
        view->SetDocument(&doc);
    }
    CMeshElement* Enter(int type, Corners corners) { return EnterElement(doc, type, corners); }
    void Placa() { EnterPlaca(doc); }
    CSide* AddSide(CMeshElement* element, int s, bool convection) {
        auto side = std::make_unique<CSide>(element, s);
        side->m_bConvection = convection ? 1 : 0;
        SideList& list = convection ? doc.m_ConvectionSides : doc.m_LoadedSides;
        list.push_back(std::move(side));
        return list.back().get();
    }
    CNode* NodeAt(double x, double y) {
        for (const auto& node : doc.m_Nodes)
            if (node->m_dX == x && node->m_dY == y)
                return node.get();
        return nullptr;
    }
    QImage Paint(const char* name, bool fit = true) {
        if (fit)
            view->OnInitialUpdate();
        QImage image = view->RenderImage();
        guitest::SavePng(image, QString("prequorl-") + name);
        return image;
    }
    QPoint Pixel(double x, double y) const { return view->Viewport().WorldToClient(CPoint4(x, y, 0)); }
    static COLORREF At(const QImage& image, QPoint p) { return FromQColor(image.pixelColor(p)); }
    // Pixels of colour inside the square of half-size half around p.
    static int CountNear(const QImage& image, QPoint p, int half, COLORREF colour) {
        int n = 0;
        for (int y = p.y() - half; y <= p.y() + half; ++y)
            for (int x = p.x() - half; x <= p.x() + half; ++x)
                if (image.rect().contains(x, y) && At(image, QPoint(x, y)) == colour)
                    ++n;
        return n;
    }
    static int Count(const QImage& image, COLORREF colour) {
        return CountNear(image, QPoint(0, 0), 2000, colour);
    }

    CPreQuorlSettings settings;
    COndriselDoc doc;
    std::unique_ptr<COndriselView> view;
};

using NodeSymbols = ViewDrawing;
using SideBands = ViewDrawing;
using Rulers = ViewDrawing;
using Grid = ViewDrawing;
using ViewCommands = ViewDrawing;

// --- Node symbols --------------------------------------------------------------------------------------

TEST_F(NodeSymbols, PointFluxZigzagsOnlyWithTheirSwitch) {
    Placa();
    NodeAt(1, 0)->m_bPointFlux = 1;
    const QImage on = Paint("node-point-flux");
    const QPoint p = Pixel(1, 0);
    // Points of the two zigzags: the middle of their first strokes, (x+6, y+5) and (x-6, y+5).
    EXPECT_EQ(At(on, p + QPoint(6, 5)), RGB(255, 0, 0));
    EXPECT_EQ(At(on, p + QPoint(-6, 5)), RGB(255, 0, 0));
    EXPECT_EQ(CountNear(on, Pixel(0, 0), 9, RGB(255, 0, 0)), 0);
    settings.m_Switches[CPreQuorlSettings::PunctualLoadSwitch] = 0;
    EXPECT_EQ(Count(Paint("node-point-flux-off"), RGB(255, 0, 0)), 0);
}

TEST_F(NodeSymbols, PrescribedOutlineAtSevenPixels) {
    Placa();
    NodeAt(1, 1)->m_bPrescribed = 1;
    const QImage image = Paint("node-prescribed");
    const QPoint p = Pixel(1, 1);
    for (const QPoint& edge : {QPoint(-7, 0), QPoint(7, 0), QPoint(0, -7), QPoint(0, 7)})
        EXPECT_GT(CountNear(image, p + edge, 1, RGB(0, 160, 0)), 0) << edge.x() << "," << edge.y();
    EXPECT_EQ(CountNear(image, p + QPoint(11, 0), 1, RGB(0, 160, 0)), 0);
    EXPECT_EQ(CountNear(image, Pixel(0, 0), 9, RGB(0, 160, 0)), 0);
}

TEST_F(NodeSymbols, InitialMarkerOnlyForANonZeroTemperature) {
    Placa();
    const struct {
        double value;
        bool marked;
    } kCases[] = {{0.0, false}, {-0.0, false}, {25.0, true}, {-1e-9, true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.value);
        NodeAt(0, 1)->m_dInitialTemperature = c.value;
        const QImage image = Paint("node-initial");
        EXPECT_EQ(CountNear(image, Pixel(0, 1) + QPoint(-5, 0), 1, RGB(0, 180, 180)) > 0, c.marked);
    }
    settings.m_Switches[CPreQuorlSettings::Boundary] = 0;
    EXPECT_EQ(Count(Paint("node-initial-off"), RGB(0, 180, 180)), 0);
}

TEST_F(NodeSymbols, CoveredRectangleTakesTheSymbolsIn) {
    CNode node(0, 0);
    node.m_bPointFlux = 1;
    view->OnInitialUpdate();
    const QPoint p = view->Viewport().WorldToClient(CPoint4(0, 0, 0));
    const PixelRect r = node.Draw(nullptr, view->Viewport(), doc, settings);
    EXPECT_EQ(r, (PixelRect{p.x() - 8, p.y() - 8, p.x() + 8, p.y() + 8}));
}

// --- Side bands ----------------------------------------------------------------------------------------

TEST_F(SideBands, LoadedBandLiesInsideItsElementAlongTheSide) {
    Placa();
    // Side 1 of the first triangle runs (0,0) -> (1,0); the element lies above it.
    AddSide(doc.m_Elements.front().get(), 1, false);
    const QImage image = Paint("side-loaded");
    // Reference length 1 (the fit), side-load reference 1: the far edge lies at y = 0.05.
    EXPECT_GT(CountNear(image, Pixel(0.5, 0.05), 1, RGB(200, 0, 200)), 0);
    EXPECT_EQ(CountNear(image, Pixel(0.5, -0.05), 2, RGB(200, 0, 200)), 0);
    EXPECT_EQ(Count(image, RGB(0, 180, 180)), 0);
}

// Mended: a convection/radiation side's band was drawn inside its element (over the element's
// number, spilling over the neighbour), where Quorl draws it outside the mesh.
TEST_F(SideBands, ConvectionBandInItsOwnColourOutsideItsElement) {
    Placa();
    // Side 2 of the second triangle runs (1,1) -> (0,1); the element lies below it, the band above.
    AddSide(doc.m_Elements.back().get(), 2, true);
    const QImage image = Paint("side-convection");
    EXPECT_GT(CountNear(image, Pixel(0.5, 1.05), 1, RGB(0, 180, 180)), 0);
    EXPECT_EQ(CountNear(image, Pixel(0.5, 0.95), 2, RGB(0, 180, 180)), 0);
}

TEST_F(SideBands, ConvectionOnAHypotenuseStandsOutsideTheTriangle) {
    // TRI3 (2,0)-(3,0)-(2,1); its side 2 is the hypotenuse (3,0) -> (2,1), the element on its lower
    // left. Every pixel of the band lies on the far side of the line x + y = 3.
    Enter(kElemTri3, {{2, 0}, {3, 0}, {2, 1}});
    AddSide(doc.m_Elements.front().get(), 2, true);
    const QImage image = Paint("side-convection-hypotenuse");
    int outside = 0, inside = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (At(image, QPoint(x, y)) != RGB(0, 180, 180))
                continue;
            const CPoint4 w = view->Viewport().ClientToWorld(QPoint(x, y));
            // A pixel on the line itself (within a hundredth) counts as outside.
            ++(w.x + w.y < 3.0 - 0.01 ? inside : outside);
        }
    }
    EXPECT_GT(outside, 20);
    EXPECT_EQ(inside, 0);
}

TEST_F(SideBands, ThreeNodeSideOfAQu8HasBothSegments) {
    Enter(kElemQu8, {{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    AddSide(doc.m_Elements.front().get(), 1, false);
    const QImage image = Paint("side-qu8");
    // Reference length 2: the far edge 0.1 above the side, along both halves.
    EXPECT_GT(CountNear(image, Pixel(0.5, 0.1), 1, RGB(200, 0, 200)), 0);
    EXPECT_GT(CountNear(image, Pixel(1.5, 0.1), 1, RGB(200, 0, 200)), 0);
}

TEST_F(SideBands, NothingFromTheZigzagsOutsideTheBandRegion) {
    Placa();
    CSide* side = AddSide(doc.m_Elements.front().get(), 1, false);
    const QImage image = Paint("side-region");
    QRegion region;
    ASSERT_TRUE(CSide::BandRegion(CPoint4(0, 0, 0), CPoint4(1, 0, 0), view->Viewport(), doc, region));
    // The outline P, P', Q', Q runs on the region's border: one pixel of pen around it is allowed.
    const QRegion allowed = region.united(region.translated(1, 0))
                                .united(region.translated(-1, 0))
                                .united(region.translated(0, 1))
                                .united(region.translated(0, -1));
    int outside = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (At(image, QPoint(x, y)) == RGB(200, 0, 200) && !allowed.contains(QPoint(x, y)))
                ++outside;
    EXPECT_EQ(outside, 0);
    EXPECT_TRUE(side->m_pNodes[0] && side->m_pNodes[1]);
}

TEST_F(SideBands, NoBandWithoutReferenceLengthOrWithCoincidentNodes) {
    Placa();
    CSide* side = AddSide(doc.m_Elements.front().get(), 1, false);
    view->OnInitialUpdate();
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    CDrawContext dc(image);
    doc.m_dReferenceLength = 0.0;
    EXPECT_TRUE(side->Draw(&dc, view->Viewport(), doc, settings));
    EXPECT_EQ(Count(image, RGB(200, 0, 200)), 0);
    QRegion region;
    EXPECT_FALSE(CSide::BandRegion(CPoint4(0, 0, 0), CPoint4(1, 0, 0), view->Viewport(), doc, region));
    // A hand-made side whose two nodes coincide: no band, no region, nothing that is not a number.
    doc.SetReferenceLength(1.0);
    CNode twin(0, 0);
    side->m_pNodes[1] = &twin;
    EXPECT_TRUE(side->Draw(&dc, view->Viewport(), doc, settings));
    EXPECT_EQ(Count(image, RGB(200, 0, 200)), 0);
    EXPECT_FALSE(CSide::BandRegion(CPoint4(0, 0, 0), CPoint4(0, 0, 0), view->Viewport(), doc, region));
}

TEST_F(SideBands, WholePictureOfPlacaWithEverySymbol) {
    Placa();
    NodeAt(0, 0)->m_bPrescribed = 1;
    NodeAt(1, 0)->m_bPointFlux = 1;
    NodeAt(0, 1)->m_dInitialTemperature = 20.0;
    AddSide(doc.m_Elements.front().get(), 1, false);
    AddSide(doc.m_Elements.back().get(), 2, true);
    settings.m_Switches[CPreQuorlSettings::NodeNumbers] = 1;
    view->bRuler = 1;
    view->bGrid = 1;
    view->bAxes = 1;
    const QImage image = Paint("placa-whole");
    for (COLORREF c : {RGB(0, 160, 0), RGB(255, 0, 0), RGB(200, 0, 200), RGB(0, 180, 180), RGB(250, 130, 0)})
        EXPECT_GT(Count(image, c), 0) << std::hex << c;
}

// --- Steps, rulers and grid -------------------------------------------------------------------------------

TEST_F(Rulers, StepsFromTheLargerSideOfTheBox) {
    // L = 10: 10^(floor(1 + 0.5) - 1) = 1; L = 3: log10 3 = 0.477, floor(0.977) = 0 -> 0.1;
    // L = 3.2: log10 3.2 = 0.505, floor(1.005) = 1 -> 1; L = 250: log10 = 2.398 -> floor(2.898) = 2 -> 10.
    const struct {
        double L;
        double step;
    } kCases[] = {{10, 1}, {3.0, 0.1}, {3.2, 1}, {250, 10}};
    for (const auto& c : kCases) {
        view->ptBoxMin = CPoint4(0, 0, 0);
        view->ptBoxMax = CPoint4(c.L, 1, 0);
        view->ComputeRulerStep();
        view->ComputeGridSteps();
        EXPECT_DOUBLE_EQ(view->dRulerStep, c.step) << c.L;
        EXPECT_DOUBLE_EQ(view->dGridStepX, 3 * c.step);
        EXPECT_DOUBLE_EQ(view->dGridStepY, 3 * c.step);
    }
}

TEST_F(Rulers, StepsOfNewAndFittedDocuments) {
    view->OnInitialUpdate();
    EXPECT_EQ(view->ptBoxMin.x, 0.0);
    EXPECT_EQ(view->ptBoxMax.y, 10.0);
    EXPECT_DOUBLE_EQ(view->dRulerStep, 1.0);
    EXPECT_DOUBLE_EQ(view->dGridStepX, 3.0);
    // 0..2.5 by 0..1: L = 2.5, log10 = 0.398 -> floor(0.898) = 0 -> 0.1.
    Enter(kElemQu4, {{0, 0}, {2.5, 0}, {2.5, 1}, {0, 1}});
    view->OnInitialUpdate();
    EXPECT_DOUBLE_EQ(view->dRulerStep, 0.1);
    EXPECT_NEAR(view->dGridStepY, 0.3, 1e-15);
    // Adding (4, 0): L = 4, log10 = 0.602 -> 1.
    Enter(kElemTri3, {{2.5, 0}, {4, 0}, {2.5, 1}});
    view->OnInitialUpdate();
    EXPECT_DOUBLE_EQ(view->dRulerStep, 1.0);
}

TEST_F(Rulers, MeshAtNegativeXGivesItsOwnBox) {
    Enter(kElemTri3, {{-7, 0}, {-3, 0}, {-3, 2}});
    view->OnInitialUpdate();
    EXPECT_EQ(view->ptBoxMin.x, -7.0);
    EXPECT_EQ(view->ptBoxMax.x, -3.0);
    EXPECT_EQ(view->ptBoxMin.y, 0.0);
    EXPECT_EQ(view->ptBoxMax.y, 2.0);
}

TEST_F(Rulers, StripsLabelsAndClipping) {
    Enter(kElemQu4, {{0, 0}, {2.5, 0}, {2.5, 1}, {0, 1}});
    view->OnInitialUpdate();
    view->OnViewRuler();
    QImage image(400, 300, QImage::Format_RGB32);
    CDrawContext dc(image);
    std::vector<DrawRecord> log;
    dc.SetRecorder(&log);
    view->OnEraseBkgnd(dc);
    view->OnDraw(dc);
    guitest::SavePng(image, "prequorl-rulers");
    const COLORREF face = FromQColor(QApplication::palette().color(QPalette::Button));
    const int T = view->nRulerWidth;
    ASSERT_EQ(T, COndriselView::kCaptionHeight);
    // The corners of the top strip lie beyond every tick.
    EXPECT_EQ(At(image, QPoint(T / 2, T / 2)), face);
    EXPECT_EQ(At(image, QPoint(400 - T / 2, T / 2)), face);
    std::vector<std::string> labels;
    for (const DrawRecord& r : log)
        if (r.kind == DrawRecord::Text)
            labels.push_back(r.text);
    // Ruler step 0.1: labels every tenth tick, 0, 1 and 2 along x, 0 and 1 along y, in "%g".
    for (const char* label : {"0", "1", "2"})
        EXPECT_NE(std::find(labels.begin(), labels.end(), label), labels.end()) << label;
    // The fill of the element stops at the inner edge of the strip: the element covers x = 0 .. 2.5,
    // the strip's pixels inside the element's extent keep the face colour.
    const QPoint origin = Pixel(0, 0);
    EXPECT_EQ(At(image, QPoint(origin.x() + 30, 300 - T / 4)), face);
    // A model element right inside the strip's inner edge is drawn.
    EXPECT_EQ(At(image, QPoint(origin.x() + 30, origin.y() - 30)), RGB(220, 220, 255));
}

TEST_F(Rulers, LabelsInTheShortestForm) {
    // A step of 0.1 counted from the origin: 10 x 0.1 is not exactly 1 in binary, and "%g" shows "1";
    // 3 x 0.1 shows "0.3".
    Enter(kElemTri3, {{0, 0}, {0.4, 0}, {0.4, 0.4}});
    view->OnInitialUpdate();
    view->dRulerStep = 0.03;  // major ticks at 0 and 0.3
    view->OnViewRuler();
    QImage image(400, 300, QImage::Format_RGB32);
    CDrawContext dc(image);
    std::vector<DrawRecord> log;
    dc.SetRecorder(&log);
    view->OnDraw(dc);
    std::vector<std::string> labels;
    for (const DrawRecord& r : log)
        if (r.kind == DrawRecord::Text)
            labels.push_back(r.text);
    EXPECT_NE(std::find(labels.begin(), labels.end(), "0.3"), labels.end());
    EXPECT_NE(std::find(labels.begin(), labels.end(), "0"), labels.end());
}

TEST_F(Grid, CrossesAtMultiplesOfTheStepsInTheGridColour) {
    // The grid lies under the model: an empty document shows all of it.
    view->OnInitialUpdate();
    view->OnViewGrid();
    const QImage image = Paint("grid", false);
    const COLORREF grid = RGB(250, 130, 0);
    // Box 0..10: ruler step 1, grid steps 3: crosses at (0,0), (3,0), (3,6), (9,9); arms 4 pixels off.
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {3.0, 0.0}, {3.0, 6.0}, {9.0, 9.0}}) {
        const QPoint p = Pixel(x, y);
        EXPECT_EQ(At(image, p + QPoint(4, 0)), grid) << x << "," << y;
        EXPECT_EQ(At(image, p + QPoint(0, -4)), grid) << x << "," << y;
    }
    // Not between them.
    EXPECT_NE(At(image, Pixel(1.5, 1.5)), grid);
}

TEST_F(Grid, FarMeshAndSmallStepVisitOnlyWhatTheWindowShows) {
    Enter(kElemQu4, {{1e6, 0}, {1e6 + 0.1, 0}, {1e6 + 0.1, 0.1}, {1e6, 0.1}});
    view->OnInitialUpdate();
    view->OnViewRuler();
    view->OnViewGrid();
    view->dGridStepX = view->dGridStepY = 0.001;
    Paint("far-grid", false);
    // The window shows about 0.16 x 0.12 world units: some 160 x 120 grid positions, and ticks of
    // step 0.01 every ~2 pixels; nothing like the 10^9 steps of a walk from the origin.
    EXPECT_GT(view->VisitedCrosses(), 100);
    EXPECT_LT(view->VisitedCrosses(), 40000);
    EXPECT_GT(view->VisitedTicks(), 10);
    EXPECT_LT(view->VisitedTicks(), 1000);
    // A step of 0 or not a number draws nothing and ends.
    for (double step : {0.0, std::nan("")}) {
        view->dGridStepX = step;
        view->dRulerStep = step;
        Paint("far-grid-none", false);
        EXPECT_EQ(view->VisitedCrosses(), 0);
        EXPECT_EQ(view->VisitedTicks(), 0);
    }
}

// --- Axes and commands ------------------------------------------------------------------------------------

TEST_F(ViewCommands, AxesAreThirtyFivePixelsAtEveryZoom) {
    Placa();
    view->OnInitialUpdate();
    view->OnViewAxes();
    const COLORREF axes = RGB(90, 60, 20);
    for (int zoom = 0; zoom < 2; ++zoom) {
        const QImage image = Paint(zoom ? "axes-zoomed" : "axes", false);
        const QPoint o = Pixel(0, 0);
        // The tips of the arrows: (X+35, Y-5) and (X+5, Y-35).
        EXPECT_EQ(At(image, o + QPoint(35, -5)), axes);
        EXPECT_EQ(At(image, o + QPoint(5, -35)), axes);
        EXPECT_NE(At(image, o + QPoint(38, -5)), axes);
        ASSERT_TRUE(view->Viewport().ZoomRect(100, 50, 300, 250));
    }
}

TEST_F(ViewCommands, TogglesCarryCheckMarksAndTheRulerWidth) {
    view->OnInitialUpdate();
    EXPECT_EQ(view->nRulerWidth, COndriselView::kCaptionHeight);
    view->OnViewRuler();
    EXPECT_EQ(view->bRuler, 1);
    EXPECT_EQ(view->nRulerWidth, COndriselView::kCaptionHeight);
    view->OnViewRuler();
    EXPECT_EQ(view->nRulerWidth, 0);
    platform::CmdUI ui(32772);
    ASSERT_TRUE(view->OnUpdateCmdMsg(ui));
    EXPECT_EQ(ui.m_nCheck, 0);
    ASSERT_TRUE(view->OnCmdMsg(32772));
    ui = platform::CmdUI(32772);
    view->OnUpdateCmdMsg(ui);
    EXPECT_EQ(ui.m_nCheck, 1);
    ASSERT_TRUE(view->OnCmdMsg(32775));
    EXPECT_EQ(view->bAxes, 1);
}

TEST_F(ViewCommands, RedrawFitsTheNodesNowAndRestoreBringsBackTheLastFit) {
    Placa();
    view->OnInitialUpdate();
    const QPoint fitted = Pixel(1, 1);
    ASSERT_TRUE(view->Viewport().ZoomRect(100, 50, 200, 150));
    EXPECT_NE(Pixel(1, 1), fitted);
    view->OnViewRestoreZoom();
    EXPECT_EQ(Pixel(1, 1), fitted);
    // A node moved outside: redraw fits it; restore then returns to that new fit.
    NodeAt(1, 1)->m_dX = 3;
    ASSERT_TRUE(view->Viewport().ZoomRect(100, 50, 200, 150));
    view->OnViewRedraw();
    EXPECT_EQ(view->ptBoxMax.x, 3.0);
    const QPoint refitted = Pixel(3, 1);
    ASSERT_TRUE(view->Viewport().ZoomRect(100, 50, 200, 150));
    view->OnViewRestoreZoom();
    EXPECT_EQ(Pixel(3, 1), refitted);
    // The steps stay those of the first update.
    EXPECT_DOUBLE_EQ(view->dRulerStep, 0.1);
}

TEST_F(ViewCommands, RestoreInALowWindowFitsAsIntoOneHundredFifty) {
    Placa();
    view->resize(400, 100);
    view->OnInitialUpdate();
    view->OnViewRestoreZoom();
    // The client (0,0)-(400,150) with margin 40 (ruler width + caption): the inner square is 70
    // pixels, the unit box centred at (200, 75): (0,0) at x = 200 - 35 and y = 75 + 35.
    EXPECT_EQ(Pixel(0, 0), QPoint(165, 110));
}

TEST_F(ViewCommands, RulerChangesTheAreaAtOnceAndTheMarginAtTheNextFit) {
    Placa();
    view->OnInitialUpdate();
    const QPoint before = Pixel(1, 1);
    view->OnViewRuler();  // on: the width stays the caption height
    view->OnViewRuler();  // off: width 0
    EXPECT_EQ(Pixel(1, 1), before);
    view->OnViewRedraw();
    EXPECT_NE(Pixel(1, 1), before);
}

}  // namespace
