#pragma once
// The element sketch kit: what the teaching dialogs that draw one element share (the conductivity,
// convection, heat-generation, side-load and point-flux dialogs, the node-information window, the
// gradient and flux dialogs).
//
// - ElementSketchRow: one row per element type (TRI3, TRI6, QU4, QU8, QU9): the core's table of the
//   type (reference node positions, outline, corners, Gauss rule and grid) and what only the
//   dialogs add to it, the local background, the Gauss-point list texts and the type's pictures. A
//   dialog family reads its type's row; it never branches on the type code.
// - TriangleMap and ReferenceMap: the map between the reference element and the element drawn in
//   the global pane. Triangles use the affine map through their corner nodes,
//       X = P1 + a (P2 - P1) + b (P3 - P1),
//   inverted with area coordinates of the signed area, so that it inverts exactly whichever way the
//   nodes run. Quadrilaterals split the reference square along the diagonal from the first corner
//   to the third and map each half linearly onto the triangle of the corresponding global corners
//   (s = (xi + 1)/2, t = (eta + 1)/2):
//       s >= t:  X = (1 - s) A + (s - t) B + t C          (A, B, C) the first triangle
//       s <  t:  X = s C + (t - s) D + (1 - t) A          D the fourth corner
//   A triangle without area has no inverse: GlobalToLocal then answers false, and the dialogs leave
//   the read-out and the cross out.
// - ElementPane: one drawing pane (a hidden frame control with a viewport): background picture,
//   cyan outline, Gauss squares, node circles with their numbers, and the pointer cross as overlay
//   state drawn with the pane (so a repaint never leaves a stale cross).
// - ElementSketch: the element's two panes (global and local) with the map between them, built from
//   the document's connectivity and coordinates and the element's Gauss table, and the pointer
//   tracking and picking shared by the families.
//
// Numbering is 1-based throughout (nodes, Gauss points), as in the core.
#include <QPoint>
#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/Element.h"
#include "core/Matrix.h"
#include "core/Point4.h"
#include "core/draw/Viewport.h"

class FEM_Element;
class CDrawContext;
class CDrawWindow;

struct ElementSketchRow {
    // The type's own table: node count, reference nodes, outline, corners, Gauss rule and grid.
    const ElementTable& table;
    int localBackground;  // 144 triangles, 424 quadrilaterals
    // Texts of the Gauss-point list, entry k - 1 for point k: string ids, 0 for the template's own
    // first entry "Punto de Gauss 1".
    std::span<const unsigned> gaussListTexts;
    std::array<int, 3> gridPictures;  // coefficient grid: pending, done, current
    QSize gridPictureSize;
    std::array<int, 4> vectorPictures;  // vector cells: pending, done, current, inactive
    QSize vectorPictureSize;
    std::span<const int> shapePictures;  // shape-function picture of node k at k - 1
    int noNodePicture;                   // shape-function pane with no node chosen

    bool Quadrilateral() const { return table.sides.size() == 4; }
    // The corner triangle(s) of the reference map, from the corners (each side's first node):
    // (1, 2, 3) for triangles, (1, 2, 3) and (3, 4, 1) of the four corners for quadrilaterals.
    std::vector<std::array<int, 3>> MapTriangles() const;
    // The local world box (LocalMin(), LocalMin()) .. (LocalMax(), LocalMax()): the smallest and
    // largest reference coordinate of the nodes (0 .. 1 triangles, -1 .. 1 quadrilaterals).
    double LocalMin() const;
    double LocalMax() const;
    // The grid position (i, j) of Gauss point k at k - 1 (GaussGridPosition); j is 0 for triangles.
    std::span<const std::array<int, 2>> GaussGrid() const;
};

// The row of an element type code; nullptr for a code that is not an area element type.
const ElementSketchRow* SketchRow(int type);
// The five rows, TRI3 to QU9: a row's place is its type's place in AreaElementTables().
std::span<const ElementSketchRow> SketchRows();
// The text of entry k - 1 of the Gauss-point list of a row.
std::string GaussListText(const ElementSketchRow& row, int k);

class TriangleMap {
public:
    TriangleMap() = default;
    TriangleMap(const CPoint4& p1, const CPoint4& p2, const CPoint4& p3);
    CPoint4 LocalToGlobal(double a, double b) const;
    // The area coordinates (L2, L3, 0) of the point; false, and local unchanged, without area.
    bool GlobalToLocal(const CPoint4& point, CPoint4& local) const;
    bool HasArea() const { return m_dCross != 0.0; }

private:
    CPoint4 m_P1, m_e2, m_e3;  // P1, P2 - P1, P3 - P1
    double m_dCross = 0.0;     // (P2 - P1) x (P3 - P1), signed: twice the signed area
};

class ReferenceMap {
public:
    ReferenceMap() = default;
    // nodes: the global positions of every local node (index k - 1). Triangles map through their
    // corners, quadrilaterals through the corner triangles (1, 2, 3) and (3, 4, 1) of their corners.
    ReferenceMap(const ElementSketchRow& row, std::span<const CPoint4> nodes);
    CPoint4 LocalToGlobal(const CPoint4& local) const;
    bool GlobalToLocal(const CPoint4& global, CPoint4& local) const;

private:
    bool m_bQuad = false;
    TriangleMap m_first;   // (A, B, C)
    TriangleMap m_second;  // (C, D, A)
};

// "x: %.2f  y:%.2f" and "a: %.2f  b:%.2f", the pointer read-outs under the panes. A coordinate that
// rounds to zero is written without a sign.
std::string GlobalReadout(const CPoint4& p);
std::string LocalReadout(const CPoint4& p);

class ElementPane {
public:
    static constexpr int kNodeRadius = 8;
    static constexpr int kCrossArm = 10;

    // Binds the viewport to the pane control and fits the world box.
    bool Attach(CDrawWindow* window, int controlId, const CPoint4& corner1, const CPoint4& corner2);
    // underNodes, when given, draws over the outline and under the Gauss marks and node circles
    // (symbols at the nodes that must leave the node numbers readable).
    void Draw(CDrawContext& dc, const std::function<void(CDrawContext&)>& underNodes = {}) const;
    bool Contains(const QPoint& pixel) const;
    QPoint Pixel(const CPoint4& world) const { return viewport.WorldToClient(world); }
    // The world point at the middle of the pixel: the viewport truncates toward its centre, so a
    // pixel stands for the world points up to one pixel further out, and its middle is the best
    // reading (the pixel of a node then reads the node's coordinates).
    CPoint4 World(const QPoint& pixel) const;
    // The first node (local order) whose square of half size kNodeRadius holds the pixel (right and
    // bottom edges excluded), 0 when none; the same for the Gauss points.
    int HitNode(const QPoint& pixel) const;
    int HitGauss(const QPoint& pixel) const;
    // The cross of +-kCrossArm pixels drawn with the pane; a pixel outside the pane shows none.
    void SetCross(const QPoint& pixel);
    void ClearCross() { cross.reset(); }

    CViewport viewport;
    int background = 0;
    std::vector<CPoint4> nodes;  // node k at k - 1
    std::vector<std::string> labels;
    std::vector<CPoint4> gauss;  // Gauss point k at k - 1
    std::span<const int> outline;
    int circledNodes = 0;  // nodes 1..circledNodes get a circle and a number
    COLORREF labelColour = RGB(0, 255, 0);
    int gaussHalfSize = 9;
    std::optional<QPoint> cross;
};

// Which panes the pointer links: the global and local pane mapped onto each other with crosses, or
// only the coordinates of the pane under the pointer.
enum class PaneLink { Linked, OwnPaneOnly };

struct SketchTrack {
    bool inGlobal = false;
    bool inLocal = false;
    std::optional<CPoint4> global;  // the pointer's global position, when known
    std::optional<CPoint4> local;   // its local position, when known
};

// The texts of the two read-outs under the panes for a track. Linked panes read the global position
// (while the pointer is over either pane) and the local one; otherwise only the pane under the pointer
// is read, with the global labels in both read-outs (the quadrilaterals' reference square too).
struct SketchReadouts {
    std::string global, local;
};
SketchReadouts Readouts(const SketchTrack& track, PaneLink link);

class ElementSketch {
public:
    // Builds the sketch of element e: node numbers and positions from the problem's connectivity
    // and coordinates (the tables the document's mConnectivity and mCoordinates view), Gauss points
    // from the element's table (global points through the map for triangles,
    // FEM_Element::GaussPointPosition otherwise).
    // False for an element type without a row or a missing element.
    bool Build(const CIntMatrixHandle& connectivity, const CMatrixHandle& coordinates, int e,
               FEM_Element& element);
    // Binds the two panes to their controls (global 479, local 481 by default).
    bool Attach(CDrawWindow* window, int globalPane, int localPane);

    // The pointer at a pixel of the dialog: moves the crosses and reports the positions.
    SketchTrack Track(const QPoint& pixel, PaneLink link);
    // The same for a position given in one system (the pointer over that point of its pane).
    SketchTrack TrackGlobal(const CPoint4& global, PaneLink link);
    SketchTrack TrackLocal(const CPoint4& local, PaneLink link);
    // The pointer left both panes: the crosses go.
    void Leave();
    bool OverPanes(const QPoint& pixel) const {
        return globalPane.Contains(pixel) || localPane.Contains(pixel);
    }

    const ElementSketchRow* row = nullptr;
    int nElement = 0;
    std::vector<int> nodeNumbers;  // global node number of local node k at k - 1
    ReferenceMap map;
    ElementPane globalPane;
    ElementPane localPane;
};
