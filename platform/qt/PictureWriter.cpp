/*
 * Turns one paint callback into the bytes of a PNG, SVG or PDF and puts them on disk. WritePicture
 * has PictureBytes build the whole picture in memory first; an empty byte array is how a failure
 * travels between the two, and the target file is touched only after that. PNG and PDF outputs
 * have pixel counts of their own, so FitArea maps the logical units onto them, while SVG takes the
 * units directly through its view box.
 */
#include "platform/qt/PictureWriter.h"

#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "platform/AtomicFile.h"

namespace platform {
namespace {

// The logical units are the screen's pixels at 96 per inch: a PDF page as large as the picture
// shows on the screen, 72 points per inch.
constexpr double kPointsPerUnit = 72.0 / 96.0;
// With 96 logical units to the inch, one unit becomes 1200 / 96 = 12.5 device units on the page.
constexpr int kPdfResolution = 1200;

std::string Lower(std::string text) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold for accented letters.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Maps the area onto target (device units) with one scale, centred.
void FitArea(QPainter& painter, QSize area, QSizeF target) {
    // The smaller ratio wins so that nothing is cut off. An area of 400 x 300 on a target of 1000
    // x 600 has ratios 2.5 and 2; at scale 2 it covers 800 x 600 and the 200 spare units leave 100
    // on each side.
    const double sx = target.width() / std::max(1, area.width());
    const double sy = target.height() / std::max(1, area.height());
    const double s = std::min(sx, sy);
    // The offset is in device units, so it must come before the scale; the other way round it
    // would be multiplied by s.
    painter.translate((target.width() - s * area.width()) / 2, (target.height() - s * area.height()) / 2);
    painter.scale(s, s);
}

void Paint(QPainter& painter, const PicturePainter& paint) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    paint(painter);
}

}  // namespace

bool PictureFormatOfName(const std::string& name, PictureFormat& kind) {
    // The extension keeps its dot, which substr(1) drops; the empty test comes first because
    // substr(1) on an empty string throws.
    const std::string extension = Lower(std::filesystem::path(name).extension().string());
    return !extension.empty() && PictureFormatOfWord(extension.substr(1), kind);
}

// On false, kind keeps the value the caller gave it.
bool PictureFormatOfWord(const std::string& word, PictureFormat& kind) {
    const std::string w = Lower(word);
    if (w == "png")
        kind = PictureFormat::Png;
    else if (w == "svg")
        kind = PictureFormat::Svg;
    else if (w == "pdf")
        kind = PictureFormat::Pdf;
    else
        return false;
    return true;
}

const char* PictureExtension(PictureFormat kind) {
    switch (kind) {
        case PictureFormat::Png:
            return ".png";
        case PictureFormat::Svg:
            return ".svg";
        case PictureFormat::Pdf:
            return ".pdf";
    }
    return "";
}

QSize PngSize(const PictureRequest& request) {
    // QSize counts as empty when either side is zero or less, so 800 x 0 is treated as no size
    // given.
    if (!request.pngPixels.isEmpty())
        return request.pngPixels;
    return QSize(std::max(1, 2 * request.area.width()), std::max(1, 2 * request.area.height()));
}

QByteArray PictureBytes(const PictureRequest& request, const PicturePainter& paint) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // At least one unit each way, so that an empty area still gives the devices a valid size.
    const QSize area(std::max(1, request.area.width()), std::max(1, request.area.height()));
    switch (request.kind) {
        case PictureFormat::Png: {
            QImage image(PngSize(request), QImage::Format_ARGB32_Premultiplied);
            // A new QImage holds uninitialised pixels, so it is filled before anything is drawn.
            image.fill(Qt::white);
            {
                // The inner block ends the painter before the image is saved.
                QPainter painter(&image);
                FitArea(painter, area, image.size());
                Paint(painter, paint);
            }
            if (!image.save(&buffer, "PNG"))
                return {};
            break;
        }
        case PictureFormat::Svg: {
            QSvgGenerator generator;
            generator.setOutputDevice(&buffer);
            generator.setSize(area);
            // View box and size are equal, so one user unit is one logical unit and no FitArea is
            // needed.
            generator.setViewBox(QRect(QPoint(0, 0), area));
            generator.setResolution(96);
            QPainter painter;
            if (!painter.begin(&generator))
                return {};
            Paint(painter, paint);
            painter.end();
            break;
        }
        case PictureFormat::Pdf: {
            QPdfWriter writer(&buffer);
            writer.setResolution(kPdfResolution);
            writer.setPageLayout(
                QPageLayout(QPageSize(QSizeF(area.width() * kPointsPerUnit, area.height() * kPointsPerUnit),
                                      QPageSize::Point),
                            QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
            QPainter painter;
            if (!painter.begin(&writer))
                return {};
            // The writer's real size is used: an area of 800 x 600 gives a page of 600 x 450
            // points, or 10000 x 7500 device units, and a scale of 12.5.
            FitArea(painter, area, QSizeF(writer.width(), writer.height()));
            Paint(painter, paint);
            painter.end();
            break;
        }
    }
    buffer.close();
    return bytes;
}

bool WritePicture(const std::string& path, const PictureRequest& request, const PicturePainter& paint,
                  int& error) {
    error = 0;
    const QByteArray bytes = PictureBytes(request, paint);
    if (bytes.isEmpty())
        return false;
    // Cleared so that a failure that sets no errno reports 0 and not a value left by an earlier
    // call.
    errno = 0;
    const bool written = ReplaceFile(path, [&bytes](std::FILE* file) {
        return std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), file) ==
               static_cast<std::size_t>(bytes.size());
    });
    if (!written)
        error = errno;
    return written;
}

}  // namespace platform
