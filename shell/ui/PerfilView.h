#pragma once
// CPerfilView: the upper right pane of Quorl's main window. It draws the profile of the global system
// as the student builds it: the n x n grid of the global conductivity matrix K with the cells that
// hold a value filled in grey, the main diagonal as a black staircase and the limits of the stored
// band in red; in the element-load phase a single centred column for the global load vector F. A
// title above names what is shown. A transient problem shows nothing.
//
// Which cells are filled: once the flow says the system is solved, exactly the non-zero cells of the
// problem's K (which by then carries the prescribed temperatures); before that, the matrix cells the
// teaching dialogs marked 2 or 3 and the vector entries marked 2, from copies of the document's
// assembly state tables (element-stiffness and element-load phases) or condition state tables
// (boundary conditions and later).
//
// Geometry: with the drawing frame's rectangle L, T, R, B (W = R - L, H = B - T), cell (i, j) spans
// x from L + (j - 1) W / n to L + j W / n and y from T + (i - 1) H / n to T + i H / n, every division
// an integer one, so the grid lines fall on the same pixels as the cells.
#include <QImage>
#include <QRect>
#include <memory>

#include "core/Assembly.h"
#include "core/BandMatrix.h"
#include "core/Matrix.h"
#include "platform/qt/DrawContext.h"
#include "platform/qt/TemplateDialog.h"
#include "shell/model/StateTable.h"

class CViewDocument;
class CWindowSurface;
class FEM_Base;

class CPerfilView : public platform::TemplateDialog {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 255;
    static constexpr int kDrawFrameId = 487;
    static constexpr int kTitleId = 545;
    static constexpr COLORREF kGrey = RGB(127, 127, 127);
    static constexpr COLORREF kRed = RGB(255, 0, 0);

    explicit CPerfilView(QWidget* parent = nullptr);
    ~CPerfilView() override;

    // The document the view draws; not owned, null detaches.
    void SetDocument(CViewDocument* document) { m_pDocument = document; }

    // Stores the problem pointer (not owned); the document calls it after opening a problem.
    void SetProblem(FEM_Base* problem) { m_pProblem = problem; }
    // First update after a problem is attached: takes the document's problem, its size and band and
    // its assembly marks, then updates.
    void OnInitialUpdate();
    // Any later document change: title and mark copies follow the pick mode, then a repaint.
    void OnUpdate();

    // Draws the matrix or the vector profile into dc (what a paint draws).
    void OnDraw(CDrawContext& dc);

    int Dimension() const { return m_n; }
    int BandDiagonals() const { return m_m; }
    bool IsTransient() const { return m_bTransient != 0; }
    // How many times a paint has drawn the profile (a paint after no change shows the kept one).
    int ProfileDrawings() const { return m_nProfileDrawings; }
    // The copy of the document's marks that the view draws (taken at its last update).
    int MatrixMark(int i, int j) const { return m_MatrixMarks.Get(i, j); }

protected:
    void paintEvent(QPaintEvent* event) override;
    // A form view: Enter and Escape do not close the pane.
    void OnOK() override {}
    void OnCancel() override {}

private:
    struct Area {
        int L, T, R, B, W, H;
    };
    Area DrawArea() const;
    // What a paint draws: the kept picture of the profile, drawn again only after a change.
    void PaintProfile(CDrawContext& dc);
    void DrawProfile(CDrawContext& dc, const Area& a);
    void DrawMatrixProfile(CDrawContext& dc, const Area& a);
    void DrawCells(CDrawContext& dc, const Area& a);
    void DrawGrid(CDrawContext& dc, const Area& a);
    void DrawDiagonal(CDrawContext& dc, const Area& a);
    void DrawBandLimits(CDrawContext& dc, const Area& a);
    void DrawVectorProfile(CDrawContext& dc, const Area& a);

    DrawPen m_GreyPen{PS_SOLID, 0, kGrey};
    DrawPen m_BlackPen{PS_SOLID, 0, RGB(0, 0, 0)};
    DrawPen m_RedPen{PS_SOLID, 0, kRed};
    DrawBrush m_GreyBrush = DrawBrush::Solid(kGrey);

    CViewDocument* m_pDocument = nullptr;
    FEM_Base* m_pProblem = nullptr;
    int m_bTransient = 0;
    int m_n = 0;
    int m_m = 0;
    CStateTable m_MatrixMarks;
    CIntVectorHandle m_VectorMarks{1};
    // What the picture was last drawn from, besides the mark copies.
    struct Shown {
        FEM_Base* problem = nullptr;
        int transient = 0, n = 0, m = 0;
        bool vector = false, solved = false;
        bool operator==(const Shown&) const = default;
    };
    Shown m_shown;
    // The cells of K as shown, a cell that is zero but for the rounding of its terms as 0 (measured
    // once per problem, when first drawn solved).
    CShownSystem m_shownCells;
    const FEM_Base* m_pMeasured = nullptr;
    bool m_bPictureCurrent = false;
    // The drawing frame's picture (its rectangle with the right and bottom outline) and where it goes.
    QImage m_picture;
    QRect m_pictureArea;
    int m_nProfileDrawings = 0;
    std::unique_ptr<CWindowSurface> m_surface;
};
