/*
 * Draws the finite-element mesh with its loads, construction shapes, rulers, grid and axes on the
 * window, a printed page or a picture, and connects the view's commands, mouse and keys to the
 * tools that edit the document. A world box fitted to the nodes is attached to the viewport, which
 * maps world points to client pixels; the ruler and grid steps are derived from that box. OnDraw
 * is the shared painting path: it resolves pending elements, chooses between detailed elements and
 * plain outlines by their size on screen, and uses the mesh index to reach what the painted area
 * needs. The index, the cached fine picture and the model generation must follow the document, so
 * an edit has to end in DropIndex or CatchUpIndex. m_bPrinting, set around OnDraw, turns off the
 * clipping and caching that suit the window alone.
 */
#include "preprocessor/ui/OndriselView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPalette>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <limits>
#include <optional>

#include "core/WorkerPool.h"
#include "core/draw/ArcPoints3.h"
#include "core/draw/BandPainting.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/SystemText.h"
#include "platform/qt/CommonDialogs.h"
#include "platform/qt/PictureOptionsDlg.h"
#include "platform/qt/PrintService.h"
#include "platform/qt/WindowSurface.h"
#include "preprocessor/model/ElementBib.h"
#include "preprocessor/model/MeshIndex.h"
#include "preprocessor/model/OndriselDoc.h"
#include "preprocessor/model/PreQuorlSettings.h"
#include "preprocessor/model/Side.h"
#include "preprocessor/ui/ColorsDlg.h"
#include "preprocessor/ui/DrawOptionsDlg.h"
#include "preprocessor/ui/MainFrame.h"
#include "preprocessor/ui/MaterialLibDlg.h"
#include "preprocessor/ui/OndriselApp.h"
#include "preprocessor/ui/PreQuorlCommands.h"
#include "preprocessor/ui/ProblemDataDlg.h"
#include "preprocessor/ui/ToolModes.h"
#include "preprocessor/ui/ViewLoadTools.h"
#include "preprocessor/ui/ViewMouse.h"
#include "preprocessor/ui/ViewToolHost.h"

// The prototype is created in the initialiser list because RebuildPrototype compares its type code
// at once. The tool host comes before the modes, which keep working through it, and the modes
// before the loop that registers their commands.
COndriselView::COndriselView(CPreQuorlSettings* settings, QWidget* parent)
    : QWidget(parent),
      m_pSettings(settings),
      m_pSurface(std::make_unique<CWindowSurface>(this)),
      pPrototype(CreateMeshElement(kElemTri3)) {
    // Qt does not erase the widget before a paint event with this attribute, so the painting has
    // to cover the whole client area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A click gives the view the keyboard, so that Escape reaches it.
    setFocusPolicy(Qt::ClickFocus);
    m_RulerFont = CPreQuorlSettings::DefaultFont();
    // This brush follows the system palette instead of the settings, so it is made here and not in
    // MakeDrawingObjects.
    m_RulerBrush = DrawBrush::Solid(FromQColor(QApplication::palette().color(QPalette::Button)));
    MakeDrawingObjects();
    using namespace prequorl;
    OnCommand(ID_VIEW_RULER, &COndriselView::OnViewRuler);
    OnUpdateCommand(ID_VIEW_RULER, [this](platform::CmdUI& ui) { ui.SetCheck(bRuler ? 1 : 0); });
    OnCommand(ID_VIEW_GRID, &COndriselView::OnViewGrid);
    OnUpdateCommand(ID_VIEW_GRID, [this](platform::CmdUI& ui) { ui.SetCheck(bGrid ? 1 : 0); });
    OnCommand(ID_VIEW_AXES, &COndriselView::OnViewAxes);
    OnUpdateCommand(ID_VIEW_AXES, [this](platform::CmdUI& ui) { ui.SetCheck(bAxes ? 1 : 0); });
    OnCommand(ID_VIEW_RESTORE_ZOOM, &COndriselView::OnViewRestoreZoom);
    OnCommand(ID_VIEW_REDRAW, &COndriselView::OnViewRedraw);
    OnCommand(ID_LIBRARY_ELEMENT, &COndriselView::OnLibraryElement);
    OnCommand(ID_EDIT_PROBLEM, &COndriselView::OnEditProblem);
    OnCommand(ID_LIBRARY_MATERIAL, &COndriselView::OnLibraryMaterial);
    OnCommand(ID_TOOL_RENUMBER, &COndriselView::OnToolsRenumber);
    OnCommand(ID_OPTIONS_DRAWING, &COndriselView::OnOptionsDrawing);
    OnCommand(ID_OPTIONS_COLORS, &COndriselView::OnOptionsColors);
    OnCommand(ID_OPTIONS_FONT, &COndriselView::OnOptionsFont);
    OnCommand(platform::ID_FILE_PRINT, &COndriselView::OnFilePrint);
    OnCommand(platform::ID_FILE_PRINT_PREVIEW, &COndriselView::OnFilePrintPreview);
    OnCommand(ID_FILE_EXPORT_PICTURE, &COndriselView::OnFileExportPicture);
    m_pSurface->SetPaintHandler([this](CDrawContext& dc) { OnDraw(dc); });
    RebuildPrototype();
    // The host receives functions, not the document pointer: it asks for the document at each use
    // and so follows a change of m_pDocument.
    m_pToolHost = std::make_unique<prequorl::CViewToolHost>(
        *m_pSettings, [this] { return m_pDocument; }, [this] { CancelPending(); }, this);
    m_pModes = std::make_unique<prequorl::CToolModes>(*m_pToolHost);
    m_pMouse = std::make_unique<prequorl::CViewMouse>(*this);
    m_pLoadTools = std::make_unique<prequorl::CViewLoadTools>(*this);
    // Without tracking, Qt sends move events only while a button is held, and the tools would not
    // see the pointer between clicks.
    setMouseTracking(true);
    // Each tool mode gets a command handler and an update handler. The handlers run long after
    // this loop has ended, so id is captured by value. The cursor is set after the mode command
    // because CursorFor answers for the mode then in force.
    for (int i = 0; i < prequorl::ToolModeCount(); ++i) {
        const unsigned id = prequorl::ToolModeAt(i).command;
        OnCommand(id, [this, id] {
            m_pModes->OnModeCommand(id);
            setCursor(prequorl::ToolCursor(m_pModes->CursorFor(true)));
        });
        OnUpdateCommand(id, [this](platform::CmdUI& ui) { m_pModes->OnUpdateModeCommand(ui); });
    }
}

int COndriselView::Mode() const { return m_pModes->nMode; }

// Defaulted here, where the included headers give the complete types that the std::unique_ptr
// members need in order to delete what they hold.
COndriselView::~COndriselView() = default;

// Copies the settings' colours into brushes and pens. A changed colour therefore shows after
// OnUpdate, which calls this, and not after a mere Repaint. The element brush and pen also enter
// OutlineKey, so new ones make the cached picture out of date.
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

// Hands the box and the margin to the viewport before the client area is attached. Call it after
// any change of ptBoxMin or ptBoxMax, or the drawing goes on using the former box.
void COndriselView::AttachWorldBox() {
    m_Viewport.SetWorldBox(ptBoxMin, ptBoxMax);
    m_Viewport.m_nMargin = nRulerWidth + kCaptionHeight;
    m_Viewport.AttachClient(m_pSurface.get());
    m_bAttached = true;
}

// Enough when what is drawn changes but neither the model nor the colours do. Since update() only
// schedules a paint event, several calls in a row end in one paint.
void COndriselView::Repaint() {
    m_pSurface->Invalidate();
    update();
}

// The order counts: the box is fitted first, the viewport and the ruler step take it from there,
// and the grid steps are multiples of the ruler step.
void COndriselView::OnInitialUpdate() {
    DropIndex();
    FitWorldBox();
    AttachWorldBox();
    ComputeRulerStep();
    ComputeGridSteps();
    Repaint();
}

// Sets ptBoxMin and ptBoxMax to the extent of all nodes, or to a 10 x 10 box from the origin when
// there are none, and passes the longer side to the document. The viewport does not see the new
// box until AttachWorldBox runs.
void COndriselView::FitWorldBox() {
    if (!m_pDocument || m_pDocument->m_Nodes.empty()) {
        ptBoxMax = CPoint4(10.0, 10.0, 0.0);
        ptBoxMin = CPoint4(0.0, 0.0, 0.0);
    } else {
        // The extremes start from a real node and not from 0, which would pull the origin into the
        // box of a mesh lying far from it.
        const CNode& first = *m_pDocument->m_Nodes.front();
        double xmin = first.m_dX, xmax = first.m_dX, ymin = first.m_dY, ymax = first.m_dY;
        if (const std::vector<CNode*>* read = m_pDocument->NodesAsRead()) {
            // A mesh as read: its nodes' coordinates are finite (the reader refuses others), so the
            // extremes of blocks taken on the threads are those of one walk.
            constexpr size_t kBlock = 4096;
            const size_t count = read->size();
            // Rounded up, so the last block may be short: 10000 nodes give (10000 + 4095) / 4096 =
            // 3 blocks, and the third ends at node 10000 instead of 12288.
            const int blocks = static_cast<int>((count + kBlock - 1) / kBlock);
            std::vector<std::array<double, 4>> extremes(static_cast<size_t>(blocks),
                                                        {xmin, xmax, ymin, ymax});
            // Each block writes to its own entry of extremes, so the threads need no lock; the
            // entries are merged below once all blocks are done. A single block is not worth the
            // threads.
            workers::ForEachBlock(blocks, blocks > 1, [&](int b) {
                std::array<double, 4>& e = extremes[static_cast<size_t>(b)];
                const size_t last = std::min(count, static_cast<size_t>(b + 1) * kBlock);
                for (size_t k = static_cast<size_t>(b) * kBlock; k < last; ++k) {
                    const CNode& node = *(*read)[k];
                    e = {std::min(e[0], node.m_dX), std::max(e[1], node.m_dX), std::min(e[2], node.m_dY),
                         std::max(e[3], node.m_dY)};
                }
            });
            for (const std::array<double, 4>& e : extremes) {
                xmin = std::min(xmin, e[0]);
                xmax = std::max(xmax, e[1]);
                ymin = std::min(ymin, e[2]);
                ymax = std::max(ymax, e[3]);
            }
        } else {
            for (const auto& node : m_pDocument->m_Nodes) {
                xmin = std::min(xmin, node->m_dX);
                xmax = std::max(xmax, node->m_dX);
                ymin = std::min(ymin, node->m_dY);
                ymax = std::max(ymax, node->m_dY);
            }
        }
        // A box without extent (one node, or nodes that coincide) would leave nothing to fit and
        // steps of 0: it becomes the empty document's 10 x 10 box, centred on the nodes.
        if (xmax == xmin && ymax == ymin) {
            // Both extents must be zero to get here. Nodes in a row along x keep their zero
            // height, as the longer side still yields usable steps.
            xmin -= 5.0;
            xmax += 5.0;
            ymin -= 5.0;
            ymax += 5.0;
        }
        ptBoxMax = CPoint4(xmax, ymax, 0.0);
        ptBoxMin = CPoint4(xmin, ymin, 0.0);
    }
    // The document's reference length is the longer side of the box: 40 for a mesh of 40 x 15, and
    // 10 when there are no nodes.
    if (m_pDocument)
        m_pDocument->SetReferenceLength(std::max(ptBoxMax.x - ptBoxMin.x, ptBoxMax.y - ptBoxMin.y));
}

void COndriselView::ComputeRulerStep() {
    const double L = std::max(std::fabs(ptBoxMax.x - ptBoxMin.x), std::fabs(ptBoxMax.y - ptBoxMin.y));
    // Rounds the longer side to the nearest power of ten on a logarithmic scale and takes a tenth
    // of it. For L = 25, log10 is 1.398, floor(1.898) is 1 and the step is 10^0 = 1; for L = 40,
    // floor(2.102) is 2 and the step is 10. A box without extent gives 0, which MultiplesIn
    // refuses, so nothing is drawn for it.
    dRulerStep = L > 0.0 ? std::pow(10.0, std::floor(std::log10(L) + 0.5) - 1.0) : 0.0;
}

void COndriselView::ComputeGridSteps() {
    // Needs the ruler step computed beforehand: a ruler step of 1 puts the crosses 3 apart. The
    // two steps are kept apart because the drawing options dialog can set them separately.
    dGridStepX = 3.0 * dRulerStep;
    dGridStepY = 3.0 * dRulerStep;
}

// Brings the prototype in line with the element type named in the settings. A name that is not
// found, or the type already in use, leaves the prototype alone together with the nodes entered in
// it so far.
void COndriselView::RebuildPrototype() {
    const MeshElementType* type = FindMeshElementType(m_pSettings->m_ElementType.Text());
    if (!type || type->typeCode == pPrototype->TypeCode())
        return;
    // An element half entered in the old type is given up, not left as free nodes.
    if (!pPrototype->IsEmpty())
        CancelPending();
    // Replaced after the cancelling, which still has to find the old prototype with its nodes.
    pPrototype = CreateMeshElement(type->typeCode);
}

// The full refresh after a change of the document or the settings: unlike Repaint it also gives up
// the index and the cached picture and makes the pens and brushes anew.
void COndriselView::OnUpdate() {
    DropIndex();
    MakeDrawingObjects();
    m_pSurface->Invalidate();
    update();
}

// PaintPicture and RenderImage lay the ground with this before OnDraw, which draws no background
// itself. In the window the surface holds the same colour, set in MakeDrawingObjects.
void COndriselView::OnEraseBkgnd(CDrawContext& dc) {
    dc.FillRect(m_pSurface->GetClientRect(), m_BackgroundBrush);
}

// Paints in layers, later ones over earlier ones: grid, elements, loaded and convection sides,
// nodes, construction shapes, axes. It can change the model, as pending elements and sides are
// resolved on the way. The state of dc is saved first and put back at the end, so a new early
// return in between would leave the caller's context altered.
void COndriselView::OnDraw(CDrawContext& dc) {
    if (!m_pDocument)
        return;
    COndriselDoc& doc = *m_pDocument;
    const QFont previousFont = dc.SelectFont(MakeFont(m_pSettings->m_Font));
    const int previousMode = dc.SetBkMode(TRANSPARENT);
    // Saved before DrawRulers, which narrows the clip to the area inside the strips.
    const CDrawContext::ClipState previousClip = dc.GetClip();
    // On the window the rulers come first and the clip they leave keeps the mesh off them. In
    // print there is no such clip, so they are drawn last, over whatever runs beneath them.
    if (bRuler && !m_bPrinting)
        DrawRulers(dc);
    if (bGrid)
        DrawGrid(dc);

    const DrawPen previousPen = dc.SelectPen(m_ElementPen);
    const DrawBrush previousBrush = dc.SelectBrush(m_ElementBrush);
    const COLORREF previousText = dc.SetTextColor(m_pSettings->Colour(CPreQuorlSettings::Text));
    // Elements a read left pending (a node number that names no node) try again at every paint: the
    // node index is built once for all of them. The mesh index knows which are pending (a large mesh's
    // list is not walked); it is made again when one was resolved.
    if (!m_bFullScan)
        Index();
    // Comes before anything is laid out, so that an element whose nodes are found now is drawn in
    // this same paint.
    ResolvePendingElements(doc);
    // Asked for again after the resolving, which may have dropped the index; a reference taken
    // before it could point to a deleted object.
    const CMeshIndex* index = m_bFullScan ? nullptr : &Index();
    m_bDetails = ElementsShowDetails(doc);
    m_bShowedFine = false;
    // What the paint can reach: the client area, or the part of it being repainted.
    PixelRect area = m_Viewport.m_rcClient;
    // Printing and the full scan keep the whole client area. Otherwise the area shrinks to the
    // bounding box of the clip, which may be larger than the clip region itself but never leaves
    // out a part of it.
    if (const CDrawContext::ClipState clip = dc.GetClip(); clip.on && !m_bPrinting && !m_bFullScan) {
        const QRect box = clip.region.boundingRect();
        // QRect::right() is the last pixel inside, while PixelRect ends one past it: a clip from x
        // = 10 with a width of 20 has right() = 29 and gives area.right = 30.
        area = {std::max(area.left, box.left()), std::max(area.top, box.top()),
                std::min(area.right, box.right() + 1), std::min(area.bottom, box.bottom() + 1)};
    }
    if (m_bDetails) {
        if (index) {
            // Two sieves: the index gives the elements near the area in world coordinates, then
            // MayShow maps their nodes and drops those that miss the window.
            for (const int position : ElementsReaching(*index, area))
                if (CMeshElement* element = index->Element(position); MayShow(*element))
                    element->Draw(dc, m_Viewport, doc, *m_pSettings);
        } else {
            for (const auto& element : doc.m_Elements)
                if (MayShow(*element))
                    element->Draw(dc, m_Viewport, doc, *m_pSettings);
        }
    } else {
        // The cached picture is tried first. When it declines, the outlines are drawn directly
        // through the viewport, with the index if there is one.
        m_bShowedFine = index && ShowFineOutlines(dc, doc, *index, area);
        if (!m_bShowedFine && dc.IsValid())
            DrawElementOutlines(dc.Painter(), doc, index, area, {&m_Viewport, {}, m_Viewport.m_rcClient});
    }

    dc.SelectPen(m_SidePen);
    // A side read with open links looks up its nodes and elements just before it is drawn, at a
    // point where the elements have already had their own numbers resolved.
    for (const SideList* sides : {&doc.m_LoadedSides, &doc.m_ConvectionSides}) {
        for (const auto& side : *sides) {
            if (side->m_bLinksPending)
                side->ResolveLinks(doc.m_Nodes, doc.m_Elements);
            side->Draw(&dc, m_Viewport, doc, *m_pSettings);
        }
    }

    dc.SelectPen(m_NodePen);
    dc.SelectBrush(m_NodeBrush);
    if (m_bDetails) {
        // A node whose symbols and number lie wholly off the window is not laid out at all. The
        // margin covers the widest pen and a long number, which overflows its box centred.
        const PixelRect client = m_Viewport.m_rcClient;
        // With a null context Draw paints nothing and returns the box it would cover, so the first
        // call measures and the second one paints.
        auto draw = [&](const CNode& node) {
            if (node.Draw(nullptr, m_Viewport, doc, *m_pSettings).Inflated(40, 8).Intersects(client))
                node.Draw(&dc, m_Viewport, doc, *m_pSettings);
        };
        if (index) {
            std::vector<int> near;
            double x0, y0, x1, y1;
            // NodeReach widens the area in pixels before it becomes a world window. Without it, a
            // node just outside the repainted part would be missed though its support or number
            // reaches into it.
            m_Viewport.WorldWindow(area, NodeReach(doc), x0, y0, x1, y1);
            index->NodesNear(x0, y0, x1, y1, near);
            for (const int position : near) draw(*index->Node(position));
        } else {
            for (const auto& node : doc.m_Nodes) draw(*node);
        }
    }
    // Construction shapes over the mesh, in the grid pen.
    const CPenShapeOwner shapeOwner(m_GridPen, m_pSurface->GetClientRect());
    for (const auto& shape : doc.m_AuxShapes) shape->Draw(dc, shapeOwner, m_Viewport);

    if (bAxes)
        DrawAxes(dc);
    if (bRuler && m_bPrinting)
        DrawRulers(dc);

    dc.SelectPen(previousPen);
    dc.SelectBrush(previousBrush);
    dc.SetTextColor(previousText);
    dc.SetBkMode(previousMode);
    dc.SelectFont(previousFont);
    dc.SetClip(previousClip);
}

namespace {

// Below this size on screen (the side of a square of the elements' mean area, in pixels) an
// element's number, its heat mark and the discs, supports and symbols of its nodes would cover it
// and its neighbours: the elements are then drawn as fills and outlines only.
constexpr double kDetailPixels = 10.0;

}  // namespace

// Decides from the mean area of the complete elements, so one tiny element does not take the
// details away from a coarse mesh. The index has the sums ready; without it they are added up here
// in a walk over all elements.
bool COndriselView::ElementsShowDetails(const COndriselDoc& doc) const {
    double area = 0.0;
    std::size_t count = 0;
    if (m_pIndex && !m_bFullScan && m_pIndex->Holds(doc)) {
        area = m_pIndex->CompleteArea();
        count = m_pIndex->CompleteCount();
    } else {
        for (const auto& element : doc.m_Elements) {
            if (!element->IsComplete())
                continue;
            area += OutlineArea(*element);
            ++count;
        }
    }
    const double worldPerPixel = m_Viewport.PixelsToWorld(1000) / 1000.0;
    // With no complete element, no usable scale or an area that is not finite there is no mean
    // size to judge by, and details are shown.
    if (count == 0 || !(worldPerPixel > 0.0) || !std::isfinite(area))
        return true;
    // The square root turns the mean area into the side of a square, and the division turns that
    // into pixels. An area of 4 over 100 elements gives a side of 0.2; at 0.05 world units per
    // pixel that is 4 pixels, below 10, so outlines only.
    return !(std::sqrt(area / static_cast<double>(count)) / worldPerPixel < kDetailPixels);
}

// Gives pending elements their nodes and materials by number. An element whose numbers still name
// nothing stays pending and is tried again at the next paint.
void COndriselView::ResolvePendingElements(COndriselDoc& doc) {
    std::optional<CNumberIndex<CNode>> nodeIndex;
    bool resolved = false;
    auto resolve = [&](CMeshElement& element) {
        if (!element.IsPending())
            return;
        // Built at the first pending element, so a paint without any does not pay for it. Where
        // several nodes have the same number, the last one in the list is taken.
        if (!nodeIndex)
            nodeIndex.emplace(doc.m_Nodes, CNumberIndex<CNode>::Repeat::LastWins);
        element.ResolveNumbers(*nodeIndex, doc.m_Materials);
        resolved = resolved || !element.IsPending();
    };
    // An index that holds the document knows which elements were pending when it was made (none
    // becomes pending without an edit).
    if (m_pIndex && !m_bFullScan && m_pIndex->Holds(doc)) {
        // This walks a list owned by the index, so the index must outlive the loop; that is why
        // resolve sets a flag and the dropping waits until the end.
        for (const int position : m_pIndex->PendingElements()) resolve(*m_pIndex->Element(position));
    } else {
        for (const auto& element : doc.m_Elements) resolve(*element);
    }
    // A resolved element has its nodes now: its box is known only to a new index.
    if (resolved)
        DropIndex();
}

// Makes the index on first use and again whenever it no longer holds the document. m_pDocument
// must not be null. The reference is good until the next DropIndex or rebuild, so don't keep it
// across an edit.
const CMeshIndex& COndriselView::Index() const {
    if (!m_pIndex || !m_pIndex->Holds(*m_pDocument)) {
        m_pIndex = std::make_unique<CMeshIndex>(*m_pDocument);
        // The generation is part of OutlineKey: raising it keeps a picture drawn from an earlier
        // index from being taken for this one.
        ++m_nModelGeneration;
    }
    return *m_pIndex;
}

// Call this after an edit that does more than append. The picture is cleared along with the index
// because it was drawn from the same state of the mesh.
void COndriselView::DropIndex() {
    m_pIndex.reset();
    ++m_nModelGeneration;
    m_FinePicture.Clear();
}

bool COndriselView::IndexHolds() const { return m_pIndex && m_pDocument && m_pIndex->Holds(*m_pDocument); }

void COndriselView::CatchUpIndex(bool heldBefore) {
    if (heldBefore && m_pIndex && m_pDocument) {
        // An index that was in step before the edit takes in what was appended, which spares a
        // full rebuild. If heldBefore is false the index had already missed something, and adding
        // to it would not make it complete, so it is dropped.
        m_pIndex->TakeAppended(*m_pDocument);
        // The cached picture is not cleared here, but the new generation changes its key, so it
        // will not be shown for the grown mesh.
        ++m_nModelGeneration;
    } else {
        DropIndex();
    }
}

// Returns list positions of the elements that may touch the area, possibly some that don't.
// Callers use them as they come, so their order is the drawing order.
std::vector<int> COndriselView::ElementsReaching(const CMeshIndex& index, const PixelRect& area) const {
    // An element's outline, heat mark and number lie within its nodes' box and 13 pixels of it; a
    // long number may overflow its box, which the wider margin covers. Curved sides may bulge
    // anywhere: those elements are always taken.
    constexpr int kElementReach = 64;
    std::vector<int> near;
    double x0, y0, x1, y1;
    m_Viewport.WorldWindow(area, kElementReach, x0, y0, x1, y1);
    index.ElementsNear(x0, y0, x1, y1, near);
    if (m_pSettings->On(CPreQuorlSettings::DrawCurves) && !index.CurvedElements().empty()) {
        std::vector<int> all;
        // std::set_union needs both lists in ascending order and keeps an element found in both
        // once: {2, 5} and {5, 9} give {2, 5, 9}. Drawing an element twice would be the effect of
        // plain appending.
        std::set_union(near.begin(), near.end(), index.CurvedElements().begin(), index.CurvedElements().end(),
                       std::back_inserter(all));
        near.swap(all);
    }
    return near;
}

int COndriselView::NodeReach(const COndriselDoc& doc) const {
    // The farthest a node's symbols and number reach from its pixel: those of a node that has them
    // all, where the settings show them.
    CNode probe(0.0, 0.0);
    // The probe is given every symbol and a number, then measured without painting. It sits at the
    // world origin, but only distances from its own pixel are used, so the place does not matter.
    probe.m_bPointFlux = 1;
    probe.m_bPrescribed = 1;
    probe.m_dInitialTemperature = 1.0;
    probe.m_nNumber = 1;
    const QPoint p = m_Viewport.WorldToClient(CPoint4(0.0, 0.0, 0.0));
    const PixelRect box = probe.Draw(nullptr, m_Viewport, doc, *m_pSettings);
    // The largest of the four overhangs serves for all directions. With the node at x = 100 and a
    // box from 88 to 130, the sides give 12 and 30; if top and bottom reach less, the result is 30
    // + 64 = 94. The 0 keeps the reach from turning negative.
    const int reach = std::max({p.x() - box.left, box.right - p.x(), p.y() - box.top, box.bottom - p.y(), 0});
    return reach + 64;
}

// False only when the element surely misses the window. In doubtful cases, such as an incomplete
// element or a missing node, it answers true and leaves the decision to the element's own Draw.
bool COndriselView::MayShow(const CMeshElement& element) const {
    // Curved sides may bulge beyond their nodes: those elements are always drawn.
    if (!element.IsComplete() ||
        (m_pSettings->On(CPreQuorlSettings::DrawCurves) && !element.Type().madeNodes.empty()))
        return true;
    // The box starts inside out, with left at the upper limit and right at the lower one, so the
    // first node sets all four sides. Nodes are counted from 1.
    int left = kPixelLimit, right = -kPixelLimit, top = kPixelLimit, bottom = -kPixelLimit;
    for (int k = 1; k <= element.BoundaryCount(); ++k) {
        const CNode* node = element.GetNode(k);
        if (!node)
            return true;
        const QPoint p = m_Viewport.WorldToClient(CPoint4(node->m_dX, node->m_dY, 0.0));
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    // The outline, and the heat mark (centre +- 12, 10) and the number, which lie inside the box of
    // the nodes or within 13 pixels of it.
    return PixelRect{left, top, right + 1, bottom + 1}.Inflated(13, 11).Intersects(m_Viewport.m_rcClient);
}

QPoint COndriselView::OutlineFrame::operator()(double x, double y) const {
    if (viewport)
        return viewport->WorldToClient(CPoint4(x, y, 0.0));
    // floor rounds toward the left and top on both sides of zero: -0.5 becomes -1, where a cast to
    // int would give 0 and make the pixel column at the origin twice as wide. The clamp keeps
    // far-off points within the pixel range.
    return QPoint(ClampToPixel(std::floor(map.sx * x + map.ox)),
                  ClampToPixel(std::floor(map.sy * y + map.oy)));
}

// A 64-bit FNV-1a hash of what the outline picture depends on; equal keys mean the cached picture
// can be shown again. Anything new that changes how outlines look must be mixed in here, or an old
// picture stays on screen.
std::uint64_t COndriselView::OutlineKey(const COndriselDoc& doc) const {
    std::uint64_t key = 14695981039346656037ull;
    auto mix = [&key](std::uint64_t value) {
        // Feeds the value byte by byte from the low end: i = 0 takes bits 0 to 7, i = 1 bits 8 to
        // 15. Each byte is xored in before the multiplication, so the order of the values counts
        // too.
        for (int i = 0; i < 8; ++i) {
            key ^= (value >> (8 * i)) & 0xffu;
            key *= 1099511628211ull;
        }
    };
    // The address tells apart two documents whose counts happen to agree.
    mix(reinterpret_cast<std::uintptr_t>(&doc));
    mix(doc.EditCount());
    mix(m_nModelGeneration);
    mix(doc.m_Elements.size());
    mix(doc.m_Nodes.size());
    mix(m_pSettings->On(CPreQuorlSettings::ColorMaterial) ? 1 : 0);
    mix(m_pSettings->On(CPreQuorlSettings::DrawCurves) ? 1 : 0);
    mix(m_ElementBrush.color);
    mix(static_cast<std::uint64_t>(m_ElementPen.style));
    mix(static_cast<std::uint64_t>(m_ElementPen.width));
    mix(m_ElementPen.color);
    // A material's colour may change in its dialog: every element of it changes colour.
    mix(doc.m_Materials.size());
    for (const auto& material : doc.m_Materials) {
        // The address goes in next to the colour, so that a material exchanged for another one of
        // the same colour also changes the key.
        mix(reinterpret_cast<std::uintptr_t>(material.get()));
        mix(material->GetColor());
    }
    return key;
}

// Shows the outlines from a picture of the whole mesh that is drawn once and reused while
// scrolling or repainting. Returns false when the picture does not apply, and then nothing has
// been painted and the caller must draw the outlines itself.
bool COndriselView::ShowFineOutlines(CDrawContext& dc, const COndriselDoc& doc, const CMeshIndex& index,
                                     const PixelRect& area) {
    if (m_bPrinting || m_bFullScan || !dc.IsValid())
        return false;
    QPainter& painter = dc.Painter();
    // The picture is shown onto the painter's own pixels: an image without a transformation.
    if (!banddraw::CanDrawInBands(painter))
        return false;
    // Curved sides may bulge past the box of the nodes, which the picture would cut off.
    if (m_pSettings->On(CPreQuorlSettings::DrawCurves) && !index.CurvedElements().empty())
        return false;
    const std::uint64_t key = OutlineKey(doc);
    // The layout has a key of its own, apart from the picture's. A refused layout is thereby
    // remembered as well, and the nodes are not scanned again at each paint for a mesh that cannot
    // have a picture.
    if (!m_bFineLayoutKnown || m_nFineLayoutKey != key) {
        // The box of every node the index holds: every complete element's corners are among them.
        double xmin = std::numeric_limits<double>::infinity(), xmax = -xmin, ymin = xmin, ymax = -xmin;
        const int nodes = static_cast<int>(index.NodeCount());
        constexpr int kBlock = 4096;
        const int blocks = (nodes + kBlock - 1) / kBlock;
        std::vector<std::array<double, 4>> extremes(static_cast<size_t>(blocks), {xmin, xmax, ymin, ymax});
        workers::ForEachBlock(blocks, blocks > 1, [&](int b) {
            std::array<double, 4>& e = extremes[static_cast<size_t>(b)];
            for (int k = b * kBlock; k < std::min(nodes, (b + 1) * kBlock); ++k) {
                const CNode& node = *index.Node(k);
                // A coordinate that is not a number makes the box one that the layout refuses.
                if (std::isnan(node.m_dX) || std::isnan(node.m_dY))
                    e[0] = std::numeric_limits<double>::quiet_NaN();
                // std::min returns its first argument when the comparison fails, so a NaN once put
                // into e[0] stays there to the end of the block and is found by the finite test
                // below.
                e = {std::min(e[0], node.m_dX), std::max(e[1], node.m_dX), std::min(e[2], node.m_dY),
                     std::max(e[3], node.m_dY)};
            }
        });
        bool finite = true;
        for (const std::array<double, 4>& e : extremes) {
            finite = finite && std::isfinite(e[0]) && std::isfinite(e[1]) && std::isfinite(e[2]) &&
                     std::isfinite(e[3]);
            xmin = std::min(xmin, e[0]);
            xmax = std::max(xmax, e[1]);
            ymin = std::min(ymin, e[2]);
            ymax = std::max(ymax, e[3]);
        }
        // One coordinate that is not finite anywhere in the mesh leaves the empty layout.
        m_FineLayout = finite ? finepicture::LayoutFor(xmin, ymin, xmax, ymax,
                                                       static_cast<long long>(index.CompleteCount()), true)
                              : finepicture::Layout{};
        m_nFineLayoutKey = key;
        m_bFineLayoutKnown = true;
    }
    // The scale of the current view decides whether the picture fits. At a scale that ShowsFine
    // refuses, the picture is kept but not used, ready for a return to the former zoom.
    const finepicture::LinearMap view = m_Viewport.UntruncatedMap();
    if (!finepicture::ShowsFine(m_FineLayout, view.sx))
        return false;
    const PixelRect client = m_Viewport.m_rcClient;
    if (!m_FinePicture.Holds(key, m_FineLayout)) {
        // Drawing the picture costs the whole mesh: a small part repainted draws its own elements.
        const long long areaPixels =
            static_cast<long long>(std::max(0, area.Width())) * std::max(0, area.Height());
        // The picture is drawn when at least half of the window is repainted. In a window of 1000
        // x 800, a strip of 300 x 800 gives 480000 against 800000 and is drawn directly, while
        // 1000 x 400 gives 800000 and makes the picture.
        if (2 * areaPixels < static_cast<long long>(client.Width()) * client.Height())
            return false;
        const QSize size = m_FineLayout.size;
        m_FinePicture.Draw(key, m_FineLayout, [&](QPainter& fine, const finepicture::LinearMap& map) {
            const PixelRect whole{0, 0, size.width(), size.height()};
            // The null viewport in the frame makes the mapping use the picture's own linear map
            // and makes the whole mesh be laid out, not just what is in the window.
            DrawElementOutlines(fine, doc, &index, whole, {nullptr, map, whole});
        });
        // Draw may end without a picture for this key; the caller then falls back to direct
        // drawing.
        if (!m_FinePicture.Holds(key, m_FineLayout))
            return false;
    }
    m_FinePicture.Show(painter, view, ToQRect(area));
    return true;
}

// Works in three stages: the outlines are mapped to pixels on the threads, the colours are
// numbered on the calling thread, then fills and lines are drawn, in bands where the painter
// allows it. The frame says whether the pixels are those of the window or of the cached picture,
// and area limits what is painted.
void COndriselView::DrawElementOutlines(QPainter& painter, const COndriselDoc& doc, const CMeshIndex* index,
                                        const PixelRect& area, const OutlineFrame& frame) {
    // One run of fills per colour (the element brush, or each material's colour), in the order the
    // colours first show among the elements on the window, then every outline in one call: the
    // painter is set up once per run instead of once per element.
    const bool byMaterial = m_pSettings->On(CPreQuorlSettings::ColorMaterial);
    const bool curves = m_pSettings->On(CPreQuorlSettings::DrawCurves);
    const PixelRect client = frame.client;
    auto colourOf = [&](const CMeshElement& element) {
        return byMaterial && element.GetMaterial() ? element.GetMaterial()->GetColor() : m_ElementBrush.color;
    };
    // The elements to lay out: all of them without an index; else those near the part repainted,
    // or near the whole window when several colours share it (their runs' order is the window's).
    std::vector<const CMeshElement*> elements;
    if (!index || !frame.viewport) {
        for (const auto& element : doc.m_Elements) elements.push_back(element.get());
    } else {
        const bool oneColour = !byMaterial;
        for (const int position : ElementsReaching(*index, oneColour ? area : client))
            elements.push_back(index->Element(position));
    }
    // How far a line may stray from its end pixels, one spare pixel included: a pen of width 0 or
    // 1 gives 2, a width of 3 gives 4.
    const int penReach = std::max(1, m_ElementPen.width) + 1;

    // Each element's outline pixels, block by block on the core's threads.
    struct Item {
        // run is -1 for an element that is not drawn, 0 once it is laid out, and finally the
        // number of its colour. block and start locate its points by index because the block's
        // vector may move its contents while it grows.
        int block = 0, start = 0, count = 0, run = -1;
        PixelRect box;
    };
    constexpr int kBlock = 4096;
    const int count = static_cast<int>(elements.size());
    const int blocks = (count + kBlock - 1) / kBlock;
    std::vector<Item> items(static_cast<size_t>(count));
    std::vector<std::vector<QPoint>> points(static_cast<size_t>(blocks));
    // A node is shared by up to four elements: when most of the mesh is laid out, each node is
    // mapped once by its list position, which a read element still names by its node numbers while
    // the model is as read (a mesh built otherwise would pay for a pass it never uses). The
    // position is taken only where the index lists that very node there, so an edited element
    // falls back to mapping its own nodes.
    std::vector<QPoint> nodePixels;
    // The table pays off when the elements laid out are more than one block and at least half as
    // many as the nodes: with 60000 nodes, from 30000 elements on.
    if (index && doc.NodesAsRead() && count > kBlock &&
        2 * static_cast<size_t>(count) >= index->NodeCount()) {
        const int nodes = static_cast<int>(index->NodeCount());
        nodePixels.resize(static_cast<size_t>(nodes));
        workers::ForEachBlock((nodes + kBlock - 1) / kBlock, true, [&](int b) {
            for (int k = b * kBlock; k < std::min(nodes, (b + 1) * kBlock); ++k) {
                const CNode* node = index->Node(k);
                nodePixels[static_cast<size_t>(k)] = frame(node->m_dX, node->m_dY);
            }
        });
    }
    auto pixelOf = [&](const CMeshElement& element, int n, const CNode& node) {
        // Node numbers start at 1 and list positions at 0. While the table is empty the size test
        // fails first, so index, which may be null, is not touched.
        const int position = element.PendingNodeNumber(n) - 1;
        if (position >= 0 && static_cast<size_t>(position) < nodePixels.size() &&
            index->Node(position) == &node)
            return nodePixels[static_cast<size_t>(position)];
        return frame(node.m_dX, node.m_dY);
    };
    // Blocks write to their own entry of points and to their own items, so they share nothing they
    // change. Without an index, or with a single block, the work stays on the calling thread.
    workers::ForEachBlock(blocks, index != nullptr && count > kBlock, [&](int b) {
        std::vector<QPoint> boundary;
        std::vector<QPoint>& out = points[static_cast<size_t>(b)];
        for (int k = b * kBlock; k < std::min(count, (b + 1) * kBlock); ++k) {
            const CMeshElement& element = *elements[static_cast<size_t>(k)];
            Item& item = items[static_cast<size_t>(k)];
            if (!element.IsComplete())
                continue;
            boundary.clear();
            int left = kPixelLimit, right = -kPixelLimit, top = kPixelLimit, bottom = -kPixelLimit;
            for (int n = 1; n <= element.BoundaryCount(); ++n) {
                const CNode* node = element.GetNode(n);
                if (!node)
                    break;
                const QPoint p = pixelOf(element, n, *node);
                left = std::min(left, p.x());
                right = std::max(right, p.x());
                top = std::min(top, p.y());
                bottom = std::max(bottom, p.y());
                boundary.push_back(p);
            }
            // An outline with a node missing is left out whole; its remaining points would close
            // into a false shape.
            if (static_cast<int>(boundary.size()) != element.BoundaryCount())
                continue;
            // left to bottom are pixels that the outline itself touches, whereas client.right and
            // client.bottom lie one past the window, hence the mix of < and >=.
            if (right < client.left || left >= client.right || bottom < client.top || top >= client.bottom)
                continue;
            const bool curved = curves && !element.Type().madeNodes.empty();
            item.block = b;
            item.start = static_cast<int>(out.size());
            item.box = {left, top, right, bottom};
            if (curved) {
                const std::vector<QPoint> outline = CurvedOutline(boundary);
                out.insert(out.end(), outline.begin(), outline.end());
                // The arcs may bulge past the nodes: the box of the outline drawn.
                for (const QPoint& p : outline)
                    item.box = {std::min(item.box.left, p.x()), std::min(item.box.top, p.y()),
                                std::max(item.box.right, p.x()), std::max(item.box.bottom, p.y())};
            } else {
                out.insert(out.end(), boundary.begin(), boundary.end());
            }
            item.count = static_cast<int>(out.size()) - item.start;
            // Marks the item as laid out. The colour number is given later, since the list of
            // colours is common to all blocks and its order must not depend on which thread is
            // first.
            item.run = 0;
        }
    });
    // Numbers the colours in the order of the elements: red, blue, red gives the runs 0, 1, 0 and
    // two passes of fills.
    std::vector<COLORREF> runs;
    for (int k = 0; k < count; ++k) {
        Item& item = items[static_cast<size_t>(k)];
        if (item.run < 0)
            continue;
        const COLORREF colour = colourOf(*elements[static_cast<size_t>(k)]);
        auto run = std::find(runs.begin(), runs.end(), colour);
        if (run == runs.end())
            run = runs.insert(runs.end(), colour);
        item.run = static_cast<int>(run - runs.begin());
    }

    // The fills run by run, then the outlines; band by band on the core's threads, where a fill
    // that covers no pixel and a short side drawn before are left out.
    // bandItems: the items that reach the band's rows (all of them without).
    auto draw = [&](QPainter& painter, int top, int bottom, bool shared, const std::vector<int>* bandItems) {
        // Joins the rows of the band with the area to paint. A call without bands passes the
        // widest limits of int, which leave the area as it is.
        const PixelRect reach{area.left, std::max(area.top, top), area.right, std::min(area.bottom, bottom)};
        auto reaches = [&](const Item& item) {
            return item.run >= 0 && item.box.right + penReach >= reach.left &&
                   item.box.left - penReach < reach.right && item.box.bottom + penReach >= reach.top &&
                   item.box.top - penReach < reach.bottom;
        };
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setBackgroundMode(Qt::TransparentMode);
        painter.setPen(Qt::NoPen);
        auto forEachItem = [&](auto&& visit) {
            if (bandItems)
                for (const int k : *bandItems) visit(items[static_cast<size_t>(k)]);
            else
                for (const Item& item : items) visit(item);
        };
        // All fills are painted before the first outline, so no fill can cover half of a
        // neighbour's line.
        for (int r = 0; r < static_cast<int>(runs.size()); ++r) {
            const QColor colour = ToQColor(runs[static_cast<size_t>(r)]);
            painter.setBrush(colour);
            std::optional<banddraw::CRectangleFiller> filler;
            if (shared)
                filler.emplace(painter, colour);
            forEachItem([&](const Item& item) {
                if (item.run != r || !reaches(item))
                    return;
                // The layout is finished and the vectors no longer grow, so a pointer into them
                // holds for the rest of the drawing.
                const QPoint* p = points[static_cast<size_t>(item.block)].data() + item.start;
                // The quick ways are for bands only: a flat outline has no pixels to fill and is
                // skipped, Fill takes the shapes it can handle, and the rest goes to drawPolygon.
                if (!(shared && (banddraw::IsFlat(p, item.count) || filler->Fill(p, item.count))))
                    painter.drawPolygon(p, item.count, Qt::OddEvenFill);
            });
        }
        if (m_ElementPen.style == PS_NULL)
            return;
        std::vector<QLine> edges;
        std::optional<banddraw::CShortLines> drawn;
        std::optional<banddraw::CShortLinePlotter> plotter;
        if (shared) {
            // Neighbouring elements have sides in common. FirstTime lets a side through once per
            // band, which saves drawing the inner lines of the mesh twice.
            drawn.emplace(client.right, top, bottom);
            if (m_ElementPen.width <= 1)
                plotter.emplace(painter, ToQColor(m_ElementPen.color));
        }
        forEachItem([&](const Item& item) {
            if (!reaches(item))
                return;
            const QPoint* p = points[static_cast<size_t>(item.block)].data() + item.start;
            for (int i = 0; i < item.count; ++i) {
                const QPoint& a = p[i];
                // The remainder closes the outline: with three points the sides are 0-1, 1-2 and
                // 2-0.
                const QPoint& b = p[(i + 1) % item.count];
                // Short thin sides are plotted right away; those that Plot declines are collected
                // for the single drawLines call below.
                if (plotter && plotter->Plot(a, b))
                    continue;
                if (!drawn || drawn->FirstTime(a, b))
                    edges.emplace_back(a, b);
            }
        });
        QPen pen(ToQColor(m_ElementPen.color));
        pen.setCosmetic(true);
        // A cosmetic pen of width 0 is one pixel wide in Qt whatever the painter's scale, so thin
        // outlines stay thin in print.
        pen.setWidth(m_ElementPen.width <= 1 ? 0 : m_ElementPen.width);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawLines(edges.data(), static_cast<int>(edges.size()));
    };
    if (index && banddraw::CanDrawInBands(painter)) {
        // An item that is not drawn keeps the range 0 to -1, which covers no row, so it is listed
        // for no band.
        std::vector<int> first(items.size(), 0), last(items.size(), -1);
        for (size_t k = 0; k < items.size(); ++k)
            if (items[k].run >= 0) {
                // The rows are widened by the pen's reach. A line at the edge of one band also
                // colours rows of the next, and that band has to draw its share.
                first[k] = items[k].box.top - penReach;
                last[k] = items[k].box.bottom + penReach;
            }
        const std::vector<std::vector<int>> bands =
            banddraw::ItemsOfBands(painter.device()->height(), first, last);
        banddraw::DrawInBands(painter, count, [&](QPainter& layer, int band, int top, int bottom) {
            draw(layer, top, bottom, true, &bands[static_cast<size_t>(band)]);
        });
    } else {
        // Without bands the painter gets everything in one pass, with no quick fills and no search
        // for repeated sides.
        draw(painter, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), false, nullptr);
    }
}

namespace {

// The whole multiples k of step whose world value lies in [from, to] (either order), as a range of
// k; empty for a step that is 0, not finite, or so small that there would be more than limit of
// them (ticks closer than a pixel show nothing but a smear).
bool MultiplesIn(double from, double to, double step, long long limit, long long& first, long long& last) {
    // Written as !(step > 0.0) so that a NaN is refused along with 0 and negative steps. On false,
    // first and last are left untouched.
    if (!(step > 0.0) || !std::isfinite(step) || !std::isfinite(from) || !std::isfinite(to))
        return false;
    const double lo = std::min(from, to) / step;
    const double hi = std::max(from, to) / step;
    if (!(hi - lo <= static_cast<double>(limit)))
        return false;
    // One multiple is added at each end against rounding in the division, so callers must still
    // drop what falls outside. From 2.3 to 7.9 with a step of 1 the range is 1 to 9.
    first = static_cast<long long>(std::floor(lo)) - 1;
    last = static_cast<long long>(std::ceil(hi)) + 1;
    return true;
}

std::string LabelOf(double value) {
    char text[64];
    // %g keeps six significant digits, which hides the rounding of k * step: three times 0.1 reads
    // 0.3 and not 0.30000000000000004.
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

// Draws the four strips first and the ticks over them, then, on the window, leaves the clip set to
// the inner area for the rest of the paint. Pen, font, colours and alignment are put back, but the
// clip is left for OnDraw to restore.
void COndriselView::DrawRulers(CDrawContext& dc) {
    const PixelRect client = m_pSurface->GetClientRect();
    const int w = client.Width(), h = client.Height(), T = nRulerWidth;
    const COLORREF previousText =
        dc.SetTextColor(FromQColor(QApplication::palette().color(QPalette::ButtonText)));
    const unsigned previousAlign = dc.SetTextAlign(TA_BOTTOM);
    const QFont previousFont = dc.SelectFont(MakeFont(m_RulerFont));
    const DrawPen previousPen = dc.GetPen();

    // The strips, raised: light on their upper and left edges, dark on their lower and right ones.
    const PixelRect strips[] = {{0, 0, w, T}, {0, h - T, w, h}, {0, T, T, h - T}, {w - T, T, w, h - T}};
    // The top and bottom strips run over the full width and the side strips fit between them, so
    // the corners are painted once.
    for (const PixelRect& r : strips) {
        dc.FillRect(r, m_RulerBrush);
        dc.SelectPen(m_RulerHighlightPen);
        dc.MoveTo(r.left, r.bottom - 1);
        dc.LineTo(r.left, r.top);
        dc.LineTo(r.right - 1, r.top);
        // Changing the pen keeps the current position at the upper right corner, and the dark
        // edges go on from there without a MoveTo.
        dc.SelectPen(m_RulerShadowPen);
        dc.LineTo(r.right - 1, r.bottom - 1);
        dc.LineTo(r.left, r.bottom - 1);
    }
    // A tick: a light line with a dark one a pixel before it.
    const auto tick = [&](int x0, int y0, int x1, int y1, bool vertical) {
        dc.SelectPen(m_RulerShadowPen);
        dc.MoveTo(vertical ? x0 - 1 : x0, vertical ? y0 : y0 - 1);
        dc.LineTo(vertical ? x1 - 1 : x1, vertical ? y1 : y1 - 1);
        dc.SelectPen(m_RulerHighlightPen);
        dc.MoveTo(x0, y0);
        dc.LineTo(x1, y1);
    };
    m_nVisitedTicks = 0;
    long long first = 0, last = -1;
    // The limit is the width in pixels: with more multiples than that, the ticks are left out
    // altogether and the strips stay bare.
    if (MultiplesIn(m_Viewport.ClientToWorld(T, 0).x, m_Viewport.ClientToWorld(w - T, 0).x, dRulerStep, w,
                    first, last)) {
        for (long long k = first; k <= last; ++k) {
            // Computed from k each time instead of adding the step up, so the error does not grow
            // along the ruler.
            const double x = static_cast<double>(k) * dRulerStep;
            const int px = m_Viewport.WorldToClient(CPoint4(x, 0.0, 0.0)).x();
            // Drops ticks over the corners as well as the extra multiples that MultiplesIn adds.
            if (px < T || px > w - T)
                continue;
            ++m_nVisitedTicks;
            // Every tenth multiple gets a tick across the whole strip and a label; the others get
            // half a strip. With a step of 1 the labels read 0, 10, 20, and negative multiples
            // such as -10 count too.
            if (k % 10 == 0) {
                tick(px, 0, px, T, true);
                tick(px, h - T, px, h, true);
                dc.TextOut(px + 1, h - 1, LabelOf(x));
            } else {
                tick(px, T / 2, px, T, true);
                tick(px, h - T, px, h - T + T / 2, true);
            }
        }
    }
    first = 0, last = -1;
    // World y and pixel y may run in opposite directions; MultiplesIn takes its two ends in either
    // order.
    if (MultiplesIn(m_Viewport.ClientToWorld(0, T).y, m_Viewport.ClientToWorld(0, h - T).y, dRulerStep, h,
                    first, last)) {
        for (long long k = first; k <= last; ++k) {
            const double y = static_cast<double>(k) * dRulerStep;
            const int py = m_Viewport.WorldToClient(CPoint4(0.0, y, 0.0)).y();
            if (py < T || py > h - T)
                continue;
            ++m_nVisitedTicks;
            if (k % 10 == 0) {
                tick(0, py, T, py, false);
                tick(w - T, py, w, py, false);
                dc.TextOut(0, py - 2, LabelOf(y));
            } else {
                tick(T / 2, py, T, py, false);
                tick(w - T, py, w - T + T / 2, py, false);
            }
        }
    }
    // Comes after the strips and labels, which this clip would cut away.
    if (!m_bPrinting)
        dc.IntersectClipRect({T, T, w - T, h - T});
    dc.SelectPen(previousPen);
    dc.SelectFont(previousFont);
    dc.SetTextAlign(previousAlign);
    dc.SetTextColor(previousText);
}

void COndriselView::DrawGrid(CDrawContext& dc) {
    const PixelRect client = m_pSurface->GetClientRect();
    // Without rulers the inset is 0 and the crosses reach the edges of the window.
    const int w = client.Width(), h = client.Height(), T = bRuler ? nRulerWidth : 0;
    constexpr int kHalf = 5;
    m_nVisitedCrosses = 0;
    long long i0 = 0, i1 = -1, j0 = 0, j1 = -1;
    const CPoint4 topLeft = m_Viewport.ClientToWorld(T, T);
    const CPoint4 bottomRight = m_Viewport.ClientToWorld(w - T, h - T);
    // Both directions must have a usable range. A step of 0 or one finer than a pixel in either of
    // them means no grid at all.
    if (!MultiplesIn(topLeft.x, bottomRight.x, dGridStepX, w, i0, i1) ||
        !MultiplesIn(topLeft.y, bottomRight.y, dGridStepY, h, j0, j1))
        return;
    const DrawPen previousPen = dc.SelectPen(m_GridPen);
    for (long long i = i0; i <= i1; ++i) {
        for (long long j = j0; j <= j1; ++j) {
            const QPoint p = m_Viewport.WorldToClient(
                CPoint4(static_cast<double>(i) * dGridStepX, static_cast<double>(j) * dGridStepY, 0.0));
            // Tested in pixels after the mapping, so the extra multiples are dropped and no cross
            // is centred under a ruler.
            if (p.x() < T || p.x() > w - T || p.y() < T || p.y() > h - T)
                continue;
            ++m_nVisitedCrosses;
            dc.MoveTo(p.x() - kHalf, p.y());
            dc.LineTo(p.x() + kHalf, p.y());
            dc.MoveTo(p.x(), p.y() - kHalf);
            dc.LineTo(p.x(), p.y() + kHalf);
        }
    }
    dc.SelectPen(previousPen);
}

// The two arrows start at the pixel of the world origin and have a fixed size in pixels, so they
// do not grow with the zoom. The vertical one goes to smaller pixel values, which is upward on the
// screen.
void COndriselView::DrawAxes(CDrawContext& dc) {
    const QPoint o = m_Viewport.WorldToClient(CPoint4(0.0, 0.0, 0.0));
    const int X = o.x(), Y = o.y();
    const QPoint xArrow[] = {{X, Y},           {X + 25, Y},      {X + 25, Y + 5}, {X + 35, Y - 5},
                             {X + 25, Y - 15}, {X + 25, Y - 10}, {X, Y - 10},     {X, Y}};
    const QPoint yArrow[] = {{X, Y},           {X, Y - 25},      {X - 5, Y - 25}, {X + 5, Y - 35},
                             {X + 15, Y - 25}, {X + 10, Y - 25}, {X + 10, Y},     {X, Y}};
    const DrawPen previousPen = dc.SelectPen(m_AxesPen);
    // Eight points for seven corners: the last repeats the first, since Polyline does not close
    // the shape by itself.
    dc.Polyline(xArrow, 8);
    dc.Polyline(yArrow, 8);
    dc.SelectPen(previousPen);
}

void COndriselView::OnPrint(CDrawContext& dc, const PixelRect& page) {
    const PixelRect client = m_pSurface->GetClientRect();
    // OnDraw goes on working in client pixels, and this mapping scales them to the page. The page
    // therefore shows what the window's client area spans, not the whole mesh when the view is
    // zoomed in.
    dc.SetIsotropicMapping(client.Width(), client.Height(), page.Width(), page.Height());
    m_bPrinting = true;
    // The flag must be on during this call alone; left on, the window would be painted without its
    // clip and the cached picture.
    OnDraw(dc);
    m_bPrinting = false;
}

// --- Commands ----------------------------------------------------------------------------------------

void COndriselView::OnViewRuler() {
    bRuler = !bRuler;
    // The strips and the grid's inset follow the width at once. The viewport keeps its margin
    // until AttachWorldBox or OnViewRestoreZoom sets it again, so switching the ruler does not
    // shift the mesh.
    nRulerWidth = bRuler ? kCaptionHeight : 0;
    Repaint();
}

void COndriselView::OnViewGrid() {
    bGrid = !bGrid;
    Repaint();
}

void COndriselView::OnViewAxes() {
    bAxes = !bAxes;
    Repaint();
}

void COndriselView::OnViewRestoreZoom() {
    CancelPending();
    PixelRect R = m_pSurface->GetClientRect();
    constexpr int kLeast = 150;
    // A very small window is treated as at least 150 pixels each way, which leaves room for the
    // mesh between the margins: 400 x 90 is fitted as 400 x 150.
    if (R.Height() < kLeast)
        R = {0, 0, R.Width(), kLeast};
    if (R.Width() < kLeast)
        R = {0, 0, kLeast, R.Height()};
    m_Viewport.m_nMargin = nRulerWidth + kCaptionHeight;
    m_Viewport.RestoreBox(R.left, R.top, R.right, R.bottom);
    Repaint();
}

void COndriselView::OnViewRedraw() {
    // Fits the box to the nodes as they are now. The ruler and grid steps are left alone, unlike
    // in OnInitialUpdate, so steps chosen in the options dialog survive.
    DropIndex();
    FitWorldBox();
    AttachWorldBox();
    Repaint();
}

// The main frame does the choosing; the prototype is rebuilt here only when it reports a new
// choice.
void COndriselView::OnLibraryElement() {
    COndriselApp* app = COndriselApp::Get();
    if (app && app->MainFrame() && app->MainFrame()->OnLibraryElement())
        RebuildPrototype();
}

// Works on copies held by the dialog, so a cancelled dialog changes neither the box, nor the
// steps, nor the switches.
void COndriselView::OnOptionsDrawing() {
    using S = CPreQuorlSettings;
    CPreQuorlSettings& settings = *m_pSettings;
    CDrawOptionsDlg dialog(this);
    dialog.m_dMaxX = ptBoxMax.x;
    dialog.m_dMaxY = ptBoxMax.y;
    dialog.m_dMinX = ptBoxMin.x;
    dialog.m_dMinY = ptBoxMin.y;
    dialog.m_dGridStepX = dGridStepX;
    dialog.m_dGridStepY = dGridStepY;
    // The dialog's switch members and the settings' switches, paired once for both ways.
    const std::pair<int CDrawOptionsDlg::*, int> kSwitches[] = {
        {&CDrawOptionsDlg::NodeNumbers, S::NodeNumbers},
        {&CDrawOptionsDlg::WeightLoad, S::WeightLoadSwitch},
        {&CDrawOptionsDlg::ElementsNumbers, S::ElementsNumbers},
        {&CDrawOptionsDlg::Boundary, S::Boundary},
        {&CDrawOptionsDlg::PunctualLoad, S::PunctualLoadSwitch},
        {&CDrawOptionsDlg::SideLoad, S::SideLoad},
        {&CDrawOptionsDlg::Nodes, S::Nodes},
        {&CDrawOptionsDlg::ColorMaterial, S::ColorMaterial},
        {&CDrawOptionsDlg::DrawCurves, S::DrawCurves}};
    // Pointers to members let the same table fill the dialog here and read it back after OK. A new
    // switch needs one more row and cannot be forgotten in one direction.
    for (const auto& [member, index] : kSwitches)
        dialog.*member = settings.m_Switches[static_cast<size_t>(index)];
    if (dialog.DoModal() != platform::IDOK)
        return;
    ptBoxMax = CPoint4(dialog.m_dMaxX, dialog.m_dMaxY, 0.0);
    ptBoxMin = CPoint4(dialog.m_dMinX, dialog.m_dMinY, 0.0);
    dGridStepX = dialog.m_dGridStepX;
    dGridStepY = dialog.m_dGridStepY;
    for (const auto& [member, index] : kSwitches)
        settings.m_Switches[static_cast<size_t>(index)] = dialog.*member;
    // The box may have been typed anew, and the viewport has to take it before the repaint.
    AttachWorldBox();
    Repaint();
}

void COndriselView::OnOptionsColors() {
    CColorsDlg dialog(*m_pSettings, this);
    if (dialog.DoModal() != platform::IDOK)
        return;
    // The pens and brushes hold copies of the colours, so a full update is needed and not just a
    // repaint. Without an application object the view updates itself.
    if (COndriselApp* app = COndriselApp::Get())
        app->UpdateAllDocumentViews();
    else
        OnUpdate();
}

void COndriselView::OnOptionsFont() {
    // Qt's font dialog offers no colour: the colour chooser follows it, on the text colour. A
    // cancelled colour keeps the text colour; the font chosen is taken all the same.
    FontDescription font = m_pSettings->m_Font;
    // font is a copy, so leaving the dialog by Cancel keeps the settings as they were.
    if (!platform::Dialogs().ChooseFont(this, font))
        return;
    COLORREF colour = m_pSettings->Colour(CPreQuorlSettings::Text);
    if (platform::Dialogs().ChooseColour(this, colour, colour))
        m_pSettings->m_Colours[CPreQuorlSettings::Text] = colour;
    if (COndriselApp* app = COndriselApp::Get()) {
        // The font goes through the application object when there is one; otherwise it is written
        // to the settings directly. Either way the update comes after it.
        app->SetFont(font);
        app->UpdateAllDocumentViews();
    } else {
        m_pSettings->m_Font = font;
        OnUpdate();
    }
}

// Printing, preview and PrintTo share this painter and so give the same page. It captures the
// view, which must stay alive for as long as the returned function may be called.
platform::PagePainter COndriselView::PagePainter() {
    return [this](QPainter& painter, const QRect& page) {
        CDrawContext dc(painter);
        OnPrint(dc, PixelRect{0, 0, page.width(), page.height()});
    };
}

void COndriselView::PrintTo(QPrinter& printer) { platform::PrintService::PrintTo(printer, PagePainter()); }

void COndriselView::OnFilePrint() { platform::Printing().Print(this, PagePainter()); }

void COndriselView::OnFilePrintPreview() { platform::Printing().Preview(this, PagePainter()); }

// Paints in client pixels without a mapping of its own; any scale has to be on the painter
// already. white replaces the background colour alone, the mesh keeps its colours.
void COndriselView::PaintPicture(QPainter& painter, bool white) {
    CDrawContext dc(painter);
    if (white)
        dc.FillRect(m_pSurface->GetClientRect(), DrawBrush::Solid(RGB(255, 255, 255)));
    else
        OnEraseBkgnd(dc);
    // Treated as printing because the target is not the window: the whole client area is drawn,
    // without the rulers' clip and without the cached screen picture.
    m_bPrinting = true;
    OnDraw(dc);
    m_bPrinting = false;
}

namespace {
constexpr unsigned kExportTitle = 180;
constexpr unsigned kPictureTypes = 181;
constexpr unsigned kCreated = 182;
constexpr unsigned kNotWritten = 183;

std::string WithName(unsigned id, const std::string& name) {
    std::string text = platform::LoadString(id);
    // A plain replacement, not a printf call, so a percent sign in the file name stays as it is. A
    // text without %s is returned unchanged.
    if (const auto at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, name);
    return text;
}
}  // namespace

// Writes the client area to path in the chosen format. On failure it returns false and puts a
// message for the user in error; on success error is not touched.
bool COndriselView::ExportPicture(const std::string& path, platform::PictureFormat kind, QSize pngPixels,
                                  bool white, std::string& error) {
    const PixelRect client = m_pSurface->GetClientRect();
    platform::PictureRequest request;
    request.kind = kind;
    request.area = QSize(client.Width(), client.Height());
    request.pngPixels = pngPixels;
    int code = 0;
    if (platform::WritePicture(
            path, request, [&](QPainter& painter) { PaintPicture(painter, white); }, code))
        return true;
    error = WithName(kNotWritten, path);
    // code stays 0 when the failure came without a system error, and then the message has no
    // second line.
    if (code != 0) {
        // Appended in two steps: g++ 12 at -O3 takes "\n" + text for an overflowing copy.
        error += '\n';
        error += platform::SystemErrorText(code);
    }
    return false;
}

void COndriselView::OnFileExportPicture() {
    if (!m_pDocument)
        return;
    const std::string project = m_pDocument->GetPathName();
    // A saved project offers its own name with the picture's extension, so mesh.dat would offer
    // mesh.png. A document without a path offers no name.
    const std::string offered =
        project.empty() ? std::string() : std::filesystem::path(project).replace_extension(".png").string();
    std::string path;
    if (!platform::Dialogs().SaveFileTitled(window(), platform::LoadString(kExportTitle), offered,
                                            platform::LoadString(kPictureTypes), path))
        return;
    // PNG is the starting value, which the extension of the chosen name can change. The options
    // dialog comes after this because its questions depend on the format.
    platform::PictureFormat kind = platform::PictureFormat::Png;
    platform::PictureFormatOfName(path, kind);
    const PixelRect client = m_pSurface->GetClientRect();
    platform::PictureOptions options;
    options.pixels = platform::PngSize({kind, QSize(client.Width(), client.Height()), QSize()});
    if (!platform::AskPictureOptions(window(), kind, options))
        return;
    std::string error;
    if (ExportPicture(path, kind, options.pixels, options.white, error))
        platform::ShowMessageBox(WithName(kCreated, path), platform::MB_OK | platform::MB_ICONINFORMATION);
    else
        platform::ShowMessageBox(error, platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

// The view as the window shows it: m_bPrinting stays off, so the rulers are drawn first and clip
// the mesh.
QImage COndriselView::RenderImage() {
    const PixelRect client = m_pSurface->GetClientRect();
    // A QImage without width or height is null and cannot be painted on, so a collapsed window
    // still gives one pixel.
    QImage image(std::max(1, client.Width()), std::max(1, client.Height()), QImage::Format_RGB32);
    CDrawContext dc(image);
    OnEraseBkgnd(dc);
    OnDraw(dc);
    return image;
}

void COndriselView::paintEvent(QPaintEvent* event) { m_pSurface->OnPaint(event); }

void COndriselView::resizeEvent(QResizeEvent* event) {
    // Until AttachWorldBox has run there is no world box to fit, and a resize during start-up does
    // nothing more than this.
    QWidget::resizeEvent(event);
    // The client area changed: the same world box is fitted into it.
    if (m_bAttached)
        m_Viewport.AttachClient(m_pSurface.get());
}

void COndriselView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_pMouse->OnLButtonDown(event->position().toPoint());
    if (event->button() == Qt::RightButton)
        m_pMouse->OnRButtonDown(event->position().toPoint());
}

void COndriselView::keyPressEvent(QKeyEvent* event) {
    // Escape gives up the element being entered.
    if (event->key() == Qt::Key_Escape) {
        // The accepted event ends here; other keys go on to QWidget, which lets a parent widget
        // have them.
        CancelPending();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void COndriselView::mouseMoveEvent(QMouseEvent* event) { m_pMouse->OnMouseMove(event->position().toPoint()); }

void COndriselView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_pMouse->OnLButtonUp(event->position().toPoint());
}

// --- Problem data and materials ---------------------------------------------------------------------

void COndriselView::OnEditProblem() {
    if (!m_pDocument)
        return;
    // A reference to the document's own data: the assignments below change the document directly,
    // and none of them runs unless the dialog ends with OK.
    CProblema& problem = m_pDocument->m_Problem;
    CProblemDataDlg dialog(problem, this);
    dialog.m_bInitialLock = m_pDocument->HasInitialTemperatures() ? 1 : 0;
    if (dialog.DoModal() != platform::IDOK)
        return;
    // Kept before it is overwritten, since a change of this value is what calls for a repaint at
    // the end.
    const int previousGeneration = problem.m_bHeatGeneration;
    problem.m_Title = dialog.m_strTitle;
    problem.SetType(dialog.m_nType);
    problem.m_bHeatGeneration = dialog.m_bHeatGeneration;
    problem.m_dAlpha = dialog.m_dAlpha;
    problem.m_dTimeIncrement = dialog.m_dTimeIncrement;
    problem.m_nTimeSteps = dialog.m_nTimeSteps;
    problem.m_dInitialTemperature = dialog.m_dInitialTemperature;
    // A problem just made steady cannot stay in the initial temperature tool, so the mode goes
    // back to none and the cursor with it. This has to follow SetType, on which IsSteady depends.
    if (problem.IsSteady() && m_pModes->nMode == prequorl::kModeInitialTemp) {
        m_pModes->nMode = prequorl::kModeNone;
        setCursor(prequorl::ToolCursor(m_pModes->CursorFor(true)));
    }
    // Set on every OK, even if the values are the same as before.
    m_pDocument->SetModifiedFlag(true);
    if (problem.m_bHeatGeneration != previousGeneration)
        Repaint();
}

void COndriselView::OnLibraryMaterial() {
    if (!m_pDocument)
        return;
    // The document counts materials from 1 and the dialog from 0: material 3 opens as 2 and comes
    // back as 2 + 1 = 3.
    CMaterialLibDlg dialog(this, *m_pDocument, m_pDocument->GetCurrentMaterial() - 1);
    if (dialog.DoModal() == platform::IDOK)
        m_pDocument->SetCurrentMaterial(dialog.m_nCurrent + 1);
    else
        // Names and positions may have changed even so: the edit bar's list shows them as they are.
        m_pDocument->SetCurrentMaterial(m_pDocument->GetCurrentMaterial());
}

void COndriselView::OnActivateView(bool activate) {
    // Setting the current material to itself looks idle but refreshes the edit bar's list, which
    // may still show another state when the view becomes active.
    if (activate && m_pDocument)
        m_pDocument->SetCurrentMaterial(m_pDocument->GetCurrentMaterial());
}
