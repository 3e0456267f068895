// The string-table, message-box and settings services.
#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>
#include <cstdlib>

#include "platform/MessageBox.h"
#include "platform/Settings.h"
#include "platform/StringTable.h"
#include "platform/qt/QtSettingsStore.h"
#include "resources/strings/QuorlStrings.h"

namespace {

using namespace platform;

// Checks the services that code reaches through process-wide state: the string table, the
// message-box service and the settings store. A test that installs its own puts the usual state
// back before it ends, by a call or by the end of a scope, because later tests in the same process
// would otherwise see it. The settings are tried on the memory store and on the Qt one, whose file
// is also read with a plain QSettings.
TEST(StringTable, LooksUpByIdWhateverTheOrderOfTheEntries) {
    static constexpr StringEntry table[] = {{30, "treinta"}, {2, "dos"}, {158, "Error"}};
    SetStringTable(table);
    EXPECT_EQ(LoadString(2), "dos");
    EXPECT_EQ(LoadString(30), "treinta");
    EXPECT_EQ(LoadString(158), "Error");
    // An unknown id gives an empty text, not an error; HasString is what tells a missing entry
    // from an empty one.
    EXPECT_EQ(LoadString(3), "");
    EXPECT_FALSE(HasString(3));
    resources::InstallQuorlStrings();
}

struct DefaultCase {
    unsigned style;
    int answer;
};

// The second-button flag moves the answer from IDOK to IDCANCEL, or from IDYES to IDNO; the icon
// and modality bits in the same number must not disturb it.
TEST(MessageBoxService, DefaultAnswersFollowTheDefaultButton) {
    const DefaultCase cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DefaultAnswer(c.style), c.answer) << c.style;
        EXPECT_EQ(ShowMessageBox("silent", c.style), c.answer) << c.style;  // no service installed
    }
}

TEST(MessageBoxService, ScriptedBoxAnswersInOrderRecordsAndRestores) {
    SetApplicationTitle("Quorl");
    {
        // The scripted boxes nest: the inner one takes over while it lives, and its end hands the
        // questions back to this one.
        ScriptedMessageBox outer;
        {
            ScriptedMessageBox boxes;
            boxes.Answer(IDNO);
            EXPECT_EQ(ShowMessageBox("¿Desea seguir?", MB_YESNO | MB_ICONQUESTION), IDNO);
            // Only one answer was queued and the first question used it, so this box gets its
            // style's default, IDOK.
            EXPECT_EQ(ShowMessageBox("Aviso", MB_OK | MB_ICONEXCLAMATION, "Otro"), IDOK);
            ASSERT_EQ(boxes.asked().size(), 2u);
            // The first question gave no caption, so the application title set above stands in for
            // it.
            EXPECT_EQ(boxes.asked()[0].caption, "Quorl");
            EXPECT_EQ(boxes.asked()[0].style, MB_YESNO | MB_ICONQUESTION);
            EXPECT_EQ(boxes.asked()[1].caption, "Otro");
        }
        ShowMessageBox("después");
        EXPECT_EQ(outer.texts(), std::vector<std::string>{"después"});
    }
    EXPECT_EQ(CurrentMessageBoxService(), nullptr);
}

// Inner backslashes stay in the section, so "A\B\C" gives "A\B" and "C"; a name without one has an
// empty section.
TEST(Settings, ValueNameSplitsAtTheLastBackslash) {
    EXPECT_EQ(SplitValueName("Colors\\Background"),
              std::make_pair(std::string("Colors"), std::string("Background")));
    EXPECT_EQ(SplitValueName("A\\B\\C"), std::make_pair(std::string("A\\B"), std::string("C")));
    EXPECT_EQ(SplitValueName("Resolucio"), std::make_pair(std::string(), std::string("Resolucio")));
}

TEST(Settings, MemoryStoreKeepsIntsAndTextsApart) {
    MemorySettings s;
    EXPECT_EQ(s.GetInt("Resolucio", 7), 7);
    s.SetInt("Resolucio", 1);
    s.SetString("Path\\Examples", "/tmp/x");
    EXPECT_EQ(s.GetInt("Resolucio", 7), 1);
    EXPECT_EQ(s.GetString("Path\\Examples", ""), "/tmp/x");
    s.SetString("Resolucio", "texto");
    // The text replaced the number 1 under the same name. Read as a number it gives the caller's
    // default, neither the old 1 nor an error.
    EXPECT_EQ(s.GetInt("Resolucio", 7), 7);
    s.Remove("Resolucio");
    EXPECT_FALSE(s.Contains("Resolucio"));
}

TEST(Settings, QtStoreWritesUnderTheProgramsSectionAndSubkeys) {
    // The test main points XDG_CONFIG_HOME at a temporary folder, so this never touches real settings.
    ASSERT_NE(std::getenv("XDG_CONFIG_HOME"), nullptr);
    {
        QtSettingsStore store("TK-Test");
        store.SetInt("Resolucio", 1);
        store.SetInt("Colors\\Background", 0x00FF00);
        store.SetString("Paths\\Examples", "/datos/ejemplos");
        store.Sync();
        EXPECT_EQ(store.GetInt("Colors\\Background", -1), 0x00FF00);
        EXPECT_EQ(store.GetInt("Missing", 42), 42);
        EXPECT_EQ(store.GetString("Missing", "x"), "x");
    }
    QSettings raw(QSettings::NativeFormat, QSettings::UserScope, "Vorna", "TK-Test");
    EXPECT_EQ(raw.value("Colors/Background").toInt(), 0x00FF00);
    EXPECT_EQ(raw.value("Paths/Examples").toString(), "/datos/ejemplos");
    EXPECT_TRUE(raw.fileName().startsWith(QString::fromLocal8Bit(std::getenv("XDG_CONFIG_HOME"))));

    // A new store object must find what the first one wrote and synced.
    QtSettingsStore again("TK-Test");
    EXPECT_EQ(again.GetInt("Resolucio", 0), 1);
    SetSettingsStore(&again);
    EXPECT_EQ(Settings().GetString("Paths\\Examples", ""), "/datos/ejemplos");
    // The installed pointer refers to a local object, so it has to be taken out before that object
    // goes out of scope. Settings() still answers afterwards, but without the stored paths, hence
    // "none" below.
    SetSettingsStore(nullptr);
    EXPECT_EQ(Settings().GetString("Paths\\Examples", "none"), "none");
}

}  // namespace
