#pragma once
// CSideLoadEditDlg (IDD 108, "Flujo y temperatura externa sobre un lado - Elemento n"): flux and
// external temperature at each node of a loaded side, as free texts (see FreeText.h) in three rows
// under the columns "Flujo" and "Temperatura": node 1 (152, 147), node 2 (148, 149), node 3 (150,
// 151, label 153), the third row shown only for a 3-node side. OK writes all six values into the
// side, the hidden row's too (it still holds the side's own values). When shown, the window's
// centre lies on the given screen point.
#include <QPoint>
#include <array>
#include <string>

#include "platform/qt/TemplateDialog.h"

class CSide;

class CSideLoadEditDlg : public platform::TemplateDialog {
public:
    static constexpr int IDD = 108;
    // Flux and temperature edits of nodes 1, 2 and 3, in the order of the side's values.
    static constexpr std::array<int, 6> kValueIds{152, 147, 148, 149, 150, 151};
    static constexpr int IDC_NODE3_LABEL = 153;

    CSideLoadEditDlg(CSide& side, const QPoint& screenPoint, QWidget* parent);

    std::array<std::string, 6> m_strValues;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& dx) override;
    void OnOK() override;
    void OnShowWindow(bool show) override;

private:
    CSide& m_Side;
    QPoint m_ScreenPoint;
};
