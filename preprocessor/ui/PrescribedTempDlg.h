#pragma once
// CPrescribedTempDlg (IDD 2005, "Editar temperatura prescrita"): the value that the prescribed- and
// initial-temperature tools give to the nodes they are clicked on. The caller sets m_dTemp (and, for
// initial temperatures, m_strCaption, which then replaces the title), runs the dialog and on OK reads
// m_dTemp. The edit goes through the data exchange, so a text that is not a number is refused with
// "Introduzca un número." and the dialog stays open.
#include <string>

#include "platform/qt/TemplateDialog.h"

class CPrescribedTempDlg : public platform::TemplateDialog {
public:
    static constexpr int IDD = 2005;
    static constexpr int IDC_TEMPERATURE = 146;

    explicit CPrescribedTempDlg(QWidget* parent = nullptr);

    double m_dTemp = 0.0;
    std::string m_strCaption;  // empty: the template's title

protected:
    bool OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& dx) override;
};
