/*
 * Puts a load on a boundary of the document's mesh, chosen from a list. A new list entry rebuilds
 * m_Kinds and the combo, then runs the handler for the kind, which sets the label and shows or
 * hides the second edit. List and combo positions serve as indexes into m_NamedBoundaries and
 * m_Kinds, so those orders must agree. OnApply reads the edits, hands the load to
 * ApplyBoundaryLoad, reports the counts and lets the owner repaint through m_Applied.
 */
#include "preprocessor/ui/NamedBoundaryDlg.h"

#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "preprocessor/model/OndriselDoc.h"

using platform::ControlKind;

namespace {

// This table and the next are indexed by the enumerator's number: a load added to BoundaryLoad
// needs an entry in both, at its place.
constexpr unsigned kKindNames[] = {157, 158, 159, 160};    // by BoundaryLoad
constexpr unsigned kValueLabels[] = {161, 162, 163, 165};  // the first value's label, by BoundaryLoad
constexpr unsigned kSides = 167, kNodes = 168, kApplied = 169, kMissing = 170;

using D = CNamedBoundaryDlg;
constexpr platform::ControlTemplate kControls[] = {
    {platform::kIdStatic, ControlKind::Text, "Contornos y puntos de la malla", 7, 7, 125, 8},
    {D::IDC_LIST, ControlKind::ListBox, "", 7, 18, 125, 100, platform::kNotify},
    {platform::kIdStatic, ControlKind::Text, "Condición", 140, 18, 130, 8},
    {D::IDC_KIND, ControlKind::ComboBox, "", 140, 28, 130, 70},
    {D::IDC_VALUE_LABEL, ControlKind::Text, "", 140, 48, 130, 8},
    {D::IDC_VALUE, ControlKind::Edit, "", 140, 58, 130, 12},
    {D::IDC_SECOND_LABEL, ControlKind::Text, "", 140, 76, 130, 8},
    {D::IDC_SECOND, ControlKind::Edit, "", 140, 86, 130, 12},
    {D::IDC_APPLY, ControlKind::PushButton, "Aplicar", 140, 104, 55, 14},
    {D::IDC_STATUS, ControlKind::Text, "", 7, 124, 263, 18},
    {1, ControlKind::PushButton, "Cerrar", 220, 146, 50, 14, platform::kDefault},
};
constexpr platform::DialogTemplate kTemplate{D::IDD, "Contornos de la malla", 277, 167, kControls};

std::string WithNumbers(unsigned id, std::initializer_list<std::string> arguments) {
    std::string text = platform::LoadString(id);
    // The search resumes behind the text just put in, so a "%s" inside a boundary's name is not
    // filled. With "%s: %s lados", "interior" and "16", the first goes in at 0, from becomes 8 and
    // the second is found at 10.
    size_t from = 0;
    for (const std::string& argument : arguments) {
        const size_t at = text.find("%s", from);
        if (at == std::string::npos)
            break;
        text.replace(at, 2, argument);
        from = at + argument.size();
    }
    return text;
}

}  // namespace

CNamedBoundaryDlg::CNamedBoundaryDlg(COndriselDoc& document, std::function<void()> applied, QWidget* parent)
    : TemplateDialog(kTemplate, parent), m_Document(document), m_Applied(std::move(applied)) {
    OnCommand(IDC_LIST, &CNamedBoundaryDlg::OnSelchangeList, platform::Notify::SelChange);
    OnCommand(IDC_KIND, &CNamedBoundaryDlg::OnSelchangeKind, platform::Notify::SelChange);
    OnCommand(IDC_APPLY, &CNamedBoundaryDlg::OnApply);
}

bool CNamedBoundaryDlg::OnInitDialog() {
    const bool focus = TemplateDialog::OnInitDialog();
    SetDlgItemText(IDC_SECOND_LABEL, platform::LoadString(164));
    ResetContent(IDC_LIST);
    for (const CNamedBoundary& boundary : m_Document.m_NamedBoundaries) {
        const size_t count = boundary.point ? boundary.nodes.size() : boundary.sides.size();
        AddString(IDC_LIST,
                  WithNumbers(boundary.point ? kNodes : kSides, {boundary.name, std::to_string(count)}));
    }
    SetCurSel(IDC_LIST, m_Document.m_NamedBoundaries.empty() ? -1 : 0);
    // Called directly to fill the combo, the labels and the button for the entry just selected;
    // with no boundaries it disables Aplicar.
    OnSelchangeList();
    return focus;
}

void CNamedBoundaryDlg::DoDataExchange(platform::DataExchange& dx) {
    dx.Text(IDC_VALUE, m_dValue);
    // For the other loads the second edit is hidden, so its text is not read: a bad number left
    // there cannot refuse the load, and m_dSecond keeps its former value.
    if (dx.Saving() && m_Kinds.size() > static_cast<size_t>(std::max(GetCurSel(IDC_KIND), 0)) &&
        m_Kinds[static_cast<size_t>(GetCurSel(IDC_KIND))] != BoundaryLoad::Convection)
        return;
    dx.Text(IDC_SECOND, m_dSecond);
}

void CNamedBoundaryDlg::OnOK() { EndDialog(platform::IDOK); }

const CNamedBoundary* CNamedBoundaryDlg::Chosen() const {
    // The list was filled in array order, so its position is the index; with nothing selected the
    // result is null.
    const int at = GetCurSel(IDC_LIST);
    if (at < 0 || at >= static_cast<int>(m_Document.m_NamedBoundaries.size()))
        return nullptr;
    return &m_Document.m_NamedBoundaries[static_cast<size_t>(at)];
}

void CNamedBoundaryDlg::OnSelchangeList() {
    const CNamedBoundary* boundary = Chosen();
    m_Kinds.clear();
    if (boundary && boundary->point)
        m_Kinds = {BoundaryLoad::Temperature, BoundaryLoad::PointFlux};
    else if (boundary)
        m_Kinds = {BoundaryLoad::Temperature, BoundaryLoad::SideFlux, BoundaryLoad::Convection};
    ResetContent(IDC_KIND);
    for (BoundaryLoad kind : m_Kinds)
        AddString(IDC_KIND, platform::LoadString(kKindNames[static_cast<int>(kind)]));
    SetCurSel(IDC_KIND, m_Kinds.empty() ? -1 : 0);
    EnableDlgItem(IDC_APPLY, boundary != nullptr);
    // The combo's first entry was selected from code; this brings the label and the second edit
    // into step with it.
    OnSelchangeKind();
}

void CNamedBoundaryDlg::OnSelchangeKind() {
    const int at = GetCurSel(IDC_KIND);
    const bool some = at >= 0 && at < static_cast<int>(m_Kinds.size());
    const BoundaryLoad kind = some ? m_Kinds[static_cast<size_t>(at)] : BoundaryLoad::Temperature;
    SetDlgItemText(IDC_VALUE_LABEL, platform::LoadString(kValueLabels[static_cast<int>(kind)]));
    const bool convection = some && kind == BoundaryLoad::Convection;
    // The coefficient is the materials': the edit starts from the first material's.
    if (convection && !m_Document.m_Materials.empty()) {
        // Choosing convection replaces what was typed in the first edit; the other loads leave it.
        // Fifteen significant digits still write 0.1 as "0.1".
        m_dValue = m_Document.m_Materials.front()->m_dConvection;
        SetDlgItemText(IDC_VALUE, [&] {
            char text[32];
            std::snprintf(text, sizeof text, "%.15g", m_dValue);
            return std::string(text);
        }());
    }
    ShowDlgItem(IDC_SECOND, convection);
    ShowDlgItem(IDC_SECOND_LABEL, convection);
}

void CNamedBoundaryDlg::OnApply() {
    const CNamedBoundary* boundary = Chosen();
    const int at = GetCurSel(IDC_KIND);
    // UpdateData stands last: the edits are read once a boundary and a kind are known, and a
    // refused text returns before the document is touched.
    if (!boundary || at < 0 || at >= static_cast<int>(m_Kinds.size()) || !UpdateData(true))
        return;
    const BoundaryApplied result =
        ApplyBoundaryLoad(m_Document, *boundary, m_Kinds[static_cast<size_t>(at)], m_dValue, m_dSecond);
    std::string status = WithNumbers(kApplied, {std::to_string(result.applied), boundary->name});
    if (result.missing > 0)
        status.append(1, '\n').append(WithNumbers(kMissing, {std::to_string(result.missing)}));
    SetDlgItemText(IDC_STATUS, status);
    // With nothing applied there is nothing to repaint. The callback may also be empty, and
    // calling an empty std::function throws.
    if (result.applied > 0 && m_Applied)
        m_Applied();
}
