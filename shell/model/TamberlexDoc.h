#pragma once
// CTamberlexDoc: Quorl's document. It holds one opened problem (a FEM_Thermal) and what the
// step-by-step teaching needs besides it: the calculation flow (CCalcFlow), the copies of the
// assembled global system taken before the prescribed temperatures were imposed (KStar, vFStar),
// the reactions, the four cell-state tables that the assembly and boundary-condition dialogs colour,
// the mesh view's pick modes and two drawing-scale values. Opening a steady problem computes its
// whole solution at once (SolveSteady), so every teaching dialog afterwards replays a computation
// whose results exist. The document never writes its project file; results leave through
// "Guardar como" and "PostProceso", which the host runs (the application's CPostProcess).
//
// The calculation phases: the mesh view hands a picked element or node to the phase operations
// (DoElementStiffness ...), which run the teaching dialogs that the factories create for the
// element's type (TeachingDialogs.h) and move the flow on in the guided example mode.
//
// Ownership: the application owns the document (one for the program's run) and is its host
// (CTamberlexDocHost): the settings, and the windows, which belong to the main frame; the document owns
// the problem and the flow. Problems come and go inside the document (DeleteContents).
#include <QObject>
#include <memory>
#include <string>

#include "core/BandMatrix.h"
#include "core/FemBase.h"
#include "core/Matrix.h"
#include "core/TaggedString.h"
#include "platform/DrawTypes.h"
#include "platform/qt/Commands.h"
#include "shell/model/CalcFlow.h"
#include "shell/model/MeshViewDocument.h"
#include "shell/model/PostProcessHost.h"
#include "shell/model/StateTable.h"
#include "shell/model/TamberlexDocHost.h"
#include "shell/model/TeachingDialogs.h"

// A read-only view of one table of the opened problem under the document's name for it: the
// connectivity (mConnectivity) and the coordinates (mCoordinates) are the problem's own, never a
// copy. (i, j) outside the table, or without a problem, reads as the table type's spare cell.
template <class Handle, Handle FEM_Base::*Member>
class ProblemTable {
public:
    explicit ProblemTable(const CTamberlexDoc& doc) : m_doc(doc) {}
    auto operator()(int i, int j) const;
    operator const Handle&() const;
    int Rows() const { return static_cast<const Handle&>(*this).Rows(); }

private:
    const CTamberlexDoc& m_doc;
};

class CTamberlexDoc : public platform::CommandTarget,
                      public CMeshViewDocument,
                      public CCalcFlowOwner,
                      public CPostProcessHost {
public:
    // Commands of the document.
    static constexpr unsigned ID_CALC_STIFFNESS = 32770;
    static constexpr unsigned ID_CALC_VECTOR = 32771;
    static constexpr unsigned ID_CALC_SOLVE = 32772;
    static constexpr unsigned ID_CALC_REACTIONS = 32775;
    static constexpr unsigned ID_CALC_FLUXES = 32778;
    static constexpr unsigned ID_CALC_CONDITIONS = 32780;
    static constexpr unsigned ID_CALC_POSTPROCESS = 32789;
    static constexpr unsigned ID_FLOW_DIAGRAM = 32791;
    static constexpr unsigned ID_PREV_PHASE = 552;
    static constexpr unsigned ID_THEORY = 556;
    static constexpr unsigned ID_NEXT_PHASE = 560;
    static constexpr unsigned ID_STEP_COMBO = 325;

    // The settings are the application's (its member Config), which outlive the document.
    CTamberlexDoc(CTamberlexDocHost& host, CProgramConfig& config);
    ~CTamberlexDoc() override;
    CTamberlexDoc(const CTamberlexDoc&) = delete;
    CTamberlexDoc& operator=(const CTamberlexDoc&) = delete;

    // --- Framework steps ---------------------------------------------------------------------------
    bool OnNewDocument();
    bool OnOpenDocument(const std::string& path);
    // Writes nothing: the project file belongs to the preprocessor.
    bool OnSaveDocument(const std::string& path);
    // Example mode with a path: asks 135 + path + " ?" (No the default); true to close.
    bool SaveModified();
    // Lets the band view go of the problem, then resets everything the document owns.
    void DeleteContents();
    // "&Archivo/En&viar": the project file attached to a new mail of the desktop's mail command.
    void OnFileSendMail();
    void OnUpdateFileSendMail(platform::CmdUI& ui);

    void SetPathName(const std::string& path);
    const std::string& GetTitle() const { return m_strTitle; }
    void SetTitle(const std::string& title);
    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true) { m_bModified = modified; }

    // --- Problem creation and opening ----------------------------------------------------------------
    bool CreateProblem(const std::string& path);
    bool OpenProblem(const std::string& path);
    void ResetViews();
    void MarkSystemNonZeros();
    // "Nueva sesión": an untitled, empty document with the step list cleared.
    void CloseProblem();

    // --- Outside changes ---------------------------------------------------------------------------------
    void CheckFileChanged();
    bool FileTimeChanged();
    void RememberFileTime(const std::string& path);
    void OnFileChangedOutside();

    // --- Views -----------------------------------------------------------------------------------------
    // Every view (initial update true: OnInitialUpdate, else OnUpdate), or all but the one named.
    void UpdateAllViews(bool initial = false);
    void UpdateAllViewsBut(CTamberlexDocHost::View except);

    // --- Drawing-scale values ------------------------------------------------------------------------
    bool UpdateMaxSideLoad(double value);
    bool ComputeLoadScaleValue();
    double GetMaxSideLoad() const { return m_dMaxSideLoad; }

    // --- CMeshViewDocument and CViewDocument ---------------------------------------------------------
    FEM_Base* GetProblem() const override { return m_pProblem.get(); }
    CCalcFlow* GetFlow() const override { return m_pFlow.get(); }
    bool IsGuidedMode() const override;
    PickMode GetPickMode() const override { return m_pickMode; }
    const CStateTable& MatrixAssemblyStates() const override { return mAssemblyState; }
    const CIntVectorHandle& VectorAssemblyStates() const override { return vAssemblyState; }
    const CStateTable& ConditionMatrixStates() const override { return mBoundaryState; }
    const CIntVectorHandle& ConditionVectorStates() const override { return vBoundaryState; }
    void EnterCurrentStep() override;
    void SetModelSize(double size) override { m_dModelSize = size; }
    double GetModelSize() const override { return m_dModelSize; }
    void ComputeLoadScale() override { ComputeLoadScaleValue(); }
    void EnsureLoadScale() override;
    void SetPickMode(PickMode mode) override;
    void ClearPickModes() override;
    void SetSolutionShown() override { m_bSolutionShown = true; }
    void UpdateAllViewsButProfile() override;
    void DoElementStiffness(int element) override;
    void DoElementLoad(int element) override;
    void DoBoundaryConditions(int node) override;
    void DoElementFlux(int element) override;
    // The gradient step of one element: like the fluxes, with the gradient dialog and its own
    // done-flags. No command, phase or menu reaches it.
    void DoElementGradient(int element);
    void DoReactions(int node) override;
    void ShowSolvedSystem() override;
    void CompletePhases(bool conditions) override;

    // --- Calculation phases --------------------------------------------------------------------------
    // The load kinds acting on an element (entries 1..4); false when none acts.
    bool ElementLoadKinds(int element, CIntVectorHandle& kinds);
    bool ElementHasLoadedSides(int element) const;
    int NextLoadedSide(int element, int from) const;
    void NextPhase();
    void SelectPhase(int phase) override;
    // The pick mode of a phase's own command (none in phases 4 and 7).
    void SetPickModeForPhase(int phase);
    void OnSelchangePhaseCombo();
    // The flow dialog of the flow-diagram command: its own heading, no step in bold.
    void OnFlowDiagram();

    // The factories: the dialog of the family for the element's type.
    std::unique_ptr<CTeachingDialog> CreateStiffnessDlg(int element);
    std::unique_ptr<CTeachingDialog> CreateConvStiffnessDlg(int element);
    std::unique_ptr<CTeachingDialog> CreateAssemblyMatrixDlg(int element);
    std::unique_ptr<CTeachingDialog> CreateAssemblyVectorDlg(int element);
    std::unique_ptr<CTeachingDialog> CreatePointFluxDlg(int element);
    std::unique_ptr<CTeachingDialog> CreateSourceLoadDlg(int element);
    std::unique_ptr<CTeachingDialog> CreateSideLoadDlg(int element, int loadedSide);
    std::unique_ptr<CTeachingDialog> CreateFluxVectorDlg(int element);
    std::unique_ptr<CTeachingDialog> CreateStrainVectorDlg(int element);
    // One element's vector step (flux or gradient): the dialog, and in the guided mode the element's
    // done mark, the question before a repeat and the offer of the next phase once all are done.
    void DoElementVector(int e, std::unique_ptr<CTeachingDialog> (CTamberlexDoc::*create)(int),
                         bool (CCalcFlow::*isDone)(int) const, void (CCalcFlow::*setDone)(int),
                         bool (CCalcFlow::*allDone)() const, unsigned allDoneQuestion);
    // One node's step of a node phase (prescribed temperatures, reactions): the node's entry among
    // the prescribed nodes (a message when it has none), the dialog, and its done mark, the question
    // before a repeat and the offer of the next phase once all are done.
    struct NodePhase {
        TeachingFamily family;
        bool (CCalcFlow::*isDone)(int) const;
        void (CCalcFlow::*setDone)(int);
        bool (CCalcFlow::*allDone)() const;
        unsigned repeatQuestion;
        unsigned allDoneQuestion;
        bool marksInExercise;  // the exercise mode marks the node done and updates the views too
    };
    void DoNodePhase(int node, const NodePhase& phase, TeachingDialogArgs args);

    // --- CPostProcessHost ------------------------------------------------------------------------------
    FEM_Base* GetProblem() override { return m_pProblem.get(); }
    CCalcFlow* GetFlow() override { return m_pFlow.get(); }
    std::string GetPathName() const override;
    bool IsSolverRun() const override { return m_nSolverRun != 0; }
    void SetSolverRun(bool run) override { m_nSolverRun = run ? 1 : 0; }
    CProgramConfig& Config() override;
    void CompleteAllPhases() override;
    QWidget* MeshView() override;

    // --- The members the teaching dialogs use -----------------------------------------------------------
    CBandMatrix KStar;           // assembled global matrix before the prescribed temperatures; 1 x 1 empty
    CVector vFStar;              // assembled global load vector before them
    CVector vReactions;          // computed at open from KStar and vFStar
    CStateTable mAssemblyState;  // nEquations x nEquations, zero at open
    CIntVectorHandle vAssemblyState;
    CStateTable mBoundaryState;  // 3 at open on every non-zero of KStar
    CIntVectorHandle vBoundaryState;
    // The pen of the shape-function panes: one grey for every teaching dialog that draws them.
    static constexpr COLORREF crShapeLine = RGB(127, 127, 127);
    ProblemTable<CIntMatrixHandle, &FEM_Base::mConnectivity> mConnectivity{*this};
    ProblemTable<CMatrixHandle, &FEM_Base::mCoordinates> mCoordinates{*this};

private:
    void RegisterCommands();
    void DetachViews();
    bool Refuse(const std::string& reason);
    void PostSolverRun();
    void MarkLoadFreeElements();
    std::unique_ptr<CTeachingDialog> Create(TeachingFamily family, int element, TeachingDialogArgs args);
    TeachingDialogArgs Args();
    bool OfferNextPhase(unsigned question);
    void UpdateAfterItem();
    // Whether a steady problem is open with its flow: the only kind the phase operations teach.
    bool CanTeach() const;
    void QueueIntroduction();
    void RunIntroduction();

    // Command handlers.
    void OnCalcCommand(unsigned id);
    void OnUpdateCalcCommand(platform::CmdUI& ui, int phase, PickMode pick);
    void OnUpdatePrevPhase(platform::CmdUI& ui);
    void OnUpdateNextPhase(platform::CmdUI& ui);
    void OnUpdateTheory(platform::CmdUI& ui);
    void OnUpdatePhaseCombo(platform::CmdUI& ui);

    CTamberlexDocHost& m_host;
    CProgramConfig& m_config;
    int m_nSolverRun = 0;
    std::unique_ptr<CCalcFlow> m_pFlow;
    std::unique_ptr<FEM_Base> m_pProblem;
    // The file status taken at open: modification time and size (creation time is not kept on
    // every file system).
    long long m_fileTime = 0;
    long long m_fileSize = -1;
    PickMode m_pickMode = PickMode::None;
    bool m_bSolutionShown = false;
    double m_dMaxSideLoad = 0.0;
    double m_dModelSize = 1.0;
    bool m_bLoading = false;
    bool m_bIntroQueued = false;
    // The context of work queued for the event loop: it goes with the document, and Qt drops the
    // queued work with it, so nothing runs on a closed document.
    QObject m_queueContext;

    std::string m_strPathName;
    std::string m_strTitle;
    bool m_bModified = false;
};

template <class Handle, Handle FEM_Base::*Member>
auto ProblemTable<Handle, Member>::operator()(int i, int j) const {
    return static_cast<const Handle&>(*this)(i, j);
}

template <class Handle, Handle FEM_Base::*Member>
ProblemTable<Handle, Member>::operator const Handle&() const {
    static const Handle kEmpty;
    const FEM_Base* problem = m_doc.GetProblem();
    return problem ? problem->*Member : kEmpty;
}
