// The document's side of the calculation walk: the phase operations that a pick in the mesh view
// starts, the factories of the teaching dialogs, the phase introductions, the automatic completion,
// and the commands of the "&Cálculo" menu and the flow toolbar with their update rules.
#include <QCursor>
#include <QGuiApplication>
#include <QTimer>
#include <array>

#include "core/Element.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/qt/DrawContext.h"
#include "shell/model/ProgramConfig.h"
#include "shell/model/TamberlexDoc.h"

using platform::IDCANCEL;
using platform::IDOK;
using platform::IDYES;
using PickMode = CViewDocument::PickMode;
using View = CTamberlexDocHost::View;

namespace {

constexpr unsigned kNodeNotPrescribed = 34;
constexpr unsigned kHeadingFirst = 56;
constexpr unsigned kNoLoads = 61;
constexpr unsigned kElementsDone = 62;
constexpr unsigned kHeadingNext = 63;
constexpr unsigned kRepeatElement = 67;
constexpr unsigned kConditionsDone = 72;
constexpr unsigned kRepeatCondition = 73;
constexpr unsigned kFlowFinished = 82;
constexpr unsigned kFluxesDone = 86;
constexpr unsigned kGradientsDone = 84;
constexpr unsigned kRepeatReaction = 110;
constexpr unsigned kReactionsDone = 133;
constexpr unsigned kAskCompleteElements = 138;
constexpr unsigned kAskSolve = 143;
constexpr unsigned kCompletionWaitMs = 1000;

// Codes of the load-kind chooser.
constexpr int kChoosePointFlux = 308;
constexpr int kChooseSource = 315;
constexpr int kChooseSides = 328;
constexpr int kChooseAssemble = 129;
constexpr int kStiffnessDone = 129;

// The introduction of phases 1-6: heading, the flow dialog's step in bold, the mesh view's prompt.
struct PhaseIntroduction {
    unsigned heading;
    int boldStep;
    unsigned prompt;
};
constexpr PhaseIntroduction kIntroductions[] = {
    {kHeadingFirst, 450, 64}, {kHeadingNext, 453, 65}, {kHeadingNext, 456, 68},
    {kHeadingNext, 538, 74},  {kHeadingNext, 539, 78}, {kHeadingNext, 541, 79},
};

// The pick of each phase's own command (phases 1..7): none in phase 4 (a command, not a pick) and
// none at the end, so a click after the last phase asks nothing.
constexpr PickMode kPhasePicks[] = {PickMode::ElementStiffness,
                                    PickMode::ElementLoad,
                                    PickMode::BoundaryCondition,
                                    PickMode::None,
                                    PickMode::Flux,
                                    PickMode::Reaction,
                                    PickMode::None};

bool g_flowDiagramShown = false;

// A Yes/No repeat question; closing it counts as No.
bool AskRepeat(unsigned id) {
    return platform::ShowMessageBox(platform::LoadString(id), platform::MB_YESNO | platform::MB_ICONQUESTION |
                                                                  platform::MB_TASKMODAL) == IDYES;
}

bool AskYesNo(unsigned id) {
    return platform::ShowMessageBox(platform::LoadString(id),
                                    platform::MB_YESNO | platform::MB_ICONQUESTION) == IDYES;
}

void Beep() { platform::MessageBeep(0); }

// 34 with the node's number put in as text (the string is never used as a format).
std::string NodeNotPrescribedText(int node) {
    std::string text = platform::LoadString(kNodeNotPrescribed);
    const size_t at = text.find("%d");
    if (at != std::string::npos)
        text.replace(at, 2, std::to_string(node));
    return text;
}

// A phase's change and its entry are shown at once in the band-profile view (title and marks of the
// phase's pick) and the step-text view: nothing else would update them, and the repaint that used to
// follow the closing of a modal dialog does not refresh what they show.
void UpdatePhaseViews(CTamberlexDocHost& host) {
    host.UpdateProfile();
    host.UpdateStepText();
}

}  // namespace

// --- Factories ------------------------------------------------------------------------------------------

TeachingDialogArgs CTamberlexDoc::Args() {
    TeachingDialogArgs args;
    args.document = this;
    args.problem = m_pProblem.get();
    return args;
}

std::unique_ptr<CTeachingDialog> CTamberlexDoc::Create(TeachingFamily family, int element,
                                                       TeachingDialogArgs args) {
    args.element = element;
    const FEM_Element* E = m_pProblem ? m_pProblem->Element(element) : nullptr;
    return CreateTeachingDialog(family, VariantForType(family, E ? E->nType : 0), args);
}

std::unique_ptr<CTeachingDialog> CTamberlexDoc::CreateStiffnessDlg(int element) {
    return Create(TeachingFamily::ElemStiffness, element, Args());
}

std::unique_ptr<CTeachingDialog> CTamberlexDoc::CreateConvStiffnessDlg(int element) {
    return Create(TeachingFamily::ConvStiffness, element, Args());
}

std::unique_ptr<CTeachingDialog> CTamberlexDoc::CreateAssemblyMatrixDlg(int element) {
    TeachingDialogArgs args = Args();
    args.matrixStates = &mAssemblyState;
    args.systemMatrix = &KStar;
    return Create(TeachingFamily::AssemblyMatrix, element, args);
}

std::unique_ptr<CTeachingDialog> CTamberlexDoc::CreateAssemblyVectorDlg(int element) {
    TeachingDialogArgs args = Args();
    args.vectorStates = &vAssemblyState;
    return Create(TeachingFamily::AssemblyVector, element, args);
}

std::unique_ptr<CTeachingDialog> CTamberlexDoc::CreatePointFluxDlg(int element) {
    return Create(TeachingFamily::PointFlux, element, Args());
}

std::unique_ptr<CTeachingDialog> CTamberlexDoc::CreateSourceLoadDlg(int element) {
    return Create(TeachingFamily::SourceLoad, element, Args());
}

std::unique_ptr<CTeachingDialog> CTamberlexDoc::CreateSideLoadDlg(int element, int loadedSide) {
    TeachingDialogArgs args = Args();
    args.loadedSide = loadedSide;
    return Create(TeachingFamily::SideLoad, element, args);
}

std::unique_ptr<CTeachingDialog> CTamberlexDoc::CreateFluxVectorDlg(int element) {
    return Create(TeachingFamily::FluxVector, element, Args());
}

std::unique_ptr<CTeachingDialog> CTamberlexDoc::CreateStrainVectorDlg(int element) {
    return Create(TeachingFamily::StrainVector, element, Args());
}

// --- Load queries ---------------------------------------------------------------------------------------

bool CTamberlexDoc::ElementHasLoadedSides(int element) const { return NextLoadedSide(element, 1) != -1; }

int CTamberlexDoc::NextLoadedSide(int element, int from) const {
    if (!m_pProblem || from < 1)
        return -1;
    for (int i = from; i <= m_pProblem->nLoadedSides; ++i)
        if (m_pProblem->vLoadedSideElem(i) == element)
            return i;
    return -1;
}

bool CTamberlexDoc::ElementLoadKinds(int element, CIntVectorHandle& kinds) {
    if (!m_pProblem)
        return false;
    kinds = m_pProblem->GetLoadFlags();
    if (kinds.Count() < 4)
        return false;
    if (!ElementHasLoadedSides(element))
        kinds(4) = 0;
    if (kinds(1) != 0) {
        const std::unique_ptr<CTeachingDialog> pointFlux = CreatePointFluxDlg(element);
        if (!pointFlux || !pointFlux->HasValues())
            kinds(1) = 0;
    }
    for (int k = 1; k <= 4; ++k)
        if (kinds(k) != 0)
            return true;
    return false;
}

// --- Phase operations --------------------------------------------------------------------------------------

bool CTamberlexDoc::OfferNextPhase(unsigned question) {
    const int answer = platform::ShowMessageBox(
        platform::LoadString(question),
        platform::MB_OKCANCEL | platform::MB_ICONINFORMATION | platform::MB_TASKMODAL);
    if (answer != IDOK)
        return false;
    NextPhase();
    // The band-profile and step-text views took the new phase as it was entered, while its pick
    // was armed; updated again now, after the introduction has ended every mode, the band view would
    // fall back to the matrix of phase 1.
    m_host.UpdateMeshView();
    return true;
}

// The band-profile view too: it shows copies of the state tables that the item's dialogs have just
// marked, taken at its update; left out, it would show none of a phase's assemblies or eliminations
// until the phase changed (and then the next phase's tables).
void CTamberlexDoc::UpdateAfterItem() { UpdateAllViewsBut(View::None); }

bool CTamberlexDoc::CanTeach() const {
    // A transient problem has no steady solution for the dialogs to replay (its matrices were never
    // assembled): no phase of it is taught, whichever way an operation is reached.
    return m_pProblem && m_pFlow && m_pProblem->nProblemType == 0;
}

void CTamberlexDoc::DoElementStiffness(int e) {
    if (e < 1 || !CanTeach()) {
        Beep();
        return;
    }
    const bool guided = IsGuidedMode();
    if (guided && m_pFlow->IsElementStiffnessDone(e) && !AskRepeat(kRepeatElement))
        return;
    bool convection = false;
    {
        const std::unique_ptr<CTeachingDialog> stiffness = CreateStiffnessDlg(e);
        const int result = stiffness->DoModal();
        convection = stiffness->CheckElementTable();
        if (result != kStiffnessDone)
            return;
    }
    if (convection && CreateConvStiffnessDlg(e)->DoModal() != kStiffnessDone)
        return;
    if (CreateAssemblyMatrixDlg(e)->DoModal() != IDOK)
        return;
    UpdateAfterItem();
    m_pFlow->SetElementStiffnessDone(e);
    if (guided && m_pFlow->AllElementStiffnessDone())
        OfferNextPhase(kElementsDone);
}

void CTamberlexDoc::DoElementLoad(int e) {
    if (e < 1 || !CanTeach()) {
        Beep();
        return;
    }
    CIntVectorHandle kinds;
    if (!ElementLoadKinds(e, kinds)) {
        platform::ShowMessageBox(platform::LoadString(kNoLoads),
                                 platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return;
    }
    const bool guided = IsGuidedMode();
    if (guided && m_pFlow->IsElementLoadDone(e) && !AskRepeat(kRepeatElement))
        return;
    // The element's loaded sides in ascending order (an element has at most four sides), each with
    // a sub-item of its own, so that a fourth side is walked and refused like the others.
    std::array<int, 4> sides{0, 0, 0, 0};
    int sideCount = 0;
    if (kinds(4) != 0)
        for (int side = NextLoadedSide(e, 1); side != -1 && sideCount < 4; side = NextLoadedSide(e, side + 1))
            sides[static_cast<size_t>(sideCount++)] = side;
    CLoadWorkList work(4, sideCount);
    for (int k = 1; k <= 4; ++k)
        if (kinds(k) != 0)
            work.SetKind(k, 1);
    for (int k = 1; k <= sideCount; ++k) work.SetSubItem(k, 1);

    for (;;) {
        TeachingDialogArgs chooserArgs = Args();
        chooserArgs.element = e;
        chooserArgs.workList = &work;
        const int choice =
            CreateTeachingDialog(TeachingFamily::LoadType, ElementVariant::Tri3, chooserArgs)->DoModal();
        if (choice == kChoosePointFlux) {
            if (CreatePointFluxDlg(e)->DoModal() == IDOK)
                work.SetKind(1, 0);
        } else if (choice == kChooseSource) {
            if (CreateSourceLoadDlg(e)->DoModal() == IDOK)
                work.SetKind(2, 0);
        } else if (choice == kChooseSides) {
            int side = sides[0];
            if (sideCount > 1) {
                TeachingDialogArgs sideArgs = Args();
                sideArgs.element = e;
                sideArgs.workList = &work;
                sideArgs.loadedSides = sides.data();
                sideArgs.chosenSide = &side;
                if (CreateTeachingDialog(TeachingFamily::LoadedSide, ElementVariant::Tri3, sideArgs)
                        ->DoModal() == IDCANCEL)
                    continue;
            }
            if (side < 1)
                continue;
            if (CreateSideLoadDlg(e, side)->DoModal() == IDOK)
                for (int k = 0; k < sideCount; ++k)
                    if (sides[static_cast<size_t>(k)] == side)
                        work.SetSubItem(k + 1, 0);
        } else if (choice == kChooseAssemble) {
            bool assembled = false;
            {
                // Gone (with its node-information window) before the views and the next question.
                const std::unique_ptr<CTeachingDialog> assembly = CreateAssemblyVectorDlg(e);
                assembled = assembly->DoModal() == IDOK;
                if (assembled)
                    assembly->CommitAssemblyState(&vAssemblyState);
            }
            if (assembled) {
                UpdateAfterItem();
                m_pFlow->SetElementLoadDone(e);
                if (guided && m_pFlow->AllElementLoadDone())
                    OfferNextPhase(kElementsDone);
            }
            return;
        } else if (choice == IDCANCEL) {
            return;
        }
    }
}

void CTamberlexDoc::DoNodePhase(int node, const NodePhase& phase, TeachingDialogArgs args) {
    if (node < 1 || !CanTeach()) {
        Beep();
        return;
    }
    args.node = node;
    std::unique_ptr<CTeachingDialog> dialog = CreateTeachingDialog(phase.family, ElementVariant::Tri3, args);
    const int p = dialog->FindNodeEntry();
    if (p == 0) {
        platform::ShowMessageBox(NodeNotPrescribedText(node), platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return;
    }
    const bool guided = IsGuidedMode();
    if (!guided && !phase.marksInExercise) {
        dialog->DoModal();
        return;
    }
    if (guided && (*m_pFlow.*phase.isDone)(p) && !AskRepeat(phase.repeatQuestion))
        return;
    const int result = dialog->DoModal();
    // Gone (with its node-information window) before the views and the next question.
    dialog.reset();
    if (result != IDOK)
        return;
    (*m_pFlow.*phase.setDone)(p);
    if (phase.marksInExercise)
        UpdateAfterItem();
    if (guided && (*m_pFlow.*phase.allDone)())
        OfferNextPhase(phase.allDoneQuestion);
}

void CTamberlexDoc::DoBoundaryConditions(int node) {
    TeachingDialogArgs args = Args();
    args.systemMatrix = &KStar;
    args.loadVector = &vFStar;
    args.conditionMatrixStates = &mBoundaryState;
    args.conditionVectorStates = &vBoundaryState;
    DoNodePhase(
        node,
        {TeachingFamily::BoundaryCond, &CCalcFlow::IsNodeConditionDone, &CCalcFlow::SetNodeConditionDone,
         &CCalcFlow::AllNodeConditionsDone, kRepeatCondition, kConditionsDone, true},
        args);
}

void CTamberlexDoc::ShowSolvedSystem() {
    if (!CanTeach())
        return;
    // The solve command counts the system as solved: the band view then shows K's non-zeros.
    m_pFlow->nSolved = 1;
    UpdateAllViewsBut(View::Mesh);
    CreateTeachingDialog(TeachingFamily::GlobalSystem, ElementVariant::Tri3, Args())->DoModal();
    if (IsGuidedMode())
        NextPhase();
}

void CTamberlexDoc::DoElementVector(int e, std::unique_ptr<CTeachingDialog> (CTamberlexDoc::*create)(int),
                                    bool (CCalcFlow::*isDone)(int) const, void (CCalcFlow::*setDone)(int),
                                    bool (CCalcFlow::*allDone)() const, unsigned allDoneQuestion) {
    if (e < 1 || !CanTeach()) {
        Beep();
        return;
    }
    if (!IsGuidedMode()) {
        (this->*create)(e)->DoModal();
        return;
    }
    if ((*m_pFlow.*isDone)(e) && !AskRepeat(kRepeatElement))
        return;
    if ((this->*create)(e)->DoModal() != IDOK)
        return;
    (*m_pFlow.*setDone)(e);
    if ((*m_pFlow.*allDone)())
        OfferNextPhase(allDoneQuestion);
}

void CTamberlexDoc::DoElementFlux(int e) {
    DoElementVector(e, &CTamberlexDoc::CreateFluxVectorDlg, &CCalcFlow::IsElementFluxDone,
                    &CCalcFlow::SetElementFluxDone, &CCalcFlow::AllElementFluxDone, kFluxesDone);
}

void CTamberlexDoc::DoElementGradient(int e) {
    DoElementVector(e, &CTamberlexDoc::CreateStrainVectorDlg, &CCalcFlow::IsElementGradientDone,
                    &CCalcFlow::SetElementGradientDone, &CCalcFlow::AllElementGradientDone, kGradientsDone);
}

void CTamberlexDoc::DoReactions(int node) {
    TeachingDialogArgs args = Args();
    args.systemMatrix = &KStar;
    args.loadVector = &vFStar;
    args.reactions = &vReactions;
    DoNodePhase(node,
                {TeachingFamily::Reactions, &CCalcFlow::IsNodeReactionDone, &CCalcFlow::SetNodeReactionDone,
                 &CCalcFlow::AllNodeReactionsDone, kRepeatReaction, kReactionsDone, false},
                args);
}

// --- Automatic completion ---------------------------------------------------------------------------------

void CTamberlexDoc::CompletePhases(bool conditions) {
    if (!m_pProblem || !m_pFlow)
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const unsigned start = platform::TickCount();
    for (int e = 1; e <= m_pProblem->nElements; ++e) {
        m_pFlow->SetElementStiffnessDone(e);
        m_pFlow->SetElementLoadDone(e);
    }
    if (conditions) {
        for (int p = 1; p <= m_pProblem->nPrescribed; ++p) m_pFlow->SetNodeConditionDone(p);
        m_pFlow->nSolved = 1;
    }
    // Every result exists since the open: the wait only lets the student see that work was done.
    platform::WaitSince(start, kCompletionWaitMs);
    QGuiApplication::restoreOverrideCursor();
    // A solved system shows in the band view whichever command asked for it (a pick armed next
    // updates every view but that one).
    if (conditions)
        m_host.UpdateProfile();
}

void CTamberlexDoc::CompleteAllPhases() {
    if (!m_pProblem || !m_pFlow)
        return;
    CompletePhases(true);
    // The system now counts as solved, and what the student sees says so: the band view shows the
    // whole assembled matrix, and in the guided mode the walk stands where the solve command leaves
    // it, at the fluxes, with their step in the list and their prompt in the status line. The phase's
    // introduction is not shown: the student asked for the results, not for the next lesson.
    constexpr int kFluxPhase = 5;
    if (IsGuidedMode() && m_pFlow->nPhase < kFluxPhase) {
        m_pFlow->nPhase = kFluxPhase;
        SelectPhase(kFluxPhase);
        m_host.CancelPicks(kIntroductions[kFluxPhase - 1].prompt);
    }
    UpdateAllViewsBut(View::None);
}

// --- Phase steering ---------------------------------------------------------------------------------------

void CTamberlexDoc::NextPhase() {
    if (!m_pFlow)
        return;
    m_pFlow->NextStep();
    EnterCurrentStep();
}

void CTamberlexDoc::SetPickModeForPhase(int phase) {
    if (phase >= 1 && phase <= 7)
        SetPickMode(kPhasePicks[phase - 1]);
    else
        ClearPickModes();
}

void CTamberlexDoc::SelectPhase(int phase) {
    SetPickModeForPhase(phase);
    m_host.SetFlowStep(phase >= 1 && phase <= 6 ? phase - 1 : -1);
    UpdatePhaseViews(m_host);
}

void CTamberlexDoc::SetPickMode(PickMode mode) {
    ClearPickModes();
    m_pickMode = mode;
}

void CTamberlexDoc::ClearPickModes() {
    m_pickMode = PickMode::None;
    m_bSolutionShown = false;
}

void CTamberlexDoc::EnterCurrentStep() {
    if (!m_pFlow || !m_pProblem)
        return;
    const int phase = m_pFlow->nPhase;
    if (phase == 0) {
        // Never from inside a paint or a print: the introduction runs after the paint, once.
        if (m_pProblem->nProblemType == 0)
            QueueIntroduction();
        return;
    }
    // Before the introduction and its message: the views behind them show the phase entered.
    UpdatePhaseViews(m_host);
    if (phase >= 1 && phase <= 6) {
        if (!IsGuidedMode())
            return;
        const PhaseIntroduction& intro = kIntroductions[phase - 1];
        m_host.ShowFlowDialog(intro.heading, intro.boldStep);
        // Ends every mode with the prompt: the student arms the phase's pick by choosing the
        // command the prompt names.
        m_host.CancelPicks(intro.prompt);
        return;
    }
    platform::ShowMessageBox(platform::LoadString(kFlowFinished),
                             platform::MB_OK | platform::MB_ICONINFORMATION);
    m_bModified = false;
}

void CTamberlexDoc::QueueIntroduction() {
    if (m_bIntroQueued)
        return;
    m_bIntroQueued = true;
    QTimer::singleShot(0, &m_queueContext, [this] {
        m_bIntroQueued = false;
        RunIntroduction();
    });
}

void CTamberlexDoc::RunIntroduction() {
    // Waits for the start of work (the student may still choose exercise mode), and only one flow
    // dialog is ever up.
    if (!m_pFlow || !m_pProblem || m_pFlow->nPhase != 0 || m_pProblem->nProblemType != 0)
        return;
    if (Config().ConfigReady == 0 || g_flowDiagramShown || m_host.ModalWindowOpen())
        return;
    m_bModified = true;
    if (!IsGuidedMode())
        return;
    g_flowDiagramShown = true;
    m_host.ShowFlowDialog(0, 0);
    g_flowDiagramShown = false;
    if (m_pFlow && m_pFlow->nPhase == 0)
        NextPhase();
}

void CTamberlexDoc::OnFlowDiagram() {
    g_flowDiagramShown = true;
    m_host.ShowFlowDialog(0, 0);
    g_flowDiagramShown = false;
}

void CTamberlexDoc::OnSelchangePhaseCombo() {
    if (!m_pFlow)
        return;
    const int s = m_host.GetFlowStep();
    if (s == -1)
        return;
    const auto putBack = [&] {
        m_host.SetFlowStep(m_pFlow->nPhase >= 1 && m_pFlow->nPhase <= 6 ? m_pFlow->nPhase - 1 : -1);
    };
    if (s + 1 == 3 && !(m_pFlow->AllElementStiffnessDone() && m_pFlow->AllElementLoadDone())) {
        if (!AskYesNo(kAskCompleteElements)) {
            putBack();
            return;
        }
        CompletePhases(false);
    }
    if (s >= 4 && !m_pFlow->AllNodeConditionsDone()) {
        if (!AskYesNo(kAskSolve)) {
            putBack();
            return;
        }
        CompletePhases(true);
    }
    m_pFlow->nPhase = CCalcFlow::PhaseFromIndex(s + 1);
    SetPickModeForPhase(m_pFlow->nPhase);
    UpdateAllViewsBut(View::Mesh);
    EnterCurrentStep();
}

// --- Commands --------------------------------------------------------------------------------------------

void CTamberlexDoc::RegisterCommands() {
    for (unsigned id : {ID_CALC_STIFFNESS, ID_CALC_VECTOR, ID_CALC_CONDITIONS, ID_CALC_SOLVE, ID_CALC_FLUXES,
                        ID_CALC_REACTIONS})
        OnCommand(id, [this, id] { OnCalcCommand(id); });
    OnUpdateCommand(ID_CALC_STIFFNESS,
                    [this](platform::CmdUI& ui) { OnUpdateCalcCommand(ui, 1, PickMode::ElementStiffness); });
    OnUpdateCommand(ID_CALC_VECTOR,
                    [this](platform::CmdUI& ui) { OnUpdateCalcCommand(ui, 2, PickMode::ElementLoad); });
    OnUpdateCommand(ID_CALC_CONDITIONS,
                    [this](platform::CmdUI& ui) { OnUpdateCalcCommand(ui, 3, PickMode::BoundaryCondition); });
    OnUpdateCommand(ID_CALC_SOLVE,
                    [this](platform::CmdUI& ui) { OnUpdateCalcCommand(ui, 4, PickMode::None); });
    OnUpdateCommand(ID_CALC_FLUXES,
                    [this](platform::CmdUI& ui) { OnUpdateCalcCommand(ui, 5, PickMode::Flux); });
    OnUpdateCommand(ID_CALC_REACTIONS,
                    [this](platform::CmdUI& ui) { OnUpdateCalcCommand(ui, 6, PickMode::Reaction); });

    OnCommand(ID_CALC_POSTPROCESS, [this] { m_host.RunPostprocess(*this); });
    OnUpdateCommand(ID_CALC_POSTPROCESS, [this](platform::CmdUI& ui) { ui.Enable(m_pFlow != nullptr); });
    OnCommand(platform::ID_FILE_SAVE_AS, [this] { m_host.SaveResultsAs(*this); });
    OnUpdateCommand(platform::ID_FILE_SAVE_AS,
                    [this](platform::CmdUI& ui) { ui.Enable(m_host.CanSaveResultsAs(*this)); });
    OnCommand(platform::ID_FILE_SEND_MAIL, [this] { OnFileSendMail(); });
    OnUpdateCommand(platform::ID_FILE_SEND_MAIL, [this](platform::CmdUI& ui) { OnUpdateFileSendMail(ui); });

    OnCommand(ID_PREV_PHASE, [this] { m_host.ConfirmPrevStep(*this); });
    OnCommand(ID_NEXT_PHASE, [this] { m_host.ConfirmNextStep(*this); });
    OnCommand(ID_THEORY, [this] { m_host.ShowTheory(); });
    OnCommand(ID_FLOW_DIAGRAM, [this] { OnFlowDiagram(); });
    OnCommand(ID_STEP_COMBO, [this] { OnSelchangePhaseCombo(); });
    OnUpdateCommand(ID_PREV_PHASE, [this](platform::CmdUI& ui) { OnUpdatePrevPhase(ui); });
    OnUpdateCommand(ID_NEXT_PHASE, [this](platform::CmdUI& ui) { OnUpdateNextPhase(ui); });
    OnUpdateCommand(ID_THEORY, [this](platform::CmdUI& ui) { OnUpdateTheory(ui); });
    OnUpdateCommand(ID_FLOW_DIAGRAM, [this](platform::CmdUI& ui) { OnUpdateTheory(ui); });
    OnUpdateCommand(ID_STEP_COMBO, [this](platform::CmdUI& ui) { OnUpdatePhaseCombo(ui); });
}

void CTamberlexDoc::OnCalcCommand(unsigned id) {
    switch (id) {
        case ID_CALC_STIFFNESS:
            m_host.ArmPick(PickMode::ElementStiffness);
            break;
        case ID_CALC_VECTOR:
            m_host.ArmPick(PickMode::ElementLoad);
            break;
        case ID_CALC_CONDITIONS:
            m_host.ArmPick(PickMode::BoundaryCondition);
            break;
        case ID_CALC_SOLVE:
            m_host.SolveInMeshView();
            UpdateAllViewsBut(View::Mesh);
            break;
        case ID_CALC_FLUXES:
            m_host.ArmPick(PickMode::Flux);
            break;
        case ID_CALC_REACTIONS:
            m_host.ArmPick(PickMode::Reaction);
            break;
        default:
            break;
    }
}

void CTamberlexDoc::OnUpdateCalcCommand(platform::CmdUI& ui, int phase, PickMode pick) {
    if (pick != PickMode::None)
        ui.SetCheck(m_pickMode == pick ? 1 : 0);
    if (!m_pProblem || !m_pFlow || m_pProblem->nProblemType != 0) {
        ui.Enable(false);
        return;
    }
    ui.Enable(!IsGuidedMode() || m_pFlow->nPhase == phase);
}

void CTamberlexDoc::OnUpdatePrevPhase(platform::CmdUI& ui) {
    ui.Enable(m_pProblem && m_pFlow && IsGuidedMode() && m_pFlow->nPhase >= 2 && m_pFlow->nPhase <= 6);
}

void CTamberlexDoc::OnUpdateNextPhase(platform::CmdUI& ui) {
    ui.Enable(m_pProblem && m_pFlow && IsGuidedMode() && m_pFlow->nPhase >= 0 && m_pFlow->nPhase <= 6);
}

void CTamberlexDoc::OnUpdateTheory(platform::CmdUI& ui) {
    ui.Enable(m_pProblem && m_pFlow && IsGuidedMode());
}

void CTamberlexDoc::OnUpdatePhaseCombo(platform::CmdUI& ui) {
    const bool enabled = m_pProblem && m_pFlow && IsGuidedMode() && m_pFlow->nPhase != 7;
    ui.Enable(enabled);
    if (!enabled && m_host.GetFlowStep() != -1)
        m_host.SetFlowStep(-1);
}
