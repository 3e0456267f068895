#pragma once
// CViewDocument: what the step-text view (CInfoView) and the band-profile view (CPerfilView) read
// of Quorl's document and ask of it. The document implements it; the views hold it without owning
// it, and the document outlives them or detaches itself first.
//
// The document owns the opened problem, its calculation flow and the four cell-state tables that the
// assembly and boundary-condition teaching dialogs mark. A view asks for them each time it needs them
// and keeps nothing but copies, so a problem replaced by another one is never read through a stale
// pointer.
#include "core/Matrix.h"
#include "shell/model/StateTable.h"

class CCalcFlow;
class FEM_Base;

class CViewDocument {
public:
    // The pick modes of the mesh view, which tell the views in which phase the student is working.
    // At most one is armed at a time.
    enum class PickMode {
        None,
        ElementStiffness,   // phase 1: element conductivity matrices
        SolutionShown,      // the solved system has been shown
        ElementLoad,        // phase 2: element load vectors
        BoundaryCondition,  // phase 3
        Flux,               // phase 5
        Reaction,           // phase 6
    };

    virtual ~CViewDocument() = default;

    // The opened problem and its flow; null when none is open (a flow also exists only with a
    // problem).
    virtual FEM_Base* GetProblem() const = 0;
    virtual CCalcFlow* GetFlow() const = 0;
    // True in the guided example mode (setting Resolucio 0), false in exercise mode.
    virtual bool IsGuidedMode() const = 0;
    virtual PickMode GetPickMode() const = 0;

    // Cell states of the global matrix (n x n) and load vector (n entries), n the problem's number
    // of equations: the assembly pair marked by the assembly dialogs, the condition pair by the
    // boundary-condition dialog (3 at open for every non-zero of the assembled system). The matrix
    // tables keep only the cells that can be non-zero (StateTable.h).
    virtual const CStateTable& MatrixAssemblyStates() const = 0;
    virtual const CIntVectorHandle& VectorAssemblyStates() const = 0;
    virtual const CStateTable& ConditionMatrixStates() const = 0;
    virtual const CIntVectorHandle& ConditionVectorStates() const = 0;

    // Runs the introduction of the flow's current phase; called after a guided step back or forward.
    virtual void EnterCurrentStep() = 0;
};
