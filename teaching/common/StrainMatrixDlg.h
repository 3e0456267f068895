#pragma once
// CStrainMatrixDlg: the derivative matrix B of one node at a Gauss point (template 178, "Matriz de
// deformaciones"), opened by "Bi" and "Bj" of the conductivity dialog and "Bi2" of the gradient and
// flux dialogs. Two panes, formula first:
// - upper (479, " Matriz de deformaciones (B) "): picture 183, B_i^T = [∂N_i/∂x ∂N_i/∂y], with the
//   transposed flag, else 174, B_i as a column; the numbers: B_i (column i of the x/y derivatives)
//   with two decimals on the brackets, entry (k, l) centred on L + l W/(C+1), top T + k H/(R+1) - 10;
// - lower (481, " Componentes de la matriz "): picture 170, [∂N/∂x ; ∂N/∂y] = [J(e)]^-1
//   [∂N/∂ξ ; ∂N/∂η]; the numbers on picture 181: ∂N_i/∂x and ∂N_i/∂y, J^-1, ∂N_i/∂ξ and ∂N_i/∂η in
//   the picture's three slot groups.
// The node number is written as the subscript of B and of every N, "T" as the superscript of B_i^T.
#include "core/Matrix.h"
#include "core/draw/Viewport.h"
#include "teaching/common/FormulaFirstDlg.h"

class FEM_Base;

class CStrainMatrixDlg : public CFormulaFirstDlg {
    Q_OBJECT
public:
    enum Id {
        kTemplateId = 178,
        kIdUpper = 479,
        kIdLower = 481,
        kColumnPicture = 174,
        kRowPicture = 183,
        kTransformPicture = 170,
        kGroupsPicture = 181,
    };

    // node: local node i (1-based); transposed: 1 shows B_i^T as a row, 0 B_i as a column.
    CStrainMatrixDlg(FEM_Base* problem, int element, int gaussPoint, int node, int transposed,
                     QWidget* parent = nullptr);
    ~CStrainMatrixDlg() override;

    const CMatrixHandle& LocalDerivatives() const { return mLocal; }
    int Node() const { return nNode; }
    int GaussPoint() const { return nGaussPoint; }
    bool Transposed() const { return bTransposed != 0; }

protected:
    bool OnInitDialog() override;
    void OnDraw(CDrawContext& dc) override;
    void ShowView(bool formula) override;

private:
    void DrawUpperFormula(CDrawContext& dc);
    void DrawUpperValues(CDrawContext& dc);
    void DrawLowerFormula(CDrawContext& dc);
    void DrawLowerValues(CDrawContext& dc);
    // Writes text centred in slot k of a picture drawn by viewport.
    void WriteInSlot(CDrawContext& dc, const CViewport& viewport, int pictureId, size_t k,
                     const std::string& text);

    CMatrixHandle mJinv;
    CMatrixHandle mLocal;
    CMatrixHandle mGlobal;
    FEM_Base* pProblem;
    int nElement;
    int nNode;
    int nGaussPoint;
    int bTransposed;
    CViewport vpUpper;
    CViewport vpLower;
};
