/*
 * Edits the document's material array directly, one entry at a time, with m_nCurrent as the
 * position shared by the list, the edits and the array. ShowMaterial copies the entry into the
 * edits and StoreMaterial copies the edits back, so a handler that keeps typed values stores them
 * before it moves m_nCurrent. ConductivityRefused stands in front of both ways of storing, a new
 * selection and Validar. m_bChanged gathers what was altered, so that leaving without Validar
 * still marks the document.
 */
#include "preprocessor/ui/MaterialLibDlg.h"

#include <charconv>
#include <cstring>
#include <memory>

#include "core/TaggedString.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/qt/HelpContexts.h"
#include "preprocessor/model/OndriselDoc.h"
#include "preprocessor/ui/FreeText.h"
#include "preprocessor/ui/MaterialNameDlg.h"

using platform::ControlKind;

namespace {

constexpr unsigned kNewMaterialName = 25;  // "Material%d"
constexpr unsigned kEmptyList = 26;
constexpr unsigned kLastMaterial = 27;
constexpr unsigned kMaterialInUse = 42;
constexpr unsigned kConductivityNotPositive = 82;

using D = CMaterialLibDlg;
// Labels, kValueIds and Values() share one order; a value moved in one has to be moved in the
// others, or a number lands in the wrong field.
constexpr platform::ControlTemplate kControls[] = {
    {platform::kIdStatic, ControlKind::Text, "Material:", 7, 9, 40, 8},
    {D::IDC_LIST, ControlKind::ComboBox, "", 50, 7, 140, 80},
    {D::IDC_RENAME, ControlKind::PushButton, "Material", 200, 6, 50, 14},
    {platform::kIdStatic, ControlKind::Text, "Conductividad térmica X", 7, 31, 140, 8},
    {D::kValueIds[0], ControlKind::Edit, "", 150, 29, 60, 12},
    {platform::kIdStatic, ControlKind::Text, "Conductividad térmica Y", 7, 47, 140, 8},
    {D::kValueIds[1], ControlKind::Edit, "", 150, 45, 60, 12},
    {platform::kIdStatic, ControlKind::Text, "Coeficiente de convección/radiación", 7, 63, 140, 8},
    {D::kValueIds[2], ControlKind::Edit, "", 150, 61, 60, 12},
    {platform::kIdStatic, ControlKind::Text, "Valor del calor de generación interna", 7, 79, 140, 8},
    {D::kValueIds[3], ControlKind::Edit, "", 150, 77, 60, 12},
    {platform::kIdStatic, ControlKind::Text, "Densidad", 7, 95, 140, 8},
    {D::kValueIds[4], ControlKind::Edit, "", 150, 93, 60, 12},
    {D::IDC_NEW, ControlKind::PushButton, "Nuevo", 7, 117, 50, 14},
    {D::IDC_DELETE, ControlKind::PushButton, "Borrar", 63, 117, 50, 14},
    {1, ControlKind::PushButton, "Validar", 144, 117, 50, 14, platform::kDefault},
    {platform::kIdHelp, ControlKind::PushButton, "Ayuda", 200, 117, 50, 14},
};
constexpr platform::DialogTemplate kTemplate{D::IDD, "Biblioteca de materiales", 257, 138, kControls};
const platform::HelpContext kTemplateHelp{platform::HelpProgram::PreQuorl, kTemplate};

// The material's five values in the order of the edits.
std::array<double*, 5> Values(CElementBib& m) {
    // Pointers into the material itself, so a write through them changes the document; they hold
    // as long as the material does.
    return {&m.m_dConductivityX, &m.m_dConductivityY, &m.m_dConvection, &m.m_dHeatGeneration, &m.m_dDensity};
}

// "%g", whatever the user's locale.
std::string ShortNumber(double value) {
    // Six significant digits, trailing zeros dropped: 0.5 gives "0.5" and 1234567 gives
    // "1.23457e+06". Such a text stays well under 32 characters.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("0");
}

// The table's text with its "%d" replaced by number; the text is never used as a format.
std::string NameWithNumber(unsigned id, int number) {
    // "Material%d" with 3 gives "Material3"; a text without "%d" comes back unchanged.
    std::string text = platform::LoadString(id);
    const size_t at = text.find("%d");
    if (at != std::string::npos)
        text.replace(at, 2, std::to_string(number));
    return text;
}

}  // namespace

CMaterialLibDlg::CMaterialLibDlg(QWidget* parent, COndriselDoc& document, int index)
    : TemplateDialog(kTemplate, parent), m_nCurrent(index), m_Document(document) {
    OnCommand(IDC_LIST, &CMaterialLibDlg::OnSelchangeList, platform::Notify::SelChange);
    OnCommand(IDC_NEW, &CMaterialLibDlg::OnNew);
    OnCommand(IDC_RENAME, &CMaterialLibDlg::OnRename);
    OnCommand(IDC_DELETE, &CMaterialLibDlg::OnDelete);
}

int CMaterialLibDlg::MaterialCount() const { return static_cast<int>(m_Document.m_Materials.size()); }

bool CMaterialLibDlg::OnInitDialog() {
    const bool focus = TemplateDialog::OnInitDialog();
    ResetContent(IDC_LIST);
    for (const auto& material : m_Document.m_Materials) AddString(IDC_LIST, material->m_Name.Text());
    // By position: after a deletion the numbers no longer match the positions.
    if (m_nCurrent < 0 || m_nCurrent >= MaterialCount())
        m_nCurrent = MaterialCount() > 0 ? 0 : -1;
    ShowMaterial();
    return focus;
}

void CMaterialLibDlg::ShowMaterial() {
    if (m_nCurrent < 0 || m_nCurrent >= MaterialCount()) {
        for (int id : kValueIds) SetDlgItemText(id, "");
        return;
    }
    CElementBib& material = *m_Document.m_Materials[static_cast<size_t>(m_nCurrent)];
    const std::array<double*, 5> values = Values(material);
    for (size_t k = 0; k < kValueIds.size(); ++k) SetDlgItemText(kValueIds[k], ShortNumber(*values[k]));
    SetCurSel(IDC_LIST, m_nCurrent);
}

void CMaterialLibDlg::StoreMaterial() {
    // Position -1, an empty array, leaves nothing to store into.
    if (m_nCurrent < 0 || m_nCurrent >= MaterialCount())
        return;
    CElementBib& material = *m_Document.m_Materials[static_cast<size_t>(m_nCurrent)];
    const std::array<double*, 5> values = Values(material);
    for (size_t k = 0; k < kValueIds.size(); ++k) {
        const double typed = prequorl::FreeTextValue(GetDlgItemText(kValueIds[k]));
        // Compared bit for bit: a NaN typed twice still counts as one change, never as a loop.
        if (std::memcmp(&typed, values[k], sizeof typed) != 0) {
            *values[k] = typed;
            m_bChanged = true;
        }
    }
}

bool CMaterialLibDlg::ConductivityRefused() {
    if (m_nCurrent < 0 || m_nCurrent >= MaterialCount())
        return false;
    // Quorl and its solver refuse a material that does not conduct; it is said here, where the
    // value is typed, and the edit is given back to be corrected.
    for (int id : {kValueIds[0], kValueIds[1]}) {
        // Written as a test for above zero, so that zero, a negative number, an empty edit (read
        // as 0.0) and a NaN all go on to the refusal.
        if (prequorl::FreeTextValue(GetDlgItemText(id)) > 0.0)
            continue;
        platform::ShowMessageBox(platform::LoadString(kConductivityNotPositive),
                                 platform::MB_OK | platform::MB_ICONEXCLAMATION);
        GotoDlgCtrl(id);
        return true;
    }
    return false;
}

void CMaterialLibDlg::OnSelchangeList() {
    // The list already stands on the new entry while m_nCurrent still names the old one, whose
    // edits are checked; on refusal the list is put back.
    if (ConductivityRefused()) {
        SetCurSel(IDC_LIST, m_nCurrent);
        return;
    }
    // Store, then move: StoreMaterial writes to m_nCurrent, so taking the new position first would
    // put the old entry's values into the new one.
    StoreMaterial();
    m_nCurrent = GetCurSel(IDC_LIST);
    ShowMaterial();
}

void CMaterialLibDlg::OnNew() {
    // With two materials in the array the new one gets number 3 and is named from it.
    const int number = MaterialCount() + 1;
    auto material = std::make_unique<CElementBib>();
    material->m_nNumber = number;
    material->m_Name = NameWithNumber(kNewMaterialName, number);
    // Done before the move below, which leaves material empty.
    AddString(IDC_LIST, material->m_Name.Text());
    m_Document.m_Materials.push_back(std::move(material));
    m_bChanged = true;
    // Values typed for the material shown before and not yet stored are dropped.
    m_nCurrent = MaterialCount() - 1;
    ShowMaterial();
    // The entry is already in the array: cancelling the name box keeps it under the generated
    // name.
    OnRename();
}

void CMaterialLibDlg::OnRename() {
    if (m_nCurrent < 0 || m_nCurrent >= MaterialCount())
        return;
    CMaterialNameDlg dialog(GetItemText(IDC_LIST, m_nCurrent), this);
    if (dialog.DoModal() != platform::IDOK)
        return;
    m_Document.m_Materials[static_cast<size_t>(m_nCurrent)]->m_Name = dialog.m_strName;
    m_bChanged = true;
    // The entry is replaced in place; the edits keep what is typed in them.
    ResetContent(IDC_LIST);
    for (const auto& material : m_Document.m_Materials) AddString(IDC_LIST, material->m_Name.Text());
    SetCurSel(IDC_LIST, m_nCurrent);
}

void CMaterialLibDlg::OnDelete() {
    // The order of the refusals decides the message: a sole material that is in use is reported as
    // in use, not as the last one.
    if (MaterialCount() == 0) {
        ShowMessage(kEmptyList);
        return;
    }
    if (m_nCurrent < 0 || m_nCurrent >= MaterialCount())
        return;
    const auto position = m_Document.m_Materials.begin() + m_nCurrent;
    if ((*position)->m_bInUse) {
        ShowMessage(kMaterialInUse);
        return;
    }
    if (MaterialCount() == 1) {
        ShowMessage(kLastMaterial);
        return;
    }
    // Erasing shifts the later entries down by one, so m_nCurrent now names the entry that
    // followed. FollowCurrentMaterial needs the removed position and so runs before m_nCurrent is
    // corrected.
    m_Document.m_Materials.erase(position);
    m_bChanged = true;
    FollowCurrentMaterial(m_nCurrent);
    ResetContent(IDC_LIST);
    for (const auto& material : m_Document.m_Materials) AddString(IDC_LIST, material->m_Name.Text());
    // Past the end when the last entry was removed: of three materials with position 2 deleted two
    // remain, 2 >= 2, and the first is shown.
    if (m_nCurrent >= MaterialCount())
        m_nCurrent = 0;
    ShowMaterial();
}

void CMaterialLibDlg::FollowCurrentMaterial(int removedPosition) {
    // The document counts materials from 1, the list from 0. Current 3 with position 0 removed: 3
    // - 1 = 2 > 0, so it becomes 2. With position 2 removed it was the one deleted and becomes 1;
    // with position 3 removed it stays 3.
    const int current = m_Document.m_nCurrentMaterial;
    if (current - 1 == removedPosition)
        m_Document.m_nCurrentMaterial = 1;
    else if (current - 1 > removedPosition)
        m_Document.m_nCurrentMaterial = current - 1;
}

void CMaterialLibDlg::OnOK() {
    if (ConductivityRefused())
        return;
    StoreMaterial();
    m_Document.SetModifiedFlag(true);
    EndDialog(platform::IDOK);
}

void CMaterialLibDlg::OnCancel() {
    // Values typed since the last store are dropped unchecked; m_bChanged covers entries added,
    // renamed, deleted or stored earlier.
    if (m_bChanged)
        m_Document.SetModifiedFlag(true);
    EndDialog(platform::IDCANCEL);
}

void CMaterialLibDlg::OnShowWindow(bool show) {
    TemplateDialog::OnShowWindow(show);
    // Over the program's window, as every other box: a step aside from the centre reads as a box of
    // some other window.
    if (show)
        CenterOnOwner();
}
