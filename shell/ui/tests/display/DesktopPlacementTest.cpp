// Where the programs' own windows stand on a desktop, read from the X server (the window manager's
// frames included), the programs walked by the test driver: PostQuorl's value prompt stands where it
// stood, open after open and after a restart; the splash of Quorl and PreQuorl stands above its
// program's window for its whole time; the programs' dialogs stand centred over their program,
// outer rectangle on outer rectangle, wide enough for their titles. Under openbox, which the tests
// start on the display and stop again, and where a window manager changes nothing, also without.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QStandardPaths>
#include <functional>
#include <iostream>
#include <memory>

#include "shell/ui/tests/display/Desktop.h"

namespace {

using namespace desktop;

// Polls until done holds, the program ends or the deadline passes; the deadline bounds a hang only.
bool WaitFor(QProcess& process, const std::function<bool()>& done, int deadlineMs = 60000) {
    const QDeadlineTimer deadline(deadlineMs);
    while (!done()) {
        if (deadline.hasExpired() || process.state() != QProcess::Running)
            return false;
        process.waitForFinished(50);
    }
    return true;
}

// What the walk has written so far, for failure messages.
std::string Walked(const QString& report) {
    QFile file(report);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("(no report)");
}

// Lets the walk go on past its "hold:file".
void Go(const QString& file) {
    QFile go(file);
    EXPECT_TRUE(go.open(QIODevice::WriteOnly));
}

// What follows the checks is not these tests': the program is ended.
void End(QProcess& process) {
    if (process.state() == QProcess::NotRunning)
        return;
    process.kill();
    process.waitForFinished(10000);
}

// Ends the program when a check gives up early.
struct EndAtExit {
    QProcess& process;
    ~EndAtExit() { End(process); }
};

// Lets a walk end by itself (its last step closes the program), else ends it.
void Finish(QProcess& process) {
    if (!process.waitForFinished(60000)) {
        ADD_FAILURE() << "the program did not end after its close";
        End(process);
    }
}

// The type of a program's main window: its splash (PostQuorl's too, shown after the window) has the
// same title.
constexpr char kMainWindow[] = "_NET_WM_WINDOW_TYPE_NORMAL";

bool CentredOn(const QRect& window, const QRect& owner) {
    return !window.isNull() && !owner.isNull() && (window.center() - owner.center()).manhattanLength() <= 2;
}

// The width a title bar needs to show title whole: the title in a bold title font a size above the
// usual one, and about a hundred pixels for the window manager's icon, buttons and margins.
int TitleNeeds(const QString& title) {
    QFont font = QGuiApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + 100;
}

class DesktopPlacement : public ::testing::Test {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server: run under scripts/on-own-display";
        for (const char* tool : {"xdotool", "xwininfo", "xprop", "openbox", "Xvfb"})
            ASSERT_FALSE(QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                << tool << " is missing: scripts/install-deps installs it";
        ASSERT_TRUE(settings.isValid());
        const QString why = display.Start();
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    }

    void StartOpenbox() {
        openbox = std::make_unique<WindowManager>();
        const QString why = openbox->Start();
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    }

    QString Hold(const QString& name) const { return settings.path() + QLatin1Char('/') + name; }
    QString Report() const { return settings.path() + QStringLiteral("/walk-report.txt"); }

    QTemporaryDir settings;
    OwnDisplay display;  // before the window manager: it goes after it
    std::unique_ptr<WindowManager> openbox;
};

// Opened, closed and opened again, in one run and after a restart, the prompt stands at one
// rectangle; moved by the user, it stands where it was left, also after the next restart.
TEST_F(DesktopPlacement, ThePromptStandsWhereItStoodOpenAfterOpenAndAfterARestart) {
    StartOpenbox();
    for (const char* ext : {".dat", ".res"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUORL_CORE_TEST_DATA "/placa") + QLatin1String(ext),
                                settings.path() + QStringLiteral("/placa") + QLatin1String(ext)));
    const QString mesh = settings.path() + QStringLiteral("/placa.dat");
    const QRegularExpression mainTitle(QStringLiteral("TK-Quorl PostProceso$"));
    const QRegularExpression promptTitle(QStringLiteral("^Introducci.n de valores$"));
    int opened = 0;
    // One start of PostQuorl on the mesh, with the prompt opened `opens` times ("Opciones", "Nº de
    // Colores", then cancelled); check(process, n, prompt) waits for what the n-th open must show.
    using Check = std::function<void(QProcess&, int, const QString&)>;
    auto start = [&](int opens, const Check& check) {
        // Past the splash, whether it closes by itself before the walk sees it or not: a box opened
        // while it is up is not what is read here.
        QString walk = QStringLiteral("title:placa.dat;nosplash;press:Postproceso;press:Opciones;");
        const int first = opened + 1;
        for (int n = first; n < first + opens; ++n)
            walk += QStringLiteral("press:Nº de Colores;hold:%1;click:Cancelar;")
                        .arg(Hold(QStringLiteral("open-%1").arg(n)));
        walk += QStringLiteral("close;box:Sí");
        QProcess process;
        StartWalked(process, "postquorl", walk, settings.path(), Report(), {mesh});
        EndAtExit ender{process};
        for (int n = first; n < first + opens; ++n) {
            SCOPED_TRACE(testing::Message() << "open " << n);
            QString prompt;
            // Longer than the walk's own patience, so that a stuck walk says where.
            ASSERT_TRUE(WaitFor(
                process, [&] { return !(prompt = WindowOf(process.processId(), promptTitle)).isEmpty(); },
                90000))
                << "the prompt did not open; the walk: " << Walked(Report());
            check(process, n, prompt);
            ++opened;
            Go(Hold(QStringLiteral("open-%1").arg(n)));
            // Gone before the next one opens, so that the next one is read, not this one.
            ASSERT_TRUE(WaitFor(process, [&] { return OuterRectangleOf(prompt).isNull(); }));
        }
        Finish(process);
    };
    // The n-th open stands at expected (the window manager meets it in its own time).
    auto standsAt = [](const QRect& expected) {
        return [expected](QProcess& process, int, const QString& prompt) {
            QRect rect;
            WaitFor(process, [&] { return (rect = OuterRectangleOf(prompt)) == expected; });
            EXPECT_EQ(rect, expected);
        };
    };

    // Nowhere kept yet, the first open stands centred over PostQuorl's window; the four after it,
    // and the one after a restart, stand where it stood.
    QRect kept;
    start(5, [&](QProcess& process, int n, const QString& prompt) {
        if (n > 1) {
            standsAt(kept)(process, n, prompt);
            return;
        }
        QRect main;
        WaitFor(process, [&] {
            main = OuterRectangle(process.processId(), mainTitle, kMainWindow);
            return CentredOn(kept = OuterRectangleOf(prompt), main);
        });
        EXPECT_TRUE(CentredOn(kept, main))
            << testing::PrintToString(kept) << " over " << testing::PrintToString(main);
    });
    ASSERT_FALSE(kept.isNull());
    start(1, standsAt(kept));

    // Moved by the user: the next open, and the one after a restart, stand where it was left.
    QRect moved;
    start(1, [&](QProcess& process, int, const QString& prompt) {
        QRect rect;
        WaitFor(process, [&] { return (rect = OuterRectangleOf(prompt)) == kept; });
        ASSERT_EQ(rect, kept);
        desktop::Run(QStringLiteral("xdotool"),
                     {QStringLiteral("windowmove"), prompt, QString::number(kept.x() + 70),
                      QString::number(kept.y() + 50)});
        WaitFor(process, [&] {
            moved = OuterRectangleOf(prompt);
            return moved.size() == kept.size() && moved.topLeft() != kept.topLeft();
        });
        ASSERT_NE(moved.topLeft(), kept.topLeft()) << "the prompt could not be moved";
    });
    start(1, standsAt(moved));
}

// The splash of Quorl and of PreQuorl is shown first and the main window some moments later: the
// splash stands above the main window from the moment both are up until it goes, with a window
// manager (which puts a window it maps on top) and without.
TEST_F(DesktopPlacement, TheSplashStandsAboveItsProgramsWindowForItsWholeTime) {
    struct Row {
        const char* program;
        const char* title;
    };
    const Row kRows[] = {{"quorl", "TK-Quorl$"}, {"prequorl", "TK-Quorl Preproceso$"}};
    int rowsCompared = 0;
    for (bool underOpenbox : {false, true}) {
        if (underOpenbox)
            StartOpenbox();
        for (const Row& row : kRows) {
            SCOPED_TRACE(std::string(row.program) +
                         (underOpenbox ? " under openbox" : " on the bare server"));
            QTemporaryDir home;
            QProcess process;
            StartWalked(process, row.program, QString(), home.path(),
                        home.path() + QStringLiteral("/report"));
            EndAtExit ender{process};
            const QRegularExpression mainTitle(QString::fromLatin1(row.title));
            const QRegularExpression any(QStringLiteral(".*"));
            QString splash;
            QString main;
            // Each found once; the splash is shown before the window, so it is looked for first.
            auto findSplash = [&] {
                if (splash.isEmpty())
                    splash = WindowOf(process.processId(), any, "_NET_WM_WINDOW_TYPE_SPLASH");
            };
            WaitFor(process, [&] {
                findSplash();
                if (main.isEmpty())
                    main = WindowOf(process.processId(), mainTitle, kMainWindow);
                return !main.isEmpty();
            });
            ASSERT_FALSE(main.isEmpty()) << "no main window";
            findSplash();
            // The splash lasts its time on the program's clock, from before the window is made: a
            // program slowed by a loaded machine may show the window only after the splash has gone,
            // or take the splash down before a look has found it, and then there is nothing to
            // compare. The rows that can be compared, one at least, say whether it stands above.
            if (splash.isEmpty() || !Viewable(splash)) {
                std::cout << row.program << ": the splash went before the window came up\n";
                continue;
            }
            // From the first look at both up, until the splash goes: the window manager stacks what
            // it maps in its own time, so the splash is above once it has, and stays above at every
            // look.
            bool reached = false;
            int compared = 0;
            int lookedBelow = 0;
            WaitFor(process, [&] {
                if (!Viewable(splash))
                    return true;  // gone
                const int splashPlace = StackingPlace(splash);
                const int mainPlace = StackingPlace(main);
                // The splash went during the look: its window manager's frame may still have stood
                // below a window raised since (a box opened over the program once the splash is off).
                if (!Viewable(splash))
                    return true;
                // A look that finds either out of the stack (the window manager framing it, or the
                // splash on its way out) counts for neither.
                if (splashPlace < 0 || mainPlace < 0)
                    return false;
                ++compared;
                if (splashPlace > mainPlace)
                    reached = true;
                else if (reached)
                    ++lookedBelow;
                return false;
            });
            if (compared == 0) {
                std::cout << row.program << ": the splash went before both could be read\n";
                continue;
            }
            ++rowsCompared;
            EXPECT_TRUE(reached) << "the splash never stood above the window";
            EXPECT_EQ(lookedBelow, 0) << "the splash went under the window";
        }
    }
    EXPECT_GT(rowsCompared, 0) << "no splash was ever seen beside its program's window";
}

// The programs' dialogs under openbox, each opened from its menu over the program's window where
// the window manager has put it: each stands centred on the window, outer rectangle on outer
// rectangle, above it, and is wide enough for its title bar to show its title whole.
TEST_F(DesktopPlacement, DialogsStandCentredOverTheirProgramWithTheirTitlesWhole) {
    struct Row {
        const char* program;
        const char* mainTitle;
        const char* walk;  // up to the open; %1: the hold until the test has read the dialog
        const char* title;
        bool mesh;  // started on a mesh (PostQuorl's options need one)
    };
    const Row kRows[] = {
        {"prequorl", "TK-Quorl Preproceso$", "up;action:Problema;hold:%1", "^Datos generales del problema$",
         false},
        {"prequorl", "TK-Quorl Preproceso$", "up;action:Dibujo;hold:%1", "^Opciones de dibujo$", false},
        {"prequorl", "TK-Quorl Preproceso$", "up;action:Carpetas;hold:%1",
         "^Configuraci.n de la carpeta de trabajo$", false},
        {"prequorl", "TK-Quorl Preproceso$", "up;action:Material;hold:%1", "^Biblioteca de materiales$",
         false},
        {"postquorl", "TK-Quorl PostProceso$", "title:placa.dat;up;action:Preferencias;hold:%1",
         "^Opciones del programa$", true},
        {"postquorl", "TK-Quorl PostProceso$", "up;action:Abrir...;hold:%1", "^(Open|Abrir)", false},
        {"quorl", "TK-Quorl$", "click:Aceptar;up;action:Abrir...;hold:%1", "^(Open|Abrir)", false},
    };
    StartOpenbox();
    for (const Row& row : kRows) {
        SCOPED_TRACE(std::string(row.program) + " " + row.title);
        QTemporaryDir home;
        const QString hold = home.path() + QStringLiteral("/read");
        QProcess process;
        QStringList arguments;
        if (row.mesh) {
            for (const char* ext : {".dat", ".res"})
                ASSERT_TRUE(QFile::copy(QStringLiteral(QUORL_CORE_TEST_DATA "/placa") + QLatin1String(ext),
                                        home.path() + QStringLiteral("/placa") + QLatin1String(ext)));
            arguments << home.path() + QStringLiteral("/placa.dat");
        }
        StartWalked(process, row.program, QString::fromLatin1(row.walk).arg(hold), home.path(),
                    home.path() + QStringLiteral("/report"), arguments);
        EndAtExit ender{process};
        const QRegularExpression mainTitle(QString::fromLatin1(row.mainTitle));
        const QRegularExpression title(QString::fromUtf8(row.title));
        QString dialog;
        QRect shown;
        QRect main;
        WaitFor(process, [&] {
            dialog = WindowOf(process.processId(), title, "_NET_WM_WINDOW_TYPE_DIALOG");
            shown = OuterRectangleOf(dialog);
            main = OuterRectangle(process.processId(), mainTitle, kMainWindow);
            return CentredOn(shown, main);
        });
        ASSERT_FALSE(dialog.isEmpty())
            << "the dialog did not open; the walk: " << Walked(home.path() + QStringLiteral("/report"));
        EXPECT_TRUE(CentredOn(shown, main))
            << testing::PrintToString(shown) << " over " << testing::PrintToString(main);
        EXPECT_GT(StackingPlace(dialog), StackingPlace(WindowOf(process.processId(), mainTitle, kMainWindow)))
            << "the dialog stands below its program's window";
        const QString name =
            desktop::Run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), dialog}).trimmed();
        EXPECT_GE(shown.width(), TitleNeeds(name)) << name.toStdString();
        Go(hold);
    }
}

}  // namespace
