#pragma once
// CMaterialNameDlg (IDD 110, "Nombre del material"): the name of one material in edit 142, with
// "Validar", "Cancelar" and "Ayuda". After OK m_strName holds the edited name (empty and repeated
// names are accepted).
#include <string>

#include "platform/qt/TemplateDialog.h"

class CMaterialNameDlg : public platform::TemplateDialog {
public:
    static constexpr int IDD = 110;
    static constexpr int IDC_NAME = 142;

    CMaterialNameDlg(const std::string& name, QWidget* parent);

    std::string m_strName;

protected:
    void DoDataExchange(platform::DataExchange& dx) override;
};
