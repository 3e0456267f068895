#pragma once
// Pictures by resource id: the bitmaps and icons of the programs, drawn by us in code and registered
// in tables. A program installs its tables at start-up (as it installs its string table); a dialog
// then asks for the picture of an id, or of a name for the few pictures that are known by name
// ("OKU", "STOPU"). A picture is painted once, at its fixed pixel size, and kept.
//
// Bitmaps follow the palette convention of the original button pictures: black, dark grey
// RGB(128,128,128), light grey RGB(192,192,192) and white stand for the button text, shadow, face and
// highlight colours, and MapToButtonColours turns them into the colours of the running system. Every
// other colour is kept as drawn.
#include <QColor>
#include <QImage>
#include <span>
#include <string_view>

class QPainter;

namespace platform {

// Paints a picture into an image of the entry's size that is already filled with its background.
using BitmapPainter = void (*)(QPainter& painter, const QSize& size);

enum class PictureKind {
    Bitmap,  // opaque, RGB32
    Icon,    // transparent background, ARGB32 (premultiplied)
};

struct BitmapEntry {
    int id;            // resource id; 0 for a picture known only by name
    const char* name;  // resource name, or nullptr for a picture known only by id
    int width;
    int height;
    QRgb background;  // ignored for icons, which start transparent
    BitmapPainter paint;
    PictureKind kind = PictureKind::Bitmap;
};

// Adds a table of pictures; the entries must be static data. A later entry for the same id (or name)
// and kind replaces the earlier one, so a program can override a shared picture.
void RegisterBitmaps(std::span<const BitmapEntry> table);
// Forgets every table and every painted picture (for tests).
void ClearBitmaps();

// The bitmap of an id or name; a null image when there is none, which callers draw as nothing.
QImage LoadBitmap(int id);
QImage LoadBitmap(std::string_view name);
bool HasBitmap(int id);
// The icon of an id (a separate numbering, as icons and bitmaps were separate resource types).
QImage LoadIcon(int id);
// The icon of an id drawn afresh at size x size pixels, its drawing scaled from its own size (for the
// desktop's icon theme, which wants it at several sizes); a null image when there is none.
QImage RenderIcon(int id, int size);

// For checks of how a picture is drawn and shown: the id of a bitmap that LoadBitmap returned (or a
// shared copy of it), 0 for any other image; and the bitmap's painter run again on another painter,
// whose device should be of the picture's size (false when the id has no bitmap).
int BitmapIdOf(const QImage& image);
bool RepaintBitmap(int id, QPainter& painter);

// The system colours that button pictures are mapped to (the colours of 3-D buttons).
struct ButtonColours {
    QColor text;       // black in the pictures
    QColor shadow;     // dark grey
    QColor face;       // light grey
    QColor highlight;  // white
    QColor frame;      // the outer frame line of a raised button
};
// Read from the application's palette; fixed Windows-like colours when there is no application.
ButtonColours SystemButtonColours();

// The picture's black, dark grey, light grey and white pixels replaced by the given button colours.
QImage MapToButtonColours(const QImage& image, const ButtonColours& colours);
// The disabled copy: black becomes the shadow colour and light grey the face colour; every other
// colour becomes a grey between the two by its lightness; the other greys stay.
QImage DisabledCopy(const QImage& image, const QColor& shadow, const QColor& face);

// The four colours of the convention, for code that draws pictures.
inline constexpr QRgb kPictureBlack = 0xff000000;
inline constexpr QRgb kPictureDarkGrey = 0xff808080;
inline constexpr QRgb kPictureLightGrey = 0xffc0c0c0;
inline constexpr QRgb kPictureWhite = 0xffffffff;

// The ground of Quorl's and PostQuorl's splash pictures: a pale panel left of split, for the title and
// the version line, and a dark one right of it, for the picture.
void PaintSplashPanels(QPainter& painter, const QSize& size, int split);

}  // namespace platform
