#include "postprocessor/ui/PostVarnView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>

#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/qt/DrawContext.h"
#include "postprocessor/graphics/PlotLayer.h"
#include "postprocessor/ui/PostVarnApp.h"
#include "postprocessor/ui/ScreenMenus.h"

namespace {
constexpr unsigned kGraphicsErrorCaption = 20151;

// Keys whose release the device keeps the pending key for (Shift, Control, Alt, Caps Lock, Num Lock).
int VirtualKey(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_CapsLock:
        return 20;
    case Qt::Key_NumLock:
        return 144;
    default:
        return qtKey & 0xFF;
    }
}
}  // namespace

CPostVarnView::CPostVarnView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

CPostVarnView::~CPostVarnView() {
    if (m_attached)
        MswinRelease();
}

PixelRect CPostVarnView::ClientRect() const { return {0, 0, width(), height()}; }
bool CPostVarnView::IsMinimized() const { return window() && window()->isMinimized(); }

void CPostVarnView::RequestRepaint(const PixelRect& rect) {
    update(QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top));
}

void CPostVarnView::PostGraphicsError(const std::string& text) {
    if (CPostVarnApp* app = PostApp())
        app->FatalGraphicsError(text);
    else
        ShowGraphicsError(text);
}

void CPostVarnView::OnInitialUpdate(bool graphicsStarted) {
    if (!graphicsStarted && !m_attached) {
        m_attached = MswinAttachWindow(this) != 0;
    }
    RedrawModel();
}

void CPostVarnView::SelectButtonBarItem(int index) {
    SetButtonBarPick(index);
    MswinLeftDown();
    setFocus();
}

void CPostVarnView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!m_attached) {
        painter.fillRect(rect(), palette().color(QPalette::Base));
        return;
    }
    CDrawContext dc(painter);
    MswinCopyToDC(dc);
}

void CPostVarnView::resizeEvent(QResizeEvent*) {
    if (m_attached)
        MswinResize(this, width(), height());
}

void CPostVarnView::mouseMoveEvent(QMouseEvent* event) {
    MswinMouseMove(static_cast<int>(event->position().x()), static_cast<int>(event->position().y()));
}

void CPostVarnView::mousePressEvent(QMouseEvent* event) {
    MswinMouseMove(static_cast<int>(event->position().x()), static_cast<int>(event->position().y()));
    switch (event->button()) {
    case Qt::LeftButton:
        MswinLeftDown();
        break;
    case Qt::MiddleButton:
        MswinMiddleDown();
        break;
    case Qt::RightButton:
        MswinRightDown();
        break;
    default:
        break;
    }
}

void CPostVarnView::mouseReleaseEvent(QMouseEvent* event) {
    switch (event->button()) {
    case Qt::LeftButton:
        MswinLeftUp();
        break;
    case Qt::MiddleButton:
        MswinMiddleUp();
        break;
    case Qt::RightButton:
        MswinRightUp();
        break;
    default:
        break;
    }
}

void CPostVarnView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        MswinKeyChar(27);
        return;
    }
    const QString text = event->text();
    if (!text.isEmpty() && text.at(0).unicode() < 256)
        MswinKeyChar(text.at(0).unicode());
    else
        QWidget::keyPressEvent(event);
}

void CPostVarnView::keyReleaseEvent(QKeyEvent* event) { MswinKeyUp(VirtualKey(event->key())); }

void ShowGraphicsError(const std::string& text) {
    platform::ShowMessageBox(text, platform::MB_OK | platform::MB_ICONEXCLAMATION,
                             platform::LoadString(kGraphicsErrorCaption));
}
