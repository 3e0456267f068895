#pragma once
// Runs a built program (beside the test executable in <build>/bin) as a user would: offscreen, with
// its settings in a private XDG_CONFIG_HOME (its HOME too), walked by the driver plugin (testing/driver)
// through the steps given; returns what the walk wrote and how the program ended. What the program stored is
// then read from the settings file on disk, never from the program's memory.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>
#include <string>
#include <vector>

namespace guitest {

struct WalkResult {
    bool finished = false;  // the program ended by itself
    int exitCode = -1;
    std::vector<std::string> report;
    std::string errors;  // what the program wrote to stderr

    bool Has(const std::string& line) const {
        for (const std::string& r : report)
            if (r == line)
                return true;
        return false;
    }
    bool HasPrefix(const std::string& prefix) const {
        for (const std::string& r : report)
            if (r.rfind(prefix, 0) == 0)
                return true;
        return false;
    }
};

class ProgramWalk {
public:
    explicit ProgramWalk(const QString& program) : program_(program) {}
    // The walk on the display the tests run on (a real X server) rather than offscreen.
    void OnTheDisplay() { offscreen_ = false; }

    QString ConfigHome() const { return config_.path(); }
    // The program's settings file, as QSettings in the native format writes it for "Vorna".
    QString SettingsFile(const QString& application) const {
        return config_.path() + QStringLiteral("/Vorna/") + application + QStringLiteral(".conf");
    }

    WalkResult Walk(const QStringList& arguments, const QString& steps, const QString& workFolder) {
        return Run(QCoreApplication::applicationDirPath() + QLatin1Char('/') + program_, arguments, steps,
                   workFolder);
    }
    // The same walk, the program started by a launcher (a script that starts it as a user's command
    // does) given arguments; the launcher may set the program's settings folder itself.
    WalkResult WalkLaunched(const QString& launcher, const QStringList& arguments, const QString& steps,
                            const QString& workFolder) {
        return Run(launcher, arguments, steps, workFolder);
    }

private:
    WalkResult Run(const QString& executable, const QStringList& arguments, const QString& steps,
                   const QString& workFolder) {
        const QString bin = QCoreApplication::applicationDirPath();
        const QString reportFile = config_.path() + QStringLiteral("/walk-report.txt");
        QFile::remove(reportFile);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (offscreen_)
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Its home too: nothing that Qt or the program keeps under the user's home reaches or
        // comes from another run.
        env.insert(QStringLiteral("HOME"), config_.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config_.path());
        env.insert(QStringLiteral("QT_PLUGIN_PATH"),
                   QDir(bin + QStringLiteral("/../testplugins")).absolutePath());
        env.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("quorldriver"));
        env.insert(QStringLiteral("QUORL_DRIVE"), steps);
        env.insert(QStringLiteral("QUORL_DRIVE_REPORT"), reportFile);
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(workFolder);
        process.start(executable, arguments);
        WalkResult result;
        // A bound on a stuck walk only (each step gives up by itself after its patience).
        result.finished = process.waitForFinished(180000);
        if (!result.finished) {
            process.kill();
            process.waitForFinished();
        }
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.errors = process.readAllStandardError().toStdString();
        QFile file(reportFile);
        if (file.open(QIODevice::ReadOnly | QIODevice::Text))
            for (const QByteArray& line : file.readAll().split('\n'))
                if (!line.isEmpty())
                    result.report.push_back(QString::fromUtf8(line).toStdString());
        return result;
    }

    QString program_;
    bool offscreen_ = true;
    QTemporaryDir config_;
};

}  // namespace guitest
