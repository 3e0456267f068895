#pragma once
// PostQuorl's dialogs of output on paper: CPostscriptDlg (file name and printer of the PostScript
// output) and CPageSetupDlg (the four switches of the printed page), with the view's two commands
// that run them.
#include <string>

#include "platform/qt/TemplateDialog.h"

class CPostscriptDlg : public platform::TemplateDialog {
public:
    static constexpr int IDD = 142;
    static constexpr int IDC_FILE = 1009;
    static constexpr int IDC_LASER_WRITER = 1011;
    static constexpr int IDC_PHASER = 1012;

    explicit CPostscriptDlg(QWidget* parent = nullptr);

    int m_nPrinter = 0;  // 0 "Laser Writer II", 1 "Phaser II PXi"
    std::string m_strFile;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& dx) override;
    void OnOK() override;
};

class CPageSetupDlg : public platform::TemplateDialog {
public:
    static constexpr int IDD = 148;
    static constexpr int IDC_BLACK_WHITE = 1020;
    static constexpr int IDC_LEGEND = 1002;
    static constexpr int IDC_INFO_BAR = 1023;
    static constexpr int IDC_DATE_TIME = 1024;

    explicit CPageSetupDlg(QWidget* parent = nullptr);

    int m_bBlackWhite = 0, m_bLegend = 0, m_bInfoBar = 0, m_bDateTime = 0;

protected:
    void DoDataExchange(platform::DataExchange& dx) override;
};

// The view's "&Postproceso/&Postscript": the dialog, then the output of the chosen printer to the
// typed name (an empty name writes nothing). The dialog's end code.
int OnPostPostscript(QWidget* parent);

// The switches of the printed page; the view owns legend, infoBar and dateTime, the application
// blackWhite ("PageSetup"/"B/N").
struct PageSwitches {
    int blackWhite = 1, legend = 1, infoBar = 1, dateTime = 1;
};
// The view's "&Archivo/Preparar Pá&gina": the switches change only after OK. The dialog's end code.
int OnFilePageSetup(PageSwitches& switches, QWidget* parent);
