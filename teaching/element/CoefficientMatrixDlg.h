#pragma once
// CCoefficientMatrixDlg: the family base of the element-matrix teaching dialogs (the conductivity
// matrix, template 124, and the convection/radiation matrix, template 369). Everything the two
// share is written here once:
//
// - the coefficient grid (control 489): n x n cells copied from the type's three pictures
//   (pending, done, current), drawn from the walk's state at every paint, hit with the drawn cell
//   size (CoefficientGrid);
// - the walk (CoefficientWalk): example mode steps with OK, exercise mode picks nodes and Gauss
//   points in the panes, cells in the grid and points in the list 498;
// - the element panes (global 479, local 481) with their read-outs 292 and 334, crosses and, for
//   the 3-node triangle, the 3-D shape-function pane (484) with its probe; the other types show the
//   picture of N_k centred in a sunken frame;
// - the term buttons with their captions, "Auto", "Total" (the element-matrix viewer) and the OK
//   button's looks: next step (579) in example mode, then the closing look (596 "Ensam." or 555
//   "Conv.").
//
// A family gives its Gauss points (the list's entries and their grid positions), its term list, its
// matrix and pictures through CoefficientMatrixSetup, and opens its own explanations (OpenTerm).
// The variants of a family are rows of its table: each variant class hands its row over.
#include <QImage>
#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/Matrix.h"
#include "core/Point4.h"
#include "core/draw/Viewport.h"
#include "shell/model/TeachingDialogs.h"
#include "shell/ui/ImageButton.h"
#include "teaching/common/ElementSketch.h"
#include "teaching/common/TeachingDialogBase.h"
#include "teaching/element/CoefficientWalk.h"

class FEM_Base;

// What a family hands the base once its element is known.
struct CoefficientMatrixSetup {
    std::string className;                          // "CElemStiffnessDlgQu4"
    unsigned captionText = 0;                       // window title with "%1" for the element number
    std::span<const std::array<int, 2>> gaussGrid;  // (p, q) of list entry k at k - 1
    std::vector<std::string> gaussTexts;            // the list's entries
    std::span<const CoefficientTerm> terms;         // explanations of one coefficient, walk order
    CMatrixHandle matrix;                           // what "Total" shows
    int formulaPicture = 0;                         // 491
    int termPicture = 0;                            // 494
    // The button of the third factor: D (314) in the conductivity dialog, α (353) in the
    // convection dialog.
    int thirdButtonId = 314;
    // Pictures of the term buttons Kij, Bi, D (or α), Bj, J, W, W2.
    std::array<int, 7> termBitmaps{470, 516, 430, 516, 519, 521, 521};
    bool gridIndices = false;  // quadrilaterals: "pq" captions and the second W
    bool convection = false;   // OK's closing look is "Conv." rather than "Ensam."
    bool probe = false;        // the 3-node triangle's live 3-D shape pane
    bool transposedBi = true;  // "Bi" reads B_i^T ("T" above); N_i has none
};

class CCoefficientMatrixDlg : public TeachingDialogBase,
                              public CTeachingDialog,
                              protected CoefficientWalkHost {
    Q_OBJECT
public:
    enum Id {
        kIdTotal = 595,
        kIdShapePane = 484,
        kIdGrid = 489,
        kIdShapeLabel = 340,
        kIdGaussList = 498,
        kIdFormulaPicture = 491,
        kIdTermPicture = 494,
        kIdKij = 346,
        kIdBi = 307,
        kIdD = 314,
        kIdAlpha = 353,
        kIdBj = 319,
        kIdJ = 327,
        kIdW = 233,
        kIdW2 = 240,
    };

    ~CCoefficientMatrixDlg() override;

    int DoModal() override { return TeachingDialogBase::DoModal(); }
    std::string ClassName() const override { return m_setup.className; }

    // --- State, for the document's questions and for tests --------------------------------------
    const CoefficientWalk& Walk() const { return *m_walk; }
    const ElementSketch& Sketch() const { return m_sketch; }
    const CoefficientGrid& Grid() const { return m_grid; }
    const CMatrixHandle& Matrix() const { return m_setup.matrix; }
    // The pixel of a point of the global or local pane, and the middle of grid cell (i, j).
    QPoint GlobalPixel(const CPoint4& p) const { return m_sketch.globalPane.Pixel(p); }
    QPoint LocalPixel(const CPoint4& p) const { return m_sketch.localPane.Pixel(p); }
    QPoint CellCentre(int i, int j) const;
    // The probe of the 3-D pane: the local point under the pointer, when one is shown.
    bool HasProbe() const { return m_bHasProbe; }
    CPoint4 Probe() const { return ptProbe; }
    // The pane's picture of the shape function of node k (for the 3-node triangle: 0).
    int ShapePicture(int k) const;

protected:
    // Builds the element's sketch; the family then calls Setup with what the element gave it.
    CCoefficientMatrixDlg(const platform::DialogTemplate& dialogTemplate, const TeachingCommands& commands,
                          FEM_Base* problem, int element, QWidget* parent);
    void Setup(CoefficientMatrixSetup setup);
    bool ElementBuilt() const { return m_sketch.row != nullptr; }
    // What a family adjusts after Setup: cells that need no work, the walk's pairs per point, the
    // Gauss marks of the panes.
    CoefficientWalk& MutableWalk() { return *m_walk; }
    ElementSketch& MutableSketch() { return m_sketch; }
    int Nodes() const { return m_sketch.row ? m_sketch.row->table.nNodes : 0; }

    bool OnInitDialog() override;
    void OnDraw(CDrawContext& dc) override;
    // What a family draws over the global pane (the convection sides). Default: nothing.
    virtual void DrawGlobalExtras(CDrawContext& dc) { (void)dc; }
    void OnMouseMove(const QPoint& point, Qt::MouseButtons buttons) override;
    void OnLButtonDown(const QPoint& point) override;
    void OnOkButton() override;
    void OnAuto() override;
    bool IsComplete() const override;

    // CoefficientWalkHost: the tip and the viewer are the same for every family.
    void ShowSinglePointTip() override;
    void OpenTotal() override;

    FEM_Base* pProblem;
    int nElement;

private:
    void OnTotal();
    void OnGaussPointChange();
    // The state's look: captions and enabling of the term buttons, static 340, the list, "Total"
    // and OK; then a repaint.
    void Refresh();
    void SetTermCaptions();
    void ShowClosingLook();
    void DrawShapePane(CDrawContext& dc);
    void DrawShape3D(CDrawContext& dc, int k);
    void DrawShapePicture(CDrawContext& dc, int k);
    void DrawProbe(CDrawContext& dc);
    void DrawAllCells(CDrawContext& dc);
    QPoint ShapePixel(double a, double b, double height) const;
    bool HitPane(const ElementPane& pane, const QPoint& point);

    CoefficientMatrixSetup m_setup;
    std::unique_ptr<CoefficientWalk> m_walk;
    ElementSketch m_sketch;
    CoefficientGrid m_grid;
    std::array<QImage, 3> m_gridPictures;  // pending, done, current
    CViewport vpShape;
    CPoint4 ptProbe;
    bool m_bHasProbe = false;
    PixelRect m_rcShape;
    CImageButton btnOk, btnCancel, btnHelp, btnAuto;
    CImageButton btnKij, btnBi, btnD, btnBj, btnJ, btnW, btnW2;
    CPictureButton picFormula, picTerms;
};

// The controls of the two dialogs' templates, 370 x 223 units: template 124 (B_i^T D B_j |J| W W)
// and template 369 (N_i N_j α |J| W W: narrower N buttons, α as 353).
std::span<const platform::ControlTemplate> CoefficientMatrixControls();
std::span<const platform::ControlTemplate> ConvectionMatrixControls();
inline constexpr int kCoefficientMatrixWidth = 370;
inline constexpr int kCoefficientMatrixHeight = 223;

// Values of a triangle's linear shape function N_k (k = 1..3) at the local point (a, b): 1 - a - b,
// a, b inside the reference triangle, -1 outside it or for another k.
double Tri3ShapeValue(int k, double a, double b);
