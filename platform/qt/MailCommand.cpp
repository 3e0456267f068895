/*
 * Builds the argument list for the desktop's mail command and hands it to a starter held in one
 * shared slot. An empty slot means the real detached start through Qt; the check for a mail
 * command consults the same slot first.
 */
#include "platform/qt/MailCommand.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace platform {
namespace {

constexpr const char* kMailCommand = "xdg-email";

MailStarter& Starter() {
    static MailStarter starter;
    return starter;
}

bool StartDetached(const std::string& program, const std::vector<std::string>& arguments) {
    QStringList list;
    for (const std::string& argument : arguments) list.append(QString::fromStdString(argument));
    return QProcess::startDetached(QString::fromStdString(program), list);
}

}  // namespace

bool CanSendMail() {
    // An installed starter counts as a mail command, whatever the search path holds.
    if (Starter())
        return true;
    return !QStandardPaths::findExecutable(QString::fromLatin1(kMailCommand)).isEmpty();
}

bool SendFileByMail(const std::string& path) {
    if (path.empty())
        return false;
    const std::vector<std::string> arguments{"--attach", path};
    return Starter() ? Starter()(kMailCommand, arguments) : StartDetached(kMailCommand, arguments);
}

void SetMailStarter(MailStarter starter) { Starter() = std::move(starter); }

}  // namespace platform
