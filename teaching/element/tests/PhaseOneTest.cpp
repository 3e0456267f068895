// Phase 1 through the program with the real element-matrix dialogs: on qu9_conveccion, element 2
// (which has a convection side) runs the conductivity dialog, then the convection dialog, then the
// assembly (its stand-in here); element 1 (no side) skips the convection dialog.
#include <gtest/gtest.h>

#include "shell/testing/StandInDialogs.h"
#include "shell/ui/FlowDlg.h"
#include "shell/ui/tests/ProgramHarness.h"
#include "teaching/element/CoefficientMatrixDlg.h"
#include "teaching/element/ElementDialogs.h"

namespace {

class PhaseOneTest : public programtest::ProgramTest {};

TEST_F(PhaseOneTest, ConvectionElementRunsBothMatrixDialogsThenTheAssembly) {
    teaching::RegisterElementDialogs();
    std::vector<std::string> runs;
    SetStandInScript([&runs](const StandInRun& run) {
        runs.push_back(run.className);
        return platform::IDOK;
    });
    // Every matrix dialog is completed by "Auto" and closed with OK; flow dialogs are accepted.
    guitest::ModalAnswerer answer([&runs](QWidget& modal) {
        if (auto* matrix = dynamic_cast<CCoefficientMatrixDlg*>(&modal)) {
            runs.push_back(matrix->ClassName());
            guitest::ClickControl(*matrix, teaching::kIdAuto);
            guitest::ClickControl(*matrix, teaching::kIdOkStep);
        } else if (auto* flow = qobject_cast<CFlowDlg*>(&modal)) {
            guitest::ClickControl(*flow, platform::IDOK);
        } else {
            modal.close();
        }
    });
    ASSERT_TRUE(StartWorking({}, 1));
    ASSERT_NE(app->OpenDocumentFile(Example("qu9_conveccion.tkq")), nullptr);
    for (int i = 0; i < 10; ++i) guitest::Settle();
    runs.clear();
    Doc().DoElementStiffness(2);
    EXPECT_EQ(runs, (std::vector<std::string>{"CElemStiffnessDlgQu9", "CConvStiffnessDlgQu9",
                                              "CAssemblyMatrixDlgQu9"}));
    runs.clear();
    Doc().DoElementStiffness(1);
    EXPECT_EQ(runs, (std::vector<std::string>{"CElemStiffnessDlgQu9", "CAssemblyMatrixDlgQu9"}));
}

}  // namespace
