#pragma once
// CSolvedSystemDlg: the size and band of the global system that the problem solved and the method used
// (template 269, "Sistema lineal resuelto"), opened by the global system viewer's "Info.". Five texts of
// the template hold one "%d" each, which the dialog replaces by the number when it opens; the text is
// never used as a format. It is placed at (20, 20) dialog units from its owner, not centred.
#include "platform/qt/TemplateDialog.h"

class FEM_Base;

class CSolvedSystemDlg : public platform::TemplateDialog {
    Q_OBJECT
public:
    enum Id {
        kTemplateId = 269,
        kIdEquations = 500,
        kIdDegrees = 504,
        kIdNodes = 507,
        kIdProduct = 510,
        kIdBandWidth = 502,
        kIdDifference = 513,
        kIdBandFormula = 515,
    };

    CSolvedSystemDlg(FEM_Base* problem, QWidget* parent = nullptr);
    ~CSolvedSystemDlg() override;

protected:
    bool OnInitDialog() override;

private:
    FEM_Base* m_pProblem;
};
