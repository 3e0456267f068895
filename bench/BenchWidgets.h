#pragma once
// The main of a benchmark that builds widgets: on the offscreen platform unless one is chosen, with
// the program's string table (if one is given) installed before the first benchmark runs.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "resources/strings/QuorlStrings.h"
#include "teaching/element/ElementDialogs.h"
#include "teaching/global/GlobalDialogs.h"

inline int RunBenchmarksWithWidgets(int argc, char** argv, void (*installStrings)()) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (installStrings)
        installStrings();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// What a benchmark of Quorl's own windows installs: its string table and the teaching dialogs, which
// its phases open.
inline void InstallQuorl() {
    resources::InstallQuorlStrings();
    teaching::RegisterElementDialogs();
    teaching::RegisterGlobalDialogs();
}
