#pragma once
// CConvStiffnessDlg: the convection/radiation matrix dialog of calculation phase 1 (template 369,
// "Matriz de rigidez por efectos de convección/radiación- Elemento %1"), run after the conductivity
// dialog for an element with convection/radiation sides. It teaches the matrix the core assembles,
// integrated along each convection side:
//
//     H_ij = sum_s sum_p alpha N_i N_j |J_s| W_p        (ConvectionSidePoints)
//
// on the coefficient-matrix family of the conductivity dialog (CCoefficientMatrixDlg), unchanged:
// its "Gauss points" are the side points (list 498: "Lado a-b: Punto de Gauss k"), the walk visits at
// each side point the pairs of that side's nodes, the pairs that share no side start done, and the
// term buttons read N_i, N_j, alpha, |J_s|, W_p and the coefficient. H comes from the core without
// touching the problem's element matrix (FEM_Thermal::ConvectionMatrix).
//
// Variants as rows: CConvStiffnessDlg (3-node triangle), CConvStiffnessDlgTri6, CConvStiffnessDlgQu4,
// CConvStiffnessDlgQu8 (and any other code), CConvStiffnessDlgQu9.
#include <memory>

#include "teaching/element/CoefficientMatrixDlg.h"
#include "teaching/element/ConvectionSidePoints.h"

class CTamberlexDoc;
class FEM_Thermal;

class CConvStiffnessDlg : public CCoefficientMatrixDlg {
    Q_OBJECT
public:
    enum { kTemplateId = 369 };

    // The document is not read: the element's node numbers and coordinates are the problem's own
    // tables, which the document's mConnectivity and mCoordinates only view.
    CConvStiffnessDlg(CTamberlexDoc*, FEM_Base* problem, int element, QWidget* parent = nullptr);
    ~CConvStiffnessDlg() override;

    const std::vector<ConvectionSidePoint>& SidePoints() const { return m_points; }
    double Alpha() const { return dAlpha; }

protected:
    CConvStiffnessDlg(ElementVariant variant, FEM_Base* problem, int element, QWidget* parent);
    void OpenTerm(CoefficientTerm term) override;
    // The convection sides in the global pane: a magenta bracket outside each side, at 0.1 times
    // the element's size, and arrows from it onto the side.
    void DrawGlobalExtras(CDrawContext& dc) override;

private:
    FEM_Thermal* pThermal;
    double dAlpha = 0.0;
    std::vector<ConvectionSidePoint> m_points;
    std::vector<std::array<int, 2>> m_grid;  // (point within its side, 0) of list entry k at k - 1
};

class CConvStiffnessDlgTri6 : public CConvStiffnessDlg {
public:
    CConvStiffnessDlgTri6(CTamberlexDoc*, FEM_Base* problem, int element, QWidget* parent = nullptr)
        : CConvStiffnessDlg(ElementVariant::Tri6, problem, element, parent) {}
};

class CConvStiffnessDlgQu4 : public CConvStiffnessDlg {
public:
    CConvStiffnessDlgQu4(CTamberlexDoc*, FEM_Base* problem, int element, QWidget* parent = nullptr)
        : CConvStiffnessDlg(ElementVariant::Qu4, problem, element, parent) {}
};

class CConvStiffnessDlgQu8 : public CConvStiffnessDlg {
public:
    CConvStiffnessDlgQu8(CTamberlexDoc*, FEM_Base* problem, int element, QWidget* parent = nullptr)
        : CConvStiffnessDlg(ElementVariant::Qu8, problem, element, parent) {}
};

class CConvStiffnessDlgQu9 : public CConvStiffnessDlg {
public:
    CConvStiffnessDlgQu9(CTamberlexDoc*, FEM_Base* problem, int element, QWidget* parent = nullptr)
        : CConvStiffnessDlg(ElementVariant::Qu9, problem, element, parent) {}
};

// The creator the document's factory CreateConvStiffnessDlg calls.
std::unique_ptr<CTeachingDialog> CreateConvStiffnessDlg(ElementVariant variant,
                                                        const TeachingDialogArgs& args);
