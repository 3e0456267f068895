#pragma once
// CShapeFunctionDlg: the value of one shape function at a Gauss point (template 204, "Funciones de
// forma"), opened by "Nip" of the heat-generation dialog and "Bi", "Bj" of the convection dialog:
// the point's local coordinates (strings 13 and 14, "%f") and "N(%d): %f" with the caller's value.
#include "core/Point4.h"

class FEM_Base;

#include "platform/qt/TemplateDialog.h"

class CShapeFunctionDlg : public platform::TemplateDialog {
    Q_OBJECT
public:
    enum Id { kTemplateId = 204, kIdFirst = 380, kIdSecond = 376, kIdThird = 385, kIdValue = 390 };

    CShapeFunctionDlg(FEM_Base* problem, int element, int gaussPoint, int node, double value,
                      QWidget* parent = nullptr);
    // At a point given by its coordinates in the element's reference system (a side's Gauss point
    // on the reference element's edge, which the element's own table does not hold).
    CShapeFunctionDlg(FEM_Base* problem, int element, const CPoint4& localPoint, int node, double value,
                      QWidget* parent = nullptr);
    ~CShapeFunctionDlg() override;

protected:
    bool OnInitDialog() override;

private:
    FEM_Base* pProblem;
    int nElement;
    int nGaussPoint;
    int nNode;
    double dValue;
    bool bHasPoint = false;
    CPoint4 ptLocal;
};
