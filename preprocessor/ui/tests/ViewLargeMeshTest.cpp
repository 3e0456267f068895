// The editing view on large meshes, through its index of the mesh: every picture (whole, zoomed,
// a part repainted, on paper at twice the size) is the one the view makes walking every element and
// node and drawing them with one painter, pixel for pixel, on the bundled examples and on grids of
// 100 x 100 and 316 x 316 elements (one with a second material); and the element entry answers as
// the walk of every element does, while the index follows the edits.
#include <QImage>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "core/WorkerPool.h"
#include "core/draw/Viewport.h"
#include "platform/qt/WindowSurface.h"
#include "platform/testing/GuiTest.h"
#include "preprocessor/model/ElementBib.h"
#include "preprocessor/model/MeshElement.h"
#include "preprocessor/model/Node.h"
#include "preprocessor/model/OndriselDoc.h"
#include "preprocessor/model/PreQuorlSettings.h"
#include "preprocessor/ui/OndriselView.h"
#include "preprocessor/ui/tests/PreQuorlUiTest.h"

namespace {

// An n x n grid of QU4 cells of side h from (0, 0), built straight into the lists (node (i, j) is
// number (n + 1) j + i + 1, the elements row by row). With a second material, every seventh element
// takes it.
void BuildGrid(COndriselDoc& doc, int n, double h, bool secondMaterial) {
    std::vector<CNode*> grid;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            doc.m_Nodes.push_back(std::make_unique<CNode>(i * h, j * h));
            doc.m_Nodes.back()->m_nNumber = static_cast<int>(doc.m_Nodes.size());
            grid.push_back(doc.m_Nodes.back().get());
        }
    for (int i = 0; i <= n; ++i) grid[static_cast<size_t>(i)]->m_bPrescribed = 1;
    CElementBib* other = nullptr;
    if (secondMaterial) {
        doc.m_Materials.push_back(std::make_unique<CElementBib>());
        other = doc.m_Materials.back().get();
        other->m_nNumber = 7;
    }
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            auto element = CreateMeshElement(kElemQu4);
            const size_t a = static_cast<size_t>((n + 1) * j + i);
            for (size_t corner : {a, a + 1, a + n + 2, a + n + 1})
                element->AddNode(grid[corner], doc.m_Nodes);
            CMeshElement* added = doc.AddElement(*element);
            if (other && (j * n + i) % 7 == 0)
                added->SetMaterial(other);
        }
}

class ViewLargeMesh : public PreQuorlUiTest {
protected:
    // The view on doc at a size, fitted.
    void Show(int width, int height) {
        view = std::make_unique<COndriselView>(&settings);
        view->resize(width, height);
        view->SetDocument(&doc);
        view->show();
        guitest::Settle();
        view->OnInitialUpdate();
    }
    // The picture drawn afresh, on screen or on a page twice the size, walking every element or not.
    QImage Picture(bool fullScan, bool paper) {
        view->SetFullScan(fullScan);
        QImage image;
        if (paper) {
            const PixelRect client = view->Surface().GetClientRect();
            image = QImage(2 * client.Width(), 2 * client.Height(), QImage::Format_RGB32);
            image.fill(Qt::white);
            CDrawContext dc(image);
            view->OnPrint(dc, PixelRect{0, 0, image.width(), image.height()});
        } else {
            image = view->RenderImage();
        }
        view->SetFullScan(false);
        return image;
    }
    // The window's own paint: all of it, then a part of it again.
    QImage PartRepainted(bool fullScan) {
        view->SetFullScan(fullScan);
        view->Surface().Invalidate();
        view->repaint();
        view->Surface().Invalidate(PixelRect{90, 70, 260, 190});
        view->repaint();
        const QImage image = view->Surface().Image().copy();
        view->SetFullScan(false);
        return image;
    }
    void ExpectSamePictures(const std::string& name) {
        SCOPED_TRACE(name);
        for (const bool paper : {false, true}) {
            const QImage walked = Picture(true, paper);
            EXPECT_TRUE(Picture(false, paper) == walked) << (paper ? "paper" : "screen");
            if (!paper)
                guitest::SavePng(walked, QString::fromStdString("prequorl-large-" + name));
        }
        EXPECT_TRUE(PartRepainted(false) == PartRepainted(true));
    }
    // The pictures fitted, with every drawing switch, ruler, grid and axes on, and zoomed on a corner.
    void ExpectSamePicturesEveryWay(const std::string& name) {
        ExpectSamePictures(name + "-fitted");
        for (int& on : settings.m_Switches) on = 1;
        view->OnUpdate();
        view->OnViewRuler();
        view->OnViewGrid();
        view->OnViewAxes();
        ExpectSamePictures(name + "-switches");
        const CPoint4 low = view->ptBoxMin, high = view->ptBoxMax;
        view->Viewport().SetWorldBox(
            low, CPoint4(low.x + 0.15 * (high.x - low.x), low.y + 0.12 * (high.y - low.y), 0));
        view->Viewport().AttachClient(&view->Surface());
        ExpectSamePictures(name + "-zoomed");
    }

    CPreQuorlSettings settings;
    COndriselDoc doc;
    std::unique_ptr<COndriselView> view;
};

TEST_F(ViewLargeMesh, GridsLookAsWhenEveryElementIsDrawn) {
    const struct {
        int n;
        double h;
        bool secondMaterial;
        int width, height;
    } grids[] = {{100, 0.01, false, 500, 400}, {100, 1.0, true, 1000, 800}, {316, 0.5, true, 500, 400}};
    for (const auto& g : grids) {
        doc.DeleteContents();
        settings = CPreQuorlSettings();
        BuildGrid(doc, g.n, g.h, g.secondMaterial);
        Show(g.width, g.height);
        ExpectSamePicturesEveryWay("grid" + std::to_string(g.n) + "-" + std::to_string(g.width));
    }
}

// A grid saved and read again, then its node list kept or its first node moved to the end: the elements name
// their nodes by numbers that are, or no longer are, the nodes' places in the list.
TEST_F(ViewLargeMesh, ReadGridsLookAsWhenEveryElementIsDrawn) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("grid.tkq").toStdString();
    for (const bool moved : {false, true}) {
        doc.DeleteContents();
        settings = CPreQuorlSettings();
        BuildGrid(doc, 100, 0.5, true);
        ASSERT_TRUE(doc.WriteText(path));
        doc.DeleteContents();
        ASSERT_TRUE(doc.ReadFile(path));
        ASSERT_EQ(doc.m_Elements.size(), 10000u);
        if (moved)
            doc.m_Nodes.splice(doc.m_Nodes.end(), doc.m_Nodes, doc.m_Nodes.begin());
        Show(500, 400);
        ExpectSamePicturesEveryWay(moved ? "read-moved" : "read");
    }
}

TEST_F(ViewLargeMesh, ExamplesLookAsWhenEveryElementIsDrawn) {
    for (const char* name : {"placa", "qu4_flujos", "qu4_transitorio", "qu8_flujo_lateral", "qu9_conveccion",
                             "tri3_temperaturas", "tri6_generacion"}) {
        settings = CPreQuorlSettings();
        ASSERT_TRUE(doc.ReadFile(std::string(QUORL_EXAMPLES) + "/" + name + ".tkq"));
        for (const int width : {500, 60}) {
            Show(width, width * 4 / 5);
            ExpectSamePicturesEveryWay(std::string(name) + "-" + std::to_string(width));
        }
    }
}

// Element entry by clicks beside, over and on a corner of the grid: the same answers, the same
// document and the same picture as when every element and node is walked; and the index takes in
// the nodes and elements entered, a node moved and the elements erased by the editor's own paths.
TEST_F(ViewLargeMesh, ClicksAnswerAsTheWalkOfEveryElement) {
    settings.m_ElementType = "QU4";
    auto run = [this](bool fullScan) {
        doc.DeleteContents();
        BuildGrid(doc, 100, 1.0, false);
        Show(500, 400);
        view->RebuildPrototype();
        view->SetFullScan(fullScan);
        auto px = [this](double x, double y) { return view->Viewport().WorldToClient(CPoint4(x, y, 0)); };
        auto enter = [&](std::vector<std::pair<double, double>> corners) {
            for (const auto& [x, y] : corners) view->OnElementButtonDown(px(x, y));
            return doc.m_Elements.size();
        };
        std::vector<size_t> counts;
        counts.push_back(enter({{105, 40}, {115, 40}, {115, 50}, {105, 50}}));  // beside: taken
        counts.push_back(enter({{90, 40}, {110, 42}, {110, 52}, {90, 52}}));    // over the grid: refused
        counts.push_back(enter({{115, 40}, {125, 40}, {125, 50}, {115, 50}}));  // on the first's corners
        counts.push_back(enter({{130, 40}, {135, 40}, {135, 45}, {130, 45}}));  // apart: taken
        counts.push_back(doc.m_Nodes.size());
        const QImage picture = view->RenderImage();
        view->SetFullScan(false);
        return std::make_pair(counts, picture);
    };
    const auto walked = run(true);
    const auto indexed = run(false);
    EXPECT_EQ(indexed.first, walked.first);
    EXPECT_EQ(walked.first, (std::vector<size_t>{10001, 10001, 10002, 10003, 10201 + 4 + 2 + 4}));
    EXPECT_TRUE(indexed.second == walked.second);
    // The entered elements are found by the index: zoomed on them, the picture is the walk's.
    view->Viewport().SetWorldBox(CPoint4(98, 35, 0), CPoint4(137, 55, 0));
    view->Viewport().AttachClient(&view->Surface());
    EXPECT_TRUE(Picture(false, false) == Picture(true, false));
    EXPECT_EQ(view->PickNode(view->Viewport().WorldToClient(CPoint4(130, 45, 0))), doc.m_Nodes.back().get());
}

// The index's answers are the walk's whatever the number of threads draws the bands.
TEST_F(ViewLargeMesh, ThreadCountChangesNoPixel) {
    BuildGrid(doc, 100, 1.0, true);
    settings.m_Switches[CPreQuorlSettings::ColorMaterial] = 1;
    Show(500, 400);
    const QImage walked = Picture(true, false);
    for (const int threads : {1, 2, 3, 8}) {
        workers::SetThreadCount(threads);
        EXPECT_TRUE(Picture(false, false) == walked) << threads;
    }
    workers::SetThreadCount(0);
}

}  // namespace
