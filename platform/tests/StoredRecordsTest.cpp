// The records the programs keep in their settings beside their own: the recent-file list and the
// main window's outer rectangle, through the store the programs really use.
#include <gtest/gtest.h>

#include <QSettings>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/RecentFileList.h"
#include "platform/qt/QtSettingsStore.h"
#include "platform/qt/StoredFrameRect.h"

namespace {

using platform::QtSettingsStore;
using platform::RecentFileList;
using platform::StoredFrameRect;
using Files = std::vector<std::string>;

constexpr const char* kProgram = "TK-Test registros";

class StoredRecords : public ::testing::Test {
protected:
    StoredRecords() { Clear(); }
    ~StoredRecords() override { Clear(); }
    static void Clear() {
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Vorna"),
                  QString::fromUtf8(kProgram))
            .clear();
    }
    static QSettings Raw() {
        return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Vorna"),
                         QString::fromUtf8(kProgram));
    }
};

TEST_F(StoredRecords, RecentFilesKeepTheFourNewestOnceEach) {
    RecentFileList list;
    for (const char* path : {"/p/a.tkq", "/p/b.tkq", "/p/c.tkq", "/p/d.tkq", "/p/e.tkq"}) list.Add(path);
    EXPECT_EQ(list.Files(), (Files{"/p/e.tkq", "/p/d.tkq", "/p/c.tkq", "/p/b.tkq"}));
    list.Add("/p/c.tkq");
    EXPECT_EQ(list.Files(), (Files{"/p/c.tkq", "/p/e.tkq", "/p/d.tkq", "/p/b.tkq"}));
    // The same file by another spelling is one entry; a relative name is kept with today's folder.
    list.Add("/p/x/../d.tkq");
    list.Add("rel/f.tkq");
    const std::string cwd = std::filesystem::current_path().string();
    EXPECT_EQ(list.Files(), (Files{cwd + "/rel/f.tkq", "/p/d.tkq", "/p/c.tkq", "/p/e.tkq"}));
}

TEST_F(StoredRecords, RecentFilesComeBackAsSavedAndAShorterListLeavesNothingBehind) {
    RecentFileList saved;
    for (const char* path : {"/p/a.tkq", "/p/b.tkq", "/p/c.tkq", "/p/d.tkq"}) saved.Add(path);
    {
        QtSettingsStore store(kProgram);
        saved.Save(store);
        store.Sync();
    }
    EXPECT_EQ(Raw().value(QStringLiteral("Recent File List/File1")).toString(), QStringLiteral("/p/d.tkq"));
    RecentFileList loaded;
    loaded.Load(QtSettingsStore(kProgram));
    EXPECT_EQ(loaded.Files(), saved.Files());

    RecentFileList shorter;
    shorter.Add("/p/z.tkq");
    {
        QtSettingsStore store(kProgram);
        shorter.Save(store);
        store.Sync();
    }
    loaded.Load(QtSettingsStore(kProgram));
    EXPECT_EQ(loaded.Files(), (Files{"/p/z.tkq"}));

    // A gap in the stored names closes up.
    {
        QSettings raw = Raw();
        raw.setValue(QStringLiteral("Recent File List/File3"), QStringLiteral("/p/y.tkq"));
    }
    loaded.Load(QtSettingsStore(kProgram));
    EXPECT_EQ(loaded.Files(), (Files{"/p/z.tkq", "/p/y.tkq"}));
}

TEST_F(StoredRecords, FrameRectsComeBackAsSavedInEachProgramsForm) {
    const QRect desktop(0, 0, 1280, 1024);
    const QRect outer(10, 20, 800, 600);
    struct Form {
        StoredFrameRect keys;
        const char* third;
        int thirdValue;  // worked out by hand: the right edge just past the window, or the width
        const char* fourth;
        int fourthValue;
    };
    const Form kForms[] = {
        {{"Position", "Left", "Top", "Right", "Bottom", true}, "Position/Right", 810, "Position/Bottom", 620},
        {{"Window", "Left", "Top", "Width", "Height", false}, "Window/Width", 800, "Window/Height", 600},
    };
    for (const Form& form : kForms) {
        SCOPED_TRACE(form.keys.group);
        EXPECT_FALSE(form.keys.Load(QtSettingsStore(kProgram), desktop).has_value());
        {
            QtSettingsStore store(kProgram);
            form.keys.Save(store, outer);
            store.Sync();
        }
        QSettings raw = Raw();
        EXPECT_EQ(raw.value(QString::fromUtf8(form.third)).toInt(), form.thirdValue);
        EXPECT_EQ(raw.value(QString::fromUtf8(form.fourth)).toInt(), form.fourthValue);
        EXPECT_EQ(form.keys.Load(QtSettingsStore(kProgram), desktop), outer);
        // Partly off the desktop: the part on it; wholly off: the whole desktop.
        EXPECT_EQ(form.keys.Load(QtSettingsStore(kProgram), QRect(0, 0, 410, 320)), QRect(10, 20, 400, 300));
        EXPECT_EQ(form.keys.Load(QtSettingsStore(kProgram), QRect(900, 700, 100, 100)),
                  QRect(900, 700, 100, 100));
        // A size that is not positive is no rectangle.
        raw.setValue(QString::fromUtf8(form.fourth), 0);
        raw.sync();
        EXPECT_FALSE(form.keys.Load(QtSettingsStore(kProgram), desktop).has_value());
        raw.clear();
    }
}

}  // namespace
