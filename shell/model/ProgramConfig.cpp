#include "shell/model/ProgramConfig.h"

#include <pwd.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "platform/MessageBox.h"
#include "platform/Settings.h"
#include "platform/qt/FontSettings.h"

namespace {

constexpr unsigned kRegistryPathString = 372;
constexpr unsigned kMxpCmdLineString = 367;
constexpr unsigned kMxpCmdLinePostString = 370;
// The text of string 372, for a program run without its string table.
constexpr const char* kProgramKey = "Software\\Vorna\\TK-Quorl";

bool EqualsNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string ProgramKey() {
    const CTaggedString fromTable(kRegistryPathString);
    return fromTable.IsEmpty() ? std::string(kProgramKey) : fromTable.Text();
}

// The store name of a value of a key below the user's section: the store holds the program's key
// only, so other keys have none.
std::optional<std::string> StoreName(const std::string& keyPath, const std::string& valueName) {
    std::string key = keyPath;
    while (!key.empty() && key.back() == '\\') key.pop_back();
    const std::string root = ProgramKey();
    if (EqualsNoCase(key, root))
        return valueName;
    if (key.size() > root.size() + 1 && key[root.size()] == '\\' &&
        EqualsNoCase(key.substr(0, root.size()), root))
        return key.substr(root.size() + 1) + "\\" + valueName;
    return std::nullopt;
}

// The system's window colour: the background of text and list windows, white in the usual schemes.
COLORREF SystemWindowColour() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return FromQColor(QGuiApplication::palette().color(QPalette::Active, QPalette::Base));
    return RGB(255, 255, 255);
}

// The beginning of the store names of a font's values, from the key path and value name of its face
// name; none for a key outside the store.
std::optional<std::string> FontPrefix(const CTaggedString& keyPath, const CTaggedString& faceName) {
    std::optional<std::string> name = StoreName(keyPath.Text(), faceName.Text());
    if (name)
        name->resize(name->size() - faceName.Text().size());
    return name;
}

CTaggedString LogonUserName() {
    for (const char* variable : {"USER", "LOGNAME"}) {
        const char* value = std::getenv(variable);
        if (value && *value)
            return CTaggedString(value);
    }
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_name)
        return CTaggedString(entry->pw_name);
    return CTaggedString();
}

// Resolucio is exercise mode only when it is 1; Messages keeps 0 and 2 and makes every other value 1.
int NormalResolucio(int value) { return value == 1 ? 1 : 0; }
int NormalMessages(int value) { return value == 0 || value == 2 ? value : 1; }

CTaggedString TipSwitchName(int k) { return CTaggedString("MessagesArray\\" + std::to_string(k)); }

// The drawing switches and the colours in the order they are loaded and saved.
struct IntSetting {
    const char* name;
    int CProgramConfig::*member;
};
struct ColourSetting {
    const char* name;
    COLORREF CProgramConfig::*member;
    COLORREF byDefault;  // Background's default is the system's and is set apart
};

constexpr IntSetting kDrawSwitches[] = {
    {"DrawNosNodes", &CProgramConfig::DrawNosNodes},
    {"DrawNosElem", &CProgramConfig::DrawNosElem},
    {"DrawShowNodes", &CProgramConfig::DrawShowNodes},
    {"DrawForcesPunt", &CProgramConfig::DrawForcesPunt},
    {"DrawForcesCostat", &CProgramConfig::DrawForcesCostat},
    {"DrawForcesPes", &CProgramConfig::DrawForcesPes},
    {"DrawRecolcaments", &CProgramConfig::DrawRecolcaments},
    {"DrawCostatsCorbs", &CProgramConfig::DrawCostatsCorbs},
};

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr ColourSetting kColours[] = {
    {"Background", &CProgramConfig::Background, RGB(255, 255, 255)},
    {"ElemBrush", &CProgramConfig::ElemBrush, RGB(0, 0, 255)},
    {"ElemPen", &CProgramConfig::ElemPen, RGB(255, 255, 255)},
    {"NodeBrush", &CProgramConfig::NodeBrush, RGB(255, 255, 255)},
    {"NodePen", &CProgramConfig::NodePen, RGB(255, 255, 255)},
    {"Supports", &CProgramConfig::Supports, RGB(255, 0, 0)},
    {"PunctualLoad", &CProgramConfig::PunctualLoad, RGB(255, 0, 0)},
    {"DistrLoad", &CProgramConfig::DistrLoad, RGB(0, 255, 0)},
    {"DistrLoadTan", &CProgramConfig::DistrLoadTan, RGB(128, 0, 128)},
    {"WeightLoad", &CProgramConfig::WeightLoad, RGB(255, 0, 0)},
    {"TextElem", &CProgramConfig::TextElem, kBlack},
    {"TextNodes", &CProgramConfig::TextNodes, kBlack},
    {"TextDBNodesLocal", &CProgramConfig::TextDBNodesLocal, kBlack},
    {"TextDBNodesGlobal", &CProgramConfig::TextDBNodesGlobal, kBlack},
    {"DBElemPen", &CProgramConfig::DBElemPen, kBlack},
    {"DBBackGround", &CProgramConfig::DBBackGround, kBlack},
    {"DBShapeFuncBrush", &CProgramConfig::DBShapeFuncBrush, kBlack},
    {"DBShapeFuncPen", &CProgramConfig::DBShapeFuncPen, kBlack},
    {"MTNonZero", &CProgramConfig::MTNonZero, kBlack},
    {"DBAssOldNonZero", &CProgramConfig::DBAssOldNonZero, kBlack},
    {"DBAssOldZero", &CProgramConfig::DBAssOldZero, kBlack},
    {"DBAssNonZero", &CProgramConfig::DBAssNonZero, kBlack},
    {"DBAssZero", &CProgramConfig::DBAssZero, kBlack},
    {"DBReaction", &CProgramConfig::DBReaction, kBlack},
};

FontDescription DefaultFont() {
    FontDescription font;
    font.faceName = "Arial";
    font.height = 14;
    font.width = 6;
    return font;
}

}  // namespace

// --- The user's settings section ---------------------------------------------------------------

CTaggedString ReadUserRegString(const CTaggedString& keyPath, const CTaggedString& valueName) {
    const auto name = StoreName(keyPath, valueName);
    if (!name)
        return CTaggedString();
    return CTaggedString(platform::Settings().GetString(*name, std::string()));
}

std::uint32_t ReadUserRegDword(const CTaggedString& keyPath, const CTaggedString& valueName, bool* found) {
    const auto name = StoreName(keyPath, valueName);
    if (!name)
        return 0;
    // A value that is there reads the same whatever the fallback; a missing one gives the fallback.
    const platform::SettingsStore& store = platform::Settings();
    const int value = store.GetInt(*name, 0);
    if (value != store.GetInt(*name, 1))
        return 0;
    if (found)
        *found = true;
    return static_cast<std::uint32_t>(value);
}

bool WriteUserRegString(const CTaggedString& keyPath, const CTaggedString& valueName,
                        const CTaggedString& text) {
    if (const auto name = StoreName(keyPath, valueName))
        platform::Settings().SetString(*name, text.Text());
    return true;
}

bool WriteUserRegDword(const CTaggedString& keyPath, const CTaggedString& valueName, std::uint32_t value) {
    if (const auto name = StoreName(keyPath, valueName))
        platform::Settings().SetInt(*name, static_cast<int>(value));
    return true;
}

bool DirectoryExists(const CTaggedString& path) {
    if (path.IsEmpty())
        return false;
    std::error_code error;
    return std::filesystem::is_directory(path.Text(), error) && access(path.c_str(), X_OK) == 0;
}

bool FileExists(const CTaggedString& path) {
    if (path.IsEmpty())
        return false;
    std::error_code error;
    const auto status = std::filesystem::status(path.Text(), error);
    return !error && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

// --- CProgramConfig ------------------------------------------------------------------------------

CProgramConfig::CProgramConfig()
    : UserName(LogonUserName()),
      Resolucio(0),
      Messages(1),
      MessagesArray{},
      FlagOpenSession(0),
      ConfigReady(0),
      MXPInstalled(0),
      UsesMXP(0),
      UsesMXPPost(0),
      IgnoraInterfaceMXP(0) {
    SetDefaults();
}

CProgramConfig::~CProgramConfig() { Exchange(0); }

COLORREF CProgramConfig::DefaultColour(COLORREF CProgramConfig::*setting) {
    if (setting == &CProgramConfig::Background)
        return SystemWindowColour();
    for (const ColourSetting& c : kColours)
        if (c.member == setting)
            return c.byDefault;
    return kBlack;
}

void CProgramConfig::SetDefaults() {
    FlagOpenSession = 0;
    Resolucio = 0;
    Messages = 1;
    MessagesArray.fill(1);
    for (const IntSetting& s : kDrawSwitches) this->*s.member = 1;
    DrawCostatsCorbs = 0;
    for (const ColourSetting& c : kColours) this->*c.member = c.byDefault;
    Background = SystemWindowColour();
    FontElements = DefaultFont();
    FontNodes = DefaultFont();
    MXPInstalled = 0;
    UsesMXP = 0;
    UsesMXPPost = 0;
}

void CProgramConfig::Exchange(int load) {
    if (load) {
        bool found = false;
        ReadDword("Background", &found);
        if (!found)
            return;
        Resolucio = NormalResolucio(static_cast<int>(ReadDword("Resolucio")));
        FlagOpenSession = static_cast<int>(ReadDword("FlagOpenSession"));
        Messages = NormalMessages(static_cast<int>(ReadDword("Messages")));
        for (const IntSetting& s : kDrawSwitches) this->*s.member = static_cast<int>(ReadDword(s.name));
        for (const ColourSetting& c : kColours) this->*c.member = ReadDword(c.name);
        for (int k = 0; k < kTipCount; ++k)
            MessagesArray[static_cast<size_t>(k)] = static_cast<int>(ReadDword(TipSwitchName(k)));
        ReadFont(FontElements, "Fonts\\Elements\\");
        ReadFont(FontNodes, "Fonts\\Nodes\\");
        PathExamples = ReadString("PathExamples");
        PreProceso = ReadString("PreProceso");
        PostProceso = ReadString("PostProceso");
        IgnoraInterfaceMXP = static_cast<int>(ReadDword("IgnoraInterfaceMXP"));
        MXPInstalled = static_cast<int>(ReadDword("MXPInstalled"));
        ReadMxpValues();
        return;
    }
    WriteDword("Resolucio", static_cast<std::uint32_t>(NormalResolucio(Resolucio)));
    WriteDword("FlagOpenSession", static_cast<std::uint32_t>(FlagOpenSession));
    WriteDword("Messages", static_cast<std::uint32_t>(NormalMessages(Messages)));
    for (const IntSetting& s : kDrawSwitches) WriteDword(s.name, static_cast<std::uint32_t>(this->*s.member));
    for (const ColourSetting& c : kColours) WriteDword(c.name, this->*c.member);
    for (int k = 0; k < kTipCount; ++k)
        WriteDword(TipSwitchName(k), static_cast<std::uint32_t>(MessagesArray[static_cast<size_t>(k)]));
    WriteFont(FontElements, "Fonts\\Elements\\");
    WriteFont(FontNodes, "Fonts\\Nodes\\");
    WriteString("PathExamples", PathExamples);
    WriteString("PreProceso", PreProceso);
    WriteString("PostProceso", PostProceso);
    WriteDword("MXPInstalled", static_cast<std::uint32_t>(MXPInstalled));
    WriteDword("UsesMXP", static_cast<std::uint32_t>(UsesMXP));
    WriteDword("UsesMXPPost", static_cast<std::uint32_t>(UsesMXPPost));
    WriteDword("IgnoraInterfaceMXP", static_cast<std::uint32_t>(IgnoraInterfaceMXP));
    WriteString("MxpPath", MxpPath);
    WriteString("MxpCmdLine", MxpCmdLine);
    WriteString("MxpCmdLinePost", MxpCmdLinePost);
}

void CProgramConfig::ReadMxpValues() {
    UsesMXP = static_cast<int>(ReadDword("UsesMXP"));
    UsesMXPPost = static_cast<int>(ReadDword("UsesMXPPost"));
    MxpPath = ReadString("MxpPath");
    MxpCmdLine = ReadString("MxpCmdLine");
    MxpCmdLinePost = ReadString("MxpCmdLinePost");
    if (MxpCmdLine.IsEmpty())
        MxpCmdLine = CTaggedString(kMxpCmdLineString);
    if (MxpCmdLinePost.IsEmpty())
        MxpCmdLinePost = CTaggedString(kMxpCmdLinePostString);
}

bool CProgramConfig::Save() {
    Exchange(0);
    return true;
}

void CProgramConfig::ReadFont(FontDescription& font, const CTaggedString& section) {
    if (ReadString(section.Text() + "FaceName").IsEmpty())
        return;
    CTaggedString valueName;
    const CTaggedString keyPath = KeyPathOf(section.Text() + "FaceName", valueName);
    // Every field that is missing is 0, not the present font's.
    if (const auto prefix = FontPrefix(keyPath, valueName))
        font = platform::ReadFontDescription(platform::Settings(), *prefix, FontDescription{});
}

void CProgramConfig::WriteFont(const FontDescription& font, const CTaggedString& section) {
    CTaggedString valueName;
    const CTaggedString keyPath = KeyPathOf(section.Text() + "FaceName", valueName);
    if (const auto prefix = FontPrefix(keyPath, valueName))
        platform::WriteFontDescription(platform::Settings(), *prefix, font);
}

CTaggedString CProgramConfig::KeyPathOf(const CTaggedString& name, CTaggedString& valueName) {
    if (RegistryPath.IsEmpty())
        RegistryPath = ProgramKey();
    const auto [subkey, value] = platform::SplitValueName(name.Text());
    valueName = value;
    return subkey.empty() ? RegistryPath : CTaggedString(RegistryPath.Text() + "\\" + subkey);
}

CTaggedString CProgramConfig::ReadString(const CTaggedString& name) {
    CTaggedString valueName;
    const CTaggedString keyPath = KeyPathOf(name, valueName);
    return ReadUserRegString(keyPath, valueName);
}

std::uint32_t CProgramConfig::ReadDword(const CTaggedString& name, bool* found) {
    CTaggedString valueName;
    const CTaggedString keyPath = KeyPathOf(name, valueName);
    return ReadUserRegDword(keyPath, valueName, found);
}

void CProgramConfig::WriteString(const CTaggedString& name, const CTaggedString& text) {
    CTaggedString valueName;
    const CTaggedString keyPath = KeyPathOf(name, valueName);
    WriteUserRegString(keyPath, valueName, text);
}

void CProgramConfig::WriteDword(const CTaggedString& name, std::uint32_t value) {
    CTaggedString valueName;
    const CTaggedString keyPath = KeyPathOf(name, valueName);
    WriteUserRegDword(keyPath, valueName, value);
}
