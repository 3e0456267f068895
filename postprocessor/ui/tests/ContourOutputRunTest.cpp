// placa's temperatures as iso-areas of 5 colours on paper: written as PostScript through
// "&Postproceso/&Postscript" and rendered by Ghostscript, and printed onto an image page, in colour
// and in black and white, with the plot's legend.
//
// Where the expected values come from (by hand, from placa's mesh and results):
// - placa is the unit square in two triangles: T1 (0,0)-(1,0)-(1,1) with T = 20 + 2.2222 (x + y) and
//   T2 (0,0)-(1,1)-(0,1) with T = 20 + 4.4444 x. With s = (T - 20) / 4.4444 the five bands are
//   s in [k/5, (k+1)/5]. T2 (s = x, y > x): area of x in [a, b] is [x - x^2/2] from a to b, giving
//   .18 .14 .10 .06 .02; T1 (s = (x + y)/2, y < x): area below s is s^2 (s <= 1/2) and
//   1/2 - (1 - s)^2 (s >= 1/2), giving .04 .12 .18 .12 .04. Shares of the square: .22 .26 .28 .18 .06.
// - The probes (0.1, 0.9) s = .1, (0.5, 0.1) s = .3, (0.9, 0.1) s = .5, (0.7, 0.9) s = .7 and
//   (0.95, 0.85) s = .9 lie in the middle of bands 0 to 4.
// - The grey scale of 5 levels is 114, 169, 205, 233, 255 (worked in GrafTest).
// - The PostScript page: the 2350 x 1880-unit area at 0.24 pt per unit; placa's fitted window
//   (-0.05, -0.05)-(1.05, 1.05) fills the 1880-unit square at its lower left, 451.2 pt: at 72 dpi
//   the world point (x, y) is the pixel ((x + 0.05) / 1.1 * 451, from the bottom likewise).
#include <QDir>
#include <QImage>
#include <QPainter>
#include <array>

#include "platform/testing/SpawnedProgram.h"
#include "postprocessor/graphics/ContourPlot.h"
#include "postprocessor/graphics/PlotLayer.h"
#include "postprocessor/ui/PrintDialogs.h"
#include "postprocessor/ui/PrintedPage.h"
#include "postprocessor/ui/tests/PostQuorlRunFixture.h"

namespace {

using namespace posttest;

constexpr unsigned kPostscriptCommand = 32793;
constexpr std::array<std::array<double, 2>, 5> kProbes = {
    {{0.1, 0.9}, {0.5, 0.1}, {0.9, 0.1}, {0.7, 0.9}, {0.95, 0.85}}};
constexpr std::array<double, 5> kShares = {0.22, 0.26, 0.28, 0.18, 0.06};
constexpr std::array<int, 5> kGreys = {114, 169, 205, 233, 255};

void SaveShot(const QImage& image, const QString& name) {
    QDir().mkpath(QStringLiteral("/tmp/shots/45"));
    image.save(QStringLiteral("/tmp/shots/45/") + name + QStringLiteral(".png"));
}

// The pictures in a row, for looking at them together.
void SaveSideBySide(const std::vector<QImage>& pictures, const QString& name) {
    int width = 0, height = 0;
    for (const QImage& p : pictures) {
        width += p.width() + 10;
        height = std::max(height, p.height());
    }
    QImage row(width, height, QImage::Format_RGB32);
    row.fill(Qt::white);
    QPainter painter(&row);
    int x = 0;
    for (const QImage& p : pictures) {
        painter.drawImage(x, height - p.height(), p);
        x += p.width() + 10;
    }
    painter.end();
    SaveShot(row, name);
}

QColor Colour(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

bool Near(const QColor& a, const QColor& b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// placa's temperatures as iso-areas of 5 colours (the first analysis and step).
void PlotFiveBands() {
    theModel->currentAnalysis = 0;
    theModel->currentStep = 0;
    isoColourCount = 5;
    isoIntervalWidth = 0;
    IsoareaPlot(0, 0);
}

std::array<QColor, 5> ScreenBandColours() {
    std::array<QColor, 5> colours;
    for (int k = 0; k < 5; ++k)
        colours[k] = Colour(MswinGetColorTable()[static_cast<std::size_t>(levelColours[k])]);
    return colours;
}

// Renders a PostScript file at 72 dpi; a null image when Ghostscript is missing or fails.
QImage Ghostscript(const std::string& file, const fs::path& png) {
    const std::string gs = spawned::FindOnPath("gs");
    if (gs.empty())
        return {};
    if (!spawned::RunToEnd(gs, {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=nullpage", file})
             .Succeeded())
        return {};
    if (!spawned::RunToEnd(gs, {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-r72",
                                "-sDEVICE=png16m", "-sOutputFile=" + png.string(), file})
             .Succeeded())
        return {};
    return QImage(QString::fromStdString(png.string()));
}

QPoint PagePixel(const QImage& page, double x, double y) {
    const double side = 451.0;
    return {int((x + 0.05) / 1.1 * side), page.height() - 1 - int((y + 0.05) / 1.1 * side)};
}

struct PostscriptCase {
    int radio;
    const char* extension;
    bool colour;
};

TEST_F(PostQuorlRun, FiveBandIsoareasOnPostscriptShowTheScreensBands) {
    const PostscriptCase cases[] = {{CPostscriptDlg::IDC_PHASER, ".cps", true},
                                    {CPostscriptDlg::IDC_LASER_WRITER, ".ps", false}};
    Start({Placa()});
    AwaitTopMenu();
    Then([&] {
        PlotFiveBands();
        const std::array<QColor, 5> screen = ScreenBandColours();
        const COLORREF background = MswinGetColorTable()[16];
        const QImage screenPicture = MswinBackBufferImage().copy();
        SaveShot(screenPicture, QStringLiteral("screen_isoareas"));
        std::vector<QImage> sideBySide = {screenPicture};
        for (const PostscriptCase& c : cases) {
            SCOPED_TRACE(c.extension);
            boxes.Clear();
            const std::string name = (tempFolder / "placa").string();
            guitest::WhenModal([&](QWidget& modal) {
                auto& dialog = static_cast<CPostscriptDlg&>(modal);
                dialog.CheckRadioButton(CPostscriptDlg::IDC_LASER_WRITER, CPostscriptDlg::IDC_PHASER,
                                        c.radio);
                dialog.SetDlgItemText(CPostscriptDlg::IDC_FILE, name);
                dialog.SendCommand(platform::IDOK);
            });
            Frame().Commands().Execute(kPostscriptCommand);
            const std::string file = name + c.extension;
            EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Archivo '" + file + "' creado."});
            // The screen is back in colour with its own background.
            EXPECT_EQ(ScreenBandColours(), screen);
            EXPECT_EQ(MswinGetColorTable()[16], background);

            const QImage page = Ghostscript(file, tempFolder / "page.png");
            if (page.isNull()) {
                ADD_FAILURE() << "Ghostscript did not accept or render " << file;
                continue;
            }
            SaveShot(page, QStringLiteral("postscript_isoareas") +
                               QString::fromLatin1(c.extension).replace('.', '_'));
            sideBySide.push_back(page);
            const QColor pageBackground = c.colour ? QColor(223, 223, 223) : QColor(255, 255, 255);
            std::array<QColor, 5> expected = screen;
            if (!c.colour)
                for (int k = 0; k < 5; ++k) expected[k] = QColor(kGreys[k], kGreys[k], kGreys[k]);
            for (int k = 0; k < 5; ++k) {
                const QColor seen = page.pixelColor(PagePixel(page, kProbes[k][0], kProbes[k][1]));
                EXPECT_TRUE(Near(seen, expected[k], 2)) << "band " << k << ": " << seen.name().toStdString();
            }
            // Shares of the model's square by colour; the drawing is the 451-pixel square at the
            // lower left, the band right of it (and the margin) is the background.
            std::array<int, 5> counts{};
            int total = 0;
            const QPoint low = PagePixel(page, 0, 0), high = PagePixel(page, 1, 1);
            for (int y = high.y() + 2; y <= low.y() - 2; ++y)
                for (int x = low.x() + 2; x <= high.x() - 2; ++x) {
                    const QColor p = page.pixelColor(x, y);
                    for (int k = 0; k < 5; ++k)
                        if (Near(p, expected[k], 2)) {
                            ++counts[k];
                            break;
                        }
                    ++total;
                }
            for (int k = 0; k < 5; ++k)
                EXPECT_NEAR(double(counts[k]) / total, kShares[k], 0.02) << "band " << k;
            EXPECT_EQ(page.pixelColor(PagePixel(page, -0.03, 0.5)), pageBackground);
            EXPECT_EQ(page.pixelColor(page.width() - 20, page.height() / 2), pageBackground);
            EXPECT_NEAR(page.width(), 2350 * 0.24, 2);
            EXPECT_NEAR(page.height(), 1880 * 0.24, 2);
        }
        SaveSideBySide(sideBySide, QStringLiteral("side_by_side_screen_cps_ps"));
    });
    Quit();
    EXPECT_EQ(Run(), 0);
}

std::vector<DrawRecord> PrintOnImage(CPostVarnView& view, QImage& page) {
    page = QImage(1100, 850, QImage::Format_RGB32);
    page.fill(Qt::white);
    std::vector<DrawRecord> records;
    QPainter painter(&page);
    CDrawContext dc(painter);
    dc.SetRecorder(&records);
    view.OnPrint(dc, page.rect());
    return records;
}

std::vector<std::string> TextsOf(const std::vector<DrawRecord>& records) {
    std::vector<std::string> texts;
    for (const DrawRecord& r : records)
        if (r.kind == DrawRecord::Text)
            texts.push_back(r.text);
    return texts;
}

TEST_F(PostQuorlRun, PrintedIsoareasShowThePlotsLegendInColourOrGrey) {
    Start({Placa()});
    AwaitTopMenu();
    Then([&] {
        PlotFiveBands();
        CPostVarnView& view = *Frame().View();
        view.m_bDateTime = 0;
        const std::array<QColor, 5> screen = ScreenBandColours();
        const double scale = std::min(1100.0 / (view.width() + 100), 850.0 / (view.height() + 30));
        // The share of the page's picture in a colour (placa's square fills about half of it).
        auto pictureShare = [&](const QImage& page, const QColor& colour) {
            int count = 0, total = 0;
            for (int y = 0; y < int(view.height() * scale); y += 2)
                for (int x = 0; x < int(view.width() * scale); x += 2) {
                    count += Near(page.pixelColor(x, y), colour, 2) ? 1 : 0;
                    ++total;
                }
            return double(count) / total;
        };
        struct Case {
            int blackWhite;
            const char* shot;
        };
        std::vector<QImage> printedPages = {MswinBackBufferImage().scaled(MswinBackBufferImage().size() / 2)};
        for (const Case c : {Case{0, "print_isoareas"}, Case{1, "print_isoareas_bn"}}) {
            SCOPED_TRACE(c.shot);
            app->m_bBlackWhite = c.blackWhite;
            QImage page;
            const std::vector<DrawRecord> records = PrintOnImage(view, page);
            SaveShot(page, QString::fromLatin1(c.shot));
            printedPages.push_back(
                page.scaled(page.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            // The legend: title, the labels of bands 1 to 4 (their lower levels), min and max. The
            // levels are single precision: w = (24.4444f - 20) / 5 = 0.88888013f, and the levels
            // 20 + k w summed in floats are 20.8889, 21.7778, 22.6666, 23.5555 at six digits.
            const std::vector<std::string> texts = TextsOf(records);
            EXPECT_EQ(texts,
                      (std::vector<std::string>{"placa.dat", "Temperatura Temperatura", "Leyenda", "20.8889",
                                                "21.7778", "22.6666", "23.5555", "Min: 20", "Max: 24.4444"}));
            std::vector<COLORREF> bands;
            for (const DrawRecord& r : records)
                if (r.kind == DrawRecord::Fill)
                    bands.push_back(r.brush.color);
            ASSERT_EQ(bands.size(), 5u);
            for (int k = 0; k < 5; ++k) {
                const QColor expected = c.blackWhite ? QColor(kGreys[k], kGreys[k], kGreys[k]) : screen[k];
                EXPECT_EQ(Colour(bands[k]), expected) << "legend band " << k;
                EXPECT_GT(pictureShare(page, expected), 0.01) << "picture band " << k;
                if (c.blackWhite) {
                    EXPECT_EQ(pictureShare(page, screen[k]), 0.0) << "no colour on the grey page " << k;
                }
            }
            EXPECT_EQ(ScreenBandColours(), screen);  // the screen keeps its colours
        }
        SaveSideBySide(printedPages, QStringLiteral("side_by_side_screen_print_bn"));
        // Fixed intervals of 1 degree: 5 bands again (trunc(4.4444 / 1) + 1); the printed legend
        // follows the plot and the printing ends.
        app->m_bBlackWhite = 0;
        isoColourCount = 0;
        isoIntervalWidth = 1.0f;
        IsoareaPlot(0, 0);
        QImage page;
        const std::vector<DrawRecord> records = PrintOnImage(view, page);
        int bands = 0;
        for (const DrawRecord& r : records) bands += r.kind == DrawRecord::Fill ? 1 : 0;
        EXPECT_EQ(bands, contourCount);
        // The flux's modulus: the second set of the step.
        IsoareaPlot(1, 2);
        EXPECT_EQ(TextsOf(PrintOnImage(view, page))[1], "Flujo |Flujo");
    });
    Quit();
    EXPECT_EQ(Run(), 0);
}

}  // namespace
