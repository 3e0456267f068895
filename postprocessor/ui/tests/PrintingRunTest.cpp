// Printing through the running program: the view's page onto an image (OnPrint with a painter on a
// QImage) and the print, print set-up and preview commands through the program's print service,
// whose dialogs are answered here with a PDF file as the printer.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include "postprocessor/graphics/ContourPlot.h"
#include "postprocessor/graphics/PlotLayer.h"
#include "postprocessor/ui/LegendPanel.h"
#include "postprocessor/ui/tests/PostQuorlRunFixture.h"

namespace {

using namespace posttest;

constexpr unsigned kPrintCommand = platform::ID_FILE_PRINT;
constexpr unsigned kPrintSetupCommand = platform::ID_FILE_PRINT_SETUP;
constexpr unsigned kPreviewCommand = platform::ID_FILE_PRINT_PREVIEW;

void SaveShot(const QImage& image, const QString& name) {
    QDir().mkpath(QStringLiteral("/tmp/shots/45"));
    image.save(QStringLiteral("/tmp/shots/45/") + name + QStringLiteral(".png"));
}

std::time_t FixedTime() {
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 11;
    local.tm_mday = 17;
    local.tm_hour = 14;
    local.tm_min = 5;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

// The print service with its dialogs answered: the printer writes a PDF file.
class PdfPrinting : public platform::PrintService {
public:
    explicit PdfPrinting(fs::path file) : file_(std::move(file)) { platform::SetPrintService(this); }
    ~PdfPrinting() override { platform::SetPrintService(nullptr); }
    int setups = 0, previews = 0;
    std::function<void()> duringPreview;

protected:
    bool RunPageSetup(QPrinter&, QWidget*) override {
        ++setups;
        return true;
    }
    bool RunPrintDialog(QPrinter& printer, QWidget*) override {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(file_.string()));
        return true;
    }
    void RunPreview(QPrinter& printer, QWidget* parent, const platform::PagePainter& paint) override {
        RunPrintDialog(printer, parent);
        if (duringPreview)
            duringPreview();
        previews += PrintTo(printer, paint) ? 1 : 0;
    }

private:
    fs::path file_;
};

// Pages of a PDF file: its page objects ("/Type /Page" not followed by "s").
int PdfPages(const fs::path& file) {
    QFile pdf(QString::fromStdString(file.string()));
    if (!pdf.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray data = pdf.readAll();
    int pages = 0;
    for (qsizetype at = data.indexOf("/Type /Page"); at >= 0; at = data.indexOf("/Type /Page", at + 1))
        pages += data.mid(at + 11, 1) != "s" ? 1 : 0;
    return pages;
}

struct PrintedImage {
    QImage page;
    std::vector<DrawRecord> records;
};

// The view's page on an image of 1100 x 850 pixels.
PrintedImage PrintOnImage(CPostVarnView& view) {
    PrintedImage out{QImage(1100, 850, QImage::Format_RGB32), {}};
    out.page.fill(Qt::white);
    QPainter painter(&out.page);
    CDrawContext dc(painter);
    dc.SetRecorder(&out.records);
    view.OnPrint(dc, out.page.rect());
    return out;
}

const DrawRecord* FindText(const std::vector<DrawRecord>& records, const std::string& prefix) {
    for (const DrawRecord& r : records)
        if (r.kind == DrawRecord::Text && r.text.rfind(prefix, 0) == 0)
            return &r;
    return nullptr;
}

TEST_F(PostQuorlRun, PrintedPageHasThePictureOnWhiteTheBarAndTheLegendBand) {
    Start({Placa()});
    AwaitTopMenu();
    Then([this] {
        CPostVarnView& view = *Frame().View();
        view.clock = FixedTime;
        app->m_bBlackWhite = 0;
        // A grey screen, so that the page's white is the printing's own.
        const COLORREF background = RGB(192, 192, 192);
        app->m_crBackground = background;
        MswinSetBackground(background);
        RedrawCurrent();
        const QImage screenBefore = MswinBackBufferImage().copy();
        const int W = view.width(), H = view.height();
        PrintedImage printed = PrintOnImage(view);
        SaveShot(printed.page, QStringLiteral("print_placa_outline"));
        SaveShot(screenBefore, QStringLiteral("screen_before_print"));

        // The bar below the picture, the legend band right of both; the page is scaled to fit.
        std::vector<PixelRect> rectangles;
        for (const DrawRecord& r : printed.records)
            if (r.kind == DrawRecord::Rectangle)
                rectangles.push_back(r.rect);
        EXPECT_EQ(rectangles, (std::vector<PixelRect>{{0, H, W, H + 30}, {W, 0, W + 100, H + 30}}));
        const DrawRecord* first = FindText(printed.records, "placa.dat");
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->text, "placa.dat 17/12/26 14:05");
        EXPECT_EQ(first->points[0], QPoint(5, H + 5));
        EXPECT_EQ(FindText(printed.records, "Leyenda"), nullptr);  // no contour plot: an empty band
        // On the page the picture's background is white; the text of the bar is darker than the page.
        const double scale = std::min(1100.0 / (W + 100), 850.0 / (H + 30));
        const QPoint inside(static_cast<int>(W * 0.9 * scale), static_cast<int>(H * 0.1 * scale));
        EXPECT_EQ(printed.page.pixelColor(inside), QColor(Qt::white));
        int dark = 0;
        for (int x = static_cast<int>(6 * scale); x < static_cast<int>(W / 3 * scale); ++x)
            for (int y = static_cast<int>((H + 6) * scale); y < static_cast<int>((H + 28) * scale); ++y)
                dark += qGray(printed.page.pixel(x, y)) < 128 ? 1 : 0;
        EXPECT_GT(dark, 10);

        // The screen comes back with its background and its colour scale.
        EXPECT_EQ(app->m_crBackground, background);
        EXPECT_EQ(MswinGetColorTable()[16], background);
        EXPECT_EQ(MswinGetColorTable()[28], RGB(0, 0, 133));
        const QImage screenAfter = MswinBackBufferImage().copy();
        SaveShot(screenAfter, QStringLiteral("screen_after_print"));
        // (The window may still settle by a pixel meanwhile: the pictures are compared by their parts.)
        EXPECT_EQ(screenAfter.pixelColor(5, 5), QColor(192, 192, 192));
        EXPECT_EQ(screenAfter.pixelColor(5, 5), screenBefore.pixelColor(5, 5));
        EXPECT_EQ(screenAfter.pixelColor(W / 2, H / 2), screenBefore.pixelColor(W / 2, H / 2));

        // Without the date, the bar names the file alone; without bar and legend the page has no
        // room for them and their edges are plain lines.
        view.m_bDateTime = 0;
        EXPECT_EQ(FindText(PrintOnImage(view).records, "placa")->text, "placa.dat");
        view.m_bInfoBar = view.m_bLegend = 0;
        printed = PrintOnImage(view);
        int rectangleCount = 0;
        for (const DrawRecord& r : printed.records) rectangleCount += r.kind == DrawRecord::Rectangle ? 1 : 0;
        EXPECT_EQ(rectangleCount, 0);
        EXPECT_EQ(FindText(printed.records, ""), nullptr);
    });
    Quit();
    EXPECT_EQ(Run(), 0);
}

TEST_F(PostQuorlRun, PrintPreviewAndPrintSetUpGoThroughTheProgramsPrinter) {
    QTemporaryDir dir;
    const fs::path pdf = fs::path(dir.path().toStdString()) / "placa.pdf";
    PdfPrinting printing(pdf);
    Start({Placa()});
    AwaitTopMenu();
    Then([&] {
        Frame().Commands().UpdateAll();
        for (unsigned id : {kPrintCommand, kPrintSetupCommand, kPreviewCommand})
            EXPECT_TRUE(Frame().Commands().Action(id)->isEnabled()) << id;
        Frame().Commands().Execute(kPrintCommand);
        EXPECT_EQ(PdfPages(pdf), 1);
        fs::remove(pdf);
        Frame().Commands().Execute(kPrintSetupCommand);
        EXPECT_EQ(printing.setups, 1);
        CPostVarnView& view = *Frame().View();
        bool previewFlag = false;
        QSize afterViewResize, afterFrameResize, viewAfterFrameResize;
        printing.duringPreview = [&] {
            previewFlag = view.m_bPrintPreview == 1;
            // The view's own size changes while the main window keeps its size are the preview's
            // layout: the device keeps its picture. A change of the main window reaches the device.
            view.resize(view.width() - 50, view.height() - 40);
            afterViewResize = MswinBackBufferImage().size();
            Frame().resize(Frame().width() + 60, Frame().height() + 40);
            guitest::Settle();
            afterFrameResize = MswinBackBufferImage().size();
            viewAfterFrameResize = view.size();
        };
        const QSize before = MswinBackBufferImage().size();
        Frame().Commands().Execute(kPreviewCommand);
        EXPECT_TRUE(previewFlag);
        EXPECT_EQ(afterViewResize, before);
        EXPECT_NE(afterFrameResize, before);
        EXPECT_EQ(afterFrameResize, viewAfterFrameResize);
        EXPECT_EQ(view.m_bPrintPreview, 0);
        EXPECT_EQ(printing.previews, 1);
        EXPECT_EQ(PdfPages(pdf), 1);
    });
    Quit();
    EXPECT_EQ(Run(), 0);
}

TEST_F(PostQuorlRun, PrintPreviewHidesTheLegendPanelAndShowsItAgain) {
    QTemporaryDir dir;
    const fs::path pdf = fs::path(dir.path().toStdString()) / "isoareas.pdf";
    PdfPrinting printing(pdf);
    Start({Placa()});
    AwaitTopMenu();
    Then([&] {
        theModel->currentAnalysis = theModel->currentStep = 0;
        IsoareaPlot(0, 0);
        CLegendPanel& panel = Frame().LegendPanel();
        ASSERT_TRUE(panel.isVisible());
        bool shownDuringPreview = true;
        printing.duringPreview = [&] { shownDuringPreview = panel.isVisible(); };
        Frame().Commands().Execute(kPreviewCommand);
        EXPECT_FALSE(shownDuringPreview);
        EXPECT_TRUE(panel.isVisible());
        EXPECT_EQ(Frame().m_bLegendPanelOn, 1);
        // Switched off by the user before: it stays off after the preview.
        Frame().OnViewLegendPanel();
        ASSERT_FALSE(panel.isVisible());
        Frame().Commands().Execute(kPreviewCommand);
        EXPECT_FALSE(panel.isVisible());
        EXPECT_EQ(Frame().m_bLegendPanelOn, 0);
        EXPECT_EQ(printing.previews, 2);
        // The iso-areas printed to a PDF file: one page.
        fs::remove(pdf);
        Frame().Commands().Execute(kPrintCommand);
        EXPECT_EQ(PdfPages(pdf), 1);
    });
    Quit();
    EXPECT_EQ(Run(), 0);
}

}  // namespace
