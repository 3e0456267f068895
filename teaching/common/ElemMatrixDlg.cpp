/*
 * Shows a square matrix through a fixed grid of painted cells that two scroll bars slide over it.
 * OnInitDialog has to come first: it reads the cell rectangles from the frame controls into aCells
 * and gives the bars their ranges. A scroll request then passes through ScrolledOffset and
 * MoveWindow into nRowOffset or nColumnOffset, and a changed offset invalidates the dialog. OnDraw
 * adds the offsets to the grid position to find the matrix element to write.
 */
#include "teaching/common/ElemMatrixDlg.h"

#include <QScrollBar>
#include <algorithm>

#include "platform/MessageBox.h"
#include "platform/qt/Bitmaps.h"
#include "platform/qt/HelpContexts.h"
#include "teaching/common/TeachingTexts.h"

namespace {

using platform::ControlKind;

// Cell controls by grid row and column; row 0 and column 0 hold the numbers, (0, 0) is no cell.
// The fourth value column (x 169) is ours: a matrix of four nodes is seen whole, without scrolling.
constexpr int kCellIds[CElemMatrixDlg::kRows][CElemMatrixDlg::kColumns] = {
    {0, 450, 453, 456, 621},   {538, 539, 541, 543, 622}, {605, 606, 607, 608, 623},
    {609, 610, 611, 612, 624}, {613, 614, 615, 616, 625}, {617, 618, 619, 620, 626},
};

// The five frames of one grid row, one unit apart: 15 + 51 = 66, and the next frame starts at 67.
// The last brace pair has no comma after it, so the place of use supplies one.
#define QUORL_ROW(y, a, b, c, d, e)                                               \
    {a, ControlKind::BlackFrame, "", 1, y, 13, 12, platform::kNoTabStop},         \
        {b, ControlKind::BlackFrame, "", 15, y, 51, 12, platform::kNoTabStop},    \
        {c, ControlKind::BlackFrame, "", 67, y, 50, 12, platform::kNoTabStop},    \
        {d, ControlKind::BlackFrame, "", 118, y, 50, 12, platform::kNoTabStop}, { \
        e, ControlKind::BlackFrame, "", 169, y, 50, 12, platform::kNoTabStop      \
    }

// The cell ids must agree with kCellIds, since CellRect finds a cell's place by its control id;
// moving a frame here moves the painted cell with it.
constexpr platform::ControlTemplate kControls[] = {
    {platform::IDOK, ControlKind::PushButton, "OK", 242, 6, 50, 14, platform::kDefault},
    {platform::kIdHelp, ControlKind::PushButton, "Ayuda", 242, 24, 50, 14},
    {CElemMatrixDlg::kIdFrame, ControlKind::EtchedFrame, "", 0, 0, 235, 92},
    {450, ControlKind::BlackFrame, "", 15, 2, 51, 12},
    {453, ControlKind::BlackFrame, "", 67, 2, 50, 12},
    {456, ControlKind::BlackFrame, "", 118, 2, 50, 12},
    {621, ControlKind::BlackFrame, "", 169, 2, 50, 12},
    QUORL_ROW(15, 538, 539, 541, 543, 622),
    QUORL_ROW(28, 605, 606, 607, 608, 623),
    QUORL_ROW(41, 609, 610, 611, 612, 624),
    QUORL_ROW(54, 613, 614, 615, 616, 625),
    QUORL_ROW(67, 617, 618, 619, 620, 626),
    {CElemMatrixDlg::kIdColumnBar, ControlKind::HScrollBar, "", 1, 80, 219, 11},
    {CElemMatrixDlg::kIdRowBar, ControlKind::VScrollBar, "", 221, 2, 11, 77},
};
#undef QUORL_ROW

constexpr platform::DialogTemplate kTemplate{CElemMatrixDlg::kTemplateId, "Matriz del elemento", 298, 92,
                                             kControls};
const platform::HelpContext kTemplateHelp{platform::HelpProgram::Quorl, kTemplate};

void SetUpBar(platform::TemplateDialog& dialog, int id, int maximum) {
    auto* bar = dialog.DlgItem<QScrollBar>(id);
    if (!bar)
        return;
    bar->setRange(0, maximum);
    bar->setSingleStep(1);
    bar->setPageStep(1);
    bar->setSliderPosition(0);
    // With a maximum of 0 the range is a single position, so the bar is switched off.
    bar->setEnabled(maximum > 0);
}

}  // namespace

// The order is read from the columns alone and limits the rows too, so the matrix has to be
// square.
CElemMatrixDlg::CElemMatrixDlg(const CMatrixHandle& matrix, QWidget* parent)
    : PaintedDialog(kTemplate, parent), mMatrix(matrix), nOrder(matrix.Columns()) {}

CElemMatrixDlg::~CElemMatrixDlg() = default;

// Four of the five grid columns show values: order 9 gives 9 - 4 = 5, and the last window holds
// columns 6 to 9. Order 3 gives -1, raised to 0.
int CElemMatrixDlg::ColumnMaximum() const { return std::max(0, nOrder - (kColumns - 1)); }
// Five value rows: order 9 gives 4, and the last window holds rows 5 to 9.
int CElemMatrixDlg::RowMaximum() const { return std::max(0, nOrder - (kRows - 1)); }

PixelRect CElemMatrixDlg::CellRect(const platform::TemplateDialog& dialog, int controlId) {
    const QRect r = dialog.DlgItemRect(controlId).adjusted(1, 1, -1, -1);
    return FromQRect(r);
}

bool CElemMatrixDlg::OnInitDialog() {
    PaintedDialog::OnInitDialog();
    // Entry (0, 0) keeps its default rectangle because its id is 0; OnDraw skips the same cell.
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            if (kCellIds[r][c] != 0)
                aCells[static_cast<size_t>(r)][static_cast<size_t>(c)] = CellRect(*this, kCellIds[r][c]);
    SetUpBar(*this, kIdColumnBar, ColumnMaximum());
    SetUpBar(*this, kIdRowBar, RowMaximum());
    return true;
}

void CElemMatrixDlg::DrawCell(CDrawContext& dc, const PixelRect& rect, const std::string& text,
                              bool numberCell) {
    const platform::ButtonColours colours = platform::SystemButtonColours();
    // The old brush, pen, text colour and background mode are kept and put back in reverse order
    // at the end, so a cell leaves no selection behind for later drawing.
    const DrawBrush oldBrush =
        dc.SelectBrush(DrawBrush::Solid(numberCell ? FromQColor(colours.face) : RGB(255, 255, 255)));
    const DrawPen oldPen = dc.SelectPen(DrawPen{});
    dc.Rectangle(rect.left, rect.top, rect.right, rect.bottom);
    const COLORREF oldText = dc.SetTextColor(FromQColor(colours.text));
    // Transparent mode keeps the cell's fill visible behind the glyphs.
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    PixelRect box = rect;
    dc.DrawText(text, box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldText);
    dc.SelectPen(oldPen);
    dc.SelectBrush(oldBrush);
}

void CElemMatrixDlg::OnDraw(CDrawContext& dc) {
    // The limits include nOrder because index 0 is the header: order 3 draws rows 0 to 3. With
    // more rows than fit, the offset is at most nOrder - 5, so the last index is at most (nOrder -
    // 5) + 5 = nOrder and the matrix is not read beyond its end.
    for (int r = 0; r < kRows && r <= nOrder; ++r) {
        // A matrix of fewer columns than the window leaves the cells beyond it empty frames.
        for (int c = 0; c < kColumns && c <= nOrder; ++c) {
            if (r == 0 && c == 0)
                continue;
            const PixelRect& cell = aCells[static_cast<size_t>(r)][static_cast<size_t>(c)];
            if (r == 0)
                DrawCell(dc, cell, teaching::FormatInt("%d", nColumnOffset + c), true);
            else if (c == 0)
                DrawCell(dc, cell, teaching::FormatInt("%d", nRowOffset + r), true);
            else
                DrawCell(dc, cell, teaching::FormatReal("%.4f", mMatrix(nRowOffset + r, nColumnOffset + c)),
                         false);
        }
    }
}

int CElemMatrixDlg::ScrolledOffset(platform::ScrollCode code, int position, int offset, int maximum) {
    using platform::ScrollCode;
    // EndScroll leaves this at the present offset, so the end of a drag moves nothing.
    int next = offset;
    switch (code) {
        case ScrollCode::LineUp:
        case ScrollCode::PageUp:
            next = offset - 1;
            break;
        case ScrollCode::LineDown:
        case ScrollCode::PageDown:
            next = offset + 1;
            break;
        case ScrollCode::ThumbTrack:
        case ScrollCode::ThumbPosition:
            next = position;
            break;
        case ScrollCode::Top:
            next = 0;
            break;
        case ScrollCode::Bottom:
            next = maximum;
            break;
        case ScrollCode::EndScroll:
            break;
    }
    // One clamp serves every code: a line up at 0 gives -1 and becomes 0, a line down at a maximum
    // of 5 gives 6 and becomes 5.
    return std::max(0, std::min(next, maximum));
}

namespace {
// Stores the new offset, moves the thumb and redraws; nothing when the offset did not change.
bool MoveWindow(int& offset, int next, QScrollBar* bar) {
    // The thumb is placed even when the offset stays the same, so a bar pushed past the clamped
    // value comes back to it.
    if (bar)
        bar->setSliderPosition(next);
    if (next == offset)
        return false;
    offset = next;
    // True tells the caller to invalidate; nothing is drawn from here.
    return true;
}
}  // namespace

void CElemMatrixDlg::OnHScroll(platform::ScrollCode code, int position, QScrollBar* bar) {
    // The new offset is computed from the old one before MoveWindow writes through its reference.
    if (MoveWindow(nColumnOffset, ScrolledOffset(code, position, nColumnOffset, ColumnMaximum()), bar))
        Invalidate();
}

void CElemMatrixDlg::OnVScroll(platform::ScrollCode code, int position, QScrollBar* bar) {
    if (MoveWindow(nRowOffset, ScrolledOffset(code, position, nRowOffset, RowMaximum()), bar))
        Invalidate();
}
