#pragma once
// CUserInfoDlg: "Información usuario", the user name (static 583) and the resolution mode in use
// (static 588: "Ejemplo" for Resolucio 0, "Ejercicio" for 1, nothing for any other value).
#include "platform/qt/TemplateDialog.h"

class CProgramConfig;

inline constexpr int IDD_USERINFO = 356;
inline constexpr int IDC_USER_NAME = 583;
inline constexpr int IDC_USER_MODE = 588;

class CUserInfoDlg : public platform::TemplateDialog {
    Q_OBJECT
public:
    // Shows the settings' UserName and Resolucio; config must outlive the dialog.
    explicit CUserInfoDlg(const CProgramConfig& config, QWidget* parent = nullptr);

protected:
    bool OnInitDialog() override;

private:
    const CProgramConfig& m_config;
};
