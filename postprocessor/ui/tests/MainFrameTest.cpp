// PostQuorl's main frame on the command layer: the menu bar's texts in their order (every entry
// reached by its own mnemonic), the accelerators, tool bar 128 with its drop-down arrows and the
// active-result box, bar menu 134, the status line and the examples folder of the installer.
#include <unistd.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/qt/ClassesRoot.h"
#include "platform/qt/Commands.h"
#include "platform/testing/GuiTest.h"
#include "platform/testing/TextFit.h"
#include "postprocessor/model/ViewerModel.h"
#include "postprocessor/ui/MainFrame.h"
#include "postprocessor/ui/PostVarnApp.h"
#include "postprocessor/ui/PostVarnDoc.h"
#include "resources/strings/PostQuorlStrings.h"

namespace fs = std::filesystem;

namespace {

// The string table goes in before the frame is made (members are made before a constructor's body).
struct PostQuorlStringsInstalled {
    PostQuorlStringsInstalled() { resources::InstallPostQuorlStrings(); }
};

// Each test gets a frame of its own over a document that has loaded no file, and no application
// object is made, so what the tests read is the state the frame starts in.
class Frame : public guitest::GuiTest {
protected:
    // Members are built in the order written: strings, then document, then frame. They go in
    // reverse, so the frame is destroyed while the document it points to still exists.
    PostQuorlStringsInstalled strings;
    // The visible entries of menu index (separators left out).
    std::vector<std::string> Entries(int index) {
        // The texts are compared as UTF-8 with their ampersands, so a moved mnemonic fails just as
        // a changed word does.
        std::vector<std::string> texts;
        QMenu* menu = frame.Menu(index);
        // The command update runs before the entries are read, so the texts and visibility
        // collected are the refreshed ones.
        frame.Commands().UpdateMenu(menu);
        for (QAction* action : menu->actions())
            if (!action->isSeparator() && action->isVisible())
                texts.push_back(action->text().toStdString());
        return texts;
    }
    // Must stay above the frame, which is given its address on construction.
    CPostVarnDoc document;
    CMainFrame frame{&document};
};

struct MenuCase {
    int index;
    const char* title;
    std::vector<std::string> entries;
    size_t mnemonics;  // distinct mnemonic letters: "&Preferencias" and "Car&petas" share theirs
};

TEST_F(Frame, MenuBarTextsInOrderEachReachedByItsMnemonic) {
    const MenuCase menus[] = {
        {0,
         "&Archivo",
         {"&Abrir...", "&Imprimir...", "Vista pre&liminar", "Configu&rar impresora...", "Preparar Pá&gina",
          "E&xportar imagen...", "Exportar res&ultados...", "En&viar", "&Salir"},
         9},
        {1,
         "&Ver",
         {"&Zoom", "Escala &original", "Escala &anterior", "Barra de &botones", "Valores &numericos",
          "&Información", "&Materiales"},
         7},
        {2, "&Postproceso", {"&Geometría", "&Etiquetas", "Iso&areas", "Iso&lineas", "&Postscript"}, 5},
        {3,
         "&Opciones",
         {"&Añadir resultados", "&Selección estado de carga", "&Preferencias", "&Color", "&Fuente",
          "Car&petas"},
         5},
        {4, "Ay&uda", {"&Índice", "&Uso de la ayuda", "&Acerca de..."}, 3},
    };
    // An assertion, not an expectation: the loop below asks for menus 0 to 4 and makes no sense
    // with another count.
    ASSERT_EQ(frame.menuBar()->actions().size(), 5);
    for (const MenuCase& menu : menus) {
        EXPECT_EQ(frame.Menu(menu.index)->title().toStdString(), menu.title);
        const std::vector<std::string> entries = Entries(menu.index);
        EXPECT_EQ(entries, menu.entries) << menu.title;
        // A set drops repeats, so its size counts distinct letters. In menu 3 the letters are a,
        // s, p, c, f and p again: six entries give 5.
        std::set<QChar> letters;
        for (const std::string& text : entries) {
            // Back to QString, so that the character after the ampersand is a whole letter: the
            // "Í" of "&Índice" is two bytes in UTF-8 but one QChar.
            const QString q = QString::fromStdString(text);
            const int at = q.indexOf(QLatin1Char('&'));
            // Checked before indexing: without an ampersand, indexOf gives -1 and the first letter
            // would be counted as a mnemonic.
            ASSERT_GE(at, 0) << text;
            // Lower case on purpose, because mnemonics ignore case: "&Archivo" and "Ay&uda" style
            // letters must count alike wherever they stand in a word.
            letters.insert(q.at(at + 1).toLower());
        }
        EXPECT_EQ(letters.size(), menu.mnemonics) << menu.title;
    }
}

TEST_F(Frame, AcceleratorsAndPrompts) {
    EXPECT_EQ(frame.Commands().Action(platform::ID_FILE_OPEN)->shortcut(),
              QKeySequence(Qt::CTRL | Qt::Key_O));
    // The number is the command's identifier. Qt fires a shortcut only for an action attached to
    // some widget, hence the check below that the frame itself holds it.
    QAction* vectors = frame.Commands().Action(32779);
    EXPECT_EQ(vectors->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_V));
    EXPECT_TRUE(frame.actions().contains(vectors));  // reachable without a menu entry
    EXPECT_EQ(frame.Commands().Action(32794)->statusTip(),
              QStringLiteral("Muestra la deformada de la estructura"));
    EXPECT_EQ(frame.Commands().Action(32794)->toolTip(), QStringLiteral("Deformada"));
}

// The idle prompt says "Pulse F1 para ayuda": the key answers in the window as the help menu does.
TEST_F(Frame, F1AnswersAsTheHelpMenuDoes) {
    frame.show();
    // A window shortcut is delivered only to the active window, so the frame is shown, activated
    // and given time to settle before a key is pressed.
    frame.activateWindow();
    guitest::Settle();
    frame.Commands().Action(platform::ID_HELP_INDEX)->trigger();
    ASSERT_EQ(boxes.texts().size(), 1u);
    // A copy, taken before the recorder is cleared. The final comparison covers the whole list, so
    // F1 must open exactly one box, with the same text.
    const std::vector<std::string> menuAnswer = boxes.texts();
    boxes.Clear();
    guitest::PressKey(frame, Qt::Key_F1);
    EXPECT_EQ(boxes.texts(), menuAnswer);
}

TEST_F(Frame, ToolBarHoldsItsButtonsInOrderWithArrowsAndTheActiveResultBox) {
    std::vector<unsigned> ids;
    QLabel* box = nullptr;
    for (QAction* action : frame.ToolBar()->actions()) {
        if (action->isSeparator())
            continue;
        // An action with a nonzero identifier is a command button. One with none is taken for the
        // widget placed in the bar, and the cast leaves a null pointer if that widget is not a
        // label.
        if (const unsigned id = platform::CommandIdOf(action))
            ids.push_back(id);
        else
            box = qobject_cast<QLabel*>(frame.ToolBar()->widgetForAction(action));
    }
    EXPECT_EQ(ids, (std::vector<unsigned>{57601, 57607, 57609, 32772, 32773, 32771, 32775, 32780, 32781,
                                          57666, 57669}));
    for (unsigned id : ids) EXPECT_FALSE(frame.Commands().Action(id)->icon().isNull()) << id;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->width(), CMainFrame::kActiveResultWidth);
    EXPECT_EQ(box->alignment(), Qt::AlignCenter);
    frame.SetActiveResultText("Temperatura");
    EXPECT_EQ(box->text(), QStringLiteral("Temperatura"));
    // MenuButtonPopup gives a button with a separate arrow: the face runs the command and the
    // arrow opens the menu. The plain button checked last keeps Qt's default mode, DelayedPopup.
    for (unsigned id : {32780u, 32781u}) {
        ASSERT_NE(frame.ToolBarButton(id), nullptr);
        EXPECT_EQ(frame.ToolBarButton(id)->popupMode(), QToolButton::MenuButtonPopup) << id;
        EXPECT_NE(frame.ToolBarButton(id)->menu(), nullptr);
    }
    EXPECT_EQ(frame.ToolBarButton(32772)->popupMode(), QToolButton::DelayedPopup);
}

TEST_F(Frame, BarMenuTogglesTheThreeBars) {
    // A child of a hidden window reports itself as not visible, so without this the last
    // expectation could not hold.
    frame.show();
    // The caller owns the menu that createPopupMenu returns, hence the unique_ptr.
    std::unique_ptr<QMenu> menu(frame.createPopupMenu());
    ASSERT_EQ(menu->actions().size(), 3);
    EXPECT_EQ(menu->title(), QStringLiteral("&Herramientas"));
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Barra de &herramientas"));
    EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("&Barra de botones"));
    EXPECT_EQ(menu->actions()[2]->text(), QStringLiteral("Linea de e&stado"));
    for (QAction* action : menu->actions()) EXPECT_TRUE(action->isChecked());
    menu->actions()[1]->trigger();
    EXPECT_FALSE(frame.ButtonBar()->isVisible());
    // A second menu is made to check that its mark follows the bar's present state.
    std::unique_ptr<QMenu> again(frame.createPopupMenu());
    EXPECT_FALSE(again->actions()[1]->isChecked());
    // The command brings back the bar that the menu entry hid, so both routes act on the same
    // state.
    frame.Commands().Execute(CMainFrame::ID_VIEW_BUTTONBAR);
    EXPECT_TRUE(frame.ButtonBar()->isVisible());
}

TEST_F(Frame, StatusLineIdlePromptAndPaneText) {
    EXPECT_EQ(frame.StatusText(), "Pulse F1 para ayuda");
    frame.SetStatusPaneText("Leyendo");
    EXPECT_EQ(frame.StatusText(), "Leyendo");
    frame.SetStatusPaneText("");
    EXPECT_EQ(frame.StatusText(), "Pulse F1 para ayuda");
}

TEST_F(Frame, CommandsWithoutTheirWorkAreDisabledAndMailNeedsADocument) {
    // Enabled states are refreshed first, then read.
    frame.Commands().UpdateAll();
    EXPECT_FALSE(frame.Commands().Action(platform::ID_FILE_SEND_MAIL)->isEnabled());
    // No application: nothing takes the open, about and recent-file commands.
    EXPECT_FALSE(frame.Commands().Action(platform::ID_FILE_MRU_FILE1)->isEnabled());
    EXPECT_TRUE(frame.Commands().Action(platform::ID_APP_EXIT)->isEnabled());
    EXPECT_TRUE(frame.Commands().Action(platform::ID_HELP_INDEX)->isEnabled());
}

TEST_F(Frame, HelpWithoutAHelpFileSaysSo) {
    frame.Commands().Execute(platform::ID_HELP_INDEX);
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(boxes.asked()[0].text, "No hay ningún archivo de ayuda instalado.");
}

// The frame as the user first sees it: the menu bar's texts drawn, and every text of the tool bar and
// the panes, the active result's name among them, whole in its control.
TEST_F(Frame, RenderedMainFrameShowsItsTextsWhole) {
    // A fixed size, so that whether a text fits is judged on the same layout in each run.
    frame.resize(900, 600);
    frame.SetActiveResultText("Temperatura");
    frame.show();
    guitest::Settle();
    const QImage shot = guitest::Render(frame);
    guitest::SavePng(shot, QStringLiteral("postquorl_frame_commands"));
    EXPECT_EQ(frame.ActiveResultText(), "Temperatura");
    const std::vector<std::string> cut = guitest::TextsThatDoNotFit(frame);
    // The streamed part is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(cut.empty()) << cut.front();
    EXPECT_GT(guitest::DarkPixels(shot, frame.menuBar()->geometry()), 20);
}

TEST_F(Frame, EnsureLoadCaseTakesTheFirstOrSaysThereIsNothing) {
    // No model, and a model without results: nothing is made current, nothing is asked.
    EXPECT_FALSE(frame.EnsureLoadCase());
    theModel = new ViewerModel();
    EXPECT_FALSE(frame.EnsureLoadCase());
    EXPECT_EQ(theModel->currentAnalysis, kNone);
    EXPECT_TRUE(boxes.asked().empty());
    // One analysis of two steps, none chosen: the message, then the first of each.
    theModel->analyses.resize(1);
    theModel->analyses[0].steps.resize(2);
    // Step indexes start at 0, so this is the second of the two steps. With the analysis still
    // unchosen the message appears, the analysis becomes 0 and the step remains 1.
    theModel->currentStep = 1;
    EXPECT_TRUE(frame.EnsureLoadCase());
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(boxes.asked()[0].text,
              "No se ha elegido un estado de carga o un paso. Se selecciona el primero por defecto.");
    EXPECT_EQ(theModel->currentAnalysis, 0);
    EXPECT_EQ(theModel->currentStep, 1);  // a chosen step stays
    EXPECT_TRUE(frame.EnsureLoadCase());
    // Still one message: with both analysis and step set, the second call succeeds without asking.
    EXPECT_EQ(boxes.asked().size(), 1u);
    // The model is a global made by this test. The frame outlives the test body, so the pointer is
    // cleared along with the object.
    delete theModel;
    theModel = nullptr;
}

// The installer's examples folder, from a classes.ini written for the test.
class ExamplesKey : public guitest::GuiTest {
protected:
    ExamplesKey() {
        // The process number keeps test programs running at the same time out of each other's
        // folder.
        folder = fs::temp_directory_path() / ("postquorl-classes-" + std::to_string(::getpid()));
        // Creates the parent folder too, which WriteIni needs.
        fs::create_directories(folder / "ejemplos");
        SetClassesRootFolder(folder.string());
    }
    ~ExamplesKey() override {
        SetClassesRootFolder("");
        // With an error code remove_all reports failure instead of throwing, which in a destructor
        // would end the program.
        std::error_code error;
        fs::remove_all(folder, error);
    }
    // Opening the stream truncates the file, so each call replaces the former contents. The
    // temporary stream closes at the end of the statement, and the text is on disk before the next
    // read.
    void WriteIni(const std::string& text) { std::ofstream(folder / "classes.ini") << text; }
    fs::path folder;
};

TEST_F(ExamplesKey, ReadsTheValueAndKeepsOnlyAnExistingFolder) {
    // A marker value: it shows that a failed read leaves the caller's string as it was.
    std::string read = "sin tocar";
    EXPECT_FALSE(ReadExamplesKey(read));  // no file at all
    EXPECT_EQ(read, "sin tocar");
    // The value name is right but the section is another one, so nothing may be found.
    WriteIni("[Otra.Clave]\nPathExamples=/tmp\n");
    EXPECT_FALSE(ReadExamplesKey(read));
    EXPECT_EQ(DefaultExamplesPath(), "");
    WriteIni("[Quorl.Project.File]\nPathExamples=" + (folder / "ejemplos").string() + "\n");
    EXPECT_TRUE(ReadExamplesKey(read));
    EXPECT_EQ(read, (folder / "ejemplos").string());
    EXPECT_EQ(DefaultExamplesPath(), (folder / "ejemplos").string());
    // The folder named here is never created, so the key has a value and the default path still
    // comes out empty.
    WriteIni("[Quorl.Project.File]\nPathExamples=" + (folder / "no-existe").string() + "\n");
    EXPECT_EQ(DefaultExamplesPath(), "");
}

TEST_F(ExamplesKey, EmptySettingTakesTheInstallersFolder) {
    WriteIni("[Quorl.Project.File]\nPathExamples=" + (folder / "ejemplos").string() + "\n");
    CPostVarnApp app;
    app.LoadSettings();
    EXPECT_EQ(app.m_strPathExamples, (folder / "ejemplos").string());
    // The key in classes.ini is still there, so the second load shows that a stored setting wins
    // over it.
    settings.SetString("Settings\\PathExamples", "/elegida");
    app.LoadSettings();
    EXPECT_EQ(app.m_strPathExamples, "/elegida");
}

}  // namespace
