#pragma once
// The viewer's pictures as a user makes them, for the picture tests and the PostQuorl benchmarks:
// the kit, the screen device and the graphics opened over a window double, a mesh read with its
// results, and each plot (iso-areas, isolines, arrows, the mesh with its labels) or a rubber-band
// zoom made through the same operations as the menus and the view's commands. The zoom's two corners
// are pressed with the pointer through the device's input feeders, as the view feeds them. Without
// gtest, so the benchmarks can use it.
#include <QImage>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "postprocessor/graphics/ContourPlot.h"
#include "postprocessor/graphics/Graf.h"
#include "postprocessor/graphics/MswinDevice.h"
#include "postprocessor/graphics/PlotLayer.h"
#include "postprocessor/graphics/VectorPlot.h"
#include "postprocessor/model/PostDocument.h"
#include "postprocessor/model/ResultModel.h"
#include "postprocessor/model/ViewerModel.h"
#include "resources/strings/PostQuorlStrings.h"
#include "vogl/Vogl.h"

namespace plottest {

class SceneWindow : public MswinWindow {
public:
    SceneWindow(int width, int height) : m_client{0, 0, width, height} {}
    PixelRect ClientRect() const override { return m_client; }
    void RequestRepaint(const PixelRect&) override {}

private:
    PixelRect m_client;
};

// What the pointer does at each of the device's key checks, one step per check.
inline std::deque<std::function<void()>>& PointerScript() {
    static std::deque<std::function<void()>> script;
    return script;
}

// Opens the kit, the device and the graphics afresh on a width x height window double. The clock:
// Test moves kPumpSpacingMs at every reading, so nothing waits in real time and every drawing
// operation ends with a pump step; Held never moves (no drawing operation pumps but the swap), for
// tests that draw large scenes; Program is the program's own clock, for the benchmarks.
enum class SceneClock { Test, Held, Program };
inline std::unique_ptr<SceneWindow> OpenScene(int width, int height, SceneClock clock = SceneClock::Test) {
    static std::int64_t now = 0;
    VoglResetForTests();
    MswinResetForTests();
    ResetGraphicsForTests();
    resources::InstallPostQuorlStrings();
    PointerScript().clear();
    auto window = std::make_unique<SceneWindow>(width, height);
    MswinHooks hooks;
    hooks.pumpStep = [] { return 0; };
    hooks.pumpPending = [] {
        if (!PointerScript().empty()) {
            const std::function<void()> step = PointerScript().front();
            PointerScript().pop_front();
            step();
        }
        return 0;
    };
    if (clock == SceneClock::Test)
        hooks.clockMs = [] { return now += kPumpSpacingMs; };
    else if (clock == SceneClock::Held)
        hooks.clockMs = [] { return std::int64_t{0}; };
    MswinSetHooks(hooks);
    MswinSetBackground(RGB(192, 192, 192));
    MswinAttachWindow(window.get());
    MswinRegister();
    InitGraphics();
    return window;
}

inline void CloseScene() {
    FreeModelRecord();
    ResetDeformation();
    ResetGraphicsForTests();
    VoglResetForTests();
    MswinResetForTests();
}

// Opens a mesh file with the results beside it and draws its outline, as the view's open does.
inline bool OpenSceneModel(const std::string& mesh) {
    DocumentResults results;
    if (!OpenDocumentFiles(mesh, results))
        return false;
    RedrawModel();
    return true;
}

enum class Plot { Isoareas, Isolines, Vectors, MeshLabels };

inline const char* PlotName(Plot plot) {
    switch (plot) {
        case Plot::Isoareas:
            return "isoareas";
        case Plot::Isolines:
            return "isolines";
        case Plot::Vectors:
            return "vectors";
        case Plot::MeshLabels:
            return "mesh-labels";
    }
    return "?";
}

// The first vector set at the points of the current step, -1 when there is none.
inline int FirstVectorSet() {
    const ViewerModel* m = theModel;
    if (!m || m->currentAnalysis < 0 || m->currentAnalysis >= static_cast<int>(m->analyses.size()))
        return -1;
    const AnalysisEntry& analysis = m->analyses[static_cast<std::size_t>(m->currentAnalysis)];
    if (m->currentStep < 0 || m->currentStep >= static_cast<int>(analysis.steps.size()))
        return -1;
    const StepEntry& step = analysis.steps[static_cast<std::size_t>(m->currentStep)];
    for (std::size_t k = 0; k < step.sets.size(); ++k)
        if (step.sets[k] && step.sets[k]->dataType == kVector && step.sets[k]->location == kAtPoints)
            return static_cast<int>(k);
    return -1;
}

// The plot as its command draws it: iso-areas and isolines of the first set's first component
// (228 colours, 50 lines), arrows of the first vector set coloured by their modulus, the mesh with
// the labels of its nodes and elements. False when the model has nothing to show that way.
inline bool ShowPlot(Plot plot) {
    isoColourCount = 228;
    isoLineCount = 50;
    isoIntervalWidth = 0;
    switch (plot) {
        case Plot::Isoareas:
            return IsoareaPlot(0, 0) == 254 && theModel->plotKind == 2;
        case Plot::Isolines:
            return IsolinePlot(0, 0) == 254 && theModel->plotKind == 3;
        case Plot::Vectors: {
            const int set = FirstVectorSet();
            return set >= 0 && ShowVectorsForSet(set, 2, 1) == 254 && theModel->plotKind == 1;
        }
        case Plot::MeshLabels:
            ShowMesh();
            ShowNodeAndElementLabels();
            return true;
    }
    return false;
}

// The rubber-band zoom with its corners pressed at the client pixels (x0, y0) and (x1, y1) (y down).
inline int ZoomBetween(int x0, int y0, int x1, int y1) {
    const auto press = [](int x, int y) {
        PointerScript().push_back([x, y] {
            MswinMouseMove(x, y);
            MswinLeftDown();
        });
        PointerScript().push_back([] { MswinLeftUp(); });
    };
    // A button still down from an earlier script goes up first, so that the first press is seen.
    PointerScript().clear();
    PointerScript().push_back([] { MswinLeftUp(); });
    press(x0, y0);
    press(x1, y1);
    return ZoomRectangle();
}

// The zoom of a user looking closer: the middle fifth of the view in each direction.
inline int ZoomToMiddle(int width, int height) {
    return ZoomBetween(2 * width / 5, 2 * height / 5, 3 * width / 5, 3 * height / 5);
}

inline QImage ScreenPicture() { return MswinBackBufferImage().copy(); }

}  // namespace plottest
