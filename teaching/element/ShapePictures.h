#pragma once
// The shape-function pictures of the element teaching dialogs: for each node k of the 6-node
// triangle and of the three quadrilaterals, N_k as a shaded 3-D surface over the reference element,
// with the reference element's outline and axes; for each type a picture of the reference element
// alone (no node chosen). The 3-node triangle's pane draws its planes live; the others show these.
//
// One renderer draws them all, once each, from the element library's own shape functions
// (ElementTable::areaShape), through CViewport's 3-D view: view direction (1.2, -2, 2.3), margin 5,
// a value of 1 drawn 0.45 high, facets shaded by the light (1, 0.3, 0.7) in the viewport's ramp, a
// grid of quarter lines and the axes in the shape-line grey. The reference square [-1, 1]^2 is drawn
// at half size, so that every type's surface stands on a base of the triangle's unit size.
//
// The pictures are registered by resource id (RegisterShapePictures), at the size of the pane they
// are drawn centred in: 150 x 146 pixels (100 x 90 dialog units).
#include <QPoint>
#include <QSize>

class QPainter;

namespace teaching {

inline constexpr int kShapePictureWidth = 150;
inline constexpr int kShapePictureHeight = 146;

// Draws N_node of the element type code over a black picture of the given size (node 0, or a node
// the type does not have: the reference element and its axes alone). A code that is not an area
// element draws nothing.
void DrawShapePicture(QPainter& painter, const QSize& size, int type, int node);

// The pixel of a picture of the type at which the reference point (xi, eta) carrying the value lands
// (the pictures' own view); (-1, -1) for a code that is not an area element.
QPoint ShapePicturePixel(int type, const QSize& size, double xi, double eta, double value);

// Registers the pictures by id: TRI6 383, 395, 388, 398, 392, 400 (N1..N6), 378 (no node); QU4 431,
// 434, 436, 439, 432 (no node, shared by the quadrilaterals); QU8 457, 466, 460, 467, 464, 468, 465,
// 469; QU9 480, 493, 483, 496, 488, 499, 490, 501, 503. Safe to call any number of times.
void RegisterShapePictures();

}  // namespace teaching
