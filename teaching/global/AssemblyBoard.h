#pragma once
// CAssemblyBoardDlg: the one implementation behind the stiffness assembly dialog (template 214,
// CAssemblyMatrixDlg) and the vector assembly dialog (template 235, CAssemblyVectorDlg). The
// global matrix is an N x N board of cells, the global vector a board of one column; both show the
// document's assembly states in colour,
//     0 nothing assembled (light grey inside the magnified block), 1 magenta / 2 purple: a zero /
//     non-zero entry of an earlier element, 3 green / 4 dark green: a zero / non-zero entry of the
//     element whose dialog is open,
// and let the student place every entry of the element's matrix (n x n tiles) or vector (n tiles)
// on its global cell: row g(q), column g(p), with g(k) = (global node of local node k - 1) d + 1
// and d = nDofNode. Placing writes 4 when |entry| > 0 and 3 otherwise, whatever the cell held.
//
// Example mode: each OK places the next entry in reading order; after the last one OK shows the
// check mark and the next press commits (3 -> 1, 4 -> 2) and ends with IDOK. Exercise mode: tiles
// are dragged from the local picture and dropped on their cell (a wrong drop beeps and gives the
// tile back); when every tile is taken question 23 is asked, and Yes runs OK. "Auto" places all
// (example mode then needs one more press to reach the closing look). Cancel puts the states back
// as they were at construction (after question 57 in example mode).
//
// A block of n x n cells (n rows of the column) marks where the student looks; the arrow pad and a
// click on the board move it (beep at the edges), its global rows and columns are written beside the
// board, and the pad's centre switches a magnified view of it.
//
// Large problems: the states are the document's band-limited tables and only their band is read;
// the board draws at most one grid line per pixel and never less than one pixel per cell, so the
// cost of a paint follows the board's pixels and the band, not N^2.
#include <QRect>
#include <memory>
#include <vector>

#include "core/Matrix.h"
#include "shell/model/TeachingDialogs.h"
#include "shell/ui/ImageButton.h"
#include "teaching/common/TeachingDialogBase.h"

class CElemNodeInfoDlg;
class FEM_Base;

// What distinguishes the two boards.
struct AssemblyBoardShape {
    const platform::DialogTemplate* dialogTemplate;
    unsigned caption;  // "... Elemento %1"
    bool column;       // the vector: one column of N cells
    int minMagnifierWidth;
    int minMagnifierHeight;
    int dragCursor;
};

// What distinguishes the element types: the two local pictures.
struct AssemblyPictures {
    int blank;
    int taken;
};

class CAssemblyBoardDlg : public TeachingDialogBase, public CTeachingDialog {
    Q_OBJECT
public:
    enum Id {
        kIdAuto = 9,
        kIdNodeInfo = 6,
        kIdBoard = 450,
        kIdColumnLabels = 452,
        kIdRowLabels = 455,
        kIdPicture = 479,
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

    ~CAssemblyBoardDlg() override;

    int DoModal() override { return TeachingDialogBase::DoModal(); }
    std::string ClassName() const override { return m_className; }

    // --- What tests and the document read --------------------------------------------------------
    int Equations() const { return N; }
    int Tiles() const { return n; }
    // Block position: global column a and row b of its top-left cell.
    int BlockColumn() const { return a; }
    int BlockRow() const { return b; }
    bool Magnified() const { return bMagnified != 0; }
    bool Finished() const { return bFinished != 0; }
    bool Taken(int row, int column) const;
    // The cell of the board (client pixels) and the tile of the local picture.
    QRect CellRect(int row, int column) const;
    QRect TileRect(int row, int column) const;
    QRect MagnifierRect() const { return m_rcMagnifier; }
    // The frame round the element's block on the board (client pixels).
    QRect BlockRect() const;
    CElemNodeInfoDlg* NodeInfo() const { return m_pNodeInfo.get(); }
    // The element's entry (row q, column p) as placed: the matrix entry, or vector entry q.
    virtual double Entry(int q, int p) const = 0;

protected:
    CAssemblyBoardDlg(const AssemblyBoardShape& shape, const AssemblyPictures& pictures,
                      ElementVariant variant, FEM_Base* problem, int element, std::string className);

    // The states the board shows and changes (the document's table), 1-based; the column is 1 for
    // the vector.
    virtual int State(int row, int column) const = 0;
    virtual void SetState(int row, int column, int value) = 0;
    // Every state above 2 lowered by 2.
    virtual void CommitStates() = 0;
    // The states as they were at construction.
    virtual void RestoreStates() = 0;
    // Half band width of the matrix (N for the vector: no band limits drawn).
    virtual int HalfBand() const { return N; }
    // The cells that can hold a state lie within this many diagonals of the main one.
    virtual int StoredBand() const { return N; }

    bool OnInitDialog() override;
    void OnDraw(CDrawContext& dc) override;
    void OnOkButton() override;
    void OnAuto() override;
    bool IsComplete() const override;
    void OnCancel() override;
    void OnLButtonDown(const QPoint& point) override;
    void OnLButtonUp(const QPoint& point) override;
    void OnMouseMove(const QPoint& point, Qt::MouseButtons buttons) override;
    void keyPressEvent(QKeyEvent* event) override;

    FEM_Base* pProblem;
    int nElement;
    int N;      // equations
    int n;      // nodes of the element (tiles per side)
    int nCols;  // tile columns: n for the matrix, 1 for the vector

private:
    // --- Geometry (integer arithmetic, products before divisions) --------------------------------
    void ComputeBoard();
    void ComputeMagnifier();
    // The global cell under a pixel (row, column), or false.
    bool CellAt(const QPoint& point, int& row, int& column) const;
    // Where the local picture is drawn (client pixels).
    QRect PictureRect() const;
    // The tile under a pixel of the local picture (row q, column p), or false.
    bool TileAt(const QPoint& point, int& q, int& p) const;
    int CellX(int j) const;  // left edge of column j (j = N + 1: right edge of the board)
    int CellY(int i) const;

    // --- Steps -----------------------------------------------------------------------------------
    int FirstEquation(int k) const;
    void Place(int q, int p);
    bool Step();
    void FinishLook();
    void Commit();
    void Drop(const QPoint& point);
    void Move(int dx, int dy);
    void MoveTo(int column, int row);
    void WriteLabels();
    void ToggleMagnifier();

    // --- Painting --------------------------------------------------------------------------------
    void DrawBoard(CDrawContext& dc);
    void DrawBlock(CDrawContext& dc);
    void DrawPicture(CDrawContext& dc);
    void DrawStaircase(CDrawContext& dc, int startColumn, int startRow, bool rightFirst);

    const AssemblyBoardShape& m_shape;
    AssemblyPictures m_pictures;
    std::string m_className;
    std::unique_ptr<CElemNodeInfoDlg> m_pNodeInfo;
    std::vector<int> m_equation;  // first equation of local node k at k - 1

    int bDragging = 0;
    int bMagnified = 0;
    int bFinished = 0;
    QRect m_rcBoard;                 // left L, top T; side S down (and across for the matrix)
    int L = 0, T = 0, S = 1, W = 1;  // W: width of the board (S for the matrix, the column's width)
    QRect m_rcMagnifier;
    int a = 1, b = 1;  // block column and row
    int p = 0, q = 0;  // picked entry: column p, row q
    int nMagWidth, nMagHeight;
    CIntMatrixHandle mTaken;
    CIntMatrixHandle mPlaced;

    CImageButton btnOk, btnCancel, btnHelp, btnAuto, btnNum;
    CImageButton btnPad[9];
};
