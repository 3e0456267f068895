// The scene redrawn through "qpaint" for the picture files is the scene on the screen. Each plot of
// the plate (iso-areas, isolines, arrows, the mesh with its numbers) is drawn on the screen device,
// then onto an image, into an SVG (parsed as XML, then rendered by Qt SVG), into a PDF (rendered by
// Ghostscript) and into a PNG of twice the size; each picture is compared with the screen's at a
// coarse resolution (blocks of 12 x 12 screen pixels, by their mean lightness, so that smoothed
// edges and the fonts a machine has do not count). The screen's picture and its next redraw stay
// what they were. A white background for print turns the screen's grey background white and
// leaves the plot as it is.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QBuffer>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <cmath>

#include "platform/qt/PictureWriter.h"
#include "platform/testing/GuiTest.h"
#include "platform/testing/SpawnedProgram.h"
#include "platform/testing/TempFolder.h"
#include "postprocessor/graphics/PainterDevice.h"
#include "postprocessor/graphics/tests/PlotScenes.h"
#include "postprocessor/graphics/tests/ResultGridFiles.h"

namespace {

using plottest::Plot;

constexpr int kWidth = 360, kHeight = 288;
constexpr int kBlock = 12;

// Mean lightness of each block of the picture scaled to the screen's size.
std::vector<double> Blocks(const QImage& picture) {
    const QImage image =
        picture.size() == QSize(kWidth, kHeight)
            ? picture.convertToFormat(QImage::Format_RGB32)
            : picture.scaled(kWidth, kHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                  .convertToFormat(QImage::Format_RGB32);
    std::vector<double> blocks;
    for (int by = 0; by < kHeight / kBlock; ++by)
        for (int bx = 0; bx < kWidth / kBlock; ++bx) {
            double sum = 0;
            for (int y = by * kBlock; y < (by + 1) * kBlock; ++y)
                for (int x = bx * kBlock; x < (bx + 1) * kBlock; ++x)
                    sum += guitest::Lightness(image.pixelColor(x, y));
            blocks.push_back(sum / (kBlock * kBlock));
        }
    return blocks;
}

struct Agreement {
    double mean = 0, largest = 0;
};
Agreement Compare(const QImage& a, const QImage& b) {
    const std::vector<double> x = Blocks(a), y = Blocks(b);
    Agreement result;
    for (std::size_t k = 0; k < x.size(); ++k) {
        const double d = std::abs(x[k] - y[k]);
        result.mean += d / static_cast<double>(x.size());
        result.largest = std::max(result.largest, d);
    }
    return result;
}

// Coarse blocks of one picture of the same scene agree within a few units of lightness on the mean;
// a block that holds a text or a line edge may differ more.
void ExpectSamePicture(const QImage& screen, const QImage& picture, const std::string& what) {
    const Agreement agreement = Compare(screen, picture);
    EXPECT_LT(agreement.mean, 1.5) << what;
    EXPECT_LT(agreement.largest, 25.0) << what;
}

platform::PicturePainter Scene(COLORREF background) {
    return
        [background](QPainter& painter) { EXPECT_TRUE(DrawSceneOnto(painter, kWidth, kHeight, background)); };
}

class PainterDeviceTest : public ::testing::TestWithParam<Plot> {
protected:
    void SetUp() override {
        window = plottest::OpenScene(kWidth, kHeight);
        ASSERT_TRUE(plottest::OpenSceneModel(std::string(QUORL_CORE_TEST_DATA) + "/placa.dat"));
        ASSERT_TRUE(plottest::ShowPlot(GetParam()));
        screen = plottest::ScreenPicture();
        RedrawCurrent();
        baselineSame = plottest::ScreenPicture() == screen;
        screen = plottest::ScreenPicture();
        name = plottest::PlotName(GetParam());
    }
    void TearDown() override { plottest::CloseScene(); }

    std::unique_ptr<plottest::SceneWindow> window;
    QImage screen;
    bool baselineSame = false;
    std::string name;
};

TEST_P(PainterDeviceTest, ImageSvgPdfAndPngShowTheScreensPicture) {
    const COLORREF background = MswinGetColorTable()[16];
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        Scene(background)(painter);
    }
    guitest::SavePng(screen, QString::fromStdString("painter_" + name + "_screen"));
    guitest::SavePng(image, QString::fromStdString("painter_" + name + "_image"));
    ExpectSamePicture(screen, image, "image");
    // The screen is left as it was, and its next redraw draws what it drew before.
    EXPECT_TRUE(baselineSame);
    EXPECT_EQ(plottest::ScreenPicture(), screen);
    RedrawCurrent();
    EXPECT_EQ(plottest::ScreenPicture(), screen);

    // SVG: well-formed XML with the scene's fills and lines in it, and Qt SVG draws the same picture.
    const QByteArray svg =
        platform::PictureBytes({platform::PictureFormat::Svg, QSize(kWidth, kHeight), {}}, Scene(background));
    QXmlStreamReader xml(svg);
    int shapes = 0;
    QString root;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement) {
            if (root.isEmpty())
                root = xml.name().toString();
            shapes += xml.name() == QLatin1String("path") || xml.name() == QLatin1String("polygon") ||
                      xml.name() == QLatin1String("polyline");
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(root, "svg");
    // The plate's outline alone is four sides.
    EXPECT_GE(shapes, 4);
    QSvgRenderer renderer(svg);
    ASSERT_TRUE(renderer.isValid());
    QImage drawn(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::white);
    {
        QPainter painter(&drawn);
        renderer.render(&painter);
    }
    guitest::SavePng(drawn, QString::fromStdString("painter_" + name + "_svg"));
    ExpectSamePicture(screen, drawn, "svg");

    // PNG of twice the size.
    const QImage png = QImage::fromData(
        platform::PictureBytes({platform::PictureFormat::Png, QSize(kWidth, kHeight), {}}, Scene(background)),
        "PNG");
    ASSERT_EQ(png.size(), QSize(2 * kWidth, 2 * kHeight));
    ExpectSamePicture(screen, png, "png");

    // PDF, as Ghostscript renders its page: 270 x 216 points, 360 x 288 pixels at 96 dpi.
    const QString gs = QStandardPaths::findExecutable(QStringLiteral("gs"));
    if (gs.isEmpty())
        GTEST_SKIP() << "Ghostscript is not installed (scripts/install-deps installs it)";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pdf = folder.filePath(QStringLiteral("scene.pdf"));
    int error = 0;
    ASSERT_TRUE(platform::WritePicture(pdf.toStdString(),
                                       {platform::PictureFormat::Pdf, QSize(kWidth, kHeight), {}},
                                       Scene(background), error));
    const QString page = folder.filePath(QStringLiteral("scene.png"));
    const spawned::SpawnedRun run =
        spawned::RunToEnd(gs.toStdString(), {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-r96",
                                             "-dTextAlphaBits=4", "-dGraphicsAlphaBits=4", "-sDEVICE=png16m",
                                             "-sOutputFile=" + page.toStdString(), pdf.toStdString()});
    ASSERT_TRUE(run.Succeeded()) << run.output;
    const QImage rendered(page);
    ASSERT_EQ(rendered.size(), QSize(kWidth, kHeight));
    guitest::SavePng(rendered, QString::fromStdString("painter_" + name + "_pdf"));
    ExpectSamePicture(screen, rendered, "pdf");
}

TEST_P(PainterDeviceTest, WhiteBackgroundForPrint) {
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        Scene(RGB(255, 255, 255))(painter);
    }
    // The screen's corner is its grey background (192: lightness 78); the print's is white.
    EXPECT_NEAR(guitest::Lightness(screen.pixelColor(2, 2)), 78, 2);
    EXPECT_GT(guitest::Lightness(image.pixelColor(2, 2)), 99);
    // Away from the background the plot keeps its lightness: the blocks that are not background on
    // the screen agree.
    const std::vector<double> a = Blocks(screen), b = Blocks(image);
    const double grey = guitest::Lightness(QColor(192, 192, 192));
    int compared = 0;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (std::abs(a[k] - grey) > 5 && std::abs(b[k] - 100) > 5) {
            ++compared;
            EXPECT_NEAR(a[k], b[k], 25) << k;
        }
    EXPECT_GT(compared, 0);
}

// A grid of 40 x 40 QU4 (6400 triangles) plotted in one band: the PNG shows the band's one colour
// over the whole mesh, with no seam between its triangles (a smoothed edge against another leaves a
// lighter line).
TEST(PainterDeviceSeams, OneBandIsOneColourInThePng) {
    testsupport::TempFolder folder;
    const std::string mesh = (folder / "grid.dat").string();
    ASSERT_TRUE(plottest::WriteResultGrid(
        40, 0.025, [](int p) { return 20.0 + 1e-6 * p; }, mesh, (folder / "grid.res").string()));
    auto window = plottest::OpenScene(kWidth, kHeight);
    ASSERT_TRUE(plottest::OpenSceneModel(mesh));
    isoColourCount = 1;
    isoIntervalWidth = 0;
    ASSERT_EQ(IsoareaPlot(0, 0), 254);
    const QImage png =
        QImage::fromData(platform::PictureBytes({platform::PictureFormat::Png, QSize(kWidth, kHeight), {}},
                                                Scene(MswinGetColorTable()[16])),
                         "PNG");
    plottest::CloseScene();
    isoColourCount = 228;
    ASSERT_EQ(png.size(), QSize(2 * kWidth, 2 * kHeight));
    guitest::SavePng(png, "painter_one_band");
    // The middle of the drawing lies inside the mesh (the square fitted into the 360 x 288 view).
    const QColor band = png.pixelColor(kWidth, kHeight);
    int other = 0;
    for (int y = kHeight - 200; y < kHeight + 200; ++y)
        for (int x = kWidth - 200; x < kWidth + 200; ++x) other += png.pixelColor(x, y) != band;
    EXPECT_EQ(other, 0);
}

INSTANTIATE_TEST_SUITE_P(Plots, PainterDeviceTest,
                         ::testing::Values(Plot::Isoareas, Plot::Isolines, Plot::Vectors, Plot::MeshLabels),
                         [](const auto& info) {
                             std::string n = plottest::PlotName(info.param);
                             for (char& c : n)
                                 if (c == '-')
                                     c = '_';
                             return n;
                         });

}  // namespace
