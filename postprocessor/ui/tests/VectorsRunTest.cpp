// The vector plots through the running program: "Mostrar vectores" of menu "Postproceso", the step's
// set menu, the set's component menu and the colouring menu on the button bar, then the
// amplification question in the value dialog.
//
// Expected values (by hand): placa's "Flujo suavizado" at node 1 (0, 0) is (5, 1.66667); its x values
// range over 3.33334, so the automatic scale is 1 / (20 x 3.33334) = 0.015 and after the factor 2 the
// arrow ends at 0.03 (5, 1.66667) = (0.15, 0.05).
#include <QImage>
#include <deque>

#include "platform/qt/TemplateDialog.h"
#include "postprocessor/graphics/PlotLayer.h"
#include "postprocessor/ui/ResultSelectDlg.h"
#include "postprocessor/ui/ValueInputDlg.h"
#include "postprocessor/ui/tests/PostQuorlRunFixture.h"
#include "vogl/Vogl.h"

namespace {

using namespace posttest;

platform::TemplateDialog& Dialog(QWidget& modal) { return static_cast<platform::TemplateDialog&>(modal); }

std::vector<VoglObjectItem> ResultLines() {
    std::vector<VoglObjectItem> lines;
    for (const VoglObjectItem& item : VoglObjectItems(theModel->displayObjects[3]))
        if (item.kind == VoglObjectItem::Line)
            lines.push_back(item);
    return lines;
}

TEST_F(PostQuorlRun, ShowVectorsThroughTheOnScreenMenus) {
    Start({Placa()});
    std::deque<std::string> answers = {"2", ""};
    std::vector<std::string> prompts;
    guitest::ModalAnswerer valueDialog([&](QWidget& modal) {
        prompts.push_back(Dialog(modal).GetDlgItemText(CValueInputDlg::IDC_PROMPT));
        Dialog(modal).SetDlgItemText(CValueInputDlg::IDC_VALUE, answers.empty() ? "" : answers.front());
        if (!answers.empty())
            answers.pop_front();
        Dialog(modal).SendCommand(platform::IDOK);
    });
    AwaitTopMenu();
    Click(1);
    AwaitLabels(kMenu1);
    Click(5);  // "Mostrar vectores"
    AwaitLabels({"Flujo suavizado", "Atrás"});
    Click(0);
    AwaitLabels({"X Flujo suavizado", "Y Flujo suavizado", "|Flujo suavizado|", "Atrás"});
    Click(2);
    AwaitLabels({"Color-Módulo", "Un color", "Atrás"});
    Click(1);  // "Un color"
    AwaitLabels(kMenu1);
    Then([&] {
        EXPECT_EQ(prompts, (std::vector<std::string>{"Amplificación:", "Amplificación:"}));
        EXPECT_EQ(Frame().ActiveResultText(), "Flujo suavizado");
        EXPECT_EQ(theModel->plotKind, 1);
        const auto lines = ResultLines();
        ASSERT_EQ(lines.size(), 8u);
        EXPECT_NEAR(lines[0].points[2], 0.15f, 1e-6);
        EXPECT_NEAR(lines[0].points[3], 0.05f, 1e-6);
        for (const VoglObjectItem& line : lines) EXPECT_EQ(line.colour, 17);
        // The arrows stay in the scene: a redraw draws them again (green at node 4's shaft, whose
        // arrow after the factor 2 runs from (0, 1) to (0.2, 1)).
        RedrawCurrent();
        guitest::SavePng(MswinBackBufferImage(), QStringLiteral("postquorl_vectors_menu_placa"));
        guitest::SavePng(guitest::Render(Frame()), QStringLiteral("postquorl_vectors_menu_frame"));
    });
    Quit();
    EXPECT_EQ(Run(), 0);
}

TEST_F(PostQuorlRun, ShowVectorsWithoutAStepSaysSo) {
    Start({Placa()});
    AwaitTopMenu();
    Then([] { theModel->currentStep = kNoStep; });
    boxes.Answer(platform::IDOK);  // the message
    Click(1);
    AwaitLabels(kMenu1);
    Click(5);
    Wait(2);
    Then([this] {
        ASSERT_EQ(boxes.asked().size(), 1u);
        EXPECT_EQ(boxes.asked()[0].text, "Carge un caso de carga y un paso primero");
        EXPECT_EQ(theModel->displayObjects[3], 0);
        EXPECT_EQ(Labels(), kMenu1);
    });
    Quit();
    EXPECT_EQ(Run(), 0);
}

constexpr unsigned ID_VIEW_VECTORS = 32779;

TEST_F(PostQuorlRun, CtrlVIsDisabledWithoutResults) {
    Start({});
    AwaitTopMenu();
    Then([this] {
        Frame().Commands().UpdateAll();
        EXPECT_FALSE(Frame().Commands().Action(ID_VIEW_VECTORS)->isEnabled());
    });
    Click(3);
    EXPECT_EQ(Run(), 0);
}

// placa's step begins with the temperature, a scalar set: the dialog lists the vector set all the
// same. Component 0 coloured by the modulus against its own range 3.33333 .. 6.66667 (q = 0.83333):
// node 2's modulus 4.71404 is band 1 (colour 29); node 1's arrow ends at 0.015 (5, 0) = (0.075, 0).
TEST_F(PostQuorlRun, CtrlVListsTheVectorSetsAndPlotsTheChosenComponent) {
    Start({Placa()});
    std::vector<std::string> prompts;
    guitest::ModalAnswerer answerer([&](QWidget& modal) {
        if (auto* dialog = dynamic_cast<CResultSelectDlg*>(&modal)) {
            EXPECT_EQ(dialog->GetCount(CResultSelectDlg::IDC_RESULT), 1);
            EXPECT_EQ(dialog->GetItemText(CResultSelectDlg::IDC_RESULT, 0), "Flujo suavizado");
            EXPECT_TRUE(dialog->GetDlgItem(CResultSelectDlg::IDC_COLOUR_MODULUS)->isVisible());
            EXPECT_EQ(dialog->GetDlgItemText(CResultSelectDlg::IDC_COLOUR_MODULUS), "Color módulo");
            ASSERT_EQ(dialog->GetCount(CResultSelectDlg::IDC_COMPONENT), 3);
            EXPECT_EQ(dialog->GetItemText(CResultSelectDlg::IDC_COMPONENT, 0), "X Flujo suavizado");
            dialog->SetCurSel(CResultSelectDlg::IDC_COMPONENT, 0);
            dialog->CheckDlgButton(CResultSelectDlg::IDC_COLOUR_MODULUS, 1);
            guitest::SavePng(guitest::Render(*dialog), QStringLiteral("postquorl_vectors_dialog"));
            dialog->SendCommand(platform::IDOK);
            return;
        }
        prompts.push_back(Dialog(modal).GetDlgItemText(CValueInputDlg::IDC_PROMPT));
        Dialog(modal).SendCommand(platform::IDOK);  // an empty answer
    });
    AwaitTopMenu();
    Then([&] {
        Frame().Commands().UpdateAll();
        ASSERT_TRUE(Frame().Commands().Action(ID_VIEW_VECTORS)->isEnabled());
        Frame().Commands().Execute(ID_VIEW_VECTORS);
        EXPECT_EQ(answerer.count(), 2);
        EXPECT_EQ(prompts, std::vector<std::string>{"Amplificación:"});
        EXPECT_EQ(Frame().ActiveResultText(), "Flujo suavizado");
        const auto lines = ResultLines();
        ASSERT_EQ(lines.size(), 8u);
        EXPECT_NEAR(lines[0].points[2], 0.075f, 1e-6);
        EXPECT_NEAR(lines[0].points[3], 0.0f, 1e-6);
        EXPECT_EQ(lines[2].colour, 29);
        guitest::SavePng(guitest::Render(Frame()), QStringLiteral("postquorl_vectors_ctrl_v_frame"));
    });
    Quit();
    EXPECT_EQ(Run(), 0);
}

// Arrows at three times the automatic scale: node 3's at (1, 1) and node 2's at (1, 0) run past the
// model's right edge to x = 1 + 0.045 x 5 (or 3.33333), beyond the world window the view shows. On
// the screen they end at the drawing view's edge: the button bar beside it (the menu column) is the
// same pixel for pixel as before the plot.
TEST_F(PostQuorlRun, ArrowsScaledUpStopAtTheDrawingViewsEdge) {
    Start({Placa()});
    std::deque<std::string> answers = {"3", ""};
    guitest::ModalAnswerer answerer([&](QWidget& modal) {
        if (auto* dialog = dynamic_cast<CResultSelectDlg*>(&modal)) {
            dialog->SetCurSel(CResultSelectDlg::IDC_COMPONENT, 2);
            dialog->SendCommand(platform::IDOK);
            return;
        }
        Dialog(modal).SetDlgItemText(CValueInputDlg::IDC_VALUE, answers.empty() ? "" : answers.front());
        if (!answers.empty())
            answers.pop_front();
        Dialog(modal).SendCommand(platform::IDOK);
    });
    AwaitTopMenu();
    QImage before;
    QRect column, view;
    Then([&] {
        guitest::Settle();
        before = guitest::Render(Frame());
        QWidget& bar = *Frame().ButtonBarButton(0)->parentWidget();
        column = QRect(bar.mapTo(&Frame(), QPoint(0, 0)), bar.size());
        view = QRect(Frame().View()->mapTo(&Frame(), QPoint(0, 0)), Frame().View()->size());
        Frame().Commands().UpdateAll();
        Frame().Commands().Execute(ID_VIEW_VECTORS);
    });
    Then([&] {
        guitest::Settle();
        EXPECT_EQ(answerer.count(), 3);  // the set, the factor 3, the empty answer
        const QImage after = guitest::Render(Frame());
        guitest::SavePng(after, QStringLiteral("postquorl_vectors_times_three_frame"));
        ASSERT_EQ(after.size(), before.size());
        ASSERT_FALSE(column.intersects(view));
        ASSERT_FALSE(column.isEmpty());
        int changed = 0;
        for (int y = column.top(); y <= column.bottom(); ++y)
            for (int x = column.left(); x <= column.right(); ++x)
                changed += after.pixel(x, y) != before.pixel(x, y);
        EXPECT_EQ(changed, 0);
        // The arrows did reach the view's edge: its last column holds their green (colour 17).
        int green = 0;
        for (int y = view.top(); y <= view.bottom(); ++y)
            green += QColor(after.pixel(view.right(), y)) == QColor(0, 144, 0);
        EXPECT_GT(green, 0);
    });
    Quit();
    EXPECT_EQ(Run(), 0);
}

}  // namespace
