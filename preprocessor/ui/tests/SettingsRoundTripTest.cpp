// PreQuorl's settings, every one off its default, saved to the program's own store and loaded into a
// fresh record: a setting that loading or saving leaves out comes back as its default.
#include <gtest/gtest.h>

#include <QSettings>
#include <array>

#include "platform/qt/QtSettingsStore.h"
#include "platform/testing/GuiTest.h"
#include "preprocessor/model/PreQuorlSettings.h"

namespace {

// The program's own store, left empty for the tests that start the program after this one.
class PreQuorlSettingsTest : public guitest::GuiTest {
protected:
    PreQuorlSettingsTest() { Clear(); }
    ~PreQuorlSettingsTest() override { Clear(); }
    static void Clear() {
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Vorna"),
                  QStringLiteral("TK-Quorl preproceso"))
            .clear();
    }
};

TEST_F(PreQuorlSettingsTest, EverySettingOffItsDefaultComesBackFromTheStore) {
    constexpr COLORREF kWindow = RGB(240, 241, 242);
    CPreQuorlSettings saved;
    for (int c = 0; c < CPreQuorlSettings::kColourCount; ++c)
        saved.m_Colours[static_cast<size_t>(c)] = RGB(c + 1, 7, 9);
    for (int k = 0; k < CPreQuorlSettings::kSwitchCount; ++k)
        saved.m_Switches[static_cast<size_t>(k)] = saved.m_Switches[static_cast<size_t>(k)] ? 0 : 1;
    saved.m_Font = {"DejaVu Serif", -17, 8, 0, 0, 700, 1, 1, 1, 0, 0, 0, 2, 18};
    saved.m_ElementType = "QUAD8";
    saved.m_ExamplesFolder = "/datos/ejemplos de clase";
    {
        platform::QtSettingsStore store("TK-Quorl preproceso");
        saved.Save(store);
        saved.SaveElementType(store);
        store.Sync();
    }
    CPreQuorlSettings loaded;
    const platform::QtSettingsStore store("TK-Quorl preproceso");
    loaded.Load(store, kWindow);
    loaded.LoadElementType(store);
    EXPECT_EQ(loaded.m_Colours, saved.m_Colours);
    EXPECT_EQ(loaded.m_Switches, saved.m_Switches);
    const FontDescription& a = loaded.m_Font;
    const FontDescription& b = saved.m_Font;
    EXPECT_EQ(a.faceName, b.faceName);
    EXPECT_EQ((std::array{a.height, a.width, a.escapement, a.orientation, a.weight, a.italic, a.underline,
                          a.strikeOut, a.charSet, a.outPrecision, a.quality, a.pitchAndFamily}),
              (std::array{b.height, b.width, b.escapement, b.orientation, b.weight, b.italic, b.underline,
                          b.strikeOut, b.charSet, b.outPrecision, b.quality, b.pitchAndFamily}));
    EXPECT_EQ(loaded.m_ElementType.Text(), saved.m_ElementType.Text());
    EXPECT_EQ(loaded.m_ExamplesFolder.Text(), saved.m_ExamplesFolder.Text());
    // The whole record, so that a member added without its row in the table shows here.
    EXPECT_TRUE(loaded == saved);
}

}  // namespace
