#pragma once
// CGaussWeightDlg: the coordinates and weight of one Gauss point (template 160, "Peso punto de
// Gauss"), opened by "W" and "W2" of the conductivity, convection and heat-generation dialogs. The
// point is FEM_Element::GaussIndex(i, j); the weight is FEM_Element::GaussWeight(nWeightIndex) when
// the caller set a weight index (the one-dimensional weight of that direction), else the point's
// entry of the element's weight table.
class FEM_Base;
class FEM_Element;

#include "platform/qt/TemplateDialog.h"

class CGaussWeightDlg : public platform::TemplateDialog {
    Q_OBJECT
public:
    enum Id { kTemplateId = 160, kIdFirst = 380, kIdSecond = 376, kIdThird = 385, kIdWeight = 390 };

    CGaussWeightDlg(FEM_Base* problem, int element, int i, int j, QWidget* parent = nullptr);
    ~CGaussWeightDlg() override;

    int nWeightIndex = 0;  // set by the caller before the run: i for "W", j for "W2"

protected:
    bool OnInitDialog() override;

private:
    FEM_Element* pElement;
    FEM_Base* pProblem;
    int nElement;
    int nGaussI;
    int nGaussJ;
};
