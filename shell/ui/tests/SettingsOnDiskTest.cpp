// Quorl's settings as the real program keeps them: the built executable, walked as a user walks it
// from a fresh configuration, stores the mode chosen in "&Opciones/&Nueva sesión" and the problem
// opened with "&Abrir..." on disk when it is closed, and the next start shows both (the welcome
// dialog preset to the exercise, the problem in the recent files).
#include <gtest/gtest.h>

#include <QSettings>
#include <filesystem>

#include "platform/testing/ProgramWalk.h"

namespace {

namespace fs = std::filesystem;

TEST(QuorlSettingsOnDisk, ModeAndRecentFileSurviveTwoStarts) {
    guitest::ProgramWalk program(QStringLiteral("quorl"));
    const fs::path work = fs::path(program.ConfigHome().toStdString()) / "work";
    fs::create_directories(work);
    fs::copy_file(fs::path(QUORL_EXAMPLES) / "placa.tkq", work / "placa.tkq");
    const std::string placa = (work / "placa.tkq").string();
    const QString exercise = QStringLiteral("Como ejercicio (sin guía)");

    const guitest::WalkResult first =
        program.Walk({},
                     QStringLiteral("splash;click:Aceptar;main;action:Nueva "
                                    "sesión;click:%1;click:Aceptar;action:Abrir...;file:%2;close")
                         .arg(exercise, QString::fromStdString(placa)),
                     QString::fromStdString(work.string()));
    ASSERT_TRUE(first.finished) << first.errors;
    EXPECT_EQ(first.exitCode, 0) << first.errors;
    EXPECT_FALSE(first.HasPrefix("stuck")) << ::testing::PrintToString(first.report);

    const QString file = program.SettingsFile(QStringLiteral("TK-Quorl"));
    ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
    QSettings stored(file, QSettings::IniFormat);
    EXPECT_EQ(stored.value(QStringLiteral("Resolucio")).toInt(), 1);
    EXPECT_EQ(stored.value(QStringLiteral("Recent File List/File1")).toString().toStdString(), placa);

    const guitest::WalkResult second =
        program.Walk({}, QStringLiteral("splash;check:%1;click:Aceptar;main;actions;close").arg(exercise),
                     QString::fromStdString(work.string()));
    ASSERT_TRUE(second.finished) << second.errors;
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_TRUE(second.Has("checked " + exercise.toStdString() + "=1"))
        << ::testing::PrintToString(second.report);
    EXPECT_TRUE(second.Has("action 1 placa.tkq")) << ::testing::PrintToString(second.report);
}

}  // namespace
