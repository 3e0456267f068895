#pragma once
// Qt's own texts in Spanish: the buttons and titles of the common dialogs (file, print, font, colour)
// and of every box that Qt words itself. The translation comes from the system's Qt translations
// (Debian's qt6-translations-l10n); when it is not installed the call does nothing and Qt keeps its
// built-in texts. Each program calls it once, right after the application object exists.
#include <QString>

class QCoreApplication;

namespace platform {

// Installs Qt's Spanish translation (qtbase_es) from folder, by default Qt's own translations
// folder, into application; true when it was found and installed.
bool InstallQtTranslation(QCoreApplication& application, const QString& folder = {});

}  // namespace platform
