#include "postprocessor/graphics/PlotLayer.h"

#include "postprocessor/graphics/BusyCursor.h"
#include "postprocessor/graphics/Graf.h"
#include "postprocessor/model/ViewerModel.h"
#include "postprocessor/ui/ScreenBox.h"
#include "vogl/Vogl.h"

bool doubleBuffering = true;

namespace {

constexpr int kBoundarySlot = 0;
constexpr int kMeshSlot = 1;
constexpr int kResultSlot = 3;
constexpr int kGaussSlot = 5;

// The slot's id, taken the first time; an existing object is emptied and keeps its id.
int TakeSlot(int slot) {
    int& id = theModel->displayObjects[slot];
    if (id == 0)
        id = genobj();
    else
        delobj(id);
    return id;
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

}  // namespace

void PushSceneState() {
    pushattributes();
    pushmatrix();
    pushviewport();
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
    if (m.plotKind != kNone && m.displayObjects[kResultSlot] != 0)
        callobj(m.displayObjects[kResultSlot]);
    color(colour);
    callobj(base);
    if (m.gaussShown && m.displayObjects[kGaussSlot] != 0)
        callobj(m.displayObjects[kGaussSlot]);
    PopSceneState();
    if (doubleBuffering) {
        swapbuffers();
        backbuffer(0);
        frontbuffer(1);
        EndBusyCursor();
    }
}

void BuildEdgeObject(int baseDrawing, int count) {
    ViewerModel* m = theModel;
    if (!m || m->points.empty() || count > m->edgeCount || count < 0 || (baseDrawing != 0 && baseDrawing != 1))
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
