#pragma once
// "cps", the kit's colour PostScript device: the drawing as one page of Encapsulated PostScript that
// a student can print or put into a report.
//
// - The drawing area is 2350 x 1880 device units, origin at the bottom left, y up; one unit is 0.24
//   point and the page's %%BoundingBox is the area moved 18 points in from the page corner. Everything
//   is clipped to the area, and what is drawn under a scrmask also to its box (only once something
//   reaches beyond it: a drawing inside the mask is written as without one).
// - Its own colour map of 256 entries (unmapped entries are black), written as RGB colours.
// - clear fills the whole area with the current colour (and drops what was drawn before it, which it
//   covers); lines are stroked 3 units wide with round ends; polygons are filled with the non-zero
//   winding rule and no outline; text is Courier (ISO Latin-1; other characters become "?") with its
//   cell's top-left corner at the current position, in a small (cell 52 units) and a large (cell 68
//   units) size, the two fonts of the screen scaled to the area.
// - A unit is a dot of a 300 dpi printer. A display object's run of filled polygons and lines (the
//   kit's run entry) whose polygons are smaller than a dot on average, or which would take more room
//   than an image of the dots they reach, is written as one image of those dots (each dot the colour
//   of the last polygon that holds its centre or line that passes within half its width of it, the
//   dots none paints masked out), so that a large mesh's file is bounded by the page; such a file
//   needs a level 3 interpreter and says so in its %%LanguageLevel. Every other run is written item
//   by item as the fill and draw entries write it.
// - Numbers are written with std::to_chars, so a decimal point whatever the user's locale.
// - The file named by the last voutput is written when the device ends (popdev, gexit), as a whole:
//   the exit entry returns 1 only when the whole file was written (a missing folder or a full disk
//   give 0, and a file of that name keeps its previous contents).
#include "vogl/VoglDevice.h"

const VoglDevice& PostScriptDevice();
