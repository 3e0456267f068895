#include "postprocessor/graphics/PainterDevice.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <string>

#include "platform/qt/DrawContext.h"
#include "postprocessor/graphics/Graf.h"
#include "postprocessor/graphics/MswinDevice.h"
#include "postprocessor/graphics/PlotLayer.h"
#include "vogl/Vogl.h"
#include "vogl/VoglDevice.h"

namespace {

constexpr const char* kName = "qpaint";
// Far points of a deep zoom are held inside this range, as the screen holds them to its pixels, so
// that no output gets coordinates it cannot store.
constexpr double kFar = 1e6;

struct Target {
    QPainter* painter = nullptr;
    int width = 0, height = 0;
    COLORREF background = RGB(255, 255, 255);
    MswinColorTable table{};
    COLORREF current = RGB(0, 0, 0);
    int currentIndex = 0;
    int lineWidth = 1;
    bool large = true;
    QFont largeFont, smallFont;
};

Target*& Current() {
    static Target* target = nullptr;
    return target;
}

VoglDeviceRecord* Record() { return VoglOpenDevice(kName); }

double Column(double x) { return std::clamp(x, -kFar, kFar); }
double Row(double y) { return std::clamp((Current()->height - 1) - y, -kFar, kFar); }

// The fonts as the screen has them, held at their pixel size: the painter's transformation scales
// them with the lines, whatever resolution the output has.
QFont PixelFont(QFont font) {
    if (font.pixelSize() <= 0)
        font.setPixelSize(std::max(1, QFontInfo(font).pixelSize()));
    return font;
}

const QFont& Font() { return Current()->large ? Current()->largeFont : Current()->smallFont; }

void Measure() {
    Target* t = Current();
    VoglDeviceRecord* r = Record();
    if (!t || !r)
        return;
    // The screen's measures (QFontMetrics of the same fonts), so that the kit lays texts out alike.
    const QFontMetrics metrics(Font());
    r->hwWidth = static_cast<float>(metrics.averageCharWidth());
    r->hwHeight = static_cast<float>(metrics.height());
}

int Init() {
    Target* t = Current();
    VoglDeviceRecord* r = Record();
    if (!t || !r)
        return 0;
    r->sizeX = r->sizeSX = t->width;
    r->sizeY = r->sizeSY = t->height;
    r->depth = 24;
    r->clipOff = true;
    Measure();
    return 1;
}

int Clear() {
    if (Target* t = Current())
        t->painter->fillRect(QRectF(0, 0, t->width, t->height), ToQColor(t->background));
    return 0;
}

int Color(int index) {
    Target* t = Current();
    if (t && index >= 0 && index <= 255) {
        t->current = t->table[static_cast<std::size_t>(index)];
        t->currentIndex = index;
    }
    return 0;
}

int MapColor(int index, int red, int green, int blue) {
    Target* t = Current();
    if (!t || index < 0 || index > 255)
        return -1;
    t->table[static_cast<std::size_t>(index)] = index == 16 ? t->background : RGB(red, green, blue);
    return 0;
}

QPen LinePen() {
    const Target& t = *Current();
    const COLORREF line =
        t.currentIndex == 0 ? t.table[static_cast<std::size_t>(MswinContrastColour(t.table[16]))] : t.current;
    QPen pen(ToQColor(line));
    pen.setWidthF(std::max(1, t.lineWidth));
    pen.setCapStyle(Qt::SquareCap);
    return pen;
}

int Draw(double x, double y) {
    Target* t = Current();
    const VoglDeviceRecord* r = Record();
    if (!t || !r)
        return 1;
    t->painter->setPen(LinePen());
    t->painter->setBrush(Qt::NoBrush);
    t->painter->drawLine(QPointF(Column(r->cpVx), Row(r->cpVy)), QPointF(Column(x), Row(y)));
    return 0;
}

int Fill(int n, const double* xs, const double* ys) {
    Target* t = Current();
    if (!t || n <= 0)
        return 1;
    QPolygonF polygon;
    polygon.reserve(n);
    for (int i = 0; i < n; ++i) polygon.append(QPointF(Column(xs[i]), Row(ys[i])));
    const QColor colour = ToQColor(t->current);
    QPainter& painter = *t->painter;
    const QPaintEngine* engine = painter.paintEngine();
    if (engine && engine->type() == QPaintEngine::Raster) {
        // An image is filled as the screen fills its pixels: unsmoothed edges leave no seam between
        // neighbouring polygons (smoothed ones show the mesh through a plot of one colour).
        const bool smooth = painter.testRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawPolygon(polygon, Qt::WindingFill);
        painter.setRenderHint(QPainter::Antialiasing, smooth);
        return 0;
    }
    // A vector viewer smooths every edge, which leaves seams between neighbouring polygons: an
    // outline of the fill's own colour, half a pixel each way, closes them.
    QPen seam(colour);
    seam.setWidthF(1.0);
    seam.setJoinStyle(Qt::MiterJoin);
    painter.setPen(seam);
    painter.setBrush(colour);
    painter.drawPolygon(polygon, Qt::WindingFill);
    return 0;
}

int Text(const std::string& text) {
    Target* t = Current();
    const VoglDeviceRecord* r = Record();
    if (!t || !r || text.empty())
        return 0;
    const QFont& font = Font();
    t->painter->setFont(font);
    t->painter->setPen(ToQColor(t->current));
    // The top-left corner of the text's cell at the current position.
    const QFontMetricsF metrics(font);
    t->painter->drawText(QPointF(Column(r->cpVx), Row(r->cpVy) + metrics.ascent()),
                         QString::fromUtf8(text.c_str()));
    return 0;
}

int Character(int code) { return Text(std::string(1, static_cast<char>(code))); }
int String(const char* text) { return Text(text ? text : ""); }

int FontEntry(const char* name) {
    Target* t = Current();
    if (!t || !name)
        return 0;
    const std::string n = name;
    if (n == "small")
        t->large = false;
    else if (n == "large")
        t->large = true;
    Measure();
    return 1;
}

int Nothing() { return 0; }
int Whole() { return 1; }
int NoLocator(int* x, int* y) {
    *x = *y = 0;
    return 0;
}
void SetLineWidth(int width) {
    if (Target* t = Current())
        t->lineWidth = std::clamp(width, 1, 100);
}
void SetLineStyle(int) {}

}  // namespace

void PainterDeviceRegister() {
    VoglDevice device;
    device.name = kName;
    device.backBuffer = Nothing;
    device.character = Character;
    device.checkKey = Nothing;
    device.clear = Clear;
    device.color = Color;
    device.draw = Draw;
    device.exit = Whole;
    device.fill = Fill;
    device.font = FontEntry;
    device.frontBuffer = Nothing;
    device.getKey = Nothing;
    device.init = Init;
    device.locator = NoLocator;
    device.mapColor = MapColor;
    device.setLineStyle = SetLineStyle;
    device.setLineWidth = SetLineWidth;
    device.string = String;
    device.swapBuffers = Nothing;
    device.sync = Nothing;
    VoglRegisterDevice(device);
}

PainterDeviceTarget::PainterDeviceTarget(QPainter& painter, int width, int height, COLORREF background) {
    auto* t = new Target;
    t->painter = &painter;
    t->width = width;
    t->height = height;
    t->background = background;
    t->table = MswinGetColorTable();
    t->table[16] = background;
    t->current = t->table[0];
    t->largeFont = PixelFont(MswinDeviceFont(true));
    t->smallFont = PixelFont(MswinDeviceFont(false));
    delete Current();
    Current() = t;
}

PainterDeviceTarget::~PainterDeviceTarget() {
    delete Current();
    Current() = nullptr;
}

bool DrawSceneOnto(QPainter& painter, int width, int height, COLORREF background) {
    if (!theGraf || width <= 0 || height <= 0)
        return false;
    PainterDeviceRegister();
    PainterDeviceTarget target(painter, width, height, background);
    painter.save();
    painter.setClipRect(QRectF(0, 0, width, height), Qt::IntersectClip);
    pushviewport();
    pushdev(kName);
    if (!VoglOpenDevice(kName)) {
        popviewport();
        painter.restore();
        return false;
    }
    // The screen's scene is drawn without swapping buffers and without the pictures drawn once for
    // the screen's pixels: every item reaches the painter.
    const bool swapping = doubleBuffering;
    doubleBuffering = false;
    ResetGraphics();
    RedrawCurrent();
    doubleBuffering = swapping;
    popdev();
    popviewport();
    painter.restore();
    // The screen's projection and fixed colours back; its picture is left as it is.
    theGraf->ResetProjection();
    return true;
}
