#include "platform/qt/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace platform {

bool InstallQtTranslation(QCoreApplication& application, const QString& folder) {
    // The programs speak Spanish whatever the user's locale: the translation is chosen by language,
    // never by the environment.
    auto* translator = new QTranslator(&application);
    const QLocale spanish(QLocale::Spanish, QLocale::Spain);
    if (!translator->load(spanish, QStringLiteral("qtbase"), QStringLiteral("_"),
                          folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder)) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

}  // namespace platform
