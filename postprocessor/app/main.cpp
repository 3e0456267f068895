// PostQuorl's program entry: the application with Qt's Spanish texts, the C numeric locale for the
// files, PostQuorl's string table, message boxes and settings, then the start-up; the drawing program
// starts from the first pass of the event loop and ends the process itself, after the settings have
// been written to disk.
#include <QApplication>
#include <QTimer>
#include <clocale>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "platform/MessageBox.h"
#include "platform/qt/QtMessageBox.h"
#include "platform/qt/QtSettingsStore.h"
#include "platform/qt/QtTranslation.h"
#include "postprocessor/ui/BatchExport.h"
#include "postprocessor/ui/PostVarnApp.h"
#include "resources/strings/PostQuorlStrings.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(QString::fromLocal8Bit(argv[i]).toStdString());
    // An export (and the help) runs without a window: on no display at all unless a platform is
    // asked for.
    const bool batch = IsBatchExport(arguments);
    if ((batch || IsHelpRequest(arguments)) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qtApp(argc, argv);
    platform::InstallQtTranslation(qtApp);
    std::setlocale(LC_NUMERIC, "C");
    resources::InstallPostQuorlStrings();
    platform::SetApplicationTitle("TK-Quorl PostProceso");
    if (IsHelpRequest(arguments)) {
        std::cout << PostQuorlUsage() << '\n';
        return 0;
    }
    if (batch)
        return RunBatchExport(arguments, std::cout, std::cerr);
    platform::QtMessageBox boxes;
    platform::SetMessageBoxService(&boxes);
    platform::QtSettingsStore settings("TK-Quorl PostProceso");
    platform::SetSettingsStore(&settings);

    CPostVarnApp app;
    // The program ends inside its drawing, past every destructor of this frame: what the exit step
    // stored must reach the disk before the process goes.
    app.endProgram = [&settings](int code) {
        settings.Sync();
        std::exit(code);
    };
    if (!app.InitInstance(arguments))
        return 1;
    QTimer::singleShot(0, [&app] { app.Run(); });
    return qtApp.exec();
}
