#pragma once
// CSideLoadDlg: the side-load vector dialog (template 190, caption string 17 and the element
// number), on the element load-vector family (CElementLoadDlg). For one loaded side s of element e
// it explains
//     f_i = Σ_p [N_i (α φext − q̄) |J|]_p W_p        (0 at the nodes off the side)
// factor by factor at the side's Gauss points: "c1" |J|, "Nip" N_i, "JT" the bracket α φext − q̄,
// "W" W_p, "Fi" the point's term and the node's total, from FEM_Base::SideGaussValues and
// FEM_Base::SideTerms. The side's node and Gauss point counts come from its own side element
// (FEM_ElemLin2: two nodes, one point; FEM_ElemLin3: end, middle, end and two points), so the five
// element types are one class with a row each; nodes off the side keep inactive cells.
//
// The reference segment numbers the side's nodes 1 (first, ξ = -1), 2 (last, ξ = 1), 3 (middle,
// ξ = 0). Global and local points are linked by the chord from the first to the last side node:
//     P = P1 + s (dx, dy) + t (dy, -dx),  s = (ξ + 1)/2, t = η/2.
#include <array>
#include <optional>

#include "teaching/element/ElementLoadDlg.h"

struct SideLoadRow {
    int nType;
};

class CSideLoadDlg : public CElementLoadDlg {
    Q_OBJECT
public:
    enum Id {
        kTemplateId = 190,
        kIdNip = 435,
        kIdJT = 327,
        kIdC1 = 242,
        kIdW = 233,
    };
    static constexpr unsigned kHelpContext = 131218;

    // The document is not read: the element's node numbers and coordinates are the problem's own
    // tables, which the document's mConnectivity and mCoordinates only view.
    CSideLoadDlg(CTamberlexDoc*, FEM_Base* problem, int element, int side, QWidget* parent = nullptr);
    ~CSideLoadDlg() override;

    // The side's terms for every element node (0 off the side).
    const CVector& SideTerms() const { return vSideTerms; }
    // The side-local number of element node i: 1 first, 2 last, 3 middle, 0 off the side.
    int SideNodeOfElementNode(int i) const;
    int SideNodeCount() const { return nSideNodes; }
    // The factors of the selected node at the current point (SideGaussValues), and the values the
    // four factor buttons show: N_i, α φext − q̄, |J|, W_p, and the "Fi" partial.
    CVector GaussValues() const;
    std::array<double, 4> FactorValues() const;
    double PartialTerm() const;
    // Local (ξ, η) of a global point and back, by the chord.
    CPoint4 ChordToLocal(const CPoint4& global) const;
    CPoint4 ChordToGlobal(const CPoint4& local) const;
    // The shape pane's cross, when the pointer is over the panes.
    std::optional<QPoint> ShapeCross() const { return m_shapeCross; }
    // Where the arrows of the load strip start and end (global points), for the tests.
    std::vector<std::pair<CPoint4, CPoint4>> SideArrows() const;

    void OpenFactor(int id) override;

protected:
    CSideLoadDlg(const SideLoadRow& row, FEM_Base* problem, int element, int side, QWidget* parent);

    int PointCount() const override { return nSideGauss; }
    std::string PointText(int p) const override;
    bool IsActiveNode(int i) const override { return SideNodeOfElementNode(i) != 0; }
    std::span<const LoadFactorButton> FactorButtons() const override;
    std::vector<int> WalkFactors() const override { return {kIdC1, kIdNip, kIdJT, kIdW, kIdFi}; }
    void FactorCaptions(int id, bool enabled, std::string& lower, std::string& upper) const override;
    CVector TotalVector() const override { return vSideTerms; }
    std::string Caption() const override;
    void DrawShapePane(CDrawContext& dc) override;
    void DrawElementPanes(CDrawContext& dc) override;
    PaneLink Link() const override { return PaneLink::Linked; }
    bool OkBeforeComplete() const override { return true; }
    void OnUnfinishedOk() override;
    void OnMissedNode() override;
    int ElementNodeOfLocal(int k) const override;
    bool OnInitDialog() override;
    void OnMouseMove(const QPoint& point, Qt::MouseButtons buttons) override;

private:
    void BuildSide();
    // Moves the Gauss-point list clear of the terms picture below it.
    void KeepGaussListClear();
    void DrawGlobalSide(CDrawContext& dc);
    void DrawSideArrows(CDrawContext& dc, const CPoint4& a, const CPoint4& b);

    SideLoadRow m_side;
    int nSide;
    FEM_Element* pSideElem = nullptr;
    int nSideNodes = 0;
    int nSideGauss = 0;
    std::array<int, 3> aSideIndex{-1, -1, -1};  // 0-based element-local index of side columns 1..3
    std::array<CPoint4, 3> aSidePoints{};
    CPoint4 m_P1;
    double dChordX = 0.0, dChordY = 0.0, dScale = 0.0;
    CVector vSideTerms;
    std::optional<QPoint> m_shapeCross;
    CPictureButton picFormula;
    CPictureButton picTerms;
};

class CSideLoadDlgQu4 : public CSideLoadDlg {
    Q_OBJECT
public:
    CSideLoadDlgQu4(CTamberlexDoc*, FEM_Base* problem, int element, int side, QWidget* parent = nullptr);
};

class CSideLoadDlgTri6 : public CSideLoadDlg {
    Q_OBJECT
public:
    CSideLoadDlgTri6(CTamberlexDoc*, FEM_Base* problem, int element, int side, QWidget* parent = nullptr);

protected:
    using CSideLoadDlg::CSideLoadDlg;
};

class CSideLoadDlgQu8 : public CSideLoadDlgTri6 {
    Q_OBJECT
public:
    CSideLoadDlgQu8(CTamberlexDoc*, FEM_Base* problem, int element, int side, QWidget* parent = nullptr);
};

class CSideLoadDlgQu9 : public CSideLoadDlgTri6 {
    Q_OBJECT
public:
    CSideLoadDlgQu9(CTamberlexDoc*, FEM_Base* problem, int element, int side, QWidget* parent = nullptr);
};

// The creator that the element dialogs register for the side-load family.
std::unique_ptr<CTeachingDialog> CreateSideLoadDlg(ElementVariant variant, const TeachingDialogArgs& args);
