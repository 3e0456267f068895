/*
 * Starts other programs detached and asks the user for program and save paths with Qt's file
 * dialogs. Callers get the object from ProcessServices(), which returns the installed replacement
 * if there is one, otherwise a built-in instance. Start checks the request first, so a failure
 * comes back as an errno value that IsNotFoundError can classify and SystemErrorText can put into
 * words. Both choosers convert their filter with QtNameFilters and write the path only when the
 * user accepts.
 */
#include "shell/ProcessServices.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <cerrno>
#include <system_error>

namespace {

// Not owned: nothing here deletes it, so an installed object must stay alive until
// SetProcessServices(nullptr) takes it out.
CProcessServices* g_services = nullptr;

// A string-table filter "Text|patterns|...||" as Qt's name filters. Programs on this platform carry
// no extension, so a filter for "*.exe" also lets files without one through (its text is kept).
QString QtNameFilters(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    QStringList filters;
    // Takes text and patterns in pairs. "Programs|*.exe;*.com||" splits into "Programs",
    // "*.exe;*.com" and two empty parts; the empty text at i = 2 ends the loop, and the result is
    // "Programs (*.exe *.com *)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].trimmed().isEmpty())
            break;
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns) pattern = pattern.trimmed();
        if (patterns.contains(QStringLiteral("*.exe"), Qt::CaseInsensitive))
            patterns << QStringLiteral("*");
        filters << parts[i].trimmed() + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                       QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

// Why the program cannot be started, found before the start is tried: QProcess reports a failed
// detached start without a reason, and the callers tell "not found" from other failures.
int CheckProgram(const CProgramStart& request) {
    if (request.program.empty())
        return ENOENT;
    if (!request.workingFolder.empty() && !QFileInfo(QString::fromStdString(request.workingFolder)).isDir())
        return ENOENT;
    const QString program = QString::fromStdString(request.program);
    // A bare name is searched for in PATH; one with a slash is taken as a path and checked
    // directly.
    if (!program.contains(QLatin1Char('/')))
        return QStandardPaths::findExecutable(program).isEmpty() ? ENOENT : 0;
    const QFileInfo info(program);
    if (!info.exists())
        return ENOENT;
    // Folders often carry the execute permission too, so isExecutable alone would let one through.
    if (info.isDir() || !info.isExecutable())
        return EACCES;
    return 0;
}

}  // namespace

CStartResult CProcessServices::Start(const CProgramStart& request) {
    if (const int error = CheckProgram(request))
        return {false, error};
    QStringList arguments;
    // Each argument stays a separate list item, so spaces inside one need no quoting.
    for (const std::string& argument : request.arguments) arguments << QString::fromStdString(argument);
    QProcess process;
    process.setProgram(QString::fromStdString(request.program));
    process.setArguments(arguments);
    if (!request.workingFolder.empty())
        process.setWorkingDirectory(QString::fromStdString(request.workingFolder));
    // The known causes were ruled out above; what still fails gets ENOEXEC, which IsNotFoundError
    // does not count as "not found".
    if (!process.startDetached())
        return {false, ENOEXEC};
    return {true, 0};
}

bool CProcessServices::ChooseProgram(QWidget* parent, const std::string& filter, std::string& path) {
    // HideNameFilterDetails shows the filter's text without its patterns, so the added "*" stays
    // out of the user's sight.
    const QString chosen = QFileDialog::getOpenFileName(parent, QString(), QString(), QtNameFilters(filter),
                                                        nullptr, QFileDialog::HideNameFilterDetails);
    if (chosen.isEmpty())
        return false;
    path = chosen.toStdString();
    return true;
}

bool CProcessServices::ChooseSaveFile(QWidget* parent, const std::string& defaultExtension,
                                      const std::string& initialName, const std::string& filter,
                                      std::string& path) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QtNameFilters(filter));
    // The string table's default extension carries its pattern's star and point.
    QString suffix = QString::fromStdString(defaultExtension);
    while (suffix.startsWith(QLatin1Char('*')) || suffix.startsWith(QLatin1Char('.'))) suffix.remove(0, 1);
    // "*.txt" has become "txt" here; Qt adds it to a typed name that has no suffix.
    dialog.setDefaultSuffix(suffix);
    dialog.selectFile(QString::fromStdString(initialName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    path = dialog.selectedFiles().first().toStdString();
    return true;
}

void SetProcessServices(CProcessServices* services) { g_services = services; }

CProcessServices& ProcessServices() {
    static CProcessServices real;
    return g_services ? *g_services : real;
}

bool IsNotFoundError(int error) { return error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG; }

std::string SystemErrorText(int error) { return std::generic_category().message(error); }
