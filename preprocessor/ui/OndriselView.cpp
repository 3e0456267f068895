#include "preprocessor/ui/OndriselView.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPalette>
#include <cmath>

#include "platform/qt/WindowSurface.h"
#include "preprocessor/model/OndriselDoc.h"
#include "preprocessor/model/PreQuorlSettings.h"
#include "preprocessor/ui/ToolModes.h"
#include "preprocessor/ui/ViewMouse.h"
#include "preprocessor/ui/ViewToolHost.h"
#include <QMouseEvent>

COndriselView::COndriselView(CPreQuorlSettings* settings, QWidget* parent)
    : QWidget(parent),
      m_pSettings(settings),
      m_pSurface(std::make_unique<CWindowSurface>(this)),
      pPrototype(CreateMeshElement(kElemTri3)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_RulerFont = CPreQuorlSettings::DefaultFont();
    m_RulerBrush = DrawBrush::Solid(FromQColor(QApplication::palette().color(QPalette::Button)));
    MakeDrawingObjects();
    m_pSurface->SetPaintHandler([this](CDrawContext& dc) { OnDraw(dc); });
    RebuildPrototype();
    m_pToolHost = std::make_unique<prequorl::CViewToolHost>(
        *m_pSettings, [this] { return m_pDocument; }, [this] { CancelPending(); });
    m_pModes = std::make_unique<prequorl::CToolModes>(*m_pToolHost);
    m_pMouse = std::make_unique<prequorl::CViewMouse>(*this);
    setMouseTracking(true);
    for (int i = 0; i < prequorl::ToolModeCount(); ++i) {
        const unsigned id = prequorl::ToolModeAt(i).command;
        OnCommand(id, [this, id] {
            m_pModes->OnModeCommand(id);
            setCursor(prequorl::ToolCursor(m_pModes->CursorFor(true)));
        });
        OnUpdateCommand(id, [this](platform::CmdUI& ui) { m_pModes->OnUpdateModeCommand(ui); });
    }
}

int COndriselView::Mode() const {
    return m_pModes->nMode;
}

void COndriselView::CancelPending() {
    // The prototype's band and its unused nodes come with element entry; nothing is pending before.
}

COndriselView::~COndriselView() = default;

void COndriselView::MakeDrawingObjects() {
    const CPreQuorlSettings& s = *m_pSettings;
    m_BackgroundBrush = DrawBrush::Solid(s.Colour(CPreQuorlSettings::BackGround));
    m_ElementBrush = DrawBrush::Solid(s.Colour(CPreQuorlSettings::ElementBrush));
    m_NodeBrush = DrawBrush::Solid(s.Colour(CPreQuorlSettings::NodeBrush));
    m_ElementPen = {PS_SOLID, 0, s.Colour(CPreQuorlSettings::ElementPen)};
    m_NodePen = {PS_SOLID, 0, s.Colour(CPreQuorlSettings::NodePen)};
    m_SidePen = {PS_SOLID, 2, s.Colour(CPreQuorlSettings::DistrLoad)};
    m_GridPen = {PS_SOLID, 0, s.Colour(CPreQuorlSettings::Grid)};
    m_AxesPen = {PS_SOLID, 0, s.Colour(CPreQuorlSettings::Axes)};
    m_pSurface->SetBackground(s.Colour(CPreQuorlSettings::BackGround));
}

void COndriselView::OnInitialUpdate() {
    FitWorldBox();
    m_Viewport.SetWorldBox(ptBoxMin, ptBoxMax);
    m_Viewport.m_nMargin = nRulerWidth + kCaptionHeight;
    m_Viewport.AttachClient(m_pSurface.get());
    m_bAttached = true;
    ComputeRulerStep();
    ComputeGridSteps();
    m_pSurface->Invalidate();
    update();
}

void COndriselView::FitWorldBox() {
    if (!m_pDocument || m_pDocument->m_Nodes.empty()) {
        ptBoxMax = CPoint4(10.0, 10.0, 0.0);
        ptBoxMin = CPoint4(0.0, 0.0, 0.0);
    } else {
        const CNode& first = *m_pDocument->m_Nodes.front();
        double xmin = first.m_dX, xmax = first.m_dX, ymin = first.m_dY, ymax = first.m_dY;
        for (const auto& node : m_pDocument->m_Nodes) {
            xmin = std::min(xmin, node->m_dX);
            xmax = std::max(xmax, node->m_dX);
            ymin = std::min(ymin, node->m_dY);
            ymax = std::max(ymax, node->m_dY);
        }
        // A box without extent (one node, or nodes that coincide) would leave nothing to fit and
        // steps of 0: it becomes the empty document's 10 x 10 box, centred on the nodes.
        if (xmax == xmin && ymax == ymin) {
            xmin -= 5.0;
            xmax += 5.0;
            ymin -= 5.0;
            ymax += 5.0;
        }
        ptBoxMax = CPoint4(xmax, ymax, 0.0);
        ptBoxMin = CPoint4(xmin, ymin, 0.0);
    }
    if (m_pDocument)
        m_pDocument->SetReferenceLength(std::max(ptBoxMax.x - ptBoxMin.x, ptBoxMax.y - ptBoxMin.y));
}

void COndriselView::ComputeRulerStep() {
    const double L = std::max(std::fabs(ptBoxMax.x - ptBoxMin.x), std::fabs(ptBoxMax.y - ptBoxMin.y));
    dRulerStep = L > 0.0 ? std::pow(10.0, std::floor(std::log10(L) + 0.5) - 1.0) : 0.0;
}

void COndriselView::ComputeGridSteps() {
    dGridStepX = 3.0 * dRulerStep;
    dGridStepY = 3.0 * dRulerStep;
}

void COndriselView::RebuildPrototype() {
    const MeshElementType* type = FindMeshElementType(m_pSettings->m_ElementType.Text());
    if (type && type->typeCode != pPrototype->TypeCode())
        pPrototype = CreateMeshElement(type->typeCode);
}

void COndriselView::OnUpdate() {
    MakeDrawingObjects();
    m_pSurface->Invalidate();
    update();
}

void COndriselView::OnEraseBkgnd(CDrawContext& dc) { dc.FillRect(m_pSurface->GetClientRect(), m_BackgroundBrush); }

void COndriselView::OnDraw(CDrawContext& dc) {
    if (!m_pDocument)
        return;
    COndriselDoc& doc = *m_pDocument;
    const QFont previousFont = dc.SelectFont(MakeFont(m_pSettings->m_Font));
    const int previousMode = dc.SetBkMode(TRANSPARENT);

    const DrawPen previousPen = dc.SelectPen(m_ElementPen);
    const DrawBrush previousBrush = dc.SelectBrush(m_ElementBrush);
    const COLORREF previousText = dc.SetTextColor(m_pSettings->Colour(CPreQuorlSettings::Text));
    for (const auto& element : doc.m_Elements) {
        if (element->IsPending())
            element->ResolveNumbers(doc.m_Nodes, doc.m_Materials);
        element->Draw(dc, m_Viewport, doc, *m_pSettings);
    }

    dc.SelectPen(m_NodePen);
    dc.SelectBrush(m_NodeBrush);
    for (const auto& node : doc.m_Nodes) node->Draw(&dc, m_Viewport, doc, *m_pSettings);
    // Construction shapes over the mesh, in the grid pen.
    const CPenShapeOwner shapeOwner(m_GridPen, m_pSurface->GetClientRect());
    for (const auto& shape : doc.m_AuxShapes) shape->Draw(dc, shapeOwner, m_Viewport);

    dc.SelectPen(previousPen);
    dc.SelectBrush(previousBrush);
    dc.SetTextColor(previousText);
    dc.SetBkMode(previousMode);
    dc.SelectFont(previousFont);
}

QImage COndriselView::RenderImage() {
    const PixelRect client = m_pSurface->GetClientRect();
    QImage image(std::max(1, client.Width()), std::max(1, client.Height()), QImage::Format_RGB32);
    CDrawContext dc(image);
    OnEraseBkgnd(dc);
    OnDraw(dc);
    return image;
}

void COndriselView::paintEvent(QPaintEvent* event) { m_pSurface->OnPaint(event); }

void COndriselView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The client area changed: the same world box is fitted into it.
    if (m_bAttached)
        m_Viewport.AttachClient(m_pSurface.get());
}

void COndriselView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) m_pMouse->OnLButtonDown(event->position().toPoint());
}

void COndriselView::mouseMoveEvent(QMouseEvent* event) {
    m_pMouse->OnMouseMove(event->position().toPoint());
}

void COndriselView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) m_pMouse->OnLButtonUp(event->position().toPoint());
}
