#pragma once
// What the tests on a real X server share: helper programs run to their end, the rectangles and
// names of windows read from the server (xdotool, xwininfo, xprop), a window manager (openbox) of
// the test's own, and the built programs started on the display, walked by the test driver.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <ostream>

// Rectangles in the failure messages as x,y wxh.
inline void PrintTo(const QRect& rect, std::ostream* out) {
    *out << rect.x() << ',' << rect.y() << ' ' << rect.width() << 'x' << rect.height();
}

namespace desktop {

// The standard output of a helper program run to its end; empty when it fails.
inline QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// Ends a server or window manager the test started: asked first, killed when it does not go.
inline void Stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(10000);
    }
}

// The first word after "label:" in xwininfo's report.
inline QString Field(const QString& report, const QString& label) {
    const QRegularExpression line(QStringLiteral("^\\s*%1:\\s*(\\S+)").arg(QRegularExpression::escape(label)),
                                  QRegularExpression::MultilineOption);
    return line.match(report).captured(1);
}

// The window of the X server's root that holds window: the window manager's frame, or the window
// itself on a bare server. Empty when the window is gone.
inline QString TopLevelOf(QString window) {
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

// The program's visible window whose title matches (and, when given, whose own _NET_WM_WINDOW_TYPE
// is type); empty while there is none.
inline QString WindowOf(qint64 pid, const QRegularExpression& title, const char* type = nullptr) {
    const QString ids =
        Run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                        QStringLiteral("--pid"), QString::number(pid)});
    for (const QString& id : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (!title.match(Run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), id}).trimmed())
                 .hasMatch())
            continue;
        // The first type given is the window's own; the others are fallbacks (a splash is also
        // "normal" to a window manager that knows no splash).
        if (type &&
            Run(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_WM_WINDOW_TYPE")})
                    .section(QLatin1Char('='), 1)
                    .section(QLatin1Char(','), 0, 0)
                    .trimmed() != QLatin1String(type))
            continue;
        return id;
    }
    return {};
}

// The outer rectangle on the screen of window (its window manager's frame included); null when it
// is gone.
inline QRect OuterRectangleOf(const QString& window) {
    const QString top = window.isEmpty() ? QString() : TopLevelOf(window);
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

// Whether window is mapped and shown on the screen (false once it is gone).
inline bool Viewable(const QString& window) {
    return !window.isEmpty() && Field(Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window}),
                                      QStringLiteral("Map State")) == QLatin1String("IsViewable");
}

// The outer rectangle of the program's visible window whose title (and type) match; null while there
// is none.
inline QRect OuterRectangle(qint64 pid, const QRegularExpression& title, const char* type = nullptr) {
    return OuterRectangleOf(WindowOf(pid, title, type));
}

// The place of window in the server's stacking order of the root's children (its window manager's
// frame, if it has one): higher stands above. -1 when it is gone.
inline int StackingPlace(const QString& window) {
    const QString top = window.isEmpty() ? QString() : TopLevelOf(window);
    if (top.isEmpty())
        return -1;
    // xwininfo lists the root's children from the top one down.
    const QString tree =
        Run(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-children")});
    const QRegularExpression child(QStringLiteral("^\\s+(0x[0-9a-f]+) "),
                                   QRegularExpression::MultilineOption);
    QList<qulonglong> fromTop;
    for (auto m = child.globalMatch(tree); m.hasNext();)
        fromTop.append(m.next().captured(1).toULongLong(nullptr, 0));
    const qsizetype at = fromTop.indexOf(top.toULongLong(nullptr, 0));
    if (at >= 0)
        return static_cast<int>(fromTop.size() - 1 - at);
    return -1;
}

// The name of the window manager that runs on the display, from its check window; empty without one.
inline QString WindowManagerName() {
    const QString check =
        Run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
    const QString window = check.section(QLatin1Char('#'), 1).trimmed();
    if (window.isEmpty())
        return {};
    // A window manager that has ended leaves the property behind, but not its window.
    return Run(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("_NET_WM_NAME")})
        .section(QLatin1Char('"'), 1, 1);
}

// An X server of the test's own (Xvfb), which the test's helper programs and the programs it starts
// reach through DISPLAY while it stands: no window, window manager or leftover of another test or
// of an earlier run shares it. The server picks a free display number itself and says it once it
// takes connections. The test program's own connection stays where it was; DISPLAY is put back and
// the server stopped when it goes.
class OwnDisplay {
public:
    // Empty when it runs; else why not. screen: width x height x depth.
    QString Start(const QString& screen = QStringLiteral("1280x1024x24")) {
        process_.start(QStringLiteral("Xvfb"),
                       {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                        QStringLiteral("0"), screen, QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!process_.waitForStarted(10000))
            return QStringLiteral("Xvfb does not start (scripts/install-deps installs it)");
        const QDeadlineTimer deadline(60000);
        QByteArray number;
        while (!number.endsWith('\n')) {
            if (deadline.hasExpired() || process_.state() != QProcess::Running)
                return QStringLiteral("Xvfb gave no display: ") +
                       QString::fromLocal8Bit(process_.readAllStandardError());
            process_.waitForReadyRead(50);
            number += process_.readAllStandardOutput();
        }
        previous_ = qgetenv("DISPLAY");
        set_ = true;
        qputenv("DISPLAY", ':' + number.trimmed());
        return {};
    }
    ~OwnDisplay() {
        if (set_ && previous_.isNull())
            qunsetenv("DISPLAY");
        else if (set_)
            qputenv("DISPLAY", previous_);
        Stop(process_);
    }

private:
    QProcess process_;
    QByteArray previous_;
    bool set_ = false;
};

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
    ~WindowManager() { Stop(process_); }

private:
    QTemporaryDir home_;
    QProcess process_;
};

// Starts program on the display, walked by walk, with its settings (and working folder) in settings
// and the walk's report in report.
inline void StartWalked(QProcess& process, const char* program, const QString& walk, const QString& settings,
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

}  // namespace desktop
