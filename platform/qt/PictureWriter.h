#pragma once
// A picture written to a file from the drawing calls that paint it on the screen: PNG (an image of a
// chosen pixel size), SVG (Qt SVG's generator) or PDF (Qt's PDF writer, one page of the picture's
// shape), the last two as vectors. The caller paints an area of logical units (the view's pixels);
// the writer's painter maps that area onto the output whole, with one scale on both axes.
//
// The file is written whole or not at all (platform/AtomicFile.h): the picture is made in memory and
// then replaces the file, so a bad folder or a full disk leaves no file cut short.
#include <QPainter>
#include <QSize>
#include <functional>
#include <string>

namespace platform {

enum class PictureFormat { Png, Svg, Pdf };

// The kind a file name asks for by its extension (".png", ".svg", ".pdf", any case); false for another.
bool PictureFormatOfName(const std::string& name, PictureFormat& kind);
// A kind by its name on a command line ("png", "svg", "pdf"); false for another.
bool PictureFormatOfWord(const std::string& word, PictureFormat& kind);
// The extension of a kind, with its dot.
const char* PictureExtension(PictureFormat kind);

// Paints the picture: the painter's units are the area's logical units.
using PicturePainter = std::function<void(QPainter& painter)>;

struct PictureRequest {
    PictureFormat kind = PictureFormat::Png;
    QSize area;       // the picture in logical units
    QSize pngPixels;  // a PNG's size; empty: twice the area
};

// The picture's bytes as the file holds them; empty when Qt could not make them.
QByteArray PictureBytes(const PictureRequest& request, const PicturePainter& paint);
// Writes the picture to path. False when it could not be written whole; error is then the errno
// that says why (0 when none is known) and the file is as it was.
bool WritePicture(const std::string& path, const PictureRequest& request, const PicturePainter& paint,
                  int& error);

// The pixel size of a PNG of the area: pixels when given, twice the area otherwise; the aspect of
// the area is kept by the painter, the image is as large as asked.
QSize PngSize(const PictureRequest& request);

}  // namespace platform
