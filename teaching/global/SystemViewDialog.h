#pragma once
// SystemViewDialog: what the global system viewer and the reactions dialog share on top of the
// global-system grid: a cell cursor over the matrix and the columns beside it, moved by a pad of eight
// arrow buttons (a move outside the grid beeps and changes nothing) and by the mouse, and a magnifier
// (329, or a double click) that switches the cursor between a white frame and a 200 x 24 value box
// printing the number under it. The dialogs give the grid's layout, the texts of the box and the label,
// and what they fill.
//
// Cursor columns: firstColumn (0 when the dialog has an R column, else 1) .. n + 2; rows 1..n.
#include "shell/model/TeachingDialogs.h"
#include "shell/ui/ImageButton.h"
#include "teaching/common/TeachingDialogBase.h"
#include "teaching/global/GlobalSystemGrid.h"

class FEM_Base;

class SystemViewDialog : public TeachingDialogBase, public CTeachingDialog {
    Q_OBJECT
public:
    enum PadId {
        kIdUpLeft = 301,
        kIdUp = 309,
        kIdUpRight = 316,
        kIdLeft = 321,
        kIdMagnifier = 329,
        kIdRight = 335,
        kIdDownLeft = 347,
        kIdDown = 350,
        kIdDownRight = 355,
    };
    static constexpr int kPadIds[] = {kIdUpLeft, kIdUp,       kIdUpRight, kIdLeft,     kIdMagnifier,
                                      kIdRight,  kIdDownLeft, kIdDown,    kIdDownRight};

    int DoModal() override { return TeachingDialogBase::DoModal(); }

    int CursorColumn() const { return m_nCursorColumn; }
    int CursorRow() const { return m_nCursorRow; }
    bool ValueBoxMode() const { return m_nValueBox != 0; }
    const GlobalSystemGrid& Grid() const { return m_grid; }
    const PixelRect& CursorRect() const { return m_cursorRect; }

    void OnLButtonDown(const QPoint& point) override;
    void OnLButtonDblClk(const QPoint& point) override;

protected:
    SystemViewDialog(const platform::DialogTemplate& dialogTemplate, const TeachingCommands& commands,
                     FEM_Base* problem, int firstColumn, QWidget* parent);
    ~SystemViewDialog() override;

    // Attaches the nine pad buttons with their pictures (alone, centred).
    void SetupPad();
    // The cursor rectangle for the current cell and mode.
    void ComputeCursorRect();
    // The value box (in value-box mode) or the white frame.
    void DrawCursor(CDrawContext& dc);

    // The text of the value box for a cell.
    virtual std::string ValueText(int column, int row) const = 0;
    virtual void UpdateLabel() = 0;
    // False while the dialog shows something else than the grid (clicks are then ignored).
    virtual bool MouseEnabled() const { return true; }
    // The activation rule of the element dialogs does not apply to these dialogs.
    void OnActivate(bool) override {}

    FEM_Base* m_pProblem;
    int m_n;
    int m_nM;
    GlobalSystemGrid m_grid;

private:
    void MoveBy(int columnStep, int rowStep);
    void MoveTo(int column, int row);
    void OnArrow00();
    void OnArrow1_1() { MoveBy(1, 1); }
    void OnArrow_11() { MoveBy(-1, -1); }
    void OnArrow_1_1() { MoveBy(-1, 1); }
    void OnArrow_10() { MoveBy(-1, 0); }
    void OnArrow0_1() { MoveBy(0, 1); }
    void OnArrow01() { MoveBy(0, -1); }
    void OnArrow10() { MoveBy(1, 0); }
    void OnArrow11() { MoveBy(1, -1); }

    int m_nFirstColumn;
    int m_nValueBox = 0;
    int m_nCursorColumn = 1;
    int m_nCursorRow = 1;
    PixelRect m_cursorRect;
    CImageButton m_pad[9];
};
