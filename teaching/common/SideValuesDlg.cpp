/*
 * Shows the formula for a side's values, or a second picture with four numbers written on it. The
 * vector holds the exterior temperature, the coefficient and the flux, in that order from index 1;
 * the fourth number is derived from them while drawing. OnInitDialog fixes rcPicture, the area
 * that both views are centred in and that ShowView invalidates.
 */
#include "teaching/common/SideValuesDlg.h"

#include <cmath>

#include "platform/MessageBox.h"
#include "platform/qt/Bitmaps.h"
#include "platform/qt/HelpContexts.h"
#include "teaching/common/TeachingTexts.h"

namespace {

using platform::ControlKind;

constexpr platform::ControlTemplate kControls[] = {
    {platform::IDOK, ControlKind::PushButton, "Aceptar", 181, 6, 50, 14, platform::kDefault},
    {platform::kIdHelp, ControlKind::PushButton, "Ayuda", 181, 23, 50, 14},
    {CSideValuesDlg::kIdFrame, ControlKind::GroupBox, "", 5, 5, 150, 80, platform::kHidden},
    {CFormulaFirstDlg::kIdFormula, ControlKind::CheckBox, "Fórmula", 181, 75, 50, 10},
};
constexpr platform::DialogTemplate kTemplate{
    CSideValuesDlg::kTemplateId, "Valores de la temperatura exterior y el flujo repartido en un lado", 238,
    92, kControls};
const platform::HelpContext kTemplateHelp{platform::HelpProgram::Quorl, kTemplate};

constexpr double kNegligibleFlux = 1e-10;

}  // namespace

CSideValuesDlg::CSideValuesDlg(const CVector& values, QWidget* parent)
    : CFormulaFirstDlg(kTemplate, parent), vValues(values) {
    // The count is tested first because index 3 exists only from three values on. A flux of 3e-12
    // becomes exactly 0, both in its own text and in the derived number.
    if (vValues.Count() >= 3 && std::fabs(vValues(3)) < kNegligibleFlux)
        vValues(3) = 0.0;
}

CSideValuesDlg::~CSideValuesDlg() = default;

bool CSideValuesDlg::OnInitDialog() {
    CFormulaFirstDlg::OnInitDialog();
    WidenForPicture(kFormulaPicture, kIdFrame, {kIdFrame});
    const QRect frame = DlgItemRect(kIdFrame);
    // The margin that centres the frame vertically is used at the left as well: a height of 184
    // and a frame of 160 give m = 12. rcPicture must be set before the first view is drawn, as
    // OnDraw depends on it.
    const int m = (height() - frame.height()) / 2;
    const int left = ContentsRect().left() + m;
    rcPicture = {left, m, left + frame.width(), m + frame.height()};
    OpenOnFormula();
    return true;
}

void CSideValuesDlg::ShowView(bool) { Invalidate(rcPicture); }

// A picture larger than rcPicture gets a negative offset and overhangs equally on both sides.
// SRCAND leaves the background as it is wherever the picture is white.
void CSideValuesDlg::DrawCentred(CDrawContext& dc, const QImage& picture) const {
    const int x = rcPicture.left + (rcPicture.Width() - picture.width()) / 2;
    const int y = rcPicture.top + (rcPicture.Height() - picture.height()) / 2;
    dc.BitBlt(x, y, picture.width(), picture.height(), picture, 0, 0, SRCAND);
}

void CSideValuesDlg::OnDraw(CDrawContext& dc) {
    if (FormulaShown()) {
        DrawCentred(dc, platform::LoadBitmap(kFormulaPicture));
        return;
    }
    const QImage picture = platform::LoadBitmap(kValuesPicture);
    DrawCentred(dc, picture);
    // With fewer than three values the picture stands alone, without numbers.
    if (vValues.Count() < 3)
        return;
    const int w = picture.width(), h = picture.height();
    const int x0 = ContentsRect().left() + (rcPicture.Width() - w) / 2;
    const int y0 = (rcPicture.Height() - h) / 2;
    // For alpha = 10, phiExt = 20 and flux = 50 the last text shows 200 - 50 = 150, and
    // FormatShown gets 250 as the scale for judging rounding.
    const double phiExt = vValues(1), alpha = vValues(2), flux = vValues(3);
    // The texts start at the quarter points of the picture: for w = 200 and h = 100, at 50 or 150
    // across and 25 or 75 down from (x0, y0).
    dc.TextOut(x0 + w / 4, y0 + h / 4, teaching::FormatReal("= %g", alpha));
    dc.TextOut(x0 + 3 * w / 4, y0 + h / 4, teaching::FormatReal("= %g", phiExt));
    dc.TextOut(x0 + w / 4, y0 + 3 * h / 4, teaching::FormatReal("= %g", flux));
    // The difference of two products of the file's values: 0 where they cancel but for rounding.
    dc.TextOut(
        x0 + 3 * w / 4, y0 + 3 * h / 4,
        teaching::FormatShown("= %g", alpha * phiExt - flux, std::fabs(alpha * phiExt) + std::fabs(flux)));
}
