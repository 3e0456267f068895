#pragma once
// CPointFluxDlg: the point-flux load vector dialog (template 188, caption string 18 with the element
// number). The entry of a node in the element's load vector is the point flux applied there,
// f_i = P_i; the dialog shows the element in global and reference coordinates with a red zig-zag
// at every node that carries a flux, and a formula area with the node's global equation number or
// its value.
//
// Example mode: each OK press is a step: the next node carrying a flux (formula first, then its
// value), after the last the element vector viewer, then the check mark, then IDOK. Exercise mode:
// OK stays disabled until every node was clicked once (a click on no node beeps and clears the
// selection). The five element types are one class with a row each (PointFluxRow); the variant
// classes hand their row to it.
#include <string>
#include <vector>

#include "core/Matrix.h"
#include "shell/model/TeachingDialogs.h"
#include "teaching/common/ElementSketch.h"
#include "teaching/common/TeachingDialogBase.h"

class CTamberlexDoc;
class FEM_Base;

// What differs between the element types: the type whose sketch row is drawn (which names the class), and
// whether the pointer links both panes (triangles, read-outs "x/y" and "a/b" with crosses) or only
// reads the pane under it (quadrilaterals, "x: %.2f  y:%.2f" in both read-outs, no cross).
struct PointFluxRow {
    int nType;
    PaneLink link;
};

class CPointFluxDlg : public TeachingDialogBase, public CTeachingDialog {
    Q_OBJECT
public:
    enum Id {
        kTemplateId = 188,
        kIdTotal = 595,
        kIdFormulaPicture = 484,
        kIdFormulaArea = 489,
        kIdFormula = 373,
        kIdNodeText = 433,
    };
    static constexpr unsigned kHelpContext = 131217;

    // The document is not read: the element's node numbers and coordinates are the problem's own
    // tables, which the document's mConnectivity and mCoordinates only view.
    CPointFluxDlg(CTamberlexDoc*, FEM_Base* problem, int element, QWidget* parent = nullptr);
    ~CPointFluxDlg() override;

    int DoModal() override { return TemplateDialog::DoModal(); }
    std::string ClassName() const override;
    // Whether some entry of the element's point-flux table is not 0; needs no window.
    bool HasValues() override;

    // State, for the document's tests and the painting.
    int CurrentNode() const { return nCurrentNode; }
    bool IsFinished() const { return bFinished != 0; }
    bool IsClosing() const { return bClosing != 0; }
    bool AllVisited() const;
    // The texts the formula area shows now (one per degree of freedom; none without a node).
    std::vector<std::string> FormulaAreaTexts() const;
    // The picture the formula area shows now (192, 194 or 196).
    int FormulaAreaPicture() const;
    const ElementSketch& Sketch() const { return m_sketch; }
    // The element vector that "Total" shows: the point-flux table read node by node.
    CVector TotalVector() const;

    // The OK button's action: the next step, the check mark, or the end.
    void NextStep();

protected:
    CPointFluxDlg(const PointFluxRow& row, FEM_Base* problem, int element, QWidget* parent);

    bool OnInitDialog() override;
    void OnDraw(CDrawContext& dc) override;
    void OnMouseMove(const QPoint& point, Qt::MouseButtons buttons) override;
    void OnLButtonDown(const QPoint& point) override;
    void OnOkButton() override { NextStep(); }
    void OnAuto() override;
    bool IsComplete() const override { return AllVisited(); }

private:
    bool Advance();
    void OnTotal();
    void OnFormulaToggled();
    void Select(int node);
    bool VisitedTest();
    double Flux(int node, int dof) const;
    void DrawFluxSymbol(CDrawContext& dc, const QPoint& centre) const;
    void DrawFormulaArea(CDrawContext& dc);

    PointFluxRow m_row;
    FEM_Base* pProblem;
    int nElement;
    int n = 0;
    int nDofs = 1;
    ElementSketch m_sketch;
    bool m_bSketch = false;
    CViewport vpFormulaPicture;
    CViewport vpFormulaArea;
    QFont fontFormula;
    CMatrixHandle mPointFlux;
    std::vector<int> aVisited;
    int nCurrentNode = 0;
    int bClosing = 0;
    int bFinished = 0;
    int nToggle = 0;
    CImageButton btnAuto;
    CImageButton btnCancel;
    CImageButton btnHelp;
    CImageButton btnOk;
};

class CPointFluxDlgTri6 : public CPointFluxDlg {
    Q_OBJECT
public:
    CPointFluxDlgTri6(CTamberlexDoc*, FEM_Base* problem, int element, QWidget* parent = nullptr);
};

class CPointFluxDlgQu4 : public CPointFluxDlg {
    Q_OBJECT
public:
    CPointFluxDlgQu4(CTamberlexDoc*, FEM_Base* problem, int element, QWidget* parent = nullptr);

protected:
    using CPointFluxDlg::CPointFluxDlg;
};

class CPointFluxDlgQu8 : public CPointFluxDlgQu4 {
    Q_OBJECT
public:
    CPointFluxDlgQu8(CTamberlexDoc*, FEM_Base* problem, int element, QWidget* parent = nullptr);
};

class CPointFluxDlgQu9 : public CPointFluxDlgQu4 {
    Q_OBJECT
public:
    CPointFluxDlgQu9(CTamberlexDoc*, FEM_Base* problem, int element, QWidget* parent = nullptr);
};

// The creator that the element dialogs register for the point-flux family.
std::unique_ptr<CTeachingDialog> CreatePointFluxDlg(ElementVariant variant, const TeachingDialogArgs& args);
