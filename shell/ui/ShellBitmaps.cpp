/*
 * Paints the shell's pictures with QPainter and hands them to the platform's registry as one
 * table. Each entry pairs an id or a name with a size and a paint function, and
 * RegisterShellBitmaps passes the whole table in once. The glyph functions draw into a 16 x 16
 * square at a given origin and are shared: the check mark serves as a command picture and, scaled
 * down, on a button face. Helpers leave their pen and brush set in the painter, so code that draws
 * after them must choose its own.
 */
#include "shell/ui/ShellBitmaps.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include "platform/qt/Bitmaps.h"
#include "platform/qt/DialogTemplate.h"

using platform::BitmapEntry;
using platform::PictureKind;

namespace {

// The pictures are drawn without anti-aliasing: every pixel is one of the convention's greys or a
// plain colour, so the mapping to the system's button colours leaves no fringes.
const QColor kBlack(platform::kPictureBlack);
const QColor kDarkGrey(platform::kPictureDarkGrey);
const QColor kLightGrey(platform::kPictureLightGrey);
const QColor kWhite(platform::kPictureWhite);
const QColor kGreen(0, 160, 0);
const QColor kRed(208, 0, 0);
const QColor kBlue(0, 0, 200);
const QColor kYellow(255, 224, 0);

QFont PictureFont(bool bold = false) {
    QFont font = platform::TemplateFont("MS Sans Serif", 8);
    font.setStyleStrategy(QFont::NoAntialias);
    // Without anti-aliasing only full hinting keeps the letters evenly spaced ("Anular").
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setBold(bold);
    return font;
}

// The points go round the outline in order, and drawPolygon joins the last one to the first.
void Polygon(QPainter& p, std::initializer_list<QPoint> points, const QColor& fill, const QColor& line) {
    p.setPen(line);
    p.setBrush(fill);
    p.drawPolygon(QPolygon(QList<QPoint>(points)));
}

// --- glyphs, drawn into a 16 x 16 square at origin ------------------------------------------------

void CheckGlyph(QPainter& p, QPoint o) {
    Polygon(p,
            {o + QPoint(1, 8), o + QPoint(4, 5), o + QPoint(6, 8), o + QPoint(12, 1), o + QPoint(15, 4),
             o + QPoint(6, 14)},
            kGreen, kBlack);
}

void CrossGlyph(QPainter& p, QPoint o) {
    Polygon(p,
            {o + QPoint(1, 3), o + QPoint(3, 1), o + QPoint(8, 6), o + QPoint(13, 1), o + QPoint(15, 3),
             o + QPoint(10, 8), o + QPoint(15, 13), o + QPoint(13, 15), o + QPoint(8, 10), o + QPoint(3, 15),
             o + QPoint(1, 13), o + QPoint(6, 8)},
            kRed, kBlack);
}

void DoubleArrowGlyph(QPainter& p, QPoint o) {
    Polygon(p, {o + QPoint(1, 2), o + QPoint(8, 8), o + QPoint(1, 14)}, kGreen, kBlack);
    Polygon(p, {o + QPoint(7, 2), o + QPoint(14, 8), o + QPoint(7, 14)}, kGreen, kBlack);
}

void StopSquareGlyph(QPainter& p, QPoint o) {
    p.setPen(kBlack);
    p.setBrush(kRed);
    p.drawRect(QRect(o + QPoint(3, 3), QSize(10, 10)));
}

void RetryGlyph(QPainter& p, QPoint o) {
    p.setPen(QPen(kBlue, 2));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. The
    // arc starts at 60 degrees and spans 280, to 340, which leaves a gap of 80 degrees on the
    // right; the arrowhead below sits on the 60-degree end, near (10, 3).
    p.drawArc(QRect(o + QPoint(2, 2), QSize(11, 11)), 60 * 16, 280 * 16);
    Polygon(p, {o + QPoint(9, 0), o + QPoint(14, 3), o + QPoint(9, 6)}, kBlue, kBlue);
}

void SkipGlyph(QPainter& p, QPoint o) {
    p.setPen(kBlack);
    p.setBrush(kDarkGrey);
    p.drawRect(QRect(o + QPoint(1, 6), QSize(8, 4)));
    Polygon(p, {o + QPoint(9, 3), o + QPoint(14, 8), o + QPoint(9, 13)}, kDarkGrey, kBlack);
}

// --- the message dialog's button faces -------------------------------------------------------------

enum Look { kUp, kDown, kFocus };

struct SlotFace {
    const char* label;
    void (*glyph)(QPainter&, QPoint);
};

// The template argument Face indexes this array, and the QUORL_SLOT lines of the table pass 0 to 6
// by hand, so a moved row must be matched there: "ABORT" passes 2, the row of "Anular".
constexpr SlotFace kFaces[] = {
    {"Aceptar", CheckGlyph},    {"Cancelar", CrossGlyph}, {"Anular", StopSquareGlyph},
    {"Reintentar", RetryGlyph}, {"Omitir", SkipGlyph},    {"Sí", CheckGlyph},
    {"No", CrossGlyph},
};

// The topLeft strips stop one pixel short, so the top-right and bottom-left corners take the
// bottomRight colour.
void Edge(QPainter& p, const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
    p.fillRect(r.x(), r.y(), r.width() - 1, 1, topLeft);
    p.fillRect(r.x(), r.y(), 1, r.height() - 1, topLeft);
    p.fillRect(r.right(), r.y(), 1, r.height(), bottomRight);
    p.fillRect(r.x(), r.bottom(), r.width(), 1, bottomRight);
}

// With face and look as template arguments, each pairing is a function of its own with the
// (painter, size) signature that the table takes: PaintSlot<0, kDown> is the pressed "Aceptar".
template <int Face, int LookOf>
void PaintSlot(QPainter& p, const QSize& size) {
    const SlotFace& face = kFaces[Face];
    QRect r(QPoint(0, 0), size);
    p.fillRect(r, kLightGrey);
    if (LookOf == kFocus) {
        // The focused button is the one Enter presses: a black outline around the raised face.
        Edge(p, r, kBlack, kBlack);
        // The raised bevel below uses this smaller rectangle, so it moves in by one pixel and
        // leaves the outline visible.
        r.adjust(1, 1, -1, -1);
    }
    QPoint shift(0, 0);
    if (LookOf == kDown) {
        Edge(p, r, kBlack, kBlack);
        Edge(p, r.adjusted(1, 1, -1, -1), kDarkGrey, kDarkGrey);
        shift = QPoint(1, 1);
    } else {
        Edge(p, r, kWhite, kBlack);
        Edge(p, r.adjusted(1, 1, -1, -1), kLightGrey, kDarkGrey);
    }
    // Inside the bevel and the focus rectangle (3 pixels in), the glyph at three quarters of its
    // 16-pixel size and the label centred beside it: the longest label, "Reintentar", then still
    // clears the focus rectangle by a pixel.
    const int glyphTop = (size.height() - 12) / 2;
    p.save();
    // Translating before scaling keeps the offset in real pixels: at height 23 glyphTop is (23 -
    // 12) / 2 = 5, so the glyph's square starts at (4, 5), or at (5, 6) when pressed.
    p.translate(QPoint(4, glyphTop) + shift);
    p.scale(0.75, 0.75);
    face.glyph(p, QPoint(0, 0));
    p.restore();
    // At width 75 the box is 53 pixels wide, x 17 to 69. It begins right of the glyph's square,
    // which ends at 4 + 12 = 16, and stops before the focus rectangle's right side at x 71.
    const QRect text = QRect(17, 0, size.width() - 22, size.height()).translated(shift);
    p.setFont(PictureFont());
    p.setPen(kBlack);
    p.drawText(text, Qt::AlignCenter | Qt::TextSingleLine, QString::fromUtf8(face.label));
    if (LookOf == kFocus) {
        QPen dots(kBlack);
        dots.setStyle(Qt::DotLine);
        p.setPen(dots);
        p.setBrush(Qt::NoBrush);
        // A one-pixel outline covers one pixel more than the rectangle's width and height, so 75 -
        // 7 = 68 puts the right side at x 71 and leaves 3 pixels free on each side.
        p.drawRect(QRect(3, 3, size.width() - 7, size.height() - 7));
    }
}

// --- the message dialog's icons, 32 x 32 ----------------------------------------------------------

void PaintStop(QPainter& p, const QSize&) {
    p.setPen(kBlack);
    p.setBrush(kRed);
    p.drawEllipse(QRect(2, 2, 27, 27));
    p.setPen(QPen(kWhite, 3));
    p.drawLine(10, 10, 21, 21);
    p.drawLine(21, 10, 10, 21);
}

void PaintBubble(QPainter& p, const QColor& letterColour, const char* letter, bool serif) {
    QPainterPath bubble;
    bubble.addEllipse(QRectF(2, 1, 27, 23));
    QPolygonF tail;
    tail << QPointF(9, 20) << QPointF(6, 30) << QPointF(16, 22);
    bubble.addPolygon(tail);
    // Merges ellipse and tail into one outline. Otherwise the pen would also trace their edges
    // inside the bubble, and their overlap, counted twice by the path's default odd-even rule,
    // would stay unfilled.
    bubble = bubble.simplified();
    p.setPen(kBlack);
    p.setBrush(kWhite);
    p.drawPath(bubble);
    QFont font(serif ? QStringLiteral("DejaVu Serif") : QStringLiteral("DejaVu Sans"));
    font.setPixelSize(19);
    font.setBold(true);
    font.setStyleStrategy(QFont::NoAntialias);
    p.setFont(font);
    p.setPen(letterColour);
    p.drawText(QRect(2, 1, 27, 23), Qt::AlignCenter, QString::fromUtf8(letter));
}

void PaintQuestion(QPainter& p, const QSize&) { PaintBubble(p, kBlue, "?", false); }
void PaintInformation(QPainter& p, const QSize&) { PaintBubble(p, kBlue, "i", true); }

// --- the program icon: a small mesh of triangles coloured by temperature -----------------------------

void PaintProgramIcon(QPainter& p, const QSize&) {
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF n[] = {{3, 28}, {16, 29}, {29, 27}, {5, 15}, {17, 14}, {28, 13}, {10, 3}, {24, 3}};
    // Each row holds three indices into n, and row t is filled with heat[t], from blue to red. The
    // loop's bound of 7 must match the length of both tri and heat.
    const int tri[][3] = {{0, 1, 4}, {0, 4, 3}, {1, 2, 5}, {1, 5, 4}, {3, 4, 6}, {4, 7, 6}, {4, 5, 7}};
    const QColor heat[] = {QColor(40, 70, 220),  QColor(40, 160, 230), QColor(60, 200, 120),
                           QColor(120, 210, 60), QColor(230, 200, 40), QColor(240, 120, 30),
                           QColor(220, 40, 30)};
    p.setPen(QPen(QColor(20, 20, 20), 1));
    for (int t = 0; t < 7; ++t) {
        p.setBrush(heat[t]);
        const QPointF corners[] = {n[tri[t][0]], n[tri[t][1]], n[tri[t][2]]};
        p.drawPolygon(corners, 3);
    }
    p.setBrush(Qt::white);
    for (const QPointF& node : n) p.drawEllipse(node, 1.6, 1.6);
}

// --- command pictures of the teaching dialogs, 16 x 16 ------------------------------------------

void PaintNextStep(QPainter& p, const QSize&) { DoubleArrowGlyph(p, {0, 0}); }
void PaintAccept(QPainter& p, const QSize&) { CheckGlyph(p, {0, 0}); }
void PaintCancel(QPainter& p, const QSize&) { CrossGlyph(p, {0, 0}); }

// The round face shared by the help, node-number and information pictures: a disc filling the
// 16 x 16 cell, outlined in black.
void Disc(QPainter& p, const QColor& fill) {
    p.setPen(kBlack);
    p.setBrush(fill);
    // With the one-pixel pen a 15 x 15 rectangle covers pixels 0 to 15, the full width of the
    // cell.
    p.drawEllipse(QRect(0, 0, 15, 15));
}

void LabelledDisc(QPainter& p, const QColor& fill, const QColor& ink, int pixelSize, const QString& label) {
    Disc(p, fill);
    QFont font = PictureFont(true);
    font.setPixelSize(pixelSize);
    p.setFont(font);
    p.setPen(ink);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, label);
}

void PaintHelp(QPainter& p, const QSize&) { LabelledDisc(p, kYellow, kBlack, 13, QStringLiteral("?")); }

void PaintAuto(QPainter& p, const QSize&) {
    // A computer: screen, stand and keyboard.
    p.setPen(kBlack);
    p.setBrush(kLightGrey);
    p.drawRect(QRect(1, 0, 13, 10));
    p.fillRect(QRect(3, 2, 10, 7), kBlue);
    p.fillRect(QRect(4, 3, 3, 1), kWhite);
    p.drawRect(QRect(5, 11, 5, 1));
    p.setBrush(kWhite);
    p.drawRect(QRect(0, 13, 15, 2));
}

void PaintAssemble(QPainter& p, const QSize&) {
    // An arrow into a grid: the element's matrix goes into the global one.
    p.setPen(kBlack);
    p.setBrush(kWhite);
    p.drawRect(QRect(6, 3, 9, 9));
    p.drawLine(9, 3, 9, 12);
    p.drawLine(12, 3, 12, 12);
    p.drawLine(6, 6, 15, 6);
    p.drawLine(6, 9, 15, 9);
    // The lines at x 6, 9, 12, 15 and y 3, 6, 9, 12 leave cells two pixels wide, so this square
    // fills exactly the middle one.
    p.fillRect(QRect(10, 7, 2, 2), kRed);
    Polygon(p, {{0, 6}, {4, 6}, {4, 4}, {7, 8}, {4, 12}, {4, 10}, {0, 10}}, kGreen, kBlack);
}

void PaintConvection(QPainter& p, const QSize&) {
    // Warm air rising from a wall: three wavy lines over a hatched edge.
    p.fillRect(QRect(0, 13, 16, 3), kDarkGrey);
    p.setPen(kBlack);
    p.drawLine(0, 12, 15, 12);
    p.setPen(QPen(kRed, 1));
    for (int x : {3, 8, 13}) {
        QPainterPath wave(QPointF(x, 11));
        // The control points pull left, then right, and bend the line into an S: for x = 3 they
        // are (0, 8) and (6, 5).
        wave.cubicTo(QPointF(x - 3, 8), QPointF(x + 3, 5), QPointF(x, 1));
        p.drawPath(wave);
    }
}

void PaintNodeNumbers(QPainter& p, const QSize&) { LabelledDisc(p, kWhite, kBlue, 10, QStringLiteral("12")); }

void PaintInfo(QPainter& p, const QSize&) {
    Disc(p, kWhite);
    p.fillRect(QRect(7, 3, 2, 2), kBlue);
    p.fillRect(QRect(7, 6, 2, 7), kBlue);
    p.fillRect(QRect(6, 12, 4, 1), kBlue);
}

// Arrow of the cursor pad pointing along (dx, dy), each -1, 0 or 1.
template <int Dx, int Dy>
void PaintArrow(QPainter& p, const QSize& size) {
    p.save();
    p.translate(size.width() / 2.0, size.height() / 2.0);
    // The shape points right and Qt's y axis points down, so positive angles turn it clockwise.
    // <1, -1> gives -45, up and to the right; <-1, -1> gives 180 + 45 = 225, up and to the left.
    const double angle = Dx == 0 ? (Dy < 0 ? -90.0 : 90.0) : (Dx > 0 ? 45.0 * Dy : 180.0 - 45.0 * Dy);
    p.rotate(angle);
    Polygon(p, {{-6, -2}, {1, -2}, {1, -6}, {7, 0}, {1, 6}, {1, 2}, {-6, 2}}, kBlue, kBlack);
    p.restore();
}

void PaintMagnifier(QPainter& p, const QSize&) {
    p.setPen(kBlack);
    p.setBrush(kWhite);
    p.drawEllipse(QRect(1, 1, 9, 9));
    p.setPen(QPen(kBlack, 3));
    p.drawLine(9, 9, 14, 14);
}

constexpr int kSlotW = kSlotPictureWidth;
constexpr int kSlotH = kSlotPictureHeight;
constexpr int kIcon = kMessageIconSize;
constexpr int kCmd = kCommandPictureSize;
constexpr QRgb kFace = platform::kPictureLightGrey;

// Expands to the three looks of one button as three entries, the last without a comma because the
// table supplies it. The name must be a string literal, since the suffix is joined to it at
// compile time: "OK" becomes "OKU", "OKD" and "OKF".
#define QUORL_SLOT(name, face)                                          \
    {0, name "U", kSlotW, kSlotH, kFace, PaintSlot<face, kUp>},         \
        {0, name "D", kSlotW, kSlotH, kFace, PaintSlot<face, kDown>}, { \
        0, name "F", kSlotW, kSlotH, kFace, PaintSlot<face, kFocus>     \
    }

// An entry is known either by name, with id 0, or by number, with a null name. The size given here
// is the one the drawing coordinates are laid out for, so changing it alone does not rescale the
// fixed ones.
const BitmapEntry kShellPictures[] = {
    QUORL_SLOT("OK", 0),
    QUORL_SLOT("CANCEL", 1),
    QUORL_SLOT("ABORT", 2),
    QUORL_SLOT("RETRY", 3),
    QUORL_SLOT("IGNORE", 4),
    QUORL_SLOT("YES", 5),
    QUORL_SLOT("NO", 6),
    {0, "STOPU", kIcon, kIcon, kFace, PaintStop},
    {0, "QUESTU", kIcon, kIcon, kFace, PaintQuestion},
    {0, "INFOMBU", kIcon, kIcon, kFace, PaintInformation},
    {kQuorlProgramIcon, nullptr, kIcon, kIcon, 0, PaintProgramIcon, PictureKind::Icon},
    {579, nullptr, kCmd, kCmd, kFace, PaintNextStep},
    {540, nullptr, kCmd, kCmd, kFace, PaintAccept},
    {596, nullptr, kCmd, kCmd, kFace, PaintAssemble},
    {555, nullptr, kCmd, kCmd, kFace, PaintConvection},
    {548, nullptr, kCmd, kCmd, kFace, PaintCancel},
    {542, nullptr, kCmd, kCmd, kFace, PaintHelp},
    {551, nullptr, kCmd, kCmd, kFace, PaintAuto},
    {559, nullptr, kCmd, kCmd, kFace, PaintNodeNumbers},
    {581, nullptr, kCmd, kCmd, kFace, PaintInfo},
    {564, nullptr, kCmd, kCmd, kFace, PaintArrow<0, -1>},
    {567, nullptr, kCmd, kCmd, kFace, PaintArrow<0, 1>},
    {569, nullptr, kCmd, kCmd, kFace, PaintArrow<1, 0>},
    {575, nullptr, kCmd, kCmd, kFace, PaintArrow<-1, 0>},
    {571, nullptr, kCmd, kCmd, kFace, PaintArrow<1, -1>},
    {573, nullptr, kCmd, kCmd, kFace, PaintArrow<1, 1>},
    {576, nullptr, kCmd, kCmd, kFace, PaintArrow<-1, -1>},
    {577, nullptr, kCmd, kCmd, kFace, PaintArrow<-1, 1>},
    {562, nullptr, kCmd, kCmd, kFace, PaintMagnifier},
};

#undef QUORL_SLOT

}  // namespace

// The local static's initialiser runs on the first call only, so later calls do not register the
// table again. The lambda returns a value merely to give the static something to hold.
void RegisterShellBitmaps() {
    static const bool registered = [] {
        platform::RegisterBitmaps(kShellPictures);
        return true;
    }();
    (void)registered;
}
