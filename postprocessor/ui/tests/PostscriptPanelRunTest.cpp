// The on-screen PostScript output and the button bar as a student meets them, the whole drawing
// program run inside the test (PostQuorlRunFixture.h): the panel that names the written file reads
// on the background the student chose, a name typed with a printer's extension is written as typed,
// and the bar keeps one width from menu to menu.
//
// Expected colours: contrast ratios of the panel's black (index 0) and white (index 7) against a
// background of relative luminance L (sRGB, WCAG) are (L + 0.05) / 0.05 and 1.05 / (L + 0.05); worked
// by hand for each row below, the larger one wins.
#include <QImage>
#include <QToolButton>
#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/DrawTypes.h"
#include "postprocessor/graphics/MswinDevice.h"
#include "postprocessor/graphics/PostscriptOutput.h"
#include "postprocessor/ui/PostscriptMenuOutput.h"
#include "postprocessor/ui/tests/PostQuorlRunFixture.h"

namespace {

using namespace posttest;

struct PanelColourCase {
    COLORREF background;
    int text;  // 0 black, 7 white
};
// white L 1; black L 0; the screen grey 192 L 0.527; navy L 0.0156; yellow L 0.928; grey 128 L 0.216
// (black 5.3 : white 3.9); pure blue L 0.0722 (2.4 : 8.6); pure red L 0.2126 (5.3 : 4.0); green 100
// L 0.0908 (2.8 : 7.5).
const PanelColourCase kPanelColours[] = {
    {RGB(255, 255, 255), 0}, {RGB(0, 0, 0), 7},     {RGB(192, 192, 192), 0},
    {RGB(0, 0, 128), 7},     {RGB(255, 255, 0), 0}, {RGB(128, 128, 128), 0},
    {RGB(0, 0, 255), 7},     {RGB(255, 0, 0), 0},   {RGB(0, 100, 0), 7},
};

TEST(PostscriptPanel, TextColourStandsOutOnEveryBackground) {
    for (const PanelColourCase& c : kPanelColours)
        EXPECT_EQ(PanelTextColour(c.background), c.text) << std::hex << c.background;
}

// The printer's extension is appended to a bare name, never to one typed with either printer's.
TEST(PostscriptPanel, TypedExtensionsAreKept) {
    struct Case {
        int kind;
        const char* typed;
        const char* file;
    };
    const Case cases[] = {
        {kPrinterLaserWriter, "placa_vec", "placa_vec.ps"},
        {kPrinterPhaser, "placa_vec", "placa_vec.cps"},
        {kPrinterLaserWriter, "placa_vec.ps", "placa_vec.ps"},
        {kPrinterPhaser, "placa_vec.ps", "placa_vec.ps"},
        {kPrinterLaserWriter, "placa.cps", "placa.cps"},
        {kPrinterPhaser, "placa.cps", "placa.cps"},
        {kPrinterPhaser, "PLACA.PS", "PLACA.PS"},
        {kPrinterLaserWriter, "placa.eps", "placa.eps.ps"},
        {kPrinterLaserWriter, "dir.ps/placa", "dir.ps/placa.ps"},
        {kPrinterPhaser, "placa.", "placa..cps"},
    };
    for (const Case& c : cases) EXPECT_EQ(PostscriptFileName(c.kind, c.typed), c.file) << c.typed;
}

class PostscriptPanelRun : public PostQuorlRun {
protected:
    // Pixels of the panel's band (y 0.005-0.046 of the drawing, y up; x 0.803-0.995 unless given)
    // whose grey differs from the background's by more than half the scale.
    static int StandingOutPixels(const QImage& image, COLORREF background, double left = 0.803,
                                 double right = 0.995) {
        const int bg = qGray(GetRValue(background), GetGValue(background), GetBValue(background));
        const int w = image.width(), h = image.height();
        int count = 0;
        for (int y = static_cast<int>((1 - 0.046) * h); y < static_cast<int>((1 - 0.005) * h); ++y)
            for (int x = static_cast<int>(left * w); x < static_cast<int>(right * w); ++x)
                if (std::abs(qGray(image.pixel(x, y)) - bg) > 128)
                    ++count;
        return count;
    }
};

struct PanelRunCase {
    const char* name;
    COLORREF background;  // the student's colour, as stored by "&Opciones/&Color"
    int printer;
    const char* typed;  // the answer to "Nombre del archivo de salida ?"
    const char* written;
};

class PostscriptPanelOnBackground : public PostscriptPanelRun,
                                    public ::testing::WithParamInterface<PanelRunCase> {};

TEST_P(PostscriptPanelOnBackground, ConfirmationReadsAndTheTypedNameIsWritten) {
    const PanelRunCase c = GetParam();
    SetOutputNameQuestion([&](const std::string&) { return (tempFolder / c.typed).string(); });
    std::vector<std::string> panel;
    SetOutputPanelObserver([&](const std::string& first, const std::string&) { panel.push_back(first); });
    StoreBackground(GetRValue(c.background), GetGValue(c.background), GetBValue(c.background));
    Start({Placa()});
    AwaitTopMenu();
    Click(1);
    Await([this] { return Labels().size() == 12; });
    Click(9);
    AwaitLabels({"Postscript", "Atrás"});
    Click(0);
    AwaitLabels({"Laser Writer II", "Phaser II PXi", "Atrás"});
    Click(c.printer);
    Await([this] { return Labels().size() == 12; });
    Then([&] {
        EXPECT_TRUE(fs::exists(tempFolder / c.written));
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(tempFolder))
            files.push_back(entry.path().filename().string());
        EXPECT_EQ(files, std::vector<std::string>{c.written}) << "no second extension";
        ASSERT_FALSE(panel.empty());
        EXPECT_EQ(panel.back(), "Archivo '" + (tempFolder / c.written).string() + "'");
        const QImage image = MswinBackBufferImage();
        guitest::SavePng(image, QStringLiteral("postscript_panel_%1").arg(QString::fromLatin1(c.name)));
        EXPECT_GT(StandingOutPixels(image, c.background), 20) << "the confirmation stands out";
        // The file's whole name is inside the window: the line ends at the panel's right edge, so
        // its last character (the quote) stands left of it and the first one far to its left.
        EXPECT_GT(StandingOutPixels(image, c.background, 0.3, 0.803), 20) << "the name moved into view";
    });
    Escape();
    AwaitTopMenu();
    Quit();
    EXPECT_EQ(Run(), 0);
    SetOutputNameQuestion(nullptr);
    SetOutputPanelObserver(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Backgrounds, PostscriptPanelOnBackground,
    ::testing::Values(PanelRunCase{"white", RGB(255, 255, 255), kPrinterPhaser, "placa_vec.ps",
                                   "placa_vec.ps"},
                      PanelRunCase{"black", RGB(0, 0, 0), kPrinterLaserWriter, "negro", "negro.ps"},
                      PanelRunCase{"navy", RGB(0, 0, 128), kPrinterPhaser, "azul", "azul.cps"},
                      PanelRunCase{"grey", RGB(192, 192, 192), kPrinterLaserWriter, "gris.cps", "gris.cps"}),
    [](const ::testing::TestParamInfo<PanelRunCase>& info) { return std::string(info.param.name); });

// The mesh's lines are drawn white on a dark screen, but the PostScript file of the same scene is the
// same, byte for byte, whatever the screen's background: its lines stay black on the page.
TEST_F(PostscriptPanelRun, FileOfTheMeshIsTheSameOnADarkScreen) {
    std::vector<std::string> files;
    for (const COLORREF background : {RGB(255, 255, 255), RGB(0, 0, 128)}) {
        const std::string name = "malla" + std::to_string(files.size());
        SetOutputNameQuestion([&](const std::string&) { return (tempFolder / name).string(); });
        StoreBackground(GetRValue(background), GetGValue(background), GetBValue(background));
        Start({Placa()});
        AwaitTopMenu();
        Click(1);
        Await([this] { return Labels().size() == 12; });
        EnterGeometryMenu();
        Click(0);  // "Malla", which goes back to the menu above
        Await([this] { return Labels().size() == 12; });
        Click(9);
        AwaitLabels({"Postscript", "Atrás"});
        Click(0);
        AwaitLabels({"Laser Writer II", "Phaser II PXi", "Atrás"});
        Click(0);
        Await([this] { return Labels().size() == 12; });
        Escape();
        AwaitTopMenu();
        Quit();
        EXPECT_EQ(Run(), 0);
        std::ifstream in(tempFolder / (name + ".ps"), std::ios::binary);
        files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        Stop();
    }
    SetOutputNameQuestion(nullptr);
    ASSERT_FALSE(files[0].empty());
    EXPECT_TRUE(files[0] == files[1]) << "the file written on the navy screen differs";
}

// Every menu shows its labels on buttons of one width, so the drawing area keeps its width.
TEST_F(PostscriptPanelRun, ButtonBarKeepsOneWidthFromMenuToMenu) {
    Start({Placa()});
    std::vector<int> barWidths, viewWidths;
    const auto measure = [&] {
        Then([&] {
            barWidths.push_back(Frame().ButtonBarButton(0)->parentWidget()->width());
            viewWidths.push_back(app->View()->width());
            for (int i = 0; i < kButtonBarButtons; ++i)
                if (Frame().IsButtonBarItemShown(i)) {
                    QToolButton* button = Frame().ButtonBarButton(i);
                    EXPECT_GE(button->width(), button->sizeHint().width()) << Frame().GetButtonBarItemText(i);
                }
        });
    };
    AwaitTopMenu();
    measure();
    Click(1);
    Await([this] { return Labels().size() == 12; });
    measure();
    Click(0);  // "Geometría": the longest labels
    Await([this] { return Labels().size() == 7; });
    measure();
    Escape();
    Await([this] { return Labels().size() == 12; });
    Escape();
    AwaitTopMenu();
    measure();
    Quit();
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(barWidths.size(), 4u);
    EXPECT_EQ(std::count(barWidths.begin(), barWidths.end(), barWidths[0]), 4)
        << ::testing::PrintToString(barWidths);
    EXPECT_EQ(std::count(viewWidths.begin(), viewWidths.end(), viewWidths[0]), 4)
        << ::testing::PrintToString(viewWidths);
}

}  // namespace
