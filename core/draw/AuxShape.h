#pragma once
// Construction shapes: lines through two points, circles by centre and a point, and full-width
// horizontal and full-height vertical lines through one point. The editing views keep them in a list,
// draw them, and snap the pointer to one shape (ProjectPoint) or to the crossing of two (Intersect).
// They live in world coordinates, are drawn through the owner's CViewport and are never stored in a
// file. PreQuorl and Quorl build the same classes; only the pen differs, which the owner supplies
// through CAuxShapeOwner.
//
// Hit regions are pixel polygons and ellipses with odd-even fill; a circle's ring is the outer disc
// less the inner one. Rubber bands draw with R2_NOT, so drawing the same band twice restores the
// picture.
#include <QPoint>
#include <QRegion>

#include "core/Point4.h"
#include "platform/qt/DrawContext.h"

class CViewport;

// What a shape needs of the window it draws into: the pen of its outline and the client rectangle
// that horizontal and vertical lines span.
class CAuxShapeOwner {
public:
    virtual ~CAuxShapeOwner() = default;
    virtual DrawPen GetShapePen() const = 0;
    virtual PixelRect GetShapeClientRect() const = 0;
};

// An owner that hands out a fixed pen and client rectangle (PreQuorl's view: its grid pen).
class CPenShapeOwner : public CAuxShapeOwner {
public:
    CPenShapeOwner(const DrawPen& pen, const PixelRect& client) : m_pen(pen), m_rcClient(client) {}
    DrawPen GetShapePen() const override { return m_pen; }
    PixelRect GetShapeClientRect() const override { return m_rcClient; }

private:
    DrawPen m_pen;
    PixelRect m_rcClient;
};

// The owner of Quorl's windows: a solid pen of width 0 in light grey over the given client rectangle.
class CQuorlShapeOwner : public CPenShapeOwner {
public:
    explicit CQuorlShapeOwner(const PixelRect& client)
        : CPenShapeOwner(DrawPen{PS_SOLID, 0, RGB(192, 192, 192)}, client) {}
};

enum AuxShapeType { kAuxLine = 900, kAuxLineHorz = 901, kAuxLineVert = 902, kAuxCircle = 903 };

class CAuxShape {
public:
    CAuxShape();
    virtual ~CAuxShape() = default;

    // 1 when drawn; 0 for an incomplete shape (nothing drawn).
    virtual int Draw(CDrawContext& dc, const CAuxShapeOwner& owner, CViewport& vp) = 0;
    // Inverts the figure at the previous mouse position (erasing it) and draws it at (x, y); nothing
    // for a complete shape or one without points. 1 when something was drawn.
    virtual int DrawRubberBand(CDrawContext& dc, int x, int y, CViewport& vp) = 0;
    // Takes the band off the picture (drawn once more where it was) and forgets it; 1 when there was
    // one. The view calls it before the next point completes the shape.
    int EraseRubberBand(CDrawContext& dc, CViewport& vp);
    // Only a straight line has markers; the others return 1.
    virtual int DrawMarkers(CDrawContext& dc, const CAuxShapeOwner& owner, CViewport& vp);
    // The next defining point; ignored once complete.
    virtual void AddPoint(const QPoint& pixel, const CPoint4& world) = 0;
    // Nonzero when a region was made.
    virtual int GetRegion(QRegion& region, const CViewport& vp) = 0;
    virtual int GetType() const = 0;
    virtual CPoint4 ProjectPoint(const CPoint4& p) const = 0;
    // The crossing with other nearest the hint, or the hint.
    virtual CPoint4 Intersect(const CAuxShape& other, const CPoint4& hint) const = 0;

    int IsComplete() const { return m_bComplete; }
    int GetPointCount() const { return m_nPoints; }
    // Index 0 or 1; any other index gives the first point.
    CPoint4 GetWorldPoint(int index) const;
    QPoint GetPixelPoint(int index) const;
    // 1 when the pixel lies in the shape's region; 0 also when no region could be made.
    int HitTest(const CViewport& vp, const QPoint& pixel);

protected:
    // The copy of a finished shape: complete flag, point count and the given number of points;
    // the rubber-band end is reset.
    void CopyFrom(const CAuxShape& source, int points);
    bool HasBandEnd() const { return m_ptBand.x() != -1 || m_ptBand.y() != -1; }

    int m_bComplete = 0;
    CPoint4 m_ptWorld[2];
    QPoint m_ptPixel[2];
    int m_nPoints = 0;
    QPoint m_ptBand{-1, -1};
};

class CLine : public CAuxShape {
public:
    CLine() = default;
    explicit CLine(const CAuxShape& source) { CopyFrom(source, 2); }
    CLine(const CLine& source) : CAuxShape() { CopyFrom(source, 2); }

    int Draw(CDrawContext& dc, const CAuxShapeOwner& owner, CViewport& vp) override;
    int DrawRubberBand(CDrawContext& dc, int x, int y, CViewport& vp) override;
    int DrawMarkers(CDrawContext& dc, const CAuxShapeOwner& owner, CViewport& vp) override;
    void AddPoint(const QPoint& pixel, const CPoint4& world) override;
    int GetRegion(QRegion& region, const CViewport& vp) override;
    int GetType() const override { return kAuxLine; }
    CPoint4 ProjectPoint(const CPoint4& p) const override;
    CPoint4 Intersect(const CAuxShape& other, const CPoint4& hint) const override;

private:
    // The four world corners of the hit rectangle; false for a line without length or a viewport
    // whose 20 pixels measure nothing.
    bool HitCorners(const CViewport& vp, CPoint4 corners[4]) const;
};

// Horizontal and vertical lines share their point entry and draw no rubber band.
class CAxisLine : public CAuxShape {
public:
    int DrawRubberBand(CDrawContext& dc, int x, int y, CViewport& vp) override;
    void AddPoint(const QPoint& pixel, const CPoint4& world) override;
};

class CLineHorz : public CAxisLine {
public:
    CLineHorz() = default;
    explicit CLineHorz(const CAuxShape& source) { CopyFrom(source, 1); }
    CLineHorz(const CLineHorz& source) : CAxisLine() { CopyFrom(source, 1); }

    int Draw(CDrawContext& dc, const CAuxShapeOwner& owner, CViewport& vp) override;
    int GetRegion(QRegion& region, const CViewport& vp) override;
    int GetType() const override { return kAuxLineHorz; }
    CPoint4 ProjectPoint(const CPoint4& p) const override;
    CPoint4 Intersect(const CAuxShape& other, const CPoint4& hint) const override;
};

class CLineVert : public CAxisLine {
public:
    CLineVert() = default;
    explicit CLineVert(const CAuxShape& source) { CopyFrom(source, 1); }
    CLineVert(const CLineVert& source) : CAxisLine() { CopyFrom(source, 1); }

    int Draw(CDrawContext& dc, const CAuxShapeOwner& owner, CViewport& vp) override;
    int GetRegion(QRegion& region, const CViewport& vp) override;
    int GetType() const override { return kAuxLineVert; }
    CPoint4 ProjectPoint(const CPoint4& p) const override;
    CPoint4 Intersect(const CAuxShape& other, const CPoint4& hint) const override;
};

class CCircle : public CAuxShape {
public:
    CCircle() = default;
    explicit CCircle(const CAuxShape& source);
    CCircle(const CCircle& source);

    int Draw(CDrawContext& dc, const CAuxShapeOwner& owner, CViewport& vp) override;
    int DrawRubberBand(CDrawContext& dc, int x, int y, CViewport& vp) override;
    void AddPoint(const QPoint& pixel, const CPoint4& world) override;
    int GetRegion(QRegion& region, const CViewport& vp) override;
    int GetType() const override { return kAuxCircle; }
    CPoint4 ProjectPoint(const CPoint4& p) const override;
    CPoint4 Intersect(const CAuxShape& other, const CPoint4& hint) const override;
    double GetRadius() const { return m_dRadius; }

private:
    // The circle of the given world radius around the centre pixel, as an outline.
    void DrawOutline(CDrawContext& dc, const CViewport& vp, const QPoint& centre, double radius) const;
    double m_dRadius = 0.0;
};
