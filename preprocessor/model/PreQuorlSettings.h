#pragma once
// CPreQuorlSettings: every setting of PreQuorl: thirteen colours, the text font, nine drawing
// switches, the current element type and the examples folder. The application owns the one record,
// loads it at start-up and saves it at exit (nothing is written in between); the model's drawing and
// the windows read it through the application's record, never from the store.
//
// Stored in the settings key "Vorna\TK-Quorl preproceso": "Colors\<name>" as texts "r,g,b" ("-1,-1,-1"
// for the background: the system's window colour; on a first start black where that is light), "Font\<field>"
// as numbers and "Font\FaceName" as a text, "Draw\<switch>" as numbers, "Settings\PathExamples" and
// "Biblioteca\Element" as texts.
#include <array>
#include <string>

#include "core/TaggedString.h"
#include "platform/DrawTypes.h"
#include "platform/Settings.h"
#include "platform/qt/DrawContext.h"

class CPreQuorlSettings {
public:
    // Colours, in the order of their values.
    enum Colour {
        BackGround,
        ElementBrush,
        ElementPen,
        NodeBrush,
        NodePen,
        Supports,
        PunctualLoad,
        DistrLoad,
        DistrLoadTan,
        WeightLoad,
        Text,
        Grid,
        Axes,
        kColourCount
    };
    // Drawing switches, in the order of their values.
    enum Switch {
        NodeNumbers,
        Nodes,
        WeightLoadSwitch,
        ElementsNumbers,
        Boundary,
        PunctualLoadSwitch,
        SideLoad,
        ColorMaterial,
        DrawCurves,
        kSwitchCount
    };

    static const char* ColourName(int colour);
    static const char* SwitchName(int drawSwitch);
    // The default of a colour; the background's is the system's window colour, given by the caller.
    static COLORREF DefaultColour(int colour, COLORREF windowColour);
    // The background of a first start (no colour stored): the system's window colour when it is dark
    // (luma below kLightWindow), else black, so that the default colours drawn on it show.
    static COLORREF FirstStartBackground(COLORREF windowColour);
    static constexpr int kLightWindow = 96;
    // "Arial", height 14, width 6, every other field 0.
    static FontDescription DefaultFont();

    CPreQuorlSettings();
    // Every member, so that a round trip can compare whole records.
    bool operator==(const CPreQuorlSettings&) const = default;

    // Every value of the table but "Biblioteca\Element", with its default when missing.
    void Load(const platform::SettingsStore& store, COLORREF windowColour);
    // Every value of the table but "Biblioteca\Element"; colours as "%d,%d,%d".
    void Save(platform::SettingsStore& store) const;
    void LoadElementType(const platform::SettingsStore& store);
    void SaveElementType(platform::SettingsStore& store) const;

    COLORREF Colour(int colour) const { return m_Colours[static_cast<size_t>(colour)]; }
    bool On(int drawSwitch) const { return m_Switches[static_cast<size_t>(drawSwitch)] != 0; }

    std::array<COLORREF, kColourCount> m_Colours{};
    FontDescription m_Font;
    std::array<int, kSwitchCount> m_Switches{};
    CTaggedString m_ElementType;
    CTaggedString m_ExamplesFolder;
};

// A colour text of the settings: tokens 1 to 3 as decimal integers (a missing or non-numeric token
// gives 0), the low eight bits of each.
COLORREF ParseColourText(const std::string& text);
// The offset of a node's label from the text font: (max(|height|, |width|) + 1) / 2, 10 when that
// is below 10, else that plus 3.
int LabelOffset(const FontDescription& font);
