#pragma once
// CWorkFolderDlg: the working-folder dialog of PostQuorl's folder command. The caller sets m_strPath,
// runs it and, on OK, reads m_strPath; OK is refused (message 139, the dialog stays) while the folder
// does not exist. The dialog opens centred on its owner.
#include "platform/qt/WorkFolderDialog.h"

class CWorkFolderDlg : public platform::WorkFolderDialog {
public:
    static constexpr int IDD = 145;

    explicit CWorkFolderDlg(QWidget* parent = nullptr);

protected:
    void OnShowWindow(bool show) override;
};
