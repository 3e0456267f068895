// Program settings: defaults, the value names and subkeys they are stored under, how loading reads
// and normalises them, the round trip through the Qt store, the installer's read-only values and
// the folder and file tests.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPalette>
#include <QSettings>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/qt/ClassesRoot.h"
#include "platform/qt/QtSettingsStore.h"
#include "platform/testing/GuiTest.h"
#include "shell/model/ProgramConfig.h"
#include "shell/ui/FirstRun.h"

namespace {

// Pairs a setting's name with a pointer to member, so one loop can set or compare the field in
// whichever CProgramConfig it is given through config.*m.member. The name labels failures and also
// picks out the drawing switches by their "Draw" prefix.
struct IntMember {
    const char* name;
    int CProgramConfig::*member;
};
struct ColourMember {
    const char* name;
    COLORREF CProgramConfig::*member;
};
struct TextMember {
    const char* name;
    CTaggedString CProgramConfig::*member;
};

// Every stored integer but MessagesArray (which has its own subkey) and MXPInstalled (which loading
// takes from the MXP decision).
const IntMember kInts[] = {
    {"Resolucio", &CProgramConfig::Resolucio},
    {"Messages", &CProgramConfig::Messages},
    {"FlagOpenSession", &CProgramConfig::FlagOpenSession},
    {"UsesMXP", &CProgramConfig::UsesMXP},
    {"UsesMXPPost", &CProgramConfig::UsesMXPPost},
    {"DrawNosNodes", &CProgramConfig::DrawNosNodes},
    {"DrawNosElem", &CProgramConfig::DrawNosElem},
    {"DrawShowNodes", &CProgramConfig::DrawShowNodes},
    {"DrawForcesPunt", &CProgramConfig::DrawForcesPunt},
    {"DrawForcesCostat", &CProgramConfig::DrawForcesCostat},
    {"DrawForcesPes", &CProgramConfig::DrawForcesPes},
    {"DrawRecolcaments", &CProgramConfig::DrawRecolcaments},
    {"DrawCostatsCorbs", &CProgramConfig::DrawCostatsCorbs},
};

// Order matters here. FillDistinct builds each colour from its position, the save test expects
// fixed results for the second and twenty-fourth rows, and the defaults test takes the rows from
// index 10 (TextElem) on as black. Inserting or moving a row means updating those tests.
const ColourMember kColourMembers[] = {
    {"Background", &CProgramConfig::Background},
    {"ElemBrush", &CProgramConfig::ElemBrush},
    {"ElemPen", &CProgramConfig::ElemPen},
    {"NodeBrush", &CProgramConfig::NodeBrush},
    {"NodePen", &CProgramConfig::NodePen},
    {"Supports", &CProgramConfig::Supports},
    {"PunctualLoad", &CProgramConfig::PunctualLoad},
    {"DistrLoad", &CProgramConfig::DistrLoad},
    {"DistrLoadTan", &CProgramConfig::DistrLoadTan},
    {"WeightLoad", &CProgramConfig::WeightLoad},
    {"TextElem", &CProgramConfig::TextElem},
    {"TextNodes", &CProgramConfig::TextNodes},
    {"TextDBNodesLocal", &CProgramConfig::TextDBNodesLocal},
    {"TextDBNodesGlobal", &CProgramConfig::TextDBNodesGlobal},
    {"DBElemPen", &CProgramConfig::DBElemPen},
    {"DBBackGround", &CProgramConfig::DBBackGround},
    {"DBShapeFuncBrush", &CProgramConfig::DBShapeFuncBrush},
    {"DBShapeFuncPen", &CProgramConfig::DBShapeFuncPen},
    {"MTNonZero", &CProgramConfig::MTNonZero},
    {"DBAssOldNonZero", &CProgramConfig::DBAssOldNonZero},
    {"DBAssOldZero", &CProgramConfig::DBAssOldZero},
    {"DBAssNonZero", &CProgramConfig::DBAssNonZero},
    {"DBAssZero", &CProgramConfig::DBAssZero},
    {"DBReaction", &CProgramConfig::DBReaction},
};

// FillDistinct derives each text from the name in its row, and the SetDefaults test rebuilds the
// same text to check it, so the two stay in step when a row is added.
const TextMember kTexts[] = {
    {"PathExamples", &CProgramConfig::PathExamples}, {"PreProceso", &CProgramConfig::PreProceso},
    {"PostProceso", &CProgramConfig::PostProceso},   {"MxpPath", &CProgramConfig::MxpPath},
    {"MxpCmdLine", &CProgramConfig::MxpCmdLine},     {"MxpCmdLinePost", &CProgramConfig::MxpCmdLinePost},
};

// Distinct non-default values in every stored setting, so that a swapped or missing name shows.
void FillDistinct(CProgramConfig& config) {
    config.Resolucio = 1;
    config.Messages = 2;
    config.FlagOpenSession = 1;
    config.UsesMXP = 1;
    config.UsesMXPPost = 1;
    // MXPInstalled and IgnoraInterfaceMXP are set by hand because kInts has no row for them.
    config.MXPInstalled = 1;
    config.IgnoraInterfaceMXP = 1;
    int next = 0;
    // rfind with start position 0 is a starts-with test. The drawing switches alternate in table
    // order: DrawNosNodes gets 0, DrawNosElem 1, DrawShowNodes 0, and so on to DrawForcesPes 1 and
    // DrawRecolcaments 0. Later tests expect exactly these values, so reordering kInts changes
    // them.
    for (const IntMember& m : kInts)
        if (std::string(m.name).rfind("Draw", 0) == 0)
            config.*m.member = (next++ % 2 == 0) ? 0 : 1;
    // Its default is 0, unlike the other drawing switches, so 1 is the value that shows a lost
    // setting, whatever place its row has in the table.
    config.DrawCostatsCorbs = 1;
    int seed = 1;
    for (const ColourMember& m : kColourMembers) {
        // The three components differ, so a swapped byte shows as well as a swapped name. The
        // second row, ElemBrush, gets RGB(2, 4, 6) and the last, DBReaction, RGB(24, 48, 72), well
        // within a byte.
        config.*m.member = RGB(seed, 2 * seed, 3 * seed);
        ++seed;
    }
    // Tips whose index is a multiple of 3 are off and the rest on: 9 and 12 give 0, 7 and 13 give
    // 1.
    for (int k = 0; k < CProgramConfig::kTipCount; ++k)
        config.MessagesArray[static_cast<size_t>(k)] = k % 3 == 0 ? 0 : 1;
    for (const TextMember& m : kTexts) config.*m.member = std::string("/opt/tk/") + m.name;
    // The fields follow the order height, width, escapement, orientation, weight, italic,
    // underline, strikeOut, charSet, outPrecision, clipPrecision, quality, pitchAndFamily. The two
    // fonts have opposite italic, underline and strikeOut values, and one height is negative, so a
    // mixed-up font or a lost sign is noticed.
    config.FontElements = {"DejaVu Sans", -13, 7, 900, 450, 700, 1, 1, 0, 186, 3, 2, 5, 34};
    config.FontNodes = {"Courier", 16, 0, 0, 0, 400, 0, 0, 1, 0, 0, 0, 0, 49};
}

// Compares the settings that should survive a save and a load, and names the setting in
// table-driven failures. IgnoraInterfaceMXP, UserName and ConfigReady are not compared, so a test
// that cares about them must check them itself.
void ExpectSameSettings(const CProgramConfig& a, const CProgramConfig& b) {
    for (const IntMember& m : kInts) EXPECT_EQ(a.*m.member, b.*m.member) << m.name;
    for (const ColourMember& m : kColourMembers) EXPECT_EQ(a.*m.member, b.*m.member) << m.name;
    for (const TextMember& m : kTexts) EXPECT_EQ((a.*m.member).Text(), (b.*m.member).Text()) << m.name;
    EXPECT_EQ(a.MessagesArray, b.MessagesArray);
    EXPECT_EQ(a.MXPInstalled, b.MXPInstalled);
    // Going through a pointer to member applies the same checks to both fonts. The numeric fields
    // are compared as one array, so a single mismatch prints the whole description.
    for (FontDescription CProgramConfig::*font :
         {&CProgramConfig::FontElements, &CProgramConfig::FontNodes}) {
        const FontDescription& x = a.*font;
        const FontDescription& y = b.*font;
        EXPECT_EQ(x.faceName, y.faceName);
        EXPECT_EQ((std::array{x.height, x.width, x.escapement, x.orientation, x.weight, x.italic, x.underline,
                              x.strikeOut, x.charSet, x.outPrecision, x.clipPrecision, x.quality,
                              x.pitchAndFamily}),
                  (std::array{y.height, y.width, y.escapement, y.orientation, y.weight, y.italic, y.underline,
                              y.strikeOut, y.charSet, y.outPrecision, y.clipPrecision, y.quality,
                              y.pitchAndFamily}));
    }
}

using ProgramConfigTest = guitest::GuiTest;

// The presence of Background decides whether stored values are read at all. Here it is missing, so
// the stored Resolucio of 1 and the stored folder must both be passed over in favour of the
// defaults.
TEST_F(ProgramConfigTest, FirstStartRunsOnTheDefaultsAndReadsNothingElse) {
    settings.SetInt("Resolucio", 1);  // without Background the installation counts as not configured
    settings.SetString("PathExamples", "/datos");
    CProgramConfig config;
    // An argument of 1 makes Exchange load from the current settings store into the record.
    config.Exchange(1);

    EXPECT_EQ(config.Resolucio, 0);
    EXPECT_EQ(config.Messages, 1);
    EXPECT_EQ(config.FlagOpenSession, 0);
    EXPECT_TRUE(config.PathExamples.IsEmpty());
    EXPECT_EQ(config.ConfigReady, 0);
    EXPECT_EQ(config.MXPInstalled + config.UsesMXP + config.UsesMXPPost + config.IgnoraInterfaceMXP, 0);
    for (int on : config.MessagesArray) EXPECT_EQ(on, 1);
    for (const IntMember& m : kInts) {
        if (std::string(m.name).rfind("Draw", 0) == 0) {
            // The drawing switches start on, except DrawCostatsCorbs, which starts off.
            EXPECT_EQ(config.*m.member, std::string(m.name) == "DrawCostatsCorbs" ? 0 : 1) << m.name;
        }
    }

    // Blue elements with white borders on the system's window colour; supports and point fluxes red.
    EXPECT_EQ(config.Background,
              FromQColor(QGuiApplication::palette().color(QPalette::Active, QPalette::Base)));
    EXPECT_EQ(config.ElemBrush, RGB(0, 0, 255));
    EXPECT_EQ(config.ElemPen, RGB(255, 255, 255));
    EXPECT_EQ(config.NodeBrush, RGB(255, 255, 255));
    EXPECT_EQ(config.NodePen, RGB(255, 255, 255));
    EXPECT_EQ(config.Supports, RGB(255, 0, 0));
    EXPECT_EQ(config.PunctualLoad, RGB(255, 0, 0));
    EXPECT_EQ(config.DistrLoad, RGB(0, 255, 0));
    EXPECT_EQ(config.DistrLoadTan, RGB(128, 0, 128));
    EXPECT_EQ(config.WeightLoad, RGB(255, 0, 0));
    // Index 10 is TextElem, the first row after the ten colours checked one by one above. From
    // there to the end of the table the default is black.
    for (size_t i = 10; i < std::size(kColourMembers); ++i)
        EXPECT_EQ(config.*kColourMembers[i].member, RGB(0, 0, 0)) << kColourMembers[i].name;
    for (const FontDescription* font : {&config.FontElements, &config.FontNodes}) {
        EXPECT_EQ(font->faceName, "Arial");
        EXPECT_EQ(font->height, 14);
        EXPECT_EQ(font->width, 6);
        EXPECT_EQ(font->weight + font->italic + font->charSet + font->pitchAndFamily, 0);
    }
    // This has to run while config is still alive, because its destructor saves.
    EXPECT_FALSE(settings.Contains("Background")) << "loading never writes";
}

// Starts from a record with its stored settings filled in, so a field that SetDefaults resets can
// be told from one it leaves alone. The MXP flags go back to 0, while IgnoraInterfaceMXP keeps its
// 1.
TEST_F(ProgramConfigTest, SetDefaultsKeepsTheFoldersTheProgramPathsAndTheFirstRunState) {
    CProgramConfig config;
    FillDistinct(config);
    // FillDistinct does not touch ConfigReady, so it is set here to show that SetDefaults
    // preserves it.
    config.ConfigReady = 1;
    config.SetDefaults();
    EXPECT_EQ(config.Resolucio, 0);
    EXPECT_EQ(config.ElemBrush, RGB(0, 0, 255));
    EXPECT_EQ(config.FontNodes.faceName, "Arial");
    EXPECT_EQ(config.MXPInstalled + config.UsesMXP + config.UsesMXPPost, 0);
    EXPECT_EQ(config.ConfigReady, 1);
    EXPECT_EQ(config.IgnoraInterfaceMXP, 1);
    for (const TextMember& m : kTexts) EXPECT_EQ((config.*m.member).Text(), std::string("/opt/tk/") + m.name);
}

// Every value under its own name, as users' stored settings hold them, and the subkeys of the tip
// switches and fonts.
TEST_F(ProgramConfigTest, SavesEveryValueUnderItsOwnName) {
    {
        CProgramConfig config;
        FillDistinct(config);
        // Given a value so that its absence from the store further down means it was left out, not
        // that it was empty.
        config.UserName = "alumna-de-prueba";
        ASSERT_TRUE(config.Save());
        // Emptying the store throws away the explicit save just made, so the checks after this
        // block see only what the destructor wrote.
        settings = platform::MemorySettings();
        // The destructor saves once more, as the program does when it exits.
    }
    // The fallback of -1 is not a value FillDistinct uses for these settings, so a missing name
    // cannot pass as a stored one.
    EXPECT_EQ(settings.GetInt("Resolucio", -1), 1);
    EXPECT_EQ(settings.GetInt("Messages", -1), 2);
    EXPECT_EQ(settings.GetInt("DrawNosNodes", -1), 0);
    EXPECT_EQ(settings.GetInt("DrawNosElem", -1), 1);
    EXPECT_EQ(settings.GetInt("DrawForcesPes", -1), 1);
    EXPECT_EQ(settings.GetInt("DrawCostatsCorbs", -1), 1);
    EXPECT_EQ(settings.GetInt("MXPInstalled", -1), 1);
    EXPECT_EQ(settings.GetInt("IgnoraInterfaceMXP", -1), 1);
    // The expected colours follow from the table positions: ElemBrush is row 2 and DBReaction row
    // 24, each giving RGB(n, 2n, 3n).
    EXPECT_EQ(settings.GetInt("ElemBrush", -1), static_cast<int>(RGB(2, 4, 6)));
    EXPECT_EQ(settings.GetInt("DBReaction", -1), static_cast<int>(RGB(24, 48, 72)));
    EXPECT_EQ(settings.GetInt("MessagesArray\\12", -1), 0);  // 12 is a multiple of 3
    EXPECT_EQ(settings.GetInt("MessagesArray\\13", -1), 1);
    EXPECT_FALSE(settings.Contains("MessagesArray\\20"));
    EXPECT_EQ(settings.GetString("Fonts\\Elements\\FaceName", ""), "DejaVu Sans");
    EXPECT_EQ(settings.GetInt("Fonts\\Elements\\Height", 0), -13);  // a LONG keeps its sign
    EXPECT_EQ(settings.GetInt("Fonts\\Elements\\CharSet", 0), 186);
    EXPECT_EQ(settings.GetInt("Fonts\\Nodes\\PitchAndFamily", 0), 49);
    EXPECT_EQ(settings.GetString("MxpCmdLinePost", ""), "/opt/tk/MxpCmdLinePost");
    for (const char* never : {"UserName", "RegistryPath", "ConfigReady", "Version"})
        EXPECT_FALSE(settings.Contains(never)) << never;
}

// One stored number is used for both modes, since they treat it differently: 2 loads as Resolucio
// 0 but stays 2 in Messages, and 5 becomes 0 and 1.
struct NormalCase {
    int stored;
    int resolucio;  // as loaded
    int messages;   // as loaded, and as saved back
};

// Resolucio is exercise mode only when it is 1; Messages keeps 0 and 2 and takes every other as 1.
const NormalCase kNormal[] = {{0, 0, 0}, {1, 1, 1}, {2, 0, 2}, {5, 0, 1}, {-1, 0, 1}};

TEST_F(ProgramConfigTest, LoadingAndSavingNormaliseTheModes) {
    for (const NormalCase& c : kNormal) {
        // Only the presence of Background matters, so 0 (black) is enough for the record to count
        // as configured and for the two modes to be read.
        settings.SetInt("Background", 0);
        settings.SetInt("Resolucio", c.stored);
        settings.SetInt("Messages", c.stored);
        CProgramConfig config;
        config.Exchange(1);
        EXPECT_EQ(config.Resolucio, c.resolucio) << c.stored;
        EXPECT_EQ(config.Messages, c.messages) << c.stored;

        // Puts the raw number back into the record, bypassing the normalising done on loading, so
        // that the checks below show Save normalising by itself. For 5, the store must end up with
        // Resolucio 0 and Messages 1.
        config.Resolucio = c.stored;
        config.Messages = c.stored;
        config.Save();
        // The fallback is -9 because -1 is itself one of the stored cases.
        EXPECT_EQ(settings.GetInt("Resolucio", -9), c.resolucio) << c.stored;
        EXPECT_EQ(settings.GetInt("Messages", -9), c.messages) << c.stored;
    }
}

// Once Background exists, a missing number is read as 0 and does not fall back to its default:
// ElemBrush becomes black instead of blue and DrawNosElem 0 instead of 1. The MXP command line is
// different, as an empty one is replaced by its default while a filled one is kept.
TEST_F(ProgramConfigTest, MissingValuesReadAsZeroAndEmptyCommandLinesAsTheDefaults) {
    settings.SetInt("Background", static_cast<int>(RGB(10, 20, 30)));
    settings.SetString("MxpCmdLine", "");
    settings.SetString("MxpCmdLinePost", "-e post $FILENAME$");
    CProgramConfig config;
    config.Exchange(1);
    EXPECT_EQ(config.Background, RGB(10, 20, 30));
    EXPECT_EQ(config.ElemBrush, RGB(0, 0, 0));
    EXPECT_EQ(config.DrawNosElem, 0);
    EXPECT_EQ(config.MessagesArray[7], 0);
    EXPECT_EQ(config.Messages, 0);  // missing reads as 0, which is a valid mode
    EXPECT_EQ(config.MxpCmdLine, "-p TKQuorl");
    EXPECT_EQ(config.MxpCmdLinePost, "-e post $FILENAME$");
    EXPECT_EQ(config.FontNodes.faceName, "Arial") << "a font without a face name is left as it was";
}

// Writes font fields one at a time under a test subkey and reads them back. The prefix passed to
// ReadFont must end in a backslash, as the field names are joined straight to it.
TEST_F(ProgramConfigTest, ReadFontTakesTheStoredFieldsAsTheDescriptionHoldsThem) {
    CProgramConfig config;
    const std::string forty(40, 'F');
    // Face names are held to 31 characters, the room a Windows LOGFONT leaves before its
    // terminating null, so 40 letters lose the last 9.
    config.WriteString("Fonts\\Test\\FaceName", forty);
    // The value is stored as an unsigned 32-bit number, and reading must turn it back into -20 and
    // not into a large positive height.
    config.WriteDword("Fonts\\Test\\Height", static_cast<std::uint32_t>(-20));
    config.WriteDword("Fonts\\Test\\Italic", 0x1FF);  // a byte field takes the low 8 bits
    config.WriteDword("Fonts\\Test\\Weight", 700);
    // The font starts with a width of 6 and no Width is stored, so a result of 0 shows that the
    // old field was overwritten.
    FontDescription font{"Arial", 14, 6};
    config.ReadFont(font, "Fonts\\Test\\");
    EXPECT_EQ(font.faceName, forty.substr(0, 31));
    EXPECT_EQ(font.height, -20);
    EXPECT_EQ(font.italic, 0xFF);
    EXPECT_EQ(font.weight, 700);
    EXPECT_EQ(font.width, 0) << "missing fields are 0, not the old font's";

    // Cut by characters, not bytes: 40 two-byte letters keep 31 whole letters.
    std::string enye;
    for (int i = 0; i < 40; ++i) enye += "\xC3\x91";
    config.WriteString("Fonts\\Test\\FaceName", enye);
    config.ReadFont(font, "Fonts\\Test\\");
    // 31 letters of two bytes make 62 bytes. A cut at 31 bytes would keep 15 letters and half of
    // the sixteenth, which is not valid UTF-8.
    EXPECT_EQ(font.faceName, enye.substr(0, 62));

    // An empty face name makes ReadFont leave the whole font alone. Height is still stored as -20
    // from above, yet the font keeps its 9.
    config.WriteString("Fonts\\Test\\FaceName", "");
    FontDescription kept{"Courier", 9};
    config.ReadFont(kept, "Fonts\\Test\\");
    EXPECT_EQ(kept.faceName, "Courier");
    EXPECT_EQ(kept.height, 9);
}

// The registry-style functions accept a full key path, but only the program's own key and its
// subkeys lead to the settings store. Elsewhere a write still reports success and stores nothing,
// and a read comes back empty.
TEST_F(ProgramConfigTest, RegistryFunctionsReachOnlyTheProgramsKey) {
    const CTaggedString key = "Software\\Vorna\\TK-Quorl";
    bool found = false;
    EXPECT_EQ(ReadUserRegDword(key, "Nada", &found), 0u);
    EXPECT_FALSE(found);
    // The flag is raised on a hit and not lowered on a miss, so a caller has to set it to false
    // before each read whose result it wants to know.
    found = true;
    ReadUserRegDword(key, "Nada", &found);
    EXPECT_TRUE(found) << "a miss leaves the flag as it was";

    EXPECT_TRUE(WriteUserRegDword(key, "Cero", 0));
    found = false;
    EXPECT_EQ(ReadUserRegDword("software\\vorna\\tk-quorl\\", "Cero", &found), 0u);
    EXPECT_TRUE(found) << "a stored 0 is found; key names ignore case and a final backslash";

    // The part of the path after the program's key becomes the prefix of the value name, so this
    // lands in the store as Fonts\Nodes\FaceName.
    EXPECT_TRUE(WriteUserRegString(key.Text() + "\\Fonts\\Nodes", "FaceName", "Arial"));
    EXPECT_EQ(settings.GetString("Fonts\\Nodes\\FaceName", ""), "Arial");
    EXPECT_EQ(ReadUserRegString(key.Text() + "\\Fonts\\Nodes", "FaceName"), "Arial");

    EXPECT_TRUE(WriteUserRegString("Software\\Otra", "Valor", "x")) << "errors are silent";
    // This key begins with the same text as the program's key but is a different one. A plain
    // prefix comparison would accept it and store Valor.
    EXPECT_TRUE(WriteUserRegDword("Software\\Vorna\\TK-QuorlX", "Valor", 3));
    EXPECT_FALSE(settings.Contains("Valor"));
    EXPECT_TRUE(ReadUserRegString("Software\\Otra", "Valor").IsEmpty());

    // A long folder is read whole: cutting it would lose it at the next save.
    const std::string longPath = "/" + std::string(300, 'd');
    WriteUserRegString(key, "PathExamples", longPath);
    EXPECT_EQ(ReadUserRegString(key, "PathExamples"), longPath);

    CProgramConfig config;
    // RegistryPath starts empty and is filled in by the first access to a value, here ReadDword.
    EXPECT_TRUE(config.RegistryPath.IsEmpty());
    config.ReadDword("Messages");
    EXPECT_EQ(config.RegistryPath, "Software\\Vorna\\TK-Quorl");
}

// First half: a stored MXPInstalled of 1 is accepted together with its path, until a forced
// ConfigureMxp resets both. Second half: with IgnoraInterfaceMXP stored as 1, loading leaves
// MXPInstalled at 0 and keeps the ignore flag.
TEST_F(ProgramConfigTest, LoadingTakesMxpInstalledFromTheMxpDecision) {
    settings.SetInt("Background", 0);
    settings.SetInt("MXPInstalled", 1);
    settings.SetString("MxpPath", "/opt/mxp/mxp");
    {
        CProgramConfig config;
        config.Exchange(1);
        EXPECT_EQ(config.MXPInstalled, 1);
        EXPECT_EQ(config.MxpPath, "/opt/mxp/mxp");

        // Forced, the stored flags are forgotten; MXP is not found here, so nothing is in use.
        config.IgnoraInterfaceMXP = 1;
        // A value that differs from the default shows that the forced call rewrites the command
        // line.
        config.MxpCmdLine = "otro";
        EXPECT_EQ(ConfigureMxp(config, 1), 0);
        EXPECT_EQ(config.IgnoraInterfaceMXP, 0);
        EXPECT_TRUE(config.MxpPath.IsEmpty());
        EXPECT_EQ(config.MxpCmdLine, "-p TKQuorl");
        EXPECT_EQ(config.MxpCmdLinePost, "-e post files read $FILENAME$");
    }
    // Cleared after the block and not inside it, because the first record saves again when it is
    // destroyed and would leave its values for the second half.
    settings = platform::MemorySettings();
    settings.SetInt("Background", 0);
    settings.SetInt("IgnoraInterfaceMXP", 1);
    CProgramConfig config;
    config.Exchange(1);
    EXPECT_EQ(config.MXPInstalled, 0);
    EXPECT_EQ(config.IgnoraInterfaceMXP, 1);
}

// The program's own store, in the test's temporary settings folder.
class QtStoreTest : public guitest::GuiTest {
protected:
    // The store member is already constructed when this body runs, so its address can be handed
    // over. Configs local to a test are destroyed before the fixture, so their final save still
    // finds the store alive. Clearing first keeps values left by an earlier run out of the test.
    QtStoreTest() {
        Raw()->clear();
        platform::SetSettingsStore(&store);
    }
    ~QtStoreTest() override { Raw()->clear(); }
    // Opens the same user settings directly through QSettings, so tests can look at the keys as
    // written, without the store's own translation of names. QSettings cannot be copied, hence the
    // pointer.
    static std::unique_ptr<QSettings> Raw() {
        return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                           QStringLiteral("Vorna"), QStringLiteral("TK-Quorl"));
    }
    platform::QtSettingsStore store{"TK-Quorl"};
};

// Every setting off its default, saved to the program's own store and loaded into a fresh record: a
// setting that loading or saving leaves out comes back as its default.
TEST_F(QtStoreTest, EverySettingOffItsDefaultComesBackFromTheStore) {
    CProgramConfig saved;
    FillDistinct(saved);
    // FillDistinct leaves about half of the drawing switches at 1, which is their default and
    // would hide a lost value. Here each takes the opposite of its default: 1 for
    // DrawCostatsCorbs, 0 for the others.
    for (const IntMember& m : kInts)
        if (std::string(m.name).rfind("Draw", 0) == 0)
            saved.*m.member = m.member == &CProgramConfig::DrawCostatsCorbs ? 1 : 0;
    // The tips default to 1, so all of them are turned off for the same reason.
    saved.MessagesArray.fill(0);
    saved.Save(store);
    // Pushes pending values out before a second store object reads them.
    store.Sync();
    CProgramConfig loaded;
    loaded.Load(platform::QtSettingsStore{"TK-Quorl"});
    ExpectSameSettings(saved, loaded);
    // Checked on its own because ExpectSameSettings leaves it out.
    EXPECT_EQ(loaded.IgnoraInterfaceMXP, saved.IgnoraInterfaceMXP);
    // The whole record, so that a member added without its row in the table shows here.
    EXPECT_TRUE(loaded == saved);
}

TEST_F(QtStoreTest, SettingsSurviveARestartWithSubkeysAsGroups) {
    {
        CProgramConfig saved;
        FillDistinct(saved);
        saved.UserName = "alumna-de-prueba";
        saved.Save();
        store.Sync();
        CProgramConfig loaded;
        loaded.Exchange(1);
        ExpectSameSettings(saved, loaded);
    }
    // Both records saved again when the block ended, so the store is synced once more before the
    // raw keys are examined.
    store.Sync();
    const std::unique_ptr<QSettings> settingsFile = Raw();
    QSettings& raw = *settingsFile;
    EXPECT_TRUE(raw.childGroups().contains(QStringLiteral("MessagesArray")));
    // Each beginGroup needs its endGroup before the next lookup, otherwise Fonts would be searched
    // for inside MessagesArray and allKeys would list only part of the settings.
    raw.beginGroup(QStringLiteral("MessagesArray"));
    EXPECT_EQ(raw.childKeys().size(), CProgramConfig::kTipCount);
    EXPECT_TRUE(raw.childKeys().contains(QStringLiteral("12")));
    raw.endGroup();
    raw.beginGroup(QStringLiteral("Fonts"));
    // A subkey such as Fonts\Elements has to become nested groups. The loop below confirms that no
    // backslash is left inside a key name.
    EXPECT_EQ(raw.childGroups(), (QStringList{QStringLiteral("Elements"), QStringLiteral("Nodes")}));
    raw.endGroup();
    for (const QString& key : raw.allKeys()) {
        EXPECT_FALSE(key.contains(QLatin1Char('\\'))) << key.toStdString();
        // Searches by value and not by name, so the user name would be found whatever key it was
        // stored under.
        EXPECT_NE(raw.value(key).toString(), QStringLiteral("alumna-de-prueba")) << key.toStdString();
    }

    // The value names themselves, as the store holds them for the next start.
    EXPECT_EQ(platform::Settings().GetInt("DrawNosElem", -1), 1);
    EXPECT_EQ(platform::Settings().GetInt("DrawForcesPes", -1), 1);
    EXPECT_EQ(platform::Settings().GetInt("DrawRecolcaments", -1), 0);
    EXPECT_EQ(platform::Settings().GetInt("DrawCostatsCorbs", -1), 1);
    EXPECT_EQ(platform::Settings().GetInt("MessagesArray\\7", -1), 1);
    EXPECT_EQ(platform::Settings().GetInt("MessagesArray\\9", -1), 0);
}

TEST_F(QtStoreTest, AColourWithItsHighByteSetKeepsAllBits) {
    {
        CProgramConfig config;
        // Read as a signed 32-bit number this is -15720400, so the colour returns intact only if
        // the conversions to the store and back keep the bit pattern. Save also writes Background,
        // so the second record counts as configured and reads DBReaction instead of taking the
        // default black.
        config.DBReaction = 0xFF102030u;
        config.Save();
    }
    store.Sync();
    CProgramConfig loaded;
    loaded.Exchange(1);
    EXPECT_EQ(loaded.DBReaction, 0xFF102030u);
}

// --- The installer's values and the folder and file tests -----------------------------------------

class InstallerValuesTest : public ::testing::Test {
protected:
    // The folder is state shared by the whole process, so it is reset after each test to keep a
    // temporary folder from reaching the next one.
    void TearDown() override { SetClassesRootFolder(""); }
    void Write(const std::string& text) {
        // Binary mode keeps the line endings exactly as the test gives them. The stream is a
        // temporary, so the file is flushed and closed at the end of this statement, before the
        // folder is put to use.
        std::ofstream(dir.filePath(QStringLiteral("classes.ini")).toStdString(), std::ios::binary) << text;
        SetClassesRootFolder(dir.path().toStdString());
    }
    QTemporaryDir dir;
};

// Section and value names match without regard to case or surrounding blanks, and lines starting
// with ; or # are skipped. Values lose their outer blanks but keep inner spaces, commas and
// backslashes as written. One section name is the tail of the other, so names must be compared
// whole.
TEST_F(InstallerValuesTest, ReadsTheValueOfItsOwnSection) {
    Write(
        "; escrito por el instalador\r\n"
        "[TKQuorl.Project.File]\r\n"
        "PathExamples=/otro\r\n"
        "\r\n"
        "[ quorl.project.file ]\r\n"
        "# carpeta con blancos y una coma\r\n"
        "  pathexamples =  /usr/share/tk quorl/ejemplos, 2 \r\n"
        "PathMXPInterface=C:\\TK\\mxp\r\n");
    EXPECT_EQ(ReadClassesRootString("Quorl.Project.File", "PathExamples"), "/usr/share/tk quorl/ejemplos, 2");
    EXPECT_EQ(ReadClassesRootString("Quorl.Project.File", "PathMXPInterface"), "C:\\TK\\mxp");
    EXPECT_EQ(ReadClassesRootString("TKQuorl.Project.File", "PathExamples"), "/otro");
    // A value missing from its own section is not borrowed from another that has it.
    EXPECT_EQ(ReadClassesRootString("TKQuorl.Project.File", "PathMXPInterface"), "");
    EXPECT_EQ(ReadClassesRootString("Otra.Clase", "PathExamples"), "");
}

TEST_F(InstallerValuesTest, WithoutTheFileEveryValueIsEmpty) {
    SetClassesRootFolder(dir.path().toStdString());
    EXPECT_EQ(ReadClassesRootString("Quorl.Project.File", "PathExamples"), "");
    SetClassesRootFolder("");
    // Restored: a build's file beside the program, or else the installation's data folder.
    const std::filesystem::path bin = QCoreApplication::applicationDirPath().toStdString();
    // Follows the same choice as the code under test, as the tests may run with or without
    // classes.ini beside the program. Normalising folds the parent step, so /x/bin/../share/quorl
    // is expected as /x/share/quorl.
    EXPECT_EQ(ClassesRootFolder(), std::filesystem::exists(bin / "classes.ini")
                                       ? bin.string()
                                       : (bin / "../share/quorl").lexically_normal().string());
}

// A relative value is joined to the folder holding classes.ini, and an absolute one is returned as
// it is. A missing value stays empty and does not turn into that folder.
TEST_F(InstallerValuesTest, AFolderValueIsNamedFromTheFilesOwnFolder) {
    Write("[Quorl.Project.File]\nPathExamples=examples\nPathMXPInterface=/opt/mxp\n");
    const std::filesystem::path folder = dir.path().toStdString();
    EXPECT_EQ(ReadClassesRootFolder("Quorl.Project.File", "PathExamples"), (folder / "examples").string());
    EXPECT_EQ(ReadClassesRootFolder("Quorl.Project.File", "PathMXPInterface"), "/opt/mxp");
    EXPECT_EQ(ReadClassesRootFolder("TKQuorl.Project.File", "PathExamples"), "");
}

TEST_F(InstallerValuesTest, FolderAndFileTestsTellThemApart) {
    const std::string folder = dir.path().toStdString();
    const std::string file = folder + "/datos.tkq";
    std::ofstream(file) << "x";
    EXPECT_TRUE(DirectoryExists(folder));
    EXPECT_FALSE(FileExists(folder));
    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(DirectoryExists(file));
    // A path that does not exist, like an empty one, is neither a folder nor a file.
    EXPECT_FALSE(DirectoryExists(folder + "/falta"));
    EXPECT_FALSE(FileExists(folder + "/falta"));
    EXPECT_FALSE(DirectoryExists(""));
    EXPECT_FALSE(FileExists(""));
    const std::filesystem::path before = std::filesystem::current_path();
    // Called only for its possible side effect. A test that worked by changing into the folder
    // would pass the checks above and be noticed only here.
    DirectoryExists(folder);
    EXPECT_EQ(std::filesystem::current_path(), before) << "the working folder is not touched";
}

}  // namespace
