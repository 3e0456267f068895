#pragma once
// CAboutDlg: "Información del programa", the program's name, what it solves, its icon, the credits
// and the version line (static 625: "Versión" followed at once by the version number and its
// suffixes, as the splash window builds them but without the blank).
#include "platform/qt/TemplateDialog.h"

inline constexpr int IDD_ABOUTBOX = 103;
inline constexpr int IDC_ABOUT_VERSION = 625;

class CAboutDlg : public platform::TemplateDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

protected:
    bool OnInitDialog() override;
};
