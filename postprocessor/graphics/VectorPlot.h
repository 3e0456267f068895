#pragma once
// Vector and principal-value plots: a vector set drawn as arrows and a matrix set as crosses of its
// principal values, at the points or at the Gauss points, recorded into the result-fill slot (3) of
// the model record, so that every redraw shows them under the base lines (plotKind 1).
//
// Scale: s = size / (20 r), size the larger side of the model's bounding box and r the range of the
// set's component 0. Where component 0 has no range, r is the set's largest magnitude instead (the
// largest modulus of a vector set, the largest |Si| or |Sii| of a matrix set), so a uniform field
// still shows arrows of the same length; s is 0 only when every value is 0. After each drawing the
// user may multiply s by an amplification factor, as often as wanted (an empty answer ends).
//
// Arrow of the vector (u, v) drawn at P: shaft P -> T, barbs T + h (-u + v/2, -v - u/2) and
// T + h (-u - v/2, -v + u/2) with h = s/5 (a fifth of the arrow back, a tenth to each side).
// Cross arm of a principal value p along angle t: d = |p| s (cos t, sin t) from P - d/2 to P + d/2,
// heads of k = 1/8 outwards in red for p > 0 (tension), inwards in blue for p <= 0.
//
// Results follow the on-screen menus' codes: 254 redraw the menu, 0 nothing to redraw.
#include <functional>

class ResultSet;

// What the plots need of the frame side: the colouring menu (0 "Color-Módulo", 1 "Un color",
// MENU_BACK). Without a hook the choice answers MENU_BACK. The set plotted is announced to the legend
// panel with its vector flag (the plot layer's legendSetTitle hook), which puts its name in the tool
// bar's active-result box.
struct VectorPlotHooks {
    std::function<int()> chooseColouring;
};
void SetVectorPlotHooks(VectorPlotHooks hooks);

// The on-screen "Mostrar vectores": the step's vector or matrix set chosen on the bar.
int ShowVectors();
// The same for a given set (255 none), component (0 x, 1 y, 2 the vector) and colour mode (1 by the
// modulus, 0 one colour), as the view's vectors command chose them.
int ShowVectorsForSet(int setIndex, int component, int colourMode);
// Arrows of a vector set with the component and colouring chosen on the bar; 254 when one of the
// two menus was left.
int VectorPlot(const ResultSet& set);
// Arrows of a vector set for a given component and colour mode; 254 for component 255.
int VectorPlotDirect(const ResultSet& set, int component, int colourMode);
// Crosses of the principal values of a matrix set.
int PrincipalPlot(const ResultSet& set);
// The automatic scale of the header's rule.
float AutoVectorScale(const ResultSet& set);
