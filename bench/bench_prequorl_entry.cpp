// PreQuorl accepting one clicked element beside a 100 x 100 grid of four-node quadrilaterals
// (10,201 nodes, 10,000 elements): the fourth corner's click, whose acceptance test compares the new
// element with every element of the mesh.
#include <benchmark/benchmark.h>

#include "BenchWidgets.h"
#include "core/draw/Viewport.h"
#include "preprocessor/model/MeshElement.h"
#include "preprocessor/model/Node.h"
#include "preprocessor/model/OndriselDoc.h"
#include "preprocessor/model/PreQuorlSettings.h"
#include "preprocessor/model/tests/ModelTestSupport.h"
#include "preprocessor/ui/OndriselView.h"
#include "resources/strings/PreQuorlStrings.h"

namespace {

void AcceptedClickBesideGrid(benchmark::State& state) {
    CPreQuorlSettings settings;
    settings.m_ElementType = "QU4";
    COndriselDoc doc;
    if (!modeltest::BuildHundredGrid(doc, false)) {
        state.SkipWithError("the grid did not build");
        return;
    }
    COndriselView view(&settings);
    view.resize(1000, 800);
    view.SetDocument(&doc);
    view.RebuildPrototype();
    view.OnInitialUpdate();
    // A square of side 0.05 (about 36 pixels) a tenth of the grid's width to its right.
    auto pixel = [&](double x, double y) { return view.Viewport().WorldToClient(CPoint4(x, y, 0.0)); };
    for (auto _ : state) {
        state.PauseTiming();
        view.OnElementButtonDown(pixel(1.10, 0.40));
        view.OnElementButtonDown(pixel(1.15, 0.40));
        view.OnElementButtonDown(pixel(1.15, 0.45));
        state.ResumeTiming();
        view.OnElementButtonDown(pixel(1.10, 0.45));
        state.PauseTiming();
        if (doc.m_Elements.size() != 10001) {
            state.SkipWithError("the element was not accepted");
            break;
        }
        doc.m_Elements.pop_back();
        for (int k = 0; k < 4; ++k) doc.m_Nodes.pop_back();
        state.ResumeTiming();
    }
}
BENCHMARK(AcceptedClickBesideGrid)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return RunBenchmarksWithWidgets(argc, argv, resources::InstallPreQuorlStrings);
}
