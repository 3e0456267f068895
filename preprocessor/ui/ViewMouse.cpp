/*
 * Turns the view's mouse events into zoom drags, construction shapes and calls to the tool of the
 * current mode, which is read afresh at each event. Two gestures keep state between events. A zoom
 * holds the mouse and its rectangle from button down to button up; a shape in progress stays in
 * m_pAuxShape until it has its points, when a copy goes to the document. Clicked and typed points
 * both enter through ShapeClick. The load tools fill and flush the pending repaint region stored
 * here.
 */
#include "preprocessor/ui/ViewMouse.h"

#include "core/TaggedString.h"
#include "core/draw/AuxShape.h"
#include "platform/MessageBox.h"
#include "platform/qt/WindowSurface.h"
#include "preprocessor/model/OndriselDoc.h"
#include "preprocessor/ui/CoordDlg.h"
#include "preprocessor/ui/OndriselView.h"
#include "preprocessor/ui/ToolModes.h"
#include "preprocessor/ui/ViewLoadTools.h"

namespace prequorl {
namespace {

// Gives null outside the four shape modes. ShapeClick uses the result unchecked, so its callers
// test the mode first.
std::unique_ptr<CAuxShape> NewShape(int mode) {
    switch (mode) {
        case kModeAuxCircle:
            return std::make_unique<CCircle>();
        case kModeAuxLine:
            return std::make_unique<CLine>();
        case kModeAuxHorizontal:
            return std::make_unique<CLineHorz>();
        case kModeAuxVertical:
            return std::make_unique<CLineVert>();
        default:
            return nullptr;
    }
}

// Has to agree with the type NewShape creates for the same mode. If they differed, ShapeClick
// would drop the shape in progress at each click, and one that needs several points could never be
// completed.
int ShapeTypeOf(int mode) {
    switch (mode) {
        case kModeAuxCircle:
            return kAuxCircle;
        case kModeAuxLine:
            return kAuxLine;
        case kModeAuxHorizontal:
            return kAuxLineHorz;
        case kModeAuxVertical:
            return kAuxLineVert;
        default:
            return 0;
    }
}

// The shape is known only through its base class, so the type tag selects the class to build. A
// tag other than the three named gives a CLineVert.
std::unique_ptr<CAuxShape> CopyShape(const CAuxShape& s) {
    switch (s.GetType()) {
        case kAuxCircle:
            return std::make_unique<CCircle>(s);
        case kAuxLine:
            return std::make_unique<CLine>(s);
        case kAuxLineHorz:
            return std::make_unique<CLineHorz>(s);
        default:
            return std::make_unique<CLineVert>(s);
    }
}

}  // namespace

// Defined here because the header only declares CAuxShape, and unique_ptr needs the complete type
// to delete it.
CViewMouse::~CViewMouse() = default;

bool CViewMouse::InDrawingArea(const QPoint& p) const {
    const PixelRect client = m_view.Surface().GetClientRect();
    const int inset = m_view.bRuler ? m_view.nRulerWidth : 0;
    // With a client area 400 wide starting at 0 and a 20 pixel ruler, x is accepted from 20 to
    // 399.
    return p.x() >= client.left + inset && p.y() >= client.top + inset && p.x() < client.right &&
           p.y() < client.bottom;
}

// R2_NOT inverts the pixels under the frame, so drawing the same rectangle twice restores the
// picture. The null brush leaves the interior alone, and the corners are sorted because a drag may
// run up or to the left.
void CViewMouse::DrawZoomRect(CDrawContext& dc) const {
    const int rop = dc.SetROP2(R2_NOT);
    const DrawBrush brush = dc.SelectBrush(DrawBrush::Null());
    const DrawPen pen = dc.SelectPen(DrawPen{PS_SOLID, 0, RGB(0, 0, 0)});
    const int l = std::min(m_rcZoom.left, m_rcZoom.right), r = std::max(m_rcZoom.left, m_rcZoom.right);
    const int t = std::min(m_rcZoom.top, m_rcZoom.bottom), b = std::max(m_rcZoom.top, m_rcZoom.bottom);
    dc.Rectangle(l, t, r, b);
    dc.SelectPen(pen);
    dc.SelectBrush(brush);
    dc.SetROP2(rop);
}

void CViewMouse::OnLButtonDown(const QPoint& p) {
    const int mode = m_view.Mode();
    if (mode == kModeZoom) {
        m_rcZoom = {p.x(), p.y(), p.x(), p.y()};
        m_bZooming = true;
        // Keeps move and release events coming when the pointer leaves the view; OnLButtonUp
        // releases the mouse again. This branch precedes the drawing area test, so a zoom may also
        // start on the ruler.
        m_view.grabMouse();
        return;
    }
    if (!InDrawingArea(p)) {
        return;
    }
    if (mode == kModeElement) {
        m_view.OnElementButtonDown(p);
    } else if (mode == kModeMoveNode) {
        m_view.OnNodeButtonDown(p);
    }
    if (mode >= kModeAuxCircle && mode <= kModeAuxVertical) {
        ShapeClick(p, m_view.ViewportForEditing().ClientToWorld(p));
    }
    LoadToolClick(p, mode);
}

void CViewMouse::LoadToolClick(const QPoint& p, int mode) {
    CViewLoadTools& tools = m_view.LoadTools();
    switch (mode) {
        case kModeEraser:
            tools.EraseAt(p);
            break;
        case kModePointFlux:
            tools.PointFluxClick(p);
            break;
        case kModePrescribedTemp:
        case kModeInitialTemp:
            tools.TemperatureClick(p, mode);
            break;
        case kModeSideFlux:
        case kModeConvection:
            if (tools.SideClick(p, mode) && m_view.GetDocument())
                m_view.GetDocument()->SetModifiedFlag(true);
            break;
        default:
            break;
    }
}

void CViewMouse::OnRButtonDown(const QPoint& p) {
    const int mode = m_view.Mode();
    if (InDrawingArea(p) && mode == kModeElement) {
        m_view.OnElementTyped(p);
        return;
    }
    if (InDrawingArea(p) && mode == kModeMoveNode) {
        m_view.OnNodeEdit(p);
        return;
    }
    if (mode < kModeAuxCircle || mode > kModeAuxVertical || !InDrawingArea(p)) {
        return;
    }
    CViewport& vp = m_view.ViewportForEditing();
    const CPoint4 clicked = vp.ClientToWorld(p);
    CCoordDlg dlg(&m_view, m_view.mapToGlobal(p));
    dlg.m_x = static_cast<float>(clicked.x);
    dlg.m_y = static_cast<float>(clicked.y);
    // A horizontal line is fixed by its y and a vertical one by its x, so the other field is
    // locked and keeps the clicked coordinate.
    dlg.m_bEditX = mode != kModeAuxHorizontal;
    dlg.m_bEditY = mode != kModeAuxVertical;
    if (dlg.DoModal() != platform::IDOK) {
        return;
    }
    const CPoint4 typed(static_cast<double>(dlg.m_x), static_cast<double>(dlg.m_y), 0.0);
    // The pixel is computed back from the typed point, so that the shape gets a matching pair, as
    // it does from a real click.
    ShapeClick(vp.WorldToClient(typed), typed);
}

void CViewMouse::ShapeClick(const QPoint& pixel, const CPoint4& world) {
    const int mode = m_view.Mode();
    // A shape of another kind in progress is dropped first.
    if (m_pAuxShape && m_pAuxShape->GetType() != ShapeTypeOf(mode)) {
        m_pAuxShape.reset();
    }
    if (!m_pAuxShape) {
        m_pAuxShape = NewShape(mode);
    }
    CViewport& vp = m_view.ViewportForEditing();
    if (auto dc = m_view.Surface().GetDC()) {
        // The band on screen belongs to the points entered so far, so it is removed before
        // AddPoint changes them.
        m_pAuxShape->EraseRubberBand(*dc, vp);
    }
    m_pAuxShape->AddPoint(pixel, world);
    if (!m_pAuxShape->IsComplete()) {
        return;
    }
    COndriselDoc* doc = m_view.GetDocument();
    if (doc) {
        // The document gets its own copy, and the shape in progress is dropped below whether or
        // not there is a document. The next click therefore starts a new shape.
        doc->m_AuxShapes.push_back(CopyShape(*m_pAuxShape));
        // Shapes are not in the project file: the document stays unmodified.
        if (auto dc = m_view.Surface().GetDC()) {
            CPenShapeOwner owner(m_view.GridPen(), m_view.Surface().GetClientRect());
            doc->m_AuxShapes.back()->Draw(*dc, owner, vp);
        }
        m_view.update();
    }
    m_pAuxShape.reset();
}

void CViewMouse::OnMouseMove(const QPoint& p) {
    CViewport& vp = m_view.ViewportForEditing();
    // Done before the zoom branch returns, so the coordinates keep following the pointer during a
    // drag.
    if (m_coordinates) {
        const CPoint4 w = vp.ClientToWorld(p);
        CTaggedString x("x: "), y("y: ");
        x.AppendValue(w.x, 2);
        y.AppendValue(w.y, 2);
        m_coordinates(x.c_str(), y.c_str());
    }
    if (m_bZooming) {
        if (auto dc = m_view.Surface().GetDC()) {
            // The first call inverts the old frame away, the second shows the new one. The corner
            // may change only between them: for a drag from 10,10 the frame to 50,40 is removed
            // before the one to 60,45 appears.
            DrawZoomRect(*dc);
            m_rcZoom.right = p.x();
            m_rcZoom.bottom = p.y();
            DrawZoomRect(*dc);
        }
        m_view.update();
        return;
    }
    const int mode = m_view.Mode();
    if (mode == kModeElement) {
        m_view.OnElementMouseMove(p);
    } else if (mode == kModeMoveNode) {
        m_view.OnNodeMouseMove(p);
    }
    if ((mode == kModeAuxCircle || mode == kModeAuxLine) && m_pAuxShape) {
        if (auto dc = m_view.Surface().GetDC()) {
            m_pAuxShape->DrawRubberBand(*dc, p.x(), p.y(), vp);
        }
        m_view.update();
    }
}

void CViewMouse::OnLButtonUp(const QPoint& p) {
    if (!m_bZooming) {
        return;
    }
    m_view.releaseMouse();
    m_bZooming = false;
    if (auto dc = m_view.Surface().GetDC()) {
        // m_rcZoom still holds the frame last drawn, so this call removes it. The drag is over by
        // now even if the test below rejects the release point and no zoom follows.
        DrawZoomRect(*dc);
    }
    m_view.update();
    if (m_view.Mode() == kModeZoom && InDrawingArea(p)) {
        CViewport& vp = m_view.ViewportForEditing();
        // The second corner is the release point itself, not the corner stored at the last move.
        if (vp.ZoomRect(m_rcZoom.left, m_rcZoom.top, p.x(), p.y())) {
            m_view.Surface().Invalidate();
            m_view.update();
        }
    }
}

void CViewMouse::FlushPendingRegion() {
    if (!m_PendingRegion.isEmpty()) {
        // One rectangle around everything collected is repainted: areas of 10 by 10 pixels at 0,0
        // and 100,100 give a box of 110 by 110.
        const QRect box = m_PendingRegion.boundingRect();
        m_view.Surface().Invalidate(FromQRect(box));
        m_view.update();
    }
    m_PendingRegion = QRegion();
}

}  // namespace prequorl
