#pragma once
// The main of a benchmark that builds widgets: on the offscreen platform unless one is chosen, with
// the program's string table installed before the first benchmark runs.
#include <benchmark/benchmark.h>

#include <QApplication>

inline int RunBenchmarksWithWidgets(int argc, char** argv, void (*installStrings)()) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installStrings();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
