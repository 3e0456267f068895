// Quorl as one program, run offscreen through the program harness: start-up and the start of work,
// the command table, menus and toolbars, the application's commands, the settings as one truth,
// and the main frame.
#include <QAbstractButton>
#include <QComboBox>
#include <QFontDialog>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QToolBar>
#include <set>

#include "platform/StringTable.h"
#include "platform/qt/DrawContext.h"
#include "platform/qt/Help.h"
#include "platform/qt/HelpWindow.h"
#include "platform/qt/PropertySheet.h"
#include "platform/qt/QtMessageBox.h"
#include "shell/ui/AboutDlg.h"
#include "shell/ui/ConfigSheet.h"
#include "shell/ui/FlowDlg.h"
#include "shell/ui/InfoView.h"
#include "shell/ui/PerfilView.h"
#include "shell/ui/WelcomeDlg.h"
#include "shell/ui/tests/ProgramHarness.h"

namespace {

using namespace programtest;
using platform::IDCANCEL;
using platform::IDNO;
using platform::IDOK;
using platform::IDYES;

// What the start of work asked: the welcome dialogs and flow dialogs that opened.
struct Answers {
    int welcomes = 0;
    int flows = 0;
    int otherModals = 0;
    std::string userShown;
    int modeShown = -1;
};

// Answers the welcome dialog with a mode (or cancels it when mode is -1) and every flow dialog OK.
std::unique_ptr<guitest::ModalAnswerer> AnswerStart(Answers& answers, int mode) {
    return std::make_unique<guitest::ModalAnswerer>([&answers, mode](QWidget& modal) {
        if (auto* welcome = qobject_cast<CWelcomeDlg*>(&modal)) {
            ++answers.welcomes;
            answers.userShown = welcome->GetDlgItemText(IDC_WELCOME_USER);
            answers.modeShown = welcome->IsDlgButtonChecked(IDC_WELCOME_EXERCISE) ? 1 : 0;
            if (mode < 0) {
                welcome->reject();
                return;
            }
            guitest::ClickControl(*welcome, mode == 1 ? IDC_WELCOME_EXERCISE : IDC_WELCOME_EXAMPLE);
            guitest::ClickControl(*welcome, IDOK);
        } else if (auto* flow = qobject_cast<CFlowDlg*>(&modal)) {
            ++answers.flows;
            guitest::ClickControl(*flow, IDOK);
        } else {
            ++answers.otherModals;
            modal.close();
        }
    });
}

// Runs events until the start of work has run (the manual clock makes its waits instant).
void SettleStart() {
    for (int i = 0; i < 20; ++i) guitest::Settle();
}

class QuorlProgramTest : public ProgramTest {};

// --- Start-up and the start of work -----------------------------------------------------------------

TEST_F(QuorlProgramTest, FreshStartRunsTheFirstRunAndTheWelcomeDialogOnceAfterTheSplash) {
    // MXP installed on this machine: the first run offers it (question 389), answered No.
    WriteFile(root / "mxp" / "mxp.exe", "");
    WriteFile(root / "etc" / "mxp.ini", "[MXP]\nMXPDEFAULT " + (root / "mxp").string() + "\n");
    boxes.Answer(IDNO);
    ASSERT_TRUE(Start());
    EXPECT_EQ(QCoreApplication::applicationName().toStdString(), "TK-Quorl")
        << "the program's title, which the teaching dialogs give their tips as the caption";
    EXPECT_NE(Frame().ColorView(), nullptr);
    EXPECT_NE(qobject_cast<CPerfilView*>(Frame().RightSplitter()->widget(0)), nullptr);
    EXPECT_NE(qobject_cast<CInfoView*>(Frame().RightSplitter()->widget(1)), nullptr);
    EXPECT_EQ(Frame().Splitter()->widget(0), Frame().ColorView());
    ASSERT_NE(CSplashWnd::GetActiveSplash(), nullptr) << "the splash is over the frame";
    EXPECT_EQ(app->Config.ConfigReady, 0) << "no work before the splash has gone";

    Answers answers;
    auto answerer = AnswerStart(answers, 1);
    ClickSplash();
    SettleStart();
    EXPECT_EQ(CSplashWnd::GetActiveSplash(), nullptr);
    EXPECT_EQ(answers.welcomes, 1);
    EXPECT_EQ(answers.modeShown, 0) << "preset to \"Como ejemplo\"";
    EXPECT_EQ(answers.userShown, app->Config.UserName.Text());
    EXPECT_FALSE(answers.userShown.empty());
    EXPECT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts().at(0), platform::LoadString(389));
    EXPECT_EQ(app->Config.ConfigReady, 1);
    EXPECT_EQ(QDir::currentPath().toStdString(), (root / "examples").string());
    EXPECT_EQ(clock.Slept(), 400u + 800u + 400u) << "the first-run window's three stages";

    // A second click, a key and the splash timer start nothing more.
    QTest::mouseClick(&Frame(), Qt::LeftButton);
    QTest::keyClick(&Frame(), Qt::Key_A);
    app->RequestStartSession();
    SettleStart();
    EXPECT_EQ(answers.welcomes, 1);

    Quit();
    EXPECT_EQ(settings.GetInt("Resolucio", -1), 1);
    EXPECT_EQ(settings.GetString("Version", ""), "2.00.0");
}

// A fresh start whose splash the student ends with Escape (on the splash, or on the frame that holds
// the keyboard), another key, a click on either, or lets its time run out: the splash goes, and the
// first start goes on as it does without one: the first run's three stages, the welcome dialog once,
// the examples folder entered.
TEST_F(QuorlProgramTest, EveryWayOutOfTheSplashLeadsToTheWelcome) {
    enum Way { kEscapeOnSplash, kEscapeOnFrame, kKeyOnSplash, kClickOnSplash, kClickOnFrame, kTimer };
    for (const Way way :
         {kEscapeOnSplash, kEscapeOnFrame, kKeyOnSplash, kClickOnSplash, kClickOnFrame, kTimer}) {
        SCOPED_TRACE(way);
        settings = platform::MemorySettings();
        const unsigned sleptBefore = clock.Slept();
        QDir::setCurrent(dir.path());
        Answers answers;
        auto answerer = AnswerStart(answers, 0);
        ASSERT_TRUE(Start());
        CSplashWnd* splash = CSplashWnd::GetActiveSplash();
        ASSERT_NE(splash, nullptr);
        switch (way) {
            case kEscapeOnSplash:
                QTest::keyClick(splash, Qt::Key_Escape);
                break;
            case kEscapeOnFrame:
                QTest::keyClick(&Frame(), Qt::Key_Escape);
                break;
            case kKeyOnSplash:
                QTest::keyClick(splash, Qt::Key_Space);
                break;
            case kClickOnSplash:
                QTest::mouseClick(splash, Qt::LeftButton, {}, QPoint(10, 10));
                break;
            case kClickOnFrame:
                QTest::mouseClick(&Frame(), Qt::LeftButton);
                break;
            case kTimer:
                clock.Advance(CSplashWnd::kTimerMs);
                break;
        }
        SettleStart();
        EXPECT_EQ(CSplashWnd::GetActiveSplash(), nullptr);
        EXPECT_EQ(answers.welcomes, 1);
        EXPECT_EQ(answers.otherModals, 0);
        EXPECT_EQ(app->Config.ConfigReady, 1);
        EXPECT_EQ(clock.Slept() - sleptBefore, 400u + 800u + 400u) << "the first-run window's three stages";
        EXPECT_EQ(QDir::currentPath().toStdString(), (root / "examples").string());
        EXPECT_EQ(settings.GetString("Version", ""), "2.00.0");
        Quit();
    }
}

TEST_F(QuorlProgramTest, WelcomeDialogSwitchedOffOrCancelled) {
    Configured(0);
    settings.SetInt("FlagOpenSession", 1);
    Answers answers;
    auto answerer = AnswerStart(answers, 1);
    ASSERT_TRUE(Start());
    ClickSplash();
    SettleStart();
    EXPECT_EQ(answers.welcomes, 0);
    EXPECT_EQ(QDir::currentPath().toStdString(), (root / "examples").string());
    Quit();

    // Cancelled: neither the folder nor the mode changes.
    QDir::setCurrent(dir.path());
    settings.SetInt("FlagOpenSession", 0);
    Answers cancelled;
    auto canceller = AnswerStart(cancelled, -1);
    answerer.reset();
    ASSERT_TRUE(Start());
    ClickSplash();
    SettleStart();
    EXPECT_EQ(cancelled.welcomes, 1);
    EXPECT_EQ(QDir::currentPath(), dir.path());
    EXPECT_EQ(app->Config.Resolucio, 0);
}

// The start of work runs once whichever way the splash goes: closed from outside (the flow dialog
// closes it), by its timer, or when there is none.
TEST_F(QuorlProgramTest, StartedOnAProblemTheWorkRunsOnceHoweverTheSplashCloses) {
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        settings = platform::MemorySettings();
        Answers answers;
        auto answerer = AnswerStart(answers, 0);
        if (way == 2)
            CSplashWnd::EnableSplash(false);
        ASSERT_TRUE(Start(Example("placa.tkq")));
        if (CSplashWnd* splash = CSplashWnd::GetActiveSplash()) {
            if (way == 0) {
                splash->close();
            } else {
                clock.Advance(CSplashWnd::kTimerMs);
            }
        }
        SettleStart();
        EXPECT_EQ(answers.welcomes, 1);
        EXPECT_EQ(app->Config.ConfigReady, 1);
        // The flow begins after the start of work: the diagram, then phase 1's introduction.
        EXPECT_EQ(answers.flows, 2);
        EXPECT_EQ(Doc().GetFlow()->nPhase, 1);
        Quit();
    }
}

// A first start on a file whose open raises a box (a real one, waiting for the student). While it
// waits the student clicks the splash away: no other modal window (the first run's, the welcome) may
// come over it. The welcome follows once the box is answered, or never when the answer ends the
// program (a transient problem refused in example mode).
TEST_F(QuorlProgramTest, TheBoxOfTheOpenIsAnsweredBeforeTheWelcomeComes) {
    struct Case {
        const char* file;
        unsigned boxText;
        bool starts;
        int welcomes;
    };
    const Case kCases[] = {
        {"mixta.tkq", 282, true, 1},             // mixed element types: the question, answered Yes
        {"qu4_transitorio.tkq", 294, false, 0},  // refused in example mode, and the program ends
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.file);
        settings = platform::MemorySettings();
        const fs::path file = root / "examples" / c.file;
        if (!fs::exists(file))
            fs::copy_file(fs::path(c.starts ? QUORL_TEST_DATA : QUORL_EXAMPLES) / c.file, file);
        platform::QtMessageBox realBoxes;
        platform::SetMessageBoxService(&realBoxes);

        QPointer<QMessageBox> box;
        bool boxSeen = false;
        std::vector<std::string> shownOverTheBox;
        std::vector<std::string> boxTexts;
        int welcomes = 0;
        int loopTurns = 0;
        QTimer watcher;
        watcher.setInterval(0);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || modal->property("answered").toBool())
                return;
            if (auto* asked = qobject_cast<QMessageBox*>(modal); asked && !boxSeen) {
                // The box is up: the student clicks the splash away and leaves the box waiting.
                box = asked;
                boxSeen = true;
                boxTexts.push_back(asked->text().toStdString());
                if (CSplashWnd* splash = CSplashWnd::GetActiveSplash())
                    QTest::mouseClick(splash, Qt::LeftButton, {}, QPoint(10, 10));
                return;
            }
            if (box && modal != box) {
                shownOverTheBox.push_back(modal->metaObject()->className());
                modal->setProperty("answered", true);
                modal->close();
                return;
            }
            if (box) {
                // Long enough for anything that fell due to have come up: the student answers.
                if (++loopTurns == 50)
                    box->buttons().front()->click();
                return;
            }
            modal->setProperty("answered", true);
            if (auto* welcome = qobject_cast<CWelcomeDlg*>(modal)) {
                ++welcomes;
                guitest::ClickControl(*welcome, IDOK);
            } else {
                // The flow's introduction of the problem, after the start of work.
                modal->close();
            }
        });
        watcher.start();
        const bool started = Start(file.string());
        SettleStart();
        watcher.stop();
        platform::SetMessageBoxService(&boxes);

        EXPECT_EQ(started, c.starts);
        ASSERT_EQ(boxTexts.size(), 1u);
        EXPECT_EQ(boxTexts[0], platform::LoadString(c.boxText));
        EXPECT_TRUE(shownOverTheBox.empty()) << shownOverTheBox.front() << " came over the waiting box";
        EXPECT_EQ(welcomes, c.welcomes);
        if (c.starts) {
            EXPECT_EQ(app->Config.ConfigReady, 1) << "the start of work ran after the box";
            EXPECT_EQ(Doc().GetPathName(), file.string());
        }
        Quit();
    }
}

// --- Commands, menus and toolbars ----------------------------------------------------------------------

struct CommandCase {
    unsigned id;
    const char* menuText;  // nullptr: a button only
    const char* shortcut;  // Qt's form; "" none
    const char* prompt;    // nullptr: any text, as long as there is one
    const char* tooltip;   // nullptr: not fixed
};

const CommandCase kCommandCases[] = {
    {32792, "&Nuevo", "Ctrl+N", "Crea un problema nuevo", "Nuevo"},
    {57601, "&Abrir...", "Ctrl+A", "Abre un problema existente", "Abrir"},
    {57606, "&Especificar impresora", "", "Cambio de la impresora y opciones de impresión", nullptr},
    {32781, "&Usuario", "", "Opciones de mantenimento de usuarios", nullptr},
    {32784, "&Nueva sesión", "", "Reinicializa la sesión", nullptr},
    {32782, "&Configuración", "", "Configuración del programa", nullptr},
    {32788, "&Fuentes", "", "Cambia el tipo de letra de la numeración", nullptr},
    {57664, "&Acerca de TK-Quorl...", "", nullptr, nullptr},
    {32770, "Matriz &rigidez elemental", "Ctrl+K", nullptr, "Matriz rigidez"},
    {32771, "&Vector temperaturas elemental", "Ctrl+F", nullptr, "Vector de temperaturas "},
    {32780, "&Condiciones de contorno", "Ctrl+C", nullptr, "Contorno"},
    {32772, "Resolución &sistema", "Ctrl+S", nullptr, "Resolución"},
    {32778, "&Flujos", "Ctrl+T", nullptr, "Flujos"},
    {32775, "Re&acciones", "Ctrl+R", nullptr, "Reacciones"},
    {32789, "&PostProceso\tCtrl+Fin", "Ctrl+End", nullptr, "Postproceso"},
    {552, nullptr, "", nullptr, "Anterior"},
    {556, nullptr, "", nullptr, "Teoría"},
    {560, nullptr, "", nullptr, "Siguiente"},
    {32791, nullptr, "", nullptr, "Diagrama"},
    {57604, "Gu&ardar como...", "Ctrl+G", nullptr, "Guardar como"},
    {32790, "Barra de &flujo", "", nullptr, nullptr},
    {57607, "Im&primir...", "", nullptr, "Imprimir"},
    {57609, "Presen&tación preliminar", "", nullptr, "Presentación preliminar"},
    {32776, "&Zoom", "Ctrl+Z", nullptr, "Zoom"},
    {32779, "&Restaurar zoom\tCtrl+Inicio", "Ctrl+Home", nullptr, "Restaurar zoom"},
    {57666, "&Índice", "", nullptr, "Índice ayuda"},
    {57669, nullptr, "Shift+F1", nullptr, "Ayuda"},
};

TEST_F(QuorlProgramTest, EveryCommandHasItsTextsAndAccelerator) {
    ASSERT_TRUE(StartWorking({}));
    for (const CommandCase& c : kCommandCases) {
        SCOPED_TRACE(c.id);
        QAction* action = Frame().Commands().Action(c.id);
        if (c.menuText) {
            EXPECT_EQ(action->text().toStdString(), c.menuText);
        }
        EXPECT_EQ(action->shortcut().toString().toStdString(), c.shortcut);
        const std::string prompt = action->statusTip().toStdString();
        if (c.prompt) {
            EXPECT_EQ(prompt, c.prompt);
        } else {
            EXPECT_FALSE(prompt.empty());
        }
        if (c.tooltip) {
            EXPECT_EQ(action->toolTip().toStdString(), c.tooltip);
        }
    }
}

std::vector<unsigned> ButtonIds(QToolBar& bar) {
    std::vector<unsigned> ids;
    for (QAction* action : bar.actions())
        ids.push_back(action->isSeparator() ? 0u : action->property("commandId").toUInt());
    return ids;
}

TEST_F(QuorlProgramTest, ToolbarsHoldTheirButtonsInOrder) {
    ASSERT_TRUE(StartWorking({}));
    const std::vector<unsigned> main = {32792, 57601, 57604, 0,     57607, 57609, 0,     32776,
                                        32779, 0,     32770, 32771, 0,     32780, 32772, 0,
                                        32778, 32775, 0,     32789, 0,     57666, 57669};
    EXPECT_EQ(ButtonIds(*Frame().ToolBar()), main);
    EXPECT_EQ(Frame().ToolBar()->windowTitle().toStdString(), "Barra de botones");
    const std::vector<unsigned> flow = {552, 556, 560, 0, 325, 32791};
    EXPECT_EQ(ButtonIds(*Frame().FlowBar()), flow);
    EXPECT_EQ(Frame().FlowBar()->windowTitle().toStdString(), "Flujo de cálculo");
    QComboBox* steps = Frame().FlowBar()->StepCombo();
    ASSERT_EQ(steps->count(), 6);
    const char* texts[] = {
        "Cálculo y ensamblaje de la matriz de rigidez",   "Cálculo y ensamblaje del vector de temperaturas",
        "Imposición de las condiciones de contono",       "Resolución del sistema lineal de ecuaciones",
        "Cálculo del vector de flujos de cada elemento.", "Cálculo de las reacciones"};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(steps->itemText(k).toStdString(), texts[k]);
    EXPECT_EQ(Frame().GetFlowStep(), -1);
    EXPECT_EQ(Frame().Menu(0)->title().toStdString(), "&Archivo");
    EXPECT_EQ(Frame().Menu(2)->title().toStdString(), "&Cálculo");
    EXPECT_EQ(Frame().Menu(4)->title().toStdString(), "Ay&uda");
    guitest::SavePng(guitest::Render(Frame()), "quorl-frame-empty");
}

// --- Application commands ----------------------------------------------------------------------------

TEST_F(QuorlProgramTest, NewStartsThePreprocessorOrMxp) {
    ASSERT_TRUE(StartWorking({}));
    app->Config.PreProceso.Empty();
    Frame().Commands().Execute(32792);
    ASSERT_EQ(processes.starts.size(), 1u);
    const std::string expected =
        (fs::path(QCoreApplication::applicationDirPath().toStdString()) / "prequorl").string();
    EXPECT_EQ(processes.starts[0].program, expected);
    EXPECT_TRUE(processes.starts[0].arguments.empty());
    EXPECT_EQ(app->Config.PreProceso.Text(), expected);

    app->Config.UsesMXP = 1;
    app->Config.MxpPath = "/opt/mxp/mxp";
    app->Config.MxpCmdLine = "-p TKQuorl";
    Frame().Commands().Execute(32792);
    ASSERT_EQ(processes.starts.size(), 2u);
    EXPECT_EQ(processes.starts[1].program, "/opt/mxp/mxp");
    EXPECT_EQ(processes.starts[1].arguments, (std::vector<std::string>{"-p", "TKQuorl"}));
    EXPECT_TRUE(boxes.texts().empty());

    processes.result = {false, ENOENT};
    Frame().Commands().Execute(32792);
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0], platform::LoadString(103));
}

// Counts the pixels of an image that differ from another of the same size.
int Differing(const QImage& a, const QImage& b) {
    int count = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

TEST_F(QuorlProgramTest, TheConfigurationSheetAppliesToTheMeshWithoutASave) {
    ASSERT_TRUE(StartWorking(Example("placa.tkq"), 1));
    const QImage before = guitest::Render(Mesh());
    QImage applied, cancelled;
    guitest::WhenModal([&](QWidget& modal) {
        auto& sheet = static_cast<CConfigSheet&>(modal);
        EXPECT_TRUE(guitest::ClickControl(sheet.m_Page1, IDC_DRAW_ELEMNUMBERS));
        sheet.PressButton(platform::kIdApplyNow);
        guitest::Settle();
        EXPECT_EQ(app->Config.DrawNosElem, 0);
        applied = guitest::Render(Mesh());
        sheet.PressButton(IDCANCEL);
    });
    Frame().Commands().Execute(32782);
    cancelled = guitest::Render(Mesh());
    guitest::SavePng(before, "quorl-mesh-numbers");
    guitest::SavePng(applied, "quorl-mesh-no-element-numbers");
    EXPECT_GT(Differing(before, applied), 20) << "the element numbers went";
    EXPECT_EQ(Differing(before, cancelled), 0) << "Cancelar brought them back";
    EXPECT_EQ(settings.GetInt("DrawNosElem", -1), 1) << "nothing saved meanwhile";
}

TEST_F(QuorlProgramTest, FontsApplyToNodeAndElementNumbersAndAreSaved) {
    ASSERT_TRUE(StartWorking(Example("placa.tkq"), 1));
    const QImage before = guitest::Render(Mesh());
    app->fontChosen = true;
    app->chosenFont.faceName = "DejaVu Sans";
    app->chosenFont.height = -22;
    app->chosenFont.weight = 700;
    app->chosenColour = RGB(200, 0, 0);
    Frame().Commands().Execute(32788);
    const QImage after = guitest::Render(Mesh());
    EXPECT_GT(Differing(before, after), 50);
    EXPECT_EQ(app->Config.TextNodes, RGB(200, 0, 0));
    EXPECT_EQ(app->Config.TextElem, RGB(200, 0, 0));
    EXPECT_EQ(app->Config.FontNodes.height, -22);
    Quit();
    EXPECT_EQ(settings.GetString("Fonts\\Elements\\FaceName", ""), "DejaVu Sans");
    EXPECT_EQ(settings.GetString("Fonts\\Nodes\\FaceName", ""), "DejaVu Sans");
    EXPECT_EQ(settings.GetInt("Fonts\\Nodes\\Weight", 0), 700);
}

// "&Opciones/&Fuentes" with the real font and colour dialogs, accepted as they open: the dialog shows
// the font the numbers are drawn with, and an OK without changes gives back exactly what was stored.
TEST_F(QuorlProgramTest, FontDialogOpensOnTheStoredFontAndOkWithoutChangesKeepsIt) {
    Configured(1);
    const struct {
        const char* face;
        int height;
        int width;
        int weight;
    } stored[] = {{"Arial", 14, 6, 400}, {"DejaVu Sans", -20, 0, 700}};
    for (const auto& font : stored) {
        SCOPED_TRACE(font.face);
        for (const char* which : {"Elements", "Nodes"}) {
            const std::string key = std::string("Fonts\\") + which + "\\";
            settings.SetString(key + "FaceName", font.face);
            settings.SetInt(key + "Height", font.height);
            settings.SetInt(key + "Width", font.width);
            settings.SetInt(key + "Weight", font.weight);
        }
        ASSERT_TRUE(Start());
        ClickSplash();
        app->realCommonDialogs = true;
        const FontDescription before = app->Config.FontElements;
        const COLORREF colour = app->Config.TextElem;
        QFont shown;
        guitest::ModalAnswerer accept([&](QWidget& modal) {
            if (auto* dialog = qobject_cast<QFontDialog*>(&modal))
                shown = dialog->currentFont();
            static_cast<QDialog&>(modal).accept();
        });
        Frame().Commands().Execute(32788);
        EXPECT_EQ(accept.count(), 2) << "the font dialog, then the colour dialog";
        // The size the numbers are drawn with, in points, not the dialog's default.
        const QFont drawn = MakeFont(before);
        EXPECT_EQ(shown.pointSize(), qRound(QFontInfo(drawn).pixelSize() * 72.0 /
                                            QGuiApplication::primaryScreen()->logicalDotsPerInchY()));
        EXPECT_EQ(shown.family(), QFontInfo(drawn).family());
        const FontDescription after = app->Config.FontElements;
        EXPECT_EQ(after.faceName, before.faceName);
        EXPECT_EQ(after.height, font.height);
        EXPECT_EQ(after.width, font.width);
        EXPECT_EQ(after.weight, before.weight);
        EXPECT_EQ(app->Config.FontNodes.height, font.height);
        EXPECT_EQ(app->Config.TextElem, colour);
        Quit();
        EXPECT_EQ(settings.GetString("Fonts\\Elements\\FaceName", ""), font.face);
        EXPECT_EQ(settings.GetInt("Fonts\\Nodes\\Height", 0), font.height);
        EXPECT_EQ(settings.GetInt("Fonts\\Nodes\\Width", -1), font.width);
    }
}

// --- The frame ------------------------------------------------------------------------------------------

// The stored rectangle is the frame's: a start and a close give back the same four numbers, however
// wide the frame the platform draws around the window.
TEST_F(QuorlProgramTest, PositionComesBackExactlyAsStored) {
    Configured(1);
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    const QRect stored(desktop.left() + 30, desktop.top() + 40, 620, 470);
    settings.SetInt("Position\\Left", stored.left());
    settings.SetInt("Position\\Top", stored.top());
    settings.SetInt("Position\\Right", stored.left() + stored.width());
    settings.SetInt("Position\\Bottom", stored.top() + stored.height());
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(Start());
        ClickSplash();
        EXPECT_EQ(Frame().frameGeometry(), stored);
        Quit();
        EXPECT_EQ(settings.GetInt("Position\\Left", -1), stored.left());
        EXPECT_EQ(settings.GetInt("Position\\Top", -1), stored.top());
        EXPECT_EQ(settings.GetInt("Position\\Right", -1), stored.left() + stored.width());
        EXPECT_EQ(settings.GetInt("Position\\Bottom", -1), stored.top() + stored.height());
    }
}

TEST_F(QuorlProgramTest, PositionIsStoredAndRestoredInsideTheDesktop) {
    ASSERT_TRUE(StartWorking({}));
    Frame().setGeometry(40, 50, 500, 400);
    Quit();
    EXPECT_GT(settings.GetInt("Position\\Right", -1), settings.GetInt("Position\\Left", -1));
    EXPECT_GT(settings.GetInt("Position\\Bottom", -1), settings.GetInt("Position\\Top", -1));

    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    settings.SetInt("Position\\Left", desktop.right() + 100);
    settings.SetInt("Position\\Top", desktop.bottom() + 100);
    settings.SetInt("Position\\Right", desktop.right() + 600);
    settings.SetInt("Position\\Bottom", desktop.bottom() + 500);
    ASSERT_TRUE(Start());
    EXPECT_EQ(Frame().frameGeometry().size(), desktop.size()) << "wholly off the desktop: the whole desktop";
    Quit();

    settings.SetInt("Position\\Left", desktop.left() + desktop.width() - 400);
    settings.SetInt("Position\\Top", 10);
    settings.SetInt("Position\\Right", desktop.right() + 400);
    settings.SetInt("Position\\Bottom", 410);
    ASSERT_TRUE(Start());
    EXPECT_EQ(Frame().frameGeometry().width(), 400) << "partly off: clipped";
    Frame().resize(100, 100);
    EXPECT_GE(Frame().width(), 300);
    EXPECT_GE(Frame().height(), 300);
}

TEST_F(QuorlProgramTest, FlowBarToggleStepListAndPanes) {
    ASSERT_TRUE(StartWorking(Example("placa.tkq"), 1));
    EXPECT_FALSE(Enabled(32790)) << "greyed in exercise mode";
    EXPECT_EQ(Frame().Progress().StatusText(), "Para ayuda, Pulse F1");
    guitest::ModalAnswerer flowDialogs([](QWidget& modal) { modal.close(); });
    app->Config.Resolucio = 0;
    EXPECT_TRUE(Enabled(32790));
    EXPECT_EQ(State(32790).m_nCheck, 1);

    Frame().addToolBar(Qt::LeftToolBarArea, Frame().FlowBar());
    guitest::Settle();
    EXPECT_TRUE(Frame().FlowBar()->IsVertical());
    EXPECT_FALSE(Frame().FlowBar()->ComboAction()->isVisible());
    Frame().addToolBar(Qt::TopToolBarArea, Frame().FlowBar());
    guitest::Settle();
    EXPECT_FALSE(Frame().FlowBar()->IsVertical());
    EXPECT_TRUE(Frame().FlowBar()->ComboAction()->isVisible());
    guitest::SavePng(guitest::Render(Frame()), "quorl-frame-placa");

    // The mouse over the centre of placa's unit square.
    const QPoint centre = Mesh().m_viewport.WorldToClient(CPoint4(0.5, 0.5, 0.0));
    QMouseEvent move(QEvent::MouseMove, QPointF(centre), QPointF(Mesh().mapToGlobal(centre)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&Mesh(), &move);
    EXPECT_EQ(Frame().Pane(1)->text().toStdString(), "x: 0.50");
    EXPECT_EQ(Frame().Pane(2)->text().toStdString(), "y: 0.50");
}

// While a file is read the message pane shows "Leyendo..." with the progress control; a message the
// core shows meanwhile (a singular system) sees it.
class ProgressWatcher : public platform::MessageBoxService {
public:
    explicit ProgressWatcher(CMainFrame& frame)
        : m_frame(frame), m_previous(platform::CurrentMessageBoxService()) {
        platform::SetMessageBoxService(this);
    }
    ~ProgressWatcher() override { platform::SetMessageBoxService(m_previous); }
    int Show(const std::string& text, const std::string&, unsigned style) override {
        texts.push_back(text);
        reading = reading || (m_frame.Progress().IsProgressActive() && m_frame.Progress().Progress() &&
                              m_frame.Progress().StatusText() == "Leyendo...");
        return platform::DefaultAnswer(style);
    }
    bool reading = false;
    std::vector<std::string> texts;

private:
    CMainFrame& m_frame;
    platform::MessageBoxService* m_previous;
};

TEST_F(QuorlProgramTest, ReadingShowsTheProgressInTheMessagePane) {
    ASSERT_TRUE(StartWorking({}, 1));
    // Two triangles apart, the second held by no prescribed temperature: the core finds the system
    // singular and says so while the file is being read.
    const std::string file = (root / "examples" / "suelto.tkq").string();
    WriteFile(file,
              "    1\nSuelto\n    6    2    2    0    3    1    1    2    1\n"
              "    1    1    1    2    3\n    2    1    4    5    6\n"
              "    1   0.00000   0.00000\n    2   1.00000   0.00000\n    3   1.00000   1.00000\n"
              "    4   3.00000   0.00000\n    5   4.00000   0.00000\n    6   4.00000   1.00000\n"
              "    1   1    20.00000\n    2   1    20.00000\n"
              "    1            1.5            1.5              0              0              0              "
              "  Acero\n"
              "    0   2\nPARAMETROS DEL ESTADO DE CARGAS\n    0    0    0\nTRI3fv\n");
    ProgressWatcher watcher(Frame());
    EXPECT_EQ(app->OpenDocumentFile(file), nullptr);
    ASSERT_EQ(watcher.texts.size(), 1u) << "the core's own text, no second box";
    EXPECT_TRUE(watcher.reading);
    EXPECT_FALSE(Frame().Progress().IsProgressActive());
    EXPECT_EQ(Frame().Progress().StatusText(), "Para ayuda, Pulse F1");
    EXPECT_EQ(Frame().Progress().Progress(), nullptr);
}

// Samples what the message pane showed while a problem was read: every value the progress control
// was painted with, and the pane's text at that moment.
class ProgressSampler : public QObject {
public:
    explicit ProgressSampler(CMainFrame& frame) : m_frame(frame) { qApp->installEventFilter(this); }
    ~ProgressSampler() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* bar = qobject_cast<QProgressBar*>(watched);
        if (event->type() == QEvent::Paint && bar && bar == m_frame.Progress().Progress()) {
            if (values.empty() || values.back() != bar->value())
                values.push_back(bar->value());
            texts.insert(m_frame.Progress().StatusText());
            ranges.insert({bar->minimum(), bar->maximum()});
        }
        return false;
    }
    std::vector<int> values;
    std::set<std::string> texts;
    std::set<std::pair<int, int>> ranges;

private:
    CMainFrame& m_frame;
};

struct OpenProgressCase {
    const char* example;
    std::vector<int> shown;
};
void PrintTo(const OpenProgressCase& c, std::ostream* os) { *os << c.example; }

class OpenProgressTest : public ProgramTest, public ::testing::WithParamInterface<OpenProgressCase> {};

// A successful steady open moves the bar through 70 e / n (integer percent) after each of the n
// elements, then 75 (the system's copies), 80 (prescribed temperatures), 85 (solution), 95 (reactions)
// and 100: worked out by hand for placa (2 elements) and tri3_temperaturas (12 elements).
TEST_P(OpenProgressTest, TheBarShowsEveryStageOfASuccessfulOpenUnderLeyendo) {
    ASSERT_TRUE(StartWorking({}, 1));
    ProgressSampler sampler(Frame());
    ASSERT_NE(app->OpenDocumentFile(Example(GetParam().example)), nullptr);
    EXPECT_EQ(sampler.values, GetParam().shown);
    EXPECT_EQ(sampler.texts, std::set<std::string>{"Leyendo..."});
    EXPECT_EQ(sampler.ranges, (std::set<std::pair<int, int>>{{0, 100}}));
    EXPECT_FALSE(Frame().Progress().IsProgressActive());
    EXPECT_EQ(Frame().Progress().Progress(), nullptr);
    EXPECT_EQ(Frame().Progress().StatusText(), "Para ayuda, Pulse F1");
}

INSTANTIATE_TEST_SUITE_P(Examples, OpenProgressTest,
                         ::testing::Values(OpenProgressCase{"placa.tkq", {0, 35, 70, 75, 80, 85, 95, 100}},
                                           OpenProgressCase{"tri3_temperaturas.tkq",
                                                            {0, 5, 11, 17, 23, 29, 35, 40, 46, 52, 58, 64, 70,
                                                             75, 80, 85, 95, 100}}));

TEST_F(QuorlProgramTest, ExitInExampleModeAsksAndNoKeepsTheWindow) {
    guitest::ModalAnswerer flowDialogs([](QWidget& modal) { modal.close(); });
    ASSERT_TRUE(StartWorking(Example("placa.tkq"), 0));
    SettleStart();
    boxes.Clear();
    boxes.Answer(IDNO);
    settings.Remove("Resolucio");
    EXPECT_FALSE(Frame().close());
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(boxes.asked()[0].text, platform::LoadString(135) + Doc().GetPathName() + " ?");
    EXPECT_EQ(boxes.asked()[0].style & platform::MB_DEFMASK, platform::MB_DEFBUTTON2);
    EXPECT_TRUE(Frame().isVisible());
    EXPECT_TRUE(settings.Contains("Resolucio")) << "the settings were saved all the same";
}

// Every step of the flow bar's list is read whole in the list's own font: the edit field of the closed
// list holds the current step, whichever it is, and the drop-down is as wide.
TEST_F(QuorlProgramTest, TheStepListShowsEveryStepWhole) {
    ASSERT_TRUE(StartWorking(Example("placa.tkq"), 1));
    QComboBox& list = *Frame().FlowBar()->StepCombo();
    ASSERT_EQ(list.count(), 6);
    const QFontMetrics fm = list.fontMetrics();
    for (int k = 0; k < list.count(); ++k) {
        list.setCurrentIndex(k);
        QStyleOptionComboBox option;
        option.initFrom(&list);
        option.currentText = list.currentText();
        const QRect field =
            list.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &list);
        EXPECT_LE(fm.horizontalAdvance(list.itemText(k)), field.width()) << list.itemText(k).toStdString();
    }
    guitest::SavePng(guitest::Render(*Frame().FlowBar()), "quorl-flow-bar");
}

// The idle status text says "Para ayuda, Pulse F1": the key opens the help at the main window's topic
// whatever has the focus there, and at a dialog's topic in a dialog over it; the Help menu's index
// opens the program's contents.
TEST_F(QuorlProgramTest, F1OpensTheTopicOfTheWindowItIsPressedIn) {
    ASSERT_TRUE(StartWorking(Example("placa.tkq"), 1));
    boxes.Clear();
    Frame().Commands().Action(platform::ID_HELP_INDEX)->trigger();
    EXPECT_TRUE(boxes.texts().empty());
    platform::HelpWindow* help = platform::CurrentHelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->RequestedId(), QString());
    EXPECT_EQ(help->CurrentUrl(), help->ContentsUrl());

    // The main window's resource is 2: its context 0x20002.
    for (QWidget* focus : std::initializer_list<QWidget*>{&Mesh(), Frame().FlowBar()->StepCombo()}) {
        Frame().activateWindow();
        focus->setFocus();
        guitest::Settle();
        guitest::PressKey(Frame(), Qt::Key_F1);
        EXPECT_EQ(help->RequestedId(), QStringLiteral("quorl.131074")) << focus->metaObject()->className();
    }

    QString inDialog;
    guitest::WhenModal([&](QWidget& modal) {
        guitest::PressKey(modal, Qt::Key_F1);
        inDialog = help->RequestedId();
        modal.close();
    });
    Frame().activateWindow();
    Frame().Commands().Action(platform::ID_APP_ABOUT)->trigger();
    EXPECT_EQ(inDialog, QStringLiteral("quorl.%1").arg(0x20000 + IDD_ABOUTBOX));
    EXPECT_TRUE(boxes.texts().empty());
    platform::CloseHelp();
}

}  // namespace
// Opened with the program, the mesh is drawn once, at the size the view keeps: the frame lays its
// panes out before the first drawing, and the progress of the reading does not resize them. A problem
// opened later is drawn once more, not once per resize.
TEST_F(QuorlProgramTest, TheMeshIsDrawnOnceAtOpen) {
    Configured(1);
    ASSERT_TRUE(Start(Example("placa.tkq")));
    const QSize drawnAt = Mesh().size();
    EXPECT_EQ(Mesh().MeshDrawings(), 1);
    guitest::Settle();
    EXPECT_EQ(Mesh().MeshDrawings(), 1);
    EXPECT_EQ(Mesh().size(), drawnAt);
    ClickSplash();
    // The start of the session redraws once: the problem's flow begins at that drawing.
    const int atSession = Mesh().MeshDrawings();
    EXPECT_EQ(atSession, 2);

    guitest::ModalAnswerer flowDialogs([](QWidget& modal) { modal.close(); });
    ASSERT_NE(app->OpenDocumentFile(Example("tri3_temperaturas.tkq")), nullptr);
    guitest::Settle();
    EXPECT_EQ(Mesh().MeshDrawings(), atSession + 1);
    EXPECT_EQ(Mesh().size(), drawnAt);
}
