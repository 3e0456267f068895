/*
 * Fills a combo box with the current step's result sets of one kind and a list with the chosen
 * set's components, and hands the choice back as indices. Fill records each listed set's index in
 * m_listedSets, and ListComponents and OnOK go through that vector to turn a combo position into a
 * set. A caller has to set m_bVectors before the dialog initialises, since Fill filters by it
 * then. The results in m_nResult and m_nComponent are final only after OnOK, which reads both
 * controls again.
 */
#include "postprocessor/ui/ResultSelectDlg.h"

#include "platform/MessageBox.h"
#include "platform/qt/HelpContexts.h"
#include "postprocessor/model/ViewerModel.h"
#include "postprocessor/ui/LoadCaseDlg.h"

using platform::ControlKind;

namespace {

constexpr platform::ControlTemplate kControls[] = {
    {platform::kIdStatic, ControlKind::Text, "Resultado:", 7, 7, 120, 9, platform::kNoTabStop},
    {CResultSelectDlg::IDC_RESULT, ControlKind::ComboBox, "", 7, 18, 120, 80, platform::kGroup},
    {platform::kIdStatic, ControlKind::Text, "Componente:", 7, 36, 120, 9, platform::kNoTabStop},
    {CResultSelectDlg::IDC_COMPONENT, ControlKind::ListBox, "", 7, 47, 120, 70, platform::kNotify},
    {CResultSelectDlg::IDC_COLOUR_MODULUS, ControlKind::CheckBox, "Color módulo", 7, 121, 120, 10,
     platform::kHidden},
    {platform::IDOK, ControlKind::PushButton, "Aceptar", 136, 7, 50, 14,
     platform::kDefault | platform::kGroup},
    {platform::IDCANCEL, ControlKind::PushButton, "Cancelar", 136, 25, 50, 14},
    {platform::kIdHelp, ControlKind::PushButton, "Ayuda", 136, 43, 50, 14},
};
constexpr platform::DialogTemplate kTemplate{CResultSelectDlg::IDD, "Selección de resultados", 193, 138,
                                             kControls};
const platform::HelpContext kTemplateHelp{platform::HelpProgram::PostQuorl, kTemplate};

// Checks both indices against the model on each call and gives null when either is out of range.
// The pointer refers into the analysis's own vector of steps, so it must not be kept across a
// change to that vector.
const StepEntry* CurrentStep() {
    const ViewerModel* m = theModel;
    if (!m || m->currentAnalysis < 0 || m->currentAnalysis >= static_cast<int>(m->analyses.size()))
        return nullptr;
    const AnalysisEntry& analysis = m->analyses[static_cast<std::size_t>(m->currentAnalysis)];
    if (m->currentStep < 0 || m->currentStep >= static_cast<int>(analysis.steps.size()))
        return nullptr;
    return &analysis.steps[static_cast<std::size_t>(m->currentStep)];
}

}  // namespace

CResultSelectDlg::CResultSelectDlg(QWidget* parent) : TemplateDialog(kTemplate, parent) {
    OnCommand(IDC_RESULT, &CResultSelectDlg::OnSelchangeResult, platform::Notify::SelChange);
    OnCommand(IDC_COMPONENT, &CResultSelectDlg::OnDblclkList, platform::Notify::DoubleClicked);
}

bool CResultSelectDlg::OnInitDialog() {
    TemplateDialog::OnInitDialog();
    Fill();
    GotoDlgCtrl(IDC_RESULT);
    return false;
}

void CResultSelectDlg::DoDataExchange(platform::DataExchange& dx) {
    dx.Check(IDC_COLOUR_MODULUS, m_bColourModulus);
}

// The load case has to be ensured before CurrentStep is asked, because that call may set the
// indices CurrentStep reads. On both early returns m_nResult keeps its earlier value, -1 in a new
// dialog.
void CResultSelectDlg::Fill() {
    m_listedSets.clear();
    ResetContent(IDC_RESULT);
    ResetContent(IDC_COMPONENT);
    // Without results nothing is made current and nothing is offered.
    const StepEntry* step = EnsureLoadCase() ? CurrentStep() : nullptr;
    if (!step) {
        EnableDlgItem(IDC_COMPONENT, false);
        return;
    }
    // Exactly the sets of the menu meant (the sets at the points, or the non-scalar ones), each
    // remembered by its index in the step: the step's first sets may be of another kind.
    for (std::size_t i = 0; i < step->sets.size(); ++i) {
        const ResultSet& set = *step->sets[i];
        const bool listed = m_bVectors ? set.dataType != kScalar : set.location == kAtPoints;
        if (!listed)
            continue;
        // Index and name are added together, so the combo row equals the place in m_listedSets. If
        // only sets 1 and 3 of a step match, the vector holds {1, 3} and row 1 stands for set 3.
        m_listedSets.push_back(static_cast<int>(i));
        AddString(IDC_RESULT, set.name);
    }
    if (m_listedSets.empty()) {
        EnableDlgItem(IDC_COMPONENT, false);
        return;
    }
    SetCurSel(IDC_RESULT, 0);
    m_nResult = m_listedSets.front();
    const int count = ListComponents(0);
    EnableDlgItem(IDC_COMPONENT, count != 0);
}

// Only the position is checked here. The stored set index is used as it is, so the current step
// must stay the one Fill listed.
int CResultSelectDlg::ListComponents(int position) {
    ResetContent(IDC_COMPONENT);
    const StepEntry* step = CurrentStep();
    if (!step || position < 0 || position >= static_cast<int>(m_listedSets.size()))
        return 0;
    const ResultSet& set =
        *step->sets[static_cast<std::size_t>(m_listedSets[static_cast<std::size_t>(position)])];
    // A set that is neither scalar nor vector is listed for the vector command but offers no
    // components; the 0 makes the callers disable the list.
    if (m_bVectors && set.dataType != kVector)
        return 0;
    // Rows follow the order of set.components, which lets OnOK take the row as the component
    // index.
    for (const ResultComponent& component : set.components) AddString(IDC_COMPONENT, component.name);
    const int count = static_cast<int>(set.components.size());
    if (count != 0)
        SetCurSel(IDC_COMPONENT, 0);
    return count;
}

void CResultSelectDlg::OnSelchangeResult() {
    const int position = GetCurSel(IDC_RESULT);
    m_nResult = position >= 0 && position < static_cast<int>(m_listedSets.size())
                    ? m_listedSets[static_cast<std::size_t>(position)]
                    : -1;
    const int count = ListComponents(position);
    EnableDlgItem(IDC_COMPONENT, count != 0);
    EnableDlgItem(IDC_COLOUR_MODULUS, count != 0);
}

// The template creates the check box hidden for both uses, and the vector command alone reveals
// it.
void CResultSelectDlg::OnShowWindow(bool show) {
    TemplateDialog::OnShowWindow(show);
    if (show && m_bVectors)
        ShowDlgItem(IDC_COLOUR_MODULUS, true);
}

void CResultSelectDlg::OnOK() {
    // The exchange stores the check box in m_bColourModulus; if it fails, the dialog stays open
    // and the indices are left alone.
    if (!UpdateData(true))
        return;
    const int position = GetCurSel(IDC_RESULT);
    m_nResult = position >= 0 && position < static_cast<int>(m_listedSets.size())
                    ? m_listedSets[static_cast<std::size_t>(position)]
                    : -1;
    m_nComponent = GetCurSel(IDC_COMPONENT);
    // With no row selected the component becomes 0, so 0 does not prove that the set offered one.
    if (m_nComponent < 0)
        m_nComponent = 0;
    EndDialog(platform::IDOK);
}

void CResultSelectDlg::OnDblclkList() { OnOK(); }
