// The editing view on large meshes, through its index of the mesh: every picture (whole, zoomed,
// a part repainted, on paper at twice the size) is the one the view makes walking every element and
// node and drawing them with one painter, pixel for pixel, on the bundled examples and on grids of
// 100 x 100 and 316 x 316 elements (one with a second material); and the element entry answers as
// the walk of every element does, while the index follows the edits.
#include <QImage>
#include <QTemporaryDir>
#include <cstdlib>
#include <functional>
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
#include "preprocessor/ui/ViewLoadTools.h"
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

// A mesh whose elements are smaller than a pixel on the mean, in a view of 200 x 160: the 100 x 100
// grid of cells of 0.3 on (0, 0)-(30, 30), its every seventh element of material 7, beside two
// squares of side 100 on (100, 0)-(300, 100), the second of material 7 too (the others have the
// document's first material). At 0.4 pixels per unit the grid's cells are 0.12 pixels wide and the
// squares 40.
class ViewFineMesh : public ViewLargeMesh {
protected:
    void SetUp() override {
        ViewLargeMesh::SetUp();
        Build();
    }
    void Build() {
        doc.DeleteContents();
        squares.clear();
        settings = CPreQuorlSettings();
        settings.m_Colours[CPreQuorlSettings::BackGround] = RGB(255, 255, 255);
        settings.m_Colours[CPreQuorlSettings::ElementBrush] = RGB(0, 0, 200);
        settings.m_Colours[CPreQuorlSettings::ElementPen] = RGB(200, 0, 0);
        settings.m_ElementType = "QU4";
        BuildGrid(doc, 100, 0.3, true);
        material = doc.m_Materials.back().get();
        std::vector<CNode*> corners;
        for (const double y : {0.0, 100.0})
            for (const double x : {100.0, 200.0, 300.0}) {
                doc.m_Nodes.push_back(std::make_unique<CNode>(x, y));
                doc.m_Nodes.back()->m_nNumber = static_cast<int>(doc.m_Nodes.size());
                corners.push_back(doc.m_Nodes.back().get());
            }
        for (const size_t a : {size_t{0}, size_t{1}}) {
            auto element = CreateMeshElement(kElemQu4);
            for (const size_t corner : {a, a + 1, a + 4, a + 3})
                element->AddNode(corners[corner], doc.m_Nodes);
            CMeshElement* added = doc.AddElement(*element);
            if (a == 1)
                added->SetMaterial(material);
            squares.push_back(added);
        }
        Show(200, 160);
        view->RebuildPrototype();
    }
    QPoint Pixel(double x, double y) const { return view->Viewport().WorldToClient(CPoint4(x, y, 0)); }
    // The window's own paint of all of it.
    QImage Repainted() {
        view->Surface().Invalidate();
        view->repaint();
        return view->Surface().Image().copy();
    }
    // What each pixel must show, worked out from where the corners of the grid and the squares land:
    // inside a square (more than a pixel from its sides) its fill, inside the grid the outline colour
    // (its outlines are far closer than a pixel), more than a pixel off the mesh the background; none
    // (0) within a pixel of a side.
    QRgb Expected(int x, int y, bool byMaterial) const {
        const QPoint g0 = Pixel(0, 0), g1 = Pixel(30, 30), s0 = Pixel(100, 0), s1 = Pixel(200, 100),
                     s2 = Pixel(300, 100);
        auto colourOf = [&](const CMeshElement& square) {
            const COLORREF c = square.GetMaterial()->GetColor();
            return byMaterial ? qRgb(GetRValue(c), GetGValue(c), GetBValue(c)) : qRgb(0, 0, 200);
        };
        auto within = [&](const QPoint& low, const QPoint& high, int inset) {
            return x >= low.x() + inset && x <= high.x() - inset && y >= high.y() + inset &&
                   y <= low.y() - inset;
        };
        if (within(g0, g1, 2))
            return qRgb(200, 0, 0);
        if (within(s0, s1, 2))
            return colourOf(*squares[0]);
        if (within(QPoint(s1.x(), s0.y()), s2, 2))
            return colourOf(*squares[1]);
        if (!within(g0, g1, -1) && !within(s0, s2, -1))
            return qRgb(255, 255, 255);
        return 0;
    }

    CElementBib* material = nullptr;
    std::vector<CMeshElement*> squares;
};

// The fine picture shows what drawing every element shows: each pixel away from the sides as worked
// out from the corners, in both colourings, and the lit area the same to within a pixel; a part
// repainted from the picture is the whole picture's; zoomed in, the view draws its elements itself.
TEST_F(ViewFineMesh, TheFinePictureShowsWhatDrawingEveryElementShows) {
    for (const bool byMaterial : {false, true}) {
        SCOPED_TRACE(byMaterial ? "by material" : "one colour");
        settings.m_Switches[CPreQuorlSettings::ColorMaterial] = byMaterial ? 1 : 0;
        view->OnUpdate();
        const QImage direct = Picture(true, false);
        EXPECT_FALSE(view->ShowedFine());
        const QImage fine = view->RenderImage();
        ASSERT_TRUE(view->ShowedFine());
        guitest::SavePng(fine, byMaterial ? "prequorl-fine-material" : "prequorl-fine");
        int checked = 0;
        QRect directLit, fineLit;
        for (int y = 0; y < fine.height(); ++y)
            for (int x = 0; x < fine.width(); ++x) {
                if (direct.pixel(x, y) != qRgb(255, 255, 255))
                    directLit |= QRect(x, y, 1, 1);
                if (fine.pixel(x, y) != qRgb(255, 255, 255))
                    fineLit |= QRect(x, y, 1, 1);
                const QRgb want = Expected(x, y, byMaterial);
                if (want == 0)
                    continue;
                ++checked;
                ASSERT_EQ(direct.pixel(x, y), want) << "direct " << x << ", " << y;
                ASSERT_EQ(fine.pixel(x, y), want) << "fine " << x << ", " << y;
            }
        EXPECT_GT(checked, 200 * 160 * 3 / 4);
        EXPECT_LE(std::abs(directLit.left() - fineLit.left()), 1);
        EXPECT_LE(std::abs(directLit.top() - fineLit.top()), 1);
        EXPECT_LE(std::abs(directLit.right() - fineLit.right()), 1);
        EXPECT_LE(std::abs(directLit.bottom() - fineLit.bottom()), 1);

        // A part of the window repainted, once the picture is drawn, takes it from the picture.
        EXPECT_TRUE(Repainted() == fine);
        view->Surface().Invalidate(PixelRect{30, 20, 110, 90});
        view->Surface().Invalidate(PixelRect{150, 100, 190, 150});
        view->repaint();
        EXPECT_TRUE(view->ShowedFine());
        EXPECT_TRUE(view->Surface().Image() == fine);
    }
    view->Viewport().SetWorldBox(CPoint4(0, 0, 0), CPoint4(30, 24, 0));
    view->Viewport().AttachClient(&view->Surface());
    const QImage zoomed = Picture(false, false);
    EXPECT_FALSE(view->ShowedFine());
    EXPECT_TRUE(zoomed == Picture(true, false));
}

// Every change to what the element layer shows, by the paths the program takes, shows at the next
// repaint of a view whose elements are smaller than a pixel: the picture differs from before, and is
// that of a view which had never drawn a fine picture of the mesh.
TEST_F(ViewFineMesh, EveryChangeShowsAtTheNextRepaint) {
    using S = CPreQuorlSettings;
    const struct {
        const char* name;
        std::function<void()> change;
        int elementsGained = 0;
        bool byMaterial = true;
    } cases[] = {
        {"element colour",
         [&] {
             settings.m_Colours[S::ElementBrush] = RGB(0, 160, 0);
             view->OnUpdate();
         },
         0, false},
        {"outline colour",
         [&] {
             settings.m_Colours[S::ElementPen] = RGB(90, 90, 0);
             view->OnUpdate();
         }},
        {"colouring by material", [&] { settings.m_Switches[S::ColorMaterial] = 1; }, 0, false},
        {"material's colour", [&] { material->m_nNumber = 3; }},
        {"element's material",
         [&] {
             squares[0]->SetMaterial(material);
             doc.SetModifiedFlag(true);
         }},
        {"node moved by the view",
         [&] {
             view->OnNodeButtonDown(Pixel(200, 100));
             ASSERT_TRUE(view->PickedNode());
             view->OnNodeButtonDown(Pixel(200, 100) + QPoint(8, 0));
         }},
        {"node moved by the document",
         [&] {
             squares[0]->GetNode(3)->m_dY = 70.0;
             doc.SetModifiedFlag(true);
         }},
        {"element entered",
         [&] {
             for (const auto& [x, y] : {std::pair{55.0, 40.0}, {85.0, 40.0}, {85.0, 75.0}, {55.0, 75.0}})
                 view->OnElementButtonDown(Pixel(x, y));
         },
         1},
        {"element erased", [&] { view->LoadTools().EraseAt(Pixel(250, 50)); }, -1},
        {"new document",
         [&] {
             doc.DeleteContents();
             BuildGrid(doc, 200, 0.4, false);
             view->OnInitialUpdate();
         },
         200 * 200 - 100 * 100 - 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        settings.m_Switches[S::ColorMaterial] = c.byMaterial ? 1 : 0;
        const QImage before = Repainted();
        ASSERT_TRUE(view->ShowedFine());
        const size_t elements = doc.m_Elements.size();
        c.change();
        const QImage after = Repainted();
        ASSERT_TRUE(view->ShowedFine());
        EXPECT_FALSE(after == before);
        view->SetDocument(&doc);
        EXPECT_TRUE(after == Repainted());
        EXPECT_EQ(static_cast<long long>(doc.m_Elements.size()),
                  static_cast<long long>(elements) + c.elementsGained);
    }
}

}  // namespace
