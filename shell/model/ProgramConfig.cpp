/*
 * Moves the program's settings between the members of CProgramConfig and the settings store, and
 * gives single values a registry-like access by key path and value name. One table,
 * StoredSettings, lists each stored member with its name, type and rules; Load, Save, SetDefaults,
 * LoadResolucio and ReadMxpValues all walk it, so a new setting needs one new entry there. The
 * ReadString, ReadDword and font methods go another way: KeyPathOf builds a key path and StoreName
 * turns it into a store name. The store must be installed in platform::Settings before either way
 * is used, and must stay so until the last saving object is gone.
 */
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
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/MessageBox.h"
#include "platform/Settings.h"
#include "platform/qt/FontSettings.h"

namespace {

constexpr unsigned kRegistryPathString = 372;
constexpr unsigned kMxpCmdLineString = 367;
constexpr unsigned kMxpCmdLinePostString = 370;
// The text of string 372, for a program run without its string table.
constexpr const char* kProgramKey = "Software\\Vorna\\TK-Quorl";

// The sizes are compared first because std::equal reads as many characters of b as a has. The
// casts matter: tolower is undefined for a negative char, which a non-ASCII byte can be.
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
    // Closing backslashes are dropped so that a key compares equal with or without them. The
    // program's key itself gives the bare value name; its subkey Fonts\Nodes with value FaceName
    // gives Fonts\Nodes\FaceName.
    std::string key = keyPath;
    while (!key.empty() && key.back() == '\\') key.pop_back();
    const std::string root = ProgramKey();
    if (EqualsNoCase(key, root))
        return valueName;
    // The backslash right after the root is required, so a key that merely begins with the same
    // letters, such as the root followed by 2, is not taken for a subkey. The size test comes
    // first: it keeps the index valid and demands at least one character after the separator.
    if (key.size() > root.size() + 1 && key[root.size()] == '\\' &&
        EqualsNoCase(key.substr(0, root.size()), root))
        return key.substr(root.size() + 1) + "\\" + valueName;
    return std::nullopt;
}

// The beginning of the store names of a font's values, from the key path and value name of its face
// name; none for a key outside the store.
std::optional<std::string> FontPrefix(const CTaggedString& keyPath, const CTaggedString& faceName) {
    // Cuts the value name off the end of the full name and keeps the separator:
    // Fonts\Nodes\FaceName leaves Fonts\Nodes\, to which the names of the font's other values are
    // added.
    std::optional<std::string> name = StoreName(keyPath.Text(), faceName.Text());
    if (name)
        name->resize(name->size() - faceName.Text().size());
    return name;
}

// The environment comes first, USER before LOGNAME, and a variable that is set but empty is passed
// over. The user database is asked only then; if it has no entry either, the name is empty.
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

// SetDefaults leaves the value as it is.
constexpr bool kKept = true;

// One stored setting: its subkey (empty: the program's own key) and value name, the member, and
// whether SetDefaults leaves it as it is (its default is its value in the class). Loading and saving
// both walk the one table, so a value is kept exactly when it is listed. A value that is missing from
// the store loads as 0 or an empty text, whatever its default; the normal form of an int applies both
// ways; an empty text loads as its string-table text (textDefault) when it has one; a font without a
// face name in the store is left as it is.
struct TipSwitch {
    // Position in MessagesArray. C++ has no member pointer to a single array element, so the
    // switches need an alternative of their own in the variant.
    size_t index;
};
using Member = std::variant<int CProgramConfig::*, COLORREF CProgramConfig::*,
                            CTaggedString CProgramConfig::*, FontDescription CProgramConfig::*, TipSwitch>;
struct StoredSetting {
    // A font entry fills only the group, which becomes the prefix of its values; its key stays
    // empty.
    std::string group;
    std::string key;
    Member member;
    bool kept = false;
    // Null when any int is acceptable as it is.
    int (*normal)(int) = nullptr;
    // String-table number, 0 for none.
    unsigned textDefault = 0;
    bool mxp = false;  // one of the values ReadMxpValues reads again

    std::string Name() const { return group.empty() ? key : group + "\\" + key; }
};

// The table is built at the first call and shared by all later ones; it is the same for every
// CProgramConfig, since it holds member pointers and not addresses within an object.
const std::vector<StoredSetting>& StoredSettings() {
    static const std::vector<StoredSetting> table = [] {
        using C = CProgramConfig;
        // The values after the member are, in order, kept, normal, textDefault and mxp. An entry
        // that needs a later one must spell out those before it, hence the false, nullptr and 0
        // fillers.
        std::vector<StoredSetting> t = {
            {"", "Resolucio", &C::Resolucio, false, NormalResolucio},
            {"", "FlagOpenSession", &C::FlagOpenSession},
            {"", "Messages", &C::Messages, false, NormalMessages},
            {"", "DrawNosNodes", &C::DrawNosNodes},
            {"", "DrawNosElem", &C::DrawNosElem},
            {"", "DrawShowNodes", &C::DrawShowNodes},
            {"", "DrawForcesPunt", &C::DrawForcesPunt},
            {"", "DrawForcesCostat", &C::DrawForcesCostat},
            {"", "DrawForcesPes", &C::DrawForcesPes},
            {"", "DrawRecolcaments", &C::DrawRecolcaments},
            {"", "DrawCostatsCorbs", &C::DrawCostatsCorbs},
            {"", "Background", &C::Background},
            {"", "ElemBrush", &C::ElemBrush},
            {"", "ElemPen", &C::ElemPen},
            {"", "NodeBrush", &C::NodeBrush},
            {"", "NodePen", &C::NodePen},
            {"", "Supports", &C::Supports},
            {"", "PunctualLoad", &C::PunctualLoad},
            {"", "DistrLoad", &C::DistrLoad},
            {"", "DistrLoadTan", &C::DistrLoadTan},
            {"", "WeightLoad", &C::WeightLoad},
            {"", "TextElem", &C::TextElem},
            {"", "TextNodes", &C::TextNodes},
            {"", "TextDBNodesLocal", &C::TextDBNodesLocal},
            {"", "TextDBNodesGlobal", &C::TextDBNodesGlobal},
            {"", "DBElemPen", &C::DBElemPen},
            {"", "DBBackGround", &C::DBBackGround},
            {"", "DBShapeFuncBrush", &C::DBShapeFuncBrush},
            {"", "DBShapeFuncPen", &C::DBShapeFuncPen},
            {"", "MTNonZero", &C::MTNonZero},
            {"", "DBAssOldNonZero", &C::DBAssOldNonZero},
            {"", "DBAssOldZero", &C::DBAssOldZero},
            {"", "DBAssNonZero", &C::DBAssNonZero},
            {"", "DBAssZero", &C::DBAssZero},
            {"", "DBReaction", &C::DBReaction},
            {"Fonts\\Elements", "", &C::FontElements},
            {"Fonts\\Nodes", "", &C::FontNodes},
            {"", "PathExamples", &C::PathExamples, kKept},
            {"", "PreProceso", &C::PreProceso, kKept},
            {"", "PostProceso", &C::PostProceso, kKept},
            {"", "IgnoraInterfaceMXP", &C::IgnoraInterfaceMXP, kKept},
            {"", "MXPInstalled", &C::MXPInstalled},
            {"", "UsesMXP", &C::UsesMXP, false, nullptr, 0, true},
            {"", "UsesMXPPost", &C::UsesMXPPost, false, nullptr, 0, true},
            {"", "MxpPath", &C::MxpPath, kKept, nullptr, 0, true},
            {"", "MxpCmdLine", &C::MxpCmdLine, kKept, nullptr, kMxpCmdLineString, true},
            {"", "MxpCmdLinePost", &C::MxpCmdLinePost, kKept, nullptr, kMxpCmdLinePostString, true},
        };
        // Each switch is stored under its own number, for example MessagesArray\3 for element 3,
        // so reordering the array would give stored values to the wrong switches.
        for (size_t k = 0; k < CProgramConfig::kTipCount; ++k)
            t.push_back({"MessagesArray", std::to_string(k), TipSwitch{k}});
        return t;
    }();
    return table;
}

// An int value that is there reads the same whatever the fallback; a missing one gives the fallback.
bool HasInt(const platform::SettingsStore& store, const std::string& name) {
    return store.GetInt(name, 0) == store.GetInt(name, 1);
}

void LoadValue(CProgramConfig& config, const platform::SettingsStore& store, const StoredSetting& s) {
    const std::string name = s.Name();
    // The lambda is compiled once for each alternative of the variant, and if constexpr drops the
    // branches that would not compile for that type. A new member type therefore needs its own
    // branch here, in Save and, unless it is a plain member pointer, in SetDefaults.
    std::visit(
        [&](auto member) {
            using M = decltype(member);
            if constexpr (std::is_same_v<M, int CProgramConfig::*>) {
                const int value = store.GetInt(name, 0);
                config.*member = s.normal ? s.normal(value) : value;
            } else if constexpr (std::is_same_v<M, COLORREF CProgramConfig::*>) {
                // Colours are kept in the store as int; Save makes the opposite cast.
                config.*member = static_cast<COLORREF>(store.GetInt(name, 0));
            } else if constexpr (std::is_same_v<M, CTaggedString CProgramConfig::*>) {
                config.*member = CTaggedString(store.GetString(name, std::string()));
                if ((config.*member).IsEmpty() && s.textDefault != 0)
                    config.*member = CTaggedString(s.textDefault);
            } else if constexpr (std::is_same_v<M, FontDescription CProgramConfig::*>) {
                // Every field that is missing is 0, not the present font's.
                const std::string prefix = s.group + "\\";
                // The face name serves as the sign that a font was stored at all.
                if (!store.GetString(prefix + "FaceName", std::string()).empty())
                    config.*member = platform::ReadFontDescription(store, prefix, FontDescription{});
            } else {
                config.MessagesArray[member.index] = store.GetInt(name, 0);
            }
        },
        s.member);
}

}  // namespace

// --- The user's settings section ---------------------------------------------------------------

CTaggedString ReadUserRegString(const CTaggedString& keyPath, const CTaggedString& valueName) {
    const auto name = StoreName(keyPath, valueName);
    if (!name)
        return CTaggedString();
    return CTaggedString(platform::Settings().GetString(*name, std::string()));
}

// found is only ever set to true, so the caller must set it to false beforehand. It is what tells
// a stored 0 from a missing value, as both return 0.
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
    // The value was stored through a cast to int, and this cast restores it: 4294967295 is stored
    // as -1 and comes back as 4294967295.
    return static_cast<std::uint32_t>(value);
}

// The result is true even for a key outside the program's own, where nothing is stored.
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

// For a directory, X_OK asks for the right to enter it, so one that exists but is closed to the
// user counts as absent. The error_code form keeps is_directory from throwing.
bool DirectoryExists(const CTaggedString& path) {
    if (path.IsEmpty())
        return false;
    std::error_code error;
    return std::filesystem::is_directory(path.Text(), error) && access(path.c_str(), X_OK) == 0;
}

// Anything that exists and is not a directory counts, and a symbolic link is judged by its target.
bool FileExists(const CTaggedString& path) {
    if (path.IsEmpty())
        return false;
    std::error_code error;
    const auto status = std::filesystem::status(path.Text(), error);
    return !error && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

// --- CProgramConfig ------------------------------------------------------------------------------

CProgramConfig::CProgramConfig() : UserName(LogonUserName()) {}

// Used for the temporary object in SetDefaults. It must not save when it goes, or its defaults
// would overwrite the user's stored settings.
CProgramConfig::CProgramConfig(DefaultsOnly) : m_bSavedAtEnd(false) {}

// Saving here goes through platform::Settings, so the object has to be destroyed while the store
// is still installed.
CProgramConfig::~CProgramConfig() {
    if (m_bSavedAtEnd)
        Exchange(0);
}

COLORREF CProgramConfig::SystemWindowColour() {
    // The palette belongs to a GUI application. Without an application object, or with a console
    // one only, the cast gives null and white is used.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return FromQColor(QGuiApplication::palette().color(QPalette::Active, QPalette::Base));
    return RGB(255, 255, 255);
}

FontDescription CProgramConfig::DefaultFont() {
    FontDescription font;
    font.faceName = "Arial";
    font.height = 14;
    font.width = 6;
    return font;
}

// Copies the listed members from a fresh object, so the defaults are written down only in the
// class. Members outside the table, such as UserName and RegistryPath, keep their values, and the
// store is not touched until the next save.
void CProgramConfig::SetDefaults() {
    const CProgramConfig defaults(kDefaultsOnly);
    for (const StoredSetting& s : StoredSettings()) {
        if (s.kept)
            continue;
        std::visit(
            [&](auto member) {
                if constexpr (std::is_same_v<decltype(member), TipSwitch>)
                    MessagesArray[member.index] = defaults.MessagesArray[member.index];
                else
                    this->*member = defaults.*member;
            },
            s.member);
    }
}

void CProgramConfig::Load(const platform::SettingsStore& store) {
    // A store without Background has never been written: the defaults stand.
    if (!HasInt(store, "Background"))
        return;
    for (const StoredSetting& s : StoredSettings()) LoadValue(*this, store, s);
}

// The normal form is applied to the written value only: a Messages of 5 is stored as 1 while the
// member stays 5.
void CProgramConfig::Save(platform::SettingsStore& store) const {
    for (const StoredSetting& s : StoredSettings()) {
        const std::string name = s.Name();
        std::visit(
            [&](auto member) {
                using M = decltype(member);
                if constexpr (std::is_same_v<M, int CProgramConfig::*>)
                    store.SetInt(name, s.normal ? s.normal(this->*member) : this->*member);
                else if constexpr (std::is_same_v<M, COLORREF CProgramConfig::*>)
                    store.SetInt(name, static_cast<int>(this->*member));
                else if constexpr (std::is_same_v<M, CTaggedString CProgramConfig::*>)
                    store.SetString(name, (this->*member).Text());
                else if constexpr (std::is_same_v<M, FontDescription CProgramConfig::*>)
                    platform::WriteFontDescription(store, s.group + "\\", this->*member);
                else
                    store.SetInt(name, MessagesArray[member.index]);
            },
            s.member);
    }
}

// Reads this one setting without loading the others or changing any member. Going through the
// table keeps its name and normal form the same as in a full load; a missing value gives 0.
int CProgramConfig::LoadResolucio(const platform::SettingsStore& store) {
    for (const StoredSetting& s : StoredSettings())
        if (std::get_if<int CProgramConfig::*>(&s.member) &&
            *std::get_if<int CProgramConfig::*>(&s.member) == &CProgramConfig::Resolucio)
            return s.normal(store.GetInt(s.Name(), 0));
    return 0;
}

// Nonzero loads, 0 saves. RegistryPath is filled in at the first use and a path already set is
// kept.
void CProgramConfig::Exchange(int load) {
    if (RegistryPath.IsEmpty())
        RegistryPath = ProgramKey();
    if (load)
        Load(platform::Settings());
    else
        Save(platform::Settings());
}

// Unlike Load, this does not look for Background first. With a store never written, the two
// switches become 0, the path empty, and the command lines take their string-table texts.
void CProgramConfig::ReadMxpValues() {
    for (const StoredSetting& s : StoredSettings())
        if (s.mxp)
            LoadValue(*this, platform::Settings(), s);
}

// The store's setters give no result to pass on, so true says only that the values were handed
// over.
bool CProgramConfig::Save() {
    Exchange(0);
    return true;
}

// The section is put directly before FaceName and so must bring its own closing backslash, as in
// Fonts\Nodes\. Without a stored face name the font passed in stays as it was.
void CProgramConfig::ReadFont(FontDescription& font, const CTaggedString& section) {
    if (ReadString(section.Text() + "FaceName").IsEmpty())
        return;
    CTaggedString valueName;
    const CTaggedString keyPath = KeyPathOf(section.Text() + "FaceName", valueName);
    // Every field that is missing is 0, not the present font's.
    if (const auto prefix = FontPrefix(keyPath, valueName))
        font = platform::ReadFontDescription(platform::Settings(), *prefix, FontDescription{});
}

// Builds the same prefix as ReadFont, so what is written here is found again there. If
// RegistryPath lies outside the program's key there is no prefix and nothing is written.
void CProgramConfig::WriteFont(const FontDescription& font, const CTaggedString& section) {
    CTaggedString valueName;
    const CTaggedString keyPath = KeyPathOf(section.Text() + "FaceName", valueName);
    if (const auto prefix = FontPrefix(keyPath, valueName))
        platform::WriteFontDescription(platform::Settings(), *prefix, font);
}

// Splits a name into the key path it returns and the value name it leaves in valueName. A name
// without a subkey belongs to RegistryPath itself. StoreName later accepts the path only at or
// below the program's key, so a RegistryPath set to anything else makes reads come back empty or
// 0.
CTaggedString CProgramConfig::KeyPathOf(const CTaggedString& name, CTaggedString& valueName) {
    if (RegistryPath.IsEmpty())
        RegistryPath = ProgramKey();
    const auto [subkey, value] = platform::SplitValueName(name.Text());
    valueName = value;
    return subkey.empty() ? RegistryPath : CTaggedString(RegistryPath.Text() + "\\" + subkey);
}

// An empty result can mean a missing value, a stored empty text or a key outside the store.
CTaggedString CProgramConfig::ReadString(const CTaggedString& name) {
    CTaggedString valueName;
    const CTaggedString keyPath = KeyPathOf(name, valueName);
    return ReadUserRegString(keyPath, valueName);
}

// found follows the rule of ReadUserRegDword and may be null when the caller does not care.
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
