#pragma once
// CSourceLoadDlg: the heat-generation load vector dialog (template 197, caption string 21 with the
// element number), on the element load-vector family (CElementLoadDlg). It explains
//     f_i = Σ_p (N_i^T ρ r |J|)_p W_p
// term by term: "Nip" the shape function at the Gauss point, "ro" the material's heat generation
// (value 4), "J" the Jacobian, "W" (and for quadrilaterals the second "W") the Gauss weights, "Fi"
// the point's term and the total f_i, all as the core computes them
// (FEM_Base::SourceVectorByGaussPoint). The five types are one class with a row each
// (SourceLoadRow); the variant classes hand their row to it. The 3-node triangle draws its shape
// functions live as pyramids with a probe under the pointer; the other types show their pictures.
#include <optional>

#include "teaching/element/ElementLoadDlg.h"

struct SourceLoadRow {
    int nType;
    int termsPicture;    // 494: 203, 417, 444, 475
    int formulaPicture;  // 491: 199, or 445 for quadrilaterals
    bool twoWeights;     // quadrilaterals: the second "W" and the "%d%d" caption
};

class CSourceLoadDlg : public CElementLoadDlg {
    Q_OBJECT
public:
    enum Id {
        kTemplateId = 197,
        kIdNip = 435,
        kIdRo = 228,
        kIdJ = 327,
        kIdW = 233,
        kIdW2 = 240,
    };
    static constexpr unsigned kHelpContext = 131221;
    static constexpr double kHeightScale = 0.45;

    // The document is not read: the element's node numbers and coordinates are the problem's own
    // tables, which the document's mConnectivity and mCoordinates only view.
    CSourceLoadDlg(CTamberlexDoc*, FEM_Base* problem, int element, QWidget* parent = nullptr);
    ~CSourceLoadDlg() override;

    // The element vector f from the core (every Gauss point).
    const CVector& ElementVector() const { return vElemLoad; }
    // TRI3: the probe's height over the shape pane's base (value x 0.45), -1 with no probe or no
    // value there.
    double ProbeHeight() const;
    // Opens a factor's explanation as its button does (tests and the walk).
    void OpenFactor(int id) override;

protected:
    CSourceLoadDlg(const SourceLoadRow& row, FEM_Base* problem, int element, QWidget* parent);

    int PointCount() const override;
    std::string PointText(int p) const override;
    std::pair<int, int> PointGrid(int p) const override;
    std::span<const LoadFactorButton> FactorButtons() const override;
    std::vector<int> WalkFactors() const override;
    void FactorCaptions(int id, bool enabled, std::string& lower, std::string& upper) const override;
    CVector TotalVector() const override { return vElemLoad; }
    std::string Caption() const override;
    void DrawShapePane(CDrawContext& dc) override;
    void DrawGlobalExtras(CDrawContext& dc) override;
    void OnProbe(const CPoint4* local) override;
    PaneLink Link() const override;
    bool OnInitDialog() override;

private:
    void DrawPyramid(CDrawContext& dc);
    double Tri3ShapeValue(double xi, double eta) const;

    SourceLoadRow m_source;
    CVector vElemLoad;
    std::optional<CPoint4> m_probe;
    CPictureButton picFormula;
    CPictureButton picTerms;
};

class CSourceLoadDlgTri6 : public CSourceLoadDlg {
    Q_OBJECT
public:
    CSourceLoadDlgTri6(CTamberlexDoc*, FEM_Base* problem, int element, QWidget* parent = nullptr);
};

class CSourceLoadDlgQu4 : public CSourceLoadDlg {
    Q_OBJECT
public:
    CSourceLoadDlgQu4(CTamberlexDoc*, FEM_Base* problem, int element, QWidget* parent = nullptr);

protected:
    using CSourceLoadDlg::CSourceLoadDlg;
};

class CSourceLoadDlgQu8 : public CSourceLoadDlgQu4 {
    Q_OBJECT
public:
    CSourceLoadDlgQu8(CTamberlexDoc*, FEM_Base* problem, int element, QWidget* parent = nullptr);

protected:
    using CSourceLoadDlgQu4::CSourceLoadDlgQu4;
};

class CSourceLoadDlgQu9 : public CSourceLoadDlgQu8 {
    Q_OBJECT
public:
    CSourceLoadDlgQu9(CTamberlexDoc*, FEM_Base* problem, int element, QWidget* parent = nullptr);
};

// The creator that the element dialogs register for the heat-generation family.
std::unique_ptr<CTeachingDialog> CreateSourceLoadDlg(ElementVariant variant, const TeachingDialogArgs& args);
