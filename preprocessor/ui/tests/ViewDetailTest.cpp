// The editing view's level of detail. Where the elements are large enough to show their numbers and
// marks, every drawing call of the paint is the same as the view has always made: the calls of each
// bundled example, recorded with every drawing switch on, are compared with the log kept in
// tests/data/detail-calls (QUORL_WRITE_DETAIL_LOGS=1 writes the logs anew from the code as it is).
// Where they are not (a 100 x 100 grid in a small window), the picture holds the element fill and
// outlines and no number, node disc, support, heat or point-flux mark; zoomed in on a corner of the
// same grid, the marks come back.
#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "core/draw/Viewport.h"
#include "platform/qt/WindowSurface.h"
#include "platform/testing/GuiTest.h"
#include "platform/testing/TempFolder.h"
#include "preprocessor/model/OndriselDoc.h"
#include "preprocessor/model/tests/ModelTestSupport.h"
#include "preprocessor/ui/OndriselView.h"
#include "preprocessor/ui/tests/PreQuorlUiTest.h"

namespace {

std::string PenText(const DrawPen& pen) {
    return std::to_string(pen.style) + "/" + std::to_string(pen.width) + "/" + std::to_string(pen.color);
}

std::string BrushText(const DrawBrush& brush) {
    return std::to_string(brush.kind) + "/" + std::to_string(brush.color) + "/" + std::to_string(brush.hatch);
}

// One line per call: everything the record holds.
std::string LogText(const std::vector<DrawRecord>& log) {
    std::ostringstream out;
    for (const DrawRecord& r : log) {
        out << r.kind << " pen " << PenText(r.pen) << " brush " << BrushText(r.brush) << " rop " << r.rop;
        out << " rect " << r.rect.left << ',' << r.rect.top << ',' << r.rect.right << ',' << r.rect.bottom;
        out << " format " << r.format << " text '" << r.text << "' points";
        for (const QPoint& p : r.points) out << ' ' << p.x() << ',' << p.y();
        out << '\n';
    }
    return out.str();
}

void SwitchEverythingOn(CPreQuorlSettings& settings) {
    for (int& on : settings.m_Switches) on = 1;
}

class ViewDetailExamples : public PreQuorlUiTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ViewDetailExamples, LargeElementsDrawTheSameCalls) {
    const std::string name = GetParam();
    CPreQuorlSettings settings;
    SwitchEverythingOn(settings);
    COndriselDoc doc;
    ASSERT_TRUE(doc.ReadFile(std::string(QUORL_EXAMPLES) + "/" + name + ".tkq"));
    COndriselView view(&settings);
    view.resize(600, 450);
    view.SetDocument(&doc);
    view.OnInitialUpdate();
    QImage image(600, 450, QImage::Format_RGB32);
    std::vector<DrawRecord> log;
    {
        CDrawContext dc(image);
        dc.SetRecorder(&log);
        view.OnEraseBkgnd(dc);
        view.OnDraw(dc);
    }
    guitest::SavePng(image, QString::fromStdString("prequorl-detail-" + name));
    EXPECT_TRUE(view.DrawsDetails());
    const std::string path = std::string(QUORL_TEST_DATA) + "/detail-calls/" + name + ".log";
    const std::string text = LogText(log);
    if (const char* write = std::getenv("QUORL_WRITE_DETAIL_LOGS"); write && std::string(write) == "1") {
        std::ofstream(path, std::ios::binary) << text;
        GTEST_SKIP() << "written " << path;
    }
    const std::string expected = testsupport::ReadFile(path);
    ASSERT_FALSE(expected.empty()) << path;
    EXPECT_EQ(text, expected);
}

INSTANTIATE_TEST_SUITE_P(Examples, ViewDetailExamples,
                         ::testing::Values("placa", "qu4_flujos", "qu4_transitorio", "qu8_flujo_lateral",
                                           "qu9_conveccion", "tri3_temperaturas", "tri6_generacion"));

class ViewDetailGrid : public PreQuorlUiTest {
protected:
    static constexpr COLORREF kBackground = RGB(255, 255, 255);
    static constexpr COLORREF kFill = RGB(200, 220, 255);
    static constexpr COLORREF kOutline = RGB(0, 0, 160);
    static constexpr COLORREF kSupports = RGB(0, 160, 0);
    static constexpr COLORREF kPointFlux = RGB(255, 0, 255);
    static constexpr COLORREF kNodes = RGB(255, 128, 0);

    void SetUp() override {
        PreQuorlUiTest::SetUp();
        SwitchEverythingOn(settings);
        settings.m_Switches[CPreQuorlSettings::ColorMaterial] = 0;
        settings.m_Switches[CPreQuorlSettings::DrawCurves] = 0;
        using S = CPreQuorlSettings;
        settings.m_Colours[S::BackGround] = kBackground;
        settings.m_Colours[S::ElementBrush] = kFill;
        settings.m_Colours[S::ElementPen] = kOutline;
        settings.m_Colours[S::Text] = RGB(0, 0, 0);
        settings.m_Colours[S::Supports] = kSupports;
        settings.m_Colours[S::PunctualLoad] = kPointFlux;
        settings.m_Colours[S::NodeBrush] = kNodes;
        settings.m_Colours[S::NodePen] = kNodes;
        ASSERT_TRUE(modeltest::BuildHundredGrid(doc, true));
        doc.m_Problem.m_bHeatGeneration = 1;
        CNode& middle = **std::next(doc.m_Nodes.begin(), 50 * 101 + 50);  // at (0.5, 0.5)
        middle.m_bPointFlux = 1;
        middle.m_dPointFlux = 10.0;
        view = std::make_unique<COndriselView>(&settings);
        view->resize(400, 300);
        view->SetDocument(&doc);
        view->OnInitialUpdate();
    }
    // How many pixels of the image have colour.
    static int Count(const QImage& image, COLORREF colour) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += FromQColor(image.pixelColor(x, y)) == colour ? 1 : 0;
        return n;
    }
    // Pixels nearer black than anything but the texts (the outline's sum of channels is 160).
    static int Dark(const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                n += c.red() + c.green() + c.blue() < 120 ? 1 : 0;
            }
        return n;
    }
    static int Foreign(const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const COLORREF c = FromQColor(image.pixelColor(x, y));
                n += c != kBackground && c != kFill && c != kOutline ? 1 : 0;
            }
        return n;
    }

    CPreQuorlSettings settings;
    COndriselDoc doc;
    std::unique_ptr<COndriselView> view;
};

TEST_F(ViewDetailGrid, SmallElementsShowOutlinesWithoutNumbersOrMarks) {
    std::vector<DrawRecord> log;
    QImage image(400, 300, QImage::Format_RGB32);
    {
        CDrawContext dc(image);
        dc.SetRecorder(&log);
        view->OnEraseBkgnd(dc);
        view->OnDraw(dc);
    }
    guitest::SavePng(image, "prequorl-detail-grid-100");
    EXPECT_FALSE(view->DrawsDetails());
    // No text, disc, marker or symbol went through the context.
    const auto drawn =
        std::count_if(log.begin(), log.end(), [](const DrawRecord& r) { return r.kind != DrawRecord::Fill; });
    EXPECT_EQ(drawn, 0);
    // Nothing but background, fill and outline: no text, heat mark, support, node or flux symbol.
    EXPECT_EQ(Foreign(image), 0);
    // Every grid line shows in the outline colour: along the middle row of the picture, the outline
    // pixels come at least once every 4 pixels across the mesh (about 2.6 pixels an element).
    const QPoint left = view->Viewport().WorldToClient(CPoint4(0.0, 0.5, 0.0));
    const QPoint right = view->Viewport().WorldToClient(CPoint4(1.0, 0.5, 0.0));
    int outline = 0, gap = 0, widest = 0;
    for (int x = left.x(); x <= right.x(); ++x) {
        const bool line = FromQColor(image.pixelColor(x, left.y() + 1)) == kOutline;
        outline += line ? 1 : 0;
        gap = line ? 0 : gap + 1;
        widest = std::max(widest, gap);
    }
    EXPECT_GE(outline, 100);
    EXPECT_LE(widest, 3);
    EXPECT_GT(Count(image, kFill), 0);
}

TEST_F(ViewDetailGrid, ZoomedInTheMarksComeBackForWhatTheWindowShows) {
    // A box of 0.1 x 0.08 round the middle: elements of about 28 pixels.
    view->Viewport().SetWorldBox(CPoint4(0.45, 0.46, 0.0), CPoint4(0.55, 0.54, 0.0));
    view->Viewport().AttachClient(&view->Surface());
    QImage image(400, 300, QImage::Format_RGB32);
    std::vector<DrawRecord> log;
    {
        CDrawContext dc(image);
        dc.SetRecorder(&log);
        view->OnEraseBkgnd(dc);
        view->OnDraw(dc);
    }
    guitest::SavePng(image, "prequorl-detail-grid-zoomed");
    EXPECT_TRUE(view->DrawsDetails());
    // Nodes and elements off the window are not drawn: the window shows about 15 x 11 elements and
    // 16 x 12 nodes, not 10,000 and 10,201.
    const auto count = [&](DrawRecord::Kind kind) {
        return std::count_if(log.begin(), log.end(), [&](const DrawRecord& r) { return r.kind == kind; });
    };
    EXPECT_GE(count(DrawRecord::Ellipse), 16 * 12);
    EXPECT_LE(count(DrawRecord::Ellipse), 25 * 20);
    EXPECT_GE(count(DrawRecord::Polygon), 15 * 11);
    EXPECT_LE(count(DrawRecord::Polygon), 25 * 20);
    EXPECT_GT(Count(image, RGB(255, 0, 0)), 0);  // the heat marks
    EXPECT_GT(Count(image, kPointFlux), 0);
    EXPECT_GT(Count(image, kNodes), 0);
    EXPECT_GT(Dark(image), 0);  // the numbers, whatever the font draws them with
}

}  // namespace
