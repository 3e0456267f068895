// PreQuorl's program entry: the import of a mesh from the command line, which asks for no window system
// (ImportCommand.h); the export of a drawing and the help, on the offscreen platform (PreQuorlBatch.h);
// else the application, the C numeric conventions, PreQuorl's string table, the message boxes and the
// settings under "Vorna" and "TK-Quorl preproceso"; then start-up, the message loop and the exit step.
#include <QApplication>
#include <clocale>
#include <iostream>
#include <string>
#include <vector>

#include "platform/MessageBox.h"
#include "platform/qt/QtMessageBox.h"
#include "platform/qt/QtSettingsStore.h"
#include "platform/qt/QtTranslation.h"
#include "preprocessor/ui/ImportCommand.h"
#include "preprocessor/ui/OndriselApp.h"
#include "preprocessor/ui/PreQuorlAbout.h"
#include "preprocessor/ui/PreQuorlBatch.h"
#include "resources/strings/PreQuorlStrings.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(QString::fromLocal8Bit(argv[i]).toStdString());
    // The import of a mesh needs no window system at all: it runs before any is asked for.
    {
        std::setlocale(LC_NUMERIC, "C");
        resources::InstallPreQuorlStrings();
        if (const std::optional<int> status = prequorl::RunCommandLine(arguments, std::cout, std::cerr))
            return *status;
    }
    // An export (and the help) runs without a window: on no display at all unless a platform is
    // asked for.
    const bool batch = prequorl::IsBatchExport(arguments);
    if ((batch || prequorl::IsHelpRequest(arguments)) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    platform::InstallQtTranslation(application);
    std::setlocale(LC_NUMERIC, "C");
    resources::InstallPreQuorlStrings();
    platform::QtMessageBox boxes;
    platform::SetMessageBoxService(&boxes);
    platform::QtSettingsStore settings("TK-Quorl preproceso");
    platform::SetSettingsStore(&settings);
    if (prequorl::IsHelpRequest(arguments) || batch) {
        const int status = batch ? prequorl::RunBatchExport(arguments, std::cout, std::cerr)
                                 : (std::cout << prequorl::Usage() << '\n', 0);
        platform::SetSettingsStore(nullptr);
        platform::SetMessageBoxService(nullptr);
        return status;
    }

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
