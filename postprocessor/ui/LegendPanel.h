#pragma once
// CLegendPanel "Valores numéricos" (template 137): the colour scale of the contour plot shown, as the
// plots describe it (ContourPlot.h). The band area (frame 1001) shows the bands or the lines, the
// label area (frame 1000) the level values, the statics 1026 and 1025 the maximum and minimum. All
// drawing goes into the image of the client area (in the colours of the screen device's colour
// table) and a paint copies it to the screen. At its first showing the panel moves to the lower
// right corner of the main window.
//
// Heights come in the legend frame (y1 at the bottom of the band area, y2 at its top): height y is
// pixel row top + trunc(H (y2 - y) / (y2 - y1)) of an area H pixels high.
//
// The panel is active while a contour plot is in the scene; when it stops being active the main
// frame's active-result caption is emptied, unless the plot layer asked to keep it (MarkLegendActive:
// vector plots keep their caption).
#include <QColor>
#include <string>

#include "postprocessor/ui/ViewerPanels.h"

class CLegendPanel : public CPanelWindow {
public:
    static constexpr int IDD = 137;
    static constexpr int IDC_BANDS = 1001;
    static constexpr int IDC_LABELS = 1000;
    static constexpr int IDC_MIN = 1025;
    static constexpr int IDC_MAX = 1026;

    explicit CLegendPanel(QWidget* frame);

    void SetColour(int colourIndex);
    void FillBand(float yLow, float yHigh, float y1, float y2);
    void Line(float y, float y1, float y2);
    void Label(float y, float y1, float y2, const std::string& text);
    void ClearBands();
    void ClearLabels();
    void Invalidate();
    void SetTitle(int setIndex, const std::string& setName, const std::string& componentName, double min,
                  double max, int flag);
    void SetActive(int flag);

    const QRect& BandArea() const { return m_rcBands; }
    bool Active() const { return m_bActive != 0; }

    QColor m_crCurrent;
    int m_bActive = 0;
    int m_bKeepCaption = 0;
    std::string m_strMax;
    std::string m_strMin;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& dx) override;
    void OnShowWindow(bool show) override;
    void OnCancel() override;

private:
    int Row(const QRect& area, float y, float y1, float y2) const;
    void FillArea(const QRect& area, const QColor& colour);

    QRect m_rcBands;
    QRect m_rcLabels;
};

// The panel's operations as the plots call them, reaching it through the main window (nothing when
// there is none).
void LegendSetColour(int colourIndex);
void LegendFillBand(float yLow, float yHigh, float y1, float y2);
void LegendLine(float y, float y1, float y2);
void LegendLabel(float y, float y1, float y2, const std::string& text);
void LegendClearBands();
void LegendClearLabels();
void LegendInvalidate();
void LegendSetTitle(int setIndex, const std::string& setName, const std::string& componentName, double min,
                    double max, int flag);
// Active or not; shown or hidden while the main frame's switch for it is on (showing gives the focus
// back to the main frame).
void ShowLegendPanel(int show);
void MarkLegendActive(int flag);
