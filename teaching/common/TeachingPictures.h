#pragma once
// The pictures of the teaching dialogs, drawn in code and registered by their resource ids:
// the letter pictures of the term buttons (K, B, D, J(e), W, N, ρr, f, [αφext − q̄], (q), a, (ε), α),
// the pane backgrounds (146 global, 144 reference triangle, 424 reference square, 238 plain black),
// the coefficient-grid pictures and the vector-cell pictures of the five element types (one painter
// each, driven by the sketch table's sizes), the formula pictures of the detail dialogs, and the
// cursors of the panes (245) and of a dragged tile (130, 247).
//
// Button pictures keep to the four button greys (see platform/qt/Bitmaps.h); pane backgrounds are
// black with white and grey marks; formula pictures are black on white, which picture controls AND
// with their face.
#include <QCursor>
#include <QFont>

namespace teaching {

// Registers every teaching picture; safe to call any number of times.
void RegisterTeachingPictures();

// The "Symbol" font of the panes' node numbers: it only writes digits, so a plain sans serif font
// at 12 pixels stands for it.
QFont PaneNumberFont();

// The cursor of a cursor resource id (245, 130, 247), with its hot spot; the arrow for other ids.
QCursor TeachingCursor(int id);

// Pixel size of the pane backgrounds: the smallest element pane (90 x 85 dialog units at base units
// 6 x 13), so that stretching a background over any pane never drops a pixel row or column.
inline constexpr int kPaneWidth = 135;
inline constexpr int kPaneHeight = 138;

}  // namespace teaching
