#pragma once
// CProgramConfig: every setting of Quorl that the user can change, held in memory by the application
// object (its member Config) and kept in the program's settings key "Software\Vorna\TK-Quorl" through
// the settings service (platform/Settings.h). Other code reads a setting through the application
// object (the mesh view, the tip dialog, the configuration sheet ...), never from the store, but for
// the session's mode where no application runs (a dialog tested alone), read through LoadResolucio
// (shell/model/SessionMode.h), and the first-run steps (shell/ui/FirstRun.cpp), which read and write
// Version and the MXP values by name (ReadString, ReadDword, WriteString, WriteDword).
//
// Storage: a value name whose text holds backslashes names a subkey (the part before the last
// backslash) and a value in it: element 7 of MessagesArray is the value "7" of the subkey
// "MessagesArray". Integers and colours are stored as DWORDs (a colour is a COLORREF, red in the low
// byte), texts as strings, a font as the fourteen fields of its description in its own subkey.
// Errors are silent: a value that is missing or unreadable reads as 0 or an empty text.
//
// The settings service must outlive the object: the destructor saves once more, as the program does
// when it exits.
#include <array>
#include <cstdint>

#include "core/TaggedString.h"
#include "platform/DrawTypes.h"
#include "platform/qt/DrawContext.h"

namespace platform {
class SettingsStore;
}

class CProgramConfig {
public:
    static constexpr int kTipCount = 20;  // MessagesArray: element k switches the tip 2000 + k

    // UserName from the logon name, every other member at its value below, which is its default (what a
    // first start runs on). Nothing is read from the store.
    CProgramConfig();
    // Saves every setting (Exchange with save).
    virtual ~CProgramConfig();
    CProgramConfig(const CProgramConfig&) = delete;
    CProgramConfig& operator=(const CProgramConfig&) = delete;
    // Every member, so that a round trip can compare whole records.
    bool operator==(const CProgramConfig&) const = default;

    // The defaults of everything but UserName, RegistryPath, PathExamples, ConfigReady,
    // IgnoraInterfaceMXP and the five program texts, which keep their values.
    void SetDefaults();
    // The default of one setting: its value below (Background: the system's window colour now).
    template <class T>
    static T Default(T CProgramConfig::*setting) {
        return CProgramConfig(kDefaultsOnly).*setting;
    }
    // Reads every setting from the store, unless it has no Background, in which case nothing changes
    // (a fresh installation runs on the defaults); a value that is missing reads as 0 or an empty
    // text. Save writes every setting. Both walk the one table of stored settings.
    void Load(const platform::SettingsStore& store);
    void Save(platform::SettingsStore& store) const;
    // Load (load nonzero) or Save with the program's store.
    void Exchange(int load);
    // The stored Resolucio alone, read as Load reads it (exercise only when it is 1).
    static int LoadResolucio(const platform::SettingsStore& store);
    // Writes all settings; always true.
    bool Save();

    // A font's description from the subkey section (a name ending in a backslash, "Fonts\Nodes\").
    // A missing or empty face name leaves the font as it is; the face name keeps at most 31
    // characters, as the description's field holds.
    void ReadFont(FontDescription& font, const CTaggedString& section);
    void WriteFont(const FontDescription& font, const CTaggedString& section);

    // One value of the settings key by its value name (see above). ReadString gives an empty text
    // when the value is missing; ReadDword gives 0 and sets *found to true only when the value was read.
    CTaggedString ReadString(const CTaggedString& name);
    std::uint32_t ReadDword(const CTaggedString& name, bool* found = nullptr);
    void WriteString(const CTaggedString& name, const CTaggedString& text);
    void WriteDword(const CTaggedString& name, std::uint32_t value);

    // Reads UsesMXP, UsesMXPPost, MxpPath and the two MXP command lines (the defaults for empty ones).
    void ReadMxpValues();

    // --- The settings, in declaration order, each at its default. Value names are the member names.
    CTaggedString UserName;  // never stored
    int Resolucio = 0;       // 0 example (guided), 1 exercise
    int Messages = 1;        // tips: 0 never, 1 by MessagesArray, 2 always
    std::array<int, kTipCount> MessagesArray = EveryTipShown();
    int FlagOpenSession = 0;     // 1: no welcome dialog at start-up
    CTaggedString RegistryPath;  // never stored; filled at the first access to the store
    CTaggedString PathExamples;  // examples folder
    int ConfigReady = 0;         // never stored; set by the first-run check
    int MXPInstalled = 0;
    int UsesMXP = 0;
    int UsesMXPPost = 0;
    int IgnoraInterfaceMXP = 0;
    int DrawNosNodes = 1;
    int DrawNosElem = 1;
    int DrawShowNodes = 1;
    int DrawForcesPunt = 1;
    int DrawForcesCostat = 1;
    int DrawForcesPes = 1;
    int DrawRecolcaments = 1;
    int DrawCostatsCorbs = 0;
    COLORREF Background = SystemWindowColour();
    COLORREF ElemBrush = RGB(0, 0, 255);
    COLORREF ElemPen = RGB(255, 255, 255);
    COLORREF NodeBrush = RGB(255, 255, 255);
    COLORREF NodePen = RGB(255, 255, 255);
    COLORREF Supports = RGB(255, 0, 0);
    COLORREF PunctualLoad = RGB(255, 0, 0);
    COLORREF DistrLoad = RGB(0, 255, 0);
    COLORREF DistrLoadTan = RGB(128, 0, 128);
    COLORREF WeightLoad = RGB(255, 0, 0);
    COLORREF TextElem = RGB(0, 0, 0);
    COLORREF TextNodes = RGB(0, 0, 0);
    // Kept and stored, read by nothing.
    COLORREF TextDBNodesLocal = RGB(0, 0, 0);
    COLORREF TextDBNodesGlobal = RGB(0, 0, 0);
    COLORREF DBElemPen = RGB(0, 0, 0);
    COLORREF DBBackGround = RGB(0, 0, 0);
    COLORREF DBShapeFuncBrush = RGB(0, 0, 0);
    COLORREF DBShapeFuncPen = RGB(0, 0, 0);
    COLORREF MTNonZero = RGB(0, 0, 0);
    COLORREF DBAssOldNonZero = RGB(0, 0, 0);
    COLORREF DBAssOldZero = RGB(0, 0, 0);
    COLORREF DBAssNonZero = RGB(0, 0, 0);
    COLORREF DBAssZero = RGB(0, 0, 0);
    COLORREF DBReaction = RGB(0, 0, 0);
    FontDescription FontElements = DefaultFont();  // subkey "Fonts\Elements"
    FontDescription FontNodes = DefaultFont();     // subkey "Fonts\Nodes"
    CTaggedString PreProceso;                      // full path of the own preprocessor
    CTaggedString PostProceso;                     // full path of the own postprocessor
    CTaggedString MxpPath;
    CTaggedString MxpCmdLine;      // MXP as preprocessor
    CTaggedString MxpCmdLinePost;  // MXP as postprocessor; "$FILENAME$" stands for the mesh file

private:
    // A record of the defaults alone, which SetDefaults and Default copy from: no logon name, and
    // nothing saved when it goes.
    enum DefaultsOnly { kDefaultsOnly };
    explicit CProgramConfig(DefaultsOnly);

    // The system's window colour: the background of text and list windows, white in the usual schemes.
    static COLORREF SystemWindowColour();
    // Every tip still shown.
    static constexpr std::array<int, kTipCount> EveryTipShown() {
        std::array<int, kTipCount> tips{};
        tips.fill(1);
        return tips;
    }
    // "Arial", height 14, width 6, every other field 0.
    static FontDescription DefaultFont();

    // The store path of a value name: RegistryPath (filled on first use) and the name's subkey.
    CTaggedString KeyPathOf(const CTaggedString& name, CTaggedString& valueName);

    bool m_bSavedAtEnd = true;
};

// --- The user's settings section ("HKEY_CURRENT_USER") --------------------------------------------
// A key path is below the user's section, as "Software\Vorna\TK-Quorl\Fonts\Nodes". The settings
// service holds the program's own key, "Software\Vorna\TK-Quorl" (case does not matter); a key
// outside it reads as missing and is not written. Texts are read whole, whatever their length.

CTaggedString ReadUserRegString(const CTaggedString& keyPath, const CTaggedString& valueName);
// The value, or 0 when it is missing; *found becomes true only when it was read.
std::uint32_t ReadUserRegDword(const CTaggedString& keyPath, const CTaggedString& valueName,
                               bool* found = nullptr);
// Both always return true: errors are silent.
bool WriteUserRegString(const CTaggedString& keyPath, const CTaggedString& valueName,
                        const CTaggedString& text);
bool WriteUserRegDword(const CTaggedString& keyPath, const CTaggedString& valueName, std::uint32_t value);

// True when the path is a folder the program could make its working folder (it exists and may be
// entered). The working folder is not touched.
bool DirectoryExists(const CTaggedString& path);
// True when the path names an existing file (a folder is not a file).
bool FileExists(const CTaggedString& path);
