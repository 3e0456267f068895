/*
 * Shows Qt's file, folder, colour and font dialogs centred over their owner, and converts between
 * the program's types and Qt's. The CommonDialogs methods build on the Ask functions or on a
 * dialog of their own, and all of them end in ExecCentred. A cancelled dialog gives an empty or
 * invalid value, or false with the caller's output left as it was. Dialogs() hands out the object
 * to call, which SetCommonDialogs can replace; a direct call of an Ask function does not pass
 * through that object.
 */
#include "platform/qt/CommonDialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QFontInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTreeView>
#include <algorithm>

#include "platform/qt/OwnerCentring.h"
#include "platform/qt/WindowSurface.h"

namespace platform {
namespace {

// Not owned: the installed object must live until another, or null, is set.
CommonDialogs* g_installed = nullptr;

QString AskFile(QWidget* parent, const QString& title, const QString& start, const QString& filter,
                QFileDialog::Options options, QFileDialog::FileMode mode, QFileDialog::AcceptMode accept) {
    QFileDialog dialog(parent, title, start, filter);
    dialog.setOptions(options);
    dialog.setFileMode(mode);
    dialog.setAcceptMode(accept);
    // Cancelling and accepting with nothing selected both give an empty text, so callers need only
    // one test.
    if (ExecCentred(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

}  // namespace

void ShowWholeColumns(QFileDialog& dialog) {
    // The view is looked up by the object name it has inside Qt's own file dialog. A dialog
    // without these children is left as it is.
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (!view || !model)
        return;
    // The folder is read in the background: each time a folder has come in, every column (name, size,
    // type, date) is as wide as its widest entry, and the dialog as wide as they need, as far as the
    // screen has room; the last column no longer takes what the others lack.
    view->header()->setStretchLastSection(false);
    // The view is the context of the connection and a child of the dialog, so the captured
    // references are not used after the dialog is gone.
    QObject::connect(model, &QFileSystemModel::directoryLoaded, view, [&dialog, view] {
        int needed = 0;
        for (int c = 0; c < view->header()->count(); ++c) {
            if (view->isColumnHidden(c))
                continue;
            view->resizeColumnToContents(c);
            needed += view->columnWidth(c);
        }
        // The width the columns lack, counting the scroll bar: columns of 700 with a bar of 15 in
        // a viewport of 600 lack 115. If the screen has room for only 80 more, the dialog grows by
        // 80.
        const int missing =
            needed + view->verticalScrollBar()->sizeHint().width() - view->viewport()->width();
        if (missing <= 0)
            return;
        const QScreen* screen = dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen();
        // With no screen to measure, the dialog may grow by all that is missing.
        const int room =
            screen ? screen->availableGeometry().width() - dialog.frameGeometry().width() : missing;
        if (room > 0)
            dialog.resize(dialog.width() + std::min(missing, room), dialog.height());
    });
}

int ExecCentred(QDialog& dialog) {
    // Connected before exec starts the event loop, so that the folders read while the dialog is
    // open are seen.
    if (auto* files = qobject_cast<QFileDialog*>(&dialog))
        ShowWholeColumns(*files);
    // A parent may be a control inside a window, so its top-level window is the owner; without a
    // parent the program's main window is.
    QWidget* owner = dialog.parentWidget() ? dialog.parentWidget()->window() : ProgramMainWindow();
    if (owner && owner != &dialog) {
        // The size is settled first, because the centred position depends on it.
        dialog.adjustSize();
        KeepCentredOverOwner(&dialog, owner);
    }
    return dialog.exec();
}

QString AskOpenFileName(QWidget* parent, const QString& title, const QString& start, const QString& filter,
                        QFileDialog::Options options) {
    return AskFile(parent, title, start, filter, options, QFileDialog::ExistingFile, QFileDialog::AcceptOpen);
}

QString AskSaveFileName(QWidget* parent, const QString& title, const QString& start, const QString& filter,
                        QFileDialog::Options options) {
    // AnyFile accepts a name that does not exist yet, where ExistingFile would refuse it.
    return AskFile(parent, title, start, filter, options, QFileDialog::AnyFile, QFileDialog::AcceptSave);
}

QString AskExistingDirectory(QWidget* parent, const QString& title, const QString& start) {
    return AskFile(parent, title, start, QString(), QFileDialog::ShowDirsOnly, QFileDialog::Directory,
                   QFileDialog::AcceptOpen);
}

QColor AskColour(QWidget* parent, const QColor& initial) {
    QColorDialog dialog(parent);
    dialog.setCurrentColor(initial);
    // An invalid colour marks a cancelled dialog; ChooseColour tests for it with isValid.
    if (ExecCentred(dialog) != QDialog::Accepted)
        return {};
    return dialog.selectedColor();
}

bool CommonDialogs::ChooseColour(QWidget* parent, COLORREF initial, COLORREF& chosen) {
    const QColor colour = AskColour(parent, ToQColor(initial));
    if (!colour.isValid())
        return false;
    chosen = FromQColor(colour);
    return true;
}

bool CommonDialogs::BrowseForFolder(QWidget* parent, const std::string& title, std::string& folder) {
    const QString start = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const QString chosen = AskExistingDirectory(parent, QString::fromStdString(title), start);
    if (chosen.isEmpty())
        return false;
    folder = chosen.toStdString();
    return true;
}

bool CommonDialogs::OpenFileName(QWidget* parent, const std::string& initialFile, const std::string& filter,
                                 std::string& path) {
    // HideNameFilterDetails shows a filter such as "Datos (*.dat)" without its patterns.
    const QString chosen = AskOpenFileName(parent, QString(), QString::fromStdString(initialFile),
                                           QtNameFilters(filter), QFileDialog::HideNameFilterDetails);
    if (chosen.isEmpty())
        return false;
    path = chosen.toStdString();
    return true;
}

bool CommonDialogs::OpenFileTitled(QWidget* parent, const std::string& title, const std::string& filter,
                                   std::string& path) {
    // An empty filter is passed on as no filter at all, so the dialog keeps its default.
    const QString chosen = AskOpenFileName(parent, QString::fromStdString(title), QString(),
                                           filter.empty() ? QString() : QtNameFilters(filter),
                                           QFileDialog::HideNameFilterDetails);
    if (chosen.isEmpty())
        return false;
    path = chosen.toStdString();
    return true;
}

bool CommonDialogs::SaveFileTitled(QWidget* parent, const std::string& title, const std::string& initialFile,
                                   const std::string& filters, std::string& path) {
    // The dialog is made here rather than by AskFile because the filter chosen in it is needed
    // afterwards for the extension.
    QFileDialog dialog(parent, QString::fromStdString(title));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // These filters are already in Qt's form, one to a line, unlike the '|' pairs that
    // OpenFileName and OpenFileTitled take.
    dialog.setNameFilters(QString::fromStdString(filters).split(QLatin1Char('\n'), Qt::SkipEmptyParts));
    if (!initialFile.empty())
        dialog.selectFile(QString::fromStdString(initialFile));
    if (ExecCentred(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    path =
        WithFilterExtension(dialog.selectedFiles().constFirst().toStdString(), dialog.selectedNameFilter());
    return true;
}

// Adds the filter's first extension unless the name already ends in one of them. With "Datos
// (*.dat *.txt)", "plan" becomes "plan.dat", while "PLAN.TXT" stays as it is because case is
// ignored. A filter without parentheses or without a "*." pattern leaves the name alone.
std::string WithFilterExtension(const std::string& name, const QString& filter) {
    // The last pair of parentheses holds the patterns, so the description may have parentheses of
    // its own.
    const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
    const qsizetype close = filter.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close <= open)
        return name;
    const QStringList patterns =
        filter.mid(open + 1, close - open - 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString lower = QString::fromStdString(name).toLower();
    QString first;
    for (const QString& pattern : patterns) {
        if (!pattern.startsWith(QLatin1String("*.")))
            continue;
        const QString extension = pattern.mid(1).toLower();
        if (first.isEmpty())
            first = extension;
        if (lower.endsWith(extension))
            return name;
    }
    return first.isEmpty() ? name : name + first.toStdString();
}

bool CommonDialogs::ChooseFont(QWidget* parent, FontDescription& font) {
    QFontDialog dialog(parent);
    dialog.setCurrentFont(FontForDialog(font));
    // Read back from the dialog instead of using the font passed in, so that later differences are
    // the user's changes and not the dialog's adjustments.
    const QFont shown = dialog.currentFont();
    if (ExecCentred(dialog) != QDialog::Accepted)
        return false;
    font = ChosenFontDescription(font, shown, dialog.selectedFont());
    return true;
}

namespace {

double ScreenDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // 96 dots per inch is assumed when there is no screen.
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}

}  // namespace

QFont FontForDialog(const FontDescription& font) {
    QFont shown = MakeFont(font);
    // The family that draws it: the dialog does not know a face that is not installed, and would
    // open on its own default instead of the substitute the text is drawn with.
    shown.setFamilies({QFontInfo(shown).family()});
    // A font sized in pixels is given its size in points: 16 pixels at 96 dots per inch are 16 *
    // 72 / 96 = 12 points. pixelSize is -1 for a font already sized in points.
    if (shown.pixelSize() > 0)
        shown.setPointSizeF(shown.pixelSize() * 72.0 / ScreenDpi());
    return shown;
}

// Takes over only what differs between the font shown and the font chosen. If a substitute was
// shown for a face that is not installed and the user changes only the size, the stored face name
// is kept.
FontDescription ChosenFontDescription(const FontDescription& stored, const QFont& shown,
                                      const QFont& chosen) {
    FontDescription font = stored;
    if (chosen.family() != shown.family())
        font.faceName = chosen.family().toStdString();
    if (chosen.pointSizeF() != shown.pointSizeF()) {
        // The reverse of the conversion in FontForDialog, stored as a negative number: 12 points
        // at 96 dots per inch give -16. The old width belonged to the old height, so it is
        // cleared.
        font.height = -qRound(chosen.pointSizeF() * ScreenDpi() / 72.0);
        font.width = 0;
    }
    if (chosen.weight() != shown.weight())
        font.weight = chosen.weight();
    if (chosen.italic() != shown.italic())
        font.italic = chosen.italic() ? 1 : 0;
    if (chosen.underline() != shown.underline())
        font.underline = chosen.underline() ? 1 : 0;
    if (chosen.strikeOut() != shown.strikeOut())
        font.strikeOut = chosen.strikeOut() ? 1 : 0;
    return font;
}

CommonDialogs& Dialogs() {
    static CommonDialogs real;
    return g_installed ? *g_installed : real;
}

void SetCommonDialogs(CommonDialogs* dialogs) { g_installed = dialogs; }

// Turns '|' separated pairs of description and patterns into Qt's list: "Datos| *.dat;*.txt |"
// becomes "Datos (*.dat *.txt)". Several pairs are joined with ";;".
QString QtNameFilters(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    QStringList filters;
    // A last part without a partner, such as the empty one after a closing '|', is left out.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // A blank description ends the list, even if more pairs follow.
        if (parts[i].trimmed().isEmpty())
            break;
        // The string tables pad patterns with blanks ("| *.dat |"), which Qt would take as part of
        // the pattern.
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns) pattern = pattern.trimmed();
        patterns.removeAll(QString());
        // Programs often have no extension outside Windows, so a filter for "*.exe" lists every
        // file as well.
        if (patterns.contains(QStringLiteral("*.exe"), Qt::CaseInsensitive))
            patterns << QStringLiteral("*");
        filters << parts[i].trimmed() + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                       QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

}  // namespace platform
