/*
 * Edits a copy of a problem's general data: the constructor copies the values out, and nothing
 * here writes to the problem. Opening the dialog fills the type list, selects the current type and
 * enables the fields that type uses; a new selection in the list applies the same enabling rule
 * again. OnOK takes the selected type into m_nType before it hands over to the base class, and the
 * data exchange leaves out disabled fields when it reads back.
 */
#include "preprocessor/ui/ProblemDataDlg.h"

#include <QWidget>

#include "platform/StringTable.h"
#include "platform/qt/HelpContexts.h"
#include "preprocessor/model/Problema.h"

using platform::ControlKind;

namespace {

// The type list's entries, in type order: steady, then the three transient schemes.
constexpr unsigned kTypeNames[] = {22, 23, 70, 71};

using D = CProblemDataDlg;
constexpr platform::ControlTemplate kControls[] = {
    {platform::kIdStatic, ControlKind::Text, "Título:", 7, 9, 40, 8},
    {D::IDC_TITLE, ControlKind::Edit, "", 50, 7, 210, 12},
    {platform::kIdStatic, ControlKind::Text, "Tipo de problema:", 7, 27, 60, 8},
    {D::IDC_TYPE, ControlKind::ComboBox, "", 70, 25, 190, 70},
    {D::IDC_TRANSIENT_GROUP, ControlKind::GroupBox, "Análisis transitorio", 7, 44, 253, 82},
    {D::IDC_STEPS_LABEL, ControlKind::Text, "Numero de iteraciones en el tiempo", 15, 59, 150, 8},
    {D::IDC_STEPS, ControlKind::Edit, "", 170, 57, 80, 12},
    {D::IDC_INCREMENT_LABEL, ControlKind::Text, "Incremento de tiempo", 15, 75, 150, 8},
    {D::IDC_INCREMENT, ControlKind::Edit, "", 170, 73, 80, 12},
    {D::IDC_ALPHA_LABEL, ControlKind::Text, "Punto de integración en el intervalo", 15, 91, 150, 8},
    {D::IDC_ALPHA, ControlKind::Edit, "", 170, 89, 80, 12},
    {D::IDC_INITIAL_LABEL, ControlKind::Text, "Temperatura inicial", 15, 107, 150, 8},
    {D::IDC_INITIAL, ControlKind::Edit, "", 170, 105, 80, 12},
    {D::IDC_HEAT_GENERATION, ControlKind::CheckBox, "Generación interna de calor", 7, 133, 150, 10},
    {1, ControlKind::PushButton, "Aceptar", 150, 152, 50, 14, platform::kDefault},
    {2, ControlKind::PushButton, "Cancelar", 210, 152, 50, 14},
};
constexpr platform::DialogTemplate kTemplate{D::IDD, "Datos generales del problema", 267, 173, kControls};
const platform::HelpContext kTemplateHelp{platform::HelpProgram::PreQuorl, kTemplate};

}  // namespace

// The title becomes a std::string of the dialog's own and the rest are plain numbers, so no
// reference to problem is kept. m_bInitialLock is not taken from it: the caller must set it before
// the dialog opens, because OnInitDialog applies it.
CProblemDataDlg::CProblemDataDlg(const CProblema& problem, QWidget* parent)
    : TemplateDialog(kTemplate, parent),
      m_strTitle(problem.m_Title.Text()),
      m_nType(problem.m_nType),
      m_bHeatGeneration(problem.m_bHeatGeneration),
      m_nTimeSteps(problem.m_nTimeSteps),
      m_dTimeIncrement(problem.m_dTimeIncrement),
      m_dAlpha(problem.m_dAlpha),
      m_dInitialTemperature(problem.m_dInitialTemperature) {
    OnCommand(IDC_TYPE, &CProblemDataDlg::OnSelchangeType, platform::Notify::SelChange);
}

bool CProblemDataDlg::OnInitDialog() {
    const bool focus = TemplateDialog::OnInitDialog();
    ResetContent(IDC_TYPE);
    for (unsigned id : kTypeNames) AddString(IDC_TYPE, platform::LoadString(id));
    // The position in the list doubles as the type number, so the order of kTypeNames must follow
    // the types: type 2 selects the third entry, string 70.
    SetCurSel(IDC_TYPE, m_nType);
    EnableTransient(m_nType);
    return focus;
}

void CProblemDataDlg::DoDataExchange(platform::DataExchange& dx) {
    dx.Text(IDC_TITLE, m_strTitle);
    dx.Check(IDC_HEAT_GENERATION, m_bHeatGeneration);
    // A greyed field is shown but not read back: its text holds only 15 significant digits, and a
    // value the user could not edit must come back exactly as it was.
    const auto exchange = [&](int id, auto& value) {
        const QWidget* field = GetDlgItem(id);
        // Filling the fields is unconditional; the enabled state matters only while saving.
        if (!dx.Saving() || !field || field->isEnabled())
            dx.Text(id, value);
    };
    exchange(IDC_STEPS, m_nTimeSteps);
    exchange(IDC_INCREMENT, m_dTimeIncrement);
    exchange(IDC_ALPHA, m_dAlpha);
    exchange(IDC_INITIAL, m_dInitialTemperature);
}

void CProblemDataDlg::EnableTransient(int type) {
    const bool transient = type != 0;
    for (int id : {IDC_TRANSIENT_GROUP, IDC_STEPS_LABEL, IDC_INCREMENT_LABEL, IDC_ALPHA_LABEL, IDC_STEPS,
                   IDC_INCREMENT, IDC_ALPHA})
        EnableDlgItem(id, transient);
    // The initial temperature needs both a transient type and no lock. With type 2 and the lock
    // set, steps, increment and integration point are enabled but the initial temperature is not.
    const bool initial = transient && !m_bInitialLock;
    EnableDlgItem(IDC_INITIAL_LABEL, initial);
    EnableDlgItem(IDC_INITIAL, initial);
}

void CProblemDataDlg::OnSelchangeType() { EnableTransient(GetCurSel(IDC_TYPE)); }

void CProblemDataDlg::OnOK() {
    const int selected = GetCurSel(IDC_TYPE);
    // The type is not part of the data exchange, so it is read from the list here. A negative
    // index means that nothing is selected, and the earlier type is then kept.
    if (selected >= 0)
        m_nType = selected;
    TemplateDialog::OnOK();
}
