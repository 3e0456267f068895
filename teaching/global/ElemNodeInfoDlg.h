#pragma once
// CElemNodeInfoDlg: the modeless companion "Información nodal" (template 239) of the two assembly
// dialogs. It draws the element twice, in global coordinates with the global node numbers and as
// its reference element with the local numbers (the element sketch kit), and a click on a node
// writes what the student needs to place an entry: the node's global number (433), its local number
// (438) and its first degree of freedom, (global - 1) nDofNode + 1 (486). A click on nothing beeps
// and clears the three texts.
//
// The pointer: the 3-node triangle maps it between the panes and marks the point of the other pane
// with a cross; the other types only read the pane under the pointer ("x: %.2f  y:%.2f" under the
// global pane, "a: %.2f  b:%.2f" under the local one) and empty the other read-out.
//
// The window is created hidden by its assembly dialog, shown by its "Num." button; Cancel, Escape
// and the close box only hide it, so the texts survive until the next click. The five classes
// differ only by their element type's row of the sketch kit.
#include <memory>

#include "shell/model/TeachingDialogs.h"
#include "shell/ui/ImageButton.h"
#include "teaching/common/ElementSketch.h"
#include "teaching/common/PaintedDialog.h"

class FEM_Base;

class CElemNodeInfoDlg : public PaintedDialog {
    Q_OBJECT
public:
    enum Id {
        kTemplateId = 239,
        kIdGlobalNumber = 433,
        kIdLocalNumber = 438,
        kIdDof = 486,
    };

    CElemNodeInfoDlg(FEM_Base* problem, int element, QWidget* parent = nullptr)
        : CElemNodeInfoDlg(problem, element, parent, PaneLink::Linked) {}
    ~CElemNodeInfoDlg() override;

    // The local number of the node shown, 0 when none.
    int SelectedNode() const { return nSelectedNode; }
    const ElementSketch& Sketch() const { return m_sketch; }

    // The node-information window of an element variant (the class of the assembly dialog's type).
    static std::unique_ptr<CElemNodeInfoDlg> Make(ElementVariant variant, FEM_Base* problem, int element,
                                                  QWidget* parent);

protected:
    CElemNodeInfoDlg(FEM_Base* problem, int element, QWidget* parent, PaneLink link);

    bool OnInitDialog() override;
    void OnDraw(CDrawContext& dc) override;
    void OnCancel() override;
    void OnLButtonDown(const QPoint& point) override;
    void OnMouseMove(const QPoint& point, Qt::MouseButtons buttons) override;

private:
    void ShowNode(const ElementPane& pane, const QPoint& point);

    FEM_Base* pProblem;
    int nElement;
    int nSelectedNode = 0;
    PaneLink m_link;
    ElementSketch m_sketch;
    bool m_bSketched = false;
    CImageButton btnCancel, btnHelp;
};

// The variants: the quadrilaterals and the 6-node triangle read only the pane under the pointer.
class CElemNodeInfoDlgTri6 : public CElemNodeInfoDlg {
public:
    CElemNodeInfoDlgTri6(FEM_Base* problem, int element, QWidget* parent = nullptr)
        : CElemNodeInfoDlg(problem, element, parent, PaneLink::OwnPaneOnly) {}
};
class CElemNodeInfoDlgQu4 : public CElemNodeInfoDlg {
public:
    CElemNodeInfoDlgQu4(FEM_Base* problem, int element, QWidget* parent = nullptr)
        : CElemNodeInfoDlg(problem, element, parent, PaneLink::OwnPaneOnly) {}
};
class CElemNodeInfoDlgQu8 : public CElemNodeInfoDlgQu4 {
public:
    using CElemNodeInfoDlgQu4::CElemNodeInfoDlgQu4;
};
class CElemNodeInfoDlgQu9 : public CElemNodeInfoDlgQu4 {
public:
    using CElemNodeInfoDlgQu4::CElemNodeInfoDlgQu4;
};
