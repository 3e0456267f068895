// The application as its document's host: the document's window operations, carried out on the
// frame's views when there is a frame, and the flow dialog, the progress and the post-processing.
#include <QPointer>
#include <string>

#include "platform/StringTable.h"
#include "shell/model/TamberlexDoc.h"
#include "shell/ui/ColorView.h"
#include "shell/ui/FlowDlg.h"
#include "shell/ui/FrameProgress.h"
#include "shell/ui/InfoView.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/PerfilView.h"
#include "shell/ui/PostProcess.h"
#include "shell/ui/ProcessServices.h"
#include "shell/ui/QuorlApp.h"

using PickMode = CViewDocument::PickMode;

namespace {
// Frame() and the two views, for one document operation: each may be missing.
struct Views {
    CColorView* mesh = nullptr;
    CPerfilView* profile = nullptr;
    CInfoView* stepText = nullptr;
};
}  // namespace

// Null before the frame is made and also while it is being destroyed, because the pointer is
// cleared first. The functions here test for that, so a document that calls its host while the
// application closes has no effect on the views.
CColorView* CQuorlApp::ColorView() const { return m_pMainFrame ? m_pMainFrame->ColorView() : nullptr; }

// Goes through the mesh view's top-level window, so it is null without a mesh view, or when that
// window is not a CMainFrame. The functions that use FrameViews take m_pMainFrame directly and can
// still reach the other two views.
CMainFrame* CQuorlApp::Frame() const {
    CColorView* view = ColorView();
    return view ? qobject_cast<CMainFrame*>(view->window()) : nullptr;
}

QWidget* CQuorlApp::MeshWindow() const { return ColorView(); }

// True for any modal window of the application, message boxes included, whichever code opened it.
bool CQuorlApp::ModalWindowOpen() const { return QApplication::activeModalWidget() != nullptr; }

QWidget* CQuorlApp::FrameWindow() const { return Frame(); }

static Views FrameViews(const CMainFrame* frame) {
    Views views;
    if (frame) {
        views.mesh = frame->ColorView();
        views.profile = frame->PerfilView();
        views.stepText = frame->InfoView();
    }
    return views;
}

void CQuorlApp::UpdateViews(bool initial) {
    const Views views = FrameViews(m_pMainFrame.get());
    if (views.mesh)
        initial ? views.mesh->OnInitialUpdate() : views.mesh->OnUpdate();
    if (views.profile)
        initial ? views.profile->OnInitialUpdate() : views.profile->OnUpdate();
    if (views.stepText) {
        // The step text is brought up to date before its view is refreshed. This view has no
        // separate initial update, so OnUpdate follows in both cases, whereas the other two views
        // get one call or the other.
        if (initial)
            views.stepText->UpdateStepText();
        views.stepText->OnUpdate();
    }
}

// Lets a view that has already changed itself refresh the others. The step text is updated
// whatever the value of except.
void CQuorlApp::UpdateViewsBut(View except) {
    const Views views = FrameViews(m_pMainFrame.get());
    if (views.mesh && except != View::Mesh)
        views.mesh->OnUpdate();
    if (views.profile && except != View::Profile)
        views.profile->OnUpdate();
    if (views.stepText)
        views.stepText->OnUpdate();
}

void CQuorlApp::UpdateMeshView() {
    if (CColorView* view = ColorView())
        view->OnUpdate();
}

void CQuorlApp::ArmPick(PickMode mode) {
    CColorView* view = ColorView();
    if (!view)
        return;
    switch (mode) {
        case PickMode::ElementStiffness:
            view->ArmStiffnessPick();
            break;
        case PickMode::ElementLoad:
            view->ArmLoadPick();
            break;
        case PickMode::BoundaryCondition:
            view->ArmConditionPick();
            break;
        case PickMode::Flux:
            view->ArmFluxPick();
            break;
        case PickMode::Reaction:
            view->ArmReactionPick();
            break;
        // Other modes arm nothing and leave the mesh view as it is.
        default:
            break;
    }
}

void CQuorlApp::SolveInMeshView() {
    if (CColorView* view = ColorView())
        view->DoSolveSystem();
}

void CQuorlApp::CancelPicks(unsigned prompt) {
    if (CColorView* view = ColorView())
        view->CancelModes(prompt);
}

void CQuorlApp::UpdateStepText() {
    if (CInfoView* view = FrameViews(m_pMainFrame.get()).stepText)
        view->UpdateStepText();
}

void CQuorlApp::ConfirmPrevStep(CTamberlexDoc& document) {
    if (CInfoView* view = FrameViews(m_pMainFrame.get()).stepText)
        view->ConfirmPrevStep(document);
}

void CQuorlApp::ConfirmNextStep(CTamberlexDoc& document) {
    if (CInfoView* view = FrameViews(m_pMainFrame.get()).stepText)
        view->ConfirmNextStep(document);
}

void CQuorlApp::ShowTheory() {
    if (CInfoView* view = FrameViews(m_pMainFrame.get()).stepText)
        view->ShowTheory();
}

void CQuorlApp::SetProfileProblem(FEM_Base* problem) {
    if (CPerfilView* view = FrameViews(m_pMainFrame.get()).profile)
        view->SetProblem(problem);
}

void CQuorlApp::UpdateProfile() {
    if (CPerfilView* view = FrameViews(m_pMainFrame.get()).profile)
        view->OnUpdate();
}

void CQuorlApp::UpdateTitle() {
    if (CMainFrame* frame = Frame())
        frame->UpdateTitle();
}

void CQuorlApp::SetFlowStep(int step) {
    if (CMainFrame* frame = Frame())
        frame->SetFlowStep(step);
}

// Answers -1 when there is no frame to ask.
int CQuorlApp::GetFlowStep() const {
    const CMainFrame* frame = Frame();
    return frame ? frame->GetFlowStep() : -1;
}

void CQuorlApp::NotifyFileChanged() {
    if (CMainFrame* frame = Frame())
        frame->OnDocumentFileChanged();
}

void CQuorlApp::ShowFlowDialog(unsigned heading, int boldStep) {
    // Declared before the dialog so that it outlives it: the dialog is given a pointer into this
    // string. A heading of 0 passes null rather than an empty text.
    const std::string text = heading != 0 ? platform::LoadString(heading) : std::string();
    CFlowDlg flow(heading != 0 ? text.c_str() : nullptr, boldStep, nullptr);
    flow.DoModal();
}

void CQuorlApp::BeginProgress() {
    m_pProgress = std::make_unique<CFrameProgress>();
    m_pProgress->Begin();
}

// Ignored outside a BeginProgress and EndProgress pair.
void CQuorlApp::SetProgress(int percent) {
    if (m_pProgress)
        m_pProgress->SetPos(percent);
}

// Ended before it is destroyed. A call without a progress under way does nothing, so it may be
// repeated.
void CQuorlApp::EndProgress() {
    if (m_pProgress)
        m_pProgress->End();
    m_pProgress.reset();
}

// The temporary lives until the handler returns, and the document serves as its host. Its only
// field is the reference to that host, so whatever must last from one command to the next has to
// be kept by the document.
void CQuorlApp::RunPostprocess(CTamberlexDoc& document) { CPostProcess(document).OnCalcPostprocess(); }

void CQuorlApp::SaveResultsAs(CTamberlexDoc& document) { CPostProcess(document).OnFileSaveAs(); }

// Builds its own short-lived object as well; the answer is worked out afresh on each call.
bool CQuorlApp::CanSaveResultsAs(CTamberlexDoc& document) {
    return CPostProcess(document).OnUpdateFileSaveAs();
}

void CQuorlApp::SendMail(const std::string& path) {
    // The path is one element of the argument list, so a file name with blanks arrives whole. The
    // program is a bare name, found through the PATH folders, and the empty last field means the
    // current folder.
    CProgramStart start{"xdg-email", {"--attach", path}, {}};
    ProcessServices().Start(start);
}
