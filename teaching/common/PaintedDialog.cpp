/*
 * Leads a Qt dialog's painting through a backing surface: paintEvent hands the event to the
 * surface, whose paint handler runs the subclass's OnDraw.
 */
#include "teaching/common/PaintedDialog.h"

#include <QPalette>

#include "platform/qt/WindowSurface.h"

PaintedDialog::PaintedDialog(const platform::DialogTemplate& dialogTemplate, QWidget* parent)
    : TemplateDialog(dialogTemplate, parent),
      m_surface(std::make_unique<CWindowSurface>(this, FromQColor(palette().color(QPalette::Window)))) {
    m_surface->SetControlLocator([this](int id) { return GetDlgItem(id); });
    m_surface->SetPaintHandler([this](CDrawContext& dc) {
        // The recorder is set around OnDraw alone, so the context keeps no pointer to the log
        // after the paint.
        dc.SetRecorder(m_recorder);
        OnDraw(dc);
        dc.SetRecorder(nullptr);
    });
}

PaintedDialog::~PaintedDialog() = default;

CDrawWindow* PaintedDialog::DrawWindow() { return m_surface.get(); }
const QImage& PaintedDialog::SurfaceImage() const { return m_surface->Image(); }

void PaintedDialog::Invalidate() {
    // The surface notes what to redraw; update() makes Qt send the paint event.
    m_surface->Invalidate();
    update();
}

void PaintedDialog::Invalidate(const PixelRect& rect) {
    m_surface->Invalidate(rect);
    update();
}

void PaintedDialog::OnDraw(CDrawContext&) {}

void PaintedDialog::paintEvent(QPaintEvent* event) { m_surface->OnPaint(event); }
