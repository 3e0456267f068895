/*
 * Draws the program's pictures with QPainter instead of loading image files. The kPictures table
 * ties each picture id to its size, ground colour and painter function, and RegisterPictures hands
 * the whole table to the platform. The five element previews share DrawPreview and differ only in
 * their corners and node lists, while the icon and the splash have painters of their own.
 */
#include "preprocessor/ui/PreQuorlBitmaps.h"

#include <QFontDatabase>
#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>
#include <cmath>

#include "platform/qt/Bitmaps.h"

namespace prequorl {
namespace {

const QColor kNodeBlue(0, 0, 255);

// --- Element-type previews -------------------------------------------------------------------------

// The five element types as unit shapes: boundary corners, then the nodes (corners, midsides, centre).
void DrawPreview(QPainter& p, const QPolygonF& outline, const std::vector<QPointF>& nodes) {
    // The outline is drawn without antialiasing to keep its edges crisp; the discs need it to look
    // round.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(platform::kPictureWhite), 2));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(outline);
    p.setRenderHint(QPainter::Antialiasing, true);
    // With no pen, a disc has just the 3.2 radius. The discs come after the outline and cover its
    // corners.
    p.setPen(Qt::NoPen);
    p.setBrush(kNodeBlue);
    for (const QPointF& n : nodes) p.drawEllipse(n, 3.2, 3.2);
}

QPointF Mid(const QPointF& a, const QPointF& b) { return (a + b) / 2; }

// Pixel coordinates in a 48 x 48 picture, with y growing downwards: T1 and Q1 are at the lower
// left. The inset of 6 or 7 leaves room for the discs, as 6 - 3.2 is still 2.8.
const QPointF T1(6, 42), T2(42, 42), T3(6, 6);
const QPointF Q1(7, 41), Q2(41, 41), Q3(41, 7), Q4(7, 7);

// The preview painters ignore the size they are given, so a new size in the table would also need
// new corner coordinates.
void PaintTri3(QPainter& p, const QSize&) { DrawPreview(p, QPolygonF({T1, T2, T3}), {T1, T2, T3}); }
void PaintTri6(QPainter& p, const QSize&) {
    // The midside nodes follow the corners, side by side: Mid(T1, T2) is (24, 42).
    DrawPreview(p, QPolygonF({T1, T2, T3}), {T1, T2, T3, Mid(T1, T2), Mid(T2, T3), Mid(T3, T1)});
}
void PaintQu4(QPainter& p, const QSize&) { DrawPreview(p, QPolygonF({Q1, Q2, Q3, Q4}), {Q1, Q2, Q3, Q4}); }
void PaintQu8(QPainter& p, const QSize&) {
    DrawPreview(p, QPolygonF({Q1, Q2, Q3, Q4}),
                {Q1, Q2, Q3, Q4, Mid(Q1, Q2), Mid(Q2, Q3), Mid(Q3, Q4), Mid(Q4, Q1)});
}
void PaintQu9(QPainter& p, const QSize&) {
    DrawPreview(p, QPolygonF({Q1, Q2, Q3, Q4}),
                {Q1, Q2, Q3, Q4, Mid(Q1, Q2), Mid(Q2, Q3), Mid(Q3, Q4), Mid(Q4, Q1), Mid(Q1, Q3)});
}

// --- Program icon: a small mesh with a hot corner ----------------------------------------------------

void PaintIcon(QPainter& p, const QSize& size) {
    p.setRenderHint(QPainter::Antialiasing, true);
    // The drawing uses 32 x 32 units; a width of 64 would give s = 2. Only the width counts, so
    // the icon is meant to be square.
    const double s = size.width() / 32.0;
    p.scale(s, s);
    p.setPen(QPen(QColor(20, 30, 70), 1));
    p.setBrush(QColor(240, 140, 50));
    // Grid lines at 3, 16 and 29 make four cells of 13 units, each cut into two triangles. The
    // colours run from orange at the lower left to dark blue at the upper right.
    p.drawPolygon(QPolygonF({QPointF(3, 29), QPointF(16, 29), QPointF(3, 16)}));
    p.setBrush(QColor(235, 210, 70));
    p.drawPolygon(QPolygonF({QPointF(16, 29), QPointF(16, 16), QPointF(3, 16)}));
    p.setBrush(QColor(70, 190, 110));
    p.drawPolygon(QPolygonF({QPointF(16, 29), QPointF(29, 29), QPointF(16, 16)}));
    p.drawPolygon(QPolygonF({QPointF(3, 16), QPointF(16, 16), QPointF(3, 3)}));
    p.setBrush(QColor(40, 110, 210));
    p.drawPolygon(QPolygonF({QPointF(29, 29), QPointF(29, 16), QPointF(16, 16)}));
    p.drawPolygon(QPolygonF({QPointF(16, 16), QPointF(16, 3), QPointF(3, 3)}));
    p.setBrush(QColor(40, 70, 180));
    p.drawPolygon(QPolygonF({QPointF(29, 16), QPointF(16, 3), QPointF(16, 16)}));
    p.drawPolygon(QPolygonF({QPointF(29, 16), QPointF(29, 3), QPointF(16, 3)}));
    p.setBrush(QColor(20, 30, 70));
    // Steps of 13 from 3 to 29 give three positions each way, hence nine nodes, painted last so
    // that they cover the triangle corners.
    for (int y = 3; y <= 29; y += 13)
        for (int x = 3; x <= 29; x += 13) p.drawEllipse(QPointF(x, y), 1.6, 1.6);
}

// --- Splash picture ------------------------------------------------------------------------------------

QFont Face(int pixels, bool bold) {
    QFont font(QFontDatabase::hasFamily(QStringLiteral("Verdana")) ? QStringLiteral("Verdana")
                                                                   : QStringLiteral("DejaVu Sans"));
    // Sizes are in pixels because the text boxes are too; point sizes would change with the
    // screen's resolution and could outgrow them.
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// The ground, the bottom line and the frame follow the given size, but the titles and the mesh
// have fixed coordinates that suit 420 x 260.
void PaintSplash(QPainter& p, const QSize& size) {
    p.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient ground(0, 0, 0, size.height());
    ground.setColorAt(0, QColor(250, 250, 252));
    ground.setColorAt(1, QColor(220, 226, 238));
    p.fillRect(QRect(QPoint(0, 0), size), ground);

    p.setFont(Face(38, true));
    p.setPen(QColor(24, 44, 110));
    p.drawText(QRect(16, 22, 390, 50), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("TK-Quorl"));
    p.setFont(Face(20, false));
    p.setPen(QColor(200, 90, 30));
    p.drawText(QRect(18, 66, 300, 26), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Preproceso"));
    // y 96 to 118 is the version line's.

    // A mesh being drawn: triangles and quadrilaterals with their nodes, one element still open.
    const QPointF a(40, 230), b(120, 230), c(200, 230), d(280, 230), e(40, 150), f(120, 140), g(200, 150),
        h(280, 140);
    p.setPen(QPen(QColor(255, 255, 255), 1.5));
    p.setBrush(QColor(60, 90, 210));
    // Corners must be listed in order around the element, or the polygon would cross itself.
    p.drawPolygon(QPolygonF({a, b, f, e}));
    p.setBrush(QColor(90, 120, 230));
    p.drawPolygon(QPolygonF({b, c, f}));
    p.drawPolygon(QPolygonF({c, g, f}));
    p.setBrush(QColor(60, 90, 210));
    p.drawPolygon(QPolygonF({c, d, h, g}));
    QPen open(QColor(60, 90, 210), 1.5);
    open.setStyle(Qt::DashLine);
    p.setPen(open);
    // The dashed line runs from the last mesh node to a free point, which gets a disc below like
    // the other nodes.
    p.drawLine(h, QPointF(350, 190));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 40, 160));
    for (const QPointF& n : {a, b, c, d, e, f, g, h, QPointF(350, 190)}) p.drawEllipse(n, 3.5, 3.5);

    p.setFont(Face(12, false));
    p.setPen(QColor(90, 100, 120));
    // With a height of 260 this box starts at y 238 and is 16 high, clear of the frame.
    p.drawText(QRect(16, size.height() - 22, 300, 16), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromUtf8("Vorna - Conducción del calor en 2D"));
    // The brush still holds the node colour; left set, it would make drawRect fill the whole
    // picture.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(90, 100, 120), 1));
    p.setRenderHint(QPainter::Antialiasing, false);
    // A one-pixel pen makes drawRect cover one pixel more than the rectangle's width and height,
    // so 419 x 259 reaches the last column and row.
    p.drawRect(QRect(0, 0, size.width() - 1, size.height() - 1));
}

constexpr QRgb kGrey = platform::kPictureLightGrey;
const platform::BitmapEntry kPictures[] = {
    {kProgramIcon, nullptr, 32, 32, 0, PaintIcon, platform::PictureKind::Icon},
    {kSplashBitmap, nullptr, 420, 260, 0xffffffff, PaintSplash},
    {123, nullptr, 48, 48, kGrey, PaintTri3},
    {124, nullptr, 48, 48, kGrey, PaintTri6},
    {125, nullptr, 48, 48, kGrey, PaintQu4},
    {127, nullptr, 48, 48, kGrey, PaintQu8},
    {129, nullptr, 48, 48, kGrey, PaintQu9},
};

}  // namespace

void RegisterPictures() {
    // The splash id stands for the whole table, which holds because all entries are registered in
    // one call.
    if (!platform::HasBitmap(kSplashBitmap))
        platform::RegisterBitmaps(kPictures);
}

}  // namespace prequorl
