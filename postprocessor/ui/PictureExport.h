#pragma once
// PostQuorl's pictures for slides and print: the scene as the screen shows it, redrawn through the
// kit onto the picture's painter (postprocessor/graphics/PainterDevice.h), with the printed page's
// information bar under it (the file, the result shown) and the legend of a contour plot beside it
// (postprocessor/ui/PrintedPage.h), in the view's own pixels; written as PNG, SVG or PDF by
// platform/qt/PictureWriter.h. The same picture comes from the menu and from the command line.
#include <ctime>
#include <string>

#include "platform/DrawTypes.h"
#include "platform/qt/PictureWriter.h"
#include "postprocessor/ui/PrintedPage.h"

struct PictureLayout {
    int width = 0, height = 0;  // the screen device's drawing, in pixels
    bool infoBar = true;
    bool legend = true;
    int infoBarHeight = 30;
    int legendWidth = 100;
    bool dateTime = false;
    std::time_t time = 0;  // the bar's date and time when shown
};

PageFrame PictureFrame(const PictureLayout& layout);
// The legend of the contour plot the scene shows; false when it shows none.
bool CurrentPlotLegend(LegendScale& legend);
// Paints the picture onto painter (units: the frame's pixels): white around the drawing, the
// drawing on background.
void PaintPostPicture(QPainter& painter, const PictureLayout& layout, COLORREF background);
// Writes it; false with the message for the user in error (naming the file) when it was not written.
bool ExportPostPicture(const std::string& path, platform::PictureFormat kind, QSize pngPixels,
                       const PictureLayout& layout, COLORREF background, std::string& error);
