// The PostScript output of the current scene (placa's outline): the file per printer kind, accepted
// and rendered by Ghostscript, the screen's colours afterwards, and the outputs that write nothing.
//
// Where the expected values come from:
// - The drawing area is 2350 x 1880 units at 0.24 pt per unit; the unit window fitted into it is the
//   1880-unit square at the lower left (the aspect rule: 1880 / 2350 < 1), 451.2 pt, so at 72 dpi the
//   square is 451 pixels from the page's lower-left corner (the file's bounding box starts at the
//   drawing's origin).
// - placa's fitted window is (-0.05, -0.05)-(1.05, 1.05); the world point (0.75, 0.25) lies inside the
//   outline, away from every line, so it shows the background: (223, 223, 223) for the colour printer,
//   white for the black-and-white one.
// - Level 1 of the 228-colour scale is (0, 0, 133) (blue 1/45.6 + 0.5 = 0.5219, worked in GrafTest).
#include <QImage>
#include <filesystem>
#include <memory>

#include "PlotTestSupport.h"
#include "platform/MessageBox.h"
#include "platform/testing/SpawnedProgram.h"
#include "postprocessor/graphics/Graf.h"
#include "postprocessor/graphics/PlotLayer.h"
#include "postprocessor/graphics/PostscriptOutput.h"
#include "postprocessor/model/ViewerModel.h"
#include "resources/strings/PostQuorlStrings.h"

namespace {

namespace fs = std::filesystem;
using namespace plottest;

struct PrinterCase {
    int kind;
    const char* extension;
    QColor background;
};

const PrinterCase kPrinters[] = {
    {kPrinterLaserWriter, ".ps", QColor(255, 255, 255)},
    {kPrinterPhaser, ".cps", QColor(223, 223, 223)},
};

class PostscriptOutputTest : public ::testing::TestWithParam<PrinterCase> {
protected:
    void SetUp() override {
        window = OpenPlotScreen(600, 600, RGB(230, 240, 250), now, {}, [](const char*) { return 1; });
        folder = fs::temp_directory_path() / ("postscript_output_" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override {
        fs::remove_all(folder);
        FreeModelRecord();
        ResetGraphicsForTests();
        VoglResetForTests();
        MswinResetForTests();
    }

    std::unique_ptr<FakeWindow> window;
    std::int64_t now = 0;
    fs::path folder;
    platform::ScriptedMessageBox boxes;
};

TEST_P(PostscriptOutputTest, WritesTheSceneAndRestoresTheScreen) {
    const PrinterCase& printer = GetParam();
    ASSERT_EQ(OpenModel(Placa()), MENU_REFRESH);
    RedrawModel();
    const std::string name = (folder / "placa").string();
    EXPECT_EQ(PostscriptOutput(printer.kind, name), MENU_BACK);

    const std::string file = name + printer.extension;
    ASSERT_TRUE(fs::exists(file));
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0], "Archivo '" + file + "' creado.");
    EXPECT_EQ(TableColour(28), QColor(0, 0, 133)) << "the screen has the colour scale again";
    EXPECT_EQ(TableColour(16), QColor(230, 240, 250)) << "16 is the application background again";

    const std::string gs = spawned::FindOnPath("gs");
    if (gs.empty())
        GTEST_SKIP() << "Ghostscript is not installed (scripts/install-deps installs it)";
    const std::string png = folder.string() + "/page.png";
    const spawned::SpawnedRun run =
        spawned::RunToEnd(gs, {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-r72",
                               "-sDEVICE=png16m", "-sOutputFile=" + png, file});
    ASSERT_TRUE(run.Succeeded()) << run.output;
    const QImage page(QString::fromStdString(png));
    ASSERT_FALSE(page.isNull());
    fs::create_directories("/tmp/shots");
    page.save(QStringLiteral("/tmp/shots/postscript_placa%1.png").arg(printer.extension));
    const auto at = [&](double x, double y) {
        const double side = 451.0;
        return page.pixelColor(int((x + 0.05) / 1.1 * side),
                               page.height() - 1 - int((y + 0.05) / 1.1 * side));
    };
    EXPECT_EQ(at(0.75, 0.25), printer.background);
    // The outline's left side is black; the band right of the square is the background too.
    const QColor side = at(0.0, 0.5);
    EXPECT_LT(side.red() + side.green() + side.blue(), 60);
    EXPECT_EQ(page.pixelColor(page.width() - 20, page.height() / 2), printer.background);
}

TEST_P(PostscriptOutputTest, UnwritableFileIsNamedAndNotAnnouncedAsCreated) {
    ASSERT_EQ(OpenModel(Placa()), MENU_REFRESH);
    const std::string name = (folder / "missing" / "placa").string();
    EXPECT_EQ(PostscriptOutput(GetParam().kind, name), MENU_BACK);
    const std::string file = name + GetParam().extension;
    EXPECT_FALSE(fs::exists(file));
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0], "No se pudo escribir el archivo '" + file + "'.");
    EXPECT_EQ(TableColour(28), QColor(0, 0, 133));
}

TEST_P(PostscriptOutputTest, EmptyNameWritesNothing) {
    ASSERT_EQ(OpenModel(Placa()), MENU_REFRESH);
    const fs::path before = fs::current_path();
    fs::current_path(folder);
    EXPECT_EQ(PostscriptOutput(GetParam().kind, ""), MENU_BACK);
    EXPECT_FALSE(WritePostscriptScene(GetParam().kind, ""));
    fs::current_path(before);
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_TRUE(boxes.texts().empty());
}

// A name typed without a folder, or with a relative one, is written in the working folder (which may
// be the examples' folder): the confirmation and the refusal name that folder.
TEST_P(PostscriptOutputTest, MessagesNameTheFolderTheFileGoesTo) {
    ASSERT_EQ(OpenModel(Placa()), MENU_REFRESH);
    fs::create_directories(folder / "ejemplos" / "salidas");
    const fs::path before = fs::current_path();
    fs::current_path(folder / "ejemplos");
    const std::string extension = GetParam().extension;
    struct Case {
        std::string typed;
        fs::path written;  // under the working folder
        std::string message;
    };
    const std::string working = (folder / "ejemplos").string();
    const Case cases[] = {
        {"placa", "placa" + extension, "Archivo '" + working + "/placa" + extension + "' creado."},
        {"salidas/../salidas/placa", "salidas/placa" + extension,
         "Archivo '" + working + "/salidas/placa" + extension + "' creado."},
        {"falta/placa", "falta/placa" + extension,
         "No se pudo escribir el archivo '" + working + "/falta/placa" + extension + "'."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        boxes.Clear();
        EXPECT_EQ(PostscriptOutput(GetParam().kind, c.typed), MENU_BACK);
        EXPECT_EQ(fs::exists(folder / "ejemplos" / c.written), c.message.starts_with("Archivo"));
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{c.message});
    }
    fs::current_path(before);
}

TEST_P(PostscriptOutputTest, LongNameIsKeptWhole) {
    ASSERT_EQ(OpenModel(Placa()), MENU_REFRESH);
    const fs::path deep = folder / std::string(120, 'a') / std::string(120, 'b');
    fs::create_directories(deep);
    const std::string name = (deep / std::string(100, 'c')).string();
    ASSERT_GT(name.size(), 256u);
    EXPECT_TRUE(WritePostscriptScene(GetParam().kind, name));
    EXPECT_TRUE(fs::exists(name + GetParam().extension));
}

INSTANTIATE_TEST_SUITE_P(Printers, PostscriptOutputTest, ::testing::ValuesIn(kPrinters),
                         [](const auto& info) { return info.param.kind == 0 ? "LaserWriter" : "Phaser"; });

}  // namespace
