#pragma once
// CNodalTermDlg: the one implementation behind the element flux vector dialog (CFluxVectorDlg,
// template 258) and the element gradient vector dialog (CStrainVectorDlg, template 272), after the
// global system has been solved. At Gauss point p both show a sum of nodal terms,
//     fluxes     (q)_p = Σ_{i=1}^{n} (D B_i)_p φ_i     (taken as written, no change of sign)
//     gradients  (ε)_p = Σ_{i=1}^{n} (B_i)_p a_i
// with B_i = GradientMatrix(e, i, p) (the column of node i), D = SetMaterial(material of e) and
// φ_i = a_i the solved value of node i. The dialog draws the element in both panes (element sketch
// kit), the formula (pane 484) and the term of the selected node and Gauss point (pane 489: the node
// index in boxes A and B, the Gauss index in box C), and opens the term's detail dialogs: "D" the
// constitutive matrix (fluxes), "Bi2" the column B_i, "A" the nodal value, "S"/"E" the sum with the
// selected node's term as partial.
//
// Example mode walks every node at every Gauss point (per node the detail dialogs in turn, then one
// press moves on; after the last node of the last point the check mark, then IDOK). Exercise mode:
// the student picks nodes and Gauss points in the panes or the lists; OK only when every (node,
// point) pair was shown. "Auto" ends with IDOK at once in both modes.
//
// The two families differ by a NodalTermFamily row (the term, the pictures, texts, help context);
// the element types by their sketch-kit row (reference nodes, Gauss lists and grid positions).
#include <array>
#include <string>

#include "core/Matrix.h"
#include "shell/model/TeachingDialogs.h"
#include "shell/ui/ImageButton.h"
#include "teaching/common/ElementSketch.h"
#include "teaching/common/TeachingDialogBase.h"

class FEM_Base;
class FEM_Element;

struct NodalTermFamily {
    const platform::DialogTemplate* dialogTemplate;
    TeachingFamily family;
    bool constitutive;                   // the term holds D (fluxes): "D" button and its explanation
    unsigned caption;                    // "... - Elemento %1"
    unsigned sumTitle;                   // title of the sum's matrix display
    unsigned cancelQuestion;             // example mode
    unsigned helpContext;                // Enter on "Ayuda"
    int sumButton;                       // "S" 322 or "E" 497
    int sumBitmap;                       // 533 (q) or 536 (ε)
    int sumFormula;                      // 265 or 267: the vector between brackets
    std::array<int, 3> termPictures;     // first, middle, last node
    std::array<int, 2> formulaPictures;  // triangles, quadrilaterals
};

class CNodalTermDlg : public TeachingDialogBase, public CTeachingDialog {
    Q_OBJECT
public:
    enum Id {
        kIdFormulaPane = 484,
        kIdTermPane = 489,
        kIdNodeList = 492,
        kIdGaussList = 495,
        kIdBi = 307,
        kIdA = 302,
        kIdD = 314,
    };

    ~CNodalTermDlg() override;

    int DoModal() override { return TeachingDialogBase::DoModal(); }
    std::string ClassName() const override { return m_className; }

    // --- What tests read --------------------------------------------------------------------------
    int SelectedNode() const { return nSelNode; }
    // The current Gauss point number, and its grid position (j 0 for triangles).
    int GaussPoint() const;
    std::array<int, 2> GaussGrid() const { return {nGaussI, nGaussJ}; }
    bool IsRecorded(int node, int gaussPoint) const;
    bool AllTermsRecorded() const;
    bool Finished() const { return bFinished != 0; }
    // The term of node i at the current Gauss point, and the sum over the nodes as shown (a component
    // that is zero but for the rounding of its terms as 0).
    CVector NodeTerm(int i) const;
    CVector TermSum() const;
    const CMatrixHandle& ConstitutiveMatrix() const { return mD; }
    // The nodal value of node i (each degree of freedom).
    CVector NodalValue(int i) const;
    // The texts of the term pane's boxes A, B, C and the sum button's caption.
    std::array<std::string, 3> TermIndexTexts() const;
    std::string SumCaption() const;
    const ElementSketch& Sketch() const { return m_sketch; }

protected:
    CNodalTermDlg(const NodalTermFamily& family, ElementVariant variant, FEM_Base* problem, int element);

    bool OnInitDialog() override;
    void OnDraw(CDrawContext& dc) override;
    void OnOkButton() override;
    void OnAuto() override;
    bool IsComplete() const override { return AllTermsRecorded(); }
    void OnLButtonDown(const QPoint& point) override;
    void OnMouseMove(const QPoint& point, Qt::MouseButtons buttons) override;

private:
    // Adds to magnitude, per component, the magnitudes of the products that node i's term adds up.
    void AddTermMagnitudes(int i, CVector& magnitude) const;
    bool Quadrilateral() const;
    bool SelectGaussPoint(int g);
    void Refresh();
    bool AllTermsDone();
    bool Advance();
    void OpenSubStep(int step);
    void FillLists();
    void OnNodeListChange();
    void OnGaussListChange();
    void DrawFormulaPane(CDrawContext& dc);
    void DrawTermPane(CDrawContext& dc);

    void OnShowD();
    void OnShowBi();
    void OnShowA();
    void OnShowSum();

    const NodalTermFamily& m_family;
    std::string m_className;
    FEM_Base* pProblem;
    int nElement;
    FEM_Element* pElement;
    ElementSketch m_sketch;
    bool m_bSketched = false;
    CMatrixHandle mD;
    CIntMatrixHandle mDone;
    int nElemNodes = 1;
    int nElemGauss = 1;
    int nSelNode = 1;
    int nGaussI = 1;
    int nGaussJ = 1;
    int nStepGauss = 1;
    int nSubStep = 0;
    int bFinished = 0;
    int bFirstStep = 1;

    CImageButton btnOk, btnCancel, btnHelp, btnAuto, btnSum, btnD, btnBi, btnA;
};
