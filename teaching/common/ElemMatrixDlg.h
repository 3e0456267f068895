#pragma once
// CElemMatrixDlg: the element matrix viewer (template 361, "Matriz del elemento"), opened by the
// "Total" button of the conductivity and convection matrix dialogs. It shows a copy of an n x n
// element matrix (n from 3 to 9) through a window of 5 rows by 4 columns (a four-node element's
// matrix whole) with their absolute row and column numbers, in the dialog's own font, moved by two
// scroll bars: columns over offsets 0..n-4 (bar 601), rows over 0..n-5 (bar 603), never below 0; a
// bar with nothing to scroll is disabled. A line or a page request moves the window one step.
// Values are written "%.4f", headers "%d"; rows and columns beyond n stay empty frames.
#include <array>

#include "core/Matrix.h"
#include "platform/qt/DrawContext.h"
#include "teaching/common/PaintedDialog.h"

class CElemMatrixDlg : public PaintedDialog {
    Q_OBJECT
public:
    enum Id { kTemplateId = 361, kIdFrame = 462, kIdColumnBar = 601, kIdRowBar = 603 };
    static constexpr int kRows = 6;     // header row and five value rows
    static constexpr int kColumns = 5;  // header column and four value columns

    explicit CElemMatrixDlg(const CMatrixHandle& matrix, QWidget* parent = nullptr);
    ~CElemMatrixDlg() override;

    int RowOffset() const { return nRowOffset; }
    int ColumnOffset() const { return nColumnOffset; }

    // One cell of a viewer: a number cell on the button face, a value cell on white, the text
    // centred in the button-text colour. Shared by the vector viewer.
    static void DrawCell(CDrawContext& dc, const PixelRect& rect, const std::string& text, bool numberCell);
    // The cell rectangle of a control: its rectangle shrunk by one pixel on every side.
    static PixelRect CellRect(const platform::TemplateDialog& dialog, int controlId);
    // The new offset for a scroll request, clamped to 0..maximum.
    static int ScrolledOffset(platform::ScrollCode code, int position, int offset, int maximum);

protected:
    bool OnInitDialog() override;
    void OnDraw(CDrawContext& dc) override;
    void OnHScroll(platform::ScrollCode code, int position, QScrollBar* bar) override;
    void OnVScroll(platform::ScrollCode code, int position, QScrollBar* bar) override;

private:
    int ColumnMaximum() const;
    int RowMaximum() const;

    CMatrixHandle mMatrix;
    int nOrder;
    int nRowOffset = 0;
    int nColumnOffset = 0;
    std::array<std::array<PixelRect, kColumns>, kRows> aCells{};
};
