#pragma once
// CNamedBoundaryDlg (IDD 2010, "Contornos de la malla"): puts a load on a named boundary of an
// imported mesh (NamedBoundary.h) in one step. List 160 holds the boundaries ("interior: 16 lados",
// "eje: 1 nodos"); combo 161 the conditions the one chosen takes (a curve: prescribed temperature,
// side flux, convection/radiation; a point: prescribed temperature, point flux); edits 162 and 163
// their values (163, the external temperature, shown for convection alone), read through the data
// exchange, so a text that is not a number is refused with "Introduzca un número."; "Aplicar" (165)
// puts the condition on the boundary and says on line 166 how many nodes or sides took it and how
// many were no longer in the mesh. "Cerrar" ends the dialog; what was applied stays.
#include <cstdio>
#include <functional>
#include <vector>

#include "platform/qt/TemplateDialog.h"
#include "preprocessor/model/NamedBoundary.h"

class COndriselDoc;

class CNamedBoundaryDlg : public platform::TemplateDialog {
public:
    static constexpr int IDD = 2010;
    static constexpr int IDC_LIST = 160;
    static constexpr int IDC_KIND = 161;
    static constexpr int IDC_VALUE = 162;
    static constexpr int IDC_SECOND = 163;
    static constexpr int IDC_VALUE_LABEL = 164;
    static constexpr int IDC_APPLY = 165;
    static constexpr int IDC_STATUS = 166;
    static constexpr int IDC_SECOND_LABEL = 167;

    // applied runs after a condition was put on the document (the views repaint).
    CNamedBoundaryDlg(COndriselDoc& document, std::function<void()> applied, QWidget* parent = nullptr);

    double m_dValue = 0.0;
    double m_dSecond = 0.0;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& dx) override;
    // "Cerrar": ends without reading the edits, which only "Aplicar" puts on the document.
    void OnOK() override;

private:
    void OnSelchangeList();
    void OnSelchangeKind();
    void OnApply();
    const CNamedBoundary* Chosen() const;

    COndriselDoc& m_Document;
    std::function<void()> m_Applied;
    // The conditions of combo 161 for the boundary chosen, in its order.
    std::vector<BoundaryLoad> m_Kinds;
};
