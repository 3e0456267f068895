// PreQuorl opening a 100 x 100 grid of four-node quadrilaterals (10,201 nodes, 10,000 elements) and
// painting it, as the editing view paints, into a 1000 x 800 image.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "BenchWidgets.h"
#include "platform/MessageBox.h"
#include "preprocessor/model/OndriselDoc.h"
#include "preprocessor/model/PreQuorlSettings.h"
#include "preprocessor/model/tests/ModelTestSupport.h"
#include "preprocessor/ui/OndriselView.h"
#include "resources/strings/PreQuorlStrings.h"

namespace {

// The grid written once by the model itself, removed when the run ends.
struct GridFile {
    std::string path;
    GridFile() {
        path = (std::filesystem::temp_directory_path() / ("prequorl-grid-" + std::to_string(::getpid()) + ".tkq"))
                   .string();
        COndriselDoc doc;
        if (modeltest::BuildHundredGrid(doc, true))
            doc.WriteText(path);
    }
    ~GridFile() { std::remove(path.c_str()); }
};

void OpenAndPaintGrid(benchmark::State& state) {
    static GridFile file;
    CPreQuorlSettings settings;
    for (auto _ : state) {
        COndriselDoc doc;
        if (!doc.ReadFile(file.path)) {
            state.SkipWithError("the grid did not read");
            break;
        }
        COndriselView view(&settings);
        view.resize(1000, 800);
        view.SetDocument(&doc);
        view.OnInitialUpdate();
        const QImage image = view.RenderImage();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(OpenAndPaintGrid)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksWithWidgets(argc, argv, resources::InstallPreQuorlStrings); }
