// The three programs on a desktop: each is started three times with its own settings folder, as a
// student starts it day after day, and its window comes back with the same outer rectangle (the
// window manager's title bar and borders included), on the bare X server and under a window manager
// (openbox, which the test starts on the display and stops again). The rectangles are read from the
// X server (xdotool, xwininfo), not from the programs; the programs are walked by the test driver.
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

// Rectangles in the failure messages as x,y wxh.
static void PrintTo(const QRect& rect, std::ostream* out) {
    *out << rect.x() << ',' << rect.y() << ' ' << rect.width() << 'x' << rect.height();
}

namespace {

// The standard output of a helper program run to its end; empty when it fails.
QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// The first word after "label:" in xwininfo's report.
QString Field(const QString& report, const QString& label) {
    const QRegularExpression line(QStringLiteral("^\\s*%1:\\s*(\\S+)").arg(QRegularExpression::escape(label)),
                                  QRegularExpression::MultilineOption);
    return line.match(report).captured(1);
}

// The window of the X server's root that holds window: the window manager's frame, or the window
// itself on a bare server. Empty when the window is gone.
QString TopLevelOf(QString window) {
    for (int depth = 0; depth < 16; ++depth) {
        const QString tree =
            Run(QStringLiteral("xwininfo"), {QStringLiteral("-children"), QStringLiteral("-id"), window});
        const QString root = Field(tree, QStringLiteral("Root window id"));
        const QString parent = Field(tree, QStringLiteral("Parent window id"));
        if (root.isEmpty() || parent.isEmpty())
            return {};
        if (parent == root)
            return window;
        window = parent;
    }
    return {};
}

// The outer rectangle on the screen of the program's visible window whose title matches (and, when
// given, whose _NET_WM_WINDOW_TYPE is type); null while there is none.
QRect OuterRectangle(qint64 pid, const QRegularExpression& title, const char* type = nullptr) {
    const QString ids =
        Run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                        QStringLiteral("--pid"), QString::number(pid)});
    for (const QString& id : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (!title.match(Run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), id}).trimmed())
                 .hasMatch())
            continue;
        if (type &&
            !Run(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_WM_WINDOW_TYPE")})
                 .contains(QLatin1String(type)))
            continue;
        const QString top = TopLevelOf(id);
        if (top.isEmpty())
            return {};
        const QString info = Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), top});
        const int border = Field(info, QStringLiteral("Border width")).toInt();
        const QRect inside(Field(info, QStringLiteral("Absolute upper-left X")).toInt(),
                           Field(info, QStringLiteral("Absolute upper-left Y")).toInt(),
                           Field(info, QStringLiteral("Width")).toInt(),
                           Field(info, QStringLiteral("Height")).toInt());
        return inside.marginsAdded(QMargins(border, border, border, border));
    }
    return {};
}

// The name of the window manager that runs on the display, from its check window; empty without one.
QString WindowManagerName() {
    const QString check =
        Run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
    const QString window = check.section(QLatin1Char('#'), 1).trimmed();
    if (window.isEmpty())
        return {};
    // A window manager that has ended leaves the property behind, but not its window.
    return Run(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("_NET_WM_NAME")})
        .section(QLatin1Char('"'), 1, 1);
}

// openbox on the test's display, with its settings in a folder of its own; stopped when it goes.
class WindowManager {
public:
    // Empty when it runs; else why not.
    QString Start() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home_.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.path());
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home_.path());
        process_.setProcessEnvironment(env);
        process_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        if (!process_.waitForStarted(10000))
            return QStringLiteral("openbox does not start (scripts/install-deps installs it)");
        const QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired()) {
            if (process_.state() != QProcess::Running)
                return QStringLiteral("openbox ended: ") +
                       QString::fromLocal8Bit(process_.readAllStandardError());
            if (WindowManagerName() == QLatin1String("Openbox"))
                return {};
            process_.waitForFinished(50);
        }
        return QStringLiteral("openbox did not take the display within 30 s");
    }
    ~WindowManager() {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate();
        if (!process_.waitForFinished(10000)) {
            process_.kill();
            process_.waitForFinished(10000);
        }
    }

private:
    QTemporaryDir home_;
    QProcess process_;
};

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

// Starts program on the display, walked by walk, with its settings (and working folder) in settings
// and the walk's report in report.
void StartWalked(QProcess& process, const char* program, const QString& walk, const QString& settings,
                 const QString& report, const QStringList& arguments = {}) {
    const QString bin = QCoreApplication::applicationDirPath();
    QFile::remove(report);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("HOME"), settings);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), settings);
    env.insert(QStringLiteral("QT_PLUGIN_PATH"),
               QDir(bin + QStringLiteral("/../testplugins")).absolutePath());
    env.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("quorldriver"));
    env.insert(QStringLiteral("QUORL_DRIVE"), walk);
    env.insert(QStringLiteral("QUORL_DRIVE_REPORT"), report);
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(settings);
    process.start(bin + QLatin1Char('/') + QString::fromLatin1(program), arguments);
    EXPECT_TRUE(process.waitForStarted(10000));
}

// One start of a program with the settings folder given; the window's settled outer rectangle, or a
// failure.
QRect StartAndRead(const ProgramRow& row, const QString& settings, int start) {
    const QString report = settings + QStringLiteral("/walk-report.txt");
    const QString hold = settings + QStringLiteral("/read-%1").arg(start);
    QProcess process;
    StartWalked(process, row.program, QString::fromLatin1(row.walk).arg(hold), settings, report);

    // Up on the screen, as the program itself sees it (the first run's waits and the welcome passed,
    // its placement met): the outer rectangle that it then has.
    const QRegularExpression upLine(QStringLiteral("^up (-?\\d+),(-?\\d+) (\\d+)x(\\d+)$"),
                                    QRegularExpression::MultilineOption);
    auto reportedUp = [&report, &upLine]() -> QRect {
        QFile file(report);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QRegularExpressionMatch m = upLine.match(QString::fromUtf8(file.readAll()));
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

    // The window manager meets the program's last request in its own time: the rectangle is read
    // once the server shows the window where the program has put it.
    const QRegularExpression title(QString::fromLatin1(row.title));
    QRect rect;
    const QDeadlineTimer settleDeadline(60000);
    while (!programs.isNull() && (rect = OuterRectangle(process.processId(), title)) != programs &&
           !settleDeadline.hasExpired() && process.state() == QProcess::Running)
        process.waitForFinished(50);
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
            GTEST_SKIP() << "needs an X server: run under xvfb-run";
        for (const char* tool : {"xdotool", "xwininfo", "xprop"})
            ASSERT_FALSE(QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                << tool << " is missing: scripts/install-deps installs it";
        if (!WindowManagerName().isEmpty())
            GTEST_SKIP() << "the display has a window manager of its own already";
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

}  // namespace
