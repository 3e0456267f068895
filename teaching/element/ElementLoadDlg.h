#pragma once
// CElementLoadDlg: the one implementation of the element load-vector dialogs that explain an element
// vector term by term at the Gauss points (the heat-generation dialog and the side-load dialog).
// What it holds:
//
// - the element's panes (the teaching kit's global and local panes) and a shape-function pane;
// - the vector pane 489: a column of n cells copied from the type's pictures (pending, done,
//   current, inactive), cell height = picture height / n with the type's own picture, so that drawn
//   and clicked rows agree; visiting an entry marks its cell done; all active entries visited
//   enables "Total" (595) and OK;
// - the factor buttons of the formula row, opened by the family member (OpenFactor) and captioned by
//   it (FactorCaptions);
// - the walk of example mode: for each Gauss point of the walk in list order, each active node in
//   element-local order: one press selects the node, then one press per factor of the member's walk
//   order; after the last node of the last point the element-vector viewer, then the check mark 540,
//   then IDOK. Exercise mode: clicks select nodes, Gauss points and vector rows; OK stays disabled
//   until every active entry was visited; "Auto" visits them all.
//
// A member differs by its geometry (the points of its walk and their list texts), its node set
// (which entries are active), its factors and its vector. Gauss points are 1-based; 0 is "none",
// which SelectGaussPoint refuses (the factor buttons then stay disabled).
#include <QFont>
#include <span>
#include <string>
#include <vector>

#include "core/Matrix.h"
#include "shell/model/TeachingDialogs.h"
#include "shell/ui/ImageButton.h"
#include "teaching/common/ElementSketch.h"
#include "teaching/common/TeachingDialogBase.h"

class CTamberlexDoc;
class FEM_Base;
class FEM_Element;

// A factor button of the formula row: its control id and picture; align left for "Fi".
struct LoadFactorButton {
    int id;
    int bitmapId;
    bool alignLeft = false;
};

class CElementLoadDlg : public TeachingDialogBase, public CTeachingDialog {
    Q_OBJECT
public:
    enum Id {
        kIdTotal = 595,
        kIdShapePane = 484,
        kIdVectorPane = 489,
        kIdGaussList = 498,
        kIdShapeName = 340,
        kIdFormulaPicture = 491,
        kIdTermsPicture = 494,
        kIdFi = 437,
    };

    ~CElementLoadDlg() override;

    int DoModal() override { return TemplateDialog::DoModal(); }
    std::string ClassName() const override { return m_className; }

    // The state of the walk and the selection.
    int SelectedNode() const { return nSelNode; }
    int GaussPoint() const { return nGaussPoint; }
    int NodeCount() const { return nElemNodes; }
    bool IsDone(int node) const;
    bool AllDone() const;
    // The factor explanations opened so far, in order ("Nip(1)", "ro", "W(1)", "Fi" ...).
    const std::vector<std::string>& FactorLog() const { return m_log; }
    const ElementSketch& Sketch() const { return m_sketch; }
    // The sketch row of the element type drawn.
    const ElementSketchRow* Row() const { return m_row; }
    // The rectangle of vector cell i in client pixels.
    PixelRect VectorCell(int i) const;
    // The picture id cell i is drawn from now.
    int VectorCellPicture(int i) const;

    // OK's action: the next step of the walk, the check mark, or the end.
    void StepOrClose();
    // Makes Gauss point p of the walk current; false (nothing changes, factor buttons disabled) for
    // p outside 1..PointCount().
    bool SelectGaussPoint(int p);
    // Selects entry i (0 clears the selection); an inactive entry clears it too.
    void SelectNode(int i);

protected:
    CElementLoadDlg(const platform::DialogTemplate& dialogTemplate, const TeachingCommands& commands,
                    TeachingFamily family, int variantType, FEM_Base* problem, int element, QWidget* parent);

    // --- What the family members give ------------------------------------------------------------
    // Gauss points of the walk, the list's texts, and the grid position (i, j) of point p.
    virtual int PointCount() const = 0;
    virtual std::string PointText(int p) const = 0;
    virtual std::pair<int, int> PointGrid(int p) const { return {p, 0}; }
    // Whether entry i takes part (the side-load dialog leaves the nodes off its side out).
    virtual bool IsActiveNode(int i) const {
        (void)i;
        return true;
    }
    // The factor buttons, and the order in which the walk opens them (ids).
    virtual std::span<const LoadFactorButton> FactorButtons() const = 0;
    virtual std::vector<int> WalkFactors() const = 0;
    // Opens the explanation of a factor for the selected node at the current point.
    virtual void OpenFactor(int id) = 0;
    // Lower and upper captions of a factor button (enabled or not).
    virtual void FactorCaptions(int id, bool enabled, std::string& lower, std::string& upper) const = 0;
    // The element vector of "Total".
    virtual CVector TotalVector() const = 0;
    // The caption of the dialog and the picture of the local pane.
    virtual std::string Caption() const = 0;
    // Drawing that differs: the shape pane, and what the global pane adds to the sketch.
    virtual void DrawShapePane(CDrawContext& dc) = 0;
    virtual void DrawGlobalExtras(CDrawContext& dc) { (void)dc; }
    // The pointer moved over the panes (local point known, or none): the shape pane's probe.
    virtual void OnProbe(const CPoint4* local) { (void)local; }
    // The pane link of the pointer and the local read-out's format: triangles link both panes.
    virtual PaneLink Link() const;
    // The point or the selection changed: members refresh what they show.
    virtual void OnSelectionChanged() {}
    // Exercise-mode OK before every entry was visited: false keeps OK disabled until then; true lets
    // OK through to OnUnfinishedOk.
    virtual bool OkBeforeComplete() const { return false; }
    virtual void OnUnfinishedOk() {}
    // A click in a pane that hit no active node and no Gauss point (default: clear the selection).
    virtual void OnMissedNode() {
        if (nSelNode != 0)
            SelectNode(0);
    }
    // The element node that local-pane node k stands for (the side-load dialog numbers its
    // reference segment by side).
    virtual int ElementNodeOfLocal(int k) const { return k; }
    // The two element panes (default: the teaching kit's panes, then DrawGlobalExtras).
    virtual void DrawElementPanes(CDrawContext& dc);

    bool OnInitDialog() override;
    void OnDraw(CDrawContext& dc) override;
    void OnMouseMove(const QPoint& point, Qt::MouseButtons buttons) override;
    void OnLButtonDown(const QPoint& point) override;
    void OnOkButton() override { StepOrClose(); }
    void OnActivate(bool active) override;
    void OnAuto() override;
    bool IsComplete() const override { return AllDone(); }

    void Log(std::string entry) { m_log.push_back(std::move(entry)); }
    void RefreshFactorButtons();
    void ShowTotal();
    // The member's helpers.
    FEM_Base* Problem() const { return pProblem; }
    FEM_Element* Element() const { return pElement; }
    int ElementNumber() const { return nElement; }
    int GaussI() const { return nGaussI; }
    int GaussJ() const { return nGaussJ; }
    ElementSketch m_sketch;
    CViewport vpShape;

private:
    bool NextStep();
    bool CompletenessTest();
    void EnableFactorButtons(bool on);
    void OnGaussPointChange();
    void HitVectorPane(const QPoint& point);
    bool HitPane(const ElementPane& pane, const QPoint& point);

    std::string m_className;
    const ElementSketchRow* m_row;
    FEM_Base* pProblem;
    FEM_Element* pElement;
    int nElement;
    int nElemNodes = 0;
    bool m_bSketch = false;

protected:
    bool HasSketch() const { return m_bSketch; }

private:
    PixelRect m_vectorRect;
    std::vector<int> vNodeDone;
    int nSelNode = 0;
    int nGaussPoint = 1;
    int nGaussI = 1;
    int nGaussJ = 0;
    int nStepGauss = 1;
    int nSubStep = 0;
    int bStepsDone = 0;
    int bFinished = 0;
    std::vector<std::string> m_log;
    std::vector<CImageButton*> m_factorButtons;
    std::vector<std::unique_ptr<CImageButton>> m_ownedButtons;
    CImageButton btnOk;
    CImageButton btnCancel;
    CImageButton btnHelp;
    CImageButton btnAuto;
};
