#pragma once
// CWorkFolderDlg: the working-folder dialog of PostQuorl's folder command. The caller sets m_strPath,
// runs it and, on OK, reads m_strPath; OK is refused (message 139, the dialog stays) while the folder
// does not exist.
#include <string>

#include "platform/qt/TemplateDialog.h"

class CWorkFolderDlg : public platform::TemplateDialog {
public:
    static constexpr int IDD = 145;
    static constexpr int IDC_PATH = 184;
    static constexpr int IDC_USE_CURRENT = 185;
    static constexpr int IDC_BROWSE = 119;

    explicit CWorkFolderDlg(QWidget* parent = nullptr);

    std::string m_strPath;

protected:
    void DoDataExchange(platform::DataExchange& dx) override;
    void OnOK() override;
    void OnShowWindow(bool show) override;

private:
    void OnUseCurrentFolder();
    void OnBrowse();
};
