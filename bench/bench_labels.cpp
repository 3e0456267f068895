// The draw context's labels, as a mesh view draws its numbers: DT_SINGLELINE | DT_NOCLIP texts
// centred in their boxes on a transparent background, one context per repaint, into a 1920 x 1080
// image (a full-screen view).
// - LabelRepaint/<labels>/<kept>: one repaint of that many distinct labels (the numbers 1..labels),
//   through the store of laid-out labels (kept 1) against the painter's own text (kept 0: a store
//   of no label). 100,000 labels are more than the store holds; 30,000 are drawn after a repaint
//   of 100,000, as when a view shows a part of a larger one.
// - LabelStoreMemory: the heap the store takes after 40 label fonts, each having drawn 40,000
//   numbers (a large mesh's), against what it takes after the first font alone. Every font draws
//   its labels once beforehand without the store, so that the fonts' own glyph caches are not
//   counted.
// Ratios come from the medians of interleaved repetitions:
//   bench_labels --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QGuiApplication>
#include <QImage>
#include <string>
#include <vector>

#include "bench/BenchWidgets.h"
#include "platform/qt/DrawContext.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr unsigned kLabel = DT_SINGLELINE | DT_NOCLIP | DT_CENTER | DT_VCENTER;

QFont LabelFont(int pixelSize) {
    QFont font = QGuiApplication::font();
    font.setPixelSize(pixelSize);
    return font;
}

// Labels 1..count spread over the image in boxes of 20 x 20 pixels, as node numbers are.
void Repaint(QImage& image, int count, const QFont& font) {
    CDrawContext dc(image);
    dc.SelectFont(font);
    dc.SetBkMode(TRANSPARENT);
    for (int k = 1; k <= count; ++k) {
        const int x = static_cast<int>((k * 37LL) % (kWidth - 20));
        const int y = static_cast<int>((k * 53LL) % (kHeight - 20));
        PixelRect box{x, y, x + 20, y + 20};
        dc.DrawText(std::to_string(k), box, kLabel);
    }
}

void LabelRepaint(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool kept = state.range(1) != 0;
    const int bound = CDrawContext::SetLabelCacheBound(kept ? 32768 : 0);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QFont font = LabelFont(11);
    // The view before: a larger one, then this one once, as the user sees them.
    Repaint(image, 100000, font);
    Repaint(image, count, font);
    for (auto _ : state) Repaint(image, count, font);
    state.SetItemsProcessed(state.iterations() * count);
    CDrawContext::SetLabelCacheBound(bound);
}

double HeapBytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks) + static_cast<double>(info.hblkhd);
}

void LabelStoreMemory(benchmark::State& state) {
    constexpr int kFonts = 40;
    constexpr int kLabels = 40000;
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    const int bound = CDrawContext::SetLabelCacheBound(0);
    for (int f = 0; f < kFonts; ++f) Repaint(image, kLabels, LabelFont(9 + f));
    CDrawContext::SetLabelCacheBound(bound);
    double one = 0.0, all = 0.0;
    for (auto _ : state) {
        CDrawContext::SetLabelCacheBound(0);
        CDrawContext::SetLabelCacheBound(bound);
        malloc_trim(0);
        const double before = HeapBytes();
        Repaint(image, kLabels, LabelFont(9));
        one = HeapBytes() - before;
        for (int f = 1; f < kFonts; ++f) Repaint(image, kLabels, LabelFont(9 + f));
        all = HeapBytes() - before;
    }
    state.counters["one_font_MB"] = one / 1e6;
    state.counters["forty_fonts_MB"] = all / 1e6;
    state.counters["ratio"] = one > 0 ? all / one : 0.0;
}

}  // namespace

BENCHMARK(LabelRepaint)->ArgsProduct({{100000, 30000}, {1, 0}})->Unit(benchmark::kMillisecond);
BENCHMARK(LabelStoreMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunBenchmarksWithWidgets(argc, argv, nullptr); }
