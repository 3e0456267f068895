#pragma once
// CTamberlexDocHost: what Quorl's document needs of the program around it: the place for the text of
// a refused file, and its windows (the three views, the frame's flow step, title, progress and
// outside-change notice, the flow dialog, the post-processing). The application implements it and
// hands itself, with its settings, to the document it creates; the document reaches a window only
// through here. Without windows (before the frame exists, after it has gone, or for a document that
// a test opens on its own) every window operation does nothing and every question answers "none".
#include <string>

#include "shell/model/ViewDocument.h"

class CTaggedString;
class CTamberlexDoc;
class FEM_Base;
class QWidget;

class CTamberlexDocHost {
public:
    // The view an update leaves out (the one that asked for it).
    enum class View { None, Mesh, Profile };

    virtual ~CTamberlexDocHost() = default;

    // The text of the last refused problem file that the application shows once the opening has
    // failed.
    virtual CTaggedString& PendingText() = 0;

    // The windows, null while there are none. The mesh and frame windows are the parents of what
    // the document's work opens.
    virtual QWidget* MeshWindow() const { return nullptr; }
    virtual QWidget* FrameWindow() const { return nullptr; }
    // Whether a modal window (a dialog, a message box) is up now.
    virtual bool ModalWindowOpen() const { return false; }

    // Every view (initial: the first update after a new problem), every view but one, or the mesh
    // view alone.
    virtual void UpdateViews(bool /*initial*/) {}
    virtual void UpdateViewsBut(View /*except*/) {}
    virtual void UpdateMeshView() {}

    // The mesh view: the pick a phase command arms, the solve command, and the end of every pick
    // with a prompt (a string id) in the status bar.
    virtual void ArmPick(CViewDocument::PickMode /*mode*/) {}
    virtual void SolveInMeshView() {}
    virtual void CancelPicks(unsigned /*prompt*/) {}

    // The step-text view: its text, the confirmed step back or forward, the theory of the step.
    virtual void UpdateStepText() {}
    virtual void ConfirmPrevStep(CTamberlexDoc& /*document*/) {}
    virtual void ConfirmNextStep(CTamberlexDoc& /*document*/) {}
    virtual void ShowTheory() {}

    // The band-profile view: the problem it draws (null lets go of it) and its update.
    virtual void SetProfileProblem(FEM_Base* /*problem*/) {}
    virtual void UpdateProfile() {}

    // The frame: its title, the flow toolbar's step (0-based, -1 none selected), and the notice
    // that the problem file has been changed by another program.
    virtual void UpdateTitle() {}
    virtual void SetFlowStep(int /*step*/) {}
    virtual int GetFlowStep() const { return -1; }
    virtual void NotifyFileChanged() {}

    // The modal flow dialog: with a heading (a string id) and a step in bold, or 0 and 0 for the
    // plain flow diagram.
    virtual void ShowFlowDialog(unsigned /*heading*/, int /*boldStep*/) {}

    // The status-bar progress of reading a problem (0-100).
    virtual void BeginProgress() {}
    virtual void SetProgress(int /*percent*/) {}
    virtual void EndProgress() {}

    // "PostProceso", "Guardar como" and whether it is enabled, and the project file sent by mail.
    virtual void RunPostprocess(CTamberlexDoc& /*document*/) {}
    virtual void SaveResultsAs(CTamberlexDoc& /*document*/) {}
    virtual bool CanSaveResultsAs(CTamberlexDoc& /*document*/) { return false; }
    virtual void SendMail(const std::string& /*path*/) {}
};
