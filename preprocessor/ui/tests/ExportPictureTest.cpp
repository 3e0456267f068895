// PreQuorl's drawing as a picture file: the PNG, the SVG (parsed as XML, drawn by Qt SVG) and the PDF
// (drawn by Ghostscript) show the view's picture, compared with the screen's at a coarse resolution
// (blocks of 10 x 10 pixels by their lightness, so that smoothed edges and the fonts of a machine do
// not count); "Fondo blanco" makes the background white. The menu command asks the file and the
// options; the command line writes the picture of a project file with no window and refuses what
// it cannot do with status 2 (1 when the file cannot be written), writing nothing.
#include <QCoreApplication>
#include <QImage>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <sstream>

#include "platform/qt/CommonDialogs.h"
#include "platform/qt/PictureOptionsDlg.h"
#include "platform/testing/GuiTest.h"
#include "platform/testing/SpawnedProgram.h"
#include "platform/testing/TempFolder.h"
#include "preprocessor/ui/PreQuorlBatch.h"
#include "preprocessor/ui/PreQuorlCommands.h"
#include "preprocessor/ui/tests/ViewFixture.h"

namespace {

// Compares the picture files made from a view with the view's own image, then checks the ways to
// ask for one: the menu command, the batch function called in process and the built program
// started on its own. Both pictures are reduced to block averages of lightness, and the
// differences must stay under two limits. The view tests open the document first and then call
// OnInitialUpdate, before anything is painted. Replacements for the dialogs and the settings store
// are installed globally, so they must be in place before the command runs and be taken out
// afterwards.
constexpr int kBlock = 10;

// Scales the picture to size if needed, then averages the lightness of each block, row by row from
// the top left. Pixels that do not fill a block at the right or bottom are left out: a width of
// 405 gives 40 columns and drops the last 5 pixels.
std::vector<double> Blocks(const QImage& picture, QSize size) {
    const QImage image =
        (picture.size() == size ? picture
                                : picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation))
            .convertToFormat(QImage::Format_RGB32);
    std::vector<double> blocks;
    for (int by = 0; by < size.height() / kBlock; ++by)
        for (int bx = 0; bx < size.width() / kBlock; ++bx) {
            double sum = 0;
            for (int y = by * kBlock; y < (by + 1) * kBlock; ++y)
                for (int x = bx * kBlock; x < (bx + 1) * kBlock; ++x)
                    sum += guitest::Lightness(image.pixelColor(x, y));
            blocks.push_back(sum / (kBlock * kBlock));
        }
    return blocks;
}

// Both pictures are cut at the screen's size, so the two lists have the same length and block k
// covers the same place in each. The mean catches a difference spread over the picture, the
// largest a local one: in 400 x 300 pixels there are 1200 blocks, and one block off by 30 adds
// only 0.025 to the mean but breaks the limit of 25.
void ExpectSamePicture(const QImage& screen, const QImage& picture, const char* what) {
    const std::vector<double> a = Blocks(screen, screen.size()), b = Blocks(picture, screen.size());
    double mean = 0, largest = 0;
    for (std::size_t k = 0; k < a.size(); ++k) {
        mean += std::abs(a[k] - b[k]) / static_cast<double>(a.size());
        largest = std::max(largest, std::abs(a[k] - b[k]));
    }
    EXPECT_LT(mean, 1.5) << what;
    EXPECT_LT(largest, 25) << what;
}

// Answers the save dialog without showing it: keeps the title and filters it was given and hands
// back answer as the path. An empty answer counts as a cancel.
class SaveAnswer : public platform::CommonDialogs {
public:
    bool SaveFileTitled(QWidget*, const std::string& title, const std::string&, const std::string& filters,
                        std::string& path) override {
        titles.push_back(title);
        // The parameter hides the member of the same name, hence this.
        this->filters.push_back(filters);
        path = answer;
        return !answer.empty();
    }
    std::string answer;
    std::vector<std::string> titles, filters;
};

class ExportPicture : public ViewFixture {
protected:
    // The dialogs object is a local of the test body and is gone by now, so the platform's pointer
    // to it is cleared before the base class takes the view down.
    void TearDown() override {
        platform::SetCommonDialogs(nullptr);
        platform::SetPictureOptionsAnswer({});
        ViewFixture::TearDown();
    }
};

TEST_F(ExportPicture, FilesShowTheViewsPicture) {
    ASSERT_TRUE(StartView());
    ASSERT_TRUE(doc->OnOpenDocument(std::string(QUORL_EXAMPLES) + "/qu8_flujo_lateral.tkq"));
    view->OnInitialUpdate();
    const QImage screen = view->RenderImage();
    guitest::SavePng(screen, "prequorl_export_screen");
    const QSize area = screen.size();
    const auto paint = [&](bool white) {
        // white is copied because the returned function runs after this call has ended, while the
        // rest is captured by reference and outlives it.
        return [&, white](QPainter& painter) { view->PaintPicture(painter, white); };
    };

    // With the last size left empty the PNG has two pixels for each one of the view in both
    // directions, which the comparison then scales down.
    const QImage png = QImage::fromData(
        platform::PictureBytes({platform::PictureFormat::Png, area, {}}, paint(false)), "PNG");
    ASSERT_EQ(png.size(), 2 * area);
    guitest::SavePng(png, "prequorl_export_png");
    ExpectSamePicture(screen, png, "png");

    const QByteArray svg = platform::PictureBytes({platform::PictureFormat::Svg, area, {}}, paint(false));
    // The reader also stops at an error, so the loop ends on a broken file and hasError tells the
    // two endings apart.
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) xml.readNext();
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    QSvgRenderer renderer(svg);
    ASSERT_TRUE(renderer.isValid());
    QImage drawn(area, QImage::Format_RGB32);
    // Red is in neither background, so a part the SVG leaves unpainted shows up as a difference. A
    // new QImage also has undefined pixels until it is filled.
    drawn.fill(Qt::red);
    {
        // The painter must be finished before the image is read, so it lives in a block of its
        // own.
        QPainter painter(&drawn);
        renderer.render(&painter);
    }
    ExpectSamePicture(screen, drawn, "svg");

    // White for print: the background's corner, dark on the screen, is white.
    const QImage white = QImage::fromData(
        platform::PictureBytes({platform::PictureFormat::Png, area, area}, paint(true)), "PNG");
    EXPECT_LT(guitest::Lightness(screen.pixelColor(area.width() - 3, area.height() - 3)), 50);
    EXPECT_GT(guitest::Lightness(white.pixelColor(area.width() - 3, area.height() - 3)), 99);

    const QString gs = QStandardPaths::findExecutable(QStringLiteral("gs"));
    // The skip leaves the test here, so the PDF comes last and the other formats have been checked
    // by then.
    if (gs.isEmpty())
        GTEST_SKIP() << "Ghostscript is not installed (scripts/install-deps installs it)";
    QTemporaryDir temporary;
    const QString pdf = temporary.filePath(QStringLiteral("malla.pdf"));
    std::string error;
    ASSERT_TRUE(view->ExportPicture(pdf.toStdString(), platform::PictureFormat::Pdf, {}, false, error))
        << error;
    const QString page = temporary.filePath(QStringLiteral("malla.png"));
    // Ghostscript draws at 96 pixels an inch, with text and line edges smoothed as on the screen.
    // The page need not match the view's size, since the comparison scales it.
    const spawned::SpawnedRun run =
        spawned::RunToEnd(gs.toStdString(), {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-r96",
                                             "-dTextAlphaBits=4", "-dGraphicsAlphaBits=4", "-sDEVICE=png16m",
                                             "-sOutputFile=" + page.toStdString(), pdf.toStdString()});
    ASSERT_TRUE(run.Succeeded()) << run.output;
    const QImage rendered(page);
    ASSERT_FALSE(rendered.isNull());
    ExpectSamePicture(screen, rendered, "pdf");
}

TEST_F(ExportPicture, MenuCommandAsksTheFileAndTheOptions) {
    ASSERT_TRUE(StartView());
    ASSERT_TRUE(doc->OnOpenDocument(std::string(QUORL_EXAMPLES) + "/placa.tkq"));
    view->OnInitialUpdate();
    SaveAnswer dialogs;
    platform::SetCommonDialogs(&dialogs);
    dialogs.answer = (folder / "placa.svg").string();
    // Starts as another format than the expected one, so finding Svg below proves that the options
    // were asked, with the format taken from the file's ending.
    platform::PictureFormat asked = platform::PictureFormat::Png;
    platform::SetPictureOptionsAnswer([&](platform::PictureFormat kind, platform::PictureOptions&) {
        asked = kind;
        return true;
    });
    Command(prequorl::ID_FILE_EXPORT_PICTURE);
    EXPECT_EQ(dialogs.titles, std::vector<std::string>{"Exportar imagen"});
    EXPECT_EQ(asked, platform::PictureFormat::Svg);
    EXPECT_TRUE(std::filesystem::exists(folder / "placa.svg"));
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Archivo '" + dialogs.answer + "' creado."});
    // Cancelled: nothing.
    dialogs.answer.clear();
    // The message of the first export would otherwise still be there and hide whether the
    // cancelled one said anything.
    boxes.Clear();
    Command(prequorl::ID_FILE_EXPORT_PICTURE);
    EXPECT_TRUE(boxes.texts().empty());
}

class PreQuorlBatchTest : public PreQuorlUiTest {
protected:
    // Empties both streams first, so the text checked after a run comes from that run alone.
    int Run(const std::vector<std::string>& arguments) {
        out.str({});
        err.str({});
        return prequorl::RunBatchExport(arguments, out, err);
    }
    platform::MemorySettings store;
    testsupport::TempFolder folder;
    std::ostringstream out, err;
};

TEST_F(PreQuorlBatchTest, WritesThePictureOrSaysWhyNot) {
    // The run reads its settings from this memory store instead of the user's own.
    platform::SetSettingsStore(&store);
    const std::string project = std::string(QUORL_EXAMPLES) + "/tri6_generacion.tkq";
    const std::string png = (folder / "t.png").string();
    ASSERT_EQ(Run({"--export", project, "--output", png, "--view", "400x300", "--white"}), 0) << err.str();
    EXPECT_EQ(out.str(), "Archivo '" + png + "' creado.\n");
    const QImage image(QString::fromStdString(png));
    // The view of 400 x 300 gives 800 x 600 pixels, so the corner tested next, three pixels in, is
    // at (797, 597).
    EXPECT_EQ(image.size(), QSize(800, 600));
    EXPECT_GT(guitest::Lightness(image.pixelColor(797, 597)), 99);
    guitest::SavePng(image, "prequorl_batch_tri6");
    // The cases below expect an empty folder, so the good picture has to go first.
    std::filesystem::remove(png);
    const struct {
        std::vector<std::string> arguments;
        int status;
        const char* message;
    } cases[] = {
        {{"--export", project, "--output", (folder / "t.bmp").string()}, 2, "Formato de salida desconocido"},
        {{"--export", project, "--output", png, "--view", "0x0"},
         2,
         "Opción no válida o incompleta: '--view 0x0'"},
        {{"--export", (folder / "falta.tkq").string(), "--output", png}, 2, "No se puede leer el proyecto"},
        {{"--export", project, "--output", (folder / "no" / "t.png").string()},
         1,
         "No se pudo escribir el archivo"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.arguments), c.status) << c.message;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        EXPECT_TRUE(folder.Names().empty()) << c.message;
    }
    EXPECT_NE(prequorl::Usage().find("prequorl --export ARCHIVO.tkq --output SALIDA"), std::string::npos);
    // The store is a member of the fixture, so the platform must let go of it before the fixture
    // is destroyed.
    platform::SetSettingsStore(nullptr);
}

}  // namespace

namespace {

// The built program, started as a batch job starts it: no display at all.
TEST(PreQuorlProgram, ExportsWithoutADisplayAndSaysHowItEnded) {
    testsupport::TempFolder folder;
    const auto run = [&](const QStringList& arguments, std::string& out) {
        std::vector<std::string> words;
        for (const QString& argument : arguments) words.push_back(argument.toStdString());
        // The program is taken from the test's own folder. The display variables are removed and
        // no platform is chosen for Qt, so the program has to manage by itself. The configuration
        // folder is moved into the temporary one to keep the user's settings out of it.
        const spawned::SpawnedRun program = spawned::RunToEnd(
            (QCoreApplication::applicationDirPath() + QStringLiteral("/prequorl")).toStdString(), words,
            spawned::EnvironmentWith({"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"},
                                     {"XDG_CONFIG_HOME=" + (folder / "config").string()}));
        out = program.output;
        return program.exitCode;
    };
    const QString project = QString::fromStdString(std::string(QUORL_EXAMPLES) + "/qu9_conveccion.tkq");
    const QString svg = QString::fromStdString((folder / "qu9.svg").string());
    std::string out;
    EXPECT_EQ(run({"--export", project, "--output", svg}, out), 0) << out;
    EXPECT_NE(out.find("Archivo '" + svg.toStdString() + "' creado."), std::string::npos) << out;
    EXPECT_NE(testsupport::ReadFile(svg.toStdString()).find("<svg"), std::string::npos);
    // The name becomes qu9.svg.gif: the last ending decides, and the .svg before it does not help.
    EXPECT_EQ(run({"--export", project, "--output", svg + ".gif"}, out), 2);
    EXPECT_NE(out.find("Formato de salida desconocido"), std::string::npos) << out;
    EXPECT_EQ(run({"--help"}, out), 0);
    EXPECT_NE(out.find("prequorl --export ARCHIVO.tkq --output SALIDA"), std::string::npos) << out;
}

}  // namespace
