#pragma once
// PaintedDialog: a template dialog whose own surface is drawn through the device context of the
// drawing kit, over a backing image (CWindowSurface). Raster operations (the AND of pictures, the
// inverted crosses) then work as they did on the screen, viewports can be attached to the dialog's
// picture controls, and a test can record every drawing call of a paint.
//
// A dialog draws in OnDraw(dc), which runs at the next paint after Invalidate (all, or a part).
#include <memory>
#include <vector>

#include "platform/qt/DrawContext.h"
#include "platform/qt/TemplateDialog.h"

class CWindowSurface;

class PaintedDialog : public platform::TemplateDialog {
    Q_OBJECT
public:
    explicit PaintedDialog(const platform::DialogTemplate& dialogTemplate, QWidget* parent = nullptr);
    ~PaintedDialog() override;

    // The dialog as the drawing kit sees it (client rectangle, control rectangles, a context).
    CDrawWindow* DrawWindow();
    // Every drawing call of the following paints is appended to log (nullptr stops).
    void SetDrawRecorder(std::vector<DrawRecord>* log) { m_recorder = log; }
    // The dialog's picture as the last paint left it.
    const QImage& SurfaceImage() const;

    // The picture (or a part of it, in client pixels) is drawn again at the next paint.
    void Invalidate();
    void Invalidate(const PixelRect& rect);

protected:
    // Draws the dialog's own surface; the parts outside what was invalidated are clipped away.
    virtual void OnDraw(CDrawContext& dc);
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<CWindowSurface> m_surface;
    std::vector<DrawRecord>* m_recorder = nullptr;
};
