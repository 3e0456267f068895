#pragma once
// CFlowDlg: "Flujo de cálculo", the six steps of the calculation flow as a column of pictures with
// their texts. The flow-diagram command shows it with its own heading and no step in bold; each phase
// introduction of the guided mode shows it with a heading of its own and the step about to begin in
// bold. It closes the splash window when it opens. The pictures are drawn in code (676-681).
#include <QFont>
#include <array>
#include <string>

#include "platform/qt/TemplateDialog.h"
#include "shell/ui/ImageButton.h"

inline constexpr int IDD_FLOW = 298;
inline constexpr int IDC_FLOW_HEADING = 545;
// The step texts in flow order, and the picture buttons beside them.
inline constexpr std::array<int, 6> kFlowStepTexts = {450, 453, 456, 538, 539, 541};
inline constexpr std::array<int, 6> kFlowStepButtons = {304, 310, 330, 336, 341, 348};
inline constexpr std::array<int, 6> kFlowStepPictures = {676, 677, 678, 679, 680, 681};

class CFlowDlg : public platform::TemplateDialog {
    Q_OBJECT
public:
    // heading: the heading's text (null or empty keeps the template's); boldStep: the step text's
    // control id to set in bold (0 none).
    CFlowDlg(const char* heading, int boldStep, QWidget* parent = nullptr);
    ~CFlowDlg() override;

    int BoldStep() const { return m_nBoldStep; }

protected:
    bool OnInitDialog() override;
    void OnShowWindow(bool show) override;

private:
    int m_nBoldStep;
    std::string m_strHeading;
    QFont m_fontBold;
    QFont m_fontHeading;
    std::array<CImageButton, 6> m_buttons;
};

// Registers the pictures 676-681; safe to call any number of times.
void RegisterFlowBitmaps();
