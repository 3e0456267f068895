// The whole drawing program run inside the test: the application starts as the program does, its
// waits take the next step of a script instead of waiting for the user (clicks on the real button
// bar, keys on the view, answers to message boxes), and the program's end returns to the test with
// its exit code.
#include <unistd.h>

#include <QAction>
#include <QGuiApplication>
#include <QPalette>
#include <QToolButton>
#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/StringTable.h"
#include "platform/qt/TemplateDialog.h"
#include "platform/testing/GuiTest.h"
#include "platform/testing/TextFit.h"
#include "postprocessor/graphics/Graf.h"
#include "postprocessor/graphics/MswinDevice.h"
#include "postprocessor/model/ViewerModel.h"
#include "postprocessor/ui/MainFrame.h"
#include "postprocessor/ui/PostVarnApp.h"
#include "postprocessor/ui/PostVarnView.h"
#include "postprocessor/ui/PostscriptMenuOutput.h"
#include "postprocessor/ui/ScreenMenus.h"
#include "postprocessor/ui/tests/PostQuorlRunFixture.h"
#include "resources/strings/PostQuorlStrings.h"
#include "vogl/Vogl.h"

namespace fs = std::filesystem;

namespace {

using namespace posttest;

const std::vector<std::string>& kTopMenu = kTopMenuLabels;

TEST_F(PostQuorlRun, FirstRunDefaultsAndTheTenValuesAtExit) {
    Start({});
    AwaitTopMenu();
    EXPECT_EQ(app->m_ptInputDlg.x, -2000);
    EXPECT_EQ(app->m_ptInputDlg.y, -2000);
    EXPECT_EQ(app->m_bBlackWhite, 1);
    EXPECT_EQ(app->m_bColorsLegend + app->m_bInfoLegend + app->m_bInfoMaterials, 0);
    const QColor system = QGuiApplication::palette().color(QPalette::Base);
    EXPECT_EQ(app->m_crBackground, RGB(system.red(), system.green(), system.blue()));
    Then([this] { EXPECT_EQ(Labels(), kTopMenu); });
    Click(3);  // "Salir" without a mesh: nothing is asked
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(boxes.asked().empty());
    EXPECT_EQ(settings.GetInt("ColorWindow\\Red", -5), system.red());
    EXPECT_EQ(settings.GetInt("ColorWindow\\Green", -5), system.green());
    EXPECT_EQ(settings.GetInt("ColorWindow\\Blue", -5), system.blue());
    EXPECT_EQ(settings.GetInt("DialogBox\\InputX", 0), -2000);
    EXPECT_EQ(settings.GetInt("DialogBox\\InputY", 0), -2000);
    EXPECT_EQ(settings.GetInt("PageSetup\\B/N", 0), 1);
    for (const char* name : {"PageSetup\\ColorsLegend", "PageSetup\\InfoLegend", "PageSetup\\InfoMaterials"})
        EXPECT_EQ(settings.GetInt(name, -5), 0) << name;
    EXPECT_TRUE(settings.Contains("Settings\\PathExamples"));
}

TEST_F(PostQuorlRun, OnePartMinusOneGivesTheSystemColour) {
    settings.SetInt("ColorWindow\\Red", 255);
    settings.SetInt("ColorWindow\\Green", -1);
    settings.SetInt("ColorWindow\\Blue", 0);
    Start({});
    AwaitTopMenu();
    const QColor system = QGuiApplication::palette().color(QPalette::Base);
    EXPECT_EQ(app->m_crBackground, RGB(system.red(), system.green(), system.blue()));
}

TEST_F(PostQuorlRun, BareNameOpensFromItsOwnFolderAndQuitAsks) {
    fs::current_path(fs::path(Placa()).parent_path());
    settings.SetString("Settings\\PathExamples", tempFolder.string());
    Start({"placa.dat"});
    AwaitTopMenu();
    EXPECT_EQ(fs::current_path(), tempFolder);                               // the examples folder is current
    EXPECT_EQ(Frame().windowTitle().toStdString(), "TK-Quorl PostProceso");  // not read before the start
    Then([this] {
        EXPECT_EQ(Frame().windowTitle().toStdString(), "placa.dat - TK-Quorl PostProceso");
        ASSERT_NE(theModel, nullptr);
        EXPECT_EQ(theModel->elementCount, 2);
    });
    boxes.Answer(platform::IDNO);
    Click(3);
    Wait(2);
    Then([this] {
        ASSERT_EQ(boxes.asked().size(), 1u);
        EXPECT_EQ(boxes.asked()[0].text, "Desea salir  de TK-Quorl PostProceso ?");
        EXPECT_FALSE(settings.Contains("PageSetup\\B/N"));  // still running
        boxes.Answer(platform::IDYES);
        Frame().close();  // the close box asks the same
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(boxes.asked().size(), 2u);
    EXPECT_TRUE(settings.Contains("PageSetup\\B/N"));
}

TEST_F(PostQuorlRun, MissingFileIsNamedAndEmptyNameOpensNothing) {
    Start({(tempFolder / "nada.dat").string()});
    AwaitTopMenu();
    Then([this] {
        ASSERT_EQ(boxes.asked().size(), 1u);
        EXPECT_NE(boxes.asked()[0].text.find("nada.dat"), std::string::npos);
    });
    Click(3);
    EXPECT_EQ(Run(), 0);
}

TEST_F(PostQuorlRun, PostprocessMenuAndBack) {
    Start({Placa()});
    AwaitTopMenu();
    Click(1);
    AwaitLabels(kMenu1);
    Click(11);  // "Atrás"
    AwaitLabels(kTopMenu);
    Click(1);
    AwaitLabels(kMenu1);
    Escape();
    AwaitLabels(kTopMenu);
    boxes.Answer(platform::IDYES);
    Click(3);
    EXPECT_EQ(Run(), 0);
}

TEST_F(PostQuorlRun, PostprocessWithoutMeshSaysSoAndDrawingAreaPicksNothing) {
    Start({});
    AwaitTopMenu();
    Click(1);
    Then([this] {
        ASSERT_EQ(boxes.asked().size(), 1u);
        EXPECT_EQ(boxes.asked()[0].text, "No hay un modelo cargado ");
        EXPECT_EQ(Labels(), kTopMenu);
    });
    Then([] {
        MswinMouseMove(10, 10);
        MswinLeftDown();
    });
    Then([this] {
        MswinLeftUp();
        EXPECT_EQ(Labels(), kTopMenu);
        EXPECT_EQ(boxes.asked().size(), 1u);
    });
    Wait(2);  // the loop reads the press and its release, which pick nothing
    Click(3);
    EXPECT_EQ(Run(), 0);
}

TEST_F(PostQuorlRun, ResizeWhileMenuWaitsRedrawsAtNewSizeAndKeepsTheMenu) {
    Start({Placa()});
    AwaitTopMenu();
    Click(1);
    Then([this] { Frame().resize(700, 560); });
    Wait(2);
    Then([this] {
        const QImage image = MswinBackBufferImage();
        const QWidget& view = *Frame().View();
        EXPECT_EQ(image.size(), view.size());
        // The outline's bottom side at world y = 0 of the fitted window (-0.05 .. 1.05) lies at the
        // row 5/110 of the drawing's height above the bottom; somewhere along it there is black.
        const int side = std::min(image.width(), image.height());
        const int row = image.height() - 1 - static_cast<int>(std::lround(0.05 / 1.1 * (side - 1)));
        int black = 0;
        for (int x = 0; x < image.width(); ++x)
            for (int dy = -1; dy <= 1; ++dy) black += QColor(image.pixel(x, row + dy)) == Qt::black;
        EXPECT_GT(black, side / 2);
        EXPECT_EQ(Labels().size(), 12u);  // still menu 1
    });
    Quit();
    EXPECT_EQ(Run(), 0);
}

TEST_F(PostQuorlRun, ExposeShowsTheBackBufferAsDrawn) {
    Start({Placa()});
    AwaitTopMenu();
    Then([this] {
        QWidget& view = *Frame().View();
        const QImage buffer = MswinBackBufferImage().convertToFormat(QImage::Format_RGB32);
        // The view's paint copies the buffer whole and draws nothing of its own.
        const QImage shown = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), buffer.size());
        EXPECT_EQ(shown, buffer);
    });
    boxes.Answer(platform::IDYES);
    Click(3);
    EXPECT_EQ(Run(), 0);
}

TEST_F(PostQuorlRun, ChoosePrinterGivesIndexOrBack) {
    Start({});
    AwaitTopMenu();
    Then([this] {
        // Inside the running program: the printer choice on its own.
        script.push_front([] {});
        script.push_front([this] { Frame().ButtonBarButton(0)->click(); });
        script.push_front([] {});
        EXPECT_EQ(ChoosePrinter(), 0);
        script.push_front([] { MswinKeyUp(27); });
        script.push_front([] { MswinKeyChar(27); });
        script.push_front([] {});  // the loop's first wait: the release of the press before
        EXPECT_EQ(ChoosePrinter(), MENU_BACK);
        EXPECT_EQ(Labels(), (std::vector<std::string>{"Laser Writer II", "Phaser II PXi", "Atrás"}));
        theScreenMenus[0]->Show();
    });
    Wait(2);  // Escape's drain reads until a pass brings nothing
    Click(3);
    EXPECT_EQ(Run(), 0);
}

TEST(ScreenMenusBeforeStart, ActionsLeaveWithoutMenus) {
    ResetScreenMenusForTests();
    EXPECT_EQ(ChoosePrinter(), MENU_BACK);
    EXPECT_EQ(ChooseVectorColouring(), MENU_BACK);
    EXPECT_EQ(OnMenuGeometry(), MENU_BACK);
}

TEST_F(PostQuorlRun, SeventeenItemMenuShowsSixteenButtons) {
    Start({});
    AwaitTopMenu();
    Then([this] {
        ScreenMenu menu(17, 0, 0, 0, 0, 16, 16, 16);
        for (int k = 0; k < 17; ++k)
            menu.AddItem(0, 1, 0, 1, "Paso " + std::to_string(k), MenuStay, 15, 7, 8, 0);
        menu.Show();
        EXPECT_EQ(Labels().size(), 16u);
        theScreenMenus[0]->Show();
    });
    Click(3);
    EXPECT_EQ(Run(), 0);
}

TEST_F(PostQuorlRun, QuitDuringDrawingEndsAtOnce) {
    Start({Placa()});
    AwaitTopMenu();
    Then([this] {
        app->RequestQuit();
        RedrawCurrent();  // the drawing's pump step ends the program
        ADD_FAILURE() << "the drawing went on after the quit";
    });
    EXPECT_EQ(Run(), 0);
}

// An error of the drawing kit is shown in its box and the program goes on: the menu still answers,
// and the user's quit saves the settings as ever.
TEST_F(PostQuorlRun, KitErrorShowsItsBoxAndTheProgramGoesOn) {
    Start({Placa()});
    AwaitTopMenu();
    Then([] { ortho(0, 0, 0, 1, -1, 1); });
    Then([this] {
        ASSERT_EQ(boxes.asked().size(), 1u);
        EXPECT_EQ(boxes.asked()[0].caption, "Error en la librería gráfica!");
        EXPECT_NE(boxes.asked()[0].text.find("ortho"), std::string::npos);
    });
    Click(1);
    AwaitLabels(kMenu1);
    Quit();
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(settings.Contains("PageSetup\\B/N"));
}

// A mesh whose nodes all lie at (1e10, 1e10), read with its coincident-points warning: the program
// draws it at the open (where single precision once gave the kit a window of no extent, and its
// error ended the program), shows its postprocess menu and ends only when the user quits.
TEST_F(PostQuorlRun, AMeshOfOnePointFarFromTheOriginIsDrawnAndTheProgramGoesOn) {
    const fs::path mesh = tempFolder / "lejos.dat";
    {
        std::ofstream out(mesh);
        out << "#\n# TK-Quorl v.1.00. Fichero de resultados.\n#\n#    Input file: lejos.tkq\n"
               "#    25-12-2026, 7:0\n elementos    puntos     nodos\n         1         4         4\n"
               "     node_i        coord_x        coord_y\n";
        for (int k = 1; k <= 4; ++k) out << "          " << k << "  1.0000000E+10  1.0000000E+10\n";
        out << "  elem_i   node1   node2   node3  material\n       1       1       2       3       4       "
               "1\n";
    }
    Start({mesh.string()});
    AwaitTopMenu();
    Click(1);
    AwaitLabels(kMenu1);
    Then([this] {
        bool warned = false;
        for (const auto& box : boxes.asked()) {
            EXPECT_NE(box.caption, "Error en la librería gráfica!") << box.text;
            warned = warned || (box.caption + box.text).find("coincidentes") != std::string::npos;
        }
        EXPECT_TRUE(warned) << "the coincident points are reported";
        EXPECT_TRUE(theModel && !theModel->fileName.empty()) << "the mesh is open";
    });
    Quit();
    EXPECT_EQ(Run(), 0);
}

TEST_F(PostQuorlRun, OpenedFilesBecomeRecentAndTheRecentCommandOpensThem) {
    Start({Placa()});
    AwaitTopMenu();
    const std::string placa = fs::path(Placa()).lexically_normal().string();
    Then([this, placa] {
        ASSERT_FALSE(app->DocumentLayer()->RecentFiles().empty());
        EXPECT_EQ(app->DocumentLayer()->RecentFiles().front(), placa);
        QAction* first = Frame().Commands().Action(platform::ID_FILE_MRU_FILE1);
        EXPECT_TRUE(first->isVisible());
        EXPECT_EQ(first->text(), QStringLiteral("&1 placa.dat"));
        theModel->fileName.clear();
        Frame().Commands().Execute(platform::ID_FILE_MRU_FILE1);
        EXPECT_EQ(fs::path(theModel->fileName).filename(), "placa.dat");
    });
    boxes.Answer(platform::IDYES);
    Click(3);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(settings.GetString("Recent File List\\File1", ""), placa);
}

TEST_F(PostQuorlRun, OnScreenOpenRunsTheOpenCommandWithItsFilter) {
    Start({});
    AwaitTopMenu();
    Then([this] {
        app->DocumentLayer()->SetFileChooser([](bool save, const std::string&) {
            EXPECT_FALSE(save);
            return Placa();
        });
    });
    Click(0);  // "Abrir"
    Wait(2);
    Then([this] {
        ASSERT_NE(theModel, nullptr);
        EXPECT_EQ(theModel->elementCount, 2);
        EXPECT_EQ(Frame().windowTitle().toStdString(), "placa.dat - TK-Quorl PostProceso");
        EXPECT_EQ(Labels(), kTopMenu);
    });
    boxes.Answer(platform::IDYES);
    Click(3);
    EXPECT_EQ(Run(), 0);
}

TEST_F(PostQuorlRun, MenuBarCommandWhileMenuWaitsReturnsToTheSameMenu) {
    Start({Placa()});
    AwaitTopMenu();
    Click(1);
    AwaitLabels(kMenu1);
    Then([this] {
        // A modal command from the menu bar runs inside the waiting menu's pump and returns there.
        bool shown = false;
        guitest::WhenModal([&shown](QWidget& modal) {
            auto& about = static_cast<platform::TemplateDialog&>(modal);
            shown = about.TemplateId() == 100;
            about.SendCommand(platform::IDOK);
        });
        Frame().Commands().Action(platform::ID_APP_ABOUT)->trigger();
        EXPECT_TRUE(shown);
    });
    Wait(2);
    AwaitLabels(kMenu1);
    Quit();
    EXPECT_EQ(Run(), 0);
}

// The window with the plate open at the top menu: the back buffer holds the drawing (pixels of
// other colours than the background's), and the frame's texts are whole.
TEST_F(PostQuorlRun, RenderedMainWindowShowsTheMeshAndTheMenu) {
    Start({Placa()});
    AwaitTopMenu();
    Then([this] {
        guitest::SavePng(guitest::Render(Frame()), QStringLiteral("postquorl_main"));
        const QImage view = MswinBackBufferImage();
        guitest::SavePng(view, QStringLiteral("postquorl_backbuffer"));
        ASSERT_FALSE(view.isNull());
        const QRgb background = view.pixel(0, 0);
        int drawn = 0;
        for (int y = 0; y < view.height(); ++y)
            for (int x = 0; x < view.width(); ++x) drawn += view.pixel(x, y) != background;
        EXPECT_GT(drawn, 1000);  // the frame of the plate's drawing area at least
        const std::vector<std::string> cut = guitest::TextsThatDoNotFit(Frame());
        EXPECT_TRUE(cut.empty()) << cut.front();
    });
    Click(3);
    boxes.Answer(platform::IDYES);
    EXPECT_EQ(Run(), 0);
}

// The on-screen PostScript output through "Postproceso" / "Postscript" / "Postscript": the printer
// menu, the name question, then the file; Escape in the printer menu, an empty name and a name in a
// missing folder write nothing.
TEST_F(PostQuorlRun, OnScreenPostscriptWritesTheChosenFileOnly) {
    const std::vector<std::string> printers = {"Laser Writer II", "Phaser II PXi", "Atrás"};
    std::vector<std::string> prompts;
    std::deque<std::string> answers = {(tempFolder / "placa").string(), "",
                                       (tempFolder / "missing" / "placa").string(),
                                       (tempFolder / "gris").string()};
    SetOutputNameQuestion([&](const std::string& prompt) {
        prompts.push_back(prompt);
        std::string answer = answers.front();
        answers.pop_front();
        return answer;
    });
    std::vector<std::string> panel;
    SetOutputPanelObserver([&](const std::string& first, const std::string& second) {
        panel.push_back(first + " / " + second);
    });
    Start({Placa()});
    AwaitTopMenu();
    Click(1);
    AwaitLabels(kMenu1);
    const auto output = [&](bool escape, int printer) {
        Click(9);
        AwaitLabels({"Postscript", "Atrás"});
        Click(0);
        AwaitLabels(printers);
        if (escape) {
            Escape();
            Wait(2);
        } else {
            Click(printer);
        }
        AwaitLabels(kMenu1);
    };
    output(false, 1);
    Then([&] { EXPECT_TRUE(fs::exists(tempFolder / "placa.cps")); });
    output(true, 0);
    output(false, 1);  // the empty answer
    output(false, 0);  // the missing folder
    output(false, 0);
    Then([&] {
        EXPECT_TRUE(fs::exists(tempFolder / "gris.ps"));
        EXPECT_FALSE(fs::exists(tempFolder / "missing"));
        std::vector<std::string> written;
        for (const auto& entry : fs::directory_iterator(tempFolder))
            written.push_back(entry.path().filename().string());
        std::sort(written.begin(), written.end());
        EXPECT_EQ(written, (std::vector<std::string>{"gris.ps", "placa.cps"}));
        EXPECT_EQ(prompts, std::vector<std::string>(4, "Nombre del archivo de salida ?"));
        // The panel while writing and after: the file named and "creado.", or the failure alone.
        const std::string moment = "Un momento / Escribiendo. . .";
        const fs::path missing = tempFolder / "missing" / "placa.ps";
        EXPECT_EQ(panel, (std::vector<std::string>{
                             moment, "Archivo '" + (tempFolder / "placa.cps").string() + "' / creado.",
                             moment, "No se pudo escribir el archivo '" + missing.string() + "'. / ", moment,
                             "Archivo '" + (tempFolder / "gris.ps").string() + "' / creado."}));
        EXPECT_TRUE(boxes.asked().empty());
        // The screen has the colour scale and the application background again.
        const COLORREF level1 = MswinGetColorTable()[28];
        EXPECT_EQ(GetBValue(level1), 133);
        guitest::SavePng(MswinBackBufferImage(), QStringLiteral("postquorl_after_postscript"));
    });
    Escape();
    AwaitTopMenu();
    boxes.Answer(platform::IDYES);
    Click(3);
    EXPECT_EQ(Run(), 0);
    SetOutputNameQuestion(nullptr);
    SetOutputPanelObserver(nullptr);
}

}  // namespace
