#pragma once
// CViewport maps a rectangle of the 2-D world (a mesh, an element, a shape-function surface) onto a
// rectangle of a window, keeping the aspect ratio and a margin, and draws lines, polygons and bitmaps
// there. The mesh views own one for their whole client area and zoom with it; a teaching dialog owns
// one per picture control. World coordinates are doubles with y up; pixels are ints with y down.
//
// The mapping, with s = m_dScale (the world half-extent that covers half the reference length),
// u = m_dUnit (1/s after a fit), c = m_ptWorldCentre, L = m_dRefLength, (cx, cy) = m_ptCentre:
//   pixel x = cx + trunc(((p.x u) - c.x/s) L/2),   pixel y = cy - trunc(((p.y u) - c.y/s) L/2)
// so with u = 1/s a world distance s covers L/2 pixels. Pixels are clamped to +-kPixelLimit before
// they become ints, so a deep zoom or a far point never overflows.
//
// Fit keeps the whole world box inside the inner rectangle (the drawing rectangle less the margin)
// with one scale on both axes; the world box and the margin are set before binding, and binding
// (AttachClient, Attach) fits and remembers the box for RestoreBox.
//
// The members are the viewport's state as its callers use it: m_ptCurrent, m_vLight, m_bAndBitmap,
// m_bCentreBitmap, m_nPenStyle, m_nPenWidth, m_nFillMode and m_nMargin are written by callers, and
// m_rcClient is read by the element drawing and the views.
//
// The kit's window-centring function, CenterOnOwner, moves widgets and lives beside the window
// surface (platform/qt/WindowSurface.h).
#include <QPoint>

#include "core/Point4.h"
#include "core/draw/FinePicture.h"
#include "platform/qt/DrawContext.h"

// The drawing palette: 0..20 a colour ramp (polygon shading uses 0..10), 21..36 named colours.
inline constexpr int kPaletteSize = 37;
// The colour of a palette index; black for an index outside 0..36.
COLORREF PaletteColour(int index);

class CViewport {
public:
    CViewport();

    // --- Binding ---------------------------------------------------------------------------------
    // Binds to the window's whole client area and fits the world box; false for a null window.
    bool AttachClient(CDrawWindow* window);
    // Binds to the picture control id of a dialog (the control's client rectangle in the dialog's
    // client coordinates); false when the dialog or the control is missing.
    bool Attach(CDrawWindow* dialog, int controlId);
    // Stores the corners (any order) and their midpoint; the next binding fits the new box.
    void SetWorldBox(const CPoint4& corner1, const CPoint4& corner2);
    void ComputeInnerRect();
    void Fit();
    void SetUnitScale(double unit) { m_dUnit = unit; }

    // --- Mapping ---------------------------------------------------------------------------------
    QPoint WorldToClient(const CPoint4& p) const;
    CPoint4 ClientToWorld(const QPoint& pixel) const;
    CPoint4 ClientToWorld(int x, int y) const { return ClientToWorld(QPoint(x, y)); }
    QPoint WorldToClientRaw(const CPoint4& q) const;
    // WorldToClient before its truncation to a pixel (and its clamp): a linear map onto the client
    // pixels, which floors where WorldToClient truncates.
    finepicture::LinearMap UntruncatedMap() const;
    CPoint4 ClientToWorldRaw(const QPoint& pixel) const;
    // World length of n pixels along x; 0 when the viewport has no extent.
    double PixelsToWorld(int n) const;
    // The world box holding every point that maps into the pixel rectangle grown by margin pixels.
    void WorldWindow(const PixelRect& area, int margin, double& xmin, double& ymin, double& xmax,
                     double& ymax) const;

    // --- Zoom ------------------------------------------------------------------------------------
    // Zooms to a dragged pixel rectangle (corners in any order). A rectangle without area, or one
    // that would make the world half-extent smaller than a hundredth of the one the last binding
    // fitted (0.05 for a box of 0 to 10), is refused with a beep and leaves the mapping as it was.
    bool ZoomRect(int left, int top, int right, int bottom);
    // Back to the box of the last binding, on the given client rectangle.
    void RestoreBox(int left, int top, int right, int bottom);
    static bool RectHasArea(int left, int top, int right, int bottom) {
        return right != left && bottom != top;
    }

    // --- Colours and view ------------------------------------------------------------------------
    // Each returns the colour in force before; an index outside 0..36 changes nothing.
    COLORREF SetPenColor(int index);
    COLORREF SetFillColor(int index);
    // The point times m_mView as a row vector (w = 1 enters the sum).
    CPoint4 RotatePoint(const CPoint4& p) const;
    // The view from (a, b, c) towards the origin: m_mView = T R1 R2 R3 (translation to the eye,
    // rotation about z, tilt, mirror of x); sets m_bRotate. A view along the z axis (a = b = 0) skips
    // the rotation about z; the origin as eye point (a = b = c = 0) gives the identity.
    void SetViewDirection(double a, double b, double c);

    // --- Drawing (each does nothing and returns false while unbound) ------------------------------
    // Line from m_ptCurrent (already rotated) to (x, y, z), on the owner window; m_ptCurrent moves on.
    bool LineTo(double x, double y, double z);
    // Filled polygon (closed outline when m_nFillMode is 1) of n >= 2 world points, on dc or, when dc
    // is null, on the owner window. Nothing is drawn when no point maps into m_rcClient.
    bool DrawPolygon(const CPoint4* points, int n, CDrawContext* dc);
    // Bitmap id stretched onto the drawing rectangle at m_ptOrigin + (dx, dy), or centred at its own
    // size when m_bCentreBitmap is on; combined with AND when m_bAndBitmap is on.
    bool DrawBitmap(CDrawContext& dc, int bitmapId, int dx, int dy) const;
    // Where DrawBitmap puts the bitmap's top-left corner.
    QPoint BitmapOrigin(int bitmapId) const;

    // --- State -----------------------------------------------------------------------------------
    CDrawWindow* m_pWnd = nullptr;
    QPoint m_ptCentre;
    QPoint m_ptOrigin;
    PixelRect m_rcClient;
    PixelRect m_rcInner;
    CPoint4 m_ptWorldCentre;
    CPoint4 m_vDiagonal;
    CPoint4 m_ptCorner1{1.0, 1.0, 0.0};
    CPoint4 m_ptCorner2;
    CPoint4 m_ptBoxMid;
    CPoint4 m_ptSaved1;
    CPoint4 m_ptSaved2;
    CPoint4 m_ptCurrent;
    CPoint4 m_vLight;
    CMatrix4 m_mView;
    double m_dRefLength = 0.0;
    double m_dScale = 1.0;
    double m_dUnit = 1.0;
    double m_dHomeScale = 1.0;  // m_dScale as the last binding fitted it
    bool m_bAttached = false;
    bool m_bRotate = false;
    bool m_bAndBitmap = false;
    bool m_bCentreBitmap = false;
    int m_nPenStyle = PS_SOLID;
    int m_nPenWidth = 0;
    int m_nFillMode = 2;
    int m_nMargin = 20;
    COLORREF m_crPen;
    COLORREF m_crFill;

private:
    void Bind();
    void CentreOnClient();
    QPoint MapForDrawing(const CPoint4& p) const;
};
