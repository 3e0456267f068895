// PostQuorl's settings as the real program keeps them: the built executable, walked as a user walks
// it, stores a colour chosen with "&Opciones/&Color" and the opened file on disk when it is closed,
// and the next start shows both. The box the user meets on leaving has Spanish buttons.
#include <gtest/gtest.h>

#include <QSettings>
#include <filesystem>

#include "platform/testing/ProgramWalk.h"

namespace {

namespace fs = std::filesystem;

TEST(PostQuorlSettingsOnDisk, ColourAndRecentFileSurviveTwoStarts) {
    guitest::ProgramWalk program(QStringLiteral("postquorl"));
    const fs::path work = fs::path(program.ConfigHome().toStdString()) / "work";
    fs::create_directories(work);
    for (const char* ext : {".dat", ".res"})
        fs::copy_file(fs::path(QUORL_CORE_TEST_DATA) / (std::string("placa") + ext),
                      work / (std::string("placa") + ext));
    const std::string placa = (work / "placa.dat").string();

    const guitest::WalkResult first =
        program.Walk({QString::fromStdString(placa)},
                     QStringLiteral("splash;main;title:placa.dat;action:Color;color:10,20,30;close;box:Sí"),
                     QString::fromStdString(work.string()));
    ASSERT_TRUE(first.finished) << first.errors;
    EXPECT_EQ(first.exitCode, 0) << first.errors;
    EXPECT_FALSE(first.HasPrefix("stuck")) << ::testing::PrintToString(first.report);
    EXPECT_TRUE(first.Has("box Desea salir  de TK-Quorl PostProceso ?|Sí,No"))
        << ::testing::PrintToString(first.report);

    const QString file = program.SettingsFile(QStringLiteral("TK-Quorl PostProceso"));
    ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
    QSettings stored(file, QSettings::IniFormat);
    EXPECT_EQ(stored.value(QStringLiteral("ColorWindow/Red")).toInt(), 10);
    EXPECT_EQ(stored.value(QStringLiteral("ColorWindow/Green")).toInt(), 20);
    EXPECT_EQ(stored.value(QStringLiteral("ColorWindow/Blue")).toInt(), 30);
    EXPECT_EQ(stored.value(QStringLiteral("Recent File List/File1")).toString().toStdString(), placa);

    const guitest::WalkResult second = program.Walk({}, QStringLiteral("splash;main;actions;pixel;close"),
                                                    QString::fromStdString(work.string()));
    ASSERT_TRUE(second.finished) << second.errors;
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_TRUE(second.Has("action 1 placa.dat")) << ::testing::PrintToString(second.report);
    EXPECT_TRUE(second.Has("pixel 10,20,30")) << ::testing::PrintToString(second.report);
}

}  // namespace
