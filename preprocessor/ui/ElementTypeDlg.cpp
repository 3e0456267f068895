/*
 * Lets the user pick an element type from a fixed table and shows that type's picture and counts.
 * The position in the combo box is the row in kRows, so filling, preview and OK all rest on one
 * order. OnInitDialog and each change of selection run UpdatePreview, which loads m_Picture for
 * OnDrawItem to paint. The caller's string is written only in OnOK.
 */
#include "preprocessor/ui/ElementTypeDlg.h"

#include <QPainter>
#include <QTimer>

#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/qt/Bitmaps.h"
#include "platform/qt/HelpContexts.h"
#include "platform/qt/OwnerDrawButton.h"
#include "preprocessor/ui/PreQuorlBitmaps.h"

using platform::ControlKind;

namespace {

struct ElementTypeRow {
    unsigned text;  // 0: the row of no selection
    const char* type;
    int nodes;
    int gaussPoints;
    int sideNodes;
    int picture;  // 0: none
};
// The last row, at index kTypeCount, stands for no selection: its null type is neither compared
// nor assigned, because the loop and OnOK stop before it. A new type goes in front of it, with
// kTypeCount raised to match.
constexpr ElementTypeRow kRows[] = {
    {19, "TRI3", 3, 1, 2, 123}, {20, "TRI6", 6, 3, 3, 124}, {53, "QU4", 4, 4, 2, 125},
    {54, "QU8", 8, 9, 3, 127},  {55, "QU9", 9, 9, 3, 129},  {0, nullptr, 0, 0, 0, 0},
};
constexpr int kTypeCount = 5;
constexpr unsigned kNodesText = 9;       // "Nodos: %d"
constexpr unsigned kGaussText = 10;      // "Puntos Gauss: %d"
constexpr unsigned kSideNodesText = 11;  // "Nodos por lado: %d"

using D = CElementTypeDlg;
constexpr platform::ControlTemplate kControls[] = {
    {D::IDC_ELEMENT_TYPE, ControlKind::ComboBox, "", 7, 7, 110, 80},
    {D::IDC_PREVIEW, ControlKind::OwnerDrawButton, "", 7, 26, 32, 30, platform::kNoTabStop},
    {D::IDC_NODES, ControlKind::Text, "Nodos:", 52, 28, 65, 8},
    {D::IDC_GAUSS, ControlKind::Text, "Puntos Gauss:", 52, 39, 65, 8},
    {D::IDC_SIDE_NODES, ControlKind::Text, "Nodos por lado:", 52, 50, 65, 8},
    {1, ControlKind::PushButton, "Aceptar", 127, 7, 50, 14, platform::kDefault},
    {2, ControlKind::PushButton, "Cancelar", 127, 24, 50, 14},
    {platform::kIdHelp, ControlKind::PushButton, "Ayuda", 127, 41, 50, 14},
};
constexpr platform::DialogTemplate kTemplate{D::IDD, "Selección del tipo de elemento", 184, 66, kControls};
const platform::HelpContext kTemplateHelp{platform::HelpProgram::PreQuorl, kTemplate};

// The text of a count: the string's "%d" replaced by the number (the text is never a format).
std::string WithCount(unsigned id, int count) {
    std::string text = platform::LoadString(id);
    // "Nodos: %d" with 6 gives "Nodos: 6"; only the first mark is replaced, and a string without
    // one comes back unchanged.
    const size_t at = text.find("%d");
    if (at != std::string::npos)
        text.replace(at, 2, std::to_string(count));
    return text;
}

}  // namespace

CElementTypeDlg::CElementTypeDlg(CTaggedString& type, QWidget* parent)
    : TemplateDialog(kTemplate, parent), m_Type(type) {
    prequorl::RegisterPictures();
    OnCommand(IDC_ELEMENT_TYPE, &CElementTypeDlg::OnSelchangeElementType, platform::Notify::SelChange);
}

bool CElementTypeDlg::OnInitDialog() {
    const bool focus = TemplateDialog::OnInitDialog();
    // Stays -1 when the current type matches no row, and the list then opens with nothing
    // selected.
    int selected = -1;
    for (int k = 0; k < kTypeCount; ++k) {
        AddString(IDC_ELEMENT_TYPE, platform::LoadString(kRows[k].text));
        if (m_Type == kRows[k].type)
            selected = k;
    }
    SetCurSel(IDC_ELEMENT_TYPE, selected);
    UpdatePreview();
    return focus;
}

void CElementTypeDlg::UpdatePreview() {
    const int selected = GetCurSel(IDC_ELEMENT_TYPE);
    // An index outside 0 to 4, such as the -1 of an empty selection, falls on row 5: zero counts
    // and no picture.
    const ElementTypeRow& row = kRows[selected >= 0 && selected < kTypeCount ? selected : kTypeCount];
    m_Picture = row.picture ? platform::MapToButtonColours(platform::LoadBitmap(row.picture),
                                                           platform::SystemButtonColours())
                            : QImage();
    // The button takes the picture's own pixel size; without a picture it keeps its last size and
    // is still repainted, so that the old image goes.
    if (QWidget* button = GetDlgItem(IDC_PREVIEW)) {
        if (!m_Picture.isNull())
            button->resize(m_Picture.size());
        button->update();
    }
    SetDlgItemText(IDC_NODES, WithCount(kNodesText, row.nodes));
    SetDlgItemText(IDC_GAUSS, WithCount(kGaussText, row.gaussPoints));
    SetDlgItemText(IDC_SIDE_NODES, WithCount(kSideNodesText, row.sideNodes));
}

void CElementTypeDlg::OnSelchangeElementType() { UpdatePreview(); }

void CElementTypeDlg::OnDrawItem(int id, platform::DrawItemData& data) {
    if (id != IDC_PREVIEW) {
        TemplateDialog::OnDrawItem(id, data);
        return;
    }
    // The source rectangle has the item's size, so the picture is drawn unscaled and cut at the
    // item's edge.
    if (!m_Picture.isNull())
        data.painter.drawImage(data.itemRect.topLeft(), m_Picture, QRect(QPoint(0, 0), data.itemRect.size()));
}

void CElementTypeDlg::OnShowWindow(bool show) {
    TemplateDialog::OnShowWindow(show);
    // Over the program's window, as every other box: a step aside from the centre reads as a box of
    // some other window.
    if (show)
        CenterOnOwner();
}

void CElementTypeDlg::OnOK() {
    const int selected = GetCurSel(IDC_ELEMENT_TYPE);
    // With nothing selected the caller's type stays as it was, and the dialog still closes with
    // IDOK.
    if (selected >= 0 && selected < kTypeCount)
        m_Type = kRows[selected].type;
    EndDialog(platform::IDOK);
}
