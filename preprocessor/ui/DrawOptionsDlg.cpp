/*
 * Edits the drawing limits, the grid steps and the display switches through public members that
 * the data exchange copies to and from the controls. OnOK reads the controls into the members,
 * checks the numbers and closes only when they can be used; the defaults button reads, changes
 * some members and writes everything back. The members therefore already hold the typed values
 * when OnOK refuses them, and only a close with IDOK means that they passed the checks.
 */
#include "preprocessor/ui/DrawOptionsDlg.h"

#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/qt/HelpContexts.h"

using platform::ControlKind;
using platform::kIdStatic;

namespace {

// String table numbers of the two refusals in OnOK: the limits first, then the grid steps.
constexpr unsigned kBadBox = 28;
constexpr unsigned kBadGrid = 29;

using D = CDrawOptionsDlg;
// Positions are in dialog units from the window's corner, not from the enclosing group box, so
// moving a group means moving its rows too. The first group spans y 4 to 76, and its last edit
// ends at 58 + 12 = 70.
constexpr platform::ControlTemplate kControls[] = {
    {kIdStatic, ControlKind::GroupBox, " Coordenadas ", 7, 4, 124, 72},
    {kIdStatic, ControlKind::Text, "Máxima x", 14, 18, 44, 8},
    {D::IDC_MAX_X, ControlKind::Edit, "", 62, 16, 62, 12},
    {kIdStatic, ControlKind::Text, "Máxima y", 14, 32, 44, 8},
    {D::IDC_MAX_Y, ControlKind::Edit, "", 62, 30, 62, 12},
    {kIdStatic, ControlKind::Text, "Mínima x", 14, 46, 44, 8},
    {D::IDC_MIN_X, ControlKind::Edit, "", 62, 44, 62, 12},
    {kIdStatic, ControlKind::Text, "Mínima y", 14, 60, 44, 8},
    {D::IDC_MIN_Y, ControlKind::Edit, "", 62, 58, 62, 12},
    {kIdStatic, ControlKind::GroupBox, " Distancias en rejilla ", 7, 80, 124, 44},
    {kIdStatic, ControlKind::Text, "Direc. x", 14, 94, 44, 8},
    {D::IDC_GRID_X, ControlKind::Edit, "", 62, 92, 62, 12},
    {kIdStatic, ControlKind::Text, "Direc. y", 14, 108, 44, 8},
    {D::IDC_GRID_Y, ControlKind::Edit, "", 62, 106, 62, 12},
    {kIdStatic, ControlKind::GroupBox, " Numeración ", 138, 4, 116, 36},
    {D::IDC_NODE_NUMBERS, ControlKind::CheckBox, "Nodos", 146, 15, 100, 10},
    {D::IDC_ELEMENTS_NUMBERS, ControlKind::CheckBox, "Elementos", 146, 26, 100, 10},
    {kIdStatic, ControlKind::GroupBox, " Flujos ", 138, 44, 116, 47},
    {D::IDC_PUNCTUAL_LOAD, ControlKind::CheckBox, "Puntuales", 146, 55, 100, 10},
    {D::IDC_SIDE_LOAD, ControlKind::CheckBox, "Distribuidos en lado", 146, 66, 100, 10},
    {D::IDC_WEIGHT_LOAD, ControlKind::CheckBox, "Generación interna", 146, 77, 100, 10},
    {kIdStatic, ControlKind::GroupBox, " Dibujo ", 138, 95, 116, 47},
    {D::IDC_NODES, ControlKind::CheckBox, "Nodos", 146, 106, 100, 10},
    {D::IDC_BOUNDARY, ControlKind::CheckBox, "Nodos prescritos", 146, 117, 100, 10},
    {D::IDC_DRAW_CURVES, ControlKind::CheckBox, "Lados curvos", 146, 128, 100, 10},
    {kIdStatic, ControlKind::GroupBox, " Materiales ", 138, 146, 116, 25},
    {D::IDC_COLOR_MATERIAL, ControlKind::CheckBox, "Color según material", 146, 157, 100, 10},
    {D::IDC_DEFAULTS, ControlKind::PushButton, "Configuración por defecto", 7, 130, 124, 14},
    {1, ControlKind::PushButton, "Aceptar", 89, 178, 50, 14, platform::kDefault},
    {2, ControlKind::PushButton, "Cancelar", 146, 178, 50, 14},
    {platform::kIdHelp, ControlKind::PushButton, "Ayuda", 204, 178, 50, 14},
};
constexpr platform::DialogTemplate kTemplate{D::IDD, "Opciones de dibujo", 261, 199, kControls};
const platform::HelpContext kTemplateHelp{platform::HelpProgram::PreQuorl, kTemplate};

}  // namespace

CDrawOptionsDlg::CDrawOptionsDlg(QWidget* parent) : TemplateDialog(kTemplate, parent) {
    OnCommand(IDC_DEFAULTS, &CDrawOptionsDlg::OnDefaults);
}

// Runs in both directions: UpdateData(true) fills the members from the controls, UpdateData(false)
// the controls from the members. A new option needs its line here as well as its row in the
// template.
void CDrawOptionsDlg::DoDataExchange(platform::DataExchange& dx) {
    dx.Text(IDC_MAX_X, m_dMaxX);
    dx.Text(IDC_MAX_Y, m_dMaxY);
    dx.Text(IDC_MIN_X, m_dMinX);
    dx.Text(IDC_MIN_Y, m_dMinY);
    dx.Check(IDC_NODE_NUMBERS, NodeNumbers);
    dx.Check(IDC_WEIGHT_LOAD, WeightLoad);
    dx.Check(IDC_ELEMENTS_NUMBERS, ElementsNumbers);
    dx.Check(IDC_BOUNDARY, Boundary);
    dx.Check(IDC_PUNCTUAL_LOAD, PunctualLoad);
    dx.Check(IDC_SIDE_LOAD, SideLoad);
    dx.Text(IDC_GRID_X, m_dGridStepX);
    dx.Text(IDC_GRID_Y, m_dGridStepY);
    dx.Check(IDC_NODES, Nodes);
    dx.Check(IDC_COLOR_MATERIAL, ColorMaterial);
    dx.Check(IDC_DRAW_CURVES, DrawCurves);
}

void CDrawOptionsDlg::OnOK() {
    if (!UpdateData(true))
        return;
    // "Not greater than 0" written so that a value that is not a number is refused too.
    if (!(m_dMaxX - m_dMinX > 0.0) || !(m_dMaxY - m_dMinY > 0.0)) {
        // Equal limits are refused as well as reversed ones: a maximum x of 10 with a minimum of
        // 10 gives a width of 0. The dialog stays open with the typed values in place.
        platform::ShowMessageBox(platform::LoadString(kBadBox), platform::MB_OK);
        return;
    }
    // Both steps must be above zero, so 0 and -3 are refused; there is no upper bound against the
    // size of the drawing area.
    if (!(m_dGridStepX > 0.0) || !(m_dGridStepY > 0.0)) {
        platform::ShowMessageBox(platform::LoadString(kBadGrid), platform::MB_OK);
        return;
    }
    EndDialog(platform::IDOK);
}

void CDrawOptionsDlg::OnDefaults() {
    // The coordinates typed so far are kept as they stand in their fields.
    UpdateData(true);
    // These assignments must follow the read above, which would otherwise replace them with what
    // the controls hold.
    m_dGridStepX = m_dGridStepY = 3.0;
    NodeNumbers = WeightLoad = ElementsNumbers = Boundary = PunctualLoad = SideLoad = Nodes = 1;
    ColorMaterial = DrawCurves = 0;
    // Writes every field back, the coordinates included, which is why they had to be read first.
    // Nothing is checked or closed here; the defaults still go through OnOK.
    UpdateData(false);
}
