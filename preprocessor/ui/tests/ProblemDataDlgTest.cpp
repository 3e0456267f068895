// The general problem data: the type list and the enabling rule (on opening and on every change of
// type), the initial-temperature lock, the data exchange's refusals, disabled fields copied back
// exactly, and the view's command copying the data into the problem (leaving mode 112 when the
// problem became steady, repainting when the heat generation changed).
#include <gtest/gtest.h>

#include <QComboBox>

#include "AppFixture.h"
#include "ViewFixture.h"
#include "platform/StringTable.h"
#include "platform/testing/GuiTest.h"
#include "preprocessor/model/OndriselDoc.h"
#include "preprocessor/ui/MainFrame.h"
#include "preprocessor/ui/OndriselView.h"
#include "preprocessor/ui/PreQuorlCommands.h"
#include "preprocessor/ui/ProblemDataDlg.h"
#include "preprocessor/ui/ToolModes.h"

namespace {

using D = CProblemDataDlg;

// The controls that depend on the type alone. The initial temperature has its own list because the
// lock can grey it while these stay enabled.
const int kTransientIds[] = {
    D::IDC_TRANSIENT_GROUP, D::IDC_STEPS_LABEL, D::IDC_INCREMENT_LABEL, D::IDC_ALPHA_LABEL, D::IDC_STEPS,
    D::IDC_INCREMENT,       D::IDC_ALPHA};
const int kInitialIds[] = {D::IDC_INITIAL_LABEL, D::IDC_INITIAL};

class ProblemDataDlg : public AppFixture {
protected:
    static bool Enabled(const D& dlg, int id) { return dlg.GetDlgItem(id)->isEnabled(); }
    // Checks labels and fields alike; the id is streamed so that a failure names the control at
    // fault.
    static void ExpectEnabled(const D& dlg, bool transient, bool initial) {
        for (int id : kTransientIds) EXPECT_EQ(Enabled(dlg, id), transient) << id;
        for (int id : kInitialIds) EXPECT_EQ(Enabled(dlg, id), initial) << id;
    }
    // Changes the combo box from code and then sends the selection change to the dialog, whose
    // handler applies the enabling rule.
    static void ChooseType(D& dlg, int type) {
        dlg.DlgItem<QComboBox>(D::IDC_TYPE)->setCurrentIndex(type);
        dlg.SendCommand(D::IDC_TYPE, platform::Notify::SelChange);
    }
};

}  // namespace

TEST_F(ProblemDataDlg, EnablingRuleOnOpeningAndOnEveryChangeOfType) {
    // The expected flags follow one rule: the transient fields are on for any type but 0, and the
    // initial temperature also needs the lock to be off. Type 2 with the lock set gives on and
    // off; type 0 gives off for both, whatever the lock.
    const struct {
        int start;
        int lock;
        bool transientAtStart;
        bool initialAtStart;
    } kCases[] = {{0, 0, false, false},
                  {1, 0, true, true},
                  {3, 0, true, true},
                  {2, 1, true, false},
                  {0, 1, false, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "type " << c.start << " lock " << c.lock);
        CProblema problem;
        problem.m_nType = c.start;
        D dlg(problem, nullptr);
        // Has to be set before DoModal, since the state on opening already depends on it.
        dlg.m_bInitialLock = c.lock;
        guitest::WhenModal([&](QWidget&) {
            EXPECT_EQ(dlg.GetWindowText(), "Datos generales del problema");
            ASSERT_EQ(dlg.GetCount(D::IDC_TYPE), 4);
            // The list position is the problem type itself, while the string ids are not
            // consecutive: types 0 to 3 read strings 22, 23, 70 and 71.
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(dlg.GetItemText(D::IDC_TYPE, i),
                          platform::LoadString(std::array{22u, 23u, 70u, 71u}[i]));
            EXPECT_EQ(dlg.GetCurSel(D::IDC_TYPE), c.start);
            ExpectEnabled(dlg, c.transientAtStart, c.initialAtStart);
            // Going through 2, 0 and 1 switches the fields on, off and on again, so a rule that
            // only ever disabled them would be caught.
            ChooseType(dlg, 2);
            ExpectEnabled(dlg, true, c.lock == 0);
            ChooseType(dlg, 0);
            ExpectEnabled(dlg, false, false);
            ChooseType(dlg, 1);
            ExpectEnabled(dlg, true, c.lock == 0);
            dlg.SendCommand(platform::IDCANCEL);
        });
        EXPECT_EQ(dlg.DoModal(), platform::IDCANCEL);
    }
}

TEST_F(ProblemDataDlg, SteadyKeepsTheGreyedValuesExactly) {
    CProblema problem;
    problem.m_nType = 2;
    problem.m_Title = "Viejo";
    problem.m_nTimeSteps = 12;
    // Values that 15 significant digits would not give back.
    problem.m_dTimeIncrement = 0.1 + 0.2;
    // With 15 digits this shows as 0.666666666666667, which reads back as a different number;
    // likewise 0.1 + 0.2 would come back as 0.3.
    problem.m_dAlpha = 2.0 / 3.0;
    problem.m_dInitialTemperature = 1.0 / 7.0;
    D dlg(problem, nullptr);
    guitest::WhenModal([&](QWidget&) {
        // The type turns steady before OK, so the fields are greyed when the data is exchanged and
        // their values must not be taken from the shown text.
        ChooseType(dlg, 0);
        dlg.SetDlgItemText(D::IDC_TITLE, "Placa");
        dlg.CheckDlgButton(D::IDC_HEAT_GENERATION, 1);
        guitest::SavePng(guitest::Render(dlg), QStringLiteral("prequorl_problem_data_steady"));
        dlg.SendCommand(platform::IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), platform::IDOK);
    EXPECT_EQ(dlg.m_nType, 0);
    EXPECT_EQ(dlg.m_strTitle, "Placa");
    EXPECT_EQ(dlg.m_bHeatGeneration, 1);
    EXPECT_EQ(dlg.m_nTimeSteps, 12);
    // Exact equality is deliberate: 0.3 and 0.1 + 0.2 are neighbouring doubles, and
    // EXPECT_DOUBLE_EQ would accept one for the other.
    EXPECT_EQ(dlg.m_dTimeIncrement, 0.1 + 0.2);
    EXPECT_EQ(dlg.m_dAlpha, 2.0 / 3.0);
    EXPECT_EQ(dlg.m_dInitialTemperature, 1.0 / 7.0);
}

TEST_F(ProblemDataDlg, ExchangeRefusesBadNumbersAndAcceptsAnyRange) {
    // Only the form of the text is judged, not its range: 2.5 is refused for the whole-number step
    // count, while 0 and -3 steps and an alpha of -1 go through.
    const struct {
        int id;
        const char* typed;
        const char* refusal;  // nullptr: accepted
    } kCases[] = {
        {D::IDC_STEPS, "2.5", "Introduzca un número entero."},
        {D::IDC_STEPS, "0", nullptr},
        {D::IDC_STEPS, "-3", nullptr},
        {D::IDC_INCREMENT, "abc", "Introduzca un número."},
        {D::IDC_ALPHA, "-1", nullptr},
        {D::IDC_INITIAL, "1e400x", "Introduzca un número."},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.typed);
        boxes.Clear();
        CProblema problem;
        // A transient type without the lock enables all the fields used here. Greyed fields are
        // not read, so with type 0 the bad texts would not be refused.
        problem.m_nType = 1;
        D dlg(problem, nullptr);
        bool stayedOpen = false;
        guitest::WhenModal([&](QWidget&) {
            dlg.SetDlgItemText(c.id, c.typed);
            dlg.SendCommand(platform::IDOK);
            // An accepted OK has already ended the dialog, so Cancel is sent only after a refusal,
            // to let DoModal return.
            stayedOpen = dlg.isVisible();
            if (stayedOpen)
                dlg.SendCommand(platform::IDCANCEL);
        });
        const int code = dlg.DoModal();
        if (c.refusal) {
            EXPECT_TRUE(stayedOpen);
            EXPECT_EQ(code, platform::IDCANCEL);
            // This has to stop the test on failure, because the next line indexes the first box.
            ASSERT_EQ(boxes.asked().size(), 1u);
            EXPECT_EQ(boxes.asked()[0].text, c.refusal);
        } else {
            EXPECT_EQ(code, platform::IDOK);
            EXPECT_TRUE(boxes.asked().empty());
        }
    }
}

TEST_F(ProblemDataDlg, CommandCopiesTheDataLeavesModeTwelveAndRepaintsForTheHeatMarks) {
    ASSERT_TRUE(Start());
    COndriselDoc& doc = app->Document();
    COndriselView* view = app->MainFrame()->View();
    view->resize(400, 300);
    // One QU4 with a node carrying its own initial temperature: the uniform one is locked.
    EnterElement(doc, kElemQu4, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    // One node with its own value is enough to lock the uniform temperature, even though the
    // problem set up below is transient.
    doc.m_Nodes.front()->m_dInitialTemperature = 5.0;
    doc.m_Problem.m_nType = 1;
    doc.m_Problem.m_dInitialTemperature = 8.0;
    view->OnInitialUpdate();
    // Set directly, because entering the mode by its command would open the temperature dialog.
    view->Modes().nMode = prequorl::kModeInitialTemp;
    const QImage before = view->RenderImage();

    guitest::WhenModal([&](QWidget& modal) {
        auto& dlg = dynamic_cast<D&>(modal);
        EXPECT_FALSE(dlg.GetDlgItem(D::IDC_INITIAL)->isEnabled());
        EXPECT_TRUE(dlg.GetDlgItem(D::IDC_STEPS)->isEnabled());
        dlg.SetDlgItemText(D::IDC_TITLE, "Placa");
        // The steps, increment and alpha are typed while enabled, but the type turns steady before
        // OK, so these texts have to be dropped. The title and the heat generation box do not
        // depend on the type and are taken.
        dlg.SetDlgItemText(D::IDC_STEPS, "20");
        dlg.SetDlgItemText(D::IDC_INCREMENT, "0.5");
        dlg.SetDlgItemText(D::IDC_ALPHA, "0.75");
        dlg.SetDlgItemText(D::IDC_INITIAL, "99");  // greyed: not read
        dlg.CheckDlgButton(D::IDC_HEAT_GENERATION, 1);
        guitest::SavePng(guitest::Render(dlg), QStringLiteral("prequorl_problem_data_locked"));
        ChooseType(dlg, 0);
        dlg.SendCommand(platform::IDOK);
    });
    // Execute returns only after the dialog has closed, so the callback above has to be in place
    // first.
    ASSERT_TRUE(app->MainFrame()->Router().Execute(prequorl::ID_EDIT_PROBLEM));
    const CProblema& p = doc.m_Problem;
    EXPECT_EQ(p.m_Title.Text(), "Placa");
    EXPECT_EQ(p.m_nType, 0);
    EXPECT_EQ(p.m_bHeatGeneration, 1);
    // Greyed by the steady type when OK was pressed: the values the problem had.
    EXPECT_EQ(p.m_nTimeSteps, 0);
    EXPECT_EQ(p.m_dTimeIncrement, 0.0);
    EXPECT_EQ(p.m_dAlpha, 0.0);
    EXPECT_EQ(p.m_dInitialTemperature, 8.0);
    // A steady problem has no initial temperatures to edit, so the command leaves that tool's
    // mode.
    EXPECT_EQ(view->Mode(), prequorl::kModeNone);
    EXPECT_TRUE(doc.IsModified());
    // The heat mark (red, always) shows after the repaint the command asked for.
    const QImage after = view->RenderImage();
    guitest::SavePng(after, QStringLiteral("prequorl_problem_heat_marks"));
    auto reds = [](const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // The condition adds 1 for each strongly red pixel and 0 for any other.
                n += c.red() > 200 && c.green() < 60 && c.blue() < 60;
            }
        return n;
    };
    // No red at all before the command means that the red found afterwards comes from the heat
    // marks.
    EXPECT_EQ(reds(before), 0);
    EXPECT_GT(reds(after), 0);
}

TEST_F(ProblemDataDlg, TransientCommandKeepsModeTwelveAndCancelChangesNothing) {
    ASSERT_TRUE(Start());
    COndriselDoc& doc = app->Document();
    COndriselView* view = app->MainFrame()->View();
    doc.m_Problem.m_nType = 1;
    view->Modes().nMode = prequorl::kModeInitialTemp;
    guitest::WhenModal([&](QWidget& modal) {
        auto& dlg = dynamic_cast<D&>(modal);
        // The type is changed in the dialog and then cancelled: the problem must keep type 1 and
        // the document must not be marked as modified.
        ChooseType(dlg, 3);
        dlg.SendCommand(platform::IDCANCEL);
    });
    ASSERT_TRUE(app->MainFrame()->Router().Execute(prequorl::ID_EDIT_PROBLEM));
    EXPECT_EQ(doc.m_Problem.m_nType, 1);
    EXPECT_FALSE(doc.IsModified());
    guitest::WhenModal([&](QWidget& modal) {
        auto& dlg = dynamic_cast<D&>(modal);
        ChooseType(dlg, 3);
        dlg.SendCommand(platform::IDOK);
    });
    ASSERT_TRUE(app->MainFrame()->Router().Execute(prequorl::ID_EDIT_PROBLEM));
    EXPECT_EQ(doc.m_Problem.m_nType, 3);
    // Types 1 and 3 are both transient, so the change gives no reason to leave the
    // initial-temperature mode.
    EXPECT_EQ(view->Mode(), prequorl::kModeInitialTemp);
}
