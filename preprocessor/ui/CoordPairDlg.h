#pragma once
// CCoordPairDlg: what the node editor and the exact-point dialog share, a pair of edits for x (146)
// and y (145) beside "Aceptar" and "Cancelar", shown with the window's centre on a screen point (the
// point the user clicked). Each dialog of the pair brings its id, title and data exchange.
#include <QPoint>

#include "platform/qt/TemplateDialog.h"

class CCoordPairDlg : public platform::TemplateDialog {
public:
    static constexpr int IDC_X = 146;
    static constexpr int IDC_Y = 145;

protected:
    CCoordPairDlg(const platform::DialogTemplate& dialogTemplate, QWidget* parent, const QPoint& screenPoint);

    void OnShowWindow(bool show) override;

private:
    QPoint m_ScreenPoint;
};

// The pair's rows, for the template of each dialog of it (187 x 45 dialog units).
inline constexpr platform::ControlTemplate kCoordPairControls[] = {
    {platform::kIdStatic, platform::ControlKind::Text, "Coordenada x:", 7, 9, 50, 8},
    {CCoordPairDlg::IDC_X, platform::ControlKind::Edit, "", 60, 7, 60, 12},
    {platform::kIdStatic, platform::ControlKind::Text, "Coordenada y:", 7, 27, 50, 8},
    {CCoordPairDlg::IDC_Y, platform::ControlKind::Edit, "", 60, 25, 60, 12},
    {1, platform::ControlKind::PushButton, "Aceptar", 130, 7, 50, 14, platform::kDefault},
    {2, platform::ControlKind::PushButton, "Cancelar", 130, 24, 50, 14},
};
