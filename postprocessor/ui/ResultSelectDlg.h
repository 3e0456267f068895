#pragma once
// CResultSelectDlg "Selección de resultados" (template 132): a result set of the current step (combo
// box 1001) and one of its components (list 1005). The contour commands list the sets at the points;
// the vector command (m_bVectors) the non-scalar sets, with the check box 1009 "Color módulo". The
// combo box lists exactly the sets of that kind, and m_nResult is the chosen set's index in its step.
// Without a load case chosen the first analysis and step are made current (EnsureLoadCase).
#include <vector>

#include "platform/qt/TemplateDialog.h"

class CResultSelectDlg : public platform::TemplateDialog {
public:
    static constexpr int IDD = 132;
    static constexpr int IDC_RESULT = 1001;
    static constexpr int IDC_COMPONENT = 1005;
    static constexpr int IDC_COLOUR_MODULUS = 1009;

    explicit CResultSelectDlg(QWidget* parent = nullptr);

    int m_bColourModulus = 0;
    int m_nResult = -1;  // the set's index in the current step; -1: none offered
    int m_nComponent = 0;
    int m_bVectors = 0;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& dx) override;
    void OnShowWindow(bool show) override;
    void OnOK() override;

private:
    void Fill();
    void OnSelchangeResult();
    void OnDblclkList();
    // Lists the components of the set at combo position `position`; their number (0: none offered).
    int ListComponents(int position);

    std::vector<int> m_listedSets;
};
