// The printed page's pieces: the information bar's texts, the frame around the picture and the
// printed legend, drawn into an image with the drawing calls recorded.
//
// Where the numbers come from: a picture of 400 x 300 units with the bar (30) and the legend band
// (100). The legend box is x 405 to 405 + 100/4 = 430, y 30 to 30 + (300 + 30)/2 = 195 (165 high);
// the label column starts at x 435 and y 25, 165 high. A value u stands at y = 30 + trunc(165 (max -
// u) / (max - min)); with the range 0 to 10 and five bands of 2 every band is 33 units high, so the
// band limits 10, 8, 6, 4, 2, 0 stand at y 30, 63, 96, 129, 162, 195.
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

#include "platform/testing/GuiTest.h"
#include "postprocessor/graphics/Graf.h"
#include "postprocessor/model/ViewerModel.h"
#include "postprocessor/ui/PrintedPage.h"
#include "resources/strings/PostQuorlStrings.h"

namespace {

class PrintedPage : public guitest::GuiTest {
protected:
    PrintedPage() : image(520, 340, QImage::Format_RGB32), painter(&image), dc(painter) {
        resources::InstallPostQuorlStrings();
        image.fill(Qt::white);
        dc.SetRecorder(&records);
    }
    std::vector<DrawRecord> Of(DrawRecord::Kind kind) const {
        std::vector<DrawRecord> out;
        std::copy_if(records.begin(), records.end(), std::back_inserter(out),
                     [kind](const DrawRecord& r) { return r.kind == kind; });
        return out;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const DrawRecord& r : Of(DrawRecord::Text)) out.push_back(r.text);
        return out;
    }
    const DrawRecord* Text(const std::string& text) const {
        for (const DrawRecord& r : records)
            if (r.kind == DrawRecord::Text && r.text == text)
                return &r;
        return nullptr;
    }

    QImage image;
    QPainter painter;
    CDrawContext dc;
    std::vector<DrawRecord> records;
    const PageFrame frame{0, 0, 400, 300, 30, 100};
};

LegendScale FiveBands() {
    LegendScale legend;
    legend.levels = {0, 2, 4, 6, 8, 10};
    legend.colours = {RGB(0, 0, 200), RGB(0, 200, 200), RGB(0, 200, 0), RGB(200, 200, 0), RGB(200, 0, 0)};
    legend.min = 0;
    legend.max = 10;
    return legend;
}

TEST(InfoBarText, FileNameIsThePartAfterTheLastSlash) {
    struct Case {
        const char* path;
        const char* shown;
    };
    for (const Case c : {Case{"/home/ana/ejemplos/placa.dat", "placa.dat"}, Case{"placa.dat", "placa.dat"},
                         Case{"", ""}, Case{"carpeta/", ""}, Case{"a\\b.dat", "a\\b.dat"}})
        EXPECT_EQ(InfoBarFileName(c.path), c.shown) << c.path;
}

TEST(InfoBarText, DateAndTimeAreDayMonthYearHoursMinutes) {
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 11;
    local.tm_mday = 7;
    local.tm_hour = 9;
    local.tm_min = 5;
    local.tm_isdst = -1;
    EXPECT_EQ(InfoBarDateTime(std::mktime(&local)), " 07/12/26 09:05");
}

// A step with a scalar set and a vector set, as placa's results have them.
class InfoBarResult : public ::testing::Test {
protected:
    InfoBarResult() {
        model.analyses.resize(1);
        model.analyses[0].steps.resize(1);
        auto& sets = model.analyses[0].steps[0].sets;
        sets.push_back(std::make_unique<ResultSet>("Temperatura  ", kScalar, kAtPoints, 4));
        sets.push_back(std::make_unique<ResultSet>("Flujo suavizado", kVector, kAtPoints, 4));
    }
    ViewerModel model;
};

TEST_F(InfoBarResult, NamesTheSetAndTheComponentByTheirFirstWords) {
    struct Case {
        int analysis, step, set, component;
        const char* text;
    };
    const Case cases[] = {
        {kNone, 0, 0, 0, ""},             // no load case: no second text
        {0, 0, kNone, kNone, ""},         // no set
        {0, 0, 0, kNone, "Temperatura"},  // no component: the set's name without trailing blanks
        {0, 0, 1, kNone, "Flujo suavizado"},
        {0, 0, 1, 0, "Flujo X"},       // component "X Flujo suavizado"
        {0, 0, 1, 2, "Flujo |Flujo"},  // the modulus of a set that is not the step's first
        {0, 0, 0, 0, "Temperatura Temperatura"},
    };
    for (const Case& c : cases) {
        model.currentAnalysis = c.analysis;
        model.currentStep = c.step;
        model.currentComponent = c.set;
        model.currentComponent2 = c.component;
        EXPECT_EQ(InfoBarResultText(model), c.text) << c.set << " " << c.component;
    }
}

TEST_F(InfoBarResult, TheModulusOfTheStepsFirstSetIsTheSetsFirstWordAlone) {
    auto& sets = model.analyses[0].steps[0].sets;
    std::swap(sets[0], sets[1]);
    model.currentAnalysis = model.currentStep = model.currentComponent = 0;
    model.currentComponent2 = 2;
    EXPECT_EQ(InfoBarResultText(model), "Flujo");
    model.currentComponent2 = 1;
    EXPECT_EQ(InfoBarResultText(model), "Flujo Y");
}

TEST_F(PrintedPage, BarAndLegendBandFrameThePictureBelowAndToTheRight) {
    DrawPageLayout(dc, frame, 1.0, "placa.dat 07/12/26 09:05", "Flujo |Flujo", nullptr);
    const auto rectangles = Of(DrawRecord::Rectangle);
    ASSERT_EQ(rectangles.size(), 2u);
    EXPECT_EQ(rectangles[0].rect, (PixelRect{0, 300, 400, 330}));  // the bar under the picture
    EXPECT_EQ(rectangles[1].rect, (PixelRect{400, 0, 500, 330}));  // the legend band beside both
    const DrawRecord* first = Text("placa.dat 07/12/26 09:05");
    const DrawRecord* second = Text("Flujo |Flujo");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->points[0], QPoint(5, 305));
    EXPECT_EQ(second->points[0], QPoint(200, 305));
    EXPECT_EQ((second->rect.left + second->rect.right) / 2, 200);  // centred between L and R
    // The outer edges: up the left side from the bar's bottom and along the top to the legend's end.
    const auto lines = Of(DrawRecord::Line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].points, (std::vector<QPoint>{{0, 330}, {0, 0}}));
    EXPECT_EQ(lines[1].points, (std::vector<QPoint>{{0, 0}, {500, 0}}));
}

TEST_F(PrintedPage, WithoutBarAndLegendTheirEdgesArePlainLines) {
    const PageFrame plain{0, 0, 400, 300, 0, 0};
    EXPECT_EQ(plain.Width(), 400);
    EXPECT_EQ(plain.Height(), 300);
    const LegendScale legend = FiveBands();
    DrawPageLayout(dc, plain, 1.0, "placa.dat", "", &legend);
    EXPECT_TRUE(Of(DrawRecord::Rectangle).empty());
    EXPECT_TRUE(Of(DrawRecord::Text).empty());
    EXPECT_TRUE(Of(DrawRecord::Fill).empty());
    std::vector<std::vector<QPoint>> lines;
    for (const DrawRecord& r : Of(DrawRecord::Line)) lines.push_back(r.points);
    EXPECT_EQ(lines,
              (std::vector<std::vector<QPoint>>{
                  {{0, 300}, {400, 300}}, {{400, 0}, {400, 300}}, {{0, 300}, {0, 0}}, {{0, 0}, {400, 0}}}));
}

TEST_F(PrintedPage, LegendShowsThePlotsBandsWithLabelsFromTheSecondBand) {
    const LegendScale legend = FiveBands();
    DrawPageLayout(dc, frame, 1.0, "placa.dat", "", &legend);
    const auto fills = Of(DrawRecord::Fill);
    ASSERT_EQ(fills.size(), 5u);
    const int limits[] = {195, 162, 129, 96, 63, 30};  // y of 0, 2, 4, 6, 8, 10
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(fills[k].rect, (PixelRect{405, limits[k + 1], 430, limits[k]})) << k;
        EXPECT_EQ(fills[k].brush.color, legend.colours[k]) << k;
    }
    // Band k's label is its lower value at the column's top + 165 (10 - lo) / 10: the first band none.
    EXPECT_EQ(Texts(),
              (std::vector<std::string>{"placa.dat", "Leyenda", "2", "4", "6", "8", "Min: 0", "Max: 10"}));
    EXPECT_EQ(Text("Leyenda")->points[0], QPoint(405, 5));
    EXPECT_EQ(Text("2")->points[0], QPoint(435, 25 + 132));
    EXPECT_EQ(Text("8")->points[0], QPoint(435, 25 + 33));
    EXPECT_EQ(Text("Min: 0")->points[0], QPoint(405, 210));
    EXPECT_EQ(Text("Max: 10")->points[0], QPoint(405, 220));
    // Drawn: the bands' colours stand in the box.
    painter.end();
    EXPECT_EQ(image.pixelColor(417, 180), QColor(0, 0, 200));
    EXPECT_EQ(image.pixelColor(417, 40), QColor(200, 0, 0));
}

TEST_F(PrintedPage, IsolineLegendDrawsOneRowPerLevel) {
    LegendScale legend = FiveBands();
    legend.isolines = true;
    legend.levels = {0, 2.5f, 5, 7.5f, 10};
    DrawPageLayout(dc, frame, 1.0, "", "", &legend);
    const auto fills = Of(DrawRecord::Fill);
    ASSERT_EQ(fills.size(), 5u);
    // 30 + trunc(165 (10 - u) / 10) for u = 0, 2.5, 5, 7.5, 10.
    const int rows[] = {195, 153, 112, 71, 30};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(fills[k].rect, (PixelRect{405, rows[k], 430, rows[k] + 1})) << k;
}

// 228 bands of the plot: the first label at band 1, then at the first band whose lower value passes
// each twentieth of the range: 19 more (the twentieth step would need a band above the maximum).
TEST_F(PrintedPage, ManyBandsGetALabelPerTwentiethOfTheRange) {
    LegendScale legend;
    legend.min = 20;
    legend.max = 24.4444f;
    const float step = (legend.max - legend.min) / 228;
    for (int k = 0; k <= 228; ++k) legend.levels.push_back(legend.min + k * step);
    legend.colours.assign(228, RGB(10, 10, 10));
    DrawPrintedLegend(dc, frame, 1.0, legend);
    std::vector<double> labels;
    for (const std::string& text : Texts())
        if (text != "Leyenda" && text.rfind("M", 0) != 0)
            labels.push_back(std::strtod(text.c_str(), nullptr));
    ASSERT_EQ(labels.size(), 20u);
    EXPECT_NEAR(labels[0], legend.min + step, 1e-4);
    for (std::size_t j = 1; j < labels.size(); ++j)
        EXPECT_GE(labels[j] - labels[j - 1], (legend.max - legend.min) / 20 - 2 * step) << j;
    EXPECT_EQ(Texts().back(), "Max: 24.4444");
}

TEST_F(PrintedPage, AComponentWithoutRangeFillsOneBandAndLabelsNothing) {
    LegendScale legend;
    legend.min = legend.max = 7;
    legend.levels = {7, 7};
    legend.colours = {RGB(0, 0, 200)};
    DrawPrintedLegend(dc, frame, 1.0, legend);
    const auto fills = Of(DrawRecord::Fill);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].rect, (PixelRect{405, 30, 430, 195}));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Leyenda", "Min: 7", "Max: 7"}));
}

TEST(LegendScaleOfPlot, TakesTheLevelsAndColoursThePlotUsed) {
    std::array<COLORREF, 256> table{};
    for (int i = 0; i < 256; ++i) table[static_cast<std::size_t>(i)] = RGB(i, 0, 0);
    for (int k = 0; k < 5; ++k) levelColours[static_cast<std::size_t>(k)] = 28 + k;
    const float levels[] = {0, 2, 4, 6, 8, 10};
    const LegendScale areas = MakeLegendScale(false, levels, 5, 0, 10, table);
    EXPECT_EQ(areas.levels, (std::vector<float>{0, 2, 4, 6, 8, 10}));
    EXPECT_EQ(areas.colours, (std::vector<COLORREF>{RGB(28, 0, 0), RGB(29, 0, 0), RGB(30, 0, 0),
                                                    RGB(31, 0, 0), RGB(32, 0, 0)}));
    const LegendScale lines = MakeLegendScale(true, levels, 5, 0, 10, table);
    EXPECT_EQ(lines.levels.size(), 5u);
    EXPECT_TRUE(lines.isolines);
    EXPECT_EQ(MakeLegendScale(false, levels, 0, 0, 10, table).Count(), 0);  // no plot yet
    levelColours.fill(0);
}

}  // namespace
