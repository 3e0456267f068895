#pragma once
// CJacobianDlg: the determinant of the Jacobian at the caller's Gauss point (template 162,
// "Determinante del jacobiano"), opened by "J" of the conductivity, convection and heat-generation
// dialogs. Formula first: picture 167 (det J(e) as the sum over the nodes of the 2 x 2 array of
// dNi/dξ·xi, dNi/dξ·yi over dNi/dη·xi, dNi/dη·yi). The numbers, on the drawing rectangle (L, T, W, H):
// "%5.5f =" of det J at (L, T + (H - 20)/2); columns c = W/(n+1), rows r = (H - 20)/n; the bars of
// the determinant at x = c and x = (n+1) c from the client's left edge; J(i, j) written "%5.5f" at
// (L + 10 + i c, T + r/2 - 5 + (j-1) r): the first index runs across, the second down.
#include "core/Matrix.h"
#include "core/draw/Viewport.h"
#include "teaching/common/FormulaFirstDlg.h"

class FEM_Base;

class CJacobianDlg : public CFormulaFirstDlg {
    Q_OBJECT
public:
    enum Id { kTemplateId = 162, kIdDrawing = 479, kFormulaPicture = 167 };

    CJacobianDlg(FEM_Base* problem, int element, const CMatrixHandle& J, QWidget* parent = nullptr);
    ~CJacobianDlg() override;

protected:
    bool OnInitDialog() override;
    void OnDraw(CDrawContext& dc) override;
    void ShowView(bool formula) override;

private:
    void DrawValues(CDrawContext& dc);

    FEM_Base* pProblem;
    int nElement;
    CMatrixHandle mJ;
    CViewport vpDrawing;
};
