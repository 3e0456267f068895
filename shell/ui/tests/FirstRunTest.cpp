// The first run and MXP: the installer's examples folder, the sibling programs, the lookup of MXP
// through its ini file, the MXP offer and the installation of its interface files with the overwrite
// question, the configuration update with its progress window, and the first-run check. Every
// outside file (classes.ini, mxp.ini, MXP's folder, the interface folder) lives in a temporary folder.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include "platform/Clock.h"
#include "platform/ProgramVersion.h"
#include "platform/qt/ClassesRoot.h"
#include "platform/qt/QtMessageBox.h"
#include "platform/testing/GuiTest.h"
#include "platform/testing/TempFolder.h"
#include "shell/ui/FirstRun.h"
#include "shell/ui/SplashWnd.h"
#include "shell/ui/tests/StartTestHost.h"

namespace {

namespace fs = std::filesystem;
using platform::IDCANCEL;
using platform::IDNO;
using platform::IDYES;

// The offer and result texts are compared whole with what the message box service recorded, so a
// change of wording, line break or punctuation in the program has to be made here too.
constexpr const char* kMxpOffer =
    "Se ha detectado MXP instalado en su sistema.\nDesea utilizar MXP como programa de pre y postproceso ?";
constexpr const char* kInstalled = "Se han instalado correctamente las extensiones de MXP";
constexpr const char* kInternalError =
    "Error interno al intentar instalar el interfaz para MXP\nReinstale TK-Quorl";

// Makes the missing parent folders first, then replaces whatever the file held. Binary mode keeps
// line ends as given, which the CR LF ini case needs. The stream is a temporary, so the file is
// closed when the statement ends and can be read at once by the code under test.
void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

using testsupport::ReadFile;

// A machine of our own: classes.ini in root, the "Windows folder" root/windows, MXP installed in
// root/mxp (mxp.exe), the installer's interface files in root/interface.
class FirstRunTest : public guitest::GuiTest {
protected:
    // Both folder overrides are set through free functions and outlive the fixture, so they are
    // pointed at this test's folder before the body runs and reset in the destructor. No
    // classes.ini or mxp.ini is written here; a test that wants one calls the helpers below.
    FirstRunTest() {
        root = fs::path(dir.path().toStdString());
        fs::create_directories(root / "windows");
        SetClassesRootFolder(root.string());
        SetSystemFolder((root / "windows").string());
    }
    // Runs before the members are destroyed, so the overrides stop naming the temporary folder
    // while it still exists. The version is reset as well because
    // FreshInstallationIsConfiguredAndOffersMxp sets it.
    ~FirstRunTest() override {
        SetClassesRootFolder(std::string());
        SetSystemFolder(std::string());
        SetProgramVersionForTesting(nullptr);
    }

    // Each call writes the whole file again, so both values are replaced together: a test that
    // passes "" for one of them leaves its key present with nothing after the equals sign.
    void WriteClassesRoot(const std::string& examples, const std::string& interface) {
        WriteFile(root / "classes.ini", "[Quorl.Project.File]\nPathExamples=" + examples +
                                            "\nPathMXPInterface=" + interface + "\n");
    }
    // An empty mxp.exe is enough, since the lookup asks for the file and does not run it. The ini
    // file goes to root/windows, which the constructor made the system folder, and its keyword
    // line names the folder, not the program.
    void InstallMxp() {
        WriteFile(root / "mxp" / "mxp.exe", "");
        WriteFile(root / "windows" / "mxp.ini", "[MXP]\nMXPDEFAULT " + (root / "mxp").string() + "\n");
    }
    // Interface files a.tkq and b.bas, and a subfolder that is not copied.
    void MakeInterface() {
        WriteFile(root / "interface" / "a.tkq", "new a");
        WriteFile(root / "interface" / "b.bas", "new b");
        WriteFile(root / "interface" / "sub" / "c.txt", "c");
        // The examples folder is recorded here but not created. A test that expects it to be
        // accepted has to make root/examples itself.
        WriteClassesRoot((root / "examples").string(), (root / "interface").string());
    }
    // The installation derives this folder from the one that holds mxp.exe. The fixture does not
    // create it, so a test can take its absence as proof that nothing was installed.
    fs::path Target() const { return root / "mxp" / "TKQuorl.mxp"; }

    QTemporaryDir dir;
    fs::path root;
};

// --- Examples folder and sibling programs ----------------------------------------------------------

TEST_F(FirstRunTest, ExamplesFolderComesFromTheInstallerWhenItExists) {
    // Three states in turn: no classes.ini, a recorded folder that exists, and a recorded folder
    // that does not. The last gives an empty path, so a caller does not receive a folder it cannot
    // open.
    EXPECT_EQ(ReadExamplesPath().Text(), "") << "no classes.ini";
    fs::create_directories(root / "examples");
    WriteClassesRoot((root / "examples").string(), "");
    EXPECT_EQ(ReadExamplesPath().Text(), (root / "examples").string());
    WriteClassesRoot((root / "missing").string(), "");
    EXPECT_EQ(ReadExamplesPath().Text(), "");
}

TEST_F(FirstRunTest, SiblingProgramsAreLookedForBesideThisOne) {
    // The expected paths are built from the folder of the running test program plus a bare name
    // without extension. The test creates neither program.
    const std::string folder = QCoreApplication::applicationDirPath().toStdString();
    EXPECT_EQ(FindPreprocessor().Text(), folder + "/prequorl");
    EXPECT_EQ(FindPostprocessor().Text(), folder + "/postquorl");
}

// --- Locating MXP ------------------------------------------------------------------------------------

struct IniCase {
    const char* name;
    std::string ini;  // "@" stands for root
    bool found;
};

// The search goes on after the inserted text, so an "@" inside root itself is not replaced again,
// which would otherwise repeat without end. With root "/t", "MXPDEFAULT @/mxp" has its mark at 11,
// becomes "MXPDEFAULT /t/mxp", and the next search starts at 13.
std::string WithRoot(std::string text, const std::string& root) {
    for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + root.size()))
        text.replace(at, 1, root);
    return text;
}

TEST_F(FirstRunTest, MxpIsFoundThroughTheKeywordLineOfItsIni) {
    // One folder with the program and one without: the second tells "the folder exists" apart from
    // "the program is in it".
    WriteFile(root / "mxp" / "mxp.exe", "");
    fs::create_directories(root / "empty");
    // The expected results describe a reader that splits the line into words. The keyword must be
    // a word of its own in either case, so "MXPDEFAULT=@/mxp" does not match, while an equals sign
    // standing alone or a comma is passed over. Quotes do not hold a path together: "@/mxp files"
    // is cut at the blank to @/mxp, which exists, and "@/mx p" to @/mx, which does not. The first
    // keyword line decides even when its folder is useless.
    const IniCase cases[] = {
        {"plain", "MXPDEFAULT @/mxp\n", true},
        {"lower case, equals sign between blanks", "[x]\nmxpdefault = @/mxp\n", true},
        {"comma and CR LF", "OTHER 1\r\nMxpDefault,@/mxp\r\n", true},
        {"equals sign glued to the keyword", "MXPDEFAULT=@/mxp\n", false},
        {"quoted folder with a blank: its first part exists", "MXPDEFAULT \"@/mxp files\"\n", true},
        {"quoted folder with a blank: its first part does not", "MXPDEFAULT \"@/mx p\"\n", false},
        {"first keyword line wins", "MXPDEFAULT @/none\nMXPDEFAULT @/mxp\n", false},
        {"folder without the program", "MXPDEFAULT @/empty\n", false},
        {"no keyword line", "MXP @/mxp\n", false},
    };
    for (const IniCase& c : cases) {
        // The ini file is overwritten for each case, so no line of an earlier case is left to be
        // found.
        WriteFile(root / "windows" / "mxp.ini", WithRoot(c.ini, root.string()));
        EXPECT_EQ(FindMxp().Text(), c.found ? (root / "mxp" / "mxp.exe").string() : "") << c.name;
    }
    fs::remove(root / "windows" / "mxp.ini");
    EXPECT_EQ(FindMxp().Text(), "") << "no ini file";
}

// --- Installing the interface -----------------------------------------------------------------------

TEST_F(FirstRunTest, InstallationCopiesTheTopLevelFilesAndSwitchesMxpOn) {
    InstallMxp();
    MakeInterface();
    CProgramConfig config;
    // The path is set by hand because InstallMxpInterface works from the configuration; FindMxp
    // has its own test.
    config.MxpPath = (root / "mxp" / "mxp.exe").string();
    EXPECT_TRUE(InstallMxpInterface(config));
    EXPECT_EQ(ReadFile(Target() / "a.tkq"), "new a");
    EXPECT_EQ(ReadFile(Target() / "b.bas"), "new b");
    EXPECT_FALSE(fs::exists(Target() / "sub")) << "subfolders are not copied";
    // Stops the test here if the number of boxes is wrong, because the next lines index the first
    // one.
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(boxes.asked()[0].text, kInstalled);
    // The mask leaves just the icon bits, so the check does not depend on which buttons the box
    // has.
    EXPECT_EQ(boxes.asked()[0].style & platform::MB_ICONMASK, platform::MB_ICONINFORMATION);
    EXPECT_EQ(config.UsesMXP, 1);
    EXPECT_EQ(config.UsesMXPPost, 1);
}

TEST_F(FirstRunTest, InstallationFailuresAreReportedAndChangeNothing) {
    InstallMxp();
    struct FailureCase {
        const char* name;
        std::function<void()> arrange;
        std::string message;
    };
    // The cases run in this order on one folder and build on each other: the third leaves a plain
    // file at Target(), which the fourth must remove before it can make a folder there. The
    // messages differ by stage: an internal error when the source is unusable, otherwise the path
    // that could not be made or copied.
    const FailureCase cases[] = {
        {"no interface folder recorded", [&] { WriteClassesRoot("", ""); }, kInternalError},
        {"interface folder missing", [&] { WriteClassesRoot("", (root / "gone").string()); }, kInternalError},
        {"target folder cannot be made",
         [&] {
             MakeInterface();
             // A plain file with the target's name makes the creation of the folder fail on any
             // platform, without touching permissions.
             WriteFile(Target(), "a file where the folder should be");
         },
         "Error al intentar instalar el interfaz para MXP\nImposible crear el directorio: " +
             Target().string()},
        {"a file cannot be copied",
         [&] {
             fs::remove(Target());
             MakeInterface();
             // A folder named like one of the interface files blocks the copy of that file, so the
             // message must name b.bas in the target.
             fs::create_directories(Target() / "b.bas");
         },
         "Error al intentar instalar el interfaz para MXP\nImposible copiar el archivo: " +
             (Target() / "b.bas").string()},
    };
    for (const FailureCase& c : cases) {
        c.arrange();
        // Forgets the box of the previous case, so that the count of one below belongs to this
        // case alone.
        boxes.Clear();
        CProgramConfig config;
        config.MxpPath = (root / "mxp" / "mxp.exe").string();
        EXPECT_FALSE(InstallMxpInterface(config)) << c.name;
        ASSERT_EQ(boxes.asked().size(), 1u) << c.name;
        EXPECT_EQ(boxes.asked()[0].text, c.message);
        EXPECT_EQ(boxes.asked()[0].style & platform::MB_ICONMASK, platform::MB_ICONEXCLAMATION);
        // "Change nothing" is checked on these two switches: a failed installation must not turn
        // MXP on for either preprocessing or postprocessing.
        EXPECT_EQ(config.UsesMXP, 0) << c.name;
        EXPECT_EQ(config.UsesMXPPost, 0) << c.name;
    }
}

TEST_F(FirstRunTest, WithoutAFolderInMxpPathTheTargetIsInTheWorkingFolder) {
    MakeInterface();
    // The working folder belongs to the whole process, so it is saved here and restored before the
    // checks. The result is kept in a variable for the same reason, and the copied file is then
    // looked for by its full path.
    const fs::path before = fs::current_path();
    fs::create_directories(root / "work");
    fs::current_path(root / "work");
    CProgramConfig config;
    // A bare name has no folder part, so the target becomes relative to the working folder. No
    // mxp.exe exists there: the installation does not ask for it.
    config.MxpPath = "mxp.exe";
    const bool installed = InstallMxpInterface(config);
    fs::current_path(before);
    EXPECT_TRUE(installed);
    EXPECT_EQ(ReadFile(root / "work" / "TKQuorl.mxp" / "a.tkq"), "new a");
}

// The overwrite question: which answers replace which of the existing files. The interface has
// a.tkq, b.bas, c.dat and d.new; the first three exist in the target already ("old"), d.new not.
struct OverwriteCase {
    const char* name;
    std::vector<int> answers;  // clicked in turn, IDCANCEL for Escape
    // Questions and replacements are compared as counts, not by name, since the order in which a
    // folder's files are visited is not fixed.
    int questions;
    int replaced;  // how many of the three old files were replaced
};

TEST_F(FirstRunTest, OverwriteAnswersDecideWhichExistingFilesAreReplaced) {
    InstallMxp();
    // An answer for one file covers that file; the two "all" answers also settle the files still
    // to come. So "no, then yes to all" asks twice and replaces 3 - 1 = 2 files, whichever file
    // comes first. Escape counts as "no" for the current file and does not stop the copying: three
    // Escapes give three questions, and d.new is still copied.
    const OverwriteCase cases[] = {
        {"yes to all", {IDC_OVERWRITE_YESALL}, 1, 3},
        {"no to all", {IDC_OVERWRITE_NOALL}, 1, 0},
        {"yes, no, yes", {IDYES, IDNO, IDYES}, 3, 2},
        {"no, then yes to all", {IDNO, IDC_OVERWRITE_YESALL}, 2, 2},
        {"closing the question keeps the file", {IDCANCEL, IDCANCEL, IDCANCEL}, 3, 0},
    };
    for (const OverwriteCase& c : cases) {
        // Both folders are rebuilt for each case; otherwise files replaced by the previous case
        // would already read "new" and be counted again.
        fs::remove_all(root / "interface");
        fs::remove_all(Target());
        for (const char* name : {"a.tkq", "b.bas", "c.dat", "d.new"}) {
            WriteFile(root / "interface" / name, "new");
            if (std::string(name) != "d.new")
                WriteFile(Target() / name, "old");
        }
        WriteClassesRoot("", (root / "interface").string());
        std::set<std::string> asked;
        size_t next = 0;
        // Called for each modal window that opens. The cast holds because the overwrite question
        // is the one real dialog here: the final success message goes to the recording box service
        // and adds nothing to answer.count().
        guitest::ModalAnswerer answer([&](QWidget& modal) {
            auto& question = static_cast<COverwriteDlg&>(modal);
            asked.insert(question.GetDlgItemText(IDC_OVERWRITE_PATH));
            // Past the end of the list the answer is "no", so an unexpected extra question is
            // still closed and shows up as a wrong count instead of blocking the test.
            const int code = next < c.answers.size() ? c.answers[next++] : IDNO;
            if (code == IDCANCEL)
                guitest::PressKey(question, Qt::Key_Escape);
            else
                guitest::ClickControl(question, code);
        });
        CProgramConfig config;
        config.MxpPath = (root / "mxp" / "mxp.exe").string();
        EXPECT_TRUE(InstallMxpInterface(config)) << c.name;
        EXPECT_EQ(answer.count(), c.questions) << c.name;
        int replaced = 0;
        // Each comparison adds 0 or 1, giving the number of old files whose content is now the new
        // one.
        for (const char* name : {"a.tkq", "b.bas", "c.dat"}) replaced += ReadFile(Target() / name) == "new";
        EXPECT_EQ(replaced, c.replaced) << c.name;
        EXPECT_EQ(ReadFile(Target() / "d.new"), "new") << c.name << ": a new file is always copied";
        EXPECT_EQ(asked.count((Target() / "d.new").string()), 0u) << "no question for a new file";
    }
}

TEST_F(FirstRunTest, OverwriteQuestionShowsThePathAsItIs) {
    // The ampersand matters because interface toolkits can take it for a shortcut mark; the path
    // must come back with it intact.
    COverwriteDlg question("/tmp/R&D/a.tkq");
    ASSERT_TRUE(question.Create());
    question.show();
    EXPECT_EQ(question.GetWindowText(), "Sobreescribir archivo");
    EXPECT_EQ(question.GetDlgItemText(IDC_OVERWRITE_PATH), "/tmp/R&D/a.tkq");
    const auto* text = question.DlgItem<QLabel>(IDC_OVERWRITE_PATH);
    ASSERT_NE(text, nullptr);
    guitest::SavePng(guitest::Render(question), "overwrite");
}

// --- The MXP decision ---------------------------------------------------------------------------------

TEST_F(FirstRunTest, MxpIsOfferedOnlyWithAMainWindowAndOnlyOnce) {
    InstallMxp();
    MakeInterface();
    {
        // Without a main window the paths and command lines are stored but no refusal is recorded,
        // so the offer stays open for the host with a window further down. The block ends this
        // host before the next one is made.
        starttest::FakeHost noWindow(false);
        CProgramConfig& config = noWindow.config;
        EXPECT_EQ(ConfigureMxp(config, 0), 0);
        EXPECT_TRUE(boxes.asked().empty()) << "no question while the settings load at start-up";
        EXPECT_EQ(settings.GetString("MxpPath", ""), (root / "mxp" / "mxp.exe").string());
        EXPECT_EQ(settings.GetString("MxpCmdLine", ""), "-p TKQuorl");
        EXPECT_EQ(settings.GetString("MxpCmdLinePost", ""), "-e post files read $FILENAME$");
        EXPECT_FALSE(settings.Contains("IgnoraInterfaceMXP"));
    }
    starttest::FakeHost host(true);
    CProgramConfig& config = host.config;
    // Stored beforehand so that the later read with default -1 can tell a kept 0 from a missing
    // key.
    settings.SetInt("UsesMXP", 0);
    boxes.Answer(IDNO);
    EXPECT_EQ(ConfigureMxp(config, 0), 0);
    ASSERT_EQ(boxes.texts(), std::vector<std::string>{kMxpOffer});
    EXPECT_EQ(boxes.asked()[0].style, platform::MB_YESNO | platform::MB_ICONQUESTION);
    // A "no" is remembered under this key, and it is what keeps the next unforced call silent.
    EXPECT_EQ(settings.GetInt("IgnoraInterfaceMXP", 0), 1);
    EXPECT_EQ(settings.GetInt("UsesMXP", -1), 0);
    EXPECT_FALSE(fs::exists(Target()));

    boxes.Clear();
    EXPECT_EQ(ConfigureMxp(config, 0), 0);
    EXPECT_TRUE(boxes.asked().empty()) << "the offer is made once";

    boxes.Answer(IDYES);
    // The second argument 1 overrides the remembered refusal. Accepting shows two boxes, the offer
    // and then the installation's success, and turns both switches on in the settings.
    EXPECT_EQ(ConfigureMxp(config, 1), 1) << "forced from the configuration sheet";
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{kMxpOffer, kInstalled}));
    EXPECT_EQ(settings.GetInt("UsesMXP", 0), 1);
    EXPECT_EQ(settings.GetInt("UsesMXPPost", 0), 1);
    EXPECT_TRUE(fs::exists(Target() / "a.tkq"));

    settings.SetInt("MXPInstalled", 1);
    boxes.Clear();
    EXPECT_EQ(ConfigureMxp(config, 0), 1) << "installed stays installed without a search";
    EXPECT_TRUE(boxes.asked().empty());
}

TEST_F(FirstRunTest, WithoutMxpNothingIsOfferedOrWritten) {
    starttest::FakeHost host(true);
    // A stale path must be cleared in memory when MXP is not found, while the command line still
    // gets its default and no path is stored.
    host.config.MxpPath = "/somewhere/mxp.exe";
    EXPECT_EQ(ConfigureMxp(host.config, 0), 0);
    EXPECT_TRUE(boxes.asked().empty());
    EXPECT_EQ(host.config.MxpPath.Text(), "");
    EXPECT_EQ(host.config.MxpCmdLine.Text(), "-p TKQuorl");
    EXPECT_FALSE(settings.Contains("MxpPath"));
}

// --- Progress window, configuration update and first-run check ---------------------------------------

TEST_F(FirstRunTest, ProgressWindowMovesTheBoldLabelStageByStage) {
    // Stands in for the real clock: waits are added up in Slept() instead of taking real time, so
    // the test can check their exact sum.
    platform::ManualClock clock;
    starttest::FakeHost host(true);
    CSplashWnd::EnableSplash(true);
    // A splash has to be up first, or the check that creating the progress window closes it would
    // prove nothing.
    CSplashWnd::ShowSplash(&host.window);
    ASSERT_NE(CSplashWnd::GetActiveSplash(), nullptr);

    CConfigProgressDlg progress;
    ASSERT_TRUE(progress.Create());
    EXPECT_EQ(CSplashWnd::GetActiveSplash(), nullptr) << "the splash goes before the progress shows";
    // The closing asks for the start of work like any other; the application runs it once.
    EXPECT_EQ(host.sessionStarts, 1);
    EXPECT_TRUE(progress.isVisible());
    EXPECT_EQ(progress.GetWindowText(), "Actualizando configuración");
    const QWidget* heading = progress.GetDlgItem(IDC_PROGRESS_HEADING);
    EXPECT_TRUE(heading->font().bold());
    // The large font is the dialog font's height times 1.2, truncated.
    EXPECT_EQ(QFontInfo(heading->font()).pixelSize(), QFontInfo(progress.font()).pixelSize() * 12 / 10);
    EXPECT_EQ(progress.BoldStage(), IDC_PROGRESS_READING);
    guitest::SavePng(guitest::Render(progress), "config-progress");
    // The waits take events: the window's paints, and the desktop's where the splash was.
    bool eventDuringWait = false;
    // A zero timer fires only when events are processed. The flag becomes true only if that
    // happens while the reading stage is still bold, which shows that MarkReadDone takes events
    // before it moves the label.
    QTimer::singleShot(0, [&] { eventDuringWait = progress.BoldStage() == IDC_PROGRESS_READING; });
    progress.MarkReadDone();
    EXPECT_TRUE(eventDuringWait);
    EXPECT_EQ(progress.BoldStage(), IDC_PROGRESS_DEFAULTS);
    progress.MarkDefaultsDone();
    EXPECT_EQ(progress.BoldStage(), IDC_PROGRESS_WRITING);
    progress.MarkWriteDone();
    // After the last stage no label is bold, reported as 0.
    EXPECT_EQ(progress.BoldStage(), 0);
    EXPECT_EQ(clock.Slept(), 400u + 800u + 400u) << "each stage waited for its minimum";
    progress.DestroyWindow();
    EXPECT_FALSE(progress.isVisible());
    // The splash switch is static, so it is turned off again for the tests that follow.
    CSplashWnd::EnableSplash(false);
    // Deferred deletions normally wait for an event loop. They are carried out here, while the
    // host window still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(FirstRunTest, ConfiguredInstallationReloadsItsSettings) {
    starttest::FakeHost host(true);
    // A version that is not empty marks the installation as configured, so the stored values must
    // be loaded rather than replaced by defaults: Resolucio stays 1, where a fresh configuration
    // gives 0, and the version text is not rewritten.
    settings.SetString("Version", "2.00.2");
    settings.SetInt("Background", 0);
    settings.SetInt("Resolucio", 1);
    settings.SetString("PathExamples", "/examples");
    EXPECT_TRUE(CheckFirstRun(host.config));
    EXPECT_EQ(host.config.ConfigReady, 1);
    EXPECT_EQ(host.config.Resolucio, 1);
    EXPECT_EQ(host.config.PathExamples.Text(), "/examples");
    EXPECT_EQ(settings.GetString("Version", ""), "2.00.2");
}

// A fresh configuration: "Version" absent or empty. The version text follows "%d.%d%d.%d" of the
// four parts, "2.00.0" without version data.
TEST_F(FirstRunTest, FreshInstallationIsConfiguredAndOffersMxp) {
    InstallMxp();
    MakeInterface();
    fs::create_directories(root / "examples");
    struct FreshCase {
        bool emptyVersion;
        FileVersionInfo info;
        const char* version;
    };
    // The four parts 2, 1, 10 and 3 give "2." followed by "1" and "10" without a separator, then
    // ".3", hence "2.110.3". The two cases also cover both forms of a fresh configuration, the key
    // absent and the key empty.
    const FreshCase cases[] = {
        {false, FileVersionInfo::Of(2, 1, 10, 3), "2.110.3"},
        {true, FileVersionInfo{}, "2.00.0"},
    };
    platform::ManualClock clock;
    for (const FreshCase& c : cases) {
        platform::MemorySettings store;  // an empty settings key for each case
        // One clock serves both cases and its total keeps growing, so each case measures the
        // difference from here.
        const unsigned slept = clock.Slept();
        platform::SetSettingsStore(&store);
        boxes.Clear();
        if (c.emptyVersion)
            store.SetString("Version", "");
        SetProgramVersionForTesting(&c.info);
        {
            // The inner block destroys the host while this case's store is still in place; the
            // fixture's settings come back after it.
            starttest::FakeHost host(true);
            host.config.Resolucio = 1;  // what a fresh configuration replaces by the default
            boxes.Answer(IDNO);
            EXPECT_TRUE(CheckFirstRun(host.config));
            EXPECT_EQ(host.config.ConfigReady, 1);
            EXPECT_EQ(store.GetString("Version", ""), c.version);
            EXPECT_EQ(host.config.Resolucio, 0);
            EXPECT_EQ(host.config.PathExamples.Text(), (root / "examples").string());
            EXPECT_EQ(store.GetString("PathExamples", ""), (root / "examples").string());
            EXPECT_EQ(store.GetString("PreProceso", ""),
                      QCoreApplication::applicationDirPath().toStdString() + "/prequorl");
            EXPECT_TRUE(store.Contains("Background")) << "everything saved";
            // The offer is the one box expected, so this also shows that an examples folder that
            // exists raises no message.
            EXPECT_EQ(boxes.texts(), std::vector<std::string>{kMxpOffer});
            EXPECT_EQ(host.config.MXPInstalled, 0);
            EXPECT_EQ(store.GetInt("IgnoraInterfaceMXP", 0), 1);
            EXPECT_EQ(clock.Slept() - slept, 400u + 800u + 400u) << "the progress window's stages";
        }
        // The store is local to the loop body, so it has to be replaced before the body ends.
        platform::SetSettingsStore(&settings);
    }
}

}  // namespace

namespace {

// The installer's values name an examples folder that is not there: the first start says so once, in
// the program's own box (rendered: its texts whole), records no folder, and marks the folder
// pending; the next start, the folder still missing, says nothing; once the folder is there, the
// start after records it and clears the mark.
TEST_F(FirstRunTest, AnExamplesFolderThatCannotBeFoundIsToldOnceAndLookedForAgain) {
    // Recorded in classes.ini but not created until the third start. MXP is not installed in this
    // test, so no offer mixes with the message about the folder.
    const fs::path examples = root / "ejemplos";
    WriteClassesRoot(examples.string(), "");
    platform::ManualClock clock;
    // The program's own box replaces the recording service, so a real modal window opens and its
    // text can be read and rendered.
    platform::QtMessageBox realBoxes;
    platform::SetMessageBoxService(&realBoxes);
    std::vector<std::string> shown;
    // Has to be armed before CheckFirstRun, which does not return until the box is closed. The
    // handler keeps the text and presses OK.
    const auto answerBoxes = [&] {
        guitest::WhenModal([&](QWidget& modal) {
            auto* box = qobject_cast<QMessageBox*>(&modal);
            ASSERT_NE(box, nullptr);
            shown.push_back(box->text().toStdString());
            guitest::SavePng(guitest::Render(*box), "first-run-examples-missing");
            box->button(QMessageBox::Ok)->click();
        });
    };
    {
        starttest::FakeHost host(true);
        answerBoxes();
        EXPECT_TRUE(CheckFirstRun(host.config));
        EXPECT_EQ(host.config.PathExamples.Text(), "");
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find(examples.string()), std::string::npos) << shown[0];
    EXPECT_NE(shown[0].find("no existe"), std::string::npos) << shown[0];
    EXPECT_EQ(settings.GetInt("ExamplesPending", 0), 1);
    // The default "x" tells a stored empty path from a key that was not written.
    EXPECT_EQ(settings.GetString("PathExamples", "x"), "");
    {
        // Each start gets a new host with its own configuration; what passes from one start to the
        // next is the stored settings.
        starttest::FakeHost host(true);
        EXPECT_TRUE(CheckFirstRun(host.config));
        EXPECT_EQ(host.config.PathExamples.Text(), "");
    }
    EXPECT_EQ(shown.size(), 1u) << "told twice";
    EXPECT_EQ(settings.GetInt("ExamplesPending", 0), 1);
    fs::create_directories(examples);
    {
        starttest::FakeHost host(true);
        EXPECT_TRUE(CheckFirstRun(host.config));
        EXPECT_EQ(host.config.PathExamples.Text(), examples.string());
    }
    EXPECT_EQ(shown.size(), 1u);
    // The default is 1, so this passes only if the mark was really stored as 0.
    EXPECT_EQ(settings.GetInt("ExamplesPending", 1), 0);
    EXPECT_EQ(settings.GetString("PathExamples", ""), examples.string());
    // Puts the recording service back before realBoxes goes out of scope.
    platform::SetMessageBoxService(&boxes);
}

}  // namespace
