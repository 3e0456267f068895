// The temperature dialog of the prescribed- and initial-temperature tools: its two titles, the value
// shown and read back, Cancel keeping the value, and a text that is not a number refused by the data
// exchange with the dialog left open; and the view's tools opening it on entering modes 111 and 112.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "AppFixture.h"
#include "platform/StringTable.h"
#include "platform/testing/GuiTest.h"
#include "platform/testing/TextFit.h"
#include "preprocessor/model/OndriselDoc.h"
#include "preprocessor/ui/MainFrame.h"
#include "preprocessor/ui/OndriselView.h"
#include "preprocessor/ui/PrescribedTempDlg.h"
#include "preprocessor/ui/ToolModes.h"

namespace {

struct TempCase {
    const char* name;
    unsigned captionId;  // 0: none given
    const char* title;
    double start;
    const char* shown;    // 15 significant digits
    const char* typed;    // nullptr: left as shown
    int button;           // IDOK or IDCANCEL
    double result;        // m_dTemp after the run
    const char* refusal;  // the message box of a refused OK, nullptr when none
};

const TempCase kTempCases[] = {
    {"PrescribedOkKeepsTyped", 0, "Editar temperatura prescrita", 20.0, "20", "37.25", platform::IDOK, 37.25,
     nullptr},
    {"InitialOkKeepsTyped", 74, "Editar temperatura inicial", -4.5, "-4.5", "100", platform::IDOK, 100.0,
     nullptr},
    {"OkUnchangedReadsBack", 0, "Editar temperatura prescrita", 0.1, "0.1", nullptr, platform::IDOK, 0.1,
     nullptr},
    {"CancelChangesNothing", 74, "Editar temperatura inicial", 15.0, "15", "99", platform::IDCANCEL, 15.0,
     nullptr},
    {"LettersRefused", 0, "Editar temperatura prescrita", 20.0, "20", "abc", platform::IDOK, 20.0,
     "Introduzca un número."},
};

class PrescribedTempDlg : public PreQuorlUiTest, public ::testing::WithParamInterface<TempCase> {
protected:
    platform::MemorySettings memory;
    platform::ScriptedMessageBox boxes;  // installs itself for the test
};

}  // namespace

TEST_P(PrescribedTempDlg, TitleValueAndRefusal) {
    const TempCase& c = GetParam();
    platform::SetSettingsStore(&memory);
    CPrescribedTempDlg dlg;
    dlg.m_dTemp = c.start;
    if (c.captionId)
        dlg.m_strCaption = platform::LoadString(c.captionId);
    bool stayedOpen = false;
    guitest::WhenModal([&](QWidget&) {
        EXPECT_EQ(dlg.GetWindowText(), c.title);
        EXPECT_EQ(guitest::TitleThatDoesNotFit(dlg), "");
        EXPECT_EQ(dlg.GetDlgItemText(CPrescribedTempDlg::IDC_TEMPERATURE), c.shown);
        if (c.typed)
            dlg.SetDlgItemText(CPrescribedTempDlg::IDC_TEMPERATURE, c.typed);
        if (c.captionId == 0 && c.typed && c.button == platform::IDOK && !c.refusal)
            guitest::SavePng(guitest::Render(dlg), QStringLiteral("prequorl_prescribed_temp"));
        if (c.captionId != 0 && c.button == platform::IDOK)
            guitest::SavePng(guitest::Render(dlg), QStringLiteral("prequorl_initial_temp"));
        dlg.SendCommand(c.button);
        if (c.refusal) {
            stayedOpen = dlg.isVisible();
            dlg.SendCommand(platform::IDCANCEL);
        }
    });
    const int code = dlg.DoModal();
    platform::SetSettingsStore(nullptr);
    EXPECT_EQ(code, c.refusal ? platform::IDCANCEL : c.button);
    EXPECT_DOUBLE_EQ(dlg.m_dTemp, c.result);
    if (c.refusal) {
        EXPECT_TRUE(stayedOpen);
        ASSERT_EQ(boxes.asked().size(), 1u);
        EXPECT_EQ(boxes.asked()[0].text, c.refusal);
    } else {
        EXPECT_TRUE(boxes.asked().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(PrescribedTempDlg, PrescribedTempDlg, ::testing::ValuesIn(kTempCases),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {
class ToolModesTemperature : public AppFixture {};
}  // namespace

// Entering 111 or 112 opens the dialog on the tool's current value; OK stores the typed value, Cancel
// keeps it, and the mode is entered either way. Leaving the mode asks nothing.
TEST_F(ToolModesTemperature, EnteringTheTemperatureToolsOpensTheDialog) {
    ASSERT_TRUE(Start());
    const platform::CommandRouter& router = app->MainFrame()->Router();
    COndriselView& view = *app->MainFrame()->View();
    app->Document().m_Problem.SetType(1);  // 32797 needs a transient problem
    struct Step {
        unsigned command;
        int mode;
        const char* title;
        const char* shown;
        const char* typed;
        int button;
        double prescribed, initial;
    };
    const Step steps[] = {
        {32794, 111, "Editar temperatura prescrita", "0", "25.5", platform::IDOK, 25.5, 0.0},
        {32794, 111, "Editar temperatura prescrita", "25.5", "-3", platform::IDCANCEL, 25.5, 0.0},
        {32797, 112, "Editar temperatura inicial", "0", "12", platform::IDOK, 25.5, 12.0},
        {32797, 112, "Editar temperatura inicial", "12", "8", platform::IDCANCEL, 25.5, 12.0},
    };
    for (const Step& s : steps) {
        int opened = 0;
        guitest::WhenModal([&](QWidget& modal) {
            auto* dlg = dynamic_cast<CPrescribedTempDlg*>(&modal);
            ASSERT_NE(dlg, nullptr);
            ++opened;
            EXPECT_EQ(dlg->GetWindowText(), s.title);
            EXPECT_EQ(dlg->GetDlgItemText(CPrescribedTempDlg::IDC_TEMPERATURE), s.shown);
            dlg->SetDlgItemText(CPrescribedTempDlg::IDC_TEMPERATURE, s.typed);
            dlg->SendCommand(s.button);
        });
        ASSERT_TRUE(router.Execute(s.command));
        EXPECT_EQ(opened, 1) << s.command;
        EXPECT_EQ(view.Mode(), s.mode);
        EXPECT_DOUBLE_EQ(view.Modes().dPrescribedTemp, s.prescribed);
        EXPECT_DOUBLE_EQ(view.Modes().dInitialTemp, s.initial);
        ASSERT_TRUE(router.Execute(s.command));  // leaves the mode without a dialog
        EXPECT_EQ(view.Mode(), 0);
    }
}
