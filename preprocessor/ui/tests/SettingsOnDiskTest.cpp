// PreQuorl's settings as the real program keeps them: the built executable, walked as a user walks
// it, stores a drawing switch changed in "&Opciones/&Dibujo" and the project opened with "&Abrir..."
// on disk when it is closed, and the next start shows both.
#include <gtest/gtest.h>

#include <QSettings>
#include <filesystem>

#include "platform/testing/ProgramWalk.h"

namespace {

namespace fs = std::filesystem;

TEST(PreQuorlSettingsOnDisk, DrawingSwitchAndRecentFileSurviveTwoStarts) {
    guitest::ProgramWalk program(QStringLiteral("prequorl"));
    const fs::path work = fs::path(program.ConfigHome().toStdString()) / "work";
    fs::create_directories(work);
    fs::copy_file(fs::path(QUORL_EXAMPLES) / "placa.tkq", work / "placa.tkq");
    const std::string placa = (work / "placa.tkq").string();

    const guitest::WalkResult first = program.Walk(
        {},
        QStringLiteral(
            "splash;main;action:Dibujo;click:Lados curvos;click:Aceptar;action:Abrir...;file:%1;close")
            .arg(QString::fromStdString(placa)),
        QString::fromStdString(work.string()));
    ASSERT_TRUE(first.finished) << first.errors;
    EXPECT_EQ(first.exitCode, 0) << first.errors;
    EXPECT_FALSE(first.HasPrefix("stuck")) << ::testing::PrintToString(first.report);

    const QString file = program.SettingsFile(QStringLiteral("TK-Quorl preproceso"));
    ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
    QSettings stored(file, QSettings::IniFormat);
    EXPECT_EQ(stored.value(QStringLiteral("Draw/DrawCurves")).toInt(), 1);
    EXPECT_EQ(stored.value(QStringLiteral("Recent File List/File1")).toString().toStdString(), placa);

    const guitest::WalkResult second = program.Walk(
        {}, QStringLiteral("splash;main;actions;action:Dibujo;check:Lados curvos;click:Cancelar;close"),
        QString::fromStdString(work.string()));
    ASSERT_TRUE(second.finished) << second.errors;
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_TRUE(second.Has("checked Lados curvos=1")) << ::testing::PrintToString(second.report);
    EXPECT_TRUE(second.Has("action 1 placa.tkq")) << ::testing::PrintToString(second.report);
}

}  // namespace
