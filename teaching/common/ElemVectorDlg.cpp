/*
 * Shows a vector through six painted rows, each a number and a value, moved by one vertical bar.
 * The cell rectangles, the cell painting and the clamping of scroll requests come from
 * CElemMatrixDlg, so both viewers behave alike. OnInitDialog has to fill aCells before OnDraw uses
 * them; OnVScroll changes nOffset and asks for a repaint.
 */
#include "teaching/common/ElemVectorDlg.h"

#include <QScrollBar>
#include <algorithm>

#include "platform/MessageBox.h"
#include "platform/qt/HelpContexts.h"
#include "teaching/common/ElemMatrixDlg.h"
#include "teaching/common/TeachingTexts.h"

namespace {

using platform::ControlKind;

// Runs parallel to kValueIds: index r in both arrays names the two frames of one row, and CellRect
// looks these ids up among the controls below.
constexpr int kNumberIds[CElemVectorDlg::kRows] = {459, 538, 605, 609, 613, 617};
constexpr int kValueIds[CElemVectorDlg::kRows] = {450, 539, 606, 610, 614, 618};

#define QUORL_ROW(y, a, b)                                                  \
    {a, ControlKind::BlackFrame, "", 2, y, 13, 12, platform::kNoTabStop}, { \
        b, ControlKind::BlackFrame, "", 16, y, 51, 12, platform::kNoTabStop \
    }

constexpr platform::ControlTemplate kControls[] = {
    {platform::IDOK, ControlKind::PushButton, "OK", 96, 7, 50, 14, platform::kDefault},
    {platform::kIdHelp, ControlKind::PushButton, "Ayuda", 96, 23, 50, 14},
    {CElemVectorDlg::kIdFrame, ControlKind::EtchedFrame, "", 0, 0, 80, 81},
    QUORL_ROW(2, 459, 450),
    QUORL_ROW(15, 538, 539),
    QUORL_ROW(28, 605, 606),
    QUORL_ROW(41, 609, 610),
    QUORL_ROW(54, 613, 614),
    QUORL_ROW(67, 617, 618),
    {CElemVectorDlg::kIdBar, ControlKind::VScrollBar, "", 68, 2, 10, 77},
};
#undef QUORL_ROW

constexpr platform::DialogTemplate kTemplate{
    CElemVectorDlg::kTemplateId, "Vector de temperaturas nodales del elemento", 161, 81, kControls};
const platform::HelpContext kTemplateHelp{platform::HelpProgram::Quorl, kTemplate};

}  // namespace

CElemVectorDlg::CElemVectorDlg(const CVector& vector, QWidget* parent)
    : PaintedDialog(kTemplate, parent), vVector(vector), nCount(vector.Count()) {}

CElemVectorDlg::~CElemVectorDlg() = default;

// There is no header row, so all six rows count: nine entries give 9 - 6 = 3, and the last window
// shows entries 4 to 9.
int CElemVectorDlg::Maximum() const { return std::max(0, nCount - kRows); }

bool CElemVectorDlg::OnInitDialog() {
    PaintedDialog::OnInitDialog();
    for (int r = 0; r < kRows; ++r) {
        aCells[static_cast<size_t>(r)][0] = CElemMatrixDlg::CellRect(*this, kNumberIds[r]);
        aCells[static_cast<size_t>(r)][1] = CElemMatrixDlg::CellRect(*this, kValueIds[r]);
    }
    if (auto* bar = DlgItem<QScrollBar>(kIdBar)) {
        bar->setRange(0, Maximum());
        bar->setSingleStep(1);
        bar->setPageStep(1);
        bar->setSliderPosition(0);
        bar->setEnabled(Maximum() > 0);
    }
    return true;
}

void CElemVectorDlg::OnDraw(CDrawContext& dc) {
    // Rows start at 0 but entries at 1, hence the + 1 below: with offset 3, row 5 shows entry 9. A
    // vector shorter than six ends the loop early and leaves the remaining frames unpainted.
    for (int r = 0; r < kRows && r < nCount; ++r) {
        const auto& row = aCells[static_cast<size_t>(r)];
        CElemMatrixDlg::DrawCell(dc, row[0], teaching::FormatInt("%d", nOffset + r + 1), true);
        CElemMatrixDlg::DrawCell(dc, row[1], teaching::FormatReal("%.4f", vVector(nOffset + r + 1)), false);
    }
}

void CElemVectorDlg::OnVScroll(platform::ScrollCode code, int position, QScrollBar* bar) {
    const int next = CElemMatrixDlg::ScrolledOffset(code, position, nOffset, Maximum());
    // The thumb follows the clamped offset even when the offset is unchanged; the repaint is asked
    // for only after a real move.
    if (bar)
        bar->setSliderPosition(next);
    if (next == nOffset)
        return;
    nOffset = next;
    Invalidate();
}
