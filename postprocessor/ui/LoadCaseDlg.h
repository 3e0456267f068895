#pragma once
// CLoadCaseDlg "Caso de carga" (template 144): an analysis (combo box 1001) and one of its steps
// (list 1005, each step by its value written with "%g"); OK makes them the model's current analysis
// and step. EnsureLoadCase: the choice that the result commands make before they offer anything.
#include "platform/qt/TemplateDialog.h"

// With no analysis or step chosen: message 134 and the first of each is made current. Without
// results (no analysis, or an analysis without steps) nothing is made current and nothing is asked:
// false, there is nothing to choose from. True when a load case and step are current afterwards.
bool EnsureLoadCase();

class CLoadCaseDlg : public platform::TemplateDialog {
public:
    static constexpr int IDD = 144;
    static constexpr int IDC_ANALYSIS = 1001;
    static constexpr int IDC_STEP = 1005;

    explicit CLoadCaseDlg(QWidget* parent = nullptr);

    int m_nAnalysis = 0;
    int m_nStep = 0;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void OnSelchangeAnalysis();
    void OnDblclkList();
};
