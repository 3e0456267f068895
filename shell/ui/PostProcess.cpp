#include "shell/ui/PostProcess.h"

#include <unistd.h>

#include <QApplication>
#include <QProcess>
#include <QProgressBar>
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "core/FemBase.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/model/CalcFlow.h"
#include "shell/model/PostProcessHost.h"
#include "shell/model/ProgramConfig.h"
#include "shell/model/StartupHost.h"
#include "shell/ui/FirstRun.h"
#include "shell/ui/ProcessServices.h"
#include "shell/ui/TransientProgressDlg.h"
#include "solver/Vindor.h"

using platform::IDYES;
using platform::LoadString;
using platform::MB_ICONEXCLAMATION;
using platform::MB_ICONQUESTION;
using platform::MB_OK;
using platform::MB_YESNO;
using platform::ShowMessageBox;

namespace {

constexpr unsigned kMxpFailedString = 7;
constexpr unsigned kDefaultExtensionString = 88;  // "*.dat"
constexpr unsigned kSaveFilterString = 89;        // "Formato Tovrin 2D (*.dat)| *.dat |..."
constexpr unsigned kRstExtensionString = 90;      // ".rst"
constexpr unsigned kSystemErrorString = 105;      // "... Error de sistema número %d: %s"
constexpr unsigned kNameFileFailedString = 109;
constexpr unsigned kCannotRunString = 137;  // "Imposible ejecutar el programa %s"
constexpr unsigned kSolveNowString = 143;
constexpr unsigned kPreGivenUpString = 148;
constexpr unsigned kPreNotFoundString = 149;
constexpr unsigned kProgramFilterString = 176;  // "Programas (*.exe)|*.exe||"
constexpr unsigned kAskPostString = 177;        // "Desea ejecutar el postproceso con el archivo: "
constexpr unsigned kDatExtensionString = 179;   // ".dat"
constexpr unsigned kPostNameString = 181;       // "TKQuorl PostProceso"
constexpr unsigned kPostNotFoundString = 246;
constexpr unsigned kPostGivenUpString = 248;
constexpr unsigned kSolverStoppedString = 810;
constexpr unsigned kNoTransientResultsString = 811;
constexpr unsigned kExportFailedString = 812;

constexpr const char* kNameFile = "Vindor.tmp";
constexpr const char* kFileNameMark = "$FILENAME$";

// The wait cursor for the lifetime of the object.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Start of the file-name part of a path: just past its last separator.
size_t FileNameStart(const std::string& path) {
    const size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? 0 : separator + 1;
}

// A file given to the postprocessor: the folder it is started in and the name it is given. A path
// whose only separator is its first character (a file in the root) is passed whole.
struct FolderAndName {
    std::string folder;
    std::string name;
};

FolderAndName SplitFolder(const std::string& file) {
    const size_t separator = file.find_last_of("/\\");
    if (separator == std::string::npos || separator == 0)
        return {std::string(), file};
    return {file.substr(0, separator), file.substr(separator + 1)};
}

// Replaces every occurrence of mark in text; the inserted value is never searched again.
std::string ReplaceAll(std::string text, const std::string& mark, const std::string& value) {
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
        text.replace(at, mark.size(), value);
    return text;
}

// The first occurrence of mark replaced: the string-table texts carry printf-style fields, which
// are filled in as text so that no outside text ever acts as a format.
std::string FillField(std::string text, const std::string& mark, const std::string& value, size_t& from) {
    const size_t at = text.find(mark, from);
    if (at == std::string::npos)
        return text;
    text.replace(at, mark.size(), value);
    from = at + value.size();
    return text;
}

int Exclamation(const std::string& text) { return ShowMessageBox(text, MB_OK | MB_ICONEXCLAMATION); }
bool AskYesNo(const std::string& text) { return ShowMessageBox(text, MB_YESNO | MB_ICONQUESTION) == IDYES; }

void ShowSystemError(int error) {
    size_t from = 0;
    std::string text = FillField(LoadString(kSystemErrorString), "%d", std::to_string(error), from);
    text = FillField(text, "%s", SystemErrorText(error), from);
    Exclamation(text);
}

bool IsWritableFolder(const std::string& folder) { return ::access(folder.c_str(), W_OK | X_OK) == 0; }

// Makes folder the working folder for the object's lifetime (an empty folder changes nothing).
class WorkingFolder {
public:
    explicit WorkingFolder(const std::string& folder) {
        std::error_code error;
        if (folder.empty() || !IsWritableFolder(folder))
            return;
        m_previous = std::filesystem::current_path(error);
        if (!error)
            std::filesystem::current_path(folder, error);
        if (error)
            m_previous.clear();
    }
    ~WorkingFolder() {
        std::error_code error;
        if (!m_previous.empty())
            std::filesystem::current_path(m_previous, error);
    }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    std::filesystem::path m_previous;
};

QWidget* MainWindow() { return StartupHost() ? StartupHost()->MainWindow() : nullptr; }

}  // namespace

// --- Names -------------------------------------------------------------------------------------

std::string ReplaceExtension(const std::string& path, const std::string& extension) {
    // Only the file name is looked at: a dot in a folder name must not move the files elsewhere.
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot < FileNameStart(path))
        return path + extension;
    return path.substr(0, dot) + extension;
}

int ExportFormatOf(const std::string& path) {
    const size_t dot = path.rfind('.');
    std::string extension = dot == std::string::npos || dot < FileNameStart(path) ? "." : path.substr(dot);
    auto lower = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    };
    extension = lower(extension);
    if (extension == lower(LoadString(kRstExtensionString)))
        return 1;
    if (extension == lower(LoadString(kDatExtensionString)))
        return 0;
    return 2;
}

// --- CPostProcess --------------------------------------------------------------------------------

CPostProcess::CPostProcess(CPostProcessHost& host) : m_host(host) {}

CTaggedString CPostProcess::GetDefaultExportName() const {
    return CTaggedString(ReplaceExtension(OutputBase(), LoadString(kDatExtensionString)));
}

std::string CPostProcess::OutputBase() const {
    const std::string path = m_host.GetPathName();
    const size_t nameStart = FileNameStart(path);
    const std::string folder = nameStart == 0 ? std::string(".") : path.substr(0, nameStart);
    const std::string& examples = m_host.Config().PathExamples.Text();
    if (IsWritableFolder(folder) || examples.empty() || !IsWritableFolder(examples))
        return path;
    return examples + "/" + path.substr(nameStart);
}

bool CPostProcess::OnUpdateFileSaveAs() const {
    const FEM_Base* problem = m_host.GetProblem();
    return problem && m_host.GetFlow() && problem->nProblemType < 1;
}

bool CPostProcess::OfferCompletion() {
    CCalcFlow* flow = m_host.GetFlow();
    if (!flow || flow->AllNodeConditionsDone())
        return true;
    if (!AskYesNo(LoadString(kSolveNowString)))
        return false;
    m_host.CompleteAllPhases();
    return true;
}

bool CPostProcess::ExportProblem(const CTaggedString& path, int format) {
    FEM_Base* problem = m_host.GetProblem();
    bool written = false;
    {
        WaitCursor wait;
        written = problem && problem->Export(path, format);
    }
    // Starting the postprocessor on files that were not written would show stale or no results.
    if (!written) {
        std::string text = LoadString(kExportFailedString) + path.Text();
        if (problem && !problem->sExportFailure.IsEmpty())
            text += "\n" + problem->sExportFailure.Text();
        Exclamation(text);
    } else if (!problem->sExportWarning.IsEmpty()) {
        Exclamation(problem->sExportWarning.Text());
    }
    return written;
}

void CPostProcess::OnCalcPostprocess() {
    const FEM_Base* problem = m_host.GetProblem();
    if (!problem)
        return;
    if (problem->nProblemType >= 1) {
        RunSolver();
        return;
    }
    if (!m_host.GetFlow() || !OfferCompletion())
        return;
    const CTaggedString name = GetDefaultExportName();
    if (ExportProblem(name, 0))
        RunPostprocessor(name, false);
}

void CPostProcess::OnFileSaveAs() {
    if (!OnUpdateFileSaveAs() || !OfferCompletion())
        return;
    std::string chosen;
    if (!ProcessServices().ChooseSaveFile(m_host.MeshView(), LoadString(kDefaultExtensionString),
                                          GetDefaultExportName().Text(), LoadString(kSaveFilterString),
                                          chosen))
        return;
    if (ExportProblem(CTaggedString(chosen), ExportFormatOf(chosen)))
        RunPostprocessor(CTaggedString(chosen), true);
}

// --- The solver run ------------------------------------------------------------------------------

bool CPostProcess::WriteNameFile(const std::string& path) {
    std::ofstream file(kNameFile, std::ios::binary | std::ios::trunc);
    if (!file)
        return false;
    const std::string output = OutputBase();
    file << path << '\n'
         << ReplaceExtension(output, ".out") << '\n'
         << ReplaceExtension(output, ".dat") << '\n'
         << ReplaceExtension(output, ".res") << '\n';
    file.close();
    return !file.fail();
}

bool CPostProcess::RunSolver() {
    const std::string path = m_host.GetPathName();
    const std::string meshFile = ReplaceExtension(OutputBase(), ".dat");
    if (!m_host.IsSolverRun()) {
        // The name file and the solver's scratch files go to the current folder; a Quorl started
        // in a folder this user cannot write runs the solver where its results go instead.
        WorkingFolder runFolder(IsWritableFolder(".") ? std::string() : SplitFolder(meshFile).folder);
        if (!WriteNameFile(path)) {
            ShowMessageBox(LoadString(kNameFileFailedString), MB_OK);
            return false;
        }
        const FEM_Base* problem = m_host.GetProblem();
        // The solver counts its steps in 16 bits.
        const int steps = std::clamp(problem ? problem->nTimeSteps : 0, 1, 32767);
        CTransientProgressDlg progress(m_host.MeshView());
        progress.Show(m_host.MeshView());
        if (QProgressBar* bar = CTransientProgressDlg::GetActiveProgress()) {
            bar->setRange(1, steps);
            bar->setValue(1);
        }
        ResetTransientStepCount();
        const bool finished = RunTransientSolver();
        const bool written = vindor::VindorResultsWritten();
        progress.DestroyWindow();
        // The files under the name file's names may be those of an earlier run: only a run that
        // ended normally and wrote them has results to show, and only then is it not run again.
        if (!finished) {
            Exclamation(LoadString(kSolverStoppedString) + vindor::VindorStopText());
            return false;
        }
        if (!written) {
            Exclamation(LoadString(kNoTransientResultsString));
            return false;
        }
        m_host.SetSolverRun(true);
    }
    RunPostprocessor(CTaggedString(meshFile), false);
    return true;
}

// --- The postprocessor ---------------------------------------------------------------------------

bool CPostProcess::RunPostprocessor(const CTaggedString& file, bool ask) {
    if (m_host.Config().UsesMXPPost)
        return RunMxp(file.Text());
    return RunOwnPostprocessor(file.Text(), ask);
}

bool CPostProcess::RunMxp(const std::string& file) {
    const CProgramConfig& config = m_host.Config();
    const FolderAndName place = SplitFolder(file);
    CProgramStart request{config.MxpPath.Text(), {}, place.folder};
    // The command line is split before the name goes in, so a name with blanks stays one argument.
    for (const QString& argument :
         QProcess::splitCommand(QString::fromStdString(config.MxpCmdLinePost.Text())))
        request.arguments.push_back(ReplaceAll(argument.toStdString(), kFileNameMark, place.name));
    if (ProcessServices().Start(request).started)
        return true;
    Exclamation(LoadString(kMxpFailedString));
    return false;
}

bool CPostProcess::RunOwnPostprocessor(const std::string& file, bool ask) {
    if (ask && !AskYesNo(LoadString(kAskPostString) + file))
        return false;
    CProgramConfig& config = m_host.Config();
    if (config.PostProceso.IsEmpty())
        config.PostProceso = FindPostprocessor();
    const FolderAndName place = SplitFolder(file);
    CStartResult result = ProcessServices().Start({config.PostProceso.Text(), {place.name}, place.folder});
    if (result.started)
        return true;
    if (IsNotFoundError(result.error)) {
        if (AskYesNo(LoadString(kPostNotFoundString))) {
            std::string chosen;
            if (ProcessServices().ChooseProgram(m_host.MeshView(), LoadString(kProgramFilterString),
                                                chosen)) {
                config.PostProceso = CTaggedString(chosen);
                if (ProcessServices().Start({chosen, {place.name}, place.folder}).started)
                    return true;
            }
            Exclamation(LoadString(kPostGivenUpString));
        }
    } else {
        size_t from = 0;
        Exclamation(FillField(LoadString(kCannotRunString), "%s", LoadString(kPostNameString), from));
    }
    // The next start tries the program beside Quorl again.
    config.PostProceso = CTaggedString();
    return false;
}

// --- Program launcher ----------------------------------------------------------------------------

bool LaunchProgram(CTaggedString* path, const CTaggedString& /*name*/, bool allowBrowse) {
    if (!path)
        return false;
    CStartResult result = ProcessServices().Start({path->Text(), {}, std::string()});
    if (result.started)
        return true;
    if (!allowBrowse || !IsNotFoundError(result.error)) {
        ShowSystemError(result.error);
        return false;
    }
    if (!AskYesNo(LoadString(kPreNotFoundString))) {
        Exclamation(LoadString(kPreGivenUpString));
        return false;
    }
    std::string chosen;
    if (!ProcessServices().ChooseProgram(MainWindow(), LoadString(kProgramFilterString), chosen)) {
        Exclamation(LoadString(kPreGivenUpString));
        return false;
    }
    *path = CTaggedString(chosen);
    result = ProcessServices().Start({chosen, {}, std::string()});
    if (result.started)
        return true;
    ShowSystemError(result.error);
    return false;
}
