#pragma once
// CPreferencesDlg: "Opciones del programa" (template 143): fixed intervals of a width, or a number of
// iso-area colours (1-228) and of isolines (1-226). The view's preferences command fills it from the
// contour settings and applies it after OK.
#include "platform/qt/TemplateDialog.h"

class CPreferencesDlg : public platform::TemplateDialog {
public:
    static constexpr int IDD = 143;
    static constexpr int IDC_FIXED = 1013;
    static constexpr int IDC_WIDTH = 1009;
    static constexpr int IDC_COLOURS = 1010;
    static constexpr int IDC_LINES = 1011;

    explicit CPreferencesDlg(QWidget* parent = nullptr);

    int m_bFixed = 0;
    float m_fIntervalWidth = 0;
    int m_nColours = 0;
    int m_nLines = 0;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& dx) override;
    void OnOK() override;

private:
    void OnFixedIntervals();
    void EnableFields();
    // The refusal of a field: the message, the focus on the field.
    void Refuse(int id, const std::string& text);
};

// The view's command: the dialog filled from the contour settings, applied after OK.
void RunPreferences(QWidget* parent);
