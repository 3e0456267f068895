#pragma once
// CPointFluxEditDlg (IDD 107, "Editar flujos puntuales - Nodo n"): a node's point flux as free text
// (edit 146, shown with "%f"; see FreeText.h). The view converts the text after OK. When shown, the
// window's centre lies on the given screen point.
#include <QPoint>
#include <string>

#include "platform/qt/TemplateDialog.h"

class CNode;

class CPointFluxEditDlg : public platform::TemplateDialog {
public:
    static constexpr int IDD = 107;
    static constexpr int IDC_FLUX = 146;

    CPointFluxEditDlg(QWidget* parent, const CNode& node, const QPoint& screenPoint);

    std::string m_strFlux;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& dx) override;
    void OnShowWindow(bool show) override;

private:
    int m_nNodeNumber;
    QPoint m_ScreenPoint;
};
