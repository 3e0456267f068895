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
//
// Painting order: on the screen the rulers first (the rest is clipped to the area inside them), the
// grid, elements, loaded sides, convection sides, nodes, axes; on the printer the rulers last, over
// the model, unclipped. Where the elements are smaller than a pixel on the mean, the screen takes
// their fills and outlines from a fine picture of the whole mesh (core/draw/FinePicture.h), drawn
// again only when the model, its materials' colours or the element colours and switches changed;
// the printer and larger elements are drawn element by element.
//
// Ruler ticks and grid crosses are whole multiples of their steps counted from the world origin;
// only those inside the window are visited, and none for a step that is 0, not finite, or smaller
// than a pixel.
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/Point4.h"
#include "core/draw/FinePicture.h"
#include "core/draw/Viewport.h"
#include "platform/qt/Commands.h"
#include "platform/qt/DrawContext.h"
#include "platform/qt/PictureWriter.h"
#include "platform/qt/PrintService.h"

class CMeshElement;
class CMeshIndex;
class CNode;
class COndriselDoc;
class CPreQuorlSettings;
class CWindowSurface;
class QPrinter;
namespace prequorl {
class CToolModes;
class CViewLoadTools;
class CViewMouse;
class CViewToolHost;
}  // namespace prequorl

class COndriselView : public QWidget, public platform::CommandTarget {
    Q_OBJECT
public:
    // The height of a window caption, which the view has none of to measure: part of the margin.
    static constexpr int kCaptionHeight = 20;

    // settings: the application's record, read at every paint (not owned; outlives the view).
    COndriselView(CPreQuorlSettings* settings, QWidget* parent = nullptr);
    ~COndriselView() override;

    void SetDocument(COndriselDoc* document) {
        m_pDocument = document;
        DropIndex();
    }
    COndriselDoc* GetDocument() const { return m_pDocument; }

    // --- Framework operations ------------------------------------------------------------------
    // Fits the world box to the document's nodes and attaches the viewport; ruler and grid steps.
    void OnInitialUpdate();
    // Pens and brushes made again from the settings, then a repaint of the whole view.
    void OnUpdate();
    // The client rectangle filled with the background brush.
    void OnEraseBkgnd(CDrawContext& dc);
    // The model: rulers (screen), grid, elements, sides, nodes, axes, rulers (printer).
    void OnDraw(CDrawContext& dc);
    // The page: the client area mapped onto page with one scale on both axes, no background.
    void OnPrint(CDrawContext& dc, const PixelRect& page);

    // --- Own operations --------------------------------------------------------------------------
    void FitWorldBox();
    void ComputeRulerStep();
    void ComputeGridSteps();
    // Replaces the prototype when the application's element type names another type.
    void RebuildPrototype();
    void DrawRulers(CDrawContext& dc);
    void DrawGrid(CDrawContext& dc);
    void DrawAxes(CDrawContext& dc);
    // Whether the elements are large enough on screen for their numbers and marks and those of their
    // nodes; false when their mean area is under a square of 10 pixels.
    bool ElementsShowDetails(const COndriselDoc& doc) const;
    // Where the element outlines are drawn: the view's own mapping onto its client area, or (no
    // viewport) a linear map onto a picture of that client rectangle, with pixels taken by floor.
    struct OutlineFrame {
        const CViewport* viewport = nullptr;
        finepicture::LinearMap map;
        PixelRect client;
        QPoint operator()(double x, double y) const;
    };
    // The complete elements as fills and outlines only, batched: one painter set-up per fill colour
    // and all outlines in one call. With an index, only those near area (pixels of the frame) are
    // laid out, band by band on the core's threads; without, every element, by one painter. A frame
    // without a viewport lays out every element.
    void DrawElementOutlines(QPainter& painter, const COndriselDoc& doc, const CMeshIndex* index,
                             const PixelRect& area, const OutlineFrame& frame);
    // Where the elements are smaller than a pixel on the screen, the outlines shown from the fine
    // picture of the whole mesh (drawn again when what it shows changed); false when the view draws
    // them itself.
    bool ShowFineOutlines(CDrawContext& dc, const COndriselDoc& doc, const CMeshIndex& index,
                          const PixelRect& area);
    // Whether the last paint showed the outlines from the fine picture.
    bool ShowedFine() const { return m_bShowedFine; }
    // False for a complete element with straight sides whose outline, number and heat mark all lie
    // off the window.
    bool MayShow(const CMeshElement& element) const;

    // --- Commands -------------------------------------------------------------------------------
    void OnViewRuler();
    void OnViewGrid();
    void OnViewAxes();
    void OnViewRestoreZoom();
    void OnViewRedraw();
    // 32778: the frame's element-type dialog, then the prototype of the chosen type.
    void OnLibraryElement();
    // 32799: the problem data dialog on the document's problem; after OK the data copied back, mode
    // 112 left when the problem became steady, the view repainted when the heat generation changed.
    void OnEditProblem();
    // 32805: the material library on the current material; after "Validar" the material shown last
    // becomes the current one.
    void OnLibraryMaterial();
    // The view became active (activate TRUE): the edit bar's material list refilled from the
    // document, the current material selected.
    void OnActivateView(bool activate);
    void OnOptionsDrawing();
    void OnOptionsColors();
    void OnOptionsFont();
    void OnFilePrint();
    // Prints the page onto printer (what the print command does after its dialog).
    void PrintTo(QPrinter& printer);
    // What the print service draws on a page: OnPrint on the page's rectangle.
    platform::PagePainter PagePainter();
    void OnFilePrintPreview();
    // The picture the view shows, painted onto painter in the view's pixels for a file: the
    // background (the screen's, or white for print), then the model as the printer gets it (every
    // element drawn, whatever its size, the rulers over it).
    void PaintPicture(QPainter& painter, bool white);
    // Writes that picture (platform/qt/PictureWriter.h); false with the message for the user in
    // error, naming the file.
    bool ExportPicture(const std::string& path, platform::PictureFormat kind, QSize pngPixels, bool white,
                       std::string& error);
    // "Exportar imagen...": the file (PNG, SVG or PDF), the PNG's size and the background, the file,
    // then a message naming it.
    void OnFileExportPicture();
    CViewport& Viewport() { return m_Viewport; }
    // Ticks and crosses visited by the last paint (what the window shows, not the walk from 0).
    int VisitedTicks() const { return m_nVisitedTicks; }
    int VisitedCrosses() const { return m_nVisitedCrosses; }
    // Whether the last paint drew numbers and marks (false: the elements were too small on screen
    // for them, and only their fills and outlines were drawn).
    bool DrawsDetails() const { return m_bDetails; }
    // Tests compare the paint through the index of the mesh (the default) with the paint that walks
    // every element and node and draws with one painter.
    void SetFullScan(bool full) {
        m_bFullScan = full;
        DropIndex();
    }

    const CViewport& Viewport() const { return m_Viewport; }
    CMeshElement* Prototype() const { return pPrototype.get(); }
    CWindowSurface& Surface() const { return *m_pSurface; }
    // The picture as painted now (the whole view drawn afresh).
    QImage RenderImage();

    // --- Tool modes --------------------------------------------------------------------------------
    // The mode machine (nMode, the temperature values); the view's cursor follows its mode.
    prequorl::CToolModes& Modes() const { return *m_pModes; }
    int Mode() const;
    // Drops what a half-done tool action holds (the prototype's band and the nodes made for it);
    // construction shapes and a picked node stay.
    void CancelPending();
    // Where the view says why it refused an edit (the frame's status bar); none: nowhere.
    void SetMessageSink(std::function<void(const std::string&)> sink) { m_Message = std::move(sink); }
    // The zoom drag, the construction-shape tools, the status coordinates and the pending region.
    prequorl::CViewMouse& Mouse() const { return *m_pMouse; }
    // The eraser and the load and boundary-condition clicks.
    prequorl::CViewLoadTools& LoadTools() const { return *m_pLoadTools; }
    CViewport& ViewportForEditing() { return m_Viewport; }
    const CPreQuorlSettings& Settings() const { return *m_pSettings; }
    const DrawPen& GridPen() const { return m_GridPen; }

    // --- Mesh editing: element entry (107), moving nodes (106), renumbering -------------------------
    // (OndriselViewEditing.cpp.) Nodes are picked within 10 pixels, the first in list order.
    CNode* PickNode(const QPoint& pixel) const;
    CNode* PickNodeAtWorld(const CPoint4& world) const;
    // Whether a node of the document lies at world (both coordinates NearlyEqual).
    bool AnyNodeAtWorld(const CPoint4& world) const;
    // The world point of a click: the crossing of the first two construction shapes hit, the
    // projection onto the one hit, the nearest grid point while the grid is shown, or the point.
    CPoint4 SnapPoint(const QPoint& pixel) const;
    // A new node numbered count + 1, or none when one already lies there (no beep).
    CNode* CreateNode(const CPoint4& world);
    // One node for the prototype; TRUE when it completed an element that was accepted.
    bool FeedPrototype(CNode* node, const QPoint& pixel);
    // The complete prototype is refused when its corners cross or lie in a line, when it lies on an
    // existing triangle or its region meets an element's; accepted, the area it will cover is
    // repainted.
    bool AcceptPrototype();
    // Moves the picked node to world; TRUE when it moved.
    bool MoveNode(const CPoint4& world);
    void OnElementButtonDown(const QPoint& pixel);
    void OnElementMouseMove(const QPoint& pixel);
    // Right button in 107: the corner typed in the coordinate dialog.
    void OnElementTyped(const QPoint& pixel);
    void OnNodeButtonDown(const QPoint& pixel);
    void OnNodeMouseMove(const QPoint& pixel);
    // Right button in 106: the node's coordinates edited as numbers.
    void OnNodeEdit(const QPoint& pixel);
    // 32812: renumbering with its closing message, then the whole view repainted.
    void OnToolsRenumber();
    // The document is about to delete everything: the prototype lets go of its nodes (without
    // deleting them), the picked node and its ghost are dropped, the pending area discarded.
    void OnDocumentClearing();
    // A node is about to be deleted: it stops being the picked node.
    void ForgetNode(const CNode* node);
    CNode* PickedNode() const { return pPickedNode; }
    std::optional<QPoint> GhostPoint() const { return pGhostPoint; }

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
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void MakeDrawingObjects();
    // The index of the document's mesh, made again when the document changed since.
    const CMeshIndex& Index() const;
    // What the element outlines show: the document and its edit count, the model generation and the
    // colours, pens and switches they are drawn with.
    std::uint64_t OutlineKey(const COndriselDoc& doc) const;
    // Whether the index describes the document now (then it may be caught up with appends).
    bool IndexHolds() const;
    // After the view appended nodes or elements itself: an index that held before takes them in.
    void CatchUpIndex(bool heldBefore);
    void DropIndex();
    // The document marked modified after an edit the index has taken in.
    void MarkModified();
    void ResolvePendingElements(COndriselDoc& doc);
    // The elements whose drawing may reach area, in list order.
    std::vector<int> ElementsReaching(const CMeshIndex& index, const PixelRect& area) const;
    // How far from its pixel a node's drawing may reach, with the settings as they are.
    int NodeReach(const COndriselDoc& doc) const;
    // World box, margin and viewport attached to the client area (first update, redraw, options).
    void AttachWorldBox();
    void Repaint();
    // A context over the client area for bands and ghosts, clipped inside the rulers when shown.
    std::unique_ptr<CDrawContext> EditingDC();
    // Repaints rect when it meets the client area inside the ruler width.
    void RepaintIfVisible(const PixelRect& rect);
    // The element being entered is given up: its band erased, the nodes made for it (those after
    // m_nNodesBeforeEntry in the list, none used by an element) deleted, the document's modified
    // flag as before its first click, the picture repainted.
    void AbandonPrototype();
    // The prototype's first corner is about to be fed: the node count and modified flag it starts from.
    void NoteEntryStart();
    // Why the complete prototype cannot be an element (a string-table id), 0 when it can.
    unsigned RefusalOfPrototype() const;
    // The picked node is still one of the document's (else the pick and the ghost are dropped).
    bool PickedNodeAlive();
    // The area of the node, its elements and their loaded and convection sides, into the pending region.
    void CollectNodeArea(CNode& node, const std::vector<CMeshElement*>& elements);

    CPreQuorlSettings* m_pSettings;
    COndriselDoc* m_pDocument = nullptr;
    std::unique_ptr<CWindowSurface> m_pSurface;
    CViewport m_Viewport;
    std::unique_ptr<CMeshElement> pPrototype;
    size_t m_nNodesBeforeEntry = 0;
    bool m_bModifiedBeforeEntry = false;
    std::function<void(const std::string&)> m_Message;
    CNode* pPickedNode = nullptr;
    std::optional<QPoint> pGhostPoint;
    bool m_bAttached = false;
    bool m_bPrinting = false;
    int m_nVisitedTicks = 0;
    int m_nVisitedCrosses = 0;
    bool m_bDetails = true;
    bool m_bFullScan = false;
    mutable std::unique_ptr<CMeshIndex> m_pIndex;
    // Moves on whenever the index is dropped, made again or caught up: whatever the view changed in
    // the model without the document's edit count.
    mutable unsigned long long m_nModelGeneration = 0;
    CFinePicture m_FinePicture;
    // The fine picture's layout, worked out for the key it holds.
    std::uint64_t m_nFineLayoutKey = 0;
    bool m_bFineLayoutKnown = false;
    finepicture::Layout m_FineLayout;
    bool m_bShowedFine = false;
    std::unique_ptr<prequorl::CViewToolHost> m_pToolHost;
    std::unique_ptr<prequorl::CToolModes> m_pModes;
    std::unique_ptr<prequorl::CViewMouse> m_pMouse;
    std::unique_ptr<prequorl::CViewLoadTools> m_pLoadTools;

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
