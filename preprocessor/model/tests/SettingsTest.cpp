// PreQuorl's settings record against a settings store in memory: defaults of a first start, the
// colour texts, the font and the values written at exit.
#include <gtest/gtest.h>

#include "platform/Settings.h"
#include "preprocessor/model/PreQuorlSettings.h"

namespace {

// The three channels differ, so a mix-up of red, green and blue would show in the tests that
// expect this colour back. Its luma is far above the bound of 96, which makes it the light window
// of these tests.
constexpr COLORREF kWindow = RGB(240, 241, 242);

// The store is empty, so every value checked here is a fallback chosen by the two load calls. The
// element type has a load call of its own, apart from Load.
TEST(Settings, FirstStartGivesTheDefaults) {
    platform::MemorySettings store;
    CPreQuorlSettings s;
    s.Load(store, kWindow);
    s.LoadElementType(store);
    // Mended: the white text, grid and nodes would not show on a light window colour (luma 240):
    // the first start's background is then black.
    EXPECT_EQ(s.Colour(CPreQuorlSettings::BackGround), RGB(0, 0, 0));
    EXPECT_EQ(s.Colour(CPreQuorlSettings::ElementBrush), RGB(0, 0, 255));
    for (int c : {CPreQuorlSettings::ElementPen, CPreQuorlSettings::NodeBrush, CPreQuorlSettings::NodePen,
                  CPreQuorlSettings::Text, CPreQuorlSettings::Grid})
        EXPECT_EQ(s.Colour(c), RGB(255, 255, 255)) << CPreQuorlSettings::ColourName(c);
    for (int c : {CPreQuorlSettings::Supports, CPreQuorlSettings::PunctualLoad, CPreQuorlSettings::WeightLoad,
                  CPreQuorlSettings::Axes})
        EXPECT_EQ(s.Colour(c), RGB(255, 0, 0)) << CPreQuorlSettings::ColourName(c);
    EXPECT_EQ(s.Colour(CPreQuorlSettings::DistrLoad), RGB(0, 255, 0));
    EXPECT_EQ(s.Colour(CPreQuorlSettings::DistrLoadTan), RGB(128, 0, 128));
    // The expected value is false for the two switches named and true for every other index, so a
    // switch added later is expected to start on unless it is named here too.
    for (int k = 0; k < CPreQuorlSettings::kSwitchCount; ++k)
        EXPECT_EQ(s.On(k), k != CPreQuorlSettings::ColorMaterial && k != CPreQuorlSettings::DrawCurves)
            << CPreQuorlSettings::SwitchName(k);
    EXPECT_EQ(s.m_Font.faceName, "Arial");
    EXPECT_EQ(s.m_Font.height, 14);
    EXPECT_EQ(s.m_Font.width, 6);
    EXPECT_EQ(s.m_ElementType.Text(), "TRI3");
    EXPECT_TRUE(s.m_ExamplesFolder.IsEmpty());
    EXPECT_EQ(LabelOffset(s.m_Font), 10);  // (14 + 1) / 2 = 7, below 10
}

// A dark window colour stays the first start's background: the white defaults show on it. The
// bound is luma (0.299 R + 0.587 G + 0.114 B) 96: grey 95 stays, grey 96 does not.
TEST(Settings, FirstStartKeepsADarkWindowColourAndAStoredColourKeepsTheSystemOne) {
    // The three weights add up to 1, so the luma of a grey is the grey itself, and 95 and 96 stand
    // on either side of the bound. The last row has a light window but a colour already stored,
    // and there the window colour is kept.
    const struct {
        COLORREF window;
        bool anyColourStored;
        COLORREF background;
    } cases[] = {{RGB(30, 30, 36), false, RGB(30, 30, 36)},
                 {RGB(95, 95, 95), false, RGB(95, 95, 95)},
                 {RGB(96, 96, 96), false, RGB(0, 0, 0)},
                 {RGB(128, 128, 128), false, RGB(0, 0, 0)},
                 {kWindow, true, kWindow}};
    for (const auto& c : cases) {
        platform::MemorySettings store;
        // Only the text colour is stored and the background key stays absent: one stored colour of
        // another item is enough for the store not to count as a first start.
        if (c.anyColourStored)
            store.SetString("Colors\\Text", "0,0,0");
        CPreQuorlSettings s;
        s.Load(store, c.window);
        EXPECT_EQ(s.Colour(CPreQuorlSettings::BackGround), c.background);
    }
}

struct ColourCase {
    const char* text;
    COLORREF colour;
};

class ColourText : public ::testing::TestWithParam<ColourCase> {};

// The low eight bits of each number: 1000 = 3 x 256 + 232; a missing number is 0.
TEST_P(ColourText, ReadsItsLowEightBits) {
    platform::MemorySettings store;
    // Grid falls back to white when nothing is stored, so a black result, as for a text without
    // digits, shows that the stored text was read and not replaced by the default.
    store.SetString("Colors\\Grid", GetParam().text);
    CPreQuorlSettings s;
    s.Load(store, kWindow);
    EXPECT_EQ(s.Colour(CPreQuorlSettings::Grid), GetParam().colour);
}

// Both blanks and commas separate the numbers. 256 has its low eight bits clear and gives 0, while
// -1 has them all set and gives 255, so three times -1 is plain white for the grid.
INSTANTIATE_TEST_SUITE_P(
    Settings, ColourText,
    ::testing::Values(ColourCase{"0 128", RGB(0, 128, 0)}, ColourCase{"1000,0,0", RGB(232, 0, 0)},
                      ColourCase{"255", RGB(255, 0, 0)}, ColourCase{"256, 0, 0", RGB(0, 0, 0)},
                      ColourCase{"-1,-1,-1", RGB(255, 255, 255)}, ColourCase{"verde", RGB(0, 0, 0)}));

TEST(Settings, SystemBackgroundIsSavedAsThreeNumbers) {
    platform::MemorySettings store;
    // For the background, three times -1 means the window colour handed to Load. Save writes the
    // resolved colour, so the next start reads fixed numbers and no longer follows the window.
    store.SetString("Colors\\BackGround", "-1,-1,-1");
    CPreQuorlSettings s;
    s.Load(store, kWindow);
    EXPECT_EQ(s.Colour(CPreQuorlSettings::BackGround), kWindow);
    s.Save(store);
    EXPECT_EQ(store.GetString("Colors\\BackGround", ""), "240,241,242");
}

TEST(Settings, ExitWritesEveryValue) {
    platform::MemorySettings store;
    CPreQuorlSettings s;
    s.Load(store, kWindow);
    // Both font values are too large on purpose: 40 letters are cut to 31 when written, and 0x1FF
    // = 256 + 255 keeps its low byte, 0xFF.
    s.m_Font.faceName = std::string(40, 'F');
    s.m_Font.italic = 0x1FF;
    s.m_ExamplesFolder = "/tmp/ejemplos";
    s.m_ElementType = "QU8";
    s.Save(store);
    s.SaveElementType(store);
    for (int c = 0; c < CPreQuorlSettings::kColourCount; ++c)
        EXPECT_TRUE(store.Contains(std::string("Colors\\") + CPreQuorlSettings::ColourName(c)));
    for (int k = 0; k < CPreQuorlSettings::kSwitchCount; ++k)
        EXPECT_TRUE(store.Contains(std::string("Draw\\") + CPreQuorlSettings::SwitchName(k)));
    for (const char* field :
         {"Height", "Width", "Escapement", "Orientation", "Weight", "Italic", "Underline", "StrikeOut",
          "CharSet", "OutPrecision", "Quality", "PitchAndFamily", "FaceName"})
        EXPECT_TRUE(store.Contains(std::string("Font\\") + field)) << field;
    EXPECT_EQ(store.GetString("Colors\\ElementBrush", ""), "0,0,255");
    // The fallback of -1 differs from the expected value, so a missing key cannot pass; the empty
    // fallbacks of the texts around it serve the same end.
    EXPECT_EQ(store.GetInt("Font\\Italic", -1), 0xFF);  // the one-byte field
    EXPECT_EQ(store.GetString("Font\\FaceName", ""), std::string(31, 'F'));
    EXPECT_EQ(store.GetString("Settings\\PathExamples", ""), "/tmp/ejemplos");
    EXPECT_EQ(store.GetString("Biblioteca\\Element", ""), "QU8");

    // A second record loaded from the same store shows that the written values read back: the cut
    // name as stored, and the height of 14 that was never changed.
    CPreQuorlSettings again;
    again.Load(store, kWindow);
    EXPECT_EQ(again.m_Font.faceName, std::string(31, 'F'));
    EXPECT_EQ(again.m_Font.height, 14);
}

}  // namespace
