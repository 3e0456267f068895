/*
 * Shows the derivatives of one node's shape function at one Gauss point in two panes, either as
 * formulas with the node number filled in or as numbers. The constructor keeps the inverse
 * Jacobian and the global and local derivatives, so painting evaluates nothing on the element.
 * OnInitDialog ties a viewport to each frame, and OnDraw then chooses formulas or numbers for both
 * panes at every repaint. Both views of a pane go through the same viewport, so a setting changed
 * for one view must be put back for the other.
 */
#include "teaching/common/StrainMatrixDlg.h"

#include "core/Element.h"
#include "core/FemBase.h"
#include "platform/MessageBox.h"
#include "platform/qt/HelpContexts.h"
#include "teaching/common/DetailPictures.h"
#include "teaching/common/TeachingTexts.h"

namespace {

using platform::ControlKind;

// The two black frames are hidden: they mark the rectangles that the viewports attach to and that
// the drawing code measures.
constexpr platform::ControlTemplate kControls[] = {
    {platform::IDOK, ControlKind::PushButton, "Aceptar", 166, 7, 50, 14, platform::kDefault},
    {platform::kIdHelp, ControlKind::PushButton, "Ayuda", 166, 25, 50, 14},
    {platform::kIdStatic, ControlKind::Text, " Matriz de deformaciones (B) ", 7, 2, 120, 9},
    {CStrainMatrixDlg::kIdUpper, ControlKind::BlackFrame, "", 8, 14, 147, 78, platform::kHidden},
    {CFormulaFirstDlg::kIdFormula, ControlKind::CheckBox, "Fórmula", 167, 89, 50, 10},
    {platform::kIdStatic, ControlKind::Text, " Componentes de la matriz ", 7, 99, 120, 9},
    {CStrainMatrixDlg::kIdLower, ControlKind::BlackFrame, "", 8, 112, 205, 78, platform::kHidden},
};
constexpr platform::DialogTemplate kTemplate{CStrainMatrixDlg::kTemplateId, "Matriz de deformaciones", 224,
                                             196, kControls};
const platform::HelpContext kTemplateHelp{platform::HelpProgram::Quorl, kTemplate};

}  // namespace

CStrainMatrixDlg::CStrainMatrixDlg(FEM_Base* problem, int element, int gaussPoint, int node, int transposed,
                                   QWidget* parent)
    : CFormulaFirstDlg(kTemplate, parent),
      pProblem(problem),
      nElement(element),
      nNode(node),
      nGaussPoint(gaussPoint),
      bTransposed(transposed) {
    FEM_Element* E = problem ? problem->Element(element) : nullptr;
    if (!E)
        return;
    // Each result is copied at once: the element's work objects change with the next evaluation.
    if (const CMatrixHandle* J = E->Jacobian(gaussPoint))
        mJinv = J->Inverse();
    if (const CMatrixHandle* B = E->GaussDerivatives(nullptr, gaussPoint))
        mGlobal = *B;
    // The local derivatives are taken at the Gauss point's coordinates in the reference element,
    // not at its position in the mesh.
    const CPoint4 local = E->GaussPoint(gaussPoint);
    if (const CMatrixHandle* dN = E->LocalDerivatives(local.x, local.y))
        mLocal = *dN;
}

CStrainMatrixDlg::~CStrainMatrixDlg() = default;

bool CStrainMatrixDlg::OnInitDialog() {
    CFormulaFirstDlg::OnInitDialog();
    // Widening comes before the viewports attach, so that they are tied to frames already fitted
    // to the transform picture.
    WidenForPicture(kTransformPicture, kIdLower, {kIdUpper, kIdLower});
    for (CViewport* vp : {&vpUpper, &vpLower}) {
        vp->m_bCentreBitmap = true;
        vp->m_bAndBitmap = true;
    }
    vpUpper.Attach(DrawWindow(), kIdUpper);
    vpLower.Attach(DrawWindow(), kIdLower);
    OpenOnFormula();
    return true;
}

// The argument is not needed: OnDraw asks FormulaShown itself, so marking both frames for
// repainting is enough to switch the view.
void CStrainMatrixDlg::ShowView(bool) {
    Invalidate(FromQRect(DlgItemRect(kIdUpper)));
    Invalidate(FromQRect(DlgItemRect(kIdLower)));
}

void CStrainMatrixDlg::OnDraw(CDrawContext& dc) {
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    if (FormulaShown()) {
        DrawUpperFormula(dc);
        DrawLowerFormula(dc);
    } else {
        DrawUpperValues(dc);
        DrawLowerValues(dc);
    }
    dc.SetBkMode(oldMode);
}

void CStrainMatrixDlg::WriteInSlot(CDrawContext& dc, const CViewport& viewport, int pictureId, size_t k,
                                   const std::string& text) {
    // A slot index past the picture's list writes nothing, so a picture with fewer slots loses
    // labels without an error.
    const std::vector<QRect> slotBoxes = teaching::PictureSlots(pictureId);
    if (k >= slotBoxes.size())
        return;
    // Slots are stored relative to the picture, so the picture's origin in the pane is added: a
    // slot starting at x = 40 in a picture placed at x = 12 is written from x = 52.
    PixelRect box = FromQRect(slotBoxes[k].translated(viewport.BitmapOrigin(pictureId)));
    dc.DrawText(text, box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
}

void CStrainMatrixDlg::DrawUpperFormula(CDrawContext& dc) {
    const int picture = bTransposed ? kRowPicture : kColumnPicture;
    vpUpper.DrawBitmap(dc, picture, 0, 0);
    const std::string node = teaching::FormatInt("%d", nNode);
    // 183: B's subscript and superscript, then the two N; 174: B's subscript, then the two N.
    size_t slot = 0;
    WriteInSlot(dc, vpUpper, picture, slot++, node);
    // Only the row picture has a slot for the T, so the two N take slots 2 and 3 there, but slots
    // 1 and 2 in the column picture.
    if (bTransposed)
        WriteInSlot(dc, vpUpper, picture, slot++, "T");
    WriteInSlot(dc, vpUpper, picture, slot++, node);
    WriteInSlot(dc, vpUpper, picture, slot++, node);
}

void CStrainMatrixDlg::DrawUpperValues(CDrawContext& dc) {
    vpUpper.m_bCentreBitmap = false;  // the brackets fill the pane, as in every block of numbers
    vpUpper.DrawBitmap(dc, teaching::kBracketsPictureId, 0, 0);
    // Put back at once, because DrawUpperFormula draws through this viewport and relies on
    // centring.
    vpUpper.m_bCentreBitmap = true;
    const QRect pane = DlgItemRect(kIdUpper);
    const int L = pane.left(), T = pane.top(), W = pane.width(), H = pane.height();
    const int R = bTransposed ? 1 : 2;
    const int C = bTransposed ? 2 : 1;
    const unsigned oldAlign = dc.SetTextAlign(TA_CENTER | TA_TOP);
    for (int k = 1; k <= R; ++k)
        for (int l = 1; l <= C; ++l) {
            const int component = bTransposed ? l : k;  // row 1 d/dx, row 2 d/dy of the node's column
            // The x given is the text's centre and the y its top, hence the lift of 10 pixels. A
            // column in a pane 300 wide and 160 high has both entries at L + 150, with tops at T +
            // 43 and T + 96.
            dc.TextOut(L + l * W / (C + 1), T + k * H / (R + 1) - 10,
                       teaching::FormatReal("%.2f", mGlobal(component, nNode)));
        }
    dc.SetTextAlign(oldAlign);
}

void CStrainMatrixDlg::DrawLowerFormula(CDrawContext& dc) {
    vpLower.DrawBitmap(dc, kTransformPicture, 0, 0);
    const std::string node = teaching::FormatInt("%d", nNode);
    for (size_t k = 0; k < 4; ++k) WriteInSlot(dc, vpLower, kTransformPicture, k, node);
}

void CStrainMatrixDlg::DrawLowerValues(CDrawContext& dc) {
    vpLower.DrawBitmap(dc, kGroupsPicture, 0, 0);
    const QPoint origin = vpLower.BitmapOrigin(kGroupsPicture);
    const int n = pProblem ? pProblem->nDim : 2;
    // The band is shared evenly among the n rows. Multiplying before dividing loses no pixels at
    // the end: a band of 61 with n = 2 gives rows 0 to 30 and 30 to 61.
    const int band = teaching::k181BandBottom - teaching::k181BandTop;
    auto write = [&](int left, int right, int row, double value) {
        PixelRect slot{origin.x() + left, origin.y() + teaching::k181BandTop + (row - 1) * band / n,
                       origin.x() + right, origin.y() + teaching::k181BandTop + row * band / n};
        dc.DrawText(teaching::FormatReal("%.2f", value), slot, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    };
    const auto& leftGroup = teaching::k181LeftGroup;
    const auto& middle = teaching::k181MiddleGroup;
    const auto& rightGroup = teaching::k181RightGroup;
    const int middleWidth = middle[1] - middle[0];
    // Each row reads as one line of the product: the global derivative k equals row k of the
    // inverse Jacobian times the node's column of local derivatives.
    for (int k = 1; k <= n; ++k) {
        write(leftGroup[0], leftGroup[1], k, mGlobal(k, nNode));
        for (int l = 1; l <= n; ++l)
            write(middle[0] + (l - 1) * middleWidth / n, middle[0] + l * middleWidth / n, k, mJinv(k, l));
        write(rightGroup[0], rightGroup[1], k, mLocal(k, nNode));
    }
}
