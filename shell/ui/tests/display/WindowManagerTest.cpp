// The three programs on a desktop: each is started three times with its own settings folder, as a
// student starts it day after day, and its window comes back with the same outer rectangle (the
// window manager's title bar and borders included), on the bare X server and under a window manager
// (openbox, which the test starts and stops again), each test on an X server of its own. The
// rectangles are read from the X server (xdotool, xwininfo), not from the programs; the programs are
// walked by the test driver.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <ostream>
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
// failure.
QRect StartAndRead(const ProgramRow& row, const QString& settings, int start) {
    const QString report = settings + QStringLiteral("/walk-report.txt");
    const QString hold = settings + QStringLiteral("/read-%1").arg(start);
    QProcess process;
    StartWalked(process, row.program, QString::fromLatin1(row.walk).arg(hold), settings, report);

    // Up on the screen, as the program itself sees it (the first run's waits and the welcome passed,
    // its placement met): the outer rectangle that it has, as it last reported it.
    const QRegularExpression upLine(QStringLiteral("^up (-?\\d+),(-?\\d+) (\\d+)x(\\d+)$"),
                                    QRegularExpression::MultilineOption);
    auto reportedUp = [&report, &upLine]() -> QRect {
        QFile file(report);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QRegularExpressionMatch m;
        for (auto each = upLine.globalMatch(QString::fromUtf8(file.readAll())); each.hasNext();)
            m = each.next();
        if (!m.hasMatch())
            return {};
        return QRect(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                     m.captured(4).toInt());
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
    QRect rect;
    const QDeadlineTimer settleDeadline(60000);
    while (!programs.isNull() && (rect = OuterRectangle(process.processId(), title)) != programs &&
           !settleDeadline.hasExpired() && process.state() == QProcess::Running) {
        process.waitForFinished(50);
        programs = reportedUp();
    }
    EXPECT_EQ(rect, programs) << row.program << " start " << start
                              << ": the server never showed the window where the program put it";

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
