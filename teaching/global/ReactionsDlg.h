#pragma once
// CReactionsDlg: the teaching dialog of the reactions phase (template 277) for one node with prescribed
// temperatures. It shows R = K* u - f* as four areas side by side: the reactions R, the assembled matrix
// K* and load vector f* (the document's copies taken before the prescribed values were imposed, so a
// prescribed node's row and column appear as assembled) and the solution u; grey where a value is not
// 0.0, a cell of K* that is zero but for the rounding of its terms counting as 0. The cell cursor of
// SystemViewDialog reads single numbers; "Fórmula" (373) shows the picture of the formula instead of the grid
// and then the pad and the mouse do nothing.
//
// Example mode: each OK frames in blue the row of the node's next degree of freedom whose reaction is
// not 0.0, then shows the check mark, then accepts. Exercise mode: a viewer; OK is disabled and the
// student leaves with Cancel. The dialog changes no data.
#include <memory>

#include "core/Assembly.h"
#include "core/Matrix.h"
#include "teaching/global/SystemViewDialog.h"

class CBandMatrix;
class CNodeInfoDlg;

class CReactionsDlg : public SystemViewDialog {
    Q_OBJECT
public:
    enum Id {
        kTemplateId = 277,
        kIdNodeInfo = 6,
        kIdFormula = 373,
        kIdColumnR = 459,
        kIdMatrix = 450,
        kIdColumnU = 453,
        kIdColumnF = 456,
        kIdLabel = 463,
        kIdRepaintArea = 621,
        kFormulaPicture = 278,
    };

    CReactionsDlg(FEM_Base* problem, int node, const CBandMatrix* KStar, const CVector* fStar,
                  const CVector* reactions, QWidget* parent = nullptr);
    ~CReactionsDlg() override;

    std::string ClassName() const override {
        return TeachingClassName(TeachingFamily::Reactions, ElementVariant::Tri3);
    }
    int FindNodeEntry() override;

    // For the tests and the pictures.
    int ReactionStep() const { return m_nReactionStep; }
    bool Finished() const { return m_bFinished != 0; }
    CNodeInfoDlg* NodeInfo() const { return m_pNodeInfo.get(); }
    // The blue frame of the current reaction's row (empty when none is shown).
    PixelRect MarkerRect() const;

protected:
    bool OnInitDialog() override;
    void OnDraw(CDrawContext& dc) override;
    void OnOkButton() override;
    std::string ValueText(int column, int row) const override;
    void UpdateLabel() override;
    bool MouseEnabled() const override;

private:
    void OnFormula();
    void OnNodeInfo();
    bool FormulaShown() const;
    // Whether equation k is one of the node's degrees of freedom with a reaction other than 0.0.
    bool IsShownReaction(int k) const;
    bool NextReaction();
    void DrawGrid(CDrawContext& dc);

    int bExample;
    int m_bFinished = 0;
    int m_nDofNode;
    int m_nNode;
    int m_nReactionStep = 0;
    const CBandMatrix* m_pKStar;
    const CVector* m_pFStar;
    const CVector* m_pReactions;
    // K* cells that are zero but for the rounding of their terms are shown (filled, printed) as 0.
    CShownSystem m_shown;
    std::unique_ptr<CNodeInfoDlg> m_pNodeInfo;
    CImageButton m_ok, m_cancel, m_help, m_nodeInfo;
};

std::unique_ptr<CTeachingDialog> CreateReactionsDlg(ElementVariant variant, const TeachingDialogArgs& args);
