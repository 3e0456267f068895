// Quorl's program entry: the Qt application, the program's services (string table, message boxes,
// settings), the teaching dialogs' creators, then the application object for the run. This is the
// one place that knows both the shell and the teaching libraries: the document's factories create
// whatever the teaching libraries registered here (every family).
#include <QApplication>

#include "platform/MessageBox.h"
#include "platform/qt/QtMessageBox.h"
#include "platform/qt/QtSettingsStore.h"
#include "platform/qt/QtTranslation.h"
#include "resources/strings/QuorlStrings.h"
#include "shell/ui/QuorlApp.h"
#include "teaching/element/ElementDialogs.h"
#include "teaching/global/GlobalDialogs.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    platform::InstallQtTranslation(application);
    resources::InstallQuorlStrings();
    platform::QtMessageBox boxes;
    platform::SetMessageBoxService(&boxes);
    // The store outlives the application object, whose settings are saved once more when it goes.
    platform::QtSettingsStore settings("TK-Quorl");
    platform::SetSettingsStore(&settings);
    teaching::RegisterElementDialogs();
    teaching::RegisterGlobalDialogs();
    int code = 1;
    {
        CQuorlApp quorl;
        QStringList arguments = QApplication::arguments();
        arguments.removeFirst();
        if (quorl.InitInstance(arguments)) {
            code = QApplication::exec();
            quorl.ExitInstance();
        }
    }
    settings.Sync();
    platform::SetSettingsStore(nullptr);
    platform::SetMessageBoxService(nullptr);
    return code;
}
