// PreQuorl's program entry: the commands of the command line that open no window (ImportCommand.h);
// else the application, the C numeric conventions, PreQuorl's string table, the message boxes and the
// settings under "Vorna" and "TK-Quorl preproceso"; then start-up, the message loop and the exit step.
#include <QApplication>
#include <clocale>
#include <iostream>

#include "platform/MessageBox.h"
#include "platform/qt/QtMessageBox.h"
#include "platform/qt/QtSettingsStore.h"
#include "platform/qt/QtTranslation.h"
#include "preprocessor/ui/ImportCommand.h"
#include "preprocessor/ui/OndriselApp.h"
#include "preprocessor/ui/PreQuorlAbout.h"
#include "resources/strings/PreQuorlStrings.h"

int main(int argc, char** argv) {
    // The commands of the command line that need no window run before any window system is asked for.
    {
        std::setlocale(LC_NUMERIC, "C");
        resources::InstallPreQuorlStrings();
        const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
        if (const std::optional<int> status = prequorl::RunCommandLine(arguments, std::cout, std::cerr))
            return *status;
    }
    QApplication application(argc, argv);
    platform::InstallQtTranslation(application);
    std::setlocale(LC_NUMERIC, "C");
    resources::InstallPreQuorlStrings();
    platform::QtMessageBox boxes;
    platform::SetMessageBoxService(&boxes);
    platform::QtSettingsStore settings("TK-Quorl preproceso");
    platform::SetSettingsStore(&settings);

    int code = 0;
    {
        // No switch of the command line turns the splash off.
        CSplashWnd::EnableSplashScreen(true);
        COndriselApp app;
        QStringList arguments = QApplication::arguments();
        arguments.removeFirst();
        if (app.InitInstance(arguments))
            code = QApplication::exec();
        const int exitCode = app.ExitInstance();
        if (code == 0)
            code = exitCode;
    }
    settings.Sync();
    platform::SetSettingsStore(nullptr);
    platform::SetMessageBoxService(nullptr);
    return code;
}
