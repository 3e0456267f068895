// `make run EXAMPLE=examples/qu4_transitorio.tkq` as the README gives it: the run script starts the
// built Quorl on a transient example with a fresh settings folder, and Quorl, which takes a transient
// problem only in exercise mode and refuses it before its welcome dialog can show, keeps it open, in
// exercise mode, with the settings a first run of its own would have made. The bundled plate of
// 3,111 nodes goes the same way to the postprocessor.
#include <gtest/gtest.h>

#include <QSettings>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/testing/ProgramWalk.h"

namespace {

namespace fs = std::filesystem;

// What the run's own installation sets, and what changes from run to run: not defaults.
bool IsDefault(const QString& key) {
    static const QStringList kInstallation = {QStringLiteral("Resolucio"), QStringLiteral("Version"),
                                              QStringLiteral("PathExamples"), QStringLiteral("PreProceso"),
                                              QStringLiteral("PostProceso")};
    return !kInstallation.contains(key) && !key.startsWith(QStringLiteral("Position/")) &&
           !key.startsWith(QStringLiteral("Recent File List/"));
}

// Runs `make run EXAMPLE=examples/<name>.tkq` to its end; the folder the run worked in.
fs::path RunTransientExample(guitest::ProgramWalk& program, const std::string& name) {
    const fs::path work = fs::path(program.ConfigHome().toStdString()) / "run";
    const fs::path root = fs::path(QUORL_EXAMPLES).parent_path();
    const QString exercise = QStringLiteral("Como ejercicio (sin guía)");
    // The built Quorl, beside a stand-in for PostQuorl that notes where and on what it was started
    // (the transient run ends by starting the postprocessor, which would outlive the test).
    const fs::path bin = fs::path(program.ConfigHome().toStdString()) / "bin";
    fs::create_directories(bin);
    fs::create_symlink(fs::path(QCoreApplication::applicationDirPath().toStdString()) / "quorl",
                       bin / "quorl");
    const fs::path started = bin / "postquorl.started";
    {
        std::ofstream stand_in(bin / "postquorl");
        stand_in << "#!/bin/sh\necho \"$PWD/$1\" > '" << started.string() << "'\n";
    }
    fs::permissions(bin / "postquorl", fs::perms::owner_all);
    // A refusal would stop the walk at its box, and Quorl would end before its title could name the
    // file. The transient problem is announced, solved and its results handed to the postprocessor
    // before the welcome dialog, preset to the exercise.
    const guitest::WalkResult run = program.WalkLaunched(
        QStringLiteral("bash"),
        {QString::fromStdString((root / "scripts" / "run-example").string()),
         QString::fromStdString(bin.string()), QString::fromStdString("examples/" + name + ".tkq"),
         QString::fromStdString(work.string())},
        QStringLiteral("title:%2;box:Aceptar;check:%1;click:Aceptar;main;title:%2;close")
            .arg(exercise, QString::fromStdString(name)),
        QString::fromStdString(root.string()));
    EXPECT_TRUE(run.finished) << run.errors << ::testing::PrintToString(run.report);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_FALSE(run.HasPrefix("stuck")) << ::testing::PrintToString(run.report);
    EXPECT_TRUE(run.HasPrefix("box El tipo de problema que se va a analizar es un problema transitorio."))
        << ::testing::PrintToString(run.report);
    EXPECT_TRUE(run.Has("checked " + exercise.toStdString() + "=1")) << ::testing::PrintToString(run.report);
    QSettings stored(QString::fromStdString((work / "config" / "Vorna" / "TK-Quorl.conf").string()),
                     QSettings::IniFormat);
    EXPECT_EQ(stored.value(QStringLiteral("Resolucio")).toInt(), 1);
    std::ifstream postprocessed(started);
    std::string meshFile;
    std::getline(postprocessed, meshFile);
    EXPECT_EQ(fs::path(meshFile), work / "examples" / (name + ".dat"));
    return work;
}

TEST(MakeRun, ATransientExampleStartsInExerciseModeWithTheProblemOpen) {
    guitest::ProgramWalk program(QStringLiteral("quorl"));
    const fs::path work = RunTransientExample(program, "qu4_transitorio");
    QSettings stored(QString::fromStdString((work / "config" / "Vorna" / "TK-Quorl.conf").string()),
                     QSettings::IniFormat);

    // The script's settings are Quorl's own defaults: those a first run of Quorl writes.
    guitest::ProgramWalk fresh(QStringLiteral("quorl"));
    const guitest::WalkResult first =
        fresh.Walk({}, QStringLiteral("splash;click:Aceptar;main;close"), fresh.ConfigHome());
    ASSERT_TRUE(first.finished) << first.errors;
    ASSERT_FALSE(first.HasPrefix("stuck")) << ::testing::PrintToString(first.report);
    QSettings defaults(fresh.SettingsFile(QStringLiteral("TK-Quorl")), QSettings::IniFormat);
    int compared = 0;
    for (const QString& key : defaults.allKeys()) {
        if (!IsDefault(key))
            continue;
        ++compared;
        EXPECT_EQ(stored.value(key).toString().toStdString(), defaults.value(key).toString().toStdString())
            << key.toStdString();
    }
    EXPECT_GT(compared, 40);
}

// A plate of 3,111 nodes and 3,000 elements, fifteen times the batch solver's old limit: solved in
// the run, every one of its 20 steps in the results file the postprocessor is started on.
TEST(MakeRun, ALargeTransientExampleReachesThePostprocessor) {
    guitest::ProgramWalk program(QStringLiteral("quorl"));
    const fs::path work = RunTransientExample(program, "qu4_placa_transitoria");
    std::ifstream results(work / "examples" / "qu4_placa_transitoria.res");
    int temperatureBlocks = 0;
    int lines = 0;
    for (std::string line; std::getline(results, line); ++lines) {
        temperatureBlocks += line.rfind("TEMPERATURA", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(temperatureBlocks, 20);
    EXPECT_EQ(lines, 20 * 2 * (1 + 3111));
}

}  // namespace
