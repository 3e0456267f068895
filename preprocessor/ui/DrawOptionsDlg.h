#pragma once
// CDrawOptionsDlg (IDD 115, "Opciones de dibujo"): the view's world box, its grid steps and the nine
// drawing switches. The view writes the members, runs the dialog and, on OK, takes them back; the
// dialog refuses, in this order, a box without extent (string 28) and grid steps not above 0
// (string 29), keeping the values in the fields. "Configuración por defecto" (169) sets both steps
// to 3, seven switches on and "ColorMaterial" and "DrawCurves" off, and leaves the coordinates.
#include "platform/qt/TemplateDialog.h"

class CDrawOptionsDlg : public platform::TemplateDialog {
public:
    static constexpr int IDD = 115;
    static constexpr int IDC_MAX_X = 157;
    static constexpr int IDC_MAX_Y = 158;
    static constexpr int IDC_MIN_X = 159;
    static constexpr int IDC_MIN_Y = 160;
    static constexpr int IDC_PUNCTUAL_LOAD = 161;
    static constexpr int IDC_WEIGHT_LOAD = 162;
    static constexpr int IDC_SIDE_LOAD = 163;
    static constexpr int IDC_NODE_NUMBERS = 164;
    static constexpr int IDC_ELEMENTS_NUMBERS = 165;
    static constexpr int IDC_GRID_X = 166;
    static constexpr int IDC_GRID_Y = 167;
    static constexpr int IDC_BOUNDARY = 168;
    static constexpr int IDC_DEFAULTS = 169;
    static constexpr int IDC_NODES = 170;
    static constexpr int IDC_COLOR_MATERIAL = 171;
    static constexpr int IDC_DRAW_CURVES = 181;

    explicit CDrawOptionsDlg(QWidget* parent = nullptr);

    double m_dMaxX = 0.0;
    double m_dMaxY = 0.0;
    double m_dMinX = 0.0;
    double m_dMinY = 0.0;
    double m_dGridStepX = 0.0;
    double m_dGridStepY = 0.0;
    int NodeNumbers = 0;
    int WeightLoad = 0;
    int ElementsNumbers = 0;
    int Boundary = 0;
    int PunctualLoad = 0;
    int SideLoad = 0;
    int Nodes = 0;
    int ColorMaterial = 0;
    int DrawCurves = 0;

protected:
    void DoDataExchange(platform::DataExchange& dx) override;
    void OnOK() override;
    void OnDefaults();
};
