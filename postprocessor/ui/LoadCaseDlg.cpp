/*
 * Chooses the load case that result commands work on: a dialog lists the model's analyses and the
 * steps of the selected one, and EnsureLoadCase supplies a default without opening it. Selecting
 * an analysis refills the step list; accepting, by the button or a double click on a step, reads
 * both boxes again and writes the pair to theModel. Analysis indices are looked up through
 * Analysis(), so an absent model or an empty list changes nothing.
 */
#include "postprocessor/ui/LoadCaseDlg.h"

#include "core/TaggedString.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/qt/HelpContexts.h"
#include "postprocessor/model/ViewerModel.h"

using platform::ControlKind;

namespace {

constexpr unsigned kNoLoadCase = 134;

constexpr platform::ControlTemplate kControls[] = {
    {platform::kIdStatic, ControlKind::Text, "Análisis:", 7, 7, 120, 9, platform::kNoTabStop},
    {CLoadCaseDlg::IDC_ANALYSIS, ControlKind::ComboBox, "", 7, 18, 120, 80, platform::kGroup},
    {platform::kIdStatic, ControlKind::Text, "Paso:", 7, 36, 120, 9, platform::kNoTabStop},
    {CLoadCaseDlg::IDC_STEP, ControlKind::ListBox, "", 7, 47, 120, 90, platform::kNotify},
    {platform::IDOK, ControlKind::PushButton, "Aceptar", 136, 7, 50, 14,
     platform::kDefault | platform::kGroup},
    {platform::IDCANCEL, ControlKind::PushButton, "Cancelar", 136, 25, 50, 14},
    {platform::kIdHelp, ControlKind::PushButton, "Ayuda", 136, 43, 50, 14},
};
constexpr platform::DialogTemplate kTemplate{CLoadCaseDlg::IDD, "Caso de carga", 193, 144, kControls};
const platform::HelpContext kTemplateHelp{platform::HelpProgram::PostQuorl, kTemplate};

std::string StepLabel(float value) {
    CTaggedString label;
    label.AppendFormat("%g", static_cast<double>(value));
    return label.Text();
}

// Null without a model or for an index outside the list, negative ones included. The pointer aims
// into the vector, so it must not be kept across a change of the analyses.
const AnalysisEntry* Analysis(int index) {
    const ViewerModel* m = theModel;
    if (!m || index < 0 || index >= static_cast<int>(m->analyses.size()))
        return nullptr;
    return &m->analyses[static_cast<std::size_t>(index)];
}

}  // namespace

bool EnsureLoadCase() {
    ViewerModel* m = theModel;
    if (!m || m->analyses.empty() || m->analyses.front().steps.empty())
        return false;
    if (m->currentAnalysis == kNone || m->currentStep == kNoStep) {
        platform::ShowMessageBox(platform::LoadString(kNoLoadCase),
                                 platform::MB_OK | platform::MB_ICONEXCLAMATION);
        if (m->currentAnalysis == kNone)
            m->currentAnalysis = 0;
        if (m->currentStep == kNoStep)
            m->currentStep = 0;
    }
    // The defaults replace only what is unset: with analysis 2 chosen and no step, step 0 of
    // analysis 2 becomes current. The early test looked at the first analysis alone, so the pair
    // is checked again and the result is false if analysis 2 has no steps.
    const AnalysisEntry* analysis = Analysis(m->currentAnalysis);
    return analysis && m->currentStep >= 0 && m->currentStep < static_cast<int>(analysis->steps.size());
}

CLoadCaseDlg::CLoadCaseDlg(QWidget* parent) : TemplateDialog(kTemplate, parent) {
    OnCommand(IDC_ANALYSIS, &CLoadCaseDlg::OnSelchangeAnalysis, platform::Notify::SelChange);
    OnCommand(IDC_STEP, &CLoadCaseDlg::OnDblclkList, platform::Notify::DoubleClicked);
}

bool CLoadCaseDlg::OnInitDialog() {
    TemplateDialog::OnInitDialog();
    // Without results there is no analysis to list: both boxes stay empty.
    if (const ViewerModel* m = theModel) {
        for (const AnalysisEntry& analysis : m->analyses) AddString(IDC_ANALYSIS, analysis.name);
    }
    if (GetCount(IDC_ANALYSIS) > 0) {
        SetCurSel(IDC_ANALYSIS, 0);
        OnSelchangeAnalysis();
    }
    return true;
}

void CLoadCaseDlg::OnSelchangeAnalysis() {
    m_nAnalysis = GetCurSel(IDC_ANALYSIS);
    ResetContent(IDC_STEP);
    // Every step by its own value: the step pages of the on-screen menus end after the last page.
    if (const AnalysisEntry* analysis = Analysis(m_nAnalysis))
        for (const StepEntry& step : analysis->steps) AddString(IDC_STEP, StepLabel(step.value));
    m_nStep = 0;
}

void CLoadCaseDlg::OnOK() {
    m_nAnalysis = GetCurSel(IDC_ANALYSIS);
    m_nStep = GetCurSel(IDC_STEP);
    // No selection in the list counts as the first step. For an analysis without steps the test
    // below is 0 < 0, so the model keeps its former load case while the dialog still ends with
    // IDOK.
    if (m_nStep < 0)
        m_nStep = 0;
    const AnalysisEntry* analysis = Analysis(m_nAnalysis);
    if (analysis && m_nStep < static_cast<int>(analysis->steps.size())) {
        theModel->currentAnalysis = m_nAnalysis;
        theModel->currentStep = m_nStep;
    }
    EndDialog(platform::IDOK);
}

void CLoadCaseDlg::OnDblclkList() { OnOK(); }
