// The three programs on a desktop: each is started three times with its own settings folder, as a
// student starts it day after day, and its window comes back with the same outer rectangle (the
// window manager's title bar and borders included), on the bare X server and under a window manager
// (openbox, which the test starts and stops again), each test on an X server of its own. The
// rectangles are read from the X server (xdotool, xwininfo), not from the programs; the programs are
// walked by the test driver.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "shell/ui/tests/display/Desktop.h"

namespace {

using namespace desktop;

struct ProgramRow {
    const char* program;
    // The walk of one start: through the splash (and Quorl's welcome), "up", then the hold until the
    // test has read the window (%1, a file the test writes), then the close.
    const char* walk;
    const char* title;
};

const ProgramRow kPrograms[] = {
    {"quorl", "splash;click:Aceptar;up;hold:%1;close", "TK-Quorl$"},
    {"prequorl", "splash;up;hold:%1;close", "TK-Quorl Preproceso$"},
    {"postquorl", "splash;up;hold:%1;close", "TK-Quorl PostProceso$"},
};

// One start of a program with the settings folder given; the window's settled outer rectangle, or a
// failure. scale: the program's scale factor (its own report is in its pixels, the server's in the
// screen's).
QRect StartAndRead(const ProgramRow& row, const QString& settings, int start, int scale = 1) {
    const QString report = settings + QStringLiteral("/walk-report.txt");
    const QString hold = settings + QStringLiteral("/read-%1").arg(start);
    QProcess process;
    StartWalked(process, row.program, QString::fromLatin1(row.walk).arg(hold), settings, report);

    // Up on the screen, as the program itself sees it (the first run's waits and the welcome passed,
    // its placement met): the outer rectangle that it has, as it last reported it.
    const QRegularExpression upLine(QStringLiteral("^up (-?\\d+),(-?\\d+) (\\d+)x(\\d+)$"),
                                    QRegularExpression::MultilineOption);
    auto reportedUp = [&report, &upLine, scale]() -> QRect {
        QFile file(report);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QRegularExpressionMatch m;
        for (auto each = upLine.globalMatch(QString::fromUtf8(file.readAll())); each.hasNext();)
            m = each.next();
        if (!m.hasMatch())
            return {};
        return QRect(m.captured(1).toInt() * scale, m.captured(2).toInt() * scale,
                     m.captured(3).toInt() * scale, m.captured(4).toInt() * scale);
    };
    // The deadlines bound a hang only: each wait ends as soon as its condition holds.
    const QDeadlineTimer upDeadline(120000);
    QRect programs;
    while ((programs = reportedUp()).isNull() && !upDeadline.hasExpired() &&
           process.state() == QProcess::Running)
        process.waitForFinished(50);
    EXPECT_FALSE(programs.isNull()) << row.program << " start " << start << " never came up";

    // The window manager meets the program's last request in its own time, and the program learns
    // where it has put the window only then: the rectangle is read once the server shows the window
    // where the program, at its last report, has it.
    const QRegularExpression title(QString::fromLatin1(row.title));
    // At a scale the program's frame is the server's in its own pixels, rounded: an edge may differ
    // by a pixel of the screen's.
    const int slack = scale > 1 ? scale : 0;
    auto near = [slack](const QRect& a, const QRect& b) {
        return !a.isNull() && !b.isNull() && std::abs(a.left() - b.left()) <= slack &&
               std::abs(a.top() - b.top()) <= slack && std::abs(a.right() - b.right()) <= slack &&
               std::abs(a.bottom() - b.bottom()) <= slack;
    };
    QRect rect;
    const QDeadlineTimer settleDeadline(60000);
    while (!programs.isNull() && !near(rect = OuterRectangle(process.processId(), title), programs) &&
           !settleDeadline.hasExpired() && process.state() == QProcess::Running) {
        process.waitForFinished(50);
        programs = reportedUp();
    }
    EXPECT_TRUE(near(rect, programs))
        << row.program << " start " << start << ": the server showed " << testing::PrintToString(rect)
        << ", not where the program put it, " << testing::PrintToString(programs);

    QFile go(hold);
    EXPECT_TRUE(go.open(QIODevice::WriteOnly));
    go.close();
    if (!process.waitForFinished(60000)) {
        ADD_FAILURE() << row.program << " start " << start << " did not end after its close";
        process.kill();
        process.waitForFinished(10000);
    }
    return rect;
}

class WindowManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server: run under scripts/on-own-display";
        for (const char* tool : {"xdotool", "xwininfo", "xprop", "Xvfb"})
            ASSERT_FALSE(QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                << tool << " is missing: scripts/install-deps installs it";
        const QString why = display.Start();
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    }

    // Three starts of every program, each program with a settings folder of its own.
    void ExpectThreeStartsAlike(const char* desktop) {
        for (const ProgramRow& row : kPrograms) {
            SCOPED_TRACE(std::string(row.program) + " " + desktop);
            QTemporaryDir settings;
            std::vector<QRect> rects;
            for (int start = 1; start <= 3; ++start)
                rects.push_back(StartAndRead(row, settings.path(), start));
            ASSERT_FALSE(rects[0].isNull());
            EXPECT_EQ(rects[1], rects[0]);
            EXPECT_EQ(rects[2], rects[0]);
        }
    }

    OwnDisplay display;  // before the window manager of a test: it goes after it
};

TEST_F(WindowManagerTest, EveryProgramComesBackWithTheSameOuterRectangleOnTheBareServer) {
    ExpectThreeStartsAlike("without a window manager");
}

TEST_F(WindowManagerTest, EveryProgramComesBackWithTheSameOuterRectangleUnderOpenbox) {
    WindowManager openbox;
    const QString why = openbox.Start();
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    ExpectThreeStartsAlike("under openbox");
}

// Quorl's first start on a mixed-type mesh: the question raised by the open comes up right after
// the main window's show, before the window manager has put that window where it stays. The box
// stands centred on the main window all the same (read from the server, the frames included).
TEST_F(WindowManagerTest, TheQuestionAtTheFirstStartStandsOverQuorlsWindowUnderOpenbox) {
    WindowManager openbox;
    const QString why = openbox.Start();
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    QTemporaryDir settings;
    const QString mesh = settings.path() + QStringLiteral("/mixta.tkq");
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUORL_UI_TEST_DATA "/mixta.tkq"), mesh));
    const QString report = settings.path() + QStringLiteral("/walk-report.txt");
    QProcess process;
    StartWalked(process, "quorl", QString(), settings.path(), report, {mesh});

    // The deadline bounds a hang only: the wait ends as soon as the box stands over the window.
    const QRegularExpression mainTitle(QStringLiteral(" - TK-Quorl$"));
    const QRegularExpression boxTitle(QStringLiteral("^TK-Quorl$"));
    QRect main;
    QRect box;
    auto centred = [&] {
        main = OuterRectangle(process.processId(), mainTitle);
        box = OuterRectangle(process.processId(), boxTitle, "_NET_WM_WINDOW_TYPE_DIALOG");
        return !main.isNull() && !box.isNull() && (box.center() - main.center()).manhattanLength() <= 1;
    };
    const QDeadlineTimer deadline(60000);
    while (!centred() && !deadline.hasExpired() && process.state() == QProcess::Running)
        process.waitForFinished(50);
    EXPECT_FALSE(box.isNull()) << "no box on the screen";
    EXPECT_LE((box.center() - main.center()).manhattanLength(), 1)
        << "box " << testing::PrintToString(box) << " over window " << testing::PrintToString(main);

    // What follows the answer is not this test's: the program is ended here.
    process.kill();
    process.waitForFinished(10000);
}

// PreQuorl started on a file it refuses: its box stands centred over its window (which is up first),
// not over nothing, and above it.
TEST_F(WindowManagerTest, PreQuorlsRefusalOfItsFileStandsOverItsWindowUnderOpenbox) {
    WindowManager openbox;
    const QString why = openbox.Start();
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    QTemporaryDir settings;
    const QString file = settings.path() + QStringLiteral("/malo.tkq");
    {
        QFile bad(file);
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write("no es un proyecto\n");
    }
    QProcess process;
    StartWalked(process, "prequorl", QString(), settings.path(), settings.path() + QStringLiteral("/report"),
                {file});
    const QRegularExpression title(QStringLiteral("TK-Quorl [Pp]reproceso$"));
    QString boxWindow, mainWindow;
    QRect main, box;
    const QDeadlineTimer deadline(60000);
    auto centred = [&] {
        mainWindow = WindowOf(process.processId(), title, "_NET_WM_WINDOW_TYPE_NORMAL");
        boxWindow = WindowOf(process.processId(), title, "_NET_WM_WINDOW_TYPE_DIALOG");
        main = OuterRectangleOf(mainWindow);
        box = OuterRectangleOf(boxWindow);
        return !main.isNull() && !box.isNull() && (box.center() - main.center()).manhattanLength() <= 2;
    };
    while (!centred() && !deadline.hasExpired() && process.state() == QProcess::Running)
        process.waitForFinished(50);
    EXPECT_FALSE(main.isNull()) << "no window under the box";
    EXPECT_FALSE(box.isNull()) << "no box on the screen";
    EXPECT_LE((box.center() - main.center()).manhattanLength(), 2)
        << "box " << testing::PrintToString(box) << " over window " << testing::PrintToString(main);
    EXPECT_GT(StackingPlace(boxWindow), StackingPlace(mainWindow)) << "the box stands below the window";
    process.kill();
    process.waitForFinished(10000);
}

// The walk's last "up" line in report, or null while there is none.
QRect ReportedUp(const QString& report) {
    QFile file(report);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QRegularExpression upLine(QStringLiteral("^up (-?\\d+),(-?\\d+) (\\d+)x(\\d+)$"),
                                    QRegularExpression::MultilineOption);
    QRegularExpressionMatch m;
    for (auto each = upLine.globalMatch(QString::fromUtf8(file.readAll())); each.hasNext();) m = each.next();
    return m.hasMatch() ? QRect(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                                m.captured(4).toInt())
                        : QRect();
}

// The process of the visible window whose name matches pattern (xdotool's): PostQuorl when Quorl
// started it. 0 while there is none.
// Waits until a process this test did not start (one that a walked program started) has ended, or
// the time is out; the kernel tells when it ends, so nothing polls.
void AwaitExit(qint64 pid, int timeoutMs) {
    const int handle = static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
    if (handle < 0)
        return;  // gone already
    pollfd ended{handle, POLLIN, 0};
    ::poll(&ended, 1, timeoutMs);
    ::close(handle);
}

qint64 ProcessOfWindow(const QString& pattern) {
    const QString ids =
        Run(QStringLiteral("xdotool"),
            {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), pattern});
    for (const QString& id : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (const qint64 pid =
                Run(QStringLiteral("xdotool"), {QStringLiteral("getwindowpid"), id}).trimmed().toLongLong())
            return pid;
    return 0;
}

// PostQuorl started by Quorl's "PostProceso" (its working folder the mesh's, its command line the
// mesh file's name, Quorl its parent), then alone on the same mesh: each time its window and, with a
// contour plot, its legend panel (titled by the plotted set) stand whole on the screen, not where a window
// manager finds room beside Quorl's window.
TEST_F(WindowManagerTest, PostQuorlAndItsLegendComeUpWholeOnTheScreenHoweverStartedUnderOpenbox) {
    WindowManager openbox;
    const QString why = openbox.Start();
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    QTemporaryDir settings;
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUORL_EXAMPLES "/placa.tkq"),
                            settings.path() + QStringLiteral("/placa.tkq")));
    const QRect screen(0, 0, 1280, 1024);
    const QString postWalk = QStringLiteral(
        "title:placa.dat;nosplash;press:Postproceso;press:Isoáreas;press:Temperatura;up;hold:%1;close;box:"
        "Sí");
    const QString postReport = settings.path() + QStringLiteral("/post-report.txt");
    // The legend panel takes the plotted set's name as its title.
    const QRegularExpression legendTitle(QStringLiteral("^Temperatura$"));
    const QRegularExpression postTitle(QStringLiteral("placa.dat - TK-Quorl PostProceso$"));

    // Both up and settled, then read from the server.
    auto expectWholeOnScreen = [&](qint64 post, QProcess& owner) {
        QRect main, legend;
        const QDeadlineTimer deadline(90000);
        while (!deadline.hasExpired()) {
            const QRect reported = ReportedUp(postReport);
            main = post ? OuterRectangle(post, postTitle, "_NET_WM_WINDOW_TYPE_NORMAL") : QRect();
            legend = post ? OuterRectangle(post, legendTitle) : QRect();
            if (!reported.isNull() && main == reported && !legend.isNull())
                break;
            owner.waitForFinished(50);
        }
        EXPECT_FALSE(main.isNull()) << "no PostQuorl window";
        EXPECT_FALSE(legend.isNull()) << "no legend panel";
        EXPECT_TRUE(screen.contains(main)) << testing::PrintToString(main);
        EXPECT_TRUE(screen.contains(legend)) << testing::PrintToString(legend);
    };

    {
        SCOPED_TRACE("started by Quorl's PostProceso");
        const QString quorlReport = settings.path() + QStringLiteral("/walk-report.txt");
        const QString quorlDone = settings.path() + QStringLiteral("/quorl-done");
        const QString postDone = settings.path() + QStringLiteral("/post-done-1");
        qputenv("QUORL_DRIVE_NEXT", postWalk.arg(postDone).toUtf8());
        qputenv("QUORL_DRIVE_NEXT_REPORT", postReport.toUtf8());
        QProcess quorl;
        StartWalked(
            quorl, "quorl",
            QStringLiteral("splash;click:Como ejercicio (sin guía);click:Aceptar;main;action:PostProceso;"
                           "box:Sí;hold:%1;close")
                .arg(quorlDone),
            settings.path(), quorlReport, {settings.path() + QStringLiteral("/placa.tkq")});
        qunsetenv("QUORL_DRIVE_NEXT");
        qunsetenv("QUORL_DRIVE_NEXT_REPORT");
        qint64 post = 0;
        const QDeadlineTimer deadline(120000);
        while (!(post = ProcessOfWindow(QStringLiteral("placa.dat - TK-Quorl PostProceso"))) &&
               !deadline.hasExpired() && quorl.state() == QProcess::Running)
            quorl.waitForFinished(50);
        ASSERT_NE(post, 0) << "Quorl started no PostQuorl";
        expectWholeOnScreen(post, quorl);
        QFile(postDone).open(QIODevice::WriteOnly);
        QFile(quorlDone).open(QIODevice::WriteOnly);
        if (!quorl.waitForFinished(60000)) {
            ADD_FAILURE() << "Quorl did not end after its close";
            quorl.kill();
            quorl.waitForFinished(10000);
        }
        // PostQuorl ends by its own walk.
        AwaitExit(post, 60000);
    }
    {
        SCOPED_TRACE("started alone");
        QFile::remove(postReport);
        const QString postDone = settings.path() + QStringLiteral("/post-done-2");
        QProcess post;
        StartWalked(post, "postquorl", postWalk.arg(postDone), settings.path(), postReport,
                    {settings.path() + QStringLiteral("/placa.dat")});
        expectWholeOnScreen(post.processId(), post);
        QFile(postDone).open(QIODevice::WriteOnly);
        if (!post.waitForFinished(60000)) {
            ADD_FAILURE() << "PostQuorl did not end after its close";
            post.kill();
            post.waitForFinished(10000);
        }
    }
}

// PostQuorl's legend panel stands in the bottom-right corner of the main window, frames included,
// and hidden and shown again with "Valores numéricos" (the main window's menu) it comes back exactly
// where it stood, its frame as the server shows it, at the screen's scale and at twice it. Before,
// its place was taken from its frame before the window manager had framed it: at twice the scale it
// stood a title bar lower than the corner, partly off the screen.
TEST_F(WindowManagerTest, PostQuorlsLegendComesBackWhereItWasAfterItIsHiddenUnderOpenbox) {
    WindowManager openbox;
    const QString why = openbox.Start();
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    const QRegularExpression legendTitle(QStringLiteral("^Temperatura$"));
    const QByteArray scaleWas = qgetenv("QT_SCALE_FACTOR");
    for (const int scale : {1, 2}) {
        SCOPED_TRACE(std::to_string(scale) + "x");
        qputenv("QT_SCALE_FACTOR", QByteArray::number(scale));
        QTemporaryDir settings;
        for (const char* file : {"placa.dat", "placa.res"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(QUORL_CORE_TEST_DATA "/") + QString::fromLatin1(file),
                                    settings.path() + QLatin1Char('/') + QString::fromLatin1(file)));
        const QString report = settings.path() + QStringLiteral("/walk-report.txt");
        const QString shown = settings.path() + QStringLiteral("/shown"),
                      hidden = settings.path() + QStringLiteral("/hidden"),
                      again = settings.path() + QStringLiteral("/again");
        QProcess post;
        StartWalked(
            post, "postquorl",
            QStringLiteral("title:placa.dat;nosplash;press:Postproceso;press:Isoáreas;press:Temperatura;"
                           "up;hold:%1;action:Valores numericos;hold:%2;action:Valores numericos;"
                           "hold:%3;close;box:Sí")
                .arg(shown, hidden, again),
            settings.path(), report, {settings.path() + QStringLiteral("/placa.dat")});
        // In the main window's bottom-right corner, frames included, to within the frame's border (a
        // pixel, or two of the screen's at twice the scale, where the program's pixel is two): read
        // from the server once the window manager and the program have put it there.
        const QRegularExpression mainTitle(QStringLiteral("TK-Quorl PostProceso$"));
        QRect first, main;
        auto inTheCorner = [&] {
            return !first.isNull() && !main.isNull() && std::abs(first.right() - main.right()) <= scale &&
                   std::abs(first.bottom() - main.bottom()) <= scale;
        };
        const QDeadlineTimer cornerDeadline(90000);
        while (!cornerDeadline.hasExpired() && post.state() == QProcess::Running) {
            first = OuterRectangle(post.processId(), legendTitle);
            main = OuterRectangle(post.processId(), mainTitle, "_NET_WM_WINDOW_TYPE_NORMAL");
            if (inTheCorner())
                break;
            post.waitForFinished(50);
        }
        ASSERT_FALSE(first.isNull()) << "the legend never stood on the screen";
        EXPECT_TRUE(inTheCorner()) << testing::PrintToString(first) << " in " << testing::PrintToString(main);
        QFile(shown).open(QIODevice::WriteOnly);
        const QDeadlineTimer goneDeadline(60000);
        while (!WindowOf(post.processId(), legendTitle).isEmpty() && !goneDeadline.hasExpired() &&
               post.state() == QProcess::Running)
            post.waitForFinished(50);
        EXPECT_TRUE(WindowOf(post.processId(), legendTitle).isEmpty()) << "the legend was not hidden";
        QFile(hidden).open(QIODevice::WriteOnly);
        // Where it stood, once the window manager and the program have done with it; a panel that
        // stays elsewhere fails at the deadline.
        QRect back;
        const QDeadlineTimer backDeadline(60000);
        while ((back = OuterRectangle(post.processId(), legendTitle)) != first &&
               !backDeadline.hasExpired() && post.state() == QProcess::Running)
            post.waitForFinished(50);
        EXPECT_EQ(back, first) << "shown again elsewhere";
        QFile(again).open(QIODevice::WriteOnly);
        if (!post.waitForFinished(60000)) {
            ADD_FAILURE() << "PostQuorl did not end after its close";
            post.kill();
            post.waitForFinished(10000);
        }
    }
    if (scaleWas.isNull())
        qunsetenv("QT_SCALE_FACTOR");
    else
        qputenv("QT_SCALE_FACTOR", scaleWas);
}

// A classroom's screens: a projector's 1024 x 768, and a screen at twice the scale (1280 x 1024 seen
// as 640 x 512). Each program comes up whole on the screen from a fresh settings folder and from a
// stored rectangle larger than the screen (moved, then shrunk, to fit), and stores what it showed.
struct ScreenRow {
    const char* screen;
    int width, height, scale;
};

const ScreenRow kScreens[] = {{"1024x768x24", 1024, 768, 1}, {"1280x1024x24", 1280, 1024, 2}};

// A stored rectangle larger than any of these screens, in each program's own names; none for
// PostQuorl, which keeps none.
void StoreTooLarge(const char* program, const QString& settings) {
    QDir().mkpath(settings + QStringLiteral("/Vorna"));
    if (std::string(program) == "quorl") {
        QSettings store(settings + QStringLiteral("/Vorna/TK-Quorl.conf"), QSettings::IniFormat);
        store.setValue(QStringLiteral("Position/Left"), 100);
        store.setValue(QStringLiteral("Position/Top"), 80);
        store.setValue(QStringLiteral("Position/Right"), 100 + 1600);
        store.setValue(QStringLiteral("Position/Bottom"), 80 + 1300);
    } else if (std::string(program) == "prequorl") {
        QSettings store(settings + QStringLiteral("/Vorna/TK-Quorl preproceso.conf"), QSettings::IniFormat);
        store.setValue(QStringLiteral("Window/Left"), 100);
        store.setValue(QStringLiteral("Window/Top"), 80);
        store.setValue(QStringLiteral("Window/Width"), 1600);
        store.setValue(QStringLiteral("Window/Height"), 1300);
    }
}

class SmallScreenTest : public ::testing::TestWithParam<ScreenRow> {};

TEST_P(SmallScreenTest, EveryProgramComesUpWholeOnTheScreenUnderOpenbox) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server: run under scripts/on-own-display";
    const ScreenRow& screen = GetParam();
    OwnDisplay display;
    const QString why = display.Start(QString::fromLatin1(screen.screen));
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    WindowManager openbox;
    const QString wm = openbox.Start();
    ASSERT_TRUE(wm.isEmpty()) << wm.toStdString();
    const QByteArray scaleWas = qgetenv("QT_SCALE_FACTOR");
    qputenv("QT_SCALE_FACTOR", QByteArray::number(screen.scale));
    const QRect whole(0, 0, screen.width, screen.height);
    for (const ProgramRow& row : kPrograms) {
        for (bool stored : {false, true}) {
            SCOPED_TRACE(std::string(row.program) + (stored ? " from a stored rectangle" : " fresh") +
                         " on " + screen.screen + " at " + std::to_string(screen.scale) + "x");
            QTemporaryDir settings;
            if (stored)
                StoreTooLarge(row.program, settings.path());
            const QRect first = StartAndRead(row, settings.path(), 1, screen.scale);
            ASSERT_FALSE(first.isNull());
            EXPECT_TRUE(whole.contains(first)) << testing::PrintToString(first);
            // What it showed is what it stored: the next start shows the same.
            const QRect second = StartAndRead(row, settings.path(), 2, screen.scale);
            EXPECT_EQ(second, first);
        }
    }
    if (scaleWas.isNull())
        qunsetenv("QT_SCALE_FACTOR");
    else
        qputenv("QT_SCALE_FACTOR", scaleWas);
}

INSTANTIATE_TEST_SUITE_P(Classroom, SmallScreenTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<ScreenRow>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height) + "at" +
                                    std::to_string(info.param.scale);
                         });

// PreQuorl's floating "Herramientas" bar, moved by the user with the window manager, comes back
// where it was left at the next start (it came back beside the window, at its first-start place).
// The bar is moved and read on the server (xdotool, xwininfo), frames included.
TEST_F(WindowManagerTest, PreQuorlsToolsBarComesBackWhereTheUserMovedItUnderOpenbox) {
    WindowManager openbox;
    const QString why = openbox.Start();
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    QTemporaryDir settings;
    const QString report = settings.path() + QStringLiteral("/walk-report.txt");
    const QRegularExpression barTitle(QStringLiteral("^Herramientas$"));
    // The bar's outer rectangle once the server shows it in one place on two reads 100 ms apart; null
    // when it never does.
    auto settledBar = [&barTitle](QProcess& process, const QRect& awayFrom) {
        QRect last;
        const QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired() && process.state() == QProcess::Running) {
            const QRect now = OuterRectangle(process.processId(), barTitle);
            if (!now.isNull() && now == last && now != awayFrom)
                return now;
            last = now;
            process.waitForFinished(100);
        }
        return QRect();
    };

    QRect moved;
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        const QString hold = settings.path() + QStringLiteral("/read-%1").arg(start);
        QProcess process;
        StartWalked(process, "prequorl", QStringLiteral("splash;up;hold:%1;close").arg(hold), settings.path(),
                    report);
        const QRect bar = settledBar(process, QRect());
        ASSERT_FALSE(bar.isNull()) << "the bar never stood on the screen";
        if (start == 1) {
            // Where the user drags it: below the window's left half, a place of its own.
            const QString window = WindowOf(process.processId(), barTitle);
            desktop::Run(QStringLiteral("xdotool"), {QStringLiteral("windowmove"), window,
                                                     QStringLiteral("150"), QStringLiteral("820")});
            moved = settledBar(process, bar);
            ASSERT_FALSE(moved.isNull()) << "the bar did not move";
        } else {
            EXPECT_EQ(bar, moved);
        }
        QFile go(hold);
        EXPECT_TRUE(go.open(QIODevice::WriteOnly));
        go.close();
        if (!process.waitForFinished(60000)) {
            ADD_FAILURE() << "prequorl did not end after its close";
            process.kill();
            process.waitForFinished(10000);
        }
    }
}

}  // namespace
