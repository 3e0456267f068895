#pragma once
// A document for the view tests: it owns a problem and its flow as Quorl's document does, serves the
// four cell-state tables and the pick mode the test sets, and counts the phase entries it is asked for.
#include <filesystem>
#include <memory>

#include "core/Element.h"
#include "core/FemThermal.h"
#include "core/tests/OpenProblem.h"
#include "shell/model/CalcFlow.h"
#include "shell/model/ViewDocument.h"

namespace viewtest {

class FakeViewDocument : public CViewDocument {
public:
    // Opens a project file as the document does; the flow starts in phase 0.
    bool Open(const std::filesystem::path& file) {
        problem = testprojects::ReadProblem(file);
        if (problem->nError != 0)
            return false;
        flow = std::make_unique<CCalcFlow>(problem->nElements, problem->nPrescribed, nullptr);
        const int n = problem->nEquations;
        matrixAssembly = CStateTable(n, n);
        vectorAssembly = CIntVectorHandle(n);
        matrixCondition = CStateTable(n, n);
        vectorCondition = CIntVectorHandle(n);
        return true;
    }
    void Close() {
        flow.reset();
        problem.reset();
    }

    FEM_Base* GetProblem() const override { return problem.get(); }
    CCalcFlow* GetFlow() const override { return flow.get(); }
    bool IsGuidedMode() const override { return guided; }
    PickMode GetPickMode() const override { return mode; }
    const CStateTable& MatrixAssemblyStates() const override { return matrixAssembly; }
    const CIntVectorHandle& VectorAssemblyStates() const override { return vectorAssembly; }
    const CStateTable& ConditionMatrixStates() const override { return matrixCondition; }
    const CIntVectorHandle& ConditionVectorStates() const override { return vectorCondition; }
    void EnterCurrentStep() override { ++entered; }

    std::unique_ptr<FEM_Thermal> problem;
    std::unique_ptr<CCalcFlow> flow;
    bool guided = true;
    PickMode mode = PickMode::None;
    CStateTable matrixAssembly;
    CIntVectorHandle vectorAssembly{1};
    CStateTable matrixCondition;
    CIntVectorHandle vectorCondition{1};
    int entered = 0;
};

}  // namespace viewtest
