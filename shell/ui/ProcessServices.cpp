/*
 * Starts programs detached from Quorl and asks for files through Qt's dialogs, behind one object
 * that can be exchanged at run time. Callers fetch the object with ProcessServices() for each use,
 * so an installed replacement takes effect at once. Start looks for a reason to refuse before it
 * tries the program, because the caller needs an errno value. The two dialogs write their path
 * argument only when a file was chosen.
 */
#include "shell/ui/ProcessServices.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <cerrno>
#include <system_error>

#include "platform/SystemText.h"
#include "platform/qt/CommonDialogs.h"

namespace {

CProcessServices* g_services = nullptr;

// Why the program cannot be started, found before the start is tried: QProcess reports a failed
// detached start without a reason, and the callers tell "not found" from other failures.
int CheckProgram(const CProgramStart& request) {
    if (request.program.empty())
        return ENOENT;
    // The folder is tested before the program, so a missing folder gives ENOENT even when the
    // program exists.
    if (!request.workingFolder.empty() && !QFileInfo(QString::fromStdString(request.workingFolder)).isDir())
        return ENOENT;
    const QString program = QString::fromStdString(request.program);
    // A bare name such as "xdg-email" is looked up in the PATH folders; a name with a "/" is taken
    // as a file path and skips that search.
    if (!program.contains(QLatin1Char('/')))
        return QStandardPaths::findExecutable(program).isEmpty() ? ENOENT : 0;
    const QFileInfo info(program);
    if (!info.exists())
        return ENOENT;
    // Folders usually carry the execute permission too, so isExecutable alone would let one
    // through.
    if (info.isDir() || !info.isExecutable())
        return EACCES;
    return 0;
}

}  // namespace

CStartResult CProcessServices::Start(const CProgramStart& request) {
    if (const int error = CheckProgram(request))
        return {false, error};
    QStringList arguments;
    for (const std::string& argument : request.arguments) arguments << QString::fromStdString(argument);
    QProcess process;
    process.setProgram(QString::fromStdString(request.program));
    process.setArguments(arguments);
    if (!request.workingFolder.empty())
        process.setWorkingDirectory(QString::fromStdString(request.workingFolder));
    // The checks have passed, so the cause is unknown here; ENOEXEC stands for it, and
    // IsNotFoundError does not count that as "not found".
    if (!process.startDetached())
        return {false, ENOEXEC};
    return {true, 0};
}

bool CProcessServices::ChooseProgram(QWidget* parent, const std::string& filter, std::string& path) {
    const QString chosen = platform::AskOpenFileName(
        parent, QString(), QString(), platform::QtNameFilters(filter), QFileDialog::HideNameFilterDetails);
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
    dialog.setNameFilter(platform::QtNameFilters(filter));
    // The string table's default extension carries its pattern's star and point.
    QString suffix = QString::fromStdString(defaultExtension);
    while (suffix.startsWith(QLatin1Char('*')) || suffix.startsWith(QLatin1Char('.'))) suffix.remove(0, 1);
    // Qt adds the point itself: "*.dat" has lost "*" and then ".", and "dat" is passed.
    dialog.setDefaultSuffix(suffix);
    dialog.selectFile(QString::fromStdString(initialName));
    // The second test guards first(), which needs a list that is not empty.
    if (platform::ExecCentred(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    path = dialog.selectedFiles().first().toStdString();
    return true;
}

void SetProcessServices(CProcessServices* services) { g_services = services; }

CProcessServices& ProcessServices() {
    static CProcessServices real;
    return g_services ? *g_services : real;
}

// ENOTDIR means that a part of the path before the last is not a folder. CheckProgram itself gives
// only ENOENT of these three.
bool IsNotFoundError(int error) { return error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG; }

std::string SystemErrorText(int error) { return platform::SystemErrorText(error); }
