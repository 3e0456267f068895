// PostQuorl's drawing: a whole contour-plot redraw through the kit and the screen device, against
// the same triangles filled with one QPainter. The triangles are those of a 316 x 316 grid of 4-node
// quadrilaterals split into four triangles around each element's centre (399,424 triangles), each in
// one of 228 mapped colours, recorded in one display object and replayed in back-buffer mode into a
// 900 x 720 device, with the swap. The plain fill gets the same pixel coordinates computed beforehand.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <vector>

#include "postprocessor/graphics/MswinDevice.h"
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
            const float c[4][2] = {{i * h, j * h}, {(i + 1) * h, j * h}, {(i + 1) * h, (j + 1) * h}, {i * h, (j + 1) * h}};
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
            px.p[k] = QPoint(int(t.v[k][0] * double(kWidth - 1)), int((kHeight - 1) - t.v[k][1] * double(kHeight - 1)));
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

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
