#pragma once
// CWorkFolderDlg (IDD 138, "Configuración de la carpeta de trabajo"): the examples folder. The caller
// sets m_strPath, runs the dialog and on OK reads it. "Usar la carpeta actual como carpeta
// predeterminada" (185) takes the current folder; "..." (119) browses (an item without a file-system
// path empties the text; a cancelled browse changes nothing). OK accepts only a folder that exists.
#include <string>

#include "platform/qt/TemplateDialog.h"

class CWorkFolderDlg : public platform::TemplateDialog {
public:
    static constexpr int IDD = 138;
    static constexpr int IDC_BROWSE = 119;
    static constexpr int IDC_PATH = 184;
    static constexpr int IDC_USE_CURRENT = 185;

    explicit CWorkFolderDlg(QWidget* parent = nullptr);

    std::string m_strPath;

protected:
    void DoDataExchange(platform::DataExchange& dx) override;
    void OnOK() override;
    void OnUseCurrentFolder();
    void OnBrowse();
};
