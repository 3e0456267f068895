// The exports through the running program and from the command line. "Exportar imagen..." asks the
// file (a save dialog answered here) and the options, then writes the picture the page frames: the
// drawing as the screen shows it (compared at a coarse resolution, by lightness), the information
// bar under it and the legend beside it; "Exportar resultados..." writes the files for ParaView (the
// number of points and cells read back from the file's own header) or the table. Both are greyed
// without what they write. The command line writes the same picture with no window, and refuses an
// unknown plot, an unknown output, a bad option and a mesh that cannot be read with status 2 and
// no file; a file that cannot be written gives 1.
#include <QCoreApplication>
#include <QImage>
#include <sstream>

#include "platform/qt/CommonDialogs.h"
#include "platform/qt/PictureOptionsDlg.h"
#include "platform/testing/SpawnedProgram.h"
#include "platform/testing/TempFolder.h"
#include "postprocessor/graphics/ContourPlot.h"
#include "postprocessor/ui/BatchExport.h"
#include "postprocessor/ui/tests/PostQuorlRunFixture.h"

namespace {

using namespace posttest;

// A save dialog that answers with a path (empty: cancelled) and records what it offered.
class SaveAnswer : public platform::CommonDialogs {
public:
    bool SaveFileTitled(QWidget*, const std::string& title, const std::string& initial,
                        const std::string& filters, std::string& path) override {
        titles.push_back(title);
        offered.push_back(initial);
        this->filters.push_back(filters);
        if (answer.empty())
            return false;
        path = answer;
        return true;
    }
    std::string answer;
    std::vector<std::string> titles, offered, filters;
};

class DialogsInstalled {
public:
    explicit DialogsInstalled(platform::CommonDialogs& dialogs) { platform::SetCommonDialogs(&dialogs); }
    ~DialogsInstalled() {
        platform::SetCommonDialogs(nullptr);
        platform::SetPictureOptionsAnswer({});
    }
};

double MeanLightness(const QImage& image, QRect box) {
    double sum = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) sum += guitest::Lightness(image.pixelColor(x, y));
    return sum / (box.width() * box.height());
}

TEST_F(PostQuorlRun, ExportPictureWritesTheDrawingWithItsBarAndLegend) {
    SaveAnswer dialogs;
    DialogsInstalled installed(dialogs);
    Start({Placa()});
    AwaitTopMenu();
    Then([&] {
        CPostVarnView& view = *app->View();
        Frame().Commands().UpdateAll();
        EXPECT_TRUE(Frame().Commands().Action(kIdExportPicture)->isEnabled());
        ASSERT_EQ(IsoareaPlot(0, 0), 254);
        const QImage screen = MswinBackBufferImage().copy();
        const QSize drawing = screen.size();
        // The legend band (100) to the right, the bar (30) under the drawing.
        const QSize frame(drawing.width() + 100, drawing.height() + 30);

        dialogs.answer = (tempFolder / "placa").string() + ".png";
        QSize offeredPixels;
        platform::SetPictureOptionsAnswer(
            [&](platform::PictureFormat kind, platform::PictureOptions& options) {
                EXPECT_EQ(kind, platform::PictureFormat::Png);
                offeredPixels = options.pixels;
                return true;
            });
        boxes.Clear();
        Frame().Commands().Execute(kIdExportPicture);
        EXPECT_EQ(dialogs.titles, std::vector<std::string>{"Exportar imagen"});
        EXPECT_EQ(dialogs.filters[0], "Imagen PNG (*.png)\nDibujo SVG (*.svg)\nDocumento PDF (*.pdf)");
        EXPECT_EQ(dialogs.offered[0], std::string(QUORL_CORE_TEST_DATA) + "/placa.png");
        // Twice the picture, so that it is sharp on a projector.
        EXPECT_EQ(offeredPixels, 2 * frame);
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Archivo '" + dialogs.answer + "' creado."});
        const QImage png(QString::fromStdString(dialogs.answer));
        ASSERT_EQ(png.size(), 2 * frame);
        guitest::SavePng(png, "export_placa_isoareas");
        // The drawing: the screen's picture, block by block of 20 x 20 pixels.
        const QImage picture = png.copy(0, 0, 2 * drawing.width(), 2 * drawing.height())
                                   .scaled(drawing, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        double worst = 0;
        for (int y = 0; y + 20 <= drawing.height(); y += 20)
            for (int x = 0; x + 20 <= drawing.width(); x += 20) {
                const QRect box(x, y, 20, 20);
                worst = std::max(worst, std::abs(MeanLightness(screen, box) - MeanLightness(picture, box)));
            }
        EXPECT_LT(worst, 20);
        // The legend band holds the colour scale: dark blue at its bottom and red near its top differ
        // from the white around them, and the bar holds the file's name in dark letters on white.
        const QRect legend(2 * drawing.width(), 0, 200, 2 * drawing.height());
        EXPECT_LT(MeanLightness(png, legend), 95);
        const QRect bar(0, 2 * drawing.height() + 4, 2 * drawing.width(), 52);
        const double barLightness = MeanLightness(png, bar);
        EXPECT_LT(barLightness, 99.5);
        EXPECT_GT(barLightness, 80);

        // SVG with a white background: the drawing's corner (the background) white, not the screen's.
        dialogs.answer = (tempFolder / "placa").string();
        platform::SetPictureOptionsAnswer([](platform::PictureFormat, platform::PictureOptions& options) {
            options.white = true;
            return true;
        });
        dialogs.answer += ".svg";
        boxes.Clear();
        Frame().Commands().Execute(kIdExportPicture);
        EXPECT_TRUE(fs::exists(tempFolder / "placa.svg"));
        EXPECT_EQ(boxes.texts().size(), 1u);

        // Cancelled options: nothing written.
        dialogs.answer = (tempFolder / "cancelado.pdf").string();
        platform::SetPictureOptionsAnswer(
            [](platform::PictureFormat, platform::PictureOptions&) { return false; });
        Frame().Commands().Execute(kIdExportPicture);
        EXPECT_FALSE(fs::exists(tempFolder / "cancelado.pdf"));
        // A folder that does not exist: the message names the file, nothing is written.
        dialogs.answer = (tempFolder / "no-such-folder" / "a.pdf").string();
        platform::SetPictureOptionsAnswer(
            [](platform::PictureFormat, platform::PictureOptions&) { return true; });
        boxes.Clear();
        Frame().Commands().Execute(kIdExportPicture);
        ASSERT_EQ(boxes.texts().size(), 1u);
        EXPECT_EQ(boxes.texts()[0].rfind("No se pudo escribir el archivo '" + dialogs.answer + "'.", 0), 0u)
            << boxes.texts()[0];
        EXPECT_FALSE(fs::exists(tempFolder / "no-such-folder"));
        (void)view;
    });
    Quit();
    EXPECT_EQ(Run(), 0);
}

TEST_F(PostQuorlRun, ExportResultsWritesTheGridOrTheTable) {
    SaveAnswer dialogs;
    DialogsInstalled installed(dialogs);
    Start({Placa()});
    AwaitTopMenu();
    Then([&] {
        Frame().Commands().UpdateAll();
        EXPECT_TRUE(Frame().Commands().Action(kIdExportResults)->isEnabled());
        dialogs.answer = (tempFolder / "placa.vtu").string();
        boxes.Clear();
        Frame().Commands().Execute(kIdExportResults);
        EXPECT_EQ(dialogs.titles, std::vector<std::string>{"Exportar resultados"});
        EXPECT_EQ(dialogs.filters[0],
                  "Resultados para ParaView (*.vtu *.pvd)\nTabla de valores nodales (*.csv)");
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Archivo '" + dialogs.answer + "' creado."});
        // The plate of the core's test data: 4 points, 2 triangles.
        const std::string vtu = testsupport::ReadFile(dialogs.answer);
        EXPECT_NE(vtu.find("<Piece NumberOfPoints=\"4\" NumberOfCells=\"2\">"), std::string::npos);
        dialogs.answer = (tempFolder / "placa.csv").string();
        Frame().Commands().Execute(kIdExportResults);
        const std::string csv = testsupport::ReadFile(dialogs.answer);
        EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 5);
    });
    Quit();
    EXPECT_EQ(Run(), 0);
}

TEST_F(PostQuorlRun, ExportCommandsAreGreyedWithoutWhatTheyWrite) {
    Start({});
    AwaitTopMenu();
    Then([this] {
        Frame().Commands().UpdateAll();
        EXPECT_FALSE(Frame().Commands().Action(kIdExportPicture)->isEnabled());
        EXPECT_FALSE(Frame().Commands().Action(kIdExportResults)->isEnabled());
    });
    Quit();
    EXPECT_EQ(Run(), 0);
}

class BatchExportTest : public guitest::GuiTest {
protected:
    BatchExportTest() { resources::InstallPostQuorlStrings(); }
    ~BatchExportTest() override { ResetViewerForTests(); }
    int Run(const std::vector<std::string>& arguments) {
        out.str({});
        err.str({});
        const int status = RunBatchExport(arguments, out, err);
        // The program runs one export a process; the next one here starts from a fresh viewer.
        ResetViewerForTests();
        return status;
    }
    static std::string Placa() { return std::string(QUORL_CORE_TEST_DATA) + "/placa.dat"; }
    testsupport::TempFolder folder;
    std::ostringstream out, err;
};

TEST_F(BatchExportTest, WritesEachPlotAndEachKind) {
    const struct {
        const char* plot;
        const char* file;
    } cases[] = {{"isoareas", "a.png"},  {"isolineas", "b.svg"}, {"vectores", "c.pdf"},
                 {"etiquetas", "d.png"}, {"malla", "e.svg"},     {"contorno", "f.pdf"}};
    for (const auto& c : cases) {
        const std::string output = (folder / c.file).string();
        EXPECT_EQ(Run({"--export", Placa(), "--output", output, "--plot", c.plot, "--view", "300x240"}), 0)
            << c.plot << ": " << err.str();
        EXPECT_EQ(out.str(), "Archivo '" + output + "' creado.\n");
        EXPECT_TRUE(fs::file_size(output) > 100) << c.plot;
    }
    // A PNG of the size asked; the drawing 300 x 240, the picture 400 x 270 with bar and legend.
    const std::string sized = (folder / "g.png").string();
    ASSERT_EQ(Run({"--export", Placa(), "--output", sized, "--plot", "isoareas", "--view", "300x240",
                   "--size", "800x540", "--white"}),
              0)
        << err.str();
    const QImage image(QString::fromStdString(sized));
    EXPECT_EQ(image.size(), QSize(800, 540));
    guitest::SavePng(image, "batch_placa_isoareas");
    // White for print: the drawing's corner is white.
    EXPECT_GT(guitest::Lightness(image.pixelColor(3, 3)), 99);
    // The results too.
    const std::string vtu = (folder / "r.vtu").string();
    EXPECT_EQ(Run({"--export", Placa(), "--output", vtu}), 0) << err.str();
    EXPECT_NE(testsupport::ReadFile(vtu).find("NumberOfPoints=\"4\""), std::string::npos);
}

TEST_F(BatchExportTest, RefusalsSayWhyAndWriteNothing) {
    const std::string png = (folder / "x.png").string();
    const struct {
        std::vector<std::string> arguments;
        int status;
        const char* message;
    } cases[] = {
        {{"--export", Placa(), "--output", png, "--plot", "colores"},
         2,
         "Tipo de dibujo desconocido: 'colores'"},
        {{"--export", Placa(), "--output", (folder / "x.jpg").string()}, 2, "Formato de salida desconocido"},
        {{"--export", Placa(), "--output", png, "--size", "grande"},
         2,
         "Opción no válida o incompleta: '--size grande'"},
        {{"--export", Placa(), "--output"}, 2, "Opción no válida o incompleta: '--output'"},
        {{"--export", Placa(), "--output", png, "--step", "7"}, 2, "--step 7"},
        {{"--export", (folder / "missing.dat").string(), "--output", png}, 2, "No se puede abrir el archivo"},
        {{"--export", Placa(), "--output", (folder / "no-such-folder" / "x.png").string()},
         1,
         "No se pudo escribir el archivo"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.arguments), c.status) << c.message;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        EXPECT_TRUE(out.str().empty());
        EXPECT_TRUE(folder.Names().empty()) << c.message;
    }
    EXPECT_NE(PostQuorlUsage().find("--export ARCHIVO.dat --output SALIDA"), std::string::npos);
    EXPECT_TRUE(IsHelpRequest({"--help"}));
    EXPECT_TRUE(IsBatchExport({"--output", "a", "--export", "b"}));
    EXPECT_FALSE(IsBatchExport({"placa.dat"}));
}

}  // namespace

namespace {

// The built program itself, started as a batch job starts it: no display at all.
struct ProgramRun {
    int status = -1;
    std::string out, err;
};
ProgramRun RunPostQuorl(const QStringList& arguments, const fs::path& config) {
    std::vector<std::string> words;
    for (const QString& argument : arguments) words.push_back(argument.toStdString());
    const spawned::SpawnedRun program = spawned::RunToEnd(
        (QCoreApplication::applicationDirPath() + QStringLiteral("/postquorl")).toStdString(), words,
        spawned::EnvironmentWith({"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"},
                                 {"XDG_CONFIG_HOME=" + config.string()}));
    ProgramRun run;
    run.status = program.exitCode;
    run.out = program.out;
    run.err = program.err;
    return run;
}

TEST(PostQuorlProgram, ExportsWithoutADisplayAndSaysHowItEnded) {
    testsupport::TempFolder folder;
    const QString placa = QString::fromStdString(std::string(QUORL_CORE_TEST_DATA) + "/placa.dat");
    const QString pdf = QString::fromStdString((folder / "placa.pdf").string());
    const ProgramRun written =
        RunPostQuorl({"--export", placa, "--plot", "isolineas", "--output", pdf}, folder / "config");
    EXPECT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(written.out, "Archivo '" + pdf.toStdString() + "' creado.\n");
    EXPECT_TRUE(testsupport::ReadFile(pdf.toStdString()).rfind("%PDF-", 0) == 0);
    const ProgramRun unknown =
        RunPostQuorl({"--export", placa, "--plot", "x", "--output", pdf + ".png"}, folder / "config");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("Tipo de dibujo desconocido: 'x'"), std::string::npos) << unknown.err;
    const ProgramRun help = RunPostQuorl({"--help"}, folder / "config");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--export ARCHIVO.dat --output SALIDA"), std::string::npos) << help.out;
}

}  // namespace
