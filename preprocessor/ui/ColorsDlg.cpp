/*
 * Lets the user recolour the drawing through a combo box, an edit button and a sample. One table
 * ties each combo row to an index in the settings, and the row number is also the index into the
 * working copy, so the constructor, the handlers and OnOK depend on the same order. Selecting a
 * row or choosing a colour sets the current colour first and then repaints the sample, which is
 * filled from that colour alone.
 */
#include "preprocessor/ui/ColorsDlg.h"

#include <QPainter>

#include "platform/MessageBox.h"
#include "platform/qt/CommonDialogs.h"
#include "platform/qt/DrawContext.h"
#include "platform/qt/HelpContexts.h"
#include "platform/qt/OwnerDrawButton.h"
#include "preprocessor/model/PreQuorlSettings.h"

using platform::ControlKind;

namespace {

using S = CPreQuorlSettings;
struct ColourEntry {
    const char* text;
    int setting;
};
// Rows may be reordered freely, because combo and copy both follow this table. The array size is
// fixed at kCount: an extra row does not compile, but a missing one does and leaves a null text.
constexpr ColourEntry kEntries[CColorsDlg::kCount] = {
    {"Fondo de ventana", S::BackGround},
    {"Elementos", S::ElementBrush},
    {"Borde Elementos", S::ElementPen},
    {"Nodos", S::NodeBrush},
    {"Borde Nodos", S::NodePen},
    {"Temperaturas prescritas", S::Supports},
    {"Flujos puntuales nodales", S::PunctualLoad},
    {"Flujos distribuidas sobre un lado", S::DistrLoad},
    {"Convección / Radiación", S::DistrLoadTan},
    {"Generación interna", S::WeightLoad},
    {"Rejilla", S::Grid},
    {"Ejes", S::Axes},
};

using D = CColorsDlg;
constexpr platform::ControlTemplate kControls[] = {
    {D::IDC_COLOR_ITEM, ControlKind::ComboBox, "", 7, 9, 132, 120},
    {D::IDC_SAMPLE, ControlKind::OwnerDrawButton, "", 146, 8, 36, 14, platform::kNoTabStop},
    {D::IDC_EDIT_COLOR, ControlKind::PushButton, "Edición", 189, 8, 50, 14},
    {1, ControlKind::PushButton, "Aceptar", 75, 34, 50, 14, platform::kDefault},
    {2, ControlKind::PushButton, "Cancelar", 132, 34, 50, 14},
    {platform::kIdHelp, ControlKind::PushButton, "Ayuda", 189, 34, 50, 14},
};
constexpr platform::DialogTemplate kTemplate{D::IDD, "Colores", 246, 55, kControls};
const platform::HelpContext kTemplateHelp{platform::HelpProgram::PreQuorl, kTemplate};

}  // namespace

CColorsDlg::CColorsDlg(CPreQuorlSettings& settings, QWidget* parent)
    : TemplateDialog(kTemplate, parent), m_Settings(settings) {
    for (int k = 0; k < kCount; ++k) m_Colours[static_cast<size_t>(k)] = settings.Colour(kEntries[k].setting);
    // Matches row 0, which OnInitDialog selects, so the sample has its colour before the user
    // selects anything.
    m_CurrentColour = m_Colours[0];
    OnCommand(IDC_COLOR_ITEM, &CColorsDlg::OnSelchangeColorItem, platform::Notify::SelChange);
    OnCommand(IDC_EDIT_COLOR, &CColorsDlg::OnEditColor);
}

bool CColorsDlg::OnInitDialog() {
    const bool focus = TemplateDialog::OnInitDialog();
    for (const ColourEntry& entry : kEntries) AddString(IDC_COLOR_ITEM, entry.text);
    SetCurSel(IDC_COLOR_ITEM, 0);
    return focus;
}

void CColorsDlg::OnDrawItem(int id, platform::DrawItemData& data) {
    if (id != IDC_SAMPLE) {
        TemplateDialog::OnDrawItem(id, data);
        return;
    }
    data.painter.fillRect(data.itemRect, ToQColor(m_CurrentColour));
}

void CColorsDlg::OnSelchangeColorItem() {
    const int entry = GetCurSel(IDC_COLOR_ITEM);
    if (entry < 0 || entry >= kCount)
        return;
    m_CurrentColour = m_Colours[static_cast<size_t>(entry)];
    if (QWidget* sample = GetDlgItem(IDC_SAMPLE))
        sample->update();
}

void CColorsDlg::OnEditColor() {
    const int entry = GetCurSel(IDC_COLOR_ITEM);
    COLORREF chosen = m_CurrentColour;
    // The row is tested before the chooser is called, so no chooser opens without a valid row.
    // When it returns false, copy and sample stay as they were.
    if (entry < 0 || entry >= kCount || !platform::Dialogs().ChooseColour(this, m_CurrentColour, chosen))
        return;
    m_Colours[static_cast<size_t>(entry)] = chosen;
    m_CurrentColour = chosen;
    if (QWidget* sample = GetDlgItem(IDC_SAMPLE))
        sample->update();
}

void CColorsDlg::OnOK() {
    // Each colour returns to its setting's index, not to its row number; settings outside the
    // table are left alone.
    for (int k = 0; k < kCount; ++k)
        m_Settings.m_Colours[static_cast<size_t>(kEntries[k].setting)] = m_Colours[static_cast<size_t>(k)];
    EndDialog(platform::IDOK);
}
