// The step-text pane: the text of each phase, what stays in phase 0, and the guided step
// confirmations and theory call that the document forwards to it.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/StringTable.h"
#include "platform/qt/TemplateDialog.h"
#include "platform/testing/GuiTest.h"
#include "shell/ui/InfoView.h"
#include "shell/ui/tests/FakeViewDocument.h"

namespace {

namespace fs = std::filesystem;
using platform::IDNO;
using platform::IDYES;

class InfoViewTest : public guitest::GuiTest {
protected:
    InfoViewTest() { view.SetDocument(&document); }

    void OpenPlaca() { ASSERT_TRUE(document.Open(fs::path(QUORL_EXAMPLES) / "placa.tkq")); }
    // The text as the pane shows it after a repaint.
    std::string Shown() {
        view.OnUpdate();
        guitest::Render(view);
        return view.GetDlgItemText(CInfoView::kStepTextId);
    }

    viewtest::FakeViewDocument document;
    CInfoView view;
};

// Phase -> string id of its text, as the step table of the calculation flow lists them.
struct PhaseText {
    int phase;
    unsigned stringId;
};
const PhaseText kPhaseTexts[] = {{1, 69}, {2, 70}, {3, 71}, {4, 75}, {5, 80}, {6, 81}, {7, 82}};

TEST_F(InfoViewTest, ShowsTheTextOfEveryPhase) {
    OpenPlaca();
    for (const PhaseText& c : kPhaseTexts) {
        document.flow->nPhase = c.phase;
        const std::string expected = platform::LoadString(c.stringId);
        ASSERT_FALSE(expected.empty()) << "string " << c.stringId;
        EXPECT_EQ(Shown(), expected) << "phase " << c.phase;
        EXPECT_EQ(view.StepText(), expected);
    }
    EXPECT_EQ(Shown(), "Flujo del programa finalizado");
    document.flow->nPhase = 1;
    view.resize(view.sizeHint().expandedTo(QSize(242, 150)));
    EXPECT_EQ(Shown(), platform::LoadString(69));
    guitest::SavePng(guitest::Render(view), "infoview-phase1");
}

TEST_F(InfoViewTest, EmptyWithoutProblemOrFlow) {
    EXPECT_EQ(Shown(), "");
    view.SetDocument(nullptr);
    EXPECT_EQ(Shown(), "");
    view.SetDocument(&document);

    OpenPlaca();
    document.flow->nPhase = 2;
    EXPECT_EQ(Shown(), platform::LoadString(70));
    document.flow.reset();
    EXPECT_EQ(Shown(), "");
    OpenPlaca();
    document.flow->nPhase = 2;
    EXPECT_EQ(Shown(), platform::LoadString(70));
    document.Close();
    EXPECT_EQ(Shown(), "");
}

TEST_F(InfoViewTest, PhaseZeroKeepsThePreviousText) {
    EXPECT_EQ(Shown(), "");
    OpenPlaca();  // phase 0: nothing to say yet, and nothing changes
    EXPECT_EQ(Shown(), "");
    document.flow->nPhase = 3;
    EXPECT_EQ(Shown(), platform::LoadString(71));
    OpenPlaca();  // another problem, its flow not begun
    EXPECT_EQ(Shown(), platform::LoadString(71));
    document.flow->nPhase = 99;  // not a phase at all: treated as not begun
    EXPECT_EQ(Shown(), platform::LoadString(71));
}

struct StepCase {
    const char* name;
    bool forward;
    int answer;
    int startPhase;
    int endPhase;
    int entered;
};
// Back moves only from 2..6 and forward stops at 7 (the flow's own rules); the document enters the
// phase after every Yes, moved or not, and never after No.
const StepCase kSteps[] = {
    {"next yes", true, IDYES, 3, 4, 1},    {"next no", true, IDNO, 3, 3, 0},
    {"prev yes", false, IDYES, 3, 2, 1},   {"prev no", false, IDNO, 3, 3, 0},
    {"next at end", true, IDYES, 7, 7, 1}, {"prev at 1", false, IDYES, 1, 1, 1},
};

TEST_F(InfoViewTest, GuidedStepsAskAndRefreshTheText) {
    for (const StepCase& c : kSteps) {
        SCOPED_TRACE(c.name);
        OpenPlaca();
        document.entered = 0;
        document.flow->nPhase = c.startPhase;
        boxes.Clear();
        boxes.Answer(c.answer);
        if (c.forward)
            view.ConfirmNextStep(document);
        else
            view.ConfirmPrevStep(document);
        ASSERT_EQ(boxes.asked().size(), 1u);
        EXPECT_EQ(boxes.asked()[0].text,
                  c.forward ? "Está seguro de que quiere saltarse\neste paso y pasar al seguiente ?"
                            : "Está seguro de que quiere volver a\nrealizar el paso anterior ?");
        EXPECT_EQ(boxes.asked()[0].style,
                  platform::MB_YESNO | platform::MB_ICONQUESTION | platform::MB_TASKMODAL);
        EXPECT_EQ(document.flow->nPhase, c.endPhase);
        EXPECT_EQ(document.entered, c.entered);
        // Refreshed at once, without waiting for a repaint.
        EXPECT_EQ(view.GetDlgItemText(CInfoView::kStepTextId),
                  platform::LoadString(kPhaseTexts[c.endPhase - 1].stringId));
    }
}

TEST_F(InfoViewTest, ExerciseModeIgnoresTheStepCommands) {
    OpenPlaca();
    document.guided = false;
    document.flow->nPhase = 4;
    std::vector<unsigned> help;
    platform::TemplateDialog::SetHelpHandler([&](unsigned context) { help.push_back(context); });
    view.ConfirmNextStep(document);
    view.ConfirmPrevStep(document);
    view.ShowTheory();
    platform::TemplateDialog::SetHelpHandler(nullptr);
    EXPECT_TRUE(boxes.asked().empty());
    EXPECT_TRUE(help.empty());
    EXPECT_EQ(document.flow->nPhase, 4);
    EXPECT_EQ(document.entered, 0);
}

TEST_F(InfoViewTest, GuidedStepWithoutFlowAsksNothing) {
    view.ConfirmNextStep(document);
    view.ConfirmPrevStep(document);
    EXPECT_TRUE(boxes.asked().empty());
    EXPECT_EQ(document.entered, 0);
}

TEST_F(InfoViewTest, TheoryOpensTheHelpContextInGuidedMode) {
    OpenPlaca();
    std::vector<unsigned> help;
    platform::TemplateDialog::SetHelpHandler([&](unsigned context) { help.push_back(context); });
    view.ShowTheory();
    platform::TemplateDialog::SetHelpHandler(nullptr);
    EXPECT_EQ(help, std::vector<unsigned>{262244});
}

}  // namespace
