#pragma once
// Contour plots of one component of a result set at the points: iso-areas (colour bands between
// equally spaced levels) and isolines (one coloured line per level), drawn over the model's drawing
// triangles with the values interpolated linearly inside each triangle, into slot 3 of the plot
// layer (plotKind 2 or 3), and described in the legend panel "Valores numéricos".
//
// Levels: contourLevels[0] is the component's minimum and level i = level i-1 + w, in single
// precision as the plots compare them with the point values:
//   iso-areas, n bands:  w = (max - min) / n, levels 0..n (the last raised to max when below it);
//   isolines, n lines:   w = (max - min) / (n + 1), levels 0..n+1 (the requested lines lie strictly
//                        inside the range; lines at the minimum and the maximum draw nothing);
//   fixed width w > 0:   n = trunc((max - min) / w) + 1 bands or levels (at most 228).
// Band k lies between levels k and k+1 and is drawn in levelColours[k]; line k in levelColours[k].
//
// Inside one triangle with values vL <= vM <= vH (points L, M, H) the band of a value v is
// b(v) = k(v) - 1 with k(v) the first level >= v (band 0 for the minimum), and a level s cuts the
// edge P-Q at P + (s - vP) / (vQ - vP) (Q - P).
#include <string>

// The levels of the last contour plot (229 entries: 228 bands need 229 levels).
constexpr int kMaxContourLevels = 229;
extern float contourLevels[kMaxContourLevels];
// The last plot's number of bands (iso-areas: levels 0..contourCount are used) or of levels
// (isolines: levels 0..contourCount-1); 0 before the first plot.
extern int contourCount;

// The levels of n iso-area bands (n = isoColourCount, or from isoIntervalWidth when that is 0) over
// [min, max]; the number of bands, at least 1. The colour scale is built for that number.
int BuildIsoareaLevels(float min, float max);
// The levels of the isolines over [min, max]; the number of levels (requested lines + 2, or from the
// fixed width), at least 1.
int BuildIsolineLevels(float min, float max);

// Slot 3 of the plot layer recorded from one component's point values (at least totalPointCount of
// them) with the current levels: filled band pieces (isolines false) or level lines.
void BuildContourObject(const float* values, int valueCount, bool isolines);

// The plots of component `component` of set `set` of the current step: levels, object, legend,
// plotKind and the redraw. 254 (the menus' "redraw") when drawn or when the set or component is not
// one of the step's sets at the points; 0 with the message "Escoja un estado de carga y un paso
// primero." when no load case is chosen.
int IsoareaPlot(int set, int component);
int IsolinePlot(int set, int component);
// The same with the set and component chosen on the on-screen menus; "Atrás" keeps the plot shown.
int IsoareaMenuPlot();
int IsolineMenuPlot();

// The legend frame of the plot layer's legend area (x 0.65 to 0.795, y 0.055 to 0.3): the band area
// runs from y1 (bottom) to y2 (top).
struct LegendFrame {
    float y1, y2, dy;
};
LegendFrame ContourLegendFrame();
