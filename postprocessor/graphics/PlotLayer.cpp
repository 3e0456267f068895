#include "postprocessor/graphics/PlotLayer.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/TaggedString.h"
#include "core/draw/FinePicture.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "postprocessor/graphics/BusyCursor.h"
#include "postprocessor/graphics/Graf.h"
#include "postprocessor/graphics/MswinDevice.h"
#include "postprocessor/menus/ScreenBox.h"
#include "postprocessor/model/ViewerModel.h"
#include "vogl/Vogl.h"

bool doubleBuffering = true;
int isoColourCount = 228;
int isoLineCount = 50;
float isoIntervalWidth = 0;

namespace {

constexpr int kBoundarySlot = 0;
constexpr int kMeshSlot = 1;
constexpr int kResultSlot = 3;
constexpr int kGaussSlot = 5;
constexpr int kNodeLabelSlot = 8;
constexpr int kElementLabelSlot = 9;
constexpr int kGaussLabelSlot = 10;

// Palette indices of the layer's drawing.
constexpr int kBlack = 0;
constexpr int kRed = 1;
constexpr int kBlue = 4;
constexpr int kDarkGreen = 10;
constexpr int kPurple = 13;
constexpr int kBackground = 16;

PlotLayerHooks hooks;
bool barPickPending = false;
int barPick = 0;

// The deformation state, one per process.
std::vector<float> savedCoordinates;  // empty: none
int overlayObject = 0;
bool overlayShown = false;
bool deformedShown = false;

// Reads an integer as "%d" does: leading blanks, a sign and digits; false when none are there.
bool ReadInteger(const std::string& text, int& value) {
    char* end = nullptr;
    const long read = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str())
        return false;
    value = static_cast<int>(std::clamp<long>(read, -2147483647L - 1, 2147483647L));
    return true;
}

bool ReadFloat(const std::string& text, float& value) {
    char* end = nullptr;
    const float read = std::strtof(text.c_str(), &end);
    if (end == text.c_str())
        return false;
    value = read;
    return true;
}

std::string Text(unsigned id) { return platform::LoadString(id); }

void ShowTwoTexts(unsigned first, unsigned second) {
    platform::ShowMessageBox(Text(first) + " " + Text(second),
                             platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

void StatusText(const std::string& text) {
    if (hooks.statusText)
        hooks.statusText(text);
}

int BaseObject() {
    const ViewerModel* m = theModel;
    if (!m || (m->baseDrawing != kBoundarySlot && m->baseDrawing != kMeshSlot))
        return 0;
    return m->displayObjects[m->baseDrawing];
}

void RedrawBase() { RedrawScene(kBlack, BaseObject()); }

bool InWindow(const ViewerModel& m, float x, float y) {
    return x >= m.window[0] && x <= m.window[2] && y >= m.window[1] && y <= m.window[3];
}

void LabelAt(float x, float y, int number) {
    cmov2(x, y);
    charstr(std::to_string(number).c_str());
}

const float* Point(const ViewerModel& m, int p) { return &m.points[static_cast<std::size_t>(2 * p)]; }

// The slot's id, taken the first time; an existing object is emptied and keeps its id.
int TakeSlot(int slot) {
    int& id = theModel->displayObjects[slot];
    if (id == 0)
        id = genobj();
    else
        delobj(id);
    return id;
}

void ClearBuiltLabels(ViewerModel& m) {
    m.nodeLabelsBuilt = 0;
    m.elementLabelsBuilt = 0;
    m.gaussLabelsBuilt = 0;
}

void ClearLabelFlags(ViewerModel& m) {
    m.nodeLabelsBuilt = 0;
    m.elementLabelsBuilt = 0;
    m.gaussLabelsBuilt = 0;
    m.gaussBuilt = 0;
}

// ShowBoundary and ShowMesh differ only in their slot, flag and side count.
int ShowBase(int base) {
    ViewerModel* m = theModel;
    if (!m)
        return MENU_BACK;
    std::uint8_t& built = base == kBoundarySlot ? m->boundaryBuilt : m->meshBuilt;
    if (m->baseDrawing != base && !built)
        BuildEdgeObject(base, base == kBoundarySlot ? m->boundaryEdgeCount : m->edgeCount);
    built = 1;
    m->baseDrawing = static_cast<std::uint8_t>(base);
    m->gaussShown = 0;
    RedrawScene(0, m->displayObjects[base]);
    ClearLabelFlags(*m);
    return MENU_BACK;
}

// --- The element layers of a sub-pixel scene ---------------------------------------------------
//
// Where the scene's elements are smaller than a pixel, a layer drawn element by element costs every
// element on every redraw, although most of them light no pixel of their own. Such a layer is shown
// from a picture drawn once. A layer qualifies when the device draws it whole through its run entry
// (only colours, lines and polygons). Where the elements are also smaller than the fine picture's
// (core/draw/FinePicture.h) pixels, its picture is a fine one in world units, kept across zooms and
// sizes of the view, which shows the layer by sampling: filled areas (a pixel takes the colour under
// its centre) and every side of the mesh, each at most a fine pixel long (so that they light the
// whole mesh in the picture as on the screen). Otherwise (isolines, arrows and the outline are thin
// lines across many elements, which a coarser view's samples could miss) its picture holds the
// view's own pixels: it shows the layer as drawn, while the view's map and the layer stay as they
// were. Views whose elements are a pixel or larger draw every layer directly.

// What a layer's picture was drawn from; a new picture is drawn whenever any of it changes.
struct FineInputs {
    int object = 0;
    std::uint64_t revision = 0;
    int startColour = 0;
    std::array<COLORREF, 256> table{};
    bool operator==(const FineInputs&) const = default;
};

struct FineLayer {
    CFinePicture picture;
    FineInputs inputs;
    std::uint64_t generation = 0;
};

// The result plot, the undeformed overlay and the base drawing, in the scene's order.
FineLayer fineLayers[3];
FinePictureCounts fineCounts;

// The objects recorded as every side of the mesh, by id, with their revision then.
std::vector<std::pair<int, std::uint64_t>> everySideObjects;

void MarkEverySide(int id, bool every) {
    std::erase_if(everySideObjects, [id](const auto& entry) { return entry.first == id; });
    if (every)
        everySideObjects.emplace_back(id, VoglSummarizeObject(id).revision);
}

bool HoldsEverySide(int id) {
    const std::uint64_t revision = VoglSummarizeObject(id).revision;
    return std::any_of(everySideObjects.begin(), everySideObjects.end(),
                       [&](const auto& entry) { return entry.first == id && entry.second == revision; });
}

// Shows object `id` from its fine picture, drawing that first when it is not up to date, and leaves
// the kit's colour as a replay of the object would; false (nothing done) when the object does not
// qualify or the view is fine enough to draw it directly.
bool ShowFromFinePicture(FineLayer& layer, int id) {
    const ViewerModel* m = theModel;
    if (!m || m->elementCount <= 0)
        return false;
    const VoglReplayState state = VoglCurrentReplayState();
    const VoglDeviceRecord& device = VoglCurrentDevice();
    if (state.polyMode != PYM_FILL || state.ax <= 0 || state.ay <= 0 || device.sizeX <= 0 ||
        device.sizeY <= 0)
        return false;
    const VoglObjectSummary summary = VoglSummarizeObject(id);
    if (!summary.runsOnly || !summary.hasVertices)
        return false;
    const double viewScale = std::max(state.ax, state.ay);
    const float* box = summary.box;
    finepicture::Layout layout =
        finepicture::LayoutFor(box[0], box[1], box[2], box[3], m->elementCount, true);
    if (!finepicture::ShowsFine(layout, viewScale))
        return false;
    // The device's pixel (i, j) (y down) holds the points this maps into [i, i + 1) x [j, j + 1).
    const finepicture::LinearMap view{state.ax, state.bx, -state.ay, (device.sizeY - 1) - state.by};
    // The fine pictures hold about 0.7 pixels per element, where the sides of a mesh light each of
    // their pixels (each holds a node), as they light each pixel of the view, which draws them
    // itself above that scale. Every layer takes the same scale, so that the sides cover the edges
    // of the areas under them in the pictures as on the screen. Lines of other layers and views
    // between that scale and a pixel per element get a picture of the view's own pixels, which
    // shows them as drawn.
    layout = finepicture::LayoutFor(box[0], box[1], box[2], box[3], std::max(m->elementCount / 2, 1), true);
    if (!finepicture::ShowsFine(layout, viewScale) ||
        (summary.hasLines && (!HoldsEverySide(id) || summary.longestSegment * layout.scale > 1.0))) {
        layout.size = QSize(device.sizeX, device.sizeY);
        layout.map = view;
        layout.scale = viewScale;
    }
    FineInputs inputs{id, summary.revision, state.colour, MswinGetColorTable()};
    if (!(inputs == layer.inputs)) {
        layer.inputs = inputs;
        ++layer.generation;
    }
    if (!layer.picture.Holds(layer.generation, layout)) {
        // The device's point (the kit's a * world + b) onto the picture's: its column is the
        // picture's x (map.sx * world + map.ox) and its row from the top the picture's y; the
        // view's own map leaves it as it is.
        const finepicture::LinearMap& map = layout.map;
        const bool own = layout.size == QSize(device.sizeX, device.sizeY) && map.sx == view.sx &&
                         map.ox == view.ox && map.sy == view.sy && map.oy == view.oy;
        const double sx = own ? 1.0 : map.sx / state.ax, ox = own ? 0.0 : map.ox - sx * state.bx;
        const double sy = own ? 1.0 : -map.sy / state.ay;
        const double oy = own ? 0.0 : (layout.size.height() - 1) - map.oy - sy * state.by;
        layer.picture.Draw(layer.generation, layout, [&](QPainter& painter, const finepicture::LinearMap&) {
            MswinDrawOnto(*static_cast<QImage*>(painter.device()), sx, ox, sy, oy, [id] {
                pushattributes();
                callobj(id);
                popattributes();
            });
        });
        ++fineCounts.drawn;
    }
    // A picture too large to hold is drawn element by element.
    if (!layer.picture.Holds(layer.generation, layout))
        return false;
    ++fineCounts.shown;
    MswinShowFinePicture(layer.picture, view);
    if (summary.lastColour >= 0)
        color(summary.lastColour);
    return true;
}

// Draws a layer of the scene: from its fine picture where that shows it, else directly.
void DrawLayer(FineLayer& layer, bool fine, int id) {
    if (!fine || !ShowFromFinePicture(layer, id))
        callobj(id);
}

}  // namespace

void ReleaseFinePictures() {
    for (FineLayer& layer : fineLayers) {
        layer.picture.Clear();
        layer.inputs = {};
    }
}

FinePictureCounts FinePictureCountsForTest() { return fineCounts; }

void PushSceneState() {
    pushattributes();
    pushmatrix();
    pushviewport();
    // What the scene draws stays inside its viewport: on the screen that is the view's whole bitmap,
    // on the page a fitted part of it, with the page's own band beside it.
    Screencoord left = 0, right = 0, bottom = 0, top = 0;
    getviewport(&left, &right, &bottom, &top);
    scrmask(left, right, bottom, top);
    if (!theGraf || !theModel)
        return;
    theGraf->SaveWindow();
    theGraf->SaveViewport();
    theGraf->SetSubViewport(0, 1, 0, 1);
    const float* w = theModel->window;
    theGraf->SetWindowFitted(w[0], w[2], w[1], w[3], -100, 100);
}

void PopSceneState() {
    if (theGraf && theModel) {
        theGraf->RestoreViewport();
        theGraf->RestoreWindow();
    }
    popviewport();
    popmatrix();
    popattributes();
}

void RedrawScene(int colour, int base) {
    if (base == 0 || !theModel)
        return;
    ViewerModel& m = *theModel;
    if (doubleBuffering) {
        BeginBusyCursor();
        frontbuffer(0);
        backbuffer(1);
    }
    if (ScreenBox* box = BackgroundBox())
        box->Draw(0);
    PushSceneState();
    // Never on paper: a file gets every item as it is.
    const bool fine = doubleBuffering && MswinDrawsOnto();
    if (m.plotKind != kNone && m.displayObjects[kResultSlot] != 0)
        DrawLayer(fineLayers[0], fine, m.displayObjects[kResultSlot]);
    if (overlayShown && overlayObject != 0) {
        color(kBlue);
        DrawLayer(fineLayers[1], fine, overlayObject);
    }
    color(colour);
    DrawLayer(fineLayers[2], fine, base);
    if (m.gaussShown && m.displayObjects[kGaussSlot] != 0)
        callobj(m.displayObjects[kGaussSlot]);
    PopSceneState();
    if (m.labelMode != kNone)
        DrawLabels();
    // The legend panel is active and shown exactly while a contour plot is in the scene; vector plots
    // keep the active-result caption, every other scene empties it.
    const bool contour = m.plotKind == 2 || m.plotKind == 3;
    if (hooks.markLegendActive)
        hooks.markLegendActive(contour || m.plotKind == 1 ? 1 : 0);
    if (hooks.showLegendPanel)
        hooks.showLegendPanel(contour ? 1 : 0);
    if (hooks.setMaterialsWanted)
        hooks.setMaterialsWanted(m.plotKind == 0 ? 1 : 0);
    if (m.infoShown && hooks.repaintInfo)
        hooks.repaintInfo();
    if (doubleBuffering) {
        swapbuffers();
        backbuffer(0);
        frontbuffer(1);
        EndBusyCursor();
    }
}

void BuildEdgeObject(int baseDrawing, int count) {
    ViewerModel* m = theModel;
    if (!m || m->points.empty() || count > m->edgeCount || count < 0 ||
        (baseDrawing != 0 && baseDrawing != 1))
        return;
    m->baseDrawing = static_cast<std::uint8_t>(baseDrawing);
    makeobj(TakeSlot(baseDrawing));
    const auto point = [m](int p) { return &m->points[static_cast<std::size_t>(2 * p)]; };
    for (int i = 0; i < count; ++i) {
        bgnline();
        v2f(point(m->edgeNode1[static_cast<std::size_t>(i)]));
        v2f(point(m->edgeNode2[static_cast<std::size_t>(i)]));
        endline();
    }
    closeobj();
    MarkEverySide(m->displayObjects[baseDrawing], count == m->edgeCount);
    (baseDrawing == kBoundarySlot ? m->boundaryBuilt : m->meshBuilt) = 1;
}

int ShowBoundary() { return ShowBase(kBoundarySlot); }
int ShowMesh() { return ShowBase(kMeshSlot); }

void RedrawModel() {
    if (!theModel)
        return;
    BuildEdgeObject(kBoundarySlot, theModel->boundaryEdgeCount);
    RedrawScene(0, theModel->displayObjects[kBoundarySlot]);
}

void SetPlotLayerHooks(PlotLayerHooks newHooks) { hooks = std::move(newHooks); }
const PlotLayerHooks& CurrentPlotLayerHooks() { return hooks; }

int ChooseFromResultMenu(ScreenMenu& menu) {
    return hooks.chooseFromMenu ? hooks.chooseFromMenu(menu) : MENU_BACK;
}
int TakeDisplaySlot(int slot) { return TakeSlot(slot); }
int BaseDrawingObject() { return BaseObject(); }

// --- Input of the pick loops ---------------------------------------------------------------------

void SetButtonBarPick(int index) {
    barPickPending = true;
    barPick = index;
}

bool TakeButtonBarPick(int& index) {
    if (!barPickPending)
        return false;
    barPickPending = false;
    index = barPick;
    return true;
}

void ForgetButtonBarPick() { barPickPending = false; }

// --- Materials -----------------------------------------------------------------------------------

namespace {

// The materials legend area of the panel, in the normalised coordinates that it maps onto its window.
constexpr float kLegendX0 = 0.65f, kLegendX1 = 0.795f, kLegendY0 = 0.055f, kLegendY1 = 0.1775f;

void FillMaterialsPanel(const std::vector<int>& materials) {
    if (hooks.clearMaterials)
        hooks.clearMaterials();
    if (materials.empty())
        return;
    const float dx = 0.05f * (kLegendX1 - kLegendX0);
    const float dy = 0.05f * (kLegendY1 - kLegendY0);
    const float h = (kLegendY1 - kLegendY0 - 4 * dy) / static_cast<float>(materials.size());
    for (std::size_t i = 0; i < materials.size(); ++i) {
        const float row = static_cast<float>(i);
        if (hooks.setSwatchColour)
            hooks.setSwatchColour(materials[i]);
        if (hooks.drawSwatch)
            hooks.drawSwatch(kLegendX0 + 2 * dx, kLegendY0 + 2 * dy + row * h, kLegendX0 + 6 * dx,
                             kLegendY0 + 2 * dy + (row + 1) * h);
        CTaggedString label;
        label.AppendFormat(Text(20034).c_str(), materials[i]);
        if (hooks.drawMaterialText)
            hooks.drawMaterialText(kLegendX0 + 7 * dx, kLegendY0 + 0.2f * dy + (row + 0.5f) * h,
                                   label.Text());
    }
}

// The element's boundary nodes in the file's order (the ninth, central node of a QU9 is no vertex).
int ElementOutline(const ViewerModel& m, int e, int nodes[9]) {
    const int n = m.ElementNodes(e, nodes);
    return n == 9 ? 8 : (n == 3 || n == 4 || n == 6 || n == 8 ? n : 0);
}

}  // namespace

void BuildMaterialPlot(int selection) {
    ViewerModel* m = theModel;
    if (!m || m->points.empty())
        return;
    makeobj(TakeSlot(kResultSlot));
    polymode(PYM_FILL);
    std::vector<int> materials;
    for (int e = 0; e < m->elementCount; ++e) {
        const int material = m->elemMaterial[static_cast<std::size_t>(e)];
        if (std::find(materials.begin(), materials.end(), material) == materials.end())
            materials.push_back(material);
        color(selection == -1 || selection == material ? material : kBackground);
        int nodes[9] = {};
        const int corners = ElementOutline(*m, e, nodes);
        bgnpolygon();
        for (int k = 0; k < corners; ++k) v2f(Point(*m, nodes[k]));
        endpolygon();
    }
    closeobj();
    FillMaterialsPanel(materials);
}

int ShowMaterial(int material) {
    ViewerModel* m = theModel;
    if (!m)
        return MENU_BACK;
    BuildMaterialPlot(material);
    m->plotKind = 0;
    m->shownMaterial = static_cast<std::uint8_t>(material);
    RedrawBase();
    return MENU_BACK;
}

int AskMaterial() {
    CTaggedString prompt;
    prompt.AppendFormat(Text(20035).c_str(), -1);
    ScreenPrompt question(0.803f, 0.995f, 0.005f, 0.046f, prompt.Text(), 1, 11, 9, 7);
    question.SetFont("futura.l");
    question.SetTextSize(0.015f, 0.02f);
    for (;;) {
        std::string answer;
        if (question.Ask(answer) == 0)
            return MENU_BACK;
        int material = 0;
        if (ReadInteger(answer, material) && material >= -1)
            return ShowMaterial(material);
    }
}

bool MaterialInUse(int material) {
    const ViewerModel* m = theModel;
    if (!m)
        return false;
    return std::any_of(m->elemMaterial.begin(),
                       m->elemMaterial.begin() +
                           std::min<std::size_t>(m->elemMaterial.size(),
                                                 static_cast<std::size_t>(std::max(0, m->elementCount))),
                       [material](std::uint8_t own) { return own == material; });
}

// --- Gauss points --------------------------------------------------------------------------------

void BuildGaussCrosses() {
    ViewerModel* m = theModel;
    if (!m || m->gaussXY.empty())
        return;
    makeobj(TakeSlot(kGaussSlot));
    const float arm = 0.005f * (m->window[2] - m->window[0]);
    color(kPurple);
    const int count = std::min<int>(m->gaussPointTotal, static_cast<int>(m->gaussXY.size() / 2));
    for (int g = 0; g < count; ++g) {
        const float x = m->gaussXY[static_cast<std::size_t>(2 * g)];
        const float y = m->gaussXY[static_cast<std::size_t>(2 * g + 1)];
        if (!InWindow(*m, x, y))
            continue;
        const float vertical[2][2] = {{x, y - arm}, {x, y + arm}};
        const float horizontal[2][2] = {{x - arm, y}, {x + arm, y}};
        for (const auto& line : {vertical, horizontal}) {
            bgnline();
            v2f(line[0]);
            v2f(line[1]);
            endline();
        }
    }
    closeobj();
}

int ShowGaussPoints() {
    ViewerModel* m = theModel;
    if (!m)
        return MENU_BACK;
    BuildGaussCrosses();
    m->gaussBuilt = 1;
    m->gaussShown = 1;
    RedrawBase();
    return MENU_BACK;
}

// --- Labels --------------------------------------------------------------------------------------

void BuildNodeLabels() {
    ViewerModel* m = theModel;
    if (!m || m->points.empty())
        return;
    makeobj(TakeSlot(kNodeLabelSlot));
    const auto label = [m](int p) {
        const float* xy = Point(*m, p);
        if (InWindow(*m, xy[0], xy[1]))
            LabelAt(xy[0], xy[1], p + 1);
    };
    if (m->baseDrawing == kBoundarySlot) {
        for (int i = 0; i < m->boundaryEdgeCount; ++i) {
            label(m->edgeNode1[static_cast<std::size_t>(i)]);
            label(m->edgeNode2[static_cast<std::size_t>(i)]);
        }
    } else if (m->baseDrawing == kMeshSlot) {
        for (int p = 0; p < m->pointCount; ++p) label(p);
    }
    closeobj();
}

int ElementCentre(int e, int n, float r, float& x, float& y) {
    x = 0;
    y = 0;
    const ViewerModel* m = theModel;
    int nodes[9] = {};
    if (!m || (n != 3 && n != 4 && n != 6 && n != 8 && n != 9) || m->ElementNodes(e, nodes) != n)
        return e;
    for (int k = 0; k < n; ++k) {
        x += Point(*m, nodes[k])[0];
        y += Point(*m, nodes[k])[1];
    }
    x *= r;
    y *= r;
    return n == 3 ? e + 1 : (n == 4 || n == 6 ? 4 * (e + 1) : 8 * (e + 1));
}

void BuildElementLabels() {
    ViewerModel* m = theModel;
    if (!m || m->points.empty())
        return;
    makeobj(TakeSlot(kElementLabelSlot));
    const int n = m->nodesPerElement;
    const float r = n > 0 ? 1.0f / static_cast<float>(n) : 0.0f;
    const auto label = [m, n, r](int e) {
        float x = 0, y = 0;
        const int next = ElementCentre(e, n, r, x, y);
        if (next != e && InWindow(*m, x, y))
            LabelAt(x, y, e + 1);
        return next;
    };
    if (m->baseDrawing == kBoundarySlot) {
        for (int i = 0; i < m->boundaryEdgeCount; ++i) label(m->edgeElem1[static_cast<std::size_t>(i)]);
    } else if (m->baseDrawing == kMeshSlot) {
        // Every element, the last one included: the loop runs over the elements, not over the
        // triangle index that the next element would start at.
        for (int e = 0; e < m->elementCount; ++e) label(e);
    }
    closeobj();
}

void BuildGaussLabels() {
    ViewerModel* m = theModel;
    if (!m || m->gaussXY.empty())
        return;
    makeobj(TakeSlot(kGaussLabelSlot));
    const int count = std::min<int>(m->gaussPointTotal, static_cast<int>(m->gaussXY.size() / 2));
    for (int g = 0; g < count; ++g) {
        const float x = m->gaussXY[static_cast<std::size_t>(2 * g)];
        const float y = m->gaussXY[static_cast<std::size_t>(2 * g + 1)];
        if (InWindow(*m, x, y))
            LabelAt(x, y, g + 1);
    }
    closeobj();
}

namespace {

struct LabelKind {
    int slot;
    std::uint8_t ViewerModel::*built;
    void (*build)();
    int colour;
};
constexpr LabelKind kNodeLabels{kNodeLabelSlot, &ViewerModel::nodeLabelsBuilt, BuildNodeLabels, kRed};
constexpr LabelKind kElementLabels{kElementLabelSlot, &ViewerModel::elementLabelsBuilt, BuildElementLabels,
                                   kBlue};
constexpr LabelKind kGaussLabels{kGaussLabelSlot, &ViewerModel::gaussLabelsBuilt, BuildGaussLabels,
                                 kDarkGreen};

void DrawLabelSlot(const ViewerModel& m, const LabelKind& kind) {
    if (m.displayObjects[kind.slot] == 0)
        return;
    color(kind.colour);
    callobj(m.displayObjects[kind.slot]);
}

// One label part of a show action: idle status text, the object built when stale, drawn at once.
void ShowLabelPart(ViewerModel& m, const LabelKind& kind) {
    StatusText({});
    if (!(m.*kind.built)) {
        kind.build();
        m.*kind.built = 1;
    }
    PushSceneState();
    font(0);
    DrawLabelSlot(m, kind);
    PopSceneState();
}

int ShowLabels(const LabelKind& kind, int mode) {
    ViewerModel* m = theModel;
    if (!m)
        return MENU_BACK;
    // The redraw first draws the old labels; the mode changes after the new ones are drawn.
    RedrawBase();
    ShowLabelPart(*m, kind);
    m->labelMode = static_cast<std::uint8_t>(mode);
    return MENU_BACK;
}

}  // namespace

int ShowNodeLabels() { return ShowLabels(kNodeLabels, 0); }
int ShowElementLabels() { return ShowLabels(kElementLabels, 1); }
int ShowGaussLabels() { return ShowLabels(kGaussLabels, 2); }

int ShowNodeAndElementLabels() {
    ViewerModel* m = theModel;
    if (!m)
        return MENU_BACK;
    RedrawBase();
    ShowLabelPart(*m, kNodeLabels);
    ShowLabelPart(*m, kElementLabels);
    m->labelMode = 3;
    return MENU_BACK;
}

int HideLabels() {
    if (theModel)
        theModel->labelMode = kNone;
    RedrawBase();
    return MENU_BACK;
}

void DrawLabels() {
    const ViewerModel* m = theModel;
    if (!m)
        return;
    font(0);
    PushSceneState();
    switch (m->labelMode) {
        case 0:
            DrawLabelSlot(*m, kNodeLabels);
            break;
        case 1:
            DrawLabelSlot(*m, kElementLabels);
            break;
        case 2:
            DrawLabelSlot(*m, kGaussLabels);
            break;
        case 3:
            DrawLabelSlot(*m, kNodeLabels);
            DrawLabelSlot(*m, kElementLabels);
            break;
        default:
            break;
    }
    PopSceneState();
}

// --- Zoom ----------------------------------------------------------------------------------------

namespace {

void PointerInWorld(float& x, float& y) {
    PushSceneState();
    if (theGraf)
        theGraf->ScreenToWorld(x, y);
    PopSceneState();
}

void CrossHair(float x, float y, float extendX, float extendY) {
    PushSceneState();
    color(kRed);
    if (theGraf) {
        const float L = theGraf->Left(), B = theGraf->Bottom(), R = theGraf->Right(), T = theGraf->Top();
        const float vertical[2][2] = {{x, B}, {x, T + extendY * (R - L)}};
        const float horizontal[2][2] = {{L, y}, {R + extendX * (T - B), y}};
        for (const auto& line : {vertical, horizontal}) {
            bgnline();
            v2f(line[0]);
            v2f(line[1]);
            endline();
        }
    }
    PopSceneState();
}

void SetWindow(ViewerModel& m, const float window[4]) {
    std::copy(m.window, m.window + 4, m.previousWindow);
    std::copy(window, window + 4, m.window);
}

// Step 7 of the zoom: the scene at the new window, the label and cross objects stale.
int RedrawAtNewWindow() {
    ViewerModel* m = theModel;
    RedrawBase();
    if (m)
        ClearLabelFlags(*m);
    return MENU_REFRESH;
}

}  // namespace

bool PickWorldPoint(float& x, float& y) {
    qdevice(LEFTMOUSE);
    qdevice(ESCKEY);
    short value = 0;
    long dev = 0;
    while (dev != ESCKEY) {
        if (qtest()) {
            dev = qread(&value);
            // A release is no corner (the one of the press that started the pick comes here).
            if (dev == LEFTMOUSE && value != 0) {
                int pick = 0;
                if (TakeButtonBarPick(pick)) {
                    // A button-bar press is no corner: it cancels the pick as Escape does, and its
                    // pick is consumed so that no later press fires the item.
                    StatusText({});
                    return false;
                }
                PointerInWorld(x, y);
                return true;
            }
        }
        if (dev == ESCKEY)
            break;
        PointerInWorld(x, y);
        CTaggedString text;
        text.AppendFormat("X=%f, Y=%f", static_cast<double>(x), static_cast<double>(y));
        StatusText(text.Text());
    }
    while (qtest() == ESCKEY) qread(&value);
    return false;
}

int ZoomRectangle() {
    ViewerModel* m = theModel;
    if (!m)
        return 0;
    float xa = 0, ya = 0, xb = 0, yb = 0;
    if (!PickWorldPoint(xa, ya))
        return 0;
    CrossHair(xa, ya, 1.0f / 20, 1.0f / 20);
    const bool second = PickWorldPoint(xb, yb);
    StatusText({});
    if (!second)
        return 0;
    CrossHair(xb, yb, 0, 0);
    const float x0 = std::min(xa, xb), x1 = std::max(xa, xb);
    const float y0 = std::min(ya, yb), y1 = std::max(ya, yb);
    const float w = x1 - x0, h = y1 - y0;
    const float s = std::max(w, h);
    // Two corners at one point give a window of no extent, which the kit would refuse: no zoom (the
    // redraw only takes the cross-hairs away).
    if (!(s > 0)) {
        RedrawBase();
        return MENU_REFRESH;
    }
    const float mx = (s - w) / 2 + 0.05f * s, my = (s - h) / 2 + 0.05f * s;
    float window[4] = {x0 - mx, y0 - my, x1 + mx, y1 + my};
    // A zoom so deep that single precision no longer tells the window's ends apart stops there.
    HoldInSinglePrecision(window[0], window[2]);
    HoldInSinglePrecision(window[1], window[3]);
    SetWindow(*m, window);
    return RedrawAtNewWindow();
}

int OriginalScale() {
    if (ViewerModel* m = theModel)
        SetWindow(*m, m->homeWindow);
    return RedrawAtNewWindow();
}

int PreviousScale() {
    if (ViewerModel* m = theModel) {
        float previous[4];
        std::copy(m->previousWindow, m->previousWindow + 4, previous);
        SetWindow(*m, previous);
    }
    return RedrawAtNewWindow();
}

// --- Deformed shapes -----------------------------------------------------------------------------

namespace {

const StepEntry* CurrentStep(const ViewerModel& m) {
    if (m.currentAnalysis == kNone || m.currentStep == kNoStep || m.currentAnalysis < 0 ||
        m.currentAnalysis >= static_cast<int>(m.analyses.size()))
        return nullptr;
    const AnalysisEntry& analysis = m.analyses[static_cast<std::size_t>(m.currentAnalysis)];
    if (m.currentStep < 0 || m.currentStep >= static_cast<int>(analysis.steps.size()))
        return nullptr;
    return &analysis.steps[static_cast<std::size_t>(m.currentStep)];
}

void RelabelDeformationItems() {
    if (hooks.deformationItems)
        hooks.deformationItems(deformedShown, overlayShown);
}

int SideCountOfBase(const ViewerModel& m) {
    return m.baseDrawing == kMeshSlot ? m.edgeCount : m.boundaryEdgeCount;
}

void RebuildBase(ViewerModel& m) {
    m.boundaryBuilt = 0;
    m.meshBuilt = 0;
    if (m.baseDrawing == kBoundarySlot || m.baseDrawing == kMeshSlot)
        BuildEdgeObject(m.baseDrawing, SideCountOfBase(m));
}

// The points moved from the saved ones by factor times components 0 and 1 of the set.
void MovePoints(ViewerModel& m, const ResultSet& set, float factor) {
    const std::vector<float>& dx = set.components[0].values;
    const std::vector<float>& dy = set.components[1].values;
    const int n = std::min<int>(m.totalPointCount, static_cast<int>(m.points.size() / 2));
    for (int p = 0; p < n; ++p) {
        const std::size_t i = static_cast<std::size_t>(p);
        const float ux = i < dx.size() ? dx[i] : 0.0f;
        const float uy = i < dy.size() ? dy[i] : 0.0f;
        m.points[2 * i] = savedCoordinates[2 * i] + factor * ux;
        m.points[2 * i + 1] = savedCoordinates[2 * i + 1] + factor * uy;
    }
    RebuildBase(m);
    RedrawBase();
}

}  // namespace

const StepEntry* CurrentStepEntry() { return theModel ? CurrentStep(*theModel) : nullptr; }

int DeformWithSet(int setIndex) {
    ViewerModel* m = theModel;
    const StepEntry* step = m ? CurrentStep(*m) : nullptr;
    if (!step || setIndex < 0 || setIndex >= static_cast<int>(step->sets.size()))
        return MENU_BACK;
    const ResultSet& set = *step->sets[static_cast<std::size_t>(setIndex)];
    if (set.components.size() < 3)
        return MENU_BACK;
    deformedShown = true;
    if (savedCoordinates.empty())
        savedCoordinates = m->points;
    m->plotKind = kNone;
    const double range = std::fabs(static_cast<double>(set.components[2].max) - set.components[2].min);
    const double size = std::max(std::fabs(m->xMax - m->xMin), std::fabs(m->yMax - m->yMin));
    if (range != 0) {
        MovePoints(*m, set, static_cast<float>(size / (10 * range)));
    } else {
        ScreenPrompt question(0.803f, 0.995f, 0.005f, 0.046f, Text(20036), 1, 11, 9, 7);
        question.SetFont("futura.l");
        question.SetTextSize(0.02f, 0.02f);
        float factor = 0;
        std::string answer;
        while (question.Ask(answer) > 0) {
            ReadFloat(answer, factor);
            MovePoints(*m, set, factor);
        }
    }
    ClearBuiltLabels(*m);
    RelabelDeformationItems();
    return MENU_BACK;
}

int ShowDeformed() {
    ViewerModel* m = theModel;
    const StepEntry* step = m ? CurrentStep(*m) : nullptr;
    if (!step) {
        ShowTwoTexts(20029, 20030);
        return MENU_BACK;
    }
    ScreenMenu* menu = &step->NodalVectorMenu();
    if (!hooks.chooseFromMenu)
        return MENU_BACK;
    const int chosen = hooks.chooseFromMenu(*menu);
    if (chosen == MENU_BACK)
        return MENU_BACK;
    return DeformWithSet(chosen);
}

int ShowDeformedFirstComponent() {
    ViewerModel* m = theModel;
    const StepEntry* step = m ? CurrentStep(*m) : nullptr;
    if (!step) {
        ShowTwoTexts(20029, 20030);
        return MENU_BACK;
    }
    // The step's sets are ordered by data type, so its first set is the temperature whenever there is
    // one: the displacements are the first vector set at the points, and without one nothing changes.
    for (std::size_t i = 0; i < step->sets.size(); ++i)
        if (step->sets[i]->dataType == kVector && step->sets[i]->location == kAtPoints)
            return DeformWithSet(static_cast<int>(i));
    return MENU_BACK;
}

int ShowUndeformed() {
    ViewerModel* m = theModel;
    if (!m || savedCoordinates.empty())
        return MENU_BACK;
    deformedShown = false;
    m->plotKind = kNone;
    std::copy(savedCoordinates.begin(),
              savedCoordinates.begin() + std::min(savedCoordinates.size(), m->points.size()),
              m->points.begin());
    RebuildBase(*m);
    RedrawBase();
    ClearBuiltLabels(*m);
    RelabelDeformationItems();
    return MENU_BACK;
}

int ShowUndeformedOverlay() {
    ViewerModel* m = theModel;
    if (!m || savedCoordinates.empty() || savedCoordinates.size() != m->points.size())
        return MENU_BACK;
    overlayShown = true;
    if (overlayObject == 0)
        overlayObject = genobj();
    else
        delobj(overlayObject);
    std::swap(m->points, savedCoordinates);
    makeobj(overlayObject);
    const int count = SideCountOfBase(*m);
    for (int i = 0; i < count && i < m->edgeCount; ++i) {
        bgnline();
        v2f(Point(*m, m->edgeNode1[static_cast<std::size_t>(i)]));
        v2f(Point(*m, m->edgeNode2[static_cast<std::size_t>(i)]));
        endline();
    }
    closeobj();
    MarkEverySide(overlayObject, count == m->edgeCount);
    std::swap(m->points, savedCoordinates);
    RedrawBase();
    RelabelDeformationItems();
    return MENU_BACK;
}

int HideUndeformedOverlay() {
    if (overlayShown) {
        overlayShown = false;
        RedrawBase();
        RelabelDeformationItems();
    }
    return MENU_BACK;
}

void ResetDeformation() {
    if (overlayObject != 0)
        delobj(overlayObject);
    overlayObject = 0;
    savedCoordinates.clear();
    savedCoordinates.shrink_to_fit();
    overlayShown = false;
    deformedShown = false;
    RelabelDeformationItems();
}

bool DeformedShown() { return deformedShown; }
bool OverlayShown() { return overlayShown; }
