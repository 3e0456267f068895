#include "shell/ui/InfoView.h"

#include <QWidget>
#include <array>

#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/qt/HelpContexts.h"
#include "shell/model/CalcFlow.h"
#include "shell/model/ViewDocument.h"

namespace {

constexpr platform::ControlTemplate kControls[] = {
    {CInfoView::kStepTextId, platform::ControlKind::Text, "", 5, 5, 147, 82},
};
constexpr platform::DialogTemplate kTemplate{CInfoView::kTemplateId, "", 161, 92, kControls,
                                             platform::kDialogChild};
const platform::HelpContext kTemplateHelp{platform::HelpProgram::Quorl, kTemplate};
const platform::HelpContext kTheoryHelp{platform::HelpProgram::Quorl, CInfoView::kTheoryHelpContext,
                                        "Teoría"};

// String ids of the step texts of phases 1..7.
constexpr std::array<unsigned, CCalcFlow::kLastPhase> kStepTextIds = {69, 70, 71, 75, 80, 81, 82};

constexpr unsigned kAskPrevStep = 60;
constexpr unsigned kAskNextStep = 59;

}  // namespace

CInfoView::CInfoView(QWidget* parent) : platform::TemplateDialog(kTemplate, parent) {
    // A pane of the frame's splitter takes whatever size the splitter gives it.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    Create();
}

CInfoView::~CInfoView() = default;

void CInfoView::DoDataExchange(platform::DataExchange& dx) { dx.Text(kStepTextId, m_strStepText); }

void CInfoView::OnUpdate() {
    // The text follows at once: a repaint is not certain to come (a dialog closing over the pane
    // need not repaint it).
    UpdateStepText();
    update();
}

void CInfoView::OnPaint(QPainter&) { UpdateStepText(); }

void CInfoView::UpdateStepText() {
    const FEM_Base* problem = m_pDocument ? m_pDocument->GetProblem() : nullptr;
    const CCalcFlow* flow = m_pDocument ? m_pDocument->GetFlow() : nullptr;
    if (!problem || !flow) {
        m_strStepText.clear();
    } else {
        const int phase = flow->nPhase;
        if (phase < 1 || phase > CCalcFlow::kLastPhase)
            return;
        m_strStepText = platform::LoadString(kStepTextIds[phase - 1]);
    }
    // Setting the same text again would only ask for another paint of the pane.
    if (GetDlgItemText(kStepTextId) != m_strStepText)
        UpdateData(false);
}

void CInfoView::ConfirmPrevStep(CViewDocument& document) { ConfirmStep(document, kAskPrevStep, false); }

void CInfoView::ConfirmNextStep(CViewDocument& document) { ConfirmStep(document, kAskNextStep, true); }

void CInfoView::ConfirmStep(CViewDocument& document, unsigned question, bool forward) {
    if (!document.IsGuidedMode())
        return;
    // Without a flow there is no step to move; the document disables the buttons then as well.
    CCalcFlow* flow = document.GetFlow();
    if (flow && platform::ShowMessageBox(platform::LoadString(question),
                                         platform::MB_YESNO | platform::MB_ICONQUESTION |
                                             platform::MB_TASKMODAL) == platform::IDYES) {
        if (forward)
            flow->NextStep();
        else
            flow->PrevStep();
        document.EnterCurrentStep();
    }
    UpdateStepText();
}

void CInfoView::ShowTheory() {
    if (!m_pDocument || !m_pDocument->IsGuidedMode())
        return;
    platform::TemplateDialog::RequestHelp(kTheoryHelpContext);
}
