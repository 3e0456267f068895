#pragma once
// CConstitutiveMatrixDlg: the constitutive matrix D of an element (template 157, "Matriz
// constitutiva"), opened by "D" of the conductivity and flux dialogs. Formula first: picture 165
// (D as the diagonal matrix of Kx and Ky); the numbers are labels "%10.4f" of D(i, j) on the bracket
// picture 159, at i/(n+1) of the picture's width and j/(n+1) of its height (n = 2 flux components).
#include "core/Matrix.h"
#include "shell/ui/ImageButton.h"
#include "teaching/common/FormulaFirstDlg.h"

class FEM_Base;

class CConstitutiveMatrixDlg : public CFormulaFirstDlg {
    Q_OBJECT
public:
    enum Id { kTemplateId = 157, kIdPicture = 479, kFormulaPicture = 165 };

    CConstitutiveMatrixDlg(FEM_Base* problem, int element, const CMatrixHandle& D, QWidget* parent = nullptr);
    ~CConstitutiveMatrixDlg() override;

    const CPictureButton& Picture() const { return picFormula; }

protected:
    bool OnInitDialog() override;
    void ShowView(bool formula) override;

private:
    int nFormulaPicture = kFormulaPicture;
    FEM_Base* pProblem;
    int nElement;
    CMatrixHandle mD;
    CPictureButton picFormula;
};
