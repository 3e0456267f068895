#pragma once
// CAboutDlg: "Información del programa", the program's name, what it solves, its icon, the credits
// and the version line (static 625: "Versión" followed at once by the version number and its
// suffixes, as the splash window builds them but without the blank). The version line is the
// shared about base's (platform/qt/AboutDialog.h).
#include "platform/qt/AboutDialog.h"

inline constexpr int IDD_ABOUTBOX = 103;
inline constexpr int IDC_ABOUT_VERSION = 625;

class CAboutDlg : public platform::AboutDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};
