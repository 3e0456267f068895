#pragma once
// CMeshViewDocument: what the mesh view (CColorView) reads of Quorl's document and asks of it, on top
// of what every view reads (CViewDocument). The document implements it; the view holds it without
// owning it, and the document outlives the view or detaches itself first.
//
// The mesh view draws the document's problem, keeps the model size that the side bands scale with,
// arms and clears the pick modes the document holds, and hands a picked element or node to the
// document's phase operations, which check the pick themselves (a number below 1 is answered with
// a beep and nothing else).
//
// CMeshViewFrame: the status bar of the main frame as the mesh view writes it.
#include <string>

#include "shell/model/ViewDocument.h"

class CMeshViewDocument : public CViewDocument {
public:
    // The largest extent of the mesh's world box; side bands are 0.1 of it wide. 0 for a single
    // node or a degenerate mesh, and then no bands are drawn.
    virtual void SetModelSize(double size) = 0;
    virtual double GetModelSize() const = 0;
    // The scale of the load marks, recomputed at every initial update of the view.
    virtual void ComputeLoadScale() = 0;
    virtual void EnsureLoadScale() = 0;

    // Arms one pick mode (None disarms) and clears every pick mode.
    virtual void SetPickMode(PickMode mode) = 0;
    virtual void ClearPickModes() = 0;
    // The solution command's mark, set when the solved system is shown; the view never reads it.
    virtual void SetSolutionShown() = 0;

    // Every view but the band-profile view repaints (after a pick mode is armed).
    virtual void UpdateAllViewsButProfile() = 0;

    // The phase operations for a picked element or node (1-based; -1 when the click hit nothing).
    virtual void DoElementStiffness(int element) = 0;
    virtual void DoElementLoad(int element) = 0;
    virtual void DoBoundaryConditions(int node) = 0;
    virtual void DoElementFlux(int element) = 0;
    virtual void DoReactions(int node) = 0;
    // The solved-system step of the flow.
    virtual void ShowSolvedSystem() = 0;
    // The automatic completion: every element's matrix and vector done and, with conditions, every
    // prescribed entry imposed and the system solved; the wait cursor stays at least a second.
    virtual void CompletePhases(bool conditions) = 0;
};

class CMeshViewFrame {
public:
    virtual ~CMeshViewFrame() = default;
    // False when the main window has no status bar; nothing is written then.
    virtual bool HasStatusBar() const = 0;
    // The message pane; the frame drops the text while its progress is shown.
    virtual void SetStatusText(const std::string& text) = 0;
    // Panes 1 and 2 (the mouse's world x and y), written even while the progress is shown.
    virtual void SetPaneText(int pane, const std::string& text) = 0;
};
