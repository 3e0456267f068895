#pragma once
// CElemStiffnessDlg: the element conductivity matrix dialog of calculation phase 1 (template 124,
// "Matriz de rigidez - Elemento %1"). The student rebuilds K(e) coefficient by coefficient and
// Gauss point by Gauss point from
//
//     K_ij = sum_k B_i^T D B_j |J| W_k          (triangles; W_p W_q for the quadrilaterals)
//
// with one explanation per factor (Bi, D, Bj, J, W [, second W], Kij). The walk, the grid, the
// panes and the buttons are the coefficient-matrix family's (CCoefficientMatrixDlg); this class
// gives the family its term list, the element's Gauss points and pictures, its matrix from the core
// (FEM_Thermal::ElementStiffness) and opens the detail dialogs with the core's numbers.
//
// The variants are rows of one table (pictures, probe, quadrilateral captions): CElemStiffnessDlg
// serves the 3-node triangle (type 10000), CElemStiffnessDlgTri6 10001, CElemStiffnessDlgQu4
// 10002, CElemStiffnessDlgQu8 10003 and any other code, CElemStiffnessDlgQu9 10004.
#include <memory>

#include "teaching/element/CoefficientMatrixDlg.h"

class CTamberlexDoc;
class FEM_Thermal;

class CElemStiffnessDlg : public CCoefficientMatrixDlg {
    Q_OBJECT
public:
    enum { kTemplateId = 124 };

    // The document is not read: the element's node numbers and coordinates are the problem's own
    // tables, which the document's mConnectivity and mCoordinates only view.
    CElemStiffnessDlg(CTamberlexDoc*, FEM_Base* problem, int element, QWidget* parent = nullptr);
    ~CElemStiffnessDlg() override;

    // 1 when a row of the problem's convection/radiation side table names this element.
    bool CheckElementTable() override;

protected:
    CElemStiffnessDlg(ElementVariant variant, FEM_Base* problem, int element, QWidget* parent);
    void OpenTerm(CoefficientTerm term) override;

private:
    FEM_Thermal* pThermal;
};

class CElemStiffnessDlgTri6 : public CElemStiffnessDlg {
public:
    CElemStiffnessDlgTri6(CTamberlexDoc*, FEM_Base* problem, int element, QWidget* parent = nullptr)
        : CElemStiffnessDlg(ElementVariant::Tri6, problem, element, parent) {}
};

class CElemStiffnessDlgQu4 : public CElemStiffnessDlg {
public:
    CElemStiffnessDlgQu4(CTamberlexDoc*, FEM_Base* problem, int element, QWidget* parent = nullptr)
        : CElemStiffnessDlg(ElementVariant::Qu4, problem, element, parent) {}
};

class CElemStiffnessDlgQu8 : public CElemStiffnessDlg {
public:
    CElemStiffnessDlgQu8(CTamberlexDoc*, FEM_Base* problem, int element, QWidget* parent = nullptr)
        : CElemStiffnessDlg(ElementVariant::Qu8, problem, element, parent) {}
};

class CElemStiffnessDlgQu9 : public CElemStiffnessDlg {
public:
    CElemStiffnessDlgQu9(CTamberlexDoc*, FEM_Base* problem, int element, QWidget* parent = nullptr)
        : CElemStiffnessDlg(ElementVariant::Qu9, problem, element, parent) {}
};

// The creator the document's factory CreateStiffnessDlg calls (registered by
// teaching::RegisterElementDialogs).
std::unique_ptr<CTeachingDialog> CreateElemStiffnessDlg(ElementVariant variant,
                                                        const TeachingDialogArgs& args);
