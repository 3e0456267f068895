#pragma once
// CBoundaryCondDlg: the teaching dialog of the boundary-condition phase (template 243). For one node
// with prescribed temperatures it shows the global system K u = f as a grid of coloured cells and lets
// the student eliminate the node's prescribed equations: an elimination marks the whole row and column
// of the equation and its f entry with the colour of the value that the problem holds after the
// prescribed values were imposed (the problem was solved when it was opened; nothing is computed here).
//
// Example mode: each OK performs one automatic elimination, then shows the check mark, then accepts.
// Exercise mode: the student moves the cursor along the diagonal (buttons 301, 355, a click) and
// eliminates with the magnifier (329) or a double click; "Auto" does what is left.
//
// The dialog writes only the document's two boundary-state tables, with the codes below; an accepted
// run turns this run's codes 20/10 into 2/1, a cancelled one puts back the tables exactly as they were.
//
//   code 0  zero entry of the assembled system          (empty)
//        3  non-zero entry, not eliminated              grey RGB(127,127,127)
//       10  eliminated in this run, value now zero      green RGB(0,255,0)
//       20  eliminated in this run, value now non-zero  dark green RGB(0,128,0)
//        1  eliminated in an accepted run, zero         magenta RGB(255,0,255)
//        2  eliminated in an accepted run, non-zero     purple RGB(128,0,128)
//
// The automatic step searches from the cursor to n and then from 1 (once round), so every prescribed
// equation of the node is found wherever the student left the cursor, and no OK accepts before all of
// them are eliminated.
#include <memory>

#include "core/Matrix.h"
#include "shell/model/StateTable.h"
#include "shell/model/TeachingDialogs.h"
#include "shell/ui/ImageButton.h"
#include "teaching/common/TeachingDialogBase.h"
#include "teaching/global/GlobalSystemGrid.h"

class CBandMatrix;
class CNodeInfoDlg;
class FEM_Base;

class CBoundaryCondDlg : public TeachingDialogBase, public CTeachingDialog {
    Q_OBJECT
public:
    enum Id {
        kTemplateId = 243,
        kIdAuto = 9,
        kIdNodeInfo = 6,
        kIdUpLeft = 301,
        kIdMagnifier = 329,
        kIdDownRight = 355,
        kIdSquare = 450,
        kIdLabel = 452,
        kIdSpace = 459,
    };
    // Cell codes (see above).
    enum Code {
        kEmpty = 0,
        kAcceptedZero = 1,
        kAcceptedNonZero = 2,
        kAssembled = 3,
        kZero = 10,
        kNonZero = 20
    };

    // The assembled band matrix and load vector (the document's copies before imposition) are taken
    // and not used: the colours come from the problem's system after imposition.
    CBoundaryCondDlg(FEM_Base* problem, int node, CBandMatrix* assembledMatrix, CVector* assembledVector,
                     CStateTable* states, CIntVectorHandle* vectorStates, QWidget* parent = nullptr);
    ~CBoundaryCondDlg() override;

    // CTeachingDialog
    int DoModal() override { return TeachingDialogBase::DoModal(); }
    std::string ClassName() const override {
        return TeachingClassName(TeachingFamily::BoundaryCond, ElementVariant::Tri3);
    }
    // The node's 1-based position among the prescribed nodes (the first match), 0 when absent.
    int FindNodeEntry() override;

    // For the tests and the pictures.
    int CursorRow() const { return m_nCursorRow; }
    bool Finished() const { return m_bFinished != 0; }
    const GlobalSystemGrid& Grid() const { return m_grid; }
    CNodeInfoDlg* NodeInfo() const { return m_pNodeInfo.get(); }
    // Whether every prescribed equation of the node is eliminated (this run or an accepted one).
    bool AllEliminated() const;
    // Whether equation i is one of the node's prescribed equations and not eliminated yet.
    bool CanEliminate(int i) const;
    // Whether equation i was eliminated (its diagonal holds 10, 20, 1 or 2).
    bool IsEliminated(int i) const;

    // The mouse as the dialog gets it (client pixels).
    void OnLButtonDown(const QPoint& point) override;
    void OnLButtonDblClk(const QPoint& point) override;

protected:
    bool OnInitDialog() override;
    void OnDraw(CDrawContext& dc) override;
    void OnOkButton() override;
    void OnAuto() override;
    void OnCancel() override;
    // The activation rule of the element dialogs does not apply: OK and "Auto" keep what this dialog
    // set them to while a question is up.
    void OnActivate(bool) override {}
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnArrow00();
    void OnArrow1_1();
    void OnArrow_11();
    void OnNodeInfo();

    void SetupButtons();
    void Layout();
    void MoveCursor(int row);
    void UpdateLabel();
    void Eliminate(int i);
    bool AutoStep();
    void Commit();
    void Restore();
    void InvalidateCursor();
    // The node's prescribed equations ((node - 1) nDofNode + d for every d with code 1).
    std::vector<int> NodeEquations() const;

    int m_bFinished = 0;
    int bExample;
    GlobalSystemGrid m_grid;
    int m_nCursorColumn = 1;
    int m_nCursorRow = 1;
    int m_n;
    int m_nDofNode;
    PixelRect m_cursorRect;
    FEM_Base* m_pProblem;
    CStateTable* m_pStates;
    CStateTable m_savedStates;
    CIntVectorHandle* m_pVectorStates;
    CIntVectorHandle m_savedVectorStates;
    int m_nNode;
    int m_nM;
    std::vector<int> m_nodeEquations;  // NodeEquations(), taken once
    std::unique_ptr<CNodeInfoDlg> m_pNodeInfo;
    CImageButton m_ok, m_cancel, m_help, m_auto, m_nodeInfo, m_upLeft, m_magnifier, m_downRight;
};

// The creator that the global dialogs register for the boundary-condition family.
std::unique_ptr<CTeachingDialog> CreateBoundaryCondDlg(ElementVariant variant,
                                                       const TeachingDialogArgs& args);
