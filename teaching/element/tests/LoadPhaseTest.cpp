// Phase 2 through the whole program with the real load-kind chooser, loaded-side chooser and
// point-flux, heat-generation and side-load dialogs; the vector assembly is the shell's scripted
// stand-in.
//
// Fixtures: placa (element 1 carries the point flux 5 at node 3; element 2 carries no load),
// tri3_cargas (one triangle with a point flux, heat generation and two loaded sides, 1-2 and 2-3),
// qu4_cuatro_lados (a unit square loaded on all four sides).
#include <gtest/gtest.h>

#include <array>

#include "LoadTestSupport.h"
#include "platform/StringTable.h"
#include "shell/testing/StandInDialogs.h"
#include "shell/ui/FlowDlg.h"
#include "shell/ui/tests/ProgramHarness.h"
#include "teaching/common/ElemVectorDlg.h"
#include "teaching/element/ElementDialogs.h"
#include "teaching/element/LoadTypeDlg.h"
#include "teaching/element/LoadedSideDlg.h"
#include "teaching/element/PointFluxDlg.h"
#include "teaching/element/SourceLoadDlg.h"

namespace {

namespace fs = std::filesystem;
using platform::IDOK;

// What one load-kind chooser showed when it opened.
struct ChooserSeen {
    std::array<bool, 3> loadButtons;  // 308, 315, 328 enabled
    std::string assemble;             // the caption of 129
    bool operator==(const ChooserSeen&) const = default;
};

class CLoadTypeDlgPhaseTest : public programtest::ProgramTest {
protected:
    CLoadTypeDlgPhaseTest() {
        teaching::RegisterElementDialogs();
        SetStandInScript([this](const StandInRun& run) {
            standIns.push_back(run.className);
            return IDOK;
        });
    }
    ~CLoadTypeDlgPhaseTest() override {
        for (TeachingFamily family :
             {TeachingFamily::LoadType, TeachingFamily::LoadedSide, TeachingFamily::PointFlux,
              TeachingFamily::SourceLoad, TeachingFamily::SideLoad})
            RegisterTeachingCreator(family, nullptr);
    }

    // A configured program in the mode given with the project file open; every dialog of the walk is
    // answered as example mode's "Ok" would (exercise mode: the chooser's "Auto" first).
    void Open(int resolucio, const std::string& path) {
        ASSERT_TRUE(StartWorking({}, resolucio));
        answers = std::make_unique<loadtest::ModalPoller>([this](QWidget& modal) { Answer(modal); });
        // The viewers and detail dialogs that a press opens inside a load dialog's run.
        details = std::make_unique<loadtest::ModalPoller>([](QWidget& modal) {
            if (qobject_cast<CLoadTypeDlg*>(&modal) || qobject_cast<CLoadedSideDlg*>(&modal) ||
                qobject_cast<CPointFluxDlg*>(&modal) || qobject_cast<CElementLoadDlg*>(&modal) ||
                qobject_cast<CFlowDlg*>(&modal))
                return;
            if (auto* dialog = qobject_cast<platform::TemplateDialog*>(&modal))
                guitest::ClickControl(*dialog, IDOK);
        });
        ASSERT_NE(app->OpenDocumentFile(path), nullptr);
        for (int i = 0; i < 10; ++i) guitest::Settle();
        boxes.Clear();
    }
    std::string Fixture(const std::string& name, const std::string& folder) {
        const fs::path to = root / "examples" / (name + ".tkq");
        fs::copy_file(fs::path(folder) / (name + ".tkq"), to, fs::copy_options::overwrite_existing);
        return to.string();
    }

    void Answer(QWidget& modal) {
        if (auto* flow = qobject_cast<CFlowDlg*>(&modal)) {
            guitest::ClickControl(*flow, IDOK);
        } else if (auto* chooser = qobject_cast<CLoadTypeDlg*>(&modal)) {
            if (chooser->property("seen").toBool())
                return;
            chooser->setProperty("seen", true);
            choosers.push_back({{chooser->GetDlgItem(308)->isEnabled(), chooser->GetDlgItem(315)->isEnabled(),
                                 chooser->GetDlgItem(328)->isEnabled()},
                                chooser->GetDlgItemText(CLoadTypeDlg::kIdAssemble)});
            if (chooser->Mode() != 0)
                guitest::ClickControl(*chooser, teaching::kIdAuto);
            guitest::ClickControl(*chooser, CLoadTypeDlg::kIdAssemble);
        } else if (auto* sides = qobject_cast<CLoadedSideDlg*>(&modal)) {
            sideChooserRows.push_back(sides->GetCount(CLoadedSideDlg::kIdList));
            sideChooserSelections.push_back(sides->GetCurSel(CLoadedSideDlg::kIdList));
            guitest::ClickControl(*sides, IDOK);
        } else if (auto* flux = qobject_cast<CPointFluxDlg*>(&modal)) {
            flux->activateWindow();
            guitest::Settle();
            ++pointFluxPresses;
            guitest::ClickControl(*flux, IDOK);
        } else if (auto* load = qobject_cast<CElementLoadDlg*>(&modal)) {
            if (!load->property("seen").toBool()) {
                load->setProperty("seen", true);
                loadDialogs.push_back(load->ClassName());
            }
            load->activateWindow();
            guitest::Settle();
            guitest::ClickControl(*load, IDOK);
        }
    }

    std::unique_ptr<loadtest::ModalPoller> answers;
    std::unique_ptr<loadtest::ModalPoller> details;
    std::vector<ChooserSeen> choosers;
    std::vector<std::string> standIns;
    std::vector<int> sideChooserRows;
    std::vector<int> sideChooserSelections;
    std::vector<std::string> loadDialogs;
    int pointFluxPresses = 0;
};

TEST_F(CLoadTypeDlgPhaseTest, PlacaElementOneGoesThroughThePointFluxDialogToTheAssembly) {
    Open(0, Example("placa.tkq"));
    Doc().DoElementLoad(1);
    const std::vector<ChooserSeen> expected = {{{true, false, false}, "Ok"},
                                               {{false, false, false}, "Ensamb."}};
    EXPECT_EQ(choosers, expected);
    EXPECT_EQ(pointFluxPresses, 5);
    EXPECT_EQ(standIns, std::vector<std::string>{"CAssemblyVectorDlg"});
    EXPECT_TRUE(Doc().GetFlow()->IsElementLoadDone(1));
}

TEST_F(CLoadTypeDlgPhaseTest, PlacaElementTwoHasNoLoadAndNoChooser) {
    Open(0, Example("placa.tkq"));
    Doc().DoElementLoad(2);
    EXPECT_TRUE(choosers.empty());
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{platform::LoadString(61)});
}

TEST_F(CLoadTypeDlgPhaseTest, Tri3CargasLeadsToEachKindThenBothSidesThenTheAssembly) {
    Open(0, Fixture("tri3_cargas", std::string(QUORL_TEST_DATA) + "/../../../common/tests/data"));
    Doc().DoElementLoad(1);
    ASSERT_EQ(choosers.size(), 5u);
    EXPECT_EQ(choosers[0], (ChooserSeen{{true, true, true}, "Ok"}));
    EXPECT_EQ(choosers[1], (ChooserSeen{{false, true, true}, "Ok"}));
    EXPECT_EQ(choosers[2], (ChooserSeen{{false, false, true}, "Ok"}));
    EXPECT_EQ(choosers[3], (ChooserSeen{{false, false, true}, "Ok"}));
    EXPECT_EQ(choosers[4], (ChooserSeen{{false, false, false}, "Ensamb."}));
    EXPECT_GT(pointFluxPresses, 0);
    EXPECT_EQ(sideChooserRows, (std::vector<int>{2, 2}));
    EXPECT_EQ(sideChooserSelections, (std::vector<int>{0, 1}));
    // The heat generation and both sides through the real dialogs, whose IDOK cleared kinds 2 and 4.
    EXPECT_EQ(loadDialogs, (std::vector<std::string>{"CSourceLoadDlg", "CSideLoadDlg", "CSideLoadDlg"}));
    EXPECT_EQ(standIns, std::vector<std::string>{"CAssemblyVectorDlg"});
}

// One sub-item per side: the fourth side is walked too, and the side loads stay pending until its
// dialog has ended with IDOK.
TEST_F(CLoadTypeDlgPhaseTest, AQuadrilateralLoadedOnFourSidesWalksAllFour) {
    Open(0, Fixture("qu4_cuatro_lados", QUORL_TEST_DATA));
    Doc().DoElementLoad(1);
    EXPECT_EQ(loadDialogs, std::vector<std::string>(4, "CSideLoadDlgQu4"));
    EXPECT_EQ(sideChooserRows, (std::vector<int>{4, 4, 4, 4}));
    EXPECT_EQ(sideChooserSelections, (std::vector<int>{0, 1, 2, 3}));
    ASSERT_EQ(choosers.size(), 5u);
    for (size_t k = 0; k < 4; ++k) EXPECT_TRUE(choosers[k].loadButtons[2]) << k;
    EXPECT_EQ(choosers[4], (ChooserSeen{{false, false, false}, "Ensamb."}));
    EXPECT_TRUE(Doc().GetFlow()->IsElementLoadDone(1));
}

TEST_F(CLoadTypeDlgPhaseTest, ExerciseModeAutoAssemblesAtOnce) {
    Open(1, Fixture("tri3_cargas", std::string(QUORL_TEST_DATA) + "/../../../common/tests/data"));
    Doc().DoElementLoad(1);
    ASSERT_EQ(choosers.size(), 1u);
    EXPECT_EQ(standIns, std::vector<std::string>{"CAssemblyVectorDlg"});
}

}  // namespace
