#pragma once
// COndriselView, drawing half: PreQuorl's editing view paints the document's model (elements under
// nodes) in the colours, font and switches of the program settings, fitted to the nodes' world box.
// The picture lives in a window surface (platform/qt/WindowSurface.h), so that rubber bands can be
// drawn into it with inverted pixels between paints and a part of it can be invalidated.
//
// World set-up (OnInitialUpdate): the box of the nodes ((0, 0)-(10, 10) without nodes; a box without
// extent becomes the 10 x 10 box centred on the nodes), a margin of the ruler width plus the caption
// height, one scale on both axes. Ruler step 10^(floor(log10 L + 0.5) - 1) with L the larger side of
// the box; grid steps three ruler steps.
//
// Drawing objects are made from the settings at construction and again at every update (OnUpdate),
// so a changed colour shows after the next update, not at a plain repaint.
#include <QWidget>
#include <memory>

#include "core/Point4.h"
#include "core/draw/Viewport.h"
#include "platform/qt/Commands.h"
#include "platform/qt/DrawContext.h"

class CMeshElement;
class COndriselDoc;
class CPreQuorlSettings;
class CWindowSurface;

class COndriselView : public QWidget, public platform::CommandTarget {
    Q_OBJECT
public:
    // The height of a window caption, which the view has none of to measure: part of the margin.
    static constexpr int kCaptionHeight = 20;

    // settings: the application's record, read at every paint (not owned; outlives the view).
    COndriselView(CPreQuorlSettings* settings, QWidget* parent = nullptr);
    ~COndriselView() override;

    void SetDocument(COndriselDoc* document) { m_pDocument = document; }
    COndriselDoc* GetDocument() const { return m_pDocument; }

    // --- Framework operations ------------------------------------------------------------------
    // Fits the world box to the document's nodes and attaches the viewport; ruler and grid steps.
    void OnInitialUpdate();
    // Pens and brushes made again from the settings, then a repaint of the whole view.
    void OnUpdate();
    // The client rectangle filled with the background brush.
    void OnEraseBkgnd(CDrawContext& dc);
    // The model: elements, then nodes.
    void OnDraw(CDrawContext& dc);

    // --- Own operations --------------------------------------------------------------------------
    void FitWorldBox();
    void ComputeRulerStep();
    void ComputeGridSteps();
    // Replaces the prototype when the application's element type names another type.
    void RebuildPrototype();

    const CViewport& Viewport() const { return m_Viewport; }
    CMeshElement* Prototype() const { return pPrototype.get(); }
    CWindowSurface& Surface() const { return *m_pSurface; }
    // The picture as painted now (the whole view drawn afresh).
    QImage RenderImage();

    CPoint4 ptBoxMax;
    CPoint4 ptBoxMin;
    int bRuler = 0;
    int nRulerWidth = kCaptionHeight;
    int bGrid = 0;
    int bAxes = 0;
    double dRulerStep = 0.0;
    double dGridStepX = 0.0;
    double dGridStepY = 0.0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void MakeDrawingObjects();

    CPreQuorlSettings* m_pSettings;
    COndriselDoc* m_pDocument = nullptr;
    std::unique_ptr<CWindowSurface> m_pSurface;
    CViewport m_Viewport;
    std::unique_ptr<CMeshElement> pPrototype;
    bool m_bAttached = false;

    DrawBrush m_BackgroundBrush;
    DrawBrush m_ElementBrush;
    DrawBrush m_NodeBrush;
    DrawBrush m_RulerBrush;
    DrawPen m_ElementPen;
    DrawPen m_NodePen;
    DrawPen m_SidePen;
    DrawPen m_GridPen;
    DrawPen m_AxesPen;
    DrawPen m_RulerHighlightPen{PS_SOLID, 0, RGB(255, 255, 255)};
    DrawPen m_RulerShadowPen{PS_SOLID, 0, RGB(127, 127, 127)};
    FontDescription m_RulerFont;
};
