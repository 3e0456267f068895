// PostQuorl's reading: OpenModel and LoadResults of a generated 316 x 316 grid of 4-node
// quadrilaterals in the core's layout (100,489 points, 99,856 elements; a Gauss-point block, a
// temperature block and a flux block), against fscanf of the same files into plain arrays.
//
// PostQuorl's drawing: a whole contour-plot redraw through the kit and the screen device, against
// the same triangles filled with one QPainter. The triangles are those of a 316 x 316 grid of 4-node
// quadrilaterals split into four triangles around each element's centre (399,424 triangles), each in
// one of 228 mapped colours, recorded in one display object and replayed in back-buffer mode into a
// 900 x 720 device, with the swap. The plain fill gets the same pixel coordinates computed beforehand.
//
// PostQuorl's results reader on a transient result (the bundled transient example run for 20 and for
// 4,000 time steps: two small blocks per step, so the work per block weighs as much as the work per
// byte), with the bytes read per second.
//
// PostQuorl's contour plots on the generated grid read as the viewer reads it (its temperature runs
// smoothly from 20 to 120): building the iso-area object of 228 colours, RedrawScene of that plot
// and the outline into the 900 x 720 screen device, the same polygons (taken from the object, pixel
// coordinates computed beforehand) filled with one QPainter into the same image format, and the
// whole road from opening the files to the first picture.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchWidgets.h"
#include "bench/TransientFiles.h"
#include "platform/MessageBox.h"
#include "postprocessor/graphics/ContourPlot.h"
#include "postprocessor/graphics/Graf.h"
#include "postprocessor/graphics/MswinDevice.h"
#include "postprocessor/graphics/PlotLayer.h"
#include "postprocessor/graphics/tests/ResultGridFiles.h"
#include "postprocessor/model/ResultsReader.h"
#include "postprocessor/model/ViewerModel.h"
#include "resources/strings/PostQuorlStrings.h"
#include "vogl/Vogl.h"

namespace {

constexpr int kCells = 316;
constexpr int kWidth = 900;
constexpr int kHeight = 720;
constexpr int kColours = 228;
constexpr int kFirstColour = 28;

struct Triangle {
    float v[3][2];
    int colour;
};

// Four triangles per element around its centre: (c0, c1, m), (c1, c2, m), (c2, c3, m), (c3, c0, m).
std::vector<Triangle> GridTriangles() {
    std::vector<Triangle> triangles;
    triangles.reserve(std::size_t(kCells) * kCells * 4);
    const float h = 1.0f / kCells;
    for (int j = 0; j < kCells; ++j) {
        for (int i = 0; i < kCells; ++i) {
            const float c[4][2] = {
                {i * h, j * h}, {(i + 1) * h, j * h}, {(i + 1) * h, (j + 1) * h}, {i * h, (j + 1) * h}};
            const float m[2] = {(i + 0.5f) * h, (j + 0.5f) * h};
            for (int k = 0; k < 4; ++k) {
                Triangle t{{{c[k][0], c[k][1]}, {c[(k + 1) % 4][0], c[(k + 1) % 4][1]}, {m[0], m[1]}},
                           kFirstColour + (i + j + k) % kColours};
                triangles.push_back(t);
            }
        }
    }
    return triangles;
}

QColor LevelColour(int index) {
    const int level = index - kFirstColour;
    return QColor(level, 255 - level, (level * 7) % 256);
}

class BenchWindow : public MswinWindow {
public:
    PixelRect ClientRect() const override { return {0, 0, kWidth, kHeight}; }
    void RequestRepaint(const PixelRect&) override {}
};

void BM_KitFillTriangles(benchmark::State& state) {
    static BenchWindow window;
    MswinResetForTests();
    MswinHooks hooks;
    hooks.pumpStep = [] {
        QCoreApplication::processEvents();
        return 0;
    };
    hooks.pumpPending = hooks.pumpStep;
    MswinSetHooks(hooks);
    MswinAttachWindow(&window);
    MswinRegister();
    VoglResetForTests();
    vinit("mswin");
    winopen("");
    ortho(0, 1, 0, 1, -100, 100);
    for (int i = kFirstColour; i < kFirstColour + kColours; ++i) {
        const QColor c = LevelColour(i);
        mapcolor(i, short(c.red()), short(c.green()), short(c.blue()));
    }
    const int object = genobj();
    makeobj(object);
    for (const Triangle& t : GridTriangles()) {
        color(t.colour);
        bgnpolygon();
        for (const auto& v : t.v) {
            v2f(v);
        }
        endpolygon();
    }
    closeobj();
    for (auto _ : state) {
        backbuffer(1);
        callobj(object);
        swapbuffers();
        backbuffer(0);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(kCells) * kCells * 4);
    delobj(object);
    gexit();
    MswinRelease();
}
BENCHMARK(BM_KitFillTriangles)->Unit(benchmark::kMillisecond);

void BM_QPainterFillTriangles(benchmark::State& state) {
    // The device's own mapping: x = trunc(u * 899), row = trunc(719 - v * 719).
    struct Pixels {
        QPoint p[3];
        QColor colour;
    };
    std::vector<Pixels> pixels;
    for (const Triangle& t : GridTriangles()) {
        Pixels px;
        for (int k = 0; k < 3; ++k) {
            px.p[k] = QPoint(int(t.v[k][0] * double(kWidth - 1)),
                             int((kHeight - 1) - t.v[k][1] * double(kHeight - 1)));
        }
        px.colour = LevelColour(t.colour);
        pixels.push_back(px);
    }
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setPen(Qt::NoPen);
        for (const Pixels& px : pixels) {
            painter.setBrush(px.colour);
            painter.drawPolygon(px.p, 3, Qt::WindingFill);
        }
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(pixels.size()));
}
BENCHMARK(BM_QPainterFillTriangles)->Unit(benchmark::kMillisecond);

// --- Reading ------------------------------------------------------------------------------------

struct ModelFiles {
    std::string mesh, results;
    int points = 0, elements = 0;
};

// The mesh file and results file of the grid as the core writes them, once per run.
const ModelFiles& GridFiles() {
    static ModelFiles files = [] {
        ModelFiles f;
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "bench_postquorl";
        std::filesystem::create_directories(folder);
        f.mesh = (folder / "grid.dat").string();
        f.results = (folder / "grid.res").string();
        const int n = kCells + 1;
        f.points = n * n;
        f.elements = kCells * kCells;
        // A grid that is not written is not read either: the benchmarks say so.
        plottest::WriteResultGrid(
            kCells, 0.01, [](int p) { return 20.0 + 0.001 * p; }, f.mesh, f.results);
        return f;
    }();
    return files;
}

void BM_ReadModel(benchmark::State& state) {
    const ModelFiles& files = GridFiles();
    resources::InstallPostQuorlStrings();
    for (auto _ : state) {
        if (OpenModel(files.mesh) != 254)
            state.SkipWithError("mesh not read");
        LoadResults(files.results);
        if (!theModel->resultsLoaded)
            state.SkipWithError("results not read");
        benchmark::DoNotOptimize(theModel->edgeCount);
    }
}
BENCHMARK(BM_ReadModel)->Unit(benchmark::kMillisecond);

// The same files through fscanf into plain arrays: the floor a reader of these layouts can reach
// with the C library (no sides, triangles or grouping).
void BM_FscanfModel(benchmark::State& state) {
    const ModelFiles& files = GridFiles();
    std::vector<float> xy(2 * static_cast<std::size_t>(files.points));
    std::vector<int> nodes(5 * static_cast<std::size_t>(files.elements));
    std::vector<float> values(3 * static_cast<std::size_t>(files.points));
    char line[512];
    for (auto _ : state) {
        std::FILE* mesh = std::fopen(files.mesh.c_str(), "r");
        for (int k = 0; k < 6; ++k) std::fgets(line, sizeof line, mesh);
        long e = 0, p = 0;
        int n = 0;
        std::fgets(line, sizeof line, mesh);
        std::sscanf(line, " %ld %ld %d", &e, &p, &n);
        std::fgets(line, sizeof line, mesh);
        for (long j = 0; j < p; ++j) {
            long k = 0;
            std::fscanf(mesh, "%ld %f %f", &k, &xy[2 * j], &xy[2 * j + 1]);
        }
        std::fgets(line, sizeof line, mesh);
        std::fgets(line, sizeof line, mesh);
        for (long l = 0; l < e; ++l) {
            long number = 0;
            int* q = &nodes[5 * l];
            std::fscanf(mesh, "%ld %d %d %d %d %d", &number, q, q + 1, q + 2, q + 3, q + 4);
        }
        std::fclose(mesh);
        std::FILE* results = std::fopen(files.results.c_str(), "r");
        std::fgets(line, sizeof line, results);
        std::fgets(line, sizeof line, results);
        for (long j = 0; j < p; ++j) {
            long k = 0;
            std::fscanf(results, "%ld %f", &k, &values[3 * j]);
        }
        std::fgets(line, sizeof line, results);
        std::fgets(line, sizeof line, results);
        for (long j = 0; j < p; ++j) {
            long k = 0;
            std::fscanf(results, "%ld %f %f", &k, &values[3 * j + 1], &values[3 * j + 2]);
        }
        std::fclose(results);
        benchmark::DoNotOptimize(values.data());
    }
}
BENCHMARK(BM_FscanfModel)->Unit(benchmark::kMillisecond);

// LoadResults of the transient example's results, its mesh opened once.
void BM_ReadTransientResults(benchmark::State& state) {
    resources::InstallPostQuorlStrings();
    const std::string mesh = benchfiles::TransientMesh(static_cast<int>(state.range(0)));
    if (mesh.empty() || OpenModel(mesh) != 254) {
        state.SkipWithError("the transient example was not solved or not read");
        return;
    }
    const std::string results = mesh.substr(0, mesh.size() - 4) + ".res";
    const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(results));
    for (auto _ : state) {
        LoadResults(results);
        if (!theModel->resultsLoaded || theModel->analyses[0].stepCount != state.range(0))
            state.SkipWithError("results not read");
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ReadTransientResults)->Arg(20)->Arg(4000)->Unit(benchmark::kMillisecond);

// --- Contour plots --------------------------------------------------------------------------------

// The graphics as the viewer opens them, on a 900 x 720 window double; the grid read when asked.
void OpenGraphics(bool readGrid) {
    static BenchWindow window;
    VoglResetForTests();
    MswinResetForTests();
    ResetGraphicsForTests();
    resources::InstallPostQuorlStrings();
    MswinHooks hooks;
    hooks.pumpStep = [] { return 0; };
    hooks.pumpPending = [] { return 0; };
    MswinSetHooks(hooks);
    MswinAttachWindow(&window);
    MswinRegister();
    InitGraphics();
    if (!readGrid)
        return;
    const ModelFiles& files = GridFiles();
    OpenModel(files.mesh);
    LoadResults(files.results);
    RedrawModel();
    isoColourCount = 228;
    isoIntervalWidth = 0;
}

void CloseGraphics() {
    FreeModelRecord();
    ResetGraphicsForTests();
    VoglResetForTests();
    MswinRelease();
}

const ResultComponent& Temperature() { return theModel->analyses[0].steps[0].sets[0]->components[0]; }

void BM_IsoareaBuild(benchmark::State& state) {
    OpenGraphics(true);
    const ResultComponent& T = Temperature();
    for (auto _ : state) {
        BuildIsoareaLevels(T.min, T.max);
        BuildContourObject(T.values.data(), static_cast<int>(T.values.size()), false);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(theModel->triangleCount));
    CloseGraphics();
}
BENCHMARK(BM_IsoareaBuild)->Unit(benchmark::kMillisecond);

void BM_IsoareaRedraw(benchmark::State& state) {
    OpenGraphics(true);
    IsoareaPlot(0, 0);
    const int outline = theModel->displayObjects[0];
    for (auto _ : state) RedrawScene(0, outline);
    state.SetItemsProcessed(state.iterations() * std::int64_t(theModel->triangleCount));
    CloseGraphics();
}
BENCHMARK(BM_IsoareaRedraw)->Unit(benchmark::kMillisecond);

// The iso-area polygons of the plot, each with its colour and its vertices in device pixels (the
// scene's window widened to the device's aspect about its centre, as the graphics context fits it).
struct PixelPolygon {
    QColor colour;
    std::vector<QPoint> points;
};

std::vector<PixelPolygon> IsoareaPixelPolygons() {
    OpenGraphics(true);
    IsoareaPlot(0, 0);
    const float* w = theModel->window;
    float x0 = w[0], x1 = w[2], y0 = w[1], y1 = w[3];
    const float aspect = float(kWidth - 1) / float(kHeight - 1);
    if ((x1 - x0) / (y1 - y0) < aspect) {
        const float half = (y1 - y0) * aspect / 2, centre = (x0 + x1) / 2;
        x0 = centre - half;
        x1 = centre + half;
    } else {
        const float half = (x1 - x0) / aspect / 2, centre = (y0 + y1) / 2;
        y0 = centre - half;
        y1 = centre + half;
    }
    std::vector<PixelPolygon> polygons;
    for (const VoglObjectItem& item : VoglObjectItems(theModel->displayObjects[3])) {
        if (item.kind != VoglObjectItem::Polygon)
            continue;
        const COLORREF c = MswinGetColorTable()[static_cast<std::size_t>(item.colour & 0xFF)];
        PixelPolygon polygon{QColor(GetRValue(c), GetGValue(c), GetBValue(c)), {}};
        for (std::size_t k = 0; k + 1 < item.points.size(); k += 2) {
            const double u = (item.points[k] - x0) / (x1 - x0), v = (item.points[k + 1] - y0) / (y1 - y0);
            polygon.points.emplace_back(int(u * (kWidth - 1)), int((kHeight - 1) - v * (kHeight - 1)));
        }
        polygons.push_back(std::move(polygon));
    }
    CloseGraphics();
    return polygons;
}

void BM_QPainterIsoareaPolygons(benchmark::State& state) {
    const std::vector<PixelPolygon> polygons = IsoareaPixelPolygons();
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setPen(Qt::NoPen);
        for (const PixelPolygon& polygon : polygons) {
            painter.setBrush(polygon.colour);
            painter.drawPolygon(polygon.points.data(), int(polygon.points.size()), Qt::WindingFill);
        }
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(polygons.size()));
}
BENCHMARK(BM_QPainterIsoareaPolygons)->Unit(benchmark::kMillisecond);

void BM_OpenToPicture(benchmark::State& state) {
    const ModelFiles& files = GridFiles();
    OpenGraphics(false);
    isoColourCount = 228;
    isoIntervalWidth = 0;
    for (auto _ : state) {
        if (OpenModel(files.mesh) != 254)
            state.SkipWithError("mesh not read");
        LoadResults(files.results);
        RedrawModel();
        if (IsoareaPlot(0, 0) != 254 || theModel->plotKind != 2)
            state.SkipWithError("no iso-area plot");
    }
    CloseGraphics();
}
BENCHMARK(BM_OpenToPicture)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksWithWidgets(argc, argv, nullptr); }
