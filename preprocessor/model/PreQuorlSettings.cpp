#include "preprocessor/model/PreQuorlSettings.h"

#include <cstdlib>

#include "platform/qt/FontSettings.h"

namespace {

constexpr const char* kColourNames[] = {
    "BackGround", "ElementBrush", "ElementPen", "NodeBrush", "NodePen", "Supports", "PunctualLoad",
    "DistrLoad",  "DistrLoadTan", "WeightLoad", "Text",      "Grid",    "Axes"};
constexpr COLORREF kDefaultColours[] = {
    RGB(0, 0, 0),       RGB(0, 0, 255),     RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
    RGB(255, 0, 0),     RGB(255, 0, 0),     RGB(0, 255, 0),     RGB(128, 0, 128),   RGB(255, 0, 0),
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 0, 0)};
constexpr const char* kSwitchNames[] = {"NodeNumbers",     "Nodes",         "WeightLoad",
                                        "ElementsNumbers", "Boundary",      "PunctualLoad",
                                        "SideLoad",        "ColorMaterial", "DrawCurves"};
constexpr int kDefaultSwitches[] = {1, 1, 1, 1, 1, 1, 1, 0, 0};
constexpr const char* kSystemColourText = "-1,-1,-1";

std::string ColourValue(int colour) { return std::string("Colors\\") + kColourNames[colour]; }
std::string SwitchValue(int drawSwitch) { return std::string("Draw\\") + kSwitchNames[drawSwitch]; }

}  // namespace

const char* CPreQuorlSettings::ColourName(int colour) { return kColourNames[colour]; }
const char* CPreQuorlSettings::SwitchName(int drawSwitch) { return kSwitchNames[drawSwitch]; }

COLORREF CPreQuorlSettings::DefaultColour(int colour, COLORREF windowColour) {
    return colour == BackGround ? windowColour : kDefaultColours[colour];
}

FontDescription CPreQuorlSettings::DefaultFont() {
    FontDescription font;
    font.faceName = "Arial";
    font.height = 14;
    font.width = 6;
    return font;
}

CPreQuorlSettings::CPreQuorlSettings() : m_Font(DefaultFont()), m_ElementType("TRI3") {
    for (int c = 0; c < kColourCount; ++c)
        m_Colours[static_cast<size_t>(c)] = DefaultColour(c, RGB(255, 255, 255));
    for (int s = 0; s < kSwitchCount; ++s) m_Switches[static_cast<size_t>(s)] = kDefaultSwitches[s];
}

COLORREF ParseColourText(const std::string& text) {
    const CTaggedString colour(text);
    const char* delimiters = " \n\t,";
    return RGB(colour.GetTokenInt(1, delimiters) & 0xFF, colour.GetTokenInt(2, delimiters) & 0xFF,
               colour.GetTokenInt(3, delimiters) & 0xFF);
}

int LabelOffset(const FontDescription& font) {
    const int size = std::max(std::abs(font.height), std::abs(font.width));
    const int k = (size + 1) / 2;
    return k < 10 ? 10 : k + 3;
}

void CPreQuorlSettings::Load(const platform::SettingsStore& store, COLORREF windowColour) {
    for (int c = 0; c < kColourCount; ++c) {
        const std::string fallback = c == BackGround ? std::string(kSystemColourText) : [&] {
            const COLORREF d = kDefaultColours[c];
            return std::to_string(GetRValue(d)) + "," + std::to_string(GetGValue(d)) + "," +
                   std::to_string(GetBValue(d));
        }();
        const std::string text = store.GetString(ColourValue(c), fallback);
        m_Colours[static_cast<size_t>(c)] =
            c == BackGround && text == kSystemColourText ? windowColour : ParseColourText(text);
    }
    m_Font =
        platform::ReadFontDescription(store, "Font\\", DefaultFont(), platform::FontClipPrecision::NotStored);
    for (int s = 0; s < kSwitchCount; ++s)
        m_Switches[static_cast<size_t>(s)] = store.GetInt(SwitchValue(s), kDefaultSwitches[s]);
    m_ExamplesFolder = store.GetString("Settings\\PathExamples", "");
}

void CPreQuorlSettings::Save(platform::SettingsStore& store) const {
    for (int c = 0; c < kColourCount; ++c) {
        CTaggedString text;
        const COLORREF colour = m_Colours[static_cast<size_t>(c)];
        text.AppendFormat("%d,%d,%d", GetRValue(colour), GetGValue(colour), GetBValue(colour));
        store.SetString(ColourValue(c), text.Text());
    }
    platform::WriteFontDescription(store, "Font\\", m_Font, platform::FontClipPrecision::NotStored);
    for (int s = 0; s < kSwitchCount; ++s) store.SetInt(SwitchValue(s), m_Switches[static_cast<size_t>(s)]);
    store.SetString("Settings\\PathExamples", m_ExamplesFolder.Text());
}

void CPreQuorlSettings::LoadElementType(const platform::SettingsStore& store) {
    m_ElementType = store.GetString("Biblioteca\\Element", "TRI3");
}

void CPreQuorlSettings::SaveElementType(platform::SettingsStore& store) const {
    store.SetString("Biblioteca\\Element", m_ElementType.Text());
}
