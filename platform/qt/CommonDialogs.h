#pragma once
// The system's common dialogs, as every program opens them: the colour chooser, the folder browser,
// the file-open dialog and the font dialog. Each returns false when the user cancels, and then
// changes nothing. Tests install a double (SetCommonDialogs) that answers without a window.
#include <QColor>
#include <QFileDialog>
#include <QString>
#include <string>

#include "platform/DrawTypes.h"
#include "platform/qt/DrawContext.h"

class QDialog;
class QWidget;

namespace platform {

// Runs a Qt dialog modally, centred over its owner's window (the program's main window when it has
// none), frames included, as every box of the programs stands; Qt's own centring, done once before
// the window manager's frames are known, leaves it high by a title bar. Returns exec()'s answer.
// A file dialog's columns show their entries whole (ShowWholeColumns).
int ExecCentred(QDialog& dialog);
// The columns of a file dialog's detail view as wide as their widest entry once its folder is read,
// and the dialog wide enough for them where the screen has room.
void ShowWholeColumns(QFileDialog& dialog);
// Qt's file and colour dialogs as its static functions open them, run by ExecCentred. An empty
// string (an invalid colour) when cancelled.
QString AskOpenFileName(QWidget* parent, const QString& title, const QString& start, const QString& filter,
                        QFileDialog::Options options = {});
QString AskSaveFileName(QWidget* parent, const QString& title, const QString& start, const QString& filter,
                        QFileDialog::Options options = {});
QString AskExistingDirectory(QWidget* parent, const QString& title, const QString& start);
QColor AskColour(QWidget* parent, const QColor& initial);

class CommonDialogs {
public:
    virtual ~CommonDialogs() = default;
    // The colour chooser, opened with initial.
    virtual bool ChooseColour(QWidget* parent, COLORREF initial, COLORREF& chosen);
    // The folder browser, starting at the desktop, titled title. folder is empty when the chosen
    // item has no file-system path.
    virtual bool BrowseForFolder(QWidget* parent, const std::string& title, std::string& folder);
    // The file-open dialog with an initial file name and a filter in the piped form
    // ("Programas (*.exe)|*.exe||"); path is the chosen file's full path.
    virtual bool OpenFileName(QWidget* parent, const std::string& initialFile, const std::string& filter,
                              std::string& path);
    // The file-open dialog titled title, without an initial name; filter as above, or empty for all
    // files.
    virtual bool OpenFileTitled(QWidget* parent, const std::string& title, const std::string& filter,
                                std::string& path);
    // The file-save dialog titled title, opened on initialFile, offering the types of filters (one
    // per line, "Imagen PNG (*.png)"); a name typed without an extension of the chosen type gets
    // that type's first extension. The dialog asks before a file is replaced.
    virtual bool SaveFileTitled(QWidget* parent, const std::string& title, const std::string& initialFile,
                                const std::string& filters, std::string& path);
    // The font dialog, opened on font; font becomes the chosen one, every part the user left alone
    // kept exactly as it was (ChosenFontDescription).
    virtual bool ChooseFont(QWidget* parent, FontDescription& font);
};

// The dialogs in use: the installed double, else the real ones.
CommonDialogs& Dialogs();
// Installs a double (not owned); nullptr restores the real dialogs.
void SetCommonDialogs(CommonDialogs* dialogs);

// The font dialog works in points and lists the installed families, while a stored description
// may give a cell height in pixels and a face that is not installed. FontForDialog is the font the
// dialog opens on: the font the description draws with, its size in points. ChosenFontDescription
// is what the dialog's answer makes of the stored description: only what differs from the font the
// dialog showed at first is taken from the answer, so an OK without changes gives the description
// back unchanged.
QFont FontForDialog(const FontDescription& font);
FontDescription ChosenFontDescription(const FontDescription& stored, const QFont& shown, const QFont& chosen);

// A filter in the form "Text|patterns|...||" as Qt's name filters (blanks around texts and
// patterns left out). Programs on this platform carry
// no extension, so a filter for "*.exe" alone also lets files without the extension through.
QString QtNameFilters(const std::string& filter);

// The name with the first extension of filter ("Imagen PNG (*.png)") appended, unless it already ends
// in one of the filter's extensions (any case).
std::string WithFilterExtension(const std::string& name, const QString& filter);

}  // namespace platform
