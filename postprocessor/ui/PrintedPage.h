#pragma once
// The printed page of PostQuorl: the device's picture (the view's client area, in the view's own
// logical units, y down) with the information bar under it and the legend band to the right of both.
//
//   L,T +-------------------------+ R        +------+
//       |  picture                |          |legend|  width legendWidth (0: a plain line at R)
//   L,B +-------------------------+ R        |      |
//       | file  date   set comp   |  height infoBarHeight (0: a plain line at B)
//       +-------------------------+----------+------+ B + infoBarHeight
//
// The legend shows the bands (iso-areas) or lines (isolines) of the plot on screen: its own levels
// and the colours it drew with, so paper and screen agree whatever count or interval made them.
// Fonts are given in points and drawn at that size on paper, whatever the page's scale.
#include <array>
#include <ctime>
#include <string>
#include <vector>

#include "platform/qt/DrawContext.h"

struct ViewerModel;
struct ResultComponent;

struct PageFrame {
    int left = 0, top = 0, right = 0, bottom = 0;  // the picture (the view's client rectangle)
    int infoBarHeight = 0;                         // 0: no information bar
    int legendWidth = 0;                           // 0: no legend band
    int Width() const { return right - left + legendWidth; }
    int Height() const { return bottom - top + infoBarHeight; }
};

// The scale of a plot as the legend prints it.
struct LegendScale {
    bool isolines = false;
    // Iso-areas: the n + 1 limits of n bands, band k from levels[k] to levels[k + 1]. Isolines: the
    // n levels, line k at levels[k].
    std::vector<float> levels;
    std::vector<COLORREF> colours;  // band or line k
    float min = 0, max = 0;         // the component's range ("Min: ", "Max: ")
    int Count() const { return static_cast<int>(colours.size()); }
};

// The legend of a plot with count bands (iso-areas: levels 0..count) or count levels (isolines:
// levels 0..count-1), band or line k in the colour that table holds for levelColours[k].
LegendScale MakeLegendScale(bool isolines, const float* levels, int count, float min, float max,
                            const std::array<COLORREF, 256>& table);
// The component chosen for the plots (analysis, step, set and component all set); null otherwise.
const ResultComponent* ChosenComponent(const ViewerModel& model);

// The mesh file's name after its last '/' (the whole name without one).
std::string InfoBarFileName(const std::string& path);
// " %d/%m/%y %H:%M" of the local time t.
std::string InfoBarDateTime(std::time_t t);
// The bar's second text: the chosen set and component (empty when no set is chosen). The set's name
// without trailing blanks when no component or an unnamed one is chosen; otherwise the set's first
// word, a blank and the component's first word, except for the modulus ("|...") of a step's first
// set, which the set's first word names alone.
std::string InfoBarResultText(const ViewerModel& model);

// Draws the bar (or its plain edge), the legend band (or its plain edge) and the outer edges.
// unitsPerPoint: logical units of dc per printer's point. legend may be null (no contour plot).
void DrawPageLayout(CDrawContext& dc, const PageFrame& frame, double unitsPerPoint,
                    const std::string& firstText, const std::string& secondText, const LegendScale* legend);
// The legend inside the band of the frame: title, box of bands or lines, level labels, min and max.
void DrawPrintedLegend(CDrawContext& dc, const PageFrame& frame, double unitsPerPoint,
                       const LegendScale& legend);
