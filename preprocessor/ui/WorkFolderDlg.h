#pragma once
// CWorkFolderDlg (IDD 138, "Configuración de la carpeta de trabajo"): the examples folder. The caller
// sets m_strPath, runs the dialog and on OK reads it. "Usar la carpeta actual como carpeta
// predeterminada" (185) takes the current folder; "..." (119) browses (an item without a file-system
// path empties the text; a cancelled browse changes nothing). OK accepts only a folder that exists.
#include "platform/qt/WorkFolderDialog.h"

class CWorkFolderDlg : public platform::WorkFolderDialog {
public:
    static constexpr int IDD = 138;

    explicit CWorkFolderDlg(QWidget* parent = nullptr);
};
