// The mode the student chooses for the session reaches the teaching dialogs at once: the welcome
// dialog at the start and "Opciones/Nueva sesión" later, each in both directions, read from the
// conductivity dialog and the boundary-condition dialog that the document opens right after. The
// stored value changes only when the settings are saved (at exit), as before.
#include <gtest/gtest.h>

#include "core/FemBase.h"
#include "shell/ui/WelcomeDlg.h"
#include "shell/ui/tests/ProgramHarness.h"
#include "teaching/common/TeachingDialogBase.h"
#include "teaching/element/ElementDialogs.h"
#include "teaching/global/GlobalDialogs.h"

namespace {

using namespace programtest;

struct ModeCase {
    const char* name;
    bool newSession;  // chosen in "Nueva sesión" (else in the welcome dialog at the start)
    int stored;       // Resolucio stored before the run
    int chosen;       // the mode clicked in the welcome dialog
};

// The teaching dialogs that opened, by class, with the mode each was built in.
struct Seen {
    std::vector<std::pair<std::string, int>> dialogs;
};

class SessionModeTest : public ProgramTest, public ::testing::WithParamInterface<ModeCase> {
protected:
    SessionModeTest() {
        teaching::RegisterElementDialogs();
        teaching::RegisterGlobalDialogs();
    }

    // Answers the welcome dialog with mode, the flow's introductions with OK, and records and ends
    // every teaching dialog as it opens.
    std::unique_ptr<guitest::ModalAnswerer> Answer(int mode, Seen& seen) {
        return std::make_unique<guitest::ModalAnswerer>([mode, &seen](QWidget& modal) {
            if (auto* welcome = qobject_cast<CWelcomeDlg*>(&modal)) {
                guitest::ClickControl(*welcome, mode == 1 ? IDC_WELCOME_EXERCISE : IDC_WELCOME_EXAMPLE);
                guitest::ClickControl(*welcome, platform::IDOK);
            } else if (auto* dialog = dynamic_cast<TeachingDialogBase*>(&modal)) {
                seen.dialogs.emplace_back(modal.metaObject()->className(), dialog->Mode());
                dialog->EndDialog(platform::IDCANCEL);
            } else {
                modal.close();
            }
        });
    }
};

TEST_P(SessionModeTest, TheChosenModeReachesTheDialogsOpenedRightAfter) {
    const ModeCase c = GetParam();
    Configured(c.stored);
    settings.SetInt("FlagOpenSession", c.newSession ? 1 : 0);  // the welcome dialog at the start
    Seen seen;
    auto answerer = Answer(c.chosen, seen);
    ASSERT_TRUE(Start());
    ClickSplash();
    for (int i = 0; i < 10; ++i) guitest::Settle();
    if (c.newSession) {
        app->OnOptionsNewSession();
        guitest::Settle();
    }
    ASSERT_EQ(app->Config.Resolucio, c.chosen);
    EXPECT_EQ(settings.GetInt("Resolucio", -1), c.stored) << "stored only when the settings are saved";

    ASSERT_NE(app->OpenDocumentFile(Example("placa.tkq")), nullptr);
    for (int i = 0; i < 10; ++i) guitest::Settle();
    Doc().DoElementStiffness(1);
    guitest::Settle();
    Doc().DoBoundaryConditions(Doc().GetProblem()->vPrescribedNodes(1));
    guitest::Settle();

    ASSERT_EQ(seen.dialogs.size(), 2u);
    EXPECT_EQ(seen.dialogs[0].first.rfind("CElemStiffnessDlg", 0), 0u) << seen.dialogs[0].first;
    EXPECT_EQ(seen.dialogs[1].first, "CBoundaryCondDlg");
    for (const auto& [cls, mode] : seen.dialogs) EXPECT_EQ(mode, c.chosen) << cls;
    EXPECT_EQ(TeachingExampleMode(), c.chosen == 0);

    answerer.reset();
    Quit();
    EXPECT_EQ(settings.GetInt("Resolucio", -1), c.chosen) << "saved at exit";
}

INSTANTIATE_TEST_SUITE_P(
    BothWays, SessionModeTest,
    ::testing::Values(ModeCase{"WelcomeExercise", false, 0, 1}, ModeCase{"WelcomeExample", false, 1, 0},
                      ModeCase{"NewSessionExample", true, 1, 0}, ModeCase{"NewSessionExercise", true, 0, 1}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

}  // namespace
