/*
 * Shows a matrix or a vector as a grid of numbers, or the formula behind it. Both constructors
 * store untyped pointers to the caller's items, and bMatrix records the type to which DrawItem
 * casts them back. The check box and the radio buttons are the only record of what is on view:
 * their handlers just invalidate the drawing area, and OnDraw reads the buttons and picks the
 * item. In example mode OK first leads from the formula to the numbers before it closes the
 * dialog.
 */
#include "teaching/common/ShowMatrixDlg.h"

#include <algorithm>
#include <cmath>

#include "platform/StringTable.h"
#include "platform/qt/HelpContexts.h"
#include "teaching/common/TeachingDialogBase.h"
#include "teaching/common/TeachingPictures.h"
#include "teaching/common/TeachingTexts.h"

namespace {

using platform::ControlKind;
using platform::kIdHelp;

constexpr platform::ControlTemplate kControls[] = {
    {platform::IDOK, ControlKind::PushButton, "Aceptar", 181, 6, 50, 14, platform::kDefault},
    {kIdHelp, ControlKind::PushButton, "Ayuda", 181, 23, 50, 14},
    {CShowMatrixDlg::kIdPartial, ControlKind::RadioButton, "Parcial", 182, 45, 50, 11, platform::kGroup},
    {CShowMatrixDlg::kIdAccumulated, ControlKind::RadioButton, "Acumulada", 182, 56, 50, 10},
    {CShowMatrixDlg::kIdTotal, ControlKind::RadioButton, "Total", 182, 66, 50, 10},
    {CShowMatrixDlg::kIdFormula, ControlKind::CheckBox, "Fórmula", 182, 81, 51, 10, platform::kGroup},
    {CShowMatrixDlg::kIdDrawing, ControlKind::BlackFrame, "", 7, 7, 147, 78, platform::kHidden},
};
constexpr platform::DialogTemplate kTemplate{CShowMatrixDlg::kTemplateId, "ShowMatriu", 238, 92, kControls};
const platform::HelpContext kTemplateHelp{platform::HelpProgram::Quorl, kTemplate};

constexpr unsigned kAccumulatedText = 41;

}  // namespace

// All three items must be CMatrixHandle, as the one flag bMatrix speaks for them all. Their
// addresses are kept, so a change the caller makes to an item shows at the next paint.
CShowMatrixDlg::CShowMatrixDlg(const CTaggedString& title, const CMatrixHandle& partial, int formulaPicture,
                               const CMatrixHandle* accumulated, const CMatrixHandle* total, QWidget* parent)
    : PaintedDialog(kTemplate, parent),
      nFormulaPicture(formulaPicture),
      pAccumulated(accumulated),
      pTotal(total),
      pPartial(&partial),
      bMatrix(1),
      sTitle(title) {
    teaching::RegisterTeachingPictures();
    OnCommand(kIdFormula, &CShowMatrixDlg::OnFormula);
    for (int id : {kIdPartial, kIdAccumulated, kIdTotal}) OnCommand(id, &CShowMatrixDlg::OnRadio);
}

// With bMatrix at 0 DrawItem casts the pointers to CVector. Any new constructor has to set the
// flag to match the type it stores.
CShowMatrixDlg::CShowMatrixDlg(const CTaggedString& title, const CVector& partial, int formulaPicture,
                               const CVector* accumulated, const CVector* total, QWidget* parent)
    : PaintedDialog(kTemplate, parent),
      nFormulaPicture(formulaPicture),
      pAccumulated(accumulated),
      pTotal(total),
      pPartial(&partial),
      bMatrix(0),
      sTitle(title) {
    teaching::RegisterTeachingPictures();
    OnCommand(kIdFormula, &CShowMatrixDlg::OnFormula);
    for (int id : {kIdPartial, kIdAccumulated, kIdTotal}) OnCommand(id, &CShowMatrixDlg::OnRadio);
}

CShowMatrixDlg::~CShowMatrixDlg() = default;

bool CShowMatrixDlg::OnInitDialog() {
    PaintedDialog::OnInitDialog();
    if (nFormulaPicture == 0)
        ShowDlgItem(kIdFormula, false);
    else
        CheckDlgButton(kIdFormula, 1);
    // With the partial item alone there is nothing to choose. The radio buttons are hidden with
    // none checked, and OnDraw falls back on pPartial.
    if (!pAccumulated && !pTotal) {
        for (int id : {kIdPartial, kIdAccumulated, kIdTotal}) ShowDlgItem(id, false);
    } else {
        CheckRadioButton(kIdPartial, kIdTotal, kIdPartial);
        EnableRadios();
    }
    // Has to follow EnableRadios, which would switch the buttons on again. They stay disabled as
    // long as the formula is on view.
    if (nFormulaPicture != 0)
        for (int id : {kIdPartial, kIdAccumulated, kIdTotal}) EnableDlgItem(id, false);
    SetWindowText(sTitle.Text());
    SetDlgItemText(kIdAccumulated, platform::LoadString(kAccumulatedText));
    vpDrawing.Attach(DrawWindow(), kIdDrawing);
    vpDrawing.m_bAndBitmap = true;
    return true;
}

// The partial item is always present, being passed by reference; the other two are optional
// pointers, and a null one leaves its button disabled.
void CShowMatrixDlg::EnableRadios() {
    EnableDlgItem(kIdPartial, true);
    EnableDlgItem(kIdAccumulated, pAccumulated != nullptr);
    EnableDlgItem(kIdTotal, pTotal != nullptr);
}

PixelRect CShowMatrixDlg::DrawingRect() const { return FromQRect(DlgItemRect(kIdDrawing)); }

void CShowMatrixDlg::OnDraw(CDrawContext& dc) {
    if (IsDlgButtonChecked(kIdFormula)) {
        vpDrawing.DrawBitmap(dc, nFormulaPicture, 0, 0);
        return;
    }
    // The brackets go down first and the numbers are written over them.
    vpDrawing.DrawBitmap(dc, kBracketsPicture, 0, 0);
    const void* item = pPartial;
    switch (GetCheckedRadioButton(kIdPartial, kIdTotal)) {
        case kIdAccumulated:
            item = pAccumulated;
            break;
        case kIdTotal:
            item = pTotal;
            break;
        default:
            break;
    }
    if (item)
        DrawItem(dc, item);
}

// item must be one of the stored pointers, since bMatrix alone decides the cast. Matrix and vector
// entries both count from 1; a vector is drawn as a single column, and an empty item draws
// nothing.
void CShowMatrixDlg::DrawItem(CDrawContext& dc, const void* item) {
    const auto* matrix = bMatrix ? static_cast<const CMatrixHandle*>(item) : nullptr;
    const auto* vector = bMatrix ? nullptr : static_cast<const CVector*>(item);
    const int rows = matrix ? matrix->Rows() : vector->Count();
    const int columns = matrix ? matrix->Columns() : 1;
    if (rows <= 0 || columns <= 0)
        return;
    const PixelRect area = DrawingRect();
    const int L = area.left, T = area.top, W = area.Width(), H = area.Height();
    const auto at = [&](int i, int j) { return matrix ? (*matrix)(i, j) : (*vector)(i); };
    // The block is one quantity (a term's vector, a matrix): its entries' rounding follows the
    // largest of them.
    double scale = 0.0;
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= columns; ++j) scale = std::max(scale, std::fabs(at(i, j)));
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    for (int i = 1; i <= rows; ++i) {
        for (int j = 1; j <= columns; ++j) {
            // Multiplying before dividing spreads the spare pixels and lets neighbouring cells
            // share an edge. For W = 100 and 3 columns the edges lie at 0, 33, 66 and 100; a fixed
            // width of 33 would end at 99.
            PixelRect cell{L + ((j - 1) * W) / columns, T + ((i - 1) * H) / rows, L + (j * W) / columns,
                           T + (i * H) / rows};
            dc.DrawText(teaching::FormatShown("%5g", at(i, j), scale), cell,
                        DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
    }
    dc.SetBkMode(oldMode);
}

// Also called directly by OnOK after it clears the box, so that the repaint and the state of the
// radio buttons follow the box in both cases.
void CShowMatrixDlg::OnFormula() {
    Invalidate(DrawingRect());
    if (IsDlgButtonChecked(kIdFormula)) {
        for (int id : {kIdPartial, kIdAccumulated, kIdTotal}) EnableDlgItem(id, false);
    } else {
        EnableRadios();
    }
}

// While the formula is on view the chosen item is not visible, so no repaint is needed.
void CShowMatrixDlg::OnRadio() {
    if (!IsDlgButtonChecked(kIdFormula))
        Invalidate(DrawingRect());
}

// Closes at once without a formula picture, outside example mode, or when an earlier OK has
// already shown the numbers. Otherwise the first OK clears the box and keeps the dialog open, and
// the second closes it. nValuesShown is set here and not when the user clears the box.
void CShowMatrixDlg::OnOK() {
    if (nFormulaPicture == 0 || !TeachingExampleMode() || nValuesShown) {
        EndDialog(platform::IDOK);
        return;
    }
    CheckDlgButton(kIdFormula, 0);
    OnFormula();
    nValuesShown = 1;
}
