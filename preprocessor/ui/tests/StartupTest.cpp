// PreQuorl's start-up and exit with its settings: the first start, the colours, the examples folder,
// a file named relative to it, and what the exit step writes.
#include <QFile>
#include <QPalette>
#include <QSettings>

#include "platform/qt/ClassesRoot.h"
#include "platform/qt/DrawContext.h"
#include "platform/qt/QtSettingsStore.h"
#include "preprocessor/ui/MainFrame.h"
#include "preprocessor/ui/tests/AppFixture.h"

namespace {

using Startup = AppFixture;

// Expected backgrounds are computed from the palette's Base colour, so the test does not depend on
// the desktop's theme.
TEST_F(Startup, FirstStartGivesTheDefaultsAndExitWritesEveryValue) {
    // A real store in the test's own configuration folder.
    qputenv("XDG_CONFIG_HOME", QString::fromStdString((folder / "config").string()).toLocal8Bit());
    {
        // Built only after XDG_CONFIG_HOME is set, because Qt finds the user's settings folder
        // through it on Unix. The store lives in this block alone, so the fixture's own store is
        // put back before the block ends.
        platform::QtSettingsStore real("TK-Quorl preproceso");
        platform::SetSettingsStore(&real);
        ASSERT_TRUE(Start());
        const CPreQuorlSettings& s = app->Settings();
        const COLORREF background = CPreQuorlSettings::FirstStartBackground(
            FromQColor(QApplication::palette().color(QPalette::Base)));
        EXPECT_EQ(s.Colour(CPreQuorlSettings::BackGround), background);
        EXPECT_EQ(s.Colour(CPreQuorlSettings::ElementBrush), RGB(0, 0, 255));
        EXPECT_EQ(s.m_ElementType.Text(), "TRI3");
        EXPECT_EQ(app->Document().m_Materials.size(), 1u);
        // The window is closed and ExitInstance called in the order of a real exit; Sync then puts
        // the values on disk, where the QSettings object below reads them independently of the
        // store class.
        app->MainFrame()->close();
        app->ExitInstance();
        real.Sync();
        platform::SetSettingsStore(&store);
    }
    QSettings file(QSettings::NativeFormat, QSettings::UserScope, "Vorna", "TK-Quorl preproceso");
    for (const char* key :
         {"Colors/BackGround", "Colors/Axes", "Font/Height", "Font/FaceName", "Draw/DrawCurves",
          "Settings/PathExamples", "Biblioteca/Element", "Window/Left", "Window/Height"})
        EXPECT_TRUE(file.contains(key)) << key;
    EXPECT_EQ(file.value("Biblioteca/Element").toString(), "TRI3");
    const QColor base = ToQColor(
        CPreQuorlSettings::FirstStartBackground(FromQColor(QApplication::palette().color(QPalette::Base))));
    EXPECT_EQ(file.value("Colors/BackGround").toString(),
              QString("%1,%2,%3").arg(base.red()).arg(base.green()).arg(base.blue()));
}

// The texts show how lenient the reading is: "0 128" is split at the space and its missing blue
// becomes 0, and 1000 keeps only its low byte, 1000 - 3 x 256 = 232. The negative background is
// replaced by the palette's Base colour, which the exit writes.
TEST_F(Startup, ColoursFromTheirTexts) {
    store.SetString("Colors\\Grid", "0 128");
    store.SetString("Colors\\Axes", "1000,0,0");
    store.SetString("Colors\\BackGround", "-1,-1,-1");
    ASSERT_TRUE(Start());
    EXPECT_EQ(app->Settings().Colour(CPreQuorlSettings::Grid), RGB(0, 128, 0));
    EXPECT_EQ(app->Settings().Colour(CPreQuorlSettings::Axes), RGB(232, 0, 0));
    app->ExitInstance();
    const QColor base = QApplication::palette().color(QPalette::Base);
    EXPECT_EQ(store.GetString("Colors\\BackGround", ""),
              QString("%1,%2,%3").arg(base.red()).arg(base.green()).arg(base.blue()).toStdString());
}

// The bare name "placa.tkq" can be found only if the examples folder is made current before the
// argument is opened. The four nodes show that the drawing was really read.
TEST_F(Startup, FileArgumentIsOpenedRelativeToTheExamplesFolder) {
    store.SetString("Settings\\PathExamples", QUORL_EXAMPLES);
    ASSERT_TRUE(Start({"placa.tkq"}));
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(QUORL_EXAMPLES));
    EXPECT_EQ(app->Document().m_Nodes.size(), 4u);
    EXPECT_TRUE(app->MainFrame()->isVisible());
}

TEST_F(Startup, MissingExamplesFolderChangesNothing) {
    store.SetString("Settings\\PathExamples", (folder / "no-existe").string());
    const auto before = std::filesystem::current_path();
    ASSERT_TRUE(Start());
    EXPECT_EQ(std::filesystem::current_path(), before);
}

TEST_F(Startup, EmptyExamplesFolderTakesTheInstallersExistingFolder) {
    // classes.ini as the installer writes it, in a folder of the test's own.
    const auto classes = folder / "install";
    std::filesystem::create_directories(classes / "ejemplos");
    SetClassesRootFolder(classes.string());
    const struct {
        std::string named;
        bool exists;
    } kCases[] = {{(classes / "ejemplos").string(), true}, {(classes / "no-existe").string(), false}};
    // Each round stores an empty examples folder, so the start turns to classes.ini. The folder
    // named there is taken up and stored at exit if it exists; otherwise the setting stays empty.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.named);
        Write(classes / "classes.ini", "[TKQuorl.Project.File]\nPathExamples=" + c.named + "\n");
        store.SetString("Settings\\PathExamples", "");
        // Read anew in each round, because the first one leaves the process in "ejemplos", and
        // that is the folder the second must still be in.
        const auto before = std::filesystem::current_path();
        ASSERT_TRUE(Start());
        EXPECT_EQ(std::filesystem::current_path(), c.exists ? std::filesystem::path(c.named) : before);
        app->MainFrame()->close();
        app->ExitInstance();
        // The default "?" tells a key that was never written from one stored as an empty text.
        EXPECT_EQ(store.GetString("Settings\\PathExamples", "?"), c.exists ? c.named : "");
        app.reset();
    }
    SetClassesRootFolder("");
}

// Start returns false but the application object remains, and ExitInstance must still work on it:
// it returns 0 and writes the settings, as the background key in the store shows.
TEST_F(Startup, FileThatCannotBeOpenedEndsTheStart) {
    const std::string missing = (folder / "none.tkq").string();
    EXPECT_FALSE(Start({QString::fromStdString(missing)}));
    // A missing file is named as missing, not called a file of an unexpected format.
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"El archivo '" + missing + "' no existe."});
    EXPECT_EQ(app->ExitInstance(), 0);
    EXPECT_TRUE(store.Contains("Colors\\BackGround"));
}

}  // namespace
