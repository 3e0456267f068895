#pragma once
// CViewerAboutDlg: "Información del programa" (template 100): the program's icon 128, its
// description, the maker's particulars, control 356 with "Versión " followed by the version as the
// splash writes it, the empty static 357 and "Aceptar".
#include <string>

#include "platform/qt/AboutDialog.h"

class CViewerAboutDlg : public platform::AboutDialog {
public:
    static constexpr int IDD = 100;
    static constexpr int IDC_VERSION = 356;
    static constexpr int IDC_EXTRA = 357;

    explicit CViewerAboutDlg(QWidget* parent = nullptr);

    std::string m_strExtra;  // bound to control 357

protected:
    void DoDataExchange(platform::DataExchange& dx) override;
};
