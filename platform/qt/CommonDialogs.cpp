#include "platform/qt/CommonDialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QStandardPaths>

namespace platform {
namespace {

CommonDialogs* g_installed = nullptr;

}  // namespace

bool CommonDialogs::ChooseColour(QWidget* parent, COLORREF initial, COLORREF& chosen) {
    const QColor colour = QColorDialog::getColor(ToQColor(initial), parent);
    if (!colour.isValid())
        return false;
    chosen = FromQColor(colour);
    return true;
}

bool CommonDialogs::BrowseForFolder(QWidget* parent, const std::string& title, std::string& folder) {
    const QString start = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const QString chosen = QFileDialog::getExistingDirectory(parent, QString::fromStdString(title), start);
    if (chosen.isEmpty())
        return false;
    folder = chosen.toStdString();
    return true;
}

bool CommonDialogs::OpenFileName(QWidget* parent, const std::string& initialFile, const std::string& filter,
                                 std::string& path) {
    const QString chosen =
        QFileDialog::getOpenFileName(parent, QString(), QString::fromStdString(initialFile), QtNameFilters(filter),
                                     nullptr, QFileDialog::HideNameFilterDetails);
    if (chosen.isEmpty())
        return false;
    path = chosen.toStdString();
    return true;
}

bool CommonDialogs::OpenFileTitled(QWidget* parent, const std::string& title, const std::string& filter,
                                   std::string& path) {
    const QString chosen =
        QFileDialog::getOpenFileName(parent, QString::fromStdString(title), QString(),
                                     filter.empty() ? QString() : QtNameFilters(filter), nullptr,
                                     QFileDialog::HideNameFilterDetails);
    if (chosen.isEmpty())
        return false;
    path = chosen.toStdString();
    return true;
}

bool CommonDialogs::ChooseFont(QWidget* parent, FontDescription& font) {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, MakeFont(font), parent);
    if (!ok)
        return false;
    font = DescribeFont(chosen);
    return true;
}

CommonDialogs& Dialogs() {
    static CommonDialogs real;
    return g_installed ? *g_installed : real;
}

void SetCommonDialogs(CommonDialogs* dialogs) { g_installed = dialogs; }

QString QtNameFilters(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break;
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        if (patterns.contains(QStringLiteral("*.exe"), Qt::CaseInsensitive))
            patterns << QStringLiteral("*");
        filters << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

}  // namespace platform
