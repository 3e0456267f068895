#include "postprocessor/ui/PictureExport.h"

#include "platform/SystemText.h"
#include "postprocessor/graphics/ContourPlot.h"
#include "postprocessor/graphics/MswinDevice.h"
#include "postprocessor/graphics/PainterDevice.h"
#include "postprocessor/model/ViewerModel.h"
#include "postprocessor/model/ViewerUtils.h"

namespace {

constexpr unsigned kNotWritten = 20170;
// The page's fonts are given in points; on the picture a point is what it is on a screen of 96
// pixels per inch, so that the bar and the legend keep their size beside the drawing.
constexpr double kUnitsPerPoint = 96.0 / 72.0;

}  // namespace

PageFrame PictureFrame(const PictureLayout& layout) {
    PageFrame frame;
    frame.right = layout.width;
    frame.bottom = layout.height;
    frame.infoBarHeight = layout.infoBar ? layout.infoBarHeight : 0;
    frame.legendWidth = layout.legend ? layout.legendWidth : 0;
    return frame;
}

bool CurrentPlotLegend(LegendScale& legend) {
    if (!theModel || (theModel->plotKind != 2 && theModel->plotKind != 3))
        return false;
    const ResultComponent* component = ChosenComponent(*theModel);
    if (!component)
        return false;
    // The plot's own levels and band count: with fixed intervals the count setting is 0, and with a
    // count the isolines have two levels more than lines were asked for.
    legend = MakeLegendScale(theModel->plotKind == 3, contourLevels, contourCount, component->min,
                             component->max, MswinGetColorTable());
    return legend.Count() > 0;
}

void PaintPostPicture(QPainter& painter, const PictureLayout& layout, COLORREF background) {
    const PageFrame frame = PictureFrame(layout);
    painter.fillRect(QRect(0, 0, frame.Width(), frame.Height()), Qt::white);
    DrawSceneOnto(painter, layout.width, layout.height, background);
    std::string firstText = theModel ? InfoBarFileName(theModel->fileName) : std::string();
    if (layout.dateTime)
        firstText += InfoBarDateTime(layout.time);
    const std::string secondText = theModel ? InfoBarResultText(*theModel) : std::string();
    LegendScale legend;
    const bool withLegend = CurrentPlotLegend(legend);
    CDrawContext dc(painter);
    DrawPageLayout(dc, frame, kUnitsPerPoint, firstText, secondText, withLegend ? &legend : nullptr);
}

bool ExportPostPicture(const std::string& path, platform::PictureFormat kind, QSize pngPixels,
                       const PictureLayout& layout, COLORREF background, std::string& error) {
    const PageFrame frame = PictureFrame(layout);
    platform::PictureRequest request;
    request.kind = kind;
    request.area = QSize(frame.Width(), frame.Height());
    request.pngPixels = pngPixels;
    int code = 0;
    if (platform::WritePicture(
            path, request, [&](QPainter& painter) { PaintPostPicture(painter, layout, background); }, code))
        return true;
    error = LoadResString(kNotWritten);
    if (const auto at = error.find("%s"); at != std::string::npos)
        error.replace(at, 2, path);
    if (code != 0) {
        // Appended in two steps: g++ 12 at -O3 takes "\n" + text for an overflowing copy.
        error += '\n';
        error += platform::SystemErrorText(code);
    }
    return false;
}
