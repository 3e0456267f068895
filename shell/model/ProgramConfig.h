#pragma once
// CProgramConfig: every setting of Quorl that the user can change, held in memory by the application
// object (its member Config) and kept in the program's settings key "Software\Vorna\TK-Quorl" through
// the settings service (platform/Settings.h). Other code reads a setting through the application
// object and knows it by the value name it is stored under (Resolucio, DrawNosElem, Background ...);
// code that cannot reach the application (the core's element drawing, the tip dialog) reads the same
// value names from the settings service, so what is saved here is what they see.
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

class CProgramConfig {
public:
    static constexpr int kTipCount = 20;  // MessagesArray: element k switches the tip 2000 + k

    // UserName from the logon name, the texts empty, ConfigReady, MXPInstalled and
    // IgnoraInterfaceMXP 0, then the defaults (SetDefaults). Nothing is read from the store.
    CProgramConfig();
    // Saves every setting (Exchange with save).
    virtual ~CProgramConfig();
    CProgramConfig(const CProgramConfig&) = delete;
    CProgramConfig& operator=(const CProgramConfig&) = delete;

    // The defaults of everything but UserName, RegistryPath, PathExamples, ConfigReady,
    // IgnoraInterfaceMXP and the five program texts, which keep their values.
    void SetDefaults();
    // The default of one colour setting (Background: the system's window colour).
    static COLORREF DefaultColour(COLORREF CProgramConfig::*setting);
    // load nonzero: reads all settings, unless the store has no Background, in which case nothing
    // changes (a fresh installation runs on the defaults). load 0: writes all settings.
    void Exchange(int load);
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

    // --- The settings, in declaration order. Value names are the member names. ------------------
    CTaggedString UserName;  // never stored
    int Resolucio;           // 0 example (guided), 1 exercise
    int Messages;            // tips: 0 never, 1 by MessagesArray, 2 always
    std::array<int, kTipCount> MessagesArray;
    int FlagOpenSession;         // 1: no welcome dialog at start-up
    CTaggedString RegistryPath;  // never stored; filled at the first access to the store
    CTaggedString PathExamples;  // examples folder
    int ConfigReady;             // never stored; set by the first-run check
    int MXPInstalled;
    int UsesMXP;
    int UsesMXPPost;
    int IgnoraInterfaceMXP;
    int DrawNosNodes;
    int DrawNosElem;
    int DrawShowNodes;
    int DrawForcesPunt;
    int DrawForcesCostat;
    int DrawForcesPes;
    int DrawRecolcaments;
    int DrawCostatsCorbs;
    COLORREF Background;
    COLORREF ElemBrush;
    COLORREF ElemPen;
    COLORREF NodeBrush;
    COLORREF NodePen;
    COLORREF Supports;
    COLORREF PunctualLoad;
    COLORREF DistrLoad;
    COLORREF DistrLoadTan;
    COLORREF WeightLoad;
    COLORREF TextElem;
    COLORREF TextNodes;
    // Kept and stored, read by nothing.
    COLORREF TextDBNodesLocal;
    COLORREF TextDBNodesGlobal;
    COLORREF DBElemPen;
    COLORREF DBBackGround;
    COLORREF DBShapeFuncBrush;
    COLORREF DBShapeFuncPen;
    COLORREF MTNonZero;
    COLORREF DBAssOldNonZero;
    COLORREF DBAssOldZero;
    COLORREF DBAssNonZero;
    COLORREF DBAssZero;
    COLORREF DBReaction;
    FontDescription FontElements;  // subkey "Fonts\Elements"
    FontDescription FontNodes;     // subkey "Fonts\Nodes"
    CTaggedString PreProceso;      // full path of the own preprocessor
    CTaggedString PostProceso;     // full path of the own postprocessor
    CTaggedString MxpPath;
    CTaggedString MxpCmdLine;      // MXP as preprocessor
    CTaggedString MxpCmdLinePost;  // MXP as postprocessor; "$FILENAME$" stands for the mesh file

private:
    // The store path of a value name: RegistryPath (filled on first use) and the name's subkey.
    CTaggedString KeyPathOf(const CTaggedString& name, CTaggedString& valueName);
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
