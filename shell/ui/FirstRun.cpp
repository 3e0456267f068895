#include "shell/ui/FirstRun.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QStyle>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <system_error>
#include <thread>

#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/ProgramVersion.h"
#include "platform/qt/ClassesRoot.h"
#include "platform/qt/HelpContexts.h"
#include "shell/model/ProgramConfig.h"
#include "shell/model/StartupHost.h"
#include "shell/ui/SplashWnd.h"

namespace fs = std::filesystem;
using platform::ControlKind;

namespace {

constexpr unsigned kClassesKeyString = 375;   // "Quorl.Project.File"
constexpr unsigned kMxpIniString = 379;       // "mxp.ini"
constexpr unsigned kMxpProgramString = 384;   // "mxp.exe"
constexpr unsigned kProblemTypeString = 393;  // "TKQuorl.mxp"
constexpr unsigned kInternalErrorString = 396;
constexpr unsigned kCreateFolderErrorString = 399;
constexpr unsigned kCopyErrorString = 401;
constexpr unsigned kInstalledString = 403;
constexpr unsigned kMxpCmdLineText = 367;      // "-p TKQuorl"
constexpr unsigned kMxpCmdLinePostText = 370;  // "-e post files read $FILENAME$"
constexpr unsigned kMxpOfferText = 389;
constexpr const char* kDefaultSystemFolder = "/etc";
// The executables of the sibling programs, as the build names them.
constexpr const char* kPreprocessorFile = "prequorl";
constexpr const char* kPostprocessorFile = "postquorl";

std::string g_systemFolder;

std::string ClassesKey() { return CTaggedString(kClassesKeyString).Text(); }

std::string Joined(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The running program's folder and a file beside it; the bare file name when the program's path
// is not known.
CTaggedString BesideProgram(const char* file) {
    const QString program =
        QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    const std::string path = program.toStdString();
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return CTaggedString(file);
    return CTaggedString(path.substr(0, slash + 1) + file);
}

// MXP's folder from the ini file: the second token of the first line whose first token is
// "MXPDEFAULT" (any case). The first token ends at a blank, tab or comma only, so "MXPDEFAULT=x" is
// no such line; the folder ends also at a quote or an equals sign, so "mxpdefault = x" names x.
std::string MxpFolderFromIni(const std::string& iniPath) {
    std::ifstream ini(iniPath, std::ios::binary);
    if (!ini)
        return std::string();
    std::string line;
    while (std::getline(ini, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const CTaggedString text(line);
        const std::string keyword = text.GetToken(1, " \n\t,").Text();
        if (keyword.size() != 10 ||
            !std::equal(keyword.begin(), keyword.end(), "MXPDEFAULT",
                        [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; }))
            continue;
        return text.GetToken(2, " \n\t,\"=").Text();
    }
    return std::string();
}

QWidget* MainWindow() {
    CStartupHost* host = StartupHost();
    return host ? host->MainWindow() : nullptr;
}

void ShowExclamation(const std::string& text) {
    platform::ShowMessageBox(text, platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

unsigned TickCount() { return platform::TickCount(); }

// The longest stretch of the configuration update's waits without a look at the event queue.
constexpr unsigned kPaintSliceMs = 10;

// The overwrite question's answers that apply to the rest of one installation.
enum class Remembered { None, YesToAll, NoToAll };

// The examples folder that a start could not settle (the user's copy not made, or the installer's
// values without a folder): set once the user has been told, so that the start after tries again
// without telling twice; cleared when a start finds the folder.
constexpr const char* kExamplesPendingValue = "ExamplesPending";
constexpr unsigned kExamplesNotCopiedText = 0xF120;    // %1 the copy, %2 why, %3 the installed folder
constexpr unsigned kExamplesNotRecordedText = 0xF121;  // %1 the installer's values
constexpr unsigned kExamplesMissingText = 0xF122;      // %1 the recorded folder
constexpr unsigned kExamplesCopyExistsText = 0xF123;   // why: a file stands where the copy goes
constexpr unsigned kExamplesCopyFullText = 0xF124;     // why: no room left
constexpr unsigned kExamplesCopyDeniedText = 0xF125;   // why: not allowed to write there
constexpr unsigned kExamplesCopyOtherText = 0xF126;    // why: %1 the system's words

// The text with "%1", "%2" ... replaced by the values, each where it first stands; the text is a
// table text, never a format, and the values are put in as they are.
std::string Filled(std::string text, std::initializer_list<std::string> values) {
    int index = 1;
    for (const std::string& value : values) {
        char mark[16];
        const int length = std::snprintf(mark, sizeof mark, "%%%d", index++);
        if (const auto at = text.find(mark); at != std::string::npos)
            text.replace(at, static_cast<size_t>(length), value);
    }
    return text;
}

std::string CopyFailureReason(const std::error_code& error) {
    if (error == std::errc::not_a_directory || error == std::errc::file_exists)
        return CTaggedString(kExamplesCopyExistsText).Text();
    if (error == std::errc::no_space_on_device || error == std::errc::file_too_large)
        return CTaggedString(kExamplesCopyFullText).Text();
    if (error == std::errc::permission_denied || error == std::errc::read_only_file_system ||
        error == std::errc::operation_not_permitted)
        return CTaggedString(kExamplesCopyDeniedText).Text();
    return Filled(CTaggedString(kExamplesCopyOtherText).Text(), {error.message()});
}

// What the user is told when the examples folder could not be settled.
std::string ExamplesProblemText(const ExamplesFolder& found) {
    switch (found.outcome) {
        case ExamplesFolder::Outcome::CopyFailed:
            return Filled(CTaggedString(kExamplesNotCopiedText).Text(),
                          {found.copy, CopyFailureReason(found.error), found.installed});
        case ExamplesFolder::Outcome::Missing:
            return Filled(CTaggedString(kExamplesMissingText).Text(), {found.installed});
        case ExamplesFolder::Outcome::NotRecorded:
        case ExamplesFolder::Outcome::Ready:
            break;
    }
    return Filled(CTaggedString(kExamplesNotRecordedText).Text(),
                  {(fs::path(ClassesRootFolder()) / "classes.ini").string()});
}

// The examples folder as this start finds it. Without the installer's folder, a copy the user
// already has is theirs to work in still.
ExamplesFolder FindUserExamples() {
    ExamplesFolder found = FindExamplesFolder(ClassesKey());
    std::error_code error;
    if (found.outcome != ExamplesFolder::Outcome::Ready &&
        found.outcome != ExamplesFolder::Outcome::CopyFailed && fs::is_directory(found.copy, error)) {
        found.outcome = ExamplesFolder::Outcome::Ready;
        found.folder = found.copy;
    }
    return found;
}

// After the examples folder has been looked for: recorded when found (and the pending mark
// cleared), else left empty, so that no run writes into an installation, and the user told once.
void SettleExamplesFolder(CProgramConfig& config, const ExamplesFolder& found) {
    // A build's programs with no values beside them stand in no installation: nothing to tell.
    const bool nothingMissing = found.outcome == ExamplesFolder::Outcome::NotRecorded && !found.installation;
    if (found.outcome == ExamplesFolder::Outcome::Ready || nothingMissing) {
        if (config.ReadDword(kExamplesPendingValue) != 0)
            config.WriteDword(kExamplesPendingValue, 0);
        return;
    }
    if (config.ReadDword(kExamplesPendingValue) != 0)
        return;
    config.WriteDword(kExamplesPendingValue, 1);
    ShowExclamation(ExamplesProblemText(found));
}

// A configured start whose examples folder was not settled, or is one runs must not write in (a
// folder of an installation that an earlier start recorded): the folder is looked for again. A folder
// left empty by the user's own choice stays so.
bool ExamplesFolderUnsettled(CProgramConfig& config) {
    if (config.ReadDword(kExamplesPendingValue) != 0)
        return true;
    return !config.PathExamples.IsEmpty() && ClassesRootIsInstalled() &&
           config.PathExamples.Text() == ReadClassesRootFolder(ClassesKey(), "PathExamples");
}

}  // namespace

std::string SystemFolder() {
    return g_systemFolder.empty() ? std::string(kDefaultSystemFolder) : g_systemFolder;
}

void SetSystemFolder(const std::string& folder) { g_systemFolder = folder; }

int ConfigureMxp(CProgramConfig& config, int force) {
    if (force) {
        config.IgnoraInterfaceMXP = 0;
        config.MXPInstalled = 0;
    } else {
        config.IgnoraInterfaceMXP = static_cast<int>(config.ReadDword("IgnoraInterfaceMXP"));
        config.MXPInstalled = static_cast<int>(config.ReadDword("MXPInstalled"));
    }
    if (config.MXPInstalled != 0)
        return 1;
    if (config.IgnoraInterfaceMXP != 0)
        return 0;
    config.MxpPath.Empty();
    config.MxpCmdLine = CTaggedString(kMxpCmdLineText);
    config.MxpCmdLinePost = CTaggedString(kMxpCmdLinePostText);
    const CTaggedString program = FindMxp();
    if (program.IsEmpty())
        return 0;
    config.MxpPath = program;
    config.WriteString("MxpPath", config.MxpPath);
    config.WriteString("MxpCmdLine", config.MxpCmdLine);
    config.WriteString("MxpCmdLinePost", config.MxpCmdLinePost);
    // While the settings are loaded at start-up there is no main window yet: the offer waits for
    // the load that follows the splash window.
    CStartupHost* host = StartupHost();
    if (!host || !host->MainWindow())
        return 0;
    int result = 0;
    if (platform::ShowMessageBox(CTaggedString(kMxpOfferText).Text(),
                                 platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES)
        result = InstallMxpInterface(config) ? 1 : 0;
    config.IgnoraInterfaceMXP = 1;
    config.WriteDword("UsesMXP", static_cast<std::uint32_t>(config.UsesMXP));
    config.WriteDword("IgnoraInterfaceMXP", static_cast<std::uint32_t>(config.IgnoraInterfaceMXP));
    config.WriteDword("UsesMXPPost", static_cast<std::uint32_t>(config.UsesMXPPost));
    return result;
}

// --- First run ------------------------------------------------------------------------------------

bool CheckFirstRun(CProgramConfig& config) {
    if (!config.ReadString("Version").IsEmpty()) {
        config.Exchange(1);
        if (ExamplesFolderUnsettled(config)) {
            const ExamplesFolder found = FindUserExamples();
            config.PathExamples = CTaggedString(found.folder);
            config.WriteString("PathExamples", config.PathExamples);
            SettleExamplesFolder(config, found);
        }
        // The MXP decision may reset the MXP values in memory; the stored ones stay in force.
        config.MXPInstalled = ConfigureMxp(config, 0);
        config.ReadMxpValues();
        config.ConfigReady = 1;
        return true;
    }
    const FileVersionInfo info = ReadProgramVersion();
    const std::string version = info.readable ? FormatFileVersion(info) : std::string(kUnknownVersionText);
    config.WriteString("Version", version);
    UpdateConfiguration(config);
    config.ConfigReady = 1;
    return true;
}

bool UpdateConfiguration(CProgramConfig& config) {
    CConfigProgressDlg progress;
    if (!progress.Create())
        return true;
    const ExamplesFolder examples = FindUserExamples();
    config.PathExamples = CTaggedString(examples.folder);
    progress.MarkReadDone();
    config.SetDefaults();
    progress.MarkDefaultsDone();
    config.PreProceso = FindPreprocessor();
    config.PostProceso = FindPostprocessor();
    config.Exchange(0);
    progress.MarkWriteDone();
    progress.DestroyWindow();
    SettleExamplesFolder(config, examples);
    config.MXPInstalled = ConfigureMxp(config, 0);
    return true;
}

CTaggedString ReadExamplesPath() {
    const CTaggedString folder(FindUserExamples().folder);
    return DirectoryExists(folder) ? folder : CTaggedString();
}

CTaggedString FindPreprocessor() { return BesideProgram(kPreprocessorFile); }

CTaggedString FindPostprocessor() { return BesideProgram(kPostprocessorFile); }

CTaggedString FindMxp() {
    const std::string folder = MxpFolderFromIni(Joined(SystemFolder(), CTaggedString(kMxpIniString).Text()));
    if (folder.empty() || !DirectoryExists(folder))
        return CTaggedString();
    const CTaggedString program(Joined(folder, CTaggedString(kMxpProgramString).Text()));
    return FileExists(program) ? program : CTaggedString();
}

bool InstallMxpInterface(CProgramConfig& config) {
    const std::string& mxpPath = config.MxpPath.Text();
    const auto slash = mxpPath.rfind('/');
    const std::string target = (slash == std::string::npos ? std::string() : mxpPath.substr(0, slash + 1)) +
                               CTaggedString(kProblemTypeString).Text();
    const bool targetExisted = DirectoryExists(target);
    const std::string source = ReadClassesRootFolder(ClassesKey(), "PathMXPInterface");
    if (!DirectoryExists(source)) {
        ShowExclamation(CTaggedString(kInternalErrorString).Text());
        return false;
    }
    std::error_code error;
    if (!targetExisted && !fs::create_directory(target, error)) {
        ShowExclamation(CTaggedString(kCreateFolderErrorString).Text() + target);
        return false;
    }
    fs::directory_iterator entries(source, error);
    if (error) {
        ShowExclamation(CTaggedString(kInternalErrorString).Text());
        return false;
    }
    Remembered remembered = Remembered::None;
    // Stepping with an error code: the range-for's increment would throw when the folder goes away
    // under the listing; an unfinished listing is reported as one that could not be started.
    for (; entries != fs::directory_iterator(); entries.increment(error)) {
        const fs::directory_entry& entry = *entries;
        std::error_code kindError;
        if (entry.is_directory(kindError))
            continue;
        const std::string name = entry.path().filename().string();
        const std::string from = Joined(source, name);
        const std::string to = Joined(target, name);
        if (FileExists(to) && remembered != Remembered::YesToAll) {
            if (remembered == Remembered::NoToAll)
                continue;
            COverwriteDlg question(to, MainWindow());
            const int answer = question.DoModal();
            if (answer == IDC_OVERWRITE_YESALL)
                remembered = Remembered::YesToAll;
            else if (answer == IDC_OVERWRITE_NOALL)
                remembered = Remembered::NoToAll;
            // Only a yes replaces the file: closing the question keeps it, as "No" does.
            if (answer != platform::IDYES && answer != IDC_OVERWRITE_YESALL)
                continue;
        }
        std::error_code copyError;
        if (!fs::copy_file(from, to, fs::copy_options::overwrite_existing, copyError)) {
            ShowExclamation(CTaggedString(kCopyErrorString).Text() + to);
            return false;
        }
    }
    if (error) {
        ShowExclamation(CTaggedString(kInternalErrorString).Text());
        return false;
    }
    platform::ShowMessageBox(CTaggedString(kInstalledString).Text(),
                             platform::MB_OK | platform::MB_ICONINFORMATION);
    config.UsesMXP = 1;
    config.UsesMXPPost = 1;
    return true;
}

// --- CConfigProgressDlg ---------------------------------------------------------------------------

namespace {

constexpr platform::ControlTemplate kProgressControls[] = {
    {IDC_PROGRESS_HEADING, ControlKind::Text,
     "TK-Quorl está añadiendo una configuración personalizada, espere por favor", 10, 8, 220, 22},
    {IDC_PROGRESS_READING, ControlKind::Text, "Leyendo entradas de registro", 30, 38, 200, 10},
    {IDC_PROGRESS_DEFAULTS, ControlKind::Text, "Estableciendo parámetros por defecto", 30, 52, 200, 10},
    {IDC_PROGRESS_WRITING, ControlKind::Text, "Escribiendo entradas de registro", 30, 66, 200, 10},
};

constexpr platform::DialogTemplate kProgressTemplate{
    IDD_CONFIG_PROGRESS, "Actualizando configuración", 240, 84, kProgressControls, platform::kDialogCentred};
const platform::HelpContext kProgressTemplateHelp{platform::HelpProgram::Quorl, kProgressTemplate};

}  // namespace

CConfigProgressDlg::CConfigProgressDlg() : platform::TemplateDialog(kProgressTemplate, nullptr) {}

CConfigProgressDlg::~CConfigProgressDlg() = default;

bool CConfigProgressDlg::Create() {
    // The progress must not open under the splash window: that goes first (without starting the
    // work: this is the work) and the main window is drawn again where the splash was.
    if (CSplashWnd* splash = CSplashWnd::GetActiveSplash()) {
        splash->close();
        if (QWidget* mainWindow = MainWindow())
            mainWindow->repaint();
    }
    if (!platform::TemplateDialog::Create())
        return false;
    CenterOnOwner(MainWindow());
    show();
    repaint();
    m_nLastTick = TickCount();
    return true;
}

bool CConfigProgressDlg::OnInitDialog() {
    platform::TemplateDialog::OnInitDialog();
    m_fontDialog = font();
    m_fontBold = m_fontDialog;
    m_fontBold.setWeight(QFont::Bold);
    m_fontLarge = m_fontBold;
    const int height = QFontInfo(m_fontDialog).pixelSize();
    m_fontLarge.setPixelSize(height * 12 / 10);
    SetLabelFont(IDC_PROGRESS_HEADING, m_fontLarge);
    SetLabelFont(IDC_PROGRESS_READING, m_fontBold);
    return true;
}

void CConfigProgressDlg::SetLabelFont(int id, const QFont& font) {
    if (QWidget* label = GetDlgItem(id)) {
        label->setFont(font);
        if (label->isVisible())
            label->repaint();
    }
}

void CConfigProgressDlg::WaitSinceLastMark(unsigned minimumMs) {
    // The window, and whatever the splash or a dialog uncovered, must be painted during the wait:
    // events are processed in slices of the wait, but for the user's input, which waits for the
    // end of the update. Unsigned differences stay right across a wrap of the tick counter.
    for (;;) {
        const unsigned passed = TickCount() - m_nLastTick;
        if (passed >= minimumMs)
            return;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        platform::Sleep(std::min(kPaintSliceMs, minimumMs - passed));
    }
}

void CConfigProgressDlg::MarkReadDone() {
    WaitSinceLastMark(kFirstStageMs);
    SetLabelFont(IDC_PROGRESS_READING, m_fontDialog);
    SetLabelFont(IDC_PROGRESS_DEFAULTS, m_fontBold);
    m_nLastTick = TickCount();
}

void CConfigProgressDlg::MarkDefaultsDone() {
    WaitSinceLastMark(kSecondStageMs);
    SetLabelFont(IDC_PROGRESS_DEFAULTS, m_fontDialog);
    SetLabelFont(IDC_PROGRESS_WRITING, m_fontBold);
    m_nLastTick = TickCount();
}

void CConfigProgressDlg::MarkWriteDone() {
    WaitSinceLastMark(kThirdStageMs);
    SetLabelFont(IDC_PROGRESS_WRITING, m_fontDialog);
    m_nLastTick = TickCount();
}

void CConfigProgressDlg::DestroyWindow() { hide(); }

int CConfigProgressDlg::BoldStage() const {
    for (int id : {IDC_PROGRESS_READING, IDC_PROGRESS_DEFAULTS, IDC_PROGRESS_WRITING})
        if (const QWidget* label = GetDlgItem(id); label && label->font().bold())
            return id;
    return 0;
}

// --- COverwriteDlg --------------------------------------------------------------------------------

namespace {

constexpr platform::ControlTemplate kOverwriteControls[] = {
    {IDC_OVERWRITE_ICON, ControlKind::Icon, "", 10, 10, 21, 20},
    {platform::kIdStatic, ControlKind::Text, "El archivo:", 40, 10, 220, 9},
    {IDC_OVERWRITE_PATH, ControlKind::Text, "", 40, 21, 220, 18, platform::kNoPrefix},
    {platform::kIdStatic, ControlKind::Text, "Ya existe. Desea sobreescribirlo ?", 40, 42, 220, 9},
    {platform::IDYES, ControlKind::PushButton, "Si", 40, 60, 50, 14, platform::kDefault | platform::kGroup},
    {platform::IDNO, ControlKind::PushButton, "No", 96, 60, 50, 14},
    {IDC_OVERWRITE_YESALL, ControlKind::PushButton, "Si a todo", 152, 60, 50, 14},
    {IDC_OVERWRITE_NOALL, ControlKind::PushButton, "No a todo", 208, 60, 50, 14},
};

constexpr platform::DialogTemplate kOverwriteTemplate{IDD_OVERWRITE,      "Sobreescribir archivo", 268, 82,
                                                      kOverwriteControls, platform::kDialogCentred};
const platform::HelpContext kOverwriteTemplateHelp{platform::HelpProgram::Quorl, kOverwriteTemplate};

}  // namespace

COverwriteDlg::COverwriteDlg(const std::string& path, QWidget* parent)
    : platform::TemplateDialog(kOverwriteTemplate, parent), m_strPath(path) {
    for (int id : {platform::IDYES, platform::IDNO, IDC_OVERWRITE_YESALL, IDC_OVERWRITE_NOALL})
        OnCommand(id, [this, id] { EndDialog(id); });
}

bool COverwriteDlg::OnInitDialog() {
    platform::TemplateDialog::OnInitDialog();
    if (auto* icon = DlgItem<QLabel>(IDC_OVERWRITE_ICON)) {
        const QIcon question = QApplication::style()->standardIcon(QStyle::SP_MessageBoxQuestion);
        icon->setPixmap(question.pixmap(32, 32));
        icon->resize(32, 32);
    }
    return true;
}

void COverwriteDlg::DoDataExchange(platform::DataExchange& dx) { dx.Text(IDC_OVERWRITE_PATH, m_strPath); }
