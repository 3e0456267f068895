#pragma once
// "qpaint", the kit's device that draws onto any QPainter: an image, Qt SVG's generator, a PDF
// writer. The pictures PostQuorl writes are the screen's scene redrawn through it, call for call,
// at the screen device's own size in device units, so that the layout (the fitted window, the
// labels, the texts' places) is the one on the screen; the painter's transformation takes that
// area onto the output, which keeps lines and fills as vectors in SVG and PDF.
//
// It draws as the screen device draws: the same colour table (copied from the screen at its init,
// entry 16 the background it is given, whatever mapcolor says), lines asked for in black in the
// colour that stands out from that background (MswinContrastColour), the screen's two fonts with a
// text's top-left corner at the current position, filled polygons without an outline. Coordinates
// stay doubles (y up turned into y down): nothing is rounded to pixels but by the output itself.
// It has no input, no buffers to swap and writes no file of its own (exit gives 1).
#include <QPainter>

#include "platform/DrawTypes.h"

// The device's registration with the kit (once; later calls do nothing new).
void PainterDeviceRegister();

// While one exists, "qpaint" draws onto painter an area of width x height device units (the
// painter's own units: the caller sets its transformation) on the background given.
class PainterDeviceTarget {
public:
    PainterDeviceTarget(QPainter& painter, int width, int height, COLORREF background);
    ~PainterDeviceTarget();
    PainterDeviceTarget(const PainterDeviceTarget&) = delete;
    PainterDeviceTarget& operator=(const PainterDeviceTarget&) = delete;
};

// The scene as the screen shows it, redrawn onto painter through "qpaint" (width x height device
// units, the screen device's size), then the screen's own device current again. False when the kit
// has no screen device or the device could not be pushed. The screen's picture is not redrawn.
bool DrawSceneOnto(QPainter& painter, int width, int height, COLORREF background);
