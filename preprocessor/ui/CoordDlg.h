#pragma once
// CCoordDlg (IDD 2004, "Edición de coordenadas"): an exact point typed for the construction tools.
// Edits 146 (x) and 145 (y) hold single-precision values (6 significant digits) checked by the data
// exchange ("Introduzca un número."). A field whose editable flag is 0 is greyed; the focus goes to
// the first editable field. When shown, the window's centre lies on the given screen point.
#include "preprocessor/ui/CoordPairDlg.h"

class CCoordDlg : public CCoordPairDlg {
public:
    static constexpr int IDD = 2004;

    CCoordDlg(QWidget* parent, const QPoint& screenPoint);

    float m_x = 0.0f;
    float m_y = 0.0f;
    int m_bEditX = 1;
    int m_bEditY = 1;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& dx) override;
};
