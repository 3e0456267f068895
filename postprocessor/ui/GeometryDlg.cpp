/*
 * Connects two option dialogs to the plot layer. For geometry, the scene is read into a
 * GeometryOptions, the dialog edits its own copy in m_options, GeometryOptionsChanged compares two
 * such records and sets the change flags, and ApplyGeometryOptions draws from those flags, so the
 * comparison has to come before the applying. For labels no options record is used: the dialog
 * ends with the id of the chosen control as its code, and ApplyLabelChoice turns that code into a
 * drawing call. Neither dialog draws anything itself.
 */
#include "postprocessor/ui/GeometryDlg.h"

#include <cstdlib>

#include "core/TaggedString.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/qt/HelpContexts.h"
#include "postprocessor/graphics/PlotLayer.h"
#include "postprocessor/model/ViewerModel.h"

using platform::ControlKind;

namespace {

constexpr unsigned kBadMaterial = 61447;  // "Entrada errónea para el material seleccionado"
constexpr unsigned kNoMaterial = 61448;   // "El material: %d no existe"

constexpr platform::ControlTemplate kGeometryControls[] = {
    {platform::kIdStatic, ControlKind::GroupBox, "Dibujo", 7, 4, 90, 40},
    {CGeometryDlg::IDC_MESH, ControlKind::RadioButton, "&Malla", 14, 15, 76, 10, platform::kGroup},
    {CGeometryDlg::IDC_OUTLINE, ControlKind::RadioButton, "&Contorno", 14, 28, 76, 10},
    {CGeometryDlg::IDC_GAUSS, ControlKind::CheckBox, "Puntos de &Gauss", 14, 50, 83, 10, platform::kGroup},
    {platform::kIdStatic, ControlKind::GroupBox, "Materiales", 104, 4, 100, 60},
    {CGeometryDlg::IDC_SHOW_MATERIALS, ControlKind::CheckBox, "Mostrar ma&teriales", 111, 15, 88, 10,
     platform::kGroup},
    {CGeometryDlg::IDC_ALL, ControlKind::RadioButton, "&Todos", 119, 29, 80, 10,
     platform::kGroup | platform::kDisabled},
    {CGeometryDlg::IDC_SELECTION, ControlKind::RadioButton, "&Selección", 119, 44, 48, 10,
     platform::kDisabled},
    {CGeometryDlg::IDC_MATERIAL, ControlKind::Edit, "", 168, 43, 30, 12,
     platform::kGroup | platform::kDisabled},
    {platform::IDOK, ControlKind::PushButton, "Aceptar", 211, 6, 50, 14,
     platform::kDefault | platform::kGroup},
    {platform::IDCANCEL, ControlKind::PushButton, "Cancelar", 211, 24, 50, 14},
    {platform::kIdHelp, ControlKind::PushButton, "Ayuda", 211, 42, 50, 14},
};
constexpr platform::DialogTemplate kGeometryTemplate{CGeometryDlg::IDD, "Geometría", 268, 70,
                                                     kGeometryControls};
const platform::HelpContext kGeometryTemplateHelp{platform::HelpProgram::PostQuorl, kGeometryTemplate};

constexpr platform::ControlTemplate kLabelsControls[] = {
    {CLabelsDlg::IDC_USE_LABELS, ControlKind::CheckBox, "&Usar etiquetas", 7, 7, 90, 10, platform::kGroup},
    {platform::kIdStatic, ControlKind::GroupBox, "Etiquetas de", 7, 20, 110, 66},
    {CLabelsDlg::IDC_NODES, ControlKind::RadioButton, "&Nodos", 14, 32, 96, 10, platform::kGroup},
    {CLabelsDlg::IDC_ELEMENTS, ControlKind::RadioButton, "&Elementos", 14, 45, 96, 10},
    {CLabelsDlg::IDC_BOTH, ControlKind::RadioButton, "Nodos &y elementos", 14, 58, 96, 10},
    {CLabelsDlg::IDC_GAUSS, ControlKind::RadioButton, "&Puntos de Gauss", 14, 71, 96, 10},
    {platform::IDOK, ControlKind::PushButton, "Aceptar", 124, 7, 50, 14,
     platform::kDefault | platform::kGroup},
    {platform::IDCANCEL, ControlKind::PushButton, "Cancelar", 124, 25, 50, 14},
    {platform::kIdHelp, ControlKind::PushButton, "Ayuda", 124, 43, 50, 14},
};
constexpr platform::DialogTemplate kLabelsTemplate{CLabelsDlg::IDD, "Etiquetas", 181, 92, kLabelsControls};
const platform::HelpContext kLabelsTemplateHelp{platform::HelpProgram::PostQuorl, kLabelsTemplate};

}  // namespace

void GetGeometryOptions(GeometryOptions& options) {
    options = GeometryOptions();
    const ViewerModel* m = theModel;
    if (!m)
        return;
    options.mesh = m->baseDrawing == 1 ? 1 : 0;
    // A material counts as shown only while plotKind is 0, but the number is copied in any case:
    // material 3 under another plot reads as showMaterials 0 with material 3.
    options.showMaterials = m->plotKind == 0 && m->shownMaterial != 0 ? 1 : 0;
    options.material = m->shownMaterial;
    options.gaussPoints = m->gaussShown;
}

bool GeometryOptionsChanged(const GeometryOptions& before, GeometryOptions& now) {
    now.gaussChanged = before.gaussPoints != now.gaussPoints;
    now.meshChanged = before.mesh != now.mesh;
    // A change of the on/off choice or of the number sets the flag: going from material 2 to 5
    // leaves showMaterials at 1 and still gives 1.
    now.materialsChanged =
        before.showMaterials != now.showMaterials ? 1 : (before.material != now.material ? 1 : 0);
    return now.gaussChanged || now.meshChanged || now.materialsChanged;
}

void ApplyGeometryOptions(const GeometryOptions& options) {
    // A Gauss point change also goes through the base drawing, because no call here hides the
    // points. They are asked for after it, and whenever they are on, not just when they changed:
    // switching from outline to mesh with points on calls ShowMesh and then ShowGaussPoints.
    if (options.meshChanged || options.gaussChanged) {
        if (options.mesh == 1)
            ShowMesh();
        else
            ShowBoundary();
    }
    if (options.gaussPoints)
        ShowGaussPoints();
    if (options.materialsChanged)
        ShowMaterial(options.material);
}

CGeometryDlg::CGeometryDlg(QWidget* parent) : TemplateDialog(kGeometryTemplate, parent) {
    OnCommand(IDC_SHOW_MATERIALS, &CGeometryDlg::OnShowMaterials);
    OnCommand(IDC_ALL, &CGeometryDlg::OnAllOrSelection);
    OnCommand(IDC_SELECTION, &CGeometryDlg::OnAllOrSelection);
}

// Expects m_options to be filled before the dialog opens. The template starts the material
// controls disabled, so they are enabled here as far as the options need them.
bool CGeometryDlg::OnInitDialog() {
    TemplateDialog::OnInitDialog();
    if (m_options.showMaterials) {
        CheckDlgButton(IDC_SHOW_MATERIALS, 1);
        EnableDlgItem(IDC_ALL, true);
        EnableDlgItem(IDC_SELECTION, true);
        if (m_options.material == 255) {
            CheckRadioButton(IDC_ALL, IDC_SELECTION, IDC_ALL);
        } else {
            CheckRadioButton(IDC_ALL, IDC_SELECTION, IDC_SELECTION);
            EnableDlgItem(IDC_MATERIAL, true);
            SetDlgItemText(IDC_MATERIAL, std::to_string(m_options.material));
        }
    } else {
        // All is preselected while still disabled, so that ticking the materials box later finds
        // one of the pair chosen.
        CheckRadioButton(IDC_ALL, IDC_SELECTION, IDC_ALL);
    }
    CheckDlgButton(IDC_GAUSS, m_options.gaussPoints ? 1 : 0);
    CheckRadioButton(IDC_MESH, IDC_OUTLINE, m_options.mesh == 1 ? IDC_MESH : IDC_OUTLINE);
    return true;
}

void CGeometryDlg::OnShowMaterials() {
    const bool on = IsDlgButtonChecked(IDC_SHOW_MATERIALS) != 0;
    EnableDlgItem(IDC_ALL, on);
    EnableDlgItem(IDC_SELECTION, on);
    // The number can be typed only when both the box and the single-material button are on;
    // unticking the box locks the field and leaves the button's choice alone.
    EnableDlgItem(IDC_MATERIAL, on && IsDlgButtonChecked(IDC_SELECTION));
}

void CGeometryDlg::OnAllOrSelection() { EnableDlgItem(IDC_MATERIAL, IsDlgButtonChecked(IDC_SELECTION) != 0); }

// Checks the typed number before storing the choices: a refused one empties the field, moves the
// focus there and returns without calling the base OnOK, so the dialog stays open.
void CGeometryDlg::OnOK() {
    const bool materials = IsDlgButtonChecked(IDC_SHOW_MATERIALS) != 0;
    int number = 0;
    if (materials && IsDlgButtonChecked(IDC_SELECTION)) {
        // A text that is not a number reads as 0, which no material has.
        number = std::atoi(GetDlgItemText(IDC_MATERIAL).c_str());
        // atoi takes leading digits, so "12a" arrives as 12 and goes on to the test below, while
        // "a12" gives 0 and stops here.
        if (number == 0) {
            platform::ShowMessageBox(platform::LoadString(kBadMaterial),
                                     platform::MB_OK | platform::MB_ICONEXCLAMATION);
            SetDlgItemText(IDC_MATERIAL, "");
            GotoDlgCtrl(IDC_MATERIAL);
            return;
        }
        if (!MaterialInUse(number)) {
            CTaggedString text;
            text.AppendFormat(platform::LoadString(kNoMaterial).c_str(), number);
            platform::ShowMessageBox(text.Text(), platform::MB_OK | platform::MB_ICONEXCLAMATION);
            SetDlgItemText(IDC_MATERIAL, "");
            m_options.material = 0;
            GotoDlgCtrl(IDC_MATERIAL);
            return;
        }
    }
    m_options.showMaterials = materials ? 1 : 0;
    // Box off stores 0, All stores -1, and a single choice stores its number, for example 4.
    m_options.material = !materials ? 0 : (IsDlgButtonChecked(IDC_ALL) ? -1 : number);
    m_options.gaussPoints = IsDlgButtonChecked(IDC_GAUSS) ? 1 : 0;
    m_options.mesh = IsDlgButtonChecked(IDC_MESH) ? 1 : 0;
    TemplateDialog::OnOK();
}

CLabelsDlg::CLabelsDlg(QWidget* parent) : TemplateDialog(kLabelsTemplate, parent) {
    OnCommand(IDC_USE_LABELS, &CLabelsDlg::OnUseLabels);
}

bool CLabelsDlg::OnInitDialog() {
    TemplateDialog::OnInitDialog();
    // Nodes is chosen at each opening; an earlier choice is not brought back.
    CheckRadioButton(IDC_NODES, IDC_GAUSS, IDC_NODES);
    return true;
}

void CLabelsDlg::DoDataExchange(platform::DataExchange& dx) { dx.Check(IDC_USE_LABELS, m_bUseLabels); }

void CLabelsDlg::OnUseLabels() {
    const bool on = IsDlgButtonChecked(IDC_USE_LABELS) != 0;
    // Relies on the four button ids being consecutive, 1003 to 1006, as does the CheckRadioButton
    // range above.
    for (int id = IDC_NODES; id <= IDC_GAUSS; ++id) EnableDlgItem(id, on);
}

// The choice leaves the dialog as its end code, not through a member, and the base OnOK is not
// called.
void CLabelsDlg::OnOK() {
    if (!IsDlgButtonChecked(IDC_USE_LABELS)) {
        EndDialog(IDC_USE_LABELS);
        return;
    }
    for (int id : {IDC_GAUSS, IDC_BOTH, IDC_ELEMENTS, IDC_NODES}) {
        if (IsDlgButtonChecked(id)) {
            EndDialog(id);
            return;
        }
    }
    // Reached only if no button is checked; ApplyLabelChoice does nothing for this code.
    EndDialog(platform::IDOK);
}

void ApplyLabelChoice(int code) {
    switch (code) {
        case CLabelsDlg::IDC_USE_LABELS:
            HideLabels();
            break;
        case CLabelsDlg::IDC_NODES:
            ShowNodeLabels();
            break;
        case CLabelsDlg::IDC_ELEMENTS:
            ShowElementLabels();
            break;
        case CLabelsDlg::IDC_BOTH:
            ShowNodeAndElementLabels();
            break;
        case CLabelsDlg::IDC_GAUSS:
            ShowGaussLabels();
            break;
        default:
            break;
    }
}
