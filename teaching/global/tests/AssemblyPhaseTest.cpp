// Phase 1 of placa through the program, with the real stiffness assembly dialog registered: the
// conductivity dialog (a scripted stand-in, answering 129) and the assembly dialog run for each
// element, and the document records both elements and their assembly states.
#include <gtest/gtest.h>

#include "platform/StringTable.h"
#include "shell/model/CalcFlow.h"
#include "shell/testing/StandInDialogs.h"
#include "shell/ui/FlowDlg.h"
#include "shell/ui/tests/ProgramHarness.h"
#include "teaching/global/AssemblyMatrixDlg.h"
#include "teaching/global/GlobalDialogs.h"

namespace {

using platform::IDOK;

class CAssemblyMatrixDlgPhaseTest : public programtest::ProgramTest {
protected:
    CAssemblyMatrixDlgPhaseTest() {
        teaching::RegisterGlobalDialogs();
        SetStandInScript([this](const StandInRun& run) {
            runs.push_back(run.className);
            return run.family == TeachingFamily::ElemStiffness ? 129 : IDOK;
        });
    }
    ~CAssemblyMatrixDlgPhaseTest() override {
        SetStandInScript({});
        Quit();
    }
    std::vector<std::string> runs;
};

TEST_F(CAssemblyMatrixDlgPhaseTest, PhaseOneRunsBothDialogsForEachElementAndRecordsThem) {
    // Flow diagrams are accepted; the assembly dialog is walked with OK until it closes.
    int assemblyPresses = 0;
    guitest::ModalAnswerer answerer([&](QWidget& modal) {
        if (auto* flow = qobject_cast<CFlowDlg*>(&modal)) {
            guitest::ClickControl(*flow, IDOK);
        } else if (auto* assembly = qobject_cast<CAssemblyMatrixDlg*>(&modal)) {
            runs.push_back(assembly->ClassName());
            while (assembly->isVisible() && guitest::ClickControl(*assembly, IDOK)) ++assemblyPresses;
        } else {
            modal.close();
        }
    });
    ASSERT_TRUE(StartWorking({}, 0));
    ASSERT_NE(app->OpenDocumentFile(Example("placa.tkq")), nullptr);
    for (int i = 0; i < 10; ++i) guitest::Settle();
    boxes.Clear();
    boxes.Answer(IDOK);  // string 62 after the second element

    Doc().DoElementStiffness(1);
    Doc().DoElementStiffness(2);
    EXPECT_EQ(runs, (std::vector<std::string>{"CElemStiffnessDlg", "CAssemblyMatrixDlg", "CElemStiffnessDlg",
                                              "CAssemblyMatrixDlg"}));
    EXPECT_EQ(assemblyPresses, 20);
    EXPECT_TRUE(Doc().GetFlow()->IsElementStiffnessDone(1));
    EXPECT_TRUE(Doc().GetFlow()->IsElementStiffnessDone(2));
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0], platform::LoadString(62));
    // K* of placa: non-zero but at (1,3), (3,1) (zero in both elements) and (2,4), (4,2) (no element).
    const CStateTable& states = Doc().mAssemblyState;
    EXPECT_EQ(states.Get(1, 3), 1);
    EXPECT_EQ(states.Get(2, 4), 0);
    EXPECT_EQ(states.Get(1, 1), 2);
    EXPECT_EQ(states.Get(3, 4), 2);
}

}  // namespace
