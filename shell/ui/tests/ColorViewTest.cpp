// The mesh view, checked on its rendered picture and through its operations: where nodes, supports,
// point fluxes and side bands land, zoom and its restoration, picking by mouse position, the pick
// popup's lines and the questions behind the phase commands.
#include <gtest/gtest.h>

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPrinter>
#include <QRegion>
#include <QScreen>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "core/Element.h"
#include "core/FemThermal.h"
#include "core/WorkerPool.h"
#include "core/draw/tests/DrawTestSupport.h"
#include "core/tests/OpenProblem.h"
#include "core/tests/TestProjects.h"
#include "platform/qt/WindowSurface.h"
#include "platform/testing/GuiTest.h"
#include "shell/model/CalcFlow.h"
#include "shell/model/MeshViewDocument.h"
#include "shell/model/ProgramConfig.h"
#include "shell/ui/ColorView.h"

namespace {

namespace fs = std::filesystem;
using Mode = CViewDocument::PickMode;

class FakeMeshDocument : public CMeshViewDocument {
public:
    bool Open(const fs::path& file) {
        problem = testprojects::ReadProblem(file);
        if (problem->nError != 0)
            return false;
        flow = std::make_unique<CCalcFlow>(problem->nElements, problem->nPrescribed, nullptr);
        return true;
    }
    FEM_Base* GetProblem() const override { return problem.get(); }
    CCalcFlow* GetFlow() const override { return flow.get(); }
    bool IsGuidedMode() const override { return true; }
    PickMode GetPickMode() const override { return mode; }
    const CStateTable& MatrixAssemblyStates() const override { return states; }
    const CIntVectorHandle& VectorAssemblyStates() const override { return vstates; }
    const CStateTable& ConditionMatrixStates() const override { return states; }
    const CIntVectorHandle& ConditionVectorStates() const override { return vstates; }
    void EnterCurrentStep() override { ++entered; }

    void SetModelSize(double size) override { modelSize = size; }
    double GetModelSize() const override { return modelSize; }
    void ComputeLoadScale() override { ++loadScales; }
    void EnsureLoadScale() override {}
    void SetPickMode(PickMode m) override { mode = m; }
    void ClearPickModes() override { mode = PickMode::None; }
    void SetSolutionShown() override { solutionShown = true; }
    void UpdateAllViewsButProfile() override { ++updates; }
    void DoElementStiffness(int e) override { picks.push_back(e); }
    void DoElementLoad(int e) override { picks.push_back(e); }
    void DoBoundaryConditions(int n) override { picks.push_back(n); }
    void DoElementFlux(int e) override { picks.push_back(e); }
    void DoReactions(int n) override { picks.push_back(n); }
    void ShowSolvedSystem() override { ++solvedShown; }
    // The flags as the document's completion sets them (its wait is the document's own).
    void CompletePhases(bool conditions) override {
        for (int e = 1; e <= problem->nElements; ++e) {
            flow->SetElementStiffnessDone(e);
            flow->SetElementLoadDone(e);
        }
        if (conditions) {
            for (int p = 1; p <= problem->nPrescribed; ++p) flow->SetNodeConditionDone(p);
            flow->nSolved = 1;
        }
    }

    std::unique_ptr<FEM_Thermal> problem;
    std::unique_ptr<CCalcFlow> flow;
    PickMode mode = PickMode::None;
    CStateTable states;
    CIntVectorHandle vstates{1};
    double modelSize = -1.0;
    int entered = 0, loadScales = 0, updates = 0, solvedShown = 0;
    bool solutionShown = false;
    std::vector<int> picks;
};

class FakeFrame : public CMeshViewFrame {
public:
    bool HasStatusBar() const override { return true; }
    void SetStatusText(const std::string& text) override { status = text; }
    void SetPaneText(int pane, const std::string& text) override { panes[pane] = text; }
    std::string status;
    std::string panes[3];
};

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kNodeBlue = RGB(0, 0, 255);
constexpr COLORREF kSupportRed = RGB(255, 0, 0);
constexpr COLORREF kFluxGreen = RGB(0, 160, 0);

// The view is 400 x 300 pixels. With its 60-pixel margin the inner rectangle is 280 x 180, so a
// unit-square mesh is fitted to 180 pixels about the centre (200, 150): world (x, y) lands at
// (110 + 180 x, 240 - 180 y), to within a pixel of truncation.
QPoint Expected(double x, double y) {
    return {110 + static_cast<int>(180 * x), 240 - static_cast<int>(180 * y)};
}

class ColorViewTest : public guitest::GuiTest {
protected:
    void SetUp() override {
        config.Background = kWhite;
        config.ElemBrush = RGB(230, 230, 230);
        config.NodeBrush = kNodeBlue;
        config.NodePen = kNodeBlue;
        config.Supports = kSupportRed;
        config.PunctualLoad = kFluxGreen;
        config.DrawShowNodes = 1;
        config.DrawNosNodes = 1;
        config.DrawRecolcaments = 1;
        config.DrawForcesPunt = 1;
        config.DrawForcesCostat = 1;
        view = std::make_unique<CColorView>(config);
        view->resize(400, 300);
        view->SetDocument(&doc);
        view->SetMainFrame(&frame);
        platform::SetBeepHook([this](unsigned) { ++beeps; });
    }
    void TearDown() override { platform::SetBeepHook({}); }

    void Open(const char* name) {
        ASSERT_TRUE(doc.Open(fs::path(QUORL_EXAMPLES) / name));
        view->show();
        guitest::Settle();
        view->OnInitialUpdate();
    }
    QImage Picture(const char* name) {
        guitest::Render(*view);
        const QImage image = view->Surface().Image();
        guitest::SavePng(image, name);
        return image;
    }
    // The whole view, and the view repainted after a part of it was invalidated, drawn shared among
    // bands or by one painter.
    QImage WholePicture(bool shared) {
        view->SetSharedDrawing(shared);
        view->OnUpdate();
        guitest::Render(*view);
        view->SetSharedDrawing(true);
        return view->Surface().Image().copy();
    }
    QImage PartPicture(bool shared) {
        view->SetSharedDrawing(shared);
        view->OnUpdate();
        view->repaint();
        const_cast<CWindowSurface&>(view->Surface()).Invalidate(PixelRect{90, 70, 260, 190});
        view->repaint();
        view->SetSharedDrawing(true);
        return view->Surface().Image().copy();
    }
    QPoint Pixel(int node) const {
        const CMatrixHandle c = doc.problem->GetCoordinates();
        return view->GetViewport().WorldToClient(CPoint4(c(node, 1), c(node, 2), 0.0));
    }

    CProgramConfig config;
    FakeMeshDocument doc;
    FakeFrame frame;
    std::unique_ptr<CColorView> view;
    int beeps = 0;
};

bool Near(const QPoint& a, const QPoint& b) {
    return std::abs(a.x() - b.x()) <= 1 && std::abs(a.y() - b.y()) <= 1;
}

COLORREF At(const QImage& image, int x, int y) { return FromQColor(image.pixelColor(x, y)); }

TEST_F(ColorViewTest, PlacaPutsNodesSupportsAndFluxesWhereTheMeshIs) {
    Open("placa.tkq");
    // Unit square: the model size is its side.
    EXPECT_DOUBLE_EQ(doc.modelSize, 1.0);
    EXPECT_EQ(doc.loadScales, 1);
    const QImage image = Picture("colorview_placa");
    const double corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int n = 1; n <= 4; ++n) {
        const QPoint p = Pixel(n);
        EXPECT_TRUE(Near(p, Expected(corners[n - 1][0], corners[n - 1][1]))) << "node " << n;
        EXPECT_EQ(At(image, p.x(), p.y()), kNodeBlue) << "node marker " << n;
    }
    // Nodes 1 and 4 are held: a 14-pixel square outline of 2-pixel pen around them.
    for (int n : {1, 4}) {
        const QPoint p = Pixel(n);
        EXPECT_EQ(At(image, p.x() - 7, p.y()), kSupportRed) << "support " << n;
    }
    EXPECT_NE(At(image, Pixel(2).x() - 7, Pixel(2).y()), kSupportRed);
    // Node 3 carries the point flux: zigzags 4..8 pixels on both sides.
    for (int k = 1; k <= doc.problem->nPointFluxes; ++k) {
        const QPoint p = Pixel(doc.problem->vPointFluxNodes(k));
        EXPECT_EQ(At(image, p.x() + 6, p.y() + 5), kFluxGreen);
    }
    // The first drawing of a fresh problem starts its flow.
    EXPECT_GE(doc.entered, 1);
}

TEST_F(ColorViewTest, NoProblemOrBrokenProblemDrawsOnlyTheBackground) {
    view->show();
    view->OnInitialUpdate();
    const QImage image = Picture("colorview_empty");
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7) ASSERT_EQ(At(image, x, y), kWhite);
    EXPECT_EQ(doc.modelSize, 10.0);  // no problem: box (0, 0) to (10, 10)
}

TEST_F(ColorViewTest, NodeNumbersWithoutMarkers) {
    config.DrawShowNodes = 0;
    Open("placa.tkq");
    view->OnUpdate();
    const QImage image = Picture("colorview_numbers");
    const QPoint p = Pixel(1);
    EXPECT_NE(At(image, p.x(), p.y()), kNodeBlue);
    // The number box lies below and right of the node: some pixel there is dark in every channel like
    // the (black) text, unlike the red support square. Antialiased glyphs of whatever font is installed
    // need not hold the exact text colour anywhere.
    bool ink = false;
    for (int y = p.y(); y < p.y() + 20 && y < image.height(); ++y) {
        for (int x = p.x(); x < p.x() + 20; ++x) {
            const QRgb c = image.pixel(x, y);
            ink = ink || (qRed(c) < 128 && qGreen(c) < 128 && qBlue(c) < 128);
        }
    }
    EXPECT_TRUE(ink);
}

// Mended: element numbers and the numbers of nodes along an edge were black on the elements' dark
// blue, unreadable on a projector. With the program's own colours (blue fill, black texts) every
// number stands out from what lies under it: its strongest pixel differs in lightness (L*, 0..100)
// by more than 40 from the picture without numbers (black on that blue differs by 32 at most).
TEST_F(ColorViewTest, NumbersStandOutFromTheFillUnderThem) {
    const CProgramConfig defaults;
    config.ElemBrush = defaults.ElemBrush;
    config.ElemPen = defaults.ElemPen;
    config.TextElem = defaults.TextElem;
    config.TextNodes = defaults.TextNodes;
    config.DrawShowNodes = 0;
    config.DrawNosElem = 1;
    Open("qu4_flujos.tkq");
    auto picture = [this](int elementNumbers, int nodeNumbers) {
        config.DrawNosElem = elementNumbers;
        config.DrawNosNodes = nodeNumbers;
        view->OnUpdate();
        guitest::Render(*view);
        return view->Surface().Image().copy();
    };
    const QImage all = picture(1, 1);
    guitest::SavePng(all, "colorview_numbers_on_fill");
    const QImage noElementNumbers = picture(0, 1);
    const QImage noNodeNumbers = picture(1, 0);
    for (int e = 1; e <= doc.problem->nElements; ++e) {
        QPoint sum;
        for (int k = 1; k <= 4; ++k) sum += Pixel(doc.problem->mConnectivity(e, k));
        const QPoint c = sum / 4;
        const QRect box(c - QPoint(10, 8), c + QPoint(10, 8));
        EXPECT_GT(guitest::CompareLightness(all, noElementNumbers, box, 40).largest, 40) << "element " << e;
    }
    // Each node's number lies below and right of it: on the fill for the nodes of the top edge (4, 5,
    // 6), on the background for the others.
    for (int n = 1; n <= doc.problem->nNodes; ++n) {
        const QPoint p = Pixel(n);
        const QRect box(p, p + QPoint(20, 20));
        EXPECT_GT(guitest::CompareLightness(all, noNodeNumbers, box, 40).largest, 40) << "node " << n;
    }
}

// --- Level of detail ----------------------------------------------------------------------------------

// The examples' elements are tens of pixels wide in the view: it draws them with every detail, the
// picture being the one the view draws when told to show details whatever the size.
TEST_F(ColorViewTest, ExamplesKeepEveryDetail) {
    config.DrawNosElem = 1;
    config.DrawForcesPes = 1;
    for (const char* name : {"placa.tkq", "qu4_flujos.tkq", "qu8_flujo_lateral.tkq", "qu9_conveccion.tkq",
                             "tri3_temperaturas.tkq", "tri6_generacion.tkq"}) {
        SCOPED_TRACE(name);
        Open(name);
        view->OnUpdate();
        EXPECT_GE(view->PixelsPerElement(), 10.0);
        EXPECT_TRUE(view->ShowsElementDetails());
        const QImage automatic = Picture((std::string("colorview_detail_") + name).c_str());
        view->SetDetailOverride(1);
        view->OnUpdate();
        guitest::Render(*view);
        const QImage detailed = view->Surface().Image();
        view->SetDetailOverride(0);
        EXPECT_TRUE(automatic == detailed);
    }
}

// A 60 x 60 grid of unit squares is three pixels per element in the 400 x 300 view: the outlines are
// drawn at once, without element or node numbers, node discs or point-flux marks; the supports stay.
TEST_F(ColorViewTest, LargeGridDrawsOutlinesWithoutLabels) {
    constexpr int k = 60;
    const int rows = k + 1;
    auto node = [](int x, int y) { return y * rows + x + 1; };  // the node at (x, y)
    // Point fluxes on two nodes, which a grid this small on screen must not mark.
    const std::string text = testprojects::HeldGridProject(
        k, "    1    1    0\n 1900 3.0\n " + std::to_string(rows * rows) + " 0.0\n");
    QTemporaryDir folder;
    const fs::path file = fs::path(folder.path().toStdString()) / "malla60.tkq";
    std::ofstream(file, std::ios::binary) << text;
    config.DrawNosElem = 1;
    config.DrawForcesPes = 1;
    config.ElemPen = RGB(0, 0, 0);
    ASSERT_TRUE(doc.Open(file)) << doc.problem->GetErrorText().Text();
    view->show();
    guitest::Settle();
    view->OnInitialUpdate();
    view->OnUpdate();
    EXPECT_NEAR(view->PixelsPerElement(), 3.0, 0.1);
    EXPECT_FALSE(view->ShowsElementDetails());

    auto draw = [this](std::vector<DrawRecord>& log) {
        QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(255, 255, 255));
        CDrawContext dc(image);
        dc.SetRecorder(&log);
        view->OnDraw(dc);
        return image;
    };
    auto count = [](const std::vector<DrawRecord>& log, DrawRecord::Kind kind) {
        return std::count_if(log.begin(), log.end(), [kind](const DrawRecord& r) { return r.kind == kind; });
    };
    std::vector<DrawRecord> outlines, details;
    const QImage image = draw(outlines);
    guitest::SavePng(image, "colorview_grid60_outlines");
    EXPECT_EQ(count(outlines, DrawRecord::Text), 0);
    EXPECT_EQ(count(outlines, DrawRecord::Ellipse), 0);
    EXPECT_EQ(count(outlines, DrawRecord::Polygon), 0);
    EXPECT_EQ(count(outlines, DrawRecord::Polyline), 0);
    EXPECT_EQ(count(outlines, DrawRecord::Blit), 1);
    EXPECT_EQ(count(outlines, DrawRecord::Rectangle), rows);  // the supports of the held edge
    view->SetDetailOverride(1);
    draw(details);
    view->SetDetailOverride(0);
    EXPECT_GT(count(details, DrawRecord::Text), k * k);
    EXPECT_EQ(count(details, DrawRecord::Polygon), k * k);

    // Inside the mesh every pixel is an outline or the element fill; the rows of nodes are lines.
    const QPoint low = Pixel(node(0, 0)), high = Pixel(node(k, k));
    int outline = 0, fill = 0, other = 0;
    for (int y = high.y() + 8; y < low.y() - 8; ++y)
        for (int x = low.x() + 8; x < high.x() - 8; ++x) {
            const COLORREF c = At(image, x, y);
            if (c == config.ElemPen)
                ++outline;
            else if (c == config.ElemBrush)
                ++fill;
            else
                ++other;
        }
    EXPECT_EQ(other, 0);
    EXPECT_GT(outline, 0);
    EXPECT_GT(fill, 0);
    const QPoint row = Pixel(node(30, 30));
    for (int x = row.x() - 20; x <= row.x() + 20; ++x) EXPECT_EQ(At(image, x, row.y()), config.ElemPen) << x;
    // Outside it, the background.
    EXPECT_EQ(At(image, low.x() - 20, low.y() + 20), kWhite);
}

TEST_F(ColorViewTest, PicksElementsAndNodesByPixel) {
    Open("placa.tkq");
    // Element 1 is (1 2 3), element 2 (1 3 4): their centroids are (2/3, 1/3) and (1/3, 2/3).
    EXPECT_EQ(view->PickElement(Expected(2.0 / 3, 1.0 / 3)), 1);
    EXPECT_EQ(view->PickElement(Expected(1.0 / 3, 2.0 / 3)), 2);
    EXPECT_EQ(view->PickElement(QPoint(5, 5)), -1);
    const QPoint n3 = Pixel(3);
    struct Case {
        QPoint offset;
        int node;
    } cases[] = {{{0, 0}, 3}, {{-10, -10}, 3}, {{9, 9}, 3}, {{10, 0}, -1}, {{0, 10}, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(view->PickNode(n3 + c.offset), c.node) << c.offset.x() << "," << c.offset.y();
}

// Element 1 of the fin is the 9-node square (0, 0)-(1, 1) with local order 1 2 3 8 13 12 11 6 and
// centre 7: the whole square is the element, including the corner triangle (6, 7, 1) that a polygon
// through the centre node would leave out.
TEST_F(ColorViewTest, NineNodeElementIsPickedAllOverItsSquare) {
    Open("qu9_conveccion.tkq");
    auto pixel = [&](double x, double y) { return view->GetViewport().WorldToClient(CPoint4(x, y, 0.0)); };
    EXPECT_EQ(view->PickElement(pixel(0.1, 0.3)), 1);
    EXPECT_EQ(view->PickElement(pixel(0.7, 0.2)), 1);
    EXPECT_EQ(view->PickElement(pixel(1.5, 0.9)), 2);
    EXPECT_EQ(view->PickElement(pixel(2.3, 0.5)), -1);
}

// The element a click names on the fitted view, after each of two zooms by the user's drag and at
// the deepest zoom (a hundredth of the mesh's half-extent), for the pixels round every vertex and every
// side's middle of every element's outline: the first element in number order whose outline holds
// the pixel, worked out here twice, from a region of the outline's pixels (how a click was always
// answered) and from a crossing count at the pixel nudged right and down (DrawTestSupport.h).
TEST_F(ColorViewTest, PicksAnswerAsTheOutlineOnEveryZoom) {
    for (const char* name : {"tri3_temperaturas.tkq", "qu8_flujo_lateral.tkq", "qu9_conveccion.tkq"}) {
        SCOPED_TRACE(name);
        Open(name);
        const FEM_Base& problem = *doc.problem;
        const CMatrixHandle c = problem.GetCoordinates();
        const double home = view->m_viewport.m_dScale;
        for (int level = 0; level <= 3; ++level) {
            SCOPED_TRACE(level);
            std::vector<QPolygon> outlines;
            for (int e = 0; e < problem.aElements.GetSize(); ++e) {
                QPolygon outline;
                const FEM_Element* element = problem.aElements.GetAt(e);
                for (int i : element->OutlineNodes()) {
                    const int node = element->Node(i);
                    outline << view->GetViewport().WorldToClient(CPoint4(c(node, 1), c(node, 2), 0.0));
                }
                outlines.push_back(outline);
            }
            std::vector<QRegion> regions;
            for (const QPolygon& outline : outlines) regions.emplace_back(outline, Qt::OddEvenFill);
            int tested = 0, inside = 0;
            for (const QPolygon& outline : outlines)
                for (int k = 0; k < outline.size(); ++k) {
                    const QPoint vertex = outline[k],
                                 middle = (outline[k] + outline[(k + 1) % outline.size()]) / 2;
                    for (const QPoint& at : {vertex, middle})
                        for (int dy = -2; dy <= 2; ++dy)
                            for (int dx = -2; dx <= 2; ++dx) {
                                const QPoint pixel = at + QPoint(dx, dy);
                                int byRegion = -1, byCrossings = -1;
                                for (size_t e = 0; e < outlines.size(); ++e) {
                                    if (byRegion < 0 && regions[e].contains(pixel))
                                        byRegion = static_cast<int>(e) + 1;
                                    if (byCrossings < 0 &&
                                        drawtest::NudgedCrossings(outlines[e], pixel.x(), pixel.y()))
                                        byCrossings = static_cast<int>(e) + 1;
                                }
                                ASSERT_EQ(byRegion, byCrossings) << pixel.x() << "," << pixel.y();
                                EXPECT_EQ(view->PickElement(pixel), byRegion)
                                    << pixel.x() << "," << pixel.y();
                                ++tested;
                                inside += byRegion > 0;
                            }
                }
            EXPECT_GT(inside, tested / 4);
            EXPECT_LT(inside, tested);
            // Towards the middle of element 1's first side, over half the view each way; the deepest
            // level zooms so until the zoom is refused.
            const QPoint towards = (outlines[0][0] + outlines[0][1]) / 2;
            const QPoint from = towards - QPoint(100, 75), to = towards + QPoint(100, 75);
            for (int zooms = 0; zooms < (level == 2 ? 40 : 1) && beeps == 0; ++zooms) {
                view->OnViewZoom();
                view->OnLButtonDown(from);
                view->OnMouseMove(Qt::LeftButton, Qt::NoModifier, to);
                view->OnLButtonUp(to);
            }
            EXPECT_EQ(beeps, level >= 2 ? 1 : 0);
        }
        // The half-view rectangle divides the half-extent by 1.5 after the first zoom: the deepest
        // is within 1.5 times the hundredth of the fitted half-extent.
        EXPECT_GE(view->m_viewport.m_dScale, 0.01 * home);
        EXPECT_LT(view->m_viewport.m_dScale, 0.015 * home);
        view->OnViewRestoreZoom();
        beeps = 0;
    }
}

TEST_F(ColorViewTest, ClickWithArmedPickHandsTheNumberToTheDocument) {
    Open("placa.tkq");
    view->ArmStiffnessPick();
    EXPECT_EQ(doc.mode, Mode::ElementStiffness);
    EXPECT_EQ(frame.status, "Seleccione un elemento de la malla");
    EXPECT_EQ(doc.updates, 1);
    view->OnLButtonDown(Expected(1.0 / 3, 2.0 / 3));
    view->OnLButtonDown(QPoint(3, 3));
    EXPECT_EQ(doc.picks, (std::vector<int>{2, -1}));
    EXPECT_EQ(doc.mode, Mode::ElementStiffness);  // the view never disarms after a click

    view->ArmLoadPick();
    doc.picks.clear();
    // Reaction picks nodes; the flow's conditions are taken as done so no question comes.
    for (int p = 1; p <= doc.problem->nPrescribed; ++p) doc.flow->SetNodeConditionDone(p);
    view->ArmReactionPick();
    EXPECT_EQ(frame.status, "Seleccione un nodo de la malla");
    view->OnLButtonDown(Pixel(4) + QPoint(3, -2));
    EXPECT_EQ(doc.picks, (std::vector<int>{4}));
    EXPECT_TRUE(boxes.asked().empty());
}

TEST_F(ColorViewTest, ZoomRefusesAPointAndZoomsToADraggedRectangle) {
    Open("placa.tkq");
    view->OnViewZoom();
    EXPECT_TRUE(view->IsZoomChecked());
    EXPECT_EQ(frame.status, "Seleccione el rectángulo de zoom");
    const QPoint a = Pixel(1);
    view->OnLButtonDown(a);
    view->OnLButtonUp(a);
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(view->IsZoomChecked());
    EXPECT_EQ(view->m_viewport.m_nMargin, 60);

    // Drag over the left half of the square: 90 x 180 pixels, world 0.5 x 1.
    const QPoint b = Expected(0.5, 1.0);
    view->OnLButtonDown(a);
    view->OnMouseMove(Qt::LeftButton, Qt::NoModifier, b);
    view->OnLButtonUp(b);
    EXPECT_FALSE(view->IsZoomChecked());
    EXPECT_EQ(view->m_viewport.m_nMargin, 0);
    // Without a margin the world height 1 fills the 300-pixel height about the centre (200, 150):
    // node 1 (0, 0), 0.25 left of the zoom centre (0.25, 0.5), is at (200 - 75, 300).
    EXPECT_NEAR(Pixel(1).x(), 125, 2);
    EXPECT_NEAR(Pixel(1).y(), 300, 2);
    Picture("colorview_zoomed");

    view->OnViewRestoreZoom();
    EXPECT_EQ(view->m_viewport.m_nMargin, 60);
    EXPECT_TRUE(Near(Pixel(1), Expected(0, 0)));
    EXPECT_TRUE(Near(Pixel(3), Expected(1, 1)));
}

// The rubber band is drawn inverting, so drawing the same outline twice leaves the picture as it was.
TEST_F(ColorViewTest, RubberBandInvertsAndErasesItsOutline) {
    Open("placa.tkq");
    guitest::Render(*view);
    const QImage before = view->Surface().Image();
    view->OnViewZoom();
    view->OnLButtonDown(QPoint(20, 20));
    view->OnMouseMove(Qt::LeftButton, Qt::NoModifier, QPoint(60, 50));
    const QImage banded = view->Surface().Image();
    EXPECT_EQ(At(banded, 40, 20), RGB(0, 0, 0));  // white background inverted on the top edge
    EXPECT_EQ(At(banded, 60, 35), RGB(0, 0, 0));  // right edge
    // Another button held: the band is erased and forgotten.
    view->OnMouseMove(Qt::LeftButton | Qt::RightButton, Qt::NoModifier, QPoint(70, 70));
    EXPECT_EQ(view->Surface().Image(), before);
    EXPECT_EQ(view->m_rcZoom, PixelRect{});
}

TEST_F(ColorViewTest, MouseMoveWritesWorldCoordinates) {
    Open("placa.tkq");
    view->OnMouseMove(Qt::NoButton, Qt::NoModifier, Expected(0.5, 0.25));
    EXPECT_EQ(frame.panes[1], "x: 0.50");
    EXPECT_EQ(frame.panes[2], "y: 0.25");
}

TEST_F(ColorViewTest, PickPopupPrefersTheNodeAndStaysOnScreen) {
    Open("placa.tkq");
    CPickTipDlg& tip = view->PickTip();
    tip.ShowPick(QPoint(10, 10), CPoint4(1.0, 1.0, 0.0), 3, 1);
    EXPECT_EQ(tip.GetDlgItemText(CPickTipDlg::kXTextId), "x:    1.00");
    EXPECT_EQ(tip.GetDlgItemText(CPickTipDlg::kPickTextId), "Nodo número: 3");
    tip.ShowPick(QPoint(10, 10), CPoint4(-0.5, 0.0, 0.0), -1, 2);
    EXPECT_EQ(tip.GetDlgItemText(CPickTipDlg::kYTextId), "y:    0.00");
    EXPECT_EQ(tip.GetDlgItemText(CPickTipDlg::kPickTextId), "Elemento número: 2");
    tip.ShowPick(QPoint(10, 10), CPoint4(), -1, -1);
    EXPECT_EQ(tip.GetDlgItemText(CPickTipDlg::kPickTextId), "");

    // Right button over node 3 (inside element 1): the popup names the node.
    view->OnRButtonDown(Pixel(3));
    EXPECT_TRUE(tip.isVisible());
    EXPECT_EQ(tip.m_nNode, 3);
    guitest::SavePng(guitest::Render(tip), "colorview_picktip");
    view->OnRButtonUp();
    EXPECT_FALSE(tip.isVisible());

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    tip.ShowPick(screen.bottomRight() - QPoint(2, 2), CPoint4(), -1, -1);
    tip.show();
    guitest::Settle();
    EXPECT_LE(tip.frameGeometry().right(), screen.right());
    EXPECT_LE(tip.frameGeometry().bottom(), screen.bottom());
    tip.hide();
}

TEST_F(ColorViewTest, ConditionCommandAsksAndCompletesTheElementPhases) {
    Open("placa.tkq");
    view->OnViewZoom();
    boxes.Answer(platform::IDNO);
    view->ArmConditionPick();
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_NE(boxes.texts()[0].find("No se han calculado o ensamblado"), std::string::npos);
    EXPECT_EQ(boxes.asked()[0].style & (platform::MB_YESNO | platform::MB_ICONQUESTION),
              platform::MB_YESNO | platform::MB_ICONQUESTION);
    EXPECT_FALSE(doc.flow->AllElementStiffnessDone());
    EXPECT_EQ(doc.mode, Mode::None);
    EXPECT_TRUE(view->IsZoomChecked());  // No changes no mode

    boxes.Answer(platform::IDYES);
    view->ArmConditionPick();
    EXPECT_TRUE(doc.flow->AllElementStiffnessDone());
    EXPECT_TRUE(doc.flow->AllElementLoadDone());
    EXPECT_FALSE(doc.flow->AllNodeConditionsDone());
    EXPECT_EQ(doc.mode, Mode::BoundaryCondition);
    EXPECT_FALSE(view->IsZoomChecked());
    EXPECT_EQ(frame.status, "Seleccione un nodo de la malla");
}

TEST_F(ColorViewTest, FluxCommandCompletesEveryPhaseBeforeIt) {
    Open("placa.tkq");
    boxes.Answer(platform::IDNO);
    view->ArmFluxPick();
    EXPECT_EQ(doc.mode, Mode::None);
    EXPECT_EQ(doc.flow->nSolved, 0);
    boxes.Answer(platform::IDYES);
    view->ArmFluxPick();
    ASSERT_EQ(boxes.texts().size(), 2u);
    EXPECT_EQ(boxes.texts()[1], "No se ha resuelto la estructura\nDesea resolverla ahora ?");
    EXPECT_TRUE(doc.flow->AllElementStiffnessDone());
    EXPECT_TRUE(doc.flow->AllNodeConditionsDone());
    EXPECT_EQ(doc.flow->nSolved, 1);
    EXPECT_EQ(doc.mode, Mode::Flux);

    // Everything imposed now: the solution command asks nothing and shows the solved system.
    view->DoSolveSystem();
    EXPECT_EQ(boxes.texts().size(), 2u);
    EXPECT_EQ(doc.mode, Mode::None);
    EXPECT_TRUE(doc.solutionShown);
    EXPECT_EQ(doc.solvedShown, 1);
    EXPECT_EQ(frame.status, "Para ayuda, Pulse F1");
}

TEST_F(ColorViewTest, SolveCommandRefusedLeavesTheFlow) {
    Open("placa.tkq");
    boxes.Answer(platform::IDNO);
    view->DoSolveSystem();
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_NE(boxes.texts()[0].find("No se han eliminado correctamente"), std::string::npos);
    EXPECT_EQ(doc.solvedShown, 0);
    EXPECT_FALSE(doc.flow->AllNodeConditionsDone());
}

// Side bands counted as the drawing calls they make: a band is one polyline (offset line) and
// k + 1 arrows, k = trunc(3 |d| / h), h = 0.1 x model size.
TEST_F(ColorViewTest, ThreeNodeLoadedSideDrawsTwoBands) {
    Open("qu8_flujo_lateral.tkq");
    ASSERT_EQ(doc.problem->nLoadedSides, 1);
    // The bar is 2 x 1: model size 2, h = 0.2; each half of the side is 0.5 long, k = trunc(7.5) = 7.
    EXPECT_DOUBLE_EQ(doc.modelSize, 2.0);
    QImage image(400, 300, QImage::Format_RGB32);
    CDrawContext dc(image);
    std::vector<DrawRecord> log;
    dc.SetRecorder(&log);
    view->DrawLoadedSide(dc, doc, 1);
    EXPECT_EQ(log.size(), 2u * (1 + 8));

    // Model size 0 draws nothing and stops after the first segment.
    log.clear();
    doc.modelSize = 0.0;
    view->DrawLoadedSide(dc, doc, 1);
    EXPECT_TRUE(log.empty());
}

// A side far longer than the model (a model size that does not fit the coordinates) keeps the
// number of arrows bounded: h = 0.1 and |d| = 1e5 would ask for 3 x 1e5 / 0.1 = 3e6 arrows.
TEST_F(ColorViewTest, SideBandFarOutsideTheModelStaysBounded) {
    Open("placa.tkq");
    QImage image(400, 300, QImage::Format_RGB32);
    CDrawContext dc(image);
    std::vector<DrawRecord> log;
    dc.SetRecorder(&log);
    doc.modelSize = 1.0;
    EXPECT_EQ(DrawSideBand(dc, view->GetViewport(), doc.GetModelSize(), CPoint4(0, 0, 0), CPoint4(1e5, 0, 0)),
              1);
    EXPECT_GT(log.size(), 1u);
    EXPECT_LE(log.size(), 1u + 1001u);
    log.clear();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(DrawSideBand(dc, view->GetViewport(), doc.GetModelSize(), CPoint4(0, 0, 0), CPoint4(inf, 0, 0)),
              0);
    EXPECT_TRUE(log.empty());
}

TEST_F(ColorViewTest, ThreeNodeConvectionSideDrawsTwoBandsInReverseOrder) {
    Open("qu9_conveccion.tkq");
    ASSERT_EQ(doc.problem->nConvSides, 1);
    QImage image(400, 300, QImage::Format_RGB32);
    CDrawContext dc(image);
    std::vector<DrawRecord> log;
    dc.SetRecorder(&log);
    view->DrawConvectionSide(dc, doc, 1);
    ASSERT_EQ(log.size(), 2u * (1 + 8));
    // Side 15 10 5 (x = 2, y from 1 to 0): the first band starts at node 5, the last table entry.
    EXPECT_EQ(log[0].points.front(), Pixel(5));
    EXPECT_EQ(log[0].pen.color, config.DistrLoadTan);
    Picture("colorview_convection");
}

// DrawArrow's teeth: from A = (0, 1) down to B = (0, 0), d = A - B = (0, 1), n = d x z = (1, 0):
// tips at A - d/4 + n/4 = (0.25, 0.75) and A - 3d/4 + n/4 = (0.25, 0.25), middle point (0, 0.5).
TEST_F(ColorViewTest, ArrowHasTwoTeethOnTheSideOfTheNormal) {
    Open("placa.tkq");
    QImage image(400, 300, QImage::Format_RGB32);
    CDrawContext dc(image);
    std::vector<DrawRecord> log;
    dc.SetRecorder(&log);
    const CViewport& vp = view->GetViewport();
    DrawArrow(dc, vp, CPoint4(0, 1, 0), CPoint4(0, 0, 0));
    ASSERT_EQ(log.size(), 1u);
    const std::vector<QPoint> expected = {
        vp.WorldToClient(CPoint4(0, 1, 0)), vp.WorldToClient(CPoint4(0.25, 0.75, 0)),
        vp.WorldToClient(CPoint4(0, 0.5, 0)), vp.WorldToClient(CPoint4(0.25, 0.25, 0)),
        vp.WorldToClient(CPoint4(0, 0, 0))};
    EXPECT_EQ(log[0].points, expected);
    log.clear();
    DrawArrow(dc, vp, CPoint4(0.31, 0.33, 0), CPoint4(0.31 + 1e-9, 0.33, 0));
    EXPECT_TRUE(log.empty());
}

TEST_F(ColorViewTest, PrintScalesThePictureOntoThePage) {
    Open("placa.tkq");
    // A page twice the view's size: node 1 at (110, 240) on screen is at (220, 480) on paper.
    QImage page(800, 600, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        CDrawContext dc(page);
        view->OnPrint(dc, PixelRect{0, 0, 800, 600});
    }
    guitest::SavePng(page, "colorview_print");
    const QPoint p = Pixel(1) * 2;
    EXPECT_EQ(FromQColor(page.pixelColor(p.x() + 1, p.y() + 1)), kNodeBlue);
}

TEST_F(ColorViewTest, ChangedColoursShowAfterTheNextUpdateOnly) {
    Open("placa.tkq");
    EXPECT_EQ(view->m_penDistrLoad.width, 1);
    config.NodeBrush = RGB(255, 128, 0);
    view->update();
    QImage image = Picture("colorview_old_colour");
    const QPoint p = Pixel(2);
    EXPECT_EQ(At(image, p.x(), p.y()), kNodeBlue);
    view->OnUpdate();
    EXPECT_EQ(view->m_penDistrLoad.width, 2);
    image = Picture("colorview_new_colour");
    EXPECT_EQ(At(image, p.x(), p.y()), RGB(255, 128, 0));
}

TEST_F(ColorViewTest, PrintsToAPdfPrinter) {
    Open("placa.tkq");
    QTemporaryDir dir;  // a copy of the suite may run beside this one
    const fs::path file = fs::path(dir.path().toStdString()) / "quorl-colorview-print.pdf";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(file.string()));
    view->PrintTo(printer);
    EXPECT_GT(fs::file_size(file), 0u);
}

// The print commands go through the program's print service: its dialogs answered here, the page
// going to a PDF file; a cancelled print dialog prints nothing.
class PdfPrinting : public platform::PrintService {
public:
    explicit PdfPrinting(fs::path file) : file_(std::move(file)) { platform::SetPrintService(this); }
    ~PdfPrinting() override { platform::SetPrintService(nullptr); }
    bool accept = true;
    int previewPages = 0;

protected:
    bool RunPrintDialog(QPrinter& printer, QWidget*) override {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(file_.string()));
        return accept;
    }
    void RunPreview(QPrinter& printer, QWidget* parent, const platform::PagePainter& paint) override {
        RunPrintDialog(printer, parent);
        previewPages += PrintTo(printer, paint) ? 1 : 0;
    }

private:
    fs::path file_;
};

TEST_F(ColorViewTest, PrintCommandsUseTheProgramsPrintService) {
    Open("placa.tkq");
    QTemporaryDir dir;  // a copy of the suite may run beside this one
    const fs::path file = fs::path(dir.path().toStdString()) / "quorl-colorview-service.pdf";
    PdfPrinting printing(file);
    printing.accept = false;
    view->OnFilePrint();
    EXPECT_FALSE(fs::exists(file));
    printing.accept = true;
    view->OnFilePrint();
    EXPECT_GT(fs::file_size(file), 0u);
    fs::remove(file);
    view->OnFilePrintPreview();
    EXPECT_EQ(printing.previewPages, 1);
    EXPECT_GT(fs::file_size(file), 0u);
    fs::remove(file);
}

}  // namespace

// --- Large meshes: the pick index and the outlines drawn on the core's threads -----------------------

// A square grid of n x n unit QU4 elements held on two opposite edges, written into folder.
fs::path WriteUnitGrid(const QTemporaryDir& folder, int n) {
    const fs::path file = fs::path(folder.path().toStdString()) / ("malla" + std::to_string(n) + ".tkq");
    std::ofstream(file, std::ios::binary)
        << testprojects::UnitGridProject(n, testprojects::OppositeEdgesHeld(n));
    return file;
}

// The grid's model alone, without the global matrix a pick never reads (a quick read in a debug build).
class ModelOnlyProblem : public FEM_Thermal {
public:
    explicit ModelOnlyProblem(const fs::path& file)
        : FEM_Thermal(CTaggedString(file.string()), FORMAT_MEF, GlobalMatrix::Skip) {}
};

// The first element (in number order) whose outline region holds the point, and the first node whose
// pick square does, found by looking at every one of them: the pick as it was before the index.
struct ScanOfEveryItem {
    std::vector<QPoint> corners;  // element e's at corners[starts[e - 1]] .. corners[starts[e] - 1]
    std::vector<size_t> starts{0};
    std::vector<QRect> boxes;
    std::vector<QPoint> nodes;
    ScanOfEveryItem(const CColorView& view, const FEM_Base& problem) {
        const CMatrixHandle c = problem.GetCoordinates();
        auto pixel = [&](int node) {
            return view.GetViewport().WorldToClient(CPoint4(c(node, 1), c(node, 2), 0.0));
        };
        for (int e = 1; e <= problem.nElements; ++e) {
            const FEM_Element* element = problem.aElements.GetAt(e - 1);
            int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
            for (int i : element->OutlineNodes()) {
                const QPoint p = pixel(element->Node(i));
                corners.push_back(p);
                left = std::min(left, p.x()), right = std::max(right, p.x());
                top = std::min(top, p.y()), bottom = std::max(bottom, p.y());
            }
            starts.push_back(corners.size());
            boxes.push_back(QRect(QPoint(left, top), QPoint(right, bottom)));
        }
        for (int n = 1; n <= problem.nNodes; ++n) nodes.push_back(pixel(n));
    }
    int Element(const QPoint& p) const {
        for (size_t e = 0; e < boxes.size(); ++e) {
            if (!boxes[e].contains(p))
                continue;
            const QPolygon polygon(
                QList<QPoint>(corners.begin() + static_cast<std::ptrdiff_t>(starts[e]),
                              corners.begin() + static_cast<std::ptrdiff_t>(starts[e + 1])));
            if (QRegion(polygon, Qt::OddEvenFill).contains(p))
                return static_cast<int>(e) + 1;
        }
        return -1;
    }
    int Node(const QPoint& p) const {
        for (size_t n = 0; n < nodes.size(); ++n)
            if (p.x() >= nodes[n].x() - 10 && p.x() < nodes[n].x() + 10 && p.y() >= nodes[n].y() - 10 &&
                p.y() < nodes[n].y() + 10)
                return static_cast<int>(n) + 1;
        return -1;
    }
};

// 640,000 elements: fitted whole, four or five share every pixel and the lowest number must win; zoomed
// in on a corner, the inside of an element, its sides and its corners; the margin hits nothing.
TEST_F(ColorViewTest, PickOnAnEightHundredGridFindsWhatAScanOfEveryElementFinds) {
    QTemporaryDir folder;
    doc.problem = std::make_unique<ModelOnlyProblem>(WriteUnitGrid(folder, 800));
    ASSERT_EQ(doc.problem->nError, 0);
    doc.flow = std::make_unique<CCalcFlow>(doc.problem->nElements, doc.problem->nPrescribed, nullptr);
    view->show();
    guitest::Settle();
    view->OnInitialUpdate();
    const struct {
        const char* name;
        CPoint4 low, high;
    } windows[] = {
        {"fitted", {}, {}}, {"corner", {0, 0, 0}, {4, 3, 0}}, {"middle", {397, 398, 0}, {409, 407, 0}}};
    for (const auto& w : windows) {
        SCOPED_TRACE(w.name);
        if (w.high.x > 0) {
            view->m_viewport.SetWorldBox(w.low, w.high);
            view->m_viewport.AttachClient(const_cast<CWindowSurface*>(&view->Surface()));
        }
        const ScanOfEveryItem scan(*view, *doc.problem);
        int hits = 0;
        for (int y = 3; y < 300; y += 47)
            for (int x = 5; x < 400; x += 53) {
                const QPoint p(x, y);
                const int element = scan.Element(p);
                hits += element > 0 ? 1 : 0;
                EXPECT_EQ(view->PickElement(p), element) << x << "," << y;
                EXPECT_EQ(view->PickNode(p), scan.Node(p)) << x << "," << y;
            }
        EXPECT_GT(hits, 10);
    }
    // Right on a node of the zoomed middle: four elements share the corner.
    const QPoint corner = view->GetViewport().WorldToClient(CPoint4(400, 400, 0));
    const ScanOfEveryItem scan(*view, *doc.problem);
    EXPECT_EQ(view->PickElement(corner), scan.Element(corner));
    EXPECT_EQ(view->PickNode(corner), 400 * 801 + 400 + 1);
}

// The outlines of a large mesh are drawn band by band on the core's threads: the picture is the one
// a single painter drawing every element in turn makes, pixel for pixel, on the 100 and 316 grids and
// on the examples shrunk below the level of detail, in the view at its size and at twice it.
TEST_F(ColorViewTest, OutlinesDrawnOnThreadsAreThoseOfOnePainter) {
    QTemporaryDir folder;
    std::vector<fs::path> files = {WriteUnitGrid(folder, 100), WriteUnitGrid(folder, 316)};
    for (const char* name : {"placa.tkq", "qu4_flujos.tkq", "qu8_flujo_lateral.tkq", "qu9_conveccion.tkq",
                             "tri3_temperaturas.tkq", "tri6_generacion.tkq"})
        files.push_back(fs::path(QUORL_EXAMPLES) / name);
    config.ElemPen = RGB(0, 0, 128);
    view->OnUpdate();
    for (const fs::path& file : files) {
        ASSERT_TRUE(doc.Open(file));
        for (const QSize size : {QSize(400, 300), QSize(800, 600), QSize(130, 130)}) {
            SCOPED_TRACE(file.filename().string() + " " + std::to_string(size.width()));
            view->resize(size);
            view->show();
            guitest::Settle();
            view->OnInitialUpdate();
            // The examples only fall below the level of detail in the smallest view.
            view->SetDetailOverride(-1);
            auto picture = [this](bool shared, int threads) {
                workers::SetThreadCount(threads);
                view->SetSharedDrawing(shared);
                view->OnUpdate();
                guitest::Render(*view);
                workers::SetThreadCount(0);
                view->SetSharedDrawing(true);
                return view->Surface().Image().copy();
            };
            const QImage onePainter = picture(false, 1);
            EXPECT_TRUE(picture(true, 8) == onePainter);
            EXPECT_TRUE(picture(true, 3) == onePainter);
            view->SetDetailOverride(0);
        }
    }
    guitest::SavePng(view->Surface().Image(), "colorview_outlines_on_threads");
}

// Above the level of detail the view lays out only the elements, nodes, supports, fluxes and side
// bands that reach the window or the part repainted: the picture is the one drawn walking every one
// of them, pixel for pixel. The grids zoomed on a held edge, on their middle and on a window cutting
// through elements; the examples (curved sides, heat generation, fluxes, loaded and convection
// sides) fitted, zoomed on a corner and on their middle; in the default fonts and in large ones
// whose numbers overflow their boxes far; a part of the window repainted after the whole.
TEST_F(ColorViewTest, DetailsLaidOutNearTheWindowAreThoseOfEveryElement) {
    QTemporaryDir folder;
    // One 8-node square whose lower mid-side node stands at (0.25, -0.25): the arc of that side
    // bulges to y = 0.25 - sqrt(0.3125) = -0.309, below every node.
    const fs::path bulge = fs::path(folder.path().toStdString()) / "bulge.tkq";
    std::ofstream(bulge, std::ios::binary) << testprojects::ProjectText(
        testprojects::GridMesh(
            kElemQu8, 1, 1, 1.0, 1.0,
            [](double x, double y) {
                return x == 0.5 && y == 0.0 ? testprojects::Point{0.25, -0.25} : testprojects::Point{x, y};
            }),
        {}, {{1, 0.0}});
    struct Picture {
        fs::path file;
        bool fractions;  // the windows in fractions of the mesh's box, else in world points
        std::vector<std::pair<CPoint4, CPoint4>> windows;  // an empty one: fitted
    };
    const std::pair<CPoint4, CPoint4> fitted{};
    std::vector<Picture> pictures = {
        {WriteUnitGrid(folder, 100), false, {{{0, 40, 0}, {9, 47, 0}}, {{46.5, 47.3, 0}, {53.2, 52.9, 0}}}},
        {WriteUnitGrid(folder, 316),
         false,
         {{{305.3, 2.1, 0}, {316, 9.7, 0}}, {{151.5, 152.5, 0}, {160.5, 159.5, 0}}}},
        // Only the band of the loaded side, far from its nodes; only the bulge of the curved side.
        {fs::path(QUORL_EXAMPLES) / "qu8_flujo_lateral.tkq", false, {{{2.1, 0.5, 0}, {2.2, 0.52, 0}}}},
        {bulge, false, {fitted, {{0.49, -0.309, 0}, {0.51, -0.3, 0}}}},
    };
    for (const char* name : {"placa.tkq", "qu4_flujos.tkq", "qu8_flujo_lateral.tkq", "qu9_conveccion.tkq",
                             "tri3_temperaturas.tkq", "tri6_generacion.tkq"})
        pictures.push_back({fs::path(QUORL_EXAMPLES) / name,
                            true,
                            {fitted, {{0, 0, 0}, {0.45, 0.4, 0}}, {{0.3, 0.35, 0}, {0.7, 0.6, 0}}}});
    config.DrawNosElem = config.DrawShowNodes = config.DrawNosNodes = config.DrawRecolcaments = 1;
    config.DrawForcesPunt = config.DrawForcesCostat = config.DrawForcesPes = config.DrawCostatsCorbs = 1;
    const FontDescription defaultElements = config.FontElements, defaultNodes = config.FontNodes;
    int compared = 0;
    for (const bool largeFonts : {false, true}) {
        config.FontElements = defaultElements;
        config.FontNodes = defaultNodes;
        if (largeFonts) {
            config.FontElements.height = -40;
            config.FontNodes.height = -32;
        }
        for (const Picture& picture : pictures) {
            ASSERT_TRUE(doc.Open(picture.file));
            view->show();
            guitest::Settle();
            view->OnInitialUpdate();
            const CPoint4 low = view->m_ptMeshMin, size = view->m_ptMeshMax - view->m_ptMeshMin;
            for (const auto& [a, b] : picture.windows) {
                SCOPED_TRACE(picture.file.filename().string() + (largeFonts ? " large" : "") + " window " +
                             std::to_string(a.x) + "," + std::to_string(a.y));
                view->OnViewRestoreZoom();
                if (a.x != b.x) {
                    const CPoint4 lo = picture.fractions ? low + CPoint4(a.x * size.x, a.y * size.y, 0) : a;
                    const CPoint4 hi = picture.fractions ? low + CPoint4(b.x * size.x, b.y * size.y, 0) : b;
                    view->m_viewport.SetWorldBox(lo, hi);
                    view->m_viewport.AttachClient(const_cast<CWindowSurface*>(&view->Surface()));
                }
                view->SetDetailOverride(1);
                const QImage walked = WholePicture(false);
                // Every window shows some of the mesh or its markers.
                const QImage rgb = walked.convertToFormat(QImage::Format_RGB32);
                int drawn = 0;
                for (int y = 0; y < rgb.height(); ++y)
                    for (int x = 0; x < rgb.width(); ++x) drawn += rgb.pixel(x, y) != QColor(Qt::white).rgb();
                EXPECT_GT(drawn, 100);
                EXPECT_TRUE(WholePicture(true) == walked);
                EXPECT_TRUE(PartPicture(true) == PartPicture(false));
                view->SetDetailOverride(0);
                ++compared;
                if (!picture.fractions)
                    guitest::SavePng(
                        walked, QString::fromStdString("colorview_details_" + picture.file.stem().string() +
                                                       "_" + std::to_string(compared)));
            }
        }
    }
    config.FontElements = defaultElements;
    config.FontNodes = defaultNodes;
}

// --- Elements smaller than a pixel on a large mesh: the outlines shown from their fine picture -----

namespace {

// A 400 x 400 grid of unit QU4 squares over [0, 400]^2 (160,000 elements) held at its first node,
// the nodes of its lattice passed through map; written into folder.
fs::path WriteSquareGrid(const QTemporaryDir& folder, const char* name,
                         const testprojects::Mapping& map = {}) {
    const fs::path file = fs::path(folder.path().toStdString()) / name;
    std::ofstream(file, std::ios::binary) << testprojects::ProjectText(
        testprojects::GridMesh(kElemQu4, 400, 400, 400.0, 400.0, map), {}, {{1, 0.0}});
    return file;
}

// The graded grid: a node of the lattice at (x, y) stands at (400 (x / 400)^4, 400 (y / 400)^4), so
// the squares grow from 1/64,000,000 of a unit in the corner (0, 0) to 3.96 units in the corner
// (400, 400): at 0.45 pixels per unit those are 1.8 pixels a side, and show their fill between
// their sides, where the squares of the opposite corner stay far below a pixel.
testprojects::Point Graded(double x, double y) {
    return {400.0 * std::pow(x / 400.0, 4), 400.0 * std::pow(y / 400.0, 4)};
}

void LoadModel(FakeMeshDocument& document, const fs::path& file) {
    document.problem = std::make_unique<ModelOnlyProblem>(file);
    ASSERT_EQ(document.problem->nError, 0) << document.problem->GetErrorText().Text();
    document.flow = std::make_unique<CCalcFlow>(document.problem->nElements, 1, nullptr);
}

// How many pixels of each colour the image has in box.
std::map<COLORREF, int> Colours(const QImage& image, const QRect& box) {
    std::map<COLORREF, int> colours;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) ++colours[At(image, x, y)];
    return colours;
}

constexpr COLORREF kPen = RGB(0, 0, 128);
constexpr COLORREF kFill = RGB(230, 230, 230);

}  // namespace

// The grid fitted into the 400 x 300 view is 180 pixels across: its corner nodes land on the pixels
// (110, 240) and (290, 60), and the lines between nodes 0.45 pixels apart light every pixel between
// them. Each change of what the outlines show (their colours, whether sides and fills are drawn, the
// background under them, another mesh of the same size and box, another document) shows at the next
// repaint; a repaint without a change leaves the picture as it was, without drawing the outlines.
TEST_F(ColorViewTest, SubPixelOutlinesShowEveryChangeAtTheNextRepaint) {
    QTemporaryDir folder;
    const fs::path uniform = WriteSquareGrid(folder, "uniforme.tkq");
    const fs::path graded = WriteSquareGrid(folder, "graduada.tkq", Graded);
    config.ElemPen = kPen;
    config.ElemBrush = kFill;
    config.DrawRecolcaments = 0;  // the support square would cover the grid's corner
    LoadModel(doc, uniform);
    view->show();
    guitest::Settle();
    view->OnInitialUpdate();
    view->OnUpdate();
    guitest::Render(*view);
    ASSERT_TRUE(view->ShowedOutlinesFine());
    ASSERT_EQ(view->FineOutlineDrawings(), 1);

    FakeMeshDocument other;
    LoadModel(other, uniform);
    auto repaint = [this] {
        const_cast<CWindowSurface&>(view->Surface()).Invalidate();
        guitest::Render(*view);
    };
    constexpr COLORREF kMixed = 0xffffffff;  // the graded grid: sides and fills
    const struct Case {
        const char* name;
        std::function<void()> change;
        COLORREF inside;  // what every pixel inside the grid shows
    } cases[] = {
        {"pen colour", [&] { config.ElemPen = RGB(160, 0, 0), view->OnUpdate(); }, RGB(160, 0, 0)},
        {"sides off", [&] { view->m_penElem.style = PS_NULL, repaint(); }, kFill},
        {"fill colour, sides off",
         [&] {
             config.ElemBrush = RGB(0, 150, 0);
             view->OnUpdate();
             view->m_penElem.style = PS_NULL;
             repaint();
         },
         RGB(0, 150, 0)},
        {"nothing drawn", [&] { view->m_brElem = DrawBrush::Null(), repaint(); }, kWhite},
        {"background, sides and fill back", [&] { config.Background = RGB(255, 255, 200), view->OnUpdate(); },
         RGB(160, 0, 0)},
        {"graded grid", [&] { LoadModel(doc, graded), view->OnInitialUpdate(); }, kMixed},
        {"uniform grid in another document",
         [&] {
             view->SetDocument(&other);
             view->OnInitialUpdate();
         },
         RGB(160, 0, 0)},
        {"back to the graded grid's document",
         [&] {
             view->SetDocument(&doc);
             view->OnInitialUpdate();
         },
         kMixed},
    };
    const QRect inside(112, 62, 177, 177);  // the grid less a pixel and the pixel of its edge
    // Squares below a unit (the fine picture's pixel, 0.45 of the view's) in the lower left, from 1.07
    // to 1.78 pixels in the upper right.
    const QRect lowerLeft(112, 212, 26, 26), upperRight(200, 62, 89, 88);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int drawings = view->FineOutlineDrawings();
        c.change();
        guitest::Render(*view);
        const QImage image = view->Surface().Image().copy();
        EXPECT_TRUE(view->ShowedOutlinesFine());
        EXPECT_EQ(view->FineOutlineDrawings(), drawings + 1);
        EXPECT_EQ(At(image, 50, 150), config.Background);
        EXPECT_EQ(At(image, 300, 250), config.Background);
        if (c.inside != kMixed) {
            EXPECT_EQ(Colours(image, inside),
                      (std::map<COLORREF, int>{{c.inside, inside.width() * inside.height()}}));
        } else {
            // The graded grid's small squares light every pixel with their sides; its large ones
            // show their fill between them.
            const auto low = Colours(image, lowerLeft), high = Colours(image, upperRight);
            EXPECT_EQ(low,
                      (std::map<COLORREF, int>{{config.ElemPen, lowerLeft.width() * lowerLeft.height()}}));
            ASSERT_EQ(high.size(), 2u);
            EXPECT_GT(high.at(config.ElemBrush), upperRight.width() * upperRight.height() / 100);
        }
        repaint();
        EXPECT_EQ(view->FineOutlineDrawings(), drawings + 1);
        EXPECT_TRUE(view->Surface().Image() == image);
    }
    guitest::SavePng(view->Surface().Image(), "colorview_fine_graded");
    view->SetDocument(&doc);
}

// The fine picture against the outlines drawn one by one, in views where the grid's squares are
// smaller than a pixel: fitted into the view at two sizes, and zoomed so that the grid runs out of
// the window at its top. Where the grid lies, worked out from the viewport's fit: s pixels per unit
// about the window's centre, with the world box's centre on the client area's centre. Inside the
// grid both pictures light every pixel in the pen's colour, outside they show the background, and
// they differ only in the pixel rows and columns along the grid's edge.
TEST_F(ColorViewTest, SubPixelOutlinesShowWhatDrawingEveryElementShows) {
    QTemporaryDir folder;
    LoadModel(doc, WriteSquareGrid(folder, "uniforme.tkq"));
    config.ElemPen = kPen;
    config.ElemBrush = kFill;
    config.DrawRecolcaments = 0;  // the support square would cover the grid's corner
    const struct Case {
        QSize size;
        CPoint4 low, high;  // the zoom window (none: fitted)
        double scale;       // pixels per unit
    } cases[] = {
        {{400, 300}, {}, {}, 180.0 / 400},
        {{600, 450}, {}, {}, 330.0 / 400},
        {{400, 300}, {100, 50, 0}, {350, 300, 0}, 180.0 / 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size.width()) + (c.high.x > 0 ? " zoomed" : " fitted"));
        view->resize(c.size);
        view->show();
        guitest::Settle();
        view->OnInitialUpdate();
        CPoint4 centre(200, 200, 0);
        if (c.high.x > 0) {
            view->m_viewport.SetWorldBox(c.low, c.high);
            view->m_viewport.AttachClient(const_cast<CWindowSurface*>(&view->Surface()));
            centre = (c.low + c.high) / 2.0;
        }
        auto picture = [this](bool shared) {
            view->SetSharedDrawing(shared);
            view->OnUpdate();
            guitest::Render(*view);
            view->SetSharedDrawing(true);
            return view->Surface().Image().copy();
        };
        const QImage direct = picture(false);
        EXPECT_FALSE(view->ShowedOutlinesFine());
        const QImage fine = picture(true);
        EXPECT_TRUE(view->ShowedOutlinesFine());
        // A part of the window repainted shows there what the whole showed.
        const_cast<CWindowSurface&>(view->Surface()).Invalidate(PixelRect{90, 70, 260, 190});
        view->repaint();
        EXPECT_TRUE(view->ShowedOutlinesFine());
        EXPECT_TRUE(view->Surface().Image() == fine);
        guitest::SavePng(fine, QString("colorview_fine_%1_%2").arg(c.size.width()).arg(c.high.x > 0));
        auto pixel = [&](double x, double y) {
            return QPointF(c.size.width() / 2 + (x - centre.x) * c.scale,
                           c.size.height() / 2 - (y - centre.y) * c.scale);
        };
        const QRectF grid(pixel(0, 400), pixel(400, 0));
        int edge = 0;
        for (int y = 0; y < c.size.height(); ++y)
            for (int x = 0; x < c.size.width(); ++x) {
                const bool in = x >= grid.left() + 1.5 && x <= grid.right() - 1.5 && y >= grid.top() + 1.5 &&
                                y <= grid.bottom() - 1.5;
                const bool out = x < grid.left() - 1.5 || x > grid.right() + 1.5 || y < grid.top() - 1.5 ||
                                 y > grid.bottom() + 1.5;
                if (in || out) {
                    const COLORREF want = in ? kPen : kWhite;
                    ASSERT_EQ(At(direct, x, y), want) << x << ", " << y;
                    ASSERT_EQ(At(fine, x, y), want) << x << ", " << y;
                } else {
                    edge += At(direct, x, y) != At(fine, x, y);
                }
            }
        // The edge's pixels are a few rows and columns; only some of them differ.
        EXPECT_LT(edge, 2 * (c.size.width() + c.size.height()));
    }
}

// The 316 grid fitted into the 400 x 300 view puts its nodes 0.57 pixels apart: the 317 supports of
// each held edge fall on the 181 pixel rows from 60 to 240, and a support on the pixel of the one
// drawn just before it paints nothing new. Each pixel's support is drawn once, and the picture is the
// one drawn with every support.
TEST_F(ColorViewTest, SupportsSharingAPixelAreDrawnOnce) {
    QTemporaryDir folder;
    doc.problem = std::make_unique<ModelOnlyProblem>(WriteUnitGrid(folder, 316));
    ASSERT_EQ(doc.problem->nError, 0);
    doc.flow = std::make_unique<CCalcFlow>(doc.problem->nElements, doc.problem->nPrescribed, nullptr);
    config.ElemPen = kPen;
    view->show();
    guitest::Settle();
    view->OnInitialUpdate();
    view->OnUpdate();
    auto draw = [this](bool shared, int& rectangles) {
        std::vector<DrawRecord> log;
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(QColor(255, 255, 255));
        view->SetSharedDrawing(shared);
        {
            CDrawContext dc(image);
            dc.SetRecorder(&log);
            view->OnDraw(dc);
        }
        view->SetSharedDrawing(true);
        rectangles = static_cast<int>(std::count_if(
            log.begin(), log.end(), [](const DrawRecord& r) { return r.kind == DrawRecord::Rectangle; }));
        return image;
    };
    int once = 0, every = 0;
    const QImage shared = draw(true, once), walked = draw(false, every);
    EXPECT_EQ(every, 2 * 317);
    EXPECT_EQ(once, 2 * 181);
    EXPECT_TRUE(shared == walked);
}

// Zoomed on a part of a large mesh whose elements are still too small for their details (3 to 9
// pixels), the view lays out only the outlines that reach the window or the part repainted: the
// picture is the one drawn with every element, pixel for pixel. Windows in the middle of the grids,
// across their edges and corners, and cutting through elements.
TEST_F(ColorViewTest, OutlinesOfAZoomedLargeMeshAreThoseOfEveryElement) {
    QTemporaryDir folder;
    const struct Grid {
        int n;
        std::vector<std::pair<CPoint4, CPoint4>> windows;
    } grids[] = {
        {316,
         {{{100, 100, 0}, {190, 160, 0}},
          {{290, 150, 0}, {330, 180, 0}},
          {{-10, -10, 0}, {50, 30, 0}},
          {{150.3, 20.7, 0}, {221.9, 70.1, 0}}}},
        {100, {{{40, 40, 0}, {70, 60, 0}}, {{85.5, 90.2, 0}, {110.5, 106.9, 0}}}},
    };
    config.ElemPen = kPen;
    config.ElemBrush = kFill;
    for (const Grid& grid : grids) {
        doc.problem = std::make_unique<ModelOnlyProblem>(WriteUnitGrid(folder, grid.n));
        ASSERT_EQ(doc.problem->nError, 0);
        doc.flow = std::make_unique<CCalcFlow>(doc.problem->nElements, doc.problem->nPrescribed, nullptr);
        view->show();
        guitest::Settle();
        view->OnInitialUpdate();
        for (const auto& [low, high] : grid.windows) {
            SCOPED_TRACE(std::to_string(grid.n) + " window " + std::to_string(low.x) + "," +
                         std::to_string(low.y));
            view->m_viewport.SetWorldBox(low, high);
            view->m_viewport.AttachClient(const_cast<CWindowSurface*>(&view->Surface()));
            EXPECT_FALSE(view->ShowsElementDetails());
            const QImage walked = WholePicture(false);
            EXPECT_GT(Colours(walked, walked.rect())[kPen], 1000);
            EXPECT_TRUE(WholePicture(true) == walked);
            EXPECT_TRUE(PartPicture(true) == PartPicture(false));
        }
        view->OnViewRestoreZoom();
    }
    guitest::SavePng(view->Surface().Image(), "colorview_zoomed_outlines");
}
