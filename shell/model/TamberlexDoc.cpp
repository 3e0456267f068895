// Quorl's document: the problem's lifecycle (open, refuse, reload, close) and the calculation
// phases that replay the solution in the teaching dialogs.
#include "shell/model/TamberlexDoc.h"

#include <QGuiApplication>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/Assembly.h"
#include "core/Element.h"
#include "core/FemThermal.h"
#include "core/ProjectLines.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/qt/DrawContext.h"
#include "shell/model/ProgramConfig.h"

namespace fs = std::filesystem;
using platform::IDCANCEL;
using platform::IDNO;
using platform::IDOK;
using platform::IDYES;
using PickMode = CViewDocument::PickMode;

namespace {

// Texts.
constexpr unsigned kCloseExample = 135;
constexpr unsigned kUnsupportedKind = 145;
constexpr unsigned kChangedOutside = 244;
constexpr unsigned kTransientInfo = 285;
constexpr unsigned kTransientInExample = 294;
constexpr unsigned kUntitled = 61443;

std::string FileName(const std::string& path) { return fs::path(path).filename().string(); }

}  // namespace

CTamberlexDoc::CTamberlexDoc(CTamberlexDocHost& host, CProgramConfig& config)
    : KStar(1, 1), vAssemblyState(1), vBoundaryState(1), m_host(host), m_config(config) {
    RegisterCommands();
}

CTamberlexDoc::~CTamberlexDoc() {
    DetachViews();
    m_pFlow.reset();
    m_pProblem.reset();
}

// --- Framework steps ----------------------------------------------------------------------------------

bool CTamberlexDoc::OnNewDocument() {
    DeleteContents();
    SetPathName({});
    SetTitle(platform::LoadString(kUntitled));
    m_bModified = false;
    ResetViews();
    return true;
}

bool CTamberlexDoc::OnOpenDocument(const std::string& path) {
    // The framework's own check that the file can be read comes first; the reader then says why
    // a file is refused.
    DeleteContents();
    m_bLoading = true;
    RememberFileTime(path);
    const bool opened = OpenProblem(path);
    m_bLoading = false;
    // The problem of before went with DeleteContents; a refused file leaves an empty session, so
    // that the title, the step list, the commands and the closing question name no problem.
    if (!opened)
        CloseProblem();
    return opened;
}

bool CTamberlexDoc::OnSaveDocument(const std::string& path) {
    (void)path;
    return true;
}

bool CTamberlexDoc::SaveModified() {
    if (m_strPathName.empty() || Config().Resolucio != 0)
        return true;
    const std::string question = platform::LoadString(kCloseExample) + m_strPathName + " ?";
    return platform::ShowMessageBox(
               question, platform::MB_YESNO | platform::MB_ICONQUESTION | platform::MB_DEFBUTTON2) == IDYES;
}

void CTamberlexDoc::DetachViews() {
    // No view keeps a pointer into the problem that goes now.
    m_host.SetProfileProblem(nullptr);
}

void CTamberlexDoc::DeleteContents() {
    DetachViews();
    m_dMaxSideLoad = 0.0;
    m_dModelSize = 1.0;
    m_nSolverRun = 0;
    m_pickMode = PickMode::None;
    m_bSolutionShown = false;
    m_pFlow.reset();
    m_pProblem.reset();
    KStar = CBandMatrix(1, 1);
    vFStar = CVector();
    vReactions = CVector();
    mAssemblyState = CStateTable();
    vAssemblyState = CIntVectorHandle(1);
    mBoundaryState = CStateTable();
    vBoundaryState = CIntVectorHandle(1);
}

void CTamberlexDoc::SetPathName(const std::string& path) {
    m_strPathName = path;
    if (!path.empty())
        SetTitle(FileName(path));
}

void CTamberlexDoc::SetTitle(const std::string& title) {
    m_strTitle = title;
    m_host.UpdateTitle();
}

std::string CTamberlexDoc::GetPathName() const { return m_strPathName; }

CProgramConfig& CTamberlexDoc::Config() { return m_config; }

bool CTamberlexDoc::IsGuidedMode() const { return m_config.Resolucio == 0; }

void CTamberlexDoc::OnFileSendMail() {
    m_bModified = false;
    if (m_strPathName.empty())
        return;
    m_host.SendMail(m_strPathName);
}

void CTamberlexDoc::OnUpdateFileSendMail(platform::CmdUI& ui) {
    static const bool hasMailCommand = !QStandardPaths::findExecutable(QStringLiteral("xdg-email")).isEmpty();
    ui.Enable(!m_strPathName.empty() && hasMailCommand);
}

// --- Opening -------------------------------------------------------------------------------------------

bool CTamberlexDoc::Refuse(const std::string& reason) {
    // A refused open leaves nothing behind: no problem, empty views.
    if (!reason.empty())
        m_host.PendingText() = CTaggedString(reason.c_str());
    DeleteContents();
    return false;
}

bool CTamberlexDoc::CreateProblem(const std::string& path) {
    // The kind is looked at in the lines read once, before the reader asks anything about them: a
    // kind this program cannot solve is refused first, whatever else the file holds. A file that
    // cannot be held whole is taken as before, its kind from its first lines alone and then the
    // reader's own refusal.
    CProjectLines file;
    const bool held = file.Open(path);
    const int kind = held ? FEM_Base::GetModel(file, FORMAT_MEF) : FEM_Base::GetModel(path, FORMAT_MEF);
    if (kind < 0 || kind > 3)
        return Refuse(platform::LoadString(kUnsupportedKind));
    m_pProblem = held ? std::make_unique<FEM_Thermal>(file, path, FORMAT_MEF)
                      : std::make_unique<FEM_Thermal>(path, FORMAT_MEF);
    if (kind == 0)
        return true;
    // A transient file that the reader refuses is refused with the reader's text in either mode.
    if (m_pProblem->nError != 0) {
        platform::MessageBeep(0);
        return Refuse(m_pProblem->GetErrorText().Text());
    }
    if (m_pProblem->nProblemType < 1)
        return true;
    if (Config().Resolucio == 1) {
        m_pFlow = std::make_unique<CCalcFlow>(m_pProblem->nElements, m_pProblem->nPrescribed, this);
        return true;
    }
    return Refuse(platform::LoadString(kTransientInExample));
}

bool CTamberlexDoc::OpenProblem(const std::string& path) {
    m_host.BeginProgress();
    if (!CreateProblem(path)) {
        m_host.EndProgress();
        ResetViews();
        return false;
    }
    FEM_Base& problem = *m_pProblem;
    if (problem.nProblemType >= 1) {
        m_host.EndProgress();
        m_bModified = false;
        SetPathName(path);
        ResetViews();
        platform::ShowMessageBox(platform::LoadString(kTransientInfo),
                                 platform::MB_OK | platform::MB_ICONINFORMATION);
        PostSolverRun();
        return true;
    }
    if (problem.nError != 0) {
        platform::MessageBeep(0);
        m_host.EndProgress();
        Refuse(problem.GetErrorText().Text());
        ResetViews();
        return false;
    }
    // The whole steady solution; a failure has been explained by the core already.
    CSteadySystem system;
    if (!SolveSteady(problem, system, [this](int percent) { m_host.SetProgress(percent); })) {
        m_host.EndProgress();
        Refuse({});
        ResetViews();
        return false;
    }
    KStar = std::move(system.K);
    vFStar = std::move(system.F);
    vReactions = std::move(system.reactions);

    const int n = problem.nEquations;
    std::vector<int> prescribed;
    for (int p = 1; p <= problem.nPrescribed; ++p)
        for (int d = 1; d <= problem.nDofNode; ++d)
            if (problem.mPrescribedCodes(p, d) == 1)
                prescribed.push_back((problem.vPrescribedNodes(p) - 1) * problem.nDofNode + d);
    mAssemblyState = CStateTable(n, KStar.Diagonals());
    mBoundaryState = CStateTable(n, KStar.Diagonals(), prescribed);
    vAssemblyState = CIntVectorHandle(n);
    vBoundaryState = CIntVectorHandle(n);
    MarkSystemNonZeros();

    m_pFlow = std::make_unique<CCalcFlow>(problem.nElements, problem.nPrescribed, this);
    MarkLoadFreeElements();
    m_host.EndProgress();
    SetPathName(path);
    m_bModified = false;
    ResetViews();
    return true;
}

void CTamberlexDoc::MarkLoadFreeElements() {
    // What ElementLoadKinds answers element by element, from one pass over the loads: asked per
    // element (a point-flux dialog built for each, each scanning the mesh) the open grew with the
    // square of the mesh.
    const FEM_Base& problem = *m_pProblem;
    const int elements = problem.nElements;
    const CIntVectorHandle flags = problem.GetLoadFlags();
    std::vector<bool> loaded(static_cast<size_t>(std::max(elements, 0)) + 1, false);
    if (flags.Count() >= 4) {
        if (flags(2) != 0 || flags(3) != 0)
            return;
        if (flags(4) != 0)
            for (int s = 1; s <= problem.nLoadedSides; ++s) {
                const int e = problem.vLoadedSideElem(s);
                if (e >= 1 && e <= elements)
                    loaded[static_cast<size_t>(e)] = true;
            }
        // The point-flux dialog shows the fluxes the problem gives the element (each flux to the
        // lowest-numbered element holding its node); its stand-in, without the teaching library,
        // any non-zero flux on one of the element's nodes.
        if (flags(1) != 0 && RegisteredTeachingCreator(TeachingFamily::PointFlux) != nullptr) {
            const std::vector<bool> pointFlux = problem.ElementsWithPointFlux();
            for (int e = 1; e <= elements; ++e)
                if (pointFlux[static_cast<size_t>(e)])
                    loaded[static_cast<size_t>(e)] = true;
        } else if (flags(1) != 0) {
            std::vector<bool> nodeFlux(static_cast<size_t>(std::max(problem.nNodes, 0)) + 1, false);
            for (int f = 1; f <= problem.nPointFluxes; ++f) {
                const int node = problem.vPointFluxNodes(f);
                for (int d = 1; d <= problem.nDofNode; ++d)
                    if (node >= 1 && node <= problem.nNodes && problem.mPointFluxValues(f, d) != 0.0)
                        nodeFlux[static_cast<size_t>(node)] = true;
            }
            for (int e = 1; e <= elements; ++e)
                if (const FEM_Element* E = problem.Element(e))
                    for (int i = 1; i <= E->nNodes; ++i) {
                        const int node = E->Node(i);
                        if (node >= 1 && node <= problem.nNodes && nodeFlux[static_cast<size_t>(node)])
                            loaded[static_cast<size_t>(e)] = true;
                    }
        }
    }
    for (int e = 1; e <= elements; ++e)
        if (!loaded[static_cast<size_t>(e)])
            m_pFlow->SetElementLoadDone(e);
}

void CTamberlexDoc::PostSolverRun() {
    // The solver runs once the open has returned, never from inside it.
    QTimer::singleShot(0, &m_queueContext, [this] {
        if (m_host.FrameWindow() && m_pProblem && m_pProblem->nProblemType >= 1)
            m_host.RunPostprocess(*this);
    });
}

void CTamberlexDoc::MarkSystemNonZeros() {
    // Only the band can hold a non-zero of K*, and only on the diagonals that assembly wrote: the
    // others are skipped unread, since even reading a never-touched page of the band makes the
    // system back it with memory (a 316 x 316 grid has 319 diagonals of 800 KB, 5 of them in use).
    const CBandMatrix& K = KStar;
    const int n = K.Dimension();
    if (mBoundaryState.Rows() != n)
        return;
    // A cell that is zero but for the rounding of its terms is a zero entry, as every dialog shows it.
    const CShownSystem shown(*m_pProblem);
    for (int d = 0; d < K.Diagonals(); ++d) {
        const double* diagonal = K.Diagonal(d);
        if (!diagonal || K.DiagonalKnownZero(d))
            continue;
        for (int i = 1; i + d <= n; ++i)
            if (shown.Value(diagonal[i - 1], i, i + d) != 0.0) {
                mBoundaryState.Set(i, i + d, 3);
                mBoundaryState.Set(i + d, i, 3);
            }
    }
    for (int i = 1; i <= vFStar.Count() && i <= vBoundaryState.Count(); ++i)
        if (std::fabs(vFStar(i)) > 0.0)
            vBoundaryState(i) = 3;
}

void CTamberlexDoc::ResetViews() {
    m_host.SetProfileProblem(m_pProblem.get());
    UpdateAllViews(true);
}

void CTamberlexDoc::CloseProblem() {
    OnNewDocument();
    SetTitle(platform::LoadString(kUntitled));
    m_host.SetFlowStep(-1);
    UpdateAllViews();
}

// --- Outside changes -------------------------------------------------------------------------------------

namespace {
bool ReadFileStatus(const std::string& path, long long& time, long long& size) {
    std::error_code error;
    const auto written = fs::last_write_time(path, error);
    if (error)
        return false;
    const auto bytes = fs::file_size(path, error);
    if (error)
        return false;
    time = written.time_since_epoch().count();
    size = static_cast<long long>(bytes);
    return true;
}
}  // namespace

void CTamberlexDoc::RememberFileTime(const std::string& path) {
    if (!ReadFileStatus(path, m_fileTime, m_fileSize)) {
        m_fileTime = 0;
        m_fileSize = -1;
    }
}

bool CTamberlexDoc::FileTimeChanged() {
    if (m_strPathName.empty() || m_bLoading)
        return false;
    long long time = 0, size = 0;
    if (!ReadFileStatus(m_strPathName, time, size))
        return false;
    if (time == m_fileTime && size == m_fileSize)
        return false;
    // Stored before the question, so one change is reported once.
    m_fileTime = time;
    m_fileSize = size;
    return true;
}

void CTamberlexDoc::CheckFileChanged() {
    if (!m_strPathName.empty() && FileTimeChanged())
        m_host.NotifyFileChanged();
}

void CTamberlexDoc::OnFileChangedOutside() {
    const std::string question = m_strPathName + ":\n\n" + platform::LoadString(kChangedOutside);
    if (platform::ShowMessageBox(question, platform::MB_YESNO | platform::MB_ICONQUESTION) != IDYES)
        return;
    const std::string path = m_strPathName;
    m_host.PendingText().Empty();
    m_bLoading = true;
    DeleteContents();
    const bool opened = OpenProblem(path);
    m_bLoading = false;
    if (!opened) {
        // The document closes and says why (the reader's text, unless the core said it already).
        const CTaggedString reason = m_host.PendingText();
        m_host.PendingText().Empty();
        OnNewDocument();
        if (!reason.IsEmpty())
            platform::ShowMessageBox(reason.Text(), platform::MB_OK);
        return;
    }
    RememberFileTime(path);
    UpdateAllViews(true);
}

// --- Views --------------------------------------------------------------------------------------------

QWidget* CTamberlexDoc::MeshView() { return m_host.MeshWindow(); }

void CTamberlexDoc::UpdateAllViews(bool initial) { m_host.UpdateViews(initial); }

void CTamberlexDoc::UpdateAllViewsBut(CTamberlexDocHost::View except) { m_host.UpdateViewsBut(except); }

void CTamberlexDoc::UpdateAllViewsButProfile() { UpdateAllViewsBut(CTamberlexDocHost::View::Profile); }

// --- Drawing-scale values ----------------------------------------------------------------------------

bool CTamberlexDoc::UpdateMaxSideLoad(double value) {
    value = std::fabs(value);
    if (value == 0.0 || value <= m_dMaxSideLoad)
        return false;
    m_dMaxSideLoad = value;
    return true;
}

bool CTamberlexDoc::ComputeLoadScaleValue() {
    if (!m_pProblem) {
        UpdateMaxSideLoad(1.0);
        return false;
    }
    const FEM_Base& problem = *m_pProblem;
    for (int i = 1; i <= problem.nLoadedSides; ++i) {
        const FEM_Element* side = problem.aLoadedSides.GetAt(i - 1);
        const int nodes = side && side->nNodes == 3 ? 3 : 2;
        for (int k = 1; k <= nodes; ++k) {
            UpdateMaxSideLoad(problem.mSideValuesA(i, k));
            UpdateMaxSideLoad(problem.mSideValuesB(i, k));
        }
    }
    EnsureLoadScale();
    return true;
}

void CTamberlexDoc::EnsureLoadScale() {
    if (m_dMaxSideLoad <= 0.0)
        m_dMaxSideLoad = 1.0;
}
