#pragma once
// CColorView: the left pane of Quorl's main window. It draws the open problem's mesh (elements with
// their numbers, nodes and node numbers, supports, point fluxes, loaded sides and convection/radiation
// sides) in the colours, fonts and switches of the program settings, prints the same picture scaled
// onto a page, zooms to a dragged rectangle, shows the mouse's world coordinates in the status bar,
// and lets the student pick the element or node on which a phase of the calculation is shown.
//
// World set-up: the viewport fits the mesh's world box into the whole client area with a 60-pixel
// margin. The picture is as big as the client area, so it never scrolls: the scroll position is
// always (0, 0) and view coordinates are client pixels.
//
// Drawing objects (pens and brushes) are made from the settings at construction and at every
// document update, so a changed colour shows after the next update, not at a plain repaint.
//
// Where the elements of a large mesh are smaller than a pixel, their outlines come from a fine
// picture of the whole mesh (core/draw/FinePicture.h), drawn once and sampled at every repaint; it is
// drawn again after an initial update and whenever the document, the problem or the element pen or
// brush differ from those it was drawn with. Everything drawn over the outlines is drawn as always.
//
// CPickTipDlg: the caption-less popup that shows, while the right button is held, the world point
// under the mouse and the node (or, failing a node, the element) there.
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "core/Matrix.h"
#include "core/Point4.h"
#include "core/draw/Arrows.h"
#include "core/draw/BoxIndex.h"
#include "core/draw/FinePicture.h"
#include "core/draw/MeshViewDrawing.h"
#include "core/draw/Viewport.h"
#include "platform/qt/DrawContext.h"
#include "platform/qt/PrintService.h"
#include "platform/qt/TemplateDialog.h"
#include "shell/model/ViewDocument.h"

class CMeshViewDocument;
class CMeshViewFrame;
class CProgramConfig;
class CWindowSurface;
class FEM_Base;
class QPrinter;

class CPickTipDlg : public platform::TemplateDialog {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 280;
    static constexpr int kXTextId = 505;
    static constexpr int kYTextId = 508;
    static constexpr int kPickTextId = 511;

    explicit CPickTipDlg(QWidget* parentView);
    // Creates the (hidden) popup window.
    bool Create();
    // Stores the values and sets the three lines; a node wins over the element that contains it.
    void ShowPick(const QPoint& screenPoint, const CPoint4& world, int node, int element);

    QPoint m_ptScreen;
    CPoint4 m_ptWorld;
    int m_nNode = 0;
    int m_nElement = 0;

protected:
    // Places the popup at m_ptScreen, kept whole on the screen.
    void OnShowWindow(bool show) override;
    void OnOK() override {}
    void OnCancel() override {}
};

class CColorView : public QWidget, public CMeshViewDrawing {
    Q_OBJECT
public:
    using PickMode = CViewDocument::PickMode;
    static constexpr int kMargin = 60;
    // Commands of the view.
    static constexpr int ID_VIEW_ZOOM = 32776;
    static constexpr int ID_VIEW_RESTORE_ZOOM = 32779;
    // String ids of the status prompts.
    static constexpr unsigned kPromptElement = 31;
    static constexpr unsigned kPromptZoom = 32;
    static constexpr unsigned kPromptNode = 38;
    static constexpr unsigned kIdleText = 57345;

    // config: the program settings, read at construction and at every update; must outlive the view.
    explicit CColorView(const CProgramConfig& config, QWidget* parent = nullptr);
    ~CColorView() override;

    // The document drawn and the frame whose status bar the view writes; neither owned, null detaches.
    void SetDocument(CMeshViewDocument* document) { m_pDocument = document; }
    void SetMainFrame(CMeshViewFrame* frame) { m_pFrame = frame; }
    CMeshViewFrame* GetMainFrame() const { return m_pFrame; }

    // --- Drawing and printing --------------------------------------------------------------------
    // After a problem is opened or re-read: coordinate copy, world box, viewport fit, load scale.
    void OnInitialUpdate();
    // Every document update: drawing objects from the current settings, then a repaint.
    void OnUpdate();
    void OnDraw(CDrawContext& dc);
    // How many times the problem's mesh has been drawn (on screen or paper).
    int MeshDrawings() const { return m_nMeshDrawings; }
    // The screen picture scaled onto the page rectangle (device units), aspect ratio kept; no
    // background on paper.
    void OnPrint(CDrawContext& dc, const PixelRect& page);
    // Prints onto the printer's page (what the print command does after its dialog).
    void PrintTo(QPrinter& printer);
    // What the print service draws on a page: OnPrint onto it.
    platform::PagePainter PagePainter();
    // "Imprimir...": the print dialog, then the printout.
    void OnFilePrint();
    // "Presentación preliminar": the same printout in a preview window.
    void OnFilePrintPreview();

    virtual void ComputeWorldBox();
    virtual void DrawNodeNumber(CDrawContext& dc, const CMeshViewDocument& doc, int node);
    virtual void DrawNode(CDrawContext& dc, const CMeshViewDocument& doc, int node);
    virtual void DrawPointFlux(CDrawContext& dc, const CMeshViewDocument& doc, int flux);
    virtual void DrawLoadedSide(CDrawContext& dc, const CMeshViewDocument& doc, int side);
    virtual void DrawConvectionSide(CDrawContext& dc, const CMeshViewDocument& doc, int side);
    virtual void DrawSupport(CDrawContext& dc, const CMeshViewDocument& doc, int entry);
    virtual void DrawFullSupport(CDrawContext& dc, const QPoint& p);

    // --- Zoom, picking and phase checks -----------------------------------------------------------
    // Ends zoom and every pick mode and shows string id in the status bar.
    virtual void CancelModes(unsigned stringId);
    void OnViewZoom();
    bool IsZoomChecked() const { return m_bZoomMode == 1; }
    void OnViewRestoreZoom();

    void ArmStiffnessPick();
    void ArmLoadPick();
    void ArmConditionPick();
    void DoSolveSystem();
    void ArmFluxPick();
    void ArmReactionPick();
    // True when every prescribed entry is imposed, or the student agreed to complete the phases
    // before (question 143).
    bool EnsureConditionsImposed();

    // 1-based element or node at a point in view coordinates; -1 when none.
    int PickElement(const QPoint& point) const;
    int PickNode(const QPoint& point) const;

    // The Qt mouse events call these; flags are the buttons held (and Qt::KeyboardModifiers as keys).
    void OnMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers keys, const QPoint& point);
    void OnLButtonDown(const QPoint& point);
    void OnLButtonUp(const QPoint& point);
    void OnRButtonDown(const QPoint& point);
    void OnRButtonUp();

    // --- CMeshViewDrawing ---------------------------------------------------------------------------
    const CViewport& GetViewport() const override { return m_viewport; }
    DrawPen GetElementPen() const override { return m_penElem; }
    DrawBrush GetElementBrush() const override { return m_brElem; }
    DrawPen GetHeatGenerationPen() const override { return m_penWeightLoad; }
    int GetLoadFlag(int entry) const override;
    bool DrawElementNumbers() const override;
    bool DrawHeatGenerationMark() const override;
    bool DrawCurvedSides() const override;

    // The level of detail: the mean size on screen of the mesh's elements, and whether the view
    // draws their numbers, nodes and load markers (at 10 pixels or more) or the outlines alone.
    double PixelsPerElement() const;
    bool ShowsElementDetails() const;
    // Tests compare the two ways of drawing: 1 always details, -1 never, 0 by the size (default).
    void SetDetailOverride(int details) { m_nDetailOverride = details; }
    // Tests compare the drawing of the default (outlines band by band on the core's threads, and only
    // what reaches the window laid out) with every element, node and marker drawn by one painter.
    void SetSharedDrawing(bool shared) { m_bSharedDrawing = shared; }
    // Whether the last drawing showed the outlines from their fine picture (a large mesh whose
    // elements are smaller than a pixel, on the screen), and how often that picture was drawn.
    bool ShowedOutlinesFine() const { return m_bOutlinesShownFine; }
    int FineOutlineDrawings() const { return m_nFineOutlineDrawings; }

    // The scroll position (always (0, 0), see the header note).
    QPoint ScrollPosition() const { return {0, 0}; }
    const CWindowSurface& Surface() const { return *m_pSurface; }
    CPickTipDlg& PickTip() { return *m_pPickTip; }

    CViewport m_viewport;
    CMatrixHandle m_mCoords;
    CPoint4 m_ptMeshMax;
    CPoint4 m_ptMeshMin;
    CPoint4 m_ptMeshCentre;
    DrawBrush m_brBackground;
    DrawBrush m_brElem;
    DrawPen m_penElem;
    DrawPen m_penWeightLoad;
    DrawBrush m_brNode;
    DrawPen m_penNode;
    DrawBrush m_brDistrLoad;
    DrawPen m_penDistrLoad;
    DrawPen m_penSupport;
    DrawPen m_penPointLoad;
    int m_bZoomMode = 0;
    PixelRect m_rcZoom;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void MakeDrawingObjects(int distrLoadWidth);
    void SetStatus(unsigned stringId);
    void ArmPick(PickMode mode, unsigned prompt);
    // Marks every phase before the boundary conditions done (and, with conditions, every condition
    // imposed and the system solved), after at least a second of wait cursor.
    void CompletePhases(bool conditions);
    void DrawZoomOutline(CDrawContext& dc) const;
    // Every element's outline, filled, in one call: the drawing below the level of detail. area: the
    // part of the client area the paint changes, when only that is laid out.
    void DrawElementOutlines(CDrawContext& dc, const FEM_Base& problem, const std::optional<PixelRect>& area);
    // The outline points of the drawn elements in view pixels, element k's at points[starts[k]] ..
    // points[starts[k + 1] - 1], and the box of its points.
    struct OutlineGeometry {
        std::vector<QPointF> points;
        std::vector<int> starts;
        std::vector<PixelRect> boxes;
        std::vector<QPoint> nodePixels;  // by node number
    };
    // In view pixels, or in the pixels of the fine picture with that map; of every element, or of
    // those numbered in only (0-based, ascending).
    void MakeOutlineGeometry(const FEM_Base& problem, OutlineGeometry& geometry,
                             const finepicture::LinearMap* fine, const std::vector<int>* only) const;
    // The elements whose outlines can reach area, when the window shows only a part of the mesh; null
    // when every element is to be drawn.
    const std::vector<int>* OutlinesNear(const FEM_Base& problem, const std::optional<PixelRect>& area);
    // The outlines onto painter's image of that size, band by band on the core's threads where the
    // painter allows.
    void PaintOutlines(QPainter& painter, const OutlineGeometry& outlines, int width, int height) const;
    // Where a large mesh's elements are smaller than a pixel on the screen, the outlines are laid over
    // area from their fine picture (drawn again first when anything it shows changed): true then;
    // false when the view must draw them itself.
    bool ShowOutlinesFine(CDrawContext& dc, const FEM_Base& problem, const PixelRect& area);
    // Everything the outlines' picture shows besides the view's mapping: a change of any of them
    // draws it again.
    struct OutlineInputs {
        const void* document = nullptr;
        const FEM_Base* problem = nullptr;
        int initialUpdate = 0;  // the coordinates copied then
        int elements = 0;
        int nodes = 0;
        int coordinateRows = 0;
        DrawPen pen;
        DrawBrush brush;
        bool operator==(const OutlineInputs&) const = default;
    };
    // The world boxes of the elements' outlines and the nodes' points, made at the initial update,
    // so that a pick looks only at what lies under the mouse and a paint at what reaches the window.
    void BuildPickIndex();
    // The part of the client area the paint can change (the window, or the part repainted); none
    // when everything is to be drawn (on paper, the unshared drawing, a problem not indexed).
    std::optional<PixelRect> PaintArea(CDrawContext& dc, const FEM_Base& problem) const;
    // Whether anything drawn within the world box and margin pixels round it can reach area.
    bool WorldBoxReaches(double xmin, double ymin, double xmax, double ymax, int margin,
                         const PixelRect& area) const;
    // Whether a symbol within reach pixels of the node's pixel can reach area.
    bool NodeReaches(int node, int reach, const PixelRect& area) const;
    // Whether the band of a loaded or convection side through those nodes can reach area.
    bool SideReaches(std::initializer_list<int> nodes, double modelSize, const PixelRect& area) const;
    // How far beyond its nodes' box an element's drawing, and beyond its pixel a node's, may reach
    // with numbers of that many characters.
    int ElementReach(QPainter& painter) const;
    int NodeReach(QPainter& painter) const;
    // Whether the pick index was made for this problem.
    bool PickIndexHolds(const FEM_Base& problem) const;
    // The world rectangle within tolerance pixels of point.
    void PickWindow(const QPoint& point, int tolerance, double& xmin, double& ymin, double& xmax,
                    double& ymax) const;
    QPoint NodePixel(int node) const;
    void UpdateCursor();
    int CurrentPhase() const;

    const CProgramConfig& m_config;
    CMeshViewDocument* m_pDocument = nullptr;
    CMeshViewFrame* m_pFrame = nullptr;
    std::unique_ptr<CWindowSurface> m_pSurface;
    std::unique_ptr<CPickTipDlg> m_pPickTip;
    bool m_bWorldSet = false;
    bool m_bRightHeld = false;
    // The flow's phase when the left button went down (-1: no press seen): a click that moved the
    // flow on leaves the new phase's prompt standing at the release.
    int m_nPhaseAtPress = -1;
    int m_nDetailOverride = 0;
    bool m_bSharedDrawing = true;
    bool m_bPrinting = false;
    // The most characters an element's or a node's number takes.
    int m_nElementNumberChars = 1;
    int m_nNodeNumberChars = 1;
    CBoxIndex m_elementIndex;
    CBoxIndex m_nodeIndex;
    const FEM_Base* m_pIndexedProblem = nullptr;
    OutlineGeometry m_outlines;
    std::vector<int> m_nearElements;
    int m_nMeshDrawings = 0;
    // Device pixels per view pixel while printing (1 on screen), for the outlines' image.
    double m_dOutlineScale = 1.0;
    int m_nInitialUpdates = 0;
    CFinePicture m_fineOutlines;
    OutlineInputs m_outlineInputs;
    std::uint64_t m_nOutlineKey = 0;
    bool m_bOutlinesShownFine = false;
    int m_nFineOutlineDrawings = 0;
};
