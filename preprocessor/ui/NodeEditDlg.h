#pragma once
// CNodeEditDlg (IDD 105, "Editar nodo" + " - Nodo " + the node's number): a node's coordinates as
// free texts. Edits 146 (x) and 145 (y) show the coordinates written with "%f"; they are never
// refused: the caller converts them with the standard text-to-double conversion. When shown, the
// window's centre lies on the given screen point.
#include <string>

#include "preprocessor/ui/CoordPairDlg.h"

class CNode;

class CNodeEditDlg : public CCoordPairDlg {
public:
    static constexpr int IDD = 105;

    CNodeEditDlg(QWidget* parent, const CNode& node, const QPoint& screenPoint);

    std::string m_X;
    std::string m_Y;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& dx) override;

private:
    int m_nNumber;
};
