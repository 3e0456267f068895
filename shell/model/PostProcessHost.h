#pragma once
// CPostProcessHost: what post-processing, the solver run and the program launches need of Quorl's
// document and application. The document implements it (it owns the problem, the flow, its path
// and the solver-run flag) and reaches the settings and the mesh view through the application and
// its frame; CPostProcess holds it without owning it.
#include <string>

class CCalcFlow;
class CProgramConfig;
class FEM_Base;
class QWidget;

class CPostProcessHost {
public:
    virtual ~CPostProcessHost() = default;

    // The opened problem and its flow; null when none is open.
    virtual FEM_Base* GetProblem() = 0;
    virtual CCalcFlow* GetFlow() = 0;
    // The full path of the opened project file.
    virtual std::string GetPathName() const = 0;
    // Set once the transient solver has run for the opened problem; cleared when the document's
    // contents are deleted.
    virtual bool IsSolverRun() const = 0;
    virtual void SetSolverRun(bool run) = 0;
    // The program settings (the application's member Config).
    virtual CProgramConfig& Config() = 0;
    // The full automatic completion of the flow: every element and condition flag and the solved
    // flag set, with the wait cursor shown for at least one second; the views, the step list and the
    // status line then show the solved system.
    virtual void CompleteAllPhases() = 0;
    // The parent of the windows and dialogs shown here (the mesh view); may be null.
    virtual QWidget* MeshView() = 0;
};
