// PostQuorl's settings, every one off its default, saved to the program's own store and loaded into a
// fresh record: a setting that loading or saving leaves out comes back as its default.
#include <gtest/gtest.h>

#include <QSettings>

#include "platform/qt/QtSettingsStore.h"
#include "platform/testing/GuiTest.h"
#include "postprocessor/model/PostQuorlSettings.h"

namespace {

// The program's own store, left empty for the tests that start the program after this one.
class PostQuorlSettingsTest : public guitest::GuiTest {
protected:
    PostQuorlSettingsTest() { Clear(); }
    ~PostQuorlSettingsTest() override { Clear(); }
    static void Clear() {
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Vorna"),
                  QStringLiteral("TK-Quorl PostProceso"))
            .clear();
    }
};

TEST_F(PostQuorlSettingsTest, EverySettingOffItsDefaultComesBackFromTheStore) {
    CPostQuorlSettings saved;
    saved.m_crBackground = RGB(12, 34, 56);
    saved.m_ptInputDlg = {140, 75};
    saved.m_bBlackWhite = 0;
    saved.m_bColorsLegend = 1;
    saved.m_bInfoLegend = 1;
    saved.m_bInfoMaterials = 1;
    saved.m_strPathExamples = "/datos/ejemplos de clase";
    {
        platform::QtSettingsStore store("TK-Quorl PostProceso");
        saved.Save(store);
        store.Sync();
    }
    CPostQuorlSettings loaded;
    loaded.Load(platform::QtSettingsStore("TK-Quorl PostProceso"), RGB(255, 255, 255));
    EXPECT_EQ(loaded.m_crBackground, saved.m_crBackground);
    EXPECT_EQ(loaded.m_ptInputDlg.x, saved.m_ptInputDlg.x);
    EXPECT_EQ(loaded.m_ptInputDlg.y, saved.m_ptInputDlg.y);
    EXPECT_EQ(loaded.m_bBlackWhite, saved.m_bBlackWhite);
    EXPECT_EQ(loaded.m_bColorsLegend, saved.m_bColorsLegend);
    EXPECT_EQ(loaded.m_bInfoLegend, saved.m_bInfoLegend);
    EXPECT_EQ(loaded.m_bInfoMaterials, saved.m_bInfoMaterials);
    EXPECT_EQ(loaded.m_strPathExamples, saved.m_strPathExamples);
    // The whole record, so that a member added without its row in the table shows here.
    EXPECT_TRUE(loaded == saved);
}

}  // namespace
