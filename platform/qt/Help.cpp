#include "platform/qt/Help.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "platform/MessageBox.h"
#include "platform/StringTable.h"

namespace platform {

std::string HelpFilePath() {
    const QString folder = QCoreApplication::applicationDirPath();
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return (folder + QLatin1Char('/') + name + QStringLiteral(".HLP")).toStdString();
}

bool ShowHelpContext(unsigned /*context*/) {
    const QString file = QString::fromStdString(HelpFilePath());
    if (QFileInfo(file).isFile() && QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
        return true;
    ShowMessageBox(LoadString(kNoHelpText), MB_OK | MB_ICONINFORMATION);
    return false;
}

}  // namespace platform
