/*
 * Fills the settings record with defaults, loads stored values over them and writes them back,
 * driven by the rows of kSettings. A row names the stored value and the slot or member it belongs
 * to, so LoadRow and SaveRow need no code per setting, but they must agree on the format of each
 * kind. The background alone also depends on the caller's window colour and on whether any colour
 * was stored, which Load finds out before it reads a row.
 */
#include "preprocessor/model/PreQuorlSettings.h"

#include <cstdlib>

#include "platform/qt/FontSettings.h"

namespace {

using S = CPreQuorlSettings;

// One stored setting: subkey, value name, what it keeps (a colour or drawing switch by its index, the
// font, a text) and its default (colours and switches: byDefault; texts: textDefault). Loading and
// saving both walk this one table; the element type has its own pair of calls, since the program
// keeps it at other times.
enum class Kind { Colour, Switch, Font, Text, ElementType };
// The index counts within its kind only: 0 is BackGround for a colour and NodeNumbers for a
// switch. Text rows carry a member pointer instead, and the constructor tells them by text not
// being null.
struct StoredSetting {
    const char* group;
    const char* key;
    Kind kind;
    int index = 0;
    COLORREF byDefault = 0;
    CTaggedString S::*text = nullptr;
    const char* textDefault = "";

    std::string Name() const { return std::string(group) + "\\" + key; }
};

// A new colour or switch needs a row here as well as its enum value: without one its slot is
// neither loaded nor saved.
const StoredSetting kSettings[] = {
    {"Colors", "BackGround", Kind::Colour, S::BackGround, RGB(0, 0, 0)},
    {"Colors", "ElementBrush", Kind::Colour, S::ElementBrush, RGB(0, 0, 255)},
    {"Colors", "ElementPen", Kind::Colour, S::ElementPen, RGB(255, 255, 255)},
    {"Colors", "NodeBrush", Kind::Colour, S::NodeBrush, RGB(255, 255, 255)},
    {"Colors", "NodePen", Kind::Colour, S::NodePen, RGB(255, 255, 255)},
    {"Colors", "Supports", Kind::Colour, S::Supports, RGB(255, 0, 0)},
    {"Colors", "PunctualLoad", Kind::Colour, S::PunctualLoad, RGB(255, 0, 0)},
    {"Colors", "DistrLoad", Kind::Colour, S::DistrLoad, RGB(0, 255, 0)},
    {"Colors", "DistrLoadTan", Kind::Colour, S::DistrLoadTan, RGB(128, 0, 128)},
    {"Colors", "WeightLoad", Kind::Colour, S::WeightLoad, RGB(255, 0, 0)},
    {"Colors", "Text", Kind::Colour, S::Text, RGB(255, 255, 255)},
    {"Colors", "Grid", Kind::Colour, S::Grid, RGB(255, 255, 255)},
    {"Colors", "Axes", Kind::Colour, S::Axes, RGB(255, 0, 0)},
    {"Font", "", Kind::Font},
    {"Draw", "NodeNumbers", Kind::Switch, S::NodeNumbers, 1},
    {"Draw", "Nodes", Kind::Switch, S::Nodes, 1},
    {"Draw", "WeightLoad", Kind::Switch, S::WeightLoadSwitch, 1},
    {"Draw", "ElementsNumbers", Kind::Switch, S::ElementsNumbers, 1},
    {"Draw", "Boundary", Kind::Switch, S::Boundary, 1},
    {"Draw", "PunctualLoad", Kind::Switch, S::PunctualLoadSwitch, 1},
    {"Draw", "SideLoad", Kind::Switch, S::SideLoad, 1},
    {"Draw", "ColorMaterial", Kind::Switch, S::ColorMaterial, 0},
    {"Draw", "DrawCurves", Kind::Switch, S::DrawCurves, 0},
    {"Settings", "PathExamples", Kind::Text, 0, 0, &S::m_ExamplesFolder},
    {"Biblioteca", "Element", Kind::ElementType, 0, 0, &S::m_ElementType, "TRI3"},
};
// Has to be compared as text before any parsing: ParseColourText would mask each -1 to 255 and
// turn the marker into white.
constexpr const char* kSystemColourText = "-1,-1,-1";

const StoredSetting& Row(Kind kind, int index) {
    for (const StoredSetting& row : kSettings)
        if (row.kind == kind && row.index == index)
            return row;
    // An index without a row gets the background's row, so callers use the reference unchecked:
    // ColourName(99) gives "BackGround".
    return kSettings[0];
}

// Gives the form that ParseColourText reads back, so a default goes through the same parsing as a
// stored text: RGB(128, 0, 128) becomes "128,0,128".
std::string ColourText(COLORREF colour) {
    return std::to_string(GetRValue(colour)) + "," + std::to_string(GetGValue(colour)) + "," +
           std::to_string(GetBValue(colour));
}

void LoadRow(CPreQuorlSettings& s, const StoredSetting& row, const platform::SettingsStore& store,
             COLORREF windowColour) {
    const size_t at = static_cast<size_t>(row.index);
    switch (row.kind) {
        case Kind::Colour: {
            const bool background = row.index == S::BackGround;
            const std::string text = store.GetString(
                row.Name(), background ? std::string(kSystemColourText) : ColourText(row.byDefault));
            // Only the background knows the marker, and only in this exact spelling; a missing
            // background gets it as its default and so ends as windowColour too.
            s.m_Colours[at] = background && text == kSystemColourText ? windowColour : ParseColourText(text);
            break;
        }
        case Kind::Switch:
            // The stored number is kept as it is, not reduced to 0 or 1; On takes anything but 0
            // as set.
            s.m_Switches[at] = store.GetInt(row.Name(), static_cast<int>(row.byDefault));
            break;
        case Kind::Font:
            // The font takes several values, so the row's group serves as their prefix and its key
            // is not used.
            s.m_Font = platform::ReadFontDescription(store, std::string(row.group) + "\\", S::DefaultFont(),
                                                     platform::FontClipPrecision::NotStored);
            break;
        case Kind::Text:
        case Kind::ElementType:
            s.*row.text = store.GetString(row.Name(), row.textDefault);
            break;
    }
}

void SaveRow(const CPreQuorlSettings& s, const StoredSetting& row, platform::SettingsStore& store) {
    const size_t at = static_cast<size_t>(row.index);
    switch (row.kind) {
        case Kind::Colour: {
            CTaggedString text;
            // The colour in use is written, not the marker: after a save, a background that came
            // from the window colour is fixed and no longer follows the system.
            const COLORREF colour = s.m_Colours[at];
            text.AppendFormat("%d,%d,%d", GetRValue(colour), GetGValue(colour), GetBValue(colour));
            store.SetString(row.Name(), text.Text());
            break;
        }
        case Kind::Switch:
            store.SetInt(row.Name(), s.m_Switches[at]);
            break;
        case Kind::Font:
            platform::WriteFontDescription(store, std::string(row.group) + "\\", s.m_Font,
                                           platform::FontClipPrecision::NotStored);
            break;
        case Kind::Text:
        case Kind::ElementType:
            store.SetString(row.Name(), (s.*row.text).Text());
            break;
    }
}

}  // namespace

const char* CPreQuorlSettings::ColourName(int colour) { return Row(Kind::Colour, colour).key; }
const char* CPreQuorlSettings::SwitchName(int drawSwitch) { return Row(Kind::Switch, drawSwitch).key; }

COLORREF CPreQuorlSettings::FirstStartBackground(COLORREF windowColour) {
    // The default text, grid, nodes and element borders are white: on a light window colour they
    // would not show, nor would the grid the clicks snap to. Luma, 0..255.
    const int luma =
        (299 * GetRValue(windowColour) + 587 * GetGValue(windowColour) + 114 * GetBValue(windowColour)) /
        1000;
    // The weights add up to 1000, so a grey keeps its own level: RGB(240, 240, 240) has luma 240
    // and gives black, while RGB(30, 30, 30) has 30 and is kept.
    return luma < kLightWindow ? windowColour : RGB(0, 0, 0);
}

COLORREF CPreQuorlSettings::DefaultColour(int colour, COLORREF windowColour) {
    return colour == BackGround ? windowColour : Row(Kind::Colour, colour).byDefault;
}

FontDescription CPreQuorlSettings::DefaultFont() {
    FontDescription font;
    font.faceName = "Arial";
    font.height = 14;
    font.width = 6;
    return font;
}

// The font row matches none of the branches, its text being null, so m_Font is set in the
// initialiser list. Until Load runs, the background is white, passed here as the window colour.
CPreQuorlSettings::CPreQuorlSettings() : m_Font(DefaultFont()) {
    for (const StoredSetting& row : kSettings) {
        if (row.kind == Kind::Colour)
            m_Colours[static_cast<size_t>(row.index)] = DefaultColour(row.index, RGB(255, 255, 255));
        else if (row.kind == Kind::Switch)
            m_Switches[static_cast<size_t>(row.index)] = static_cast<int>(row.byDefault);
        else if (row.text)
            this->*row.text = row.textDefault;
    }
}

COLORREF ParseColourText(const std::string& text) {
    const CTaggedString colour(text);
    const char* delimiters = " \n\t,";
    // The mask wraps instead of clamping: "300,0,0" gives a red of 44.
    return RGB(colour.GetTokenInt(1, delimiters) & 0xFF, colour.GetTokenInt(2, delimiters) & 0xFF,
               colour.GetTokenInt(3, delimiters) & 0xFF);
}

int LabelOffset(const FontDescription& font) {
    // Magnitudes, because a font height may be negative. The default 14 by 6 gives k = 7 and an
    // offset of 10; a height of -24 gives k = 12 and an offset of 15.
    const int size = std::max(std::abs(font.height), std::abs(font.width));
    const int k = (size + 1) / 2;
    return k < 10 ? 10 : k + 3;
}

void CPreQuorlSettings::Load(const platform::SettingsStore& store, COLORREF windowColour) {
    // On a first start (no colour stored at all) the colours drawn on the background are the white
    // defaults, and the background is chosen against them; once any colour has been stored, every
    // colour is what the store says.
    bool anyColour = false;
    // One stored colour is enough: with only "Colors\Grid" present, the missing background becomes
    // windowColour itself, even a light one.
    for (const StoredSetting& row : kSettings)
        anyColour = anyColour || (row.kind == Kind::Colour && store.Contains(row.Name()));
    for (const StoredSetting& row : kSettings)
        if (row.kind != Kind::ElementType)
            LoadRow(*this, row, store, anyColour ? windowColour : FirstStartBackground(windowColour));
}

void CPreQuorlSettings::Save(platform::SettingsStore& store) const {
    for (const StoredSetting& row : kSettings)
        if (row.kind != Kind::ElementType)
            SaveRow(*this, row, store);
}

void CPreQuorlSettings::LoadElementType(const platform::SettingsStore& store) {
    // The window colour matters to colour rows only, so 0 will do.
    LoadRow(*this, Row(Kind::ElementType, 0), store, 0);
}

void CPreQuorlSettings::SaveElementType(platform::SettingsStore& store) const {
    SaveRow(*this, Row(Kind::ElementType, 0), store);
}
