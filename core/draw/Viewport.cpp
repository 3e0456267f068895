/*
 * Maps world coordinates to the pixels of a window or dialog control, zooms that mapping, and
 * draws lines, polygons and bitmaps through it. The mapping follows from the client rectangle and
 * the world box: CentreOnClient and ComputeInnerRect must run before Fit, which derives the world
 * centre and m_dScale, and m_dUnit must then be set to 1 / m_dScale for both directions of the
 * mapping to agree. Bind does all this on attaching; ZoomRect and RestoreBox repeat it for another
 * box. The drawing methods refuse to work before a binding, and turn points by m_mView first when
 * a view direction is set.
 */
#include "core/draw/Viewport.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/qt/Bitmaps.h"

namespace {

// DrawPolygon shades with entries 0 to 10, so their order matters as well as their colours; the
// constructor takes its pen from entry 30, black, and its fill from entry 29, white.
constexpr COLORREF kPalette[kPaletteSize] = {
    RGB(63, 0, 63),   RGB(63, 0, 127),    RGB(0, 0, 127),     RGB(0, 0, 191),   RGB(0, 0, 255),
    RGB(0, 63, 255),  RGB(0, 127, 255),   RGB(0, 191, 255),   RGB(0, 255, 255), RGB(0, 255, 191),
    RGB(0, 255, 127), RGB(0, 255, 63),    RGB(0, 255, 0),     RGB(63, 255, 0),  RGB(127, 255, 0),
    RGB(191, 255, 0), RGB(255, 255, 0),   RGB(255, 191, 0),   RGB(255, 127, 0), RGB(255, 63, 0),
    RGB(255, 0, 0),   RGB(192, 192, 192), RGB(128, 128, 128), RGB(0, 255, 0),   RGB(0, 0, 255),
    RGB(255, 0, 0),   RGB(0, 255, 255),   RGB(255, 0, 255),   RGB(255, 255, 0), RGB(255, 255, 255),
    RGB(0, 0, 0),     RGB(128, 0, 0),     RGB(128, 128, 0),   RGB(0, 128, 128), RGB(128, 0, 128),
    RGB(0, 0, 128),   RGB(0, 128, 0),
};

// The smallest half-extent a zoom may reach, as a part of the half-extent of the box of the last
// binding (the mesh's own box in Quorl's mesh view, the drawing's in PreQuorl's): a hundredth, as a
// zoom into PreQuorl's first drawing (0 to 10) always stopped at 0.05. Relative, so that a mesh
// written in millimetres, or of size 1e10, stops as deep as one in metres, never where a pixel
// holds a millionth of an element.
constexpr double kSmallestZoomPart = 0.01;

// Entries of the shading ramp: 0 for a face turned to the light, 10 for one seen edge-on.
constexpr int kShadeLevels = 10;

}  // namespace

COLORREF PaletteColour(int index) {
    if (index < 0 || index >= kPaletteSize) {
        return RGB(0, 0, 0);
    }
    return kPalette[index];
}

CViewport::CViewport() : m_crPen(PaletteColour(30)), m_crFill(PaletteColour(29)) {}

// --- Binding -----------------------------------------------------------------------------------------

void CViewport::CentreOnClient() {
    m_ptCentre = QPoint((m_rcClient.left + m_rcClient.right) / 2, (m_rcClient.top + m_rcClient.bottom) / 2);
}

// The resulting scale becomes the reference for the zoom limit, and the corners are saved so that
// RestoreBox can return to them after any number of zooms.
void CViewport::Bind() {
    CentreOnClient();
    ComputeInnerRect();
    Fit();
    if (m_dScale > 0.0) {
        m_dUnit = 1.0 / m_dScale;
    }
    m_dHomeScale = m_dScale;
    m_bAttached = true;
    m_ptSaved1 = m_ptCorner1;
    m_ptSaved2 = m_ptCorner2;
}

bool CViewport::AttachClient(CDrawWindow* window) {
    if (!window) {
        return false;
    }
    m_pWnd = window;
    m_rcClient = window->GetClientRect();
    m_ptOrigin = QPoint(m_rcClient.left, m_rcClient.top);
    Bind();
    return true;
}

// The control's rectangle is read into a local first, so a failed lookup leaves the current
// binding as it was.
bool CViewport::Attach(CDrawWindow* dialog, int controlId) {
    PixelRect control;
    if (!dialog || !dialog->GetControlRect(controlId, control)) {
        return false;
    }
    m_pWnd = dialog;
    m_rcClient = control;
    m_ptOrigin = QPoint(control.left, control.top);
    Bind();
    return true;
}

// The corners may come in any order, as Fit sorts them. The mapping itself does not change until
// Fit runs.
void CViewport::SetWorldBox(const CPoint4& corner1, const CPoint4& corner2) {
    m_ptCorner1 = corner1;
    m_ptCorner2 = corner2;
    m_ptBoxMid = (corner1 + corner2) / 2.0;
}

void CViewport::ComputeInnerRect() {
    m_rcInner = m_rcClient.Inflated(-m_nMargin, -m_nMargin);
    // Only the ratio of the two components matters to Fit. It is that of the whole client
    // rectangle, margin included.
    m_vDiagonal = CPoint4(std::abs(m_rcClient.Width()), std::abs(m_rcClient.Height()), 0.0);
    if (m_vDiagonal.Length() > 0.0) {
        m_vDiagonal.Normalize();
    }
    const int innerWidth = m_rcInner.Width();
    const int innerHeight = m_rcInner.Height();
    // The shorter inner side, in pixels, stands for 2 * m_dScale world units in both directions,
    // so shapes keep their proportions.
    m_dRefLength = innerWidth <= innerHeight ? innerWidth : innerHeight;
}

void CViewport::Fit() {
    const double minX = std::min(m_ptCorner1.x, m_ptCorner2.x), maxX = std::max(m_ptCorner1.x, m_ptCorner2.x);
    const double minY = std::min(m_ptCorner1.y, m_ptCorner2.y), maxY = std::max(m_ptCorner1.y, m_ptCorner2.y);
    m_ptWorldCentre = CPoint4((minX + maxX) / 2.0, (minY + maxY) / 2.0, 0.0);
    double hx = std::abs(maxX - minX) / 2.0;
    double hy = std::abs(maxY - minY) / 2.0;
    // A box without width makes rWorld infinite or NaN; both tests below then fail and the
    // half-extents stay as they are.
    const double rWin = m_vDiagonal.y / m_vDiagonal.x;
    const double rWorld = hy / hx;
    // Strict comparisons: equal ratios keep the half-extents as they are.
    if (rWorld > rWin && rWorld < 1.0) {
        // The box is wider than high, but less so than the window, so its height decides. In an
        // 800 x 600 window (ratio 0.75) a box 10 x 9 has ratio 0.9, and hx goes from 5 to 4.5, the
        // half-height.
        hx *= rWorld;
        hy *= rWorld;
    } else if (rWorld < rWin && rWin < 1.0) {
        // Here the width decides. In the same window a box 10 x 5 has ratio 0.5, and hx becomes 5
        // * 0.75 = 3.75: the shorter side shows 3.75 each way and the longer 3.75 * 800 / 600 = 5,
        // just the half-width.
        hx *= rWin;
        hy *= rWin;
    }
    m_dScale = hx > hy ? hx : hy;
    // A box of one point (a single-node mesh) has no extent: show that point at the centre at unit
    // scale instead of dividing by zero.
    if (!(m_dScale > 0.0) || !std::isfinite(m_dScale)) {
        m_dScale = 1.0;
    }
}

// --- Mapping -----------------------------------------------------------------------------------------

finepicture::LinearMap CViewport::UntruncatedMap() const {
    // x' = cx + (x u - c.x / s) L / 2, y' = cy - (y u - c.y / s) L / 2.
    const double half = 0.5 * m_dRefLength;
    // The same mapping as WorldToClient without truncation or clamping, for sampling at fractions
    // of a pixel. sy is negative because pixel rows count downwards.
    finepicture::LinearMap map;
    map.sx = m_dUnit * half;
    map.ox = m_ptCentre.x() - m_ptWorldCentre.x / m_dScale * half;
    map.sy = -m_dUnit * half;
    map.oy = m_ptCentre.y() + m_ptWorldCentre.y / m_dScale * half;
    return map;
}

// q is a world point already multiplied by m_dUnit. With m_dScale 5, reference length 580, the
// world centre at 0 and the client centre at (400, 300), world (5, 5) is q = (1, 1) and lands on
// (690, 10). Offsets truncate towards the centre, and clamping comes before the result is stored
// as a pixel.
QPoint CViewport::WorldToClientRaw(const CPoint4& q) const {
    const double dx = q.x - m_ptWorldCentre.x / m_dScale;
    const double dy = q.y - m_ptWorldCentre.y / m_dScale;
    return QPoint(ClampToPixel(m_ptCentre.x() + std::trunc(dx * m_dRefLength * 0.5)),
                  ClampToPixel(m_ptCentre.y() + std::trunc(dy * m_dRefLength * (-0.5))));
}

QPoint CViewport::WorldToClient(const CPoint4& p) const { return WorldToClientRaw(p * m_dUnit); }

// Inverts WorldToClientRaw up to the truncated fraction. The result lies in the plane z = 0 and is
// not turned back by m_mView. A reference length of zero gives values that are not finite, which
// callers must check for.
CPoint4 CViewport::ClientToWorldRaw(const QPoint& pixel) const {
    return CPoint4(2.0 * (pixel.x() - m_ptCentre.x()) / m_dRefLength,
                   -2.0 * (pixel.y() - m_ptCentre.y()) / m_dRefLength, 0.0) +
           m_ptWorldCentre / m_dScale;
}

CPoint4 CViewport::ClientToWorld(const QPoint& pixel) const { return ClientToWorldRaw(pixel) / m_dUnit; }

void CViewport::WorldWindow(const PixelRect& area, int margin, double& xmin, double& ymin, double& xmax,
                            double& ymax) const {
    // A point lands within a pixel of its exact place (the mapping truncates): two more cover it.
    const CPoint4 a = ClientToWorld(area.left - margin - 2, area.top - margin - 2);
    const CPoint4 b = ClientToWorld(area.right + margin + 2, area.bottom + margin + 2);
    // Sorting is needed because the top of the area has the larger world y.
    xmin = std::min(a.x, b.x);
    xmax = std::max(a.x, b.x);
    ymin = std::min(a.y, b.y);
    ymax = std::max(a.y, b.y);
}

// With m_dScale 5 and reference length 580, 58 pixels are 2 * 58 / 580 * 5 = 1 world unit. The
// sign of n is lost, and a mapping that cannot be inverted gives 0.
double CViewport::PixelsToWorld(int n) const {
    const double length = (ClientToWorld(n, 0) - ClientToWorld(0, 0)).Length();
    return std::isfinite(length) ? length : 0.0;
}

// --- Zoom --------------------------------------------------------------------------------------------

bool CViewport::ZoomRect(int left, int top, int right, int bottom) {
    if (!RectHasArea(left, top, right, bottom)) {
        platform::MessageBeep(0);
        return false;
    }
    // Kept so that a refused zoom can be undone: whether it is too deep is known only after Fit
    // has run on the new box.
    const PixelRect keptClient = m_rcClient;
    const CPoint4 kept1 = m_ptCorner1, kept2 = m_ptCorner2;
    if (m_pWnd) {
        m_rcClient = m_pWnd->GetClientRect();
    }
    // Both corners through the mapping in force before the zoom.
    const CPoint4 corner1 = ClientToWorld(left, top), corner2 = ClientToWorld(right, bottom);
    SetWorldBox(corner1, corner2);
    CentreOnClient();
    ComputeInnerRect();
    Fit();
    // A window too small for its margin has no mapping to invert (the corners come out infinite):
    // such a zoom is refused like one below the smallest half-extent.
    const bool finite = std::isfinite(corner1.x) && std::isfinite(corner1.y) && std::isfinite(corner2.x) &&
                        std::isfinite(corner2.y);
    // The limit is measured from the last binding or RestoreBox, not from the previous zoom, so
    // repeated zooms cannot creep below it. With a home scale of 5, a scale of 0.05 is the
    // deepest.
    if (finite && m_dScale >= kSmallestZoomPart * m_dHomeScale) {
        // Until this line m_dUnit still belongs to the old mapping while m_dScale is new, so no
        // point may be mapped in between.
        m_dUnit = 1.0 / m_dScale;
        return true;
    }
    // Refitting the kept box in the kept rectangle brings the old scale back. m_dUnit was not
    // touched and matches it again.
    m_rcClient = keptClient;
    SetWorldBox(kept1, kept2);
    CentreOnClient();
    ComputeInnerRect();
    Fit();
    platform::MessageBeep(0);
    return false;
}

// Returns to the box saved by Bind, fitted to the rectangle given, and makes its scale the new
// reference for the zoom limit.
void CViewport::RestoreBox(int left, int top, int right, int bottom) {
    SetWorldBox(m_ptSaved1, m_ptSaved2);
    m_rcClient = {left, top, right, bottom};
    CentreOnClient();
    ComputeInnerRect();
    Fit();
    m_dUnit = 1.0 / m_dScale;
    m_dHomeScale = m_dScale;
}

// --- Colours and view --------------------------------------------------------------------------------

COLORREF CViewport::SetPenColor(int index) {
    // The return value is the former colour, not its palette index. An index outside the palette
    // changes nothing.
    const COLORREF previous = m_crPen;
    if (index >= 0 && index < kPaletteSize) {
        m_crPen = PaletteColour(index);
    }
    return previous;
}

COLORREF CViewport::SetFillColor(int index) {
    const COLORREF previous = m_crFill;
    if (index >= 0 && index < kPaletteSize) {
        m_crFill = PaletteColour(index);
    }
    return previous;
}

// Multiplies the row vector (x, y, z, 1) by m_mView with 1-based indices, so row 4 of the matrix
// holds the translation. The fourth component is not computed, and there is no perspective
// division.
CPoint4 CViewport::RotatePoint(const CPoint4& p) const {
    const double v[4] = {p.x, p.y, p.z, 1.0};
    double r[3] = {0.0, 0.0, 0.0};
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 4; ++j) {
            r[i - 1] += v[j - 1] * m_mView(j, i);
        }
    }
    return CPoint4(r[0], r[1], r[2]);
}

void CViewport::SetViewDirection(double a, double b, double c) {
    const double d1 = std::sqrt(a * a + b * b);
    const double d2 = std::sqrt(a * a + b * b + c * c);
    CMatrix4 T, R1, R2, R3;
    T(4, 1) = -a;
    T(4, 2) = -b;
    T(4, 3) = -c;
    // With a and b both zero there is no direction in the xy plane to turn, and dividing by d1
    // would give NaN. Otherwise R1 turns (a, b) onto the y axis: (3, 4) has d1 = 5 and goes to x =
    // 3 * 0.8 - 4 * 0.6 = 0, y = 3 * 0.6 + 4 * 0.8 = 5.
    if (d1 > 0.0) {
        R1(1, 1) = b / d1;
        R1(1, 2) = a / d1;
        R1(2, 1) = -a / d1;
        R1(2, 2) = b / d1;
    }
    if (d2 > 0.0) {
        R2(2, 2) = -c / d2;
        R2(2, 3) = d1 / d2;
        R2(3, 2) = d1 / d2;
        R2(3, 3) = -c / d2;
    }
    R3(1, 1) = -1.0;
    // Points are row vectors, so the leftmost factor, the translation, acts first. Swapping
    // factors would change the view.
    m_mView = d2 > 0.0 ? T * R1 * R2 * R3 : CMatrix4();
    m_bRotate = true;
}

// --- Drawing -----------------------------------------------------------------------------------------

QPoint CViewport::MapForDrawing(const CPoint4& p) const {
    return WorldToClient(m_bRotate ? RotatePoint(p) : p);
}

bool CViewport::LineTo(double x, double y, double z) {
    if (!m_bAttached || !m_pWnd) {
        return false;
    }
    std::unique_ptr<CDrawContext> dc = m_pWnd->GetDC();
    if (!dc) {
        return false;
    }
    const DrawPen previousPen = dc->SelectPen({m_nPenStyle, m_nPenWidth, m_crPen});
    const DrawBrush previousBrush = dc->SelectBrush(DrawBrush::Solid(m_crFill));
    CPoint4 p(x, y, z);
    if (m_bRotate) {
        p = RotatePoint(p);
    }
    // m_ptCurrent is mapped without RotatePoint because the end point is stored below already
    // turned; turning it here would apply the view twice.
    const QPoint from = WorldToClient(m_ptCurrent);
    const QPoint to = WorldToClient(p);
    dc->MoveTo(from.x(), from.y());
    const bool drawn = dc->LineTo(to.x(), to.y());
    // The current point moves on even if the line could not be drawn, but not after the early
    // returns above.
    m_ptCurrent = p;
    dc->SelectPen(previousPen);
    dc->SelectBrush(previousBrush);
    return drawn;
}

bool CViewport::DrawPolygon(const CPoint4* points, int n, CDrawContext* dc) {
    if (!m_bAttached || !points || n < 2) {
        return false;
    }
    // Owns the window's context until the method returns, as dc then only points into it. A
    // context passed in stays the caller's.
    std::unique_ptr<CDrawContext> windowDC;
    if (!dc) {
        windowDC = m_pWnd ? m_pWnd->GetDC() : nullptr;
        if (!windowDC) {
            return false;
        }
        dc = windowDC.get();
    }
    const DrawPen previousPen = dc->SelectPen({m_nPenStyle, m_nPenWidth, m_crPen});

    // Shading by the angle between the face's normal and the light: the changed fill colour stays.
    if (n > 2 && m_vLight.Length() > 0.0) {
        // The first three points stand for the whole face, in world coordinates before the view's
        // rotation, so the shade does not change with the view direction.
        const CPoint4 normal = (points[1] - points[0]).Cross(points[2] - points[0]);
        const double lengths = normal.Length() * m_vLight.Length();
        // A face without area has no normal; it keeps the fill colour.
        if (lengths > 0.0 && std::isfinite(lengths)) {
            // The absolute value makes the shade independent of which way round the points run.
            const double cosine = std::min(1.0, std::abs(normal.Dot(m_vLight)) / lengths);
            // A cosine of 0.75 gives 10 - 7 = entry 3. This must come before the brush is selected
            // below, which takes its colour from m_crFill.
            SetFillColor(kShadeLevels - static_cast<int>(std::trunc(kShadeLevels * cosine)));
        }
    }

    const DrawBrush previousBrush = dc->SelectBrush(DrawBrush::Solid(m_crFill));
    const int previousMode = dc->SetBkMode(m_nFillMode);

    std::vector<QPoint> pixels;
    pixels.reserve(n + 1);
    for (int k = 0; k < n; ++k) {
        pixels.push_back(MapForDrawing(points[k]));
    }
    // Polyline needs the first point again to close the outline; Polygon closes itself and is
    // given only n points.
    pixels.push_back(pixels.front());
    const bool visible = std::any_of(pixels.begin(), pixels.end(),
                                     [this](const QPoint& q) { return m_rcClient.Contains(q.x(), q.y()); });
    // Stays false when no corner lies in the client rectangle, so a false result does not always
    // mean that drawing failed.
    bool drawn = false;
    if (visible) {
        drawn = m_nFillMode == 1 ? dc->Polyline(pixels.data(), n + 1) : dc->Polygon(pixels.data(), n);
    }
    dc->SelectPen(previousPen);
    dc->SelectBrush(previousBrush);
    dc->SetBkMode(previousMode);
    return drawn;
}

bool CViewport::DrawBitmap(CDrawContext& dc, int bitmapId, int dx, int dy) const {
    if (!m_bAttached) {
        return false;
    }
    const QImage bitmap = platform::LoadBitmap(bitmapId);
    if (bitmap.isNull()) {
        return false;
    }
    // SRCAND combines the bitmap with what is already there bit by bit, so its white pixels leave
    // the picture unchanged.
    const std::uint32_t rop = m_bAndBitmap ? SRCAND : SRCCOPY;
    // A centred bitmap keeps its own size and ignores dx and dy; otherwise it is stretched to the
    // size of the client rectangle and shifted by them.
    if (m_bCentreBitmap) {
        const QPoint at = BitmapOrigin(bitmapId);
        return dc.BitBlt(at.x(), at.y(), bitmap.width(), bitmap.height(), bitmap, 0, 0, rop);
    }
    return dc.StretchBlt(m_ptOrigin.x() + dx, m_ptOrigin.y() + dy, m_rcClient.Width(), m_rcClient.Height(),
                         bitmap, 0, 0, bitmap.width(), bitmap.height(), rop);
}

QPoint CViewport::BitmapOrigin(int bitmapId) const {
    if (!m_bCentreBitmap) {
        return m_ptOrigin;
    }
    const QImage bitmap = platform::LoadBitmap(bitmapId);
    // A bitmap larger than the client rectangle gets a negative offset and sticks out evenly: 300
    // pixels in 200 start at -50.
    return m_ptOrigin +
           QPoint((m_rcClient.Width() - bitmap.width()) / 2, (m_rcClient.Height() - bitmap.height()) / 2);
}
