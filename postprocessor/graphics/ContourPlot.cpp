#include "postprocessor/graphics/ContourPlot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/TaggedString.h"
#include "core/WorkerPool.h"
#include "postprocessor/graphics/Graf.h"
#include "postprocessor/graphics/PlotLayer.h"
#include "postprocessor/model/ViewerModel.h"
#include "postprocessor/model/ViewerUtils.h"
#include "vogl/Vogl.h"

float contourLevels[kMaxContourLevels] = {};
int contourCount = 0;

namespace {

constexpr int kResultSlot = 3;
constexpr int kMaxBands = 228;
constexpr int kMaxLines = 226;
// The counts the settings start with: what a count of 0 without a width falls back to.
constexpr int kDefaultBands = 228;
constexpr int kDefaultLines = 50;
constexpr unsigned kChooseLoadCase = 20029, kAndStepFirst = 20030;

// The legend-area widget of the graphics context: x 0.65 to 0.795, y 0.055 to 0.3.
constexpr float kLegendBottom = 0.055f, kLegendTop = 0.3f;

const StepEntry* ChosenStep() {
    const ViewerModel* m = theModel;
    if (!m || m->currentAnalysis == kNone || m->currentStep == kNoStep || m->currentAnalysis < 0 ||
        m->currentAnalysis >= static_cast<int>(m->analyses.size()))
        return nullptr;
    const AnalysisEntry& analysis = m->analyses[static_cast<std::size_t>(m->currentAnalysis)];
    if (m->currentStep < 0 || m->currentStep >= static_cast<int>(analysis.steps.size()))
        return nullptr;
    return &analysis.steps[static_cast<std::size_t>(m->currentStep)];
}

int BaseObject(const ViewerModel& m) {
    return m.baseDrawing == 0 || m.baseDrawing == 1 ? m.displayObjects[m.baseDrawing] : 0;
}

// Levels 0..last from min in steps of w, the last raised to max when it falls below.
void FillLevels(float min, float max, float w, int last) {
    contourLevels[0] = min;
    for (int i = 1; i <= last; ++i) contourLevels[i] = contourLevels[i - 1] + w;
    if (contourLevels[last] < max)
        contourLevels[last] = max;
}

// The number of steps of width w in [min, max], plus one; in double precision so that a tiny width
// cannot overflow the count.
double FixedCount(float min, float max, float w) {
    return std::trunc((static_cast<double>(max) - min) / w) + 1;
}

// --- Drawing over the triangles --------------------------------------------------------------------

struct Vertex {
    float x, y, v;
};

// The point of an edge P-Q (vP <= vQ) at value s; every value maps to P on an edge of equal values.
struct EdgeLine {
    float sx = 0, sy = 0, cx = 0, cy = 0;
    EdgeLine(const Vertex& P, const Vertex& Q) {
        if (Q.v != P.v) {
            sx = (Q.x - P.x) / (Q.v - P.v);
            sy = (Q.y - P.y) / (Q.v - P.v);
        }
        cx = P.x - sx * P.v;
        cy = P.y - sy * P.v;
    }
    Vertex At(float s) const { return {sx * s + cx, sy * s + cy, s}; }
};

// Records the pieces of a block of triangles; a colour is recorded only when it changes.
class ContourRecorder {
public:
    explicit ContourRecorder(VoglStream& stream) : m_stream(stream) {}
    void Colour(int index) {
        if (index != m_colour) {
            m_stream.Color(index);
            m_colour = index;
        }
    }
    void Polygon(std::initializer_list<Vertex> vertices) {
        float xy[2 * 5];
        int n = 0;
        for (const Vertex& p : vertices) {
            xy[2 * n] = p.x;
            xy[2 * n + 1] = p.y;
            ++n;
        }
        m_stream.Polygon(n, xy);
    }
    void Line(const Vertex& a, const Vertex& b) {
        const float xy[4] = {a.x, a.y, b.x, b.y};
        m_stream.Line(2, xy);
    }

private:
    VoglStream& m_stream;
    int m_colour = -1;
};

// Blocks of triangles recorded on the program's threads; a fixed size, so that the object does not
// depend on their number.
constexpr int kTrianglesPerBlock = 8192;

// The triangle's points ordered by value into L, M, H.
void OrderByValue(const Vertex& a, const Vertex& b, const Vertex& c, Vertex& L, Vertex& M, Vertex& H) {
    if (b.v <= a.v) {
        H = a, M = b, L = c;
        if (b.v < c.v) {
            M = c, L = b;
            if (a.v < c.v)
                H = c, M = a;
        }
    } else {
        H = b, M = a, L = c;
        if (a.v < c.v) {
            M = c, L = a;
            if (b.v < c.v)
                H = c, M = b;
        }
    }
}

// b(v): the band below the first level not below v (band 0 for the minimum), levels 0..last.
int BandOf(float v, int last) {
    // The levels never fall (each is the one before plus a width of zero or more, the last raised
    // to the maximum), so the first one not below v is found by halving.
    const float* first =
        std::partition_point(contourLevels, contourLevels + last, [v](float level) { return level < v; });
    const auto k = static_cast<int>(first - contourLevels);
    return k > 0 ? k - 1 : 0;
}

void FillTriangle(ContourRecorder& out, const Vertex& L, const Vertex& M, const Vertex& H, int last) {
    const int bL = BandOf(L.v, last), bM = BandOf(M.v, last), bH = BandOf(H.v, last);
    if (bL == bM && bM == bH) {
        out.Colour(levelColours[static_cast<std::size_t>(bL)]);
        out.Polygon({L, M, H});
        return;
    }
    const EdgeLine LM(L, M), MH(M, H), LH(L, H);
    Vertex P1 = L, P2 = bL == bM ? M : L;
    int i = bL + 1;
    for (; i <= bM; ++i) {
        const Vertex A = LM.At(contourLevels[i]), B = LH.At(contourLevels[i]);
        out.Colour(levelColours[static_cast<std::size_t>(i - 1)]);
        out.Polygon({P1, P2, A, B});
        P1 = B, P2 = A;
    }
    if (bM != bH) {
        // The band that holds M: a pentagon turning at M.
        const Vertex A = MH.At(contourLevels[i]), B = LH.At(contourLevels[i]);
        out.Colour(levelColours[static_cast<std::size_t>(i - 1)]);
        out.Polygon({P1, P2, M, A, B});
        P1 = B, P2 = A;
        for (++i; i <= bH; ++i) {
            const Vertex A2 = MH.At(contourLevels[i]), B2 = LH.At(contourLevels[i]);
            out.Colour(levelColours[static_cast<std::size_t>(i - 1)]);
            out.Polygon({P1, P2, A2, B2});
            P1 = B2, P2 = A2;
        }
    }
    out.Colour(levelColours[static_cast<std::size_t>(bH)]);
    if (bM == bH)
        out.Polygon({P1, P2, M, H});
    else
        out.Polygon({P1, P2, H, H});
}

void LineTriangle(ContourRecorder& out, const Vertex& L, const Vertex& M, const Vertex& H, int last) {
    const int bL = BandOf(L.v, last), bM = BandOf(M.v, last), bH = BandOf(H.v, last);
    if (bL == bM && bM == bH)
        return;
    const EdgeLine LM(L, M), MH(M, H), LH(L, H);
    for (int i = bL + 1; i <= bH; ++i) {
        const float s = contourLevels[i];
        out.Colour(levelColours[static_cast<std::size_t>(i)]);
        out.Line(i <= bM ? LM.At(s) : MH.At(s), LH.At(s));
    }
}

// --- Legend ---------------------------------------------------------------------------------------

std::string LevelLabel(float level) {
    CTaggedString text;
    text.AppendFormat("%.5g", static_cast<double>(level));
    return text.Text();
}

void DrawLegend(int n, bool isolines, int setIndex, const ResultSet& set, const ResultComponent& component) {
    const PlotLayerHooks& hooks = CurrentPlotLayerHooks();
    const LegendFrame frame = ContourLegendFrame();
    const float y1 = frame.y1, y2 = frame.y2;
    // One level alone (fixed intervals over a constant field) has no spacing: one step spans the area.
    const float step = (y2 - y1) / static_cast<float>(isolines ? std::max(1, n - 1) : n);
    if (isolines) {
        if (hooks.legendClearBands)
            hooks.legendClearBands();
    }
    for (int k = 0; k < n; ++k) {
        if (hooks.legendSetColour)
            hooks.legendSetColour(levelColours[static_cast<std::size_t>(k)]);
        const float y = y1 + static_cast<float>(k) * step;
        if (isolines && hooks.legendLine)
            hooks.legendLine(y, y1, y2);
        else if (!isolines && hooks.legendFillBand)
            hooks.legendFillBand(y, y1 + static_cast<float>(k + 1) * step, y1, y2);
    }
    if (hooks.legendClearLabels)
        hooks.legendClearLabels();
    if (hooks.legendSetTitle)
        hooks.legendSetTitle(setIndex, set.name, component.name, component.min, component.max, 0);
    if (!hooks.legendLabel)
        return;
    float y = y1 - 0.9f * frame.dy;
    if (n < 10) {
        for (int k = 0; k < n; ++k, y += step) hooks.legendLabel(y, y1, y2, LevelLabel(contourLevels[k]));
        return;
    }
    const float tenth = (y2 - y1) / 9;
    for (int j = 0; j < 9; ++j, y += tenth) {
        const int k = static_cast<int>(static_cast<float>(j) * static_cast<float>(n) / 9.0f);
        hooks.legendLabel(y, y1, y2, LevelLabel(contourLevels[k]));
    }
    hooks.legendLabel(y, y1, y2, LevelLabel(contourLevels[isolines ? n - 1 : n]));
}

// Steps 1 and 3 of a plot: the chosen step's set at the points and its component, or null.
const ResultComponent* ChosenComponent(const StepEntry& step, int setIndex, int componentIndex,
                                       const ResultSet*& set) {
    const ViewerModel& m = *theModel;
    if (setIndex < 0 || setIndex >= static_cast<int>(step.sets.size()))
        return nullptr;
    set = step.sets[static_cast<std::size_t>(setIndex)].get();
    // A set at the Gauss points has no value per point: the plots would read beyond its values.
    if (!set || set->location != kAtPoints || componentIndex < 0 ||
        componentIndex >= static_cast<int>(set->components.size()))
        return nullptr;
    const ResultComponent& component = set->components[static_cast<std::size_t>(componentIndex)];
    if (static_cast<int>(component.values.size()) < m.totalPointCount)
        return nullptr;
    return &component;
}

int ContourPlot(int setIndex, int componentIndex, bool isolines) {
    const StepEntry* step = ChosenStep();
    if (!step) {
        ShowErrorIds(kChooseLoadCase, kAndStepFirst);
        return 0;
    }
    ViewerModel& m = *theModel;
    const ResultSet* set = nullptr;
    const ResultComponent* component = ChosenComponent(*step, setIndex, componentIndex, set);
    if (!component)
        return 254;
    m.currentComponent = setIndex;
    m.currentComponent2 = componentIndex;
    const int n = isolines ? BuildIsolineLevels(component->min, component->max)
                           : BuildIsoareaLevels(component->min, component->max);
    BuildContourObject(component->values.data(), static_cast<int>(component->values.size()), isolines);
    DrawLegend(n, isolines, setIndex, *set, *component);
    m.plotKind = isolines ? 3 : 2;
    if (const PlotLayerHooks& hooks = CurrentPlotLayerHooks(); hooks.legendInvalidate)
        hooks.legendInvalidate();
    RedrawScene(0, BaseObject(m));
    return 254;
}

int ContourMenuPlot(bool isolines) {
    const StepEntry* step = ChosenStep();
    if (!step) {
        ShowErrorIds(kChooseLoadCase, kAndStepFirst);
        return 0;
    }
    const PlotLayerHooks& hooks = CurrentPlotLayerHooks();
    if (!hooks.chooseFromMenu)
        return 254;
    // The set menu's items answer their set's index in the step (Choose takes that answer).
    const int setIndex = hooks.chooseFromMenu(step->NodalMenu());
    if (setIndex == 255 || setIndex < 0 || setIndex >= static_cast<int>(step->sets.size()))
        return 254;
    const ResultSet& set = *step->sets[static_cast<std::size_t>(setIndex)];
    int componentIndex = 0;
    if (set.componentCount >= 2) {
        componentIndex = hooks.chooseFromMenu(set.ComponentMenu());
        if (componentIndex == 255)
            return 254;
    }
    return ContourPlot(setIndex, componentIndex, isolines);
}

}  // namespace

int BuildIsoareaLevels(float min, float max) {
    int n = std::min(isoColourCount, kMaxBands);
    float w = isoIntervalWidth;
    if (n <= 0) {
        // A count of 0 means fixed intervals; without a usable width the default count stands in,
        // so that nothing divides by zero.
        if (w > 0) {
            const double count = FixedCount(min, max, w);
            n = count > kMaxBands ? kMaxBands : static_cast<int>(count);
            if (count > kMaxBands)
                w = 0;
        } else {
            n = kDefaultBands;
            w = 0;
        }
    } else {
        w = 0;  // a count rules out a width
    }
    if (w == 0)
        w = (max - min) / static_cast<float>(n);
    BuildColourScale(n);
    FillLevels(min, max, w, n);
    contourCount = n;
    return n;
}

int BuildIsolineLevels(float min, float max) {
    int n = std::min(isoLineCount, kMaxLines);
    float w = isoIntervalWidth;
    if (n <= 0) {
        if (w > 0) {
            // One level more than the steps that fit: the last line below the maximum is kept and
            // the level after it closes the range (the maximum itself would otherwise replace it).
            const double count = FixedCount(min, max, w) + 1;
            n = count > kMaxBands ? kMaxLines : static_cast<int>(count);
            if (count > kMaxBands)
                w = 0;
        } else {
            n = kDefaultLines;
            w = 0;
        }
    } else {
        w = 0;
    }
    if (w == 0) {
        w = (max - min) / static_cast<float>(n + 1);
        n += 2;
    }
    BuildColourScale(n);
    FillLevels(min, max, w, n - 1);
    contourCount = n;
    return n;
}

void BuildContourObject(const float* values, int valueCount, bool isolines) {
    ViewerModel* m = theModel;
    if (!m || m->points.empty() || valueCount < m->totalPointCount)
        return;
    int& id = m->displayObjects[kResultSlot];
    if (id == 0)
        id = genobj();
    else
        delobj(id);
    makeobj(id);
    polymode(PYM_FILL);
    const int last = isolines ? contourCount - 1 : contourCount;
    const auto vertex = [m, values](int p) {
        return Vertex{m->points[static_cast<std::size_t>(2 * p)],
                      m->points[static_cast<std::size_t>(2 * p + 1)], values[p]};
    };
    const int blocks = (m->triangleCount + kTrianglesPerBlock - 1) / kTrianglesPerBlock;
    std::vector<VoglStream> streams(static_cast<std::size_t>(blocks));
    workers::ForEachBlock(blocks, blocks > 1, [&](int b) {
        VoglStream& stream = streams[static_cast<std::size_t>(b)];
        stream.Reserve(8 *
                       static_cast<std::size_t>(kTrianglesPerBlock));  // a triangle and a colour now and then
        ContourRecorder out(stream);
        const int end = std::min(m->triangleCount, (b + 1) * kTrianglesPerBlock);
        for (int t = b * kTrianglesPerBlock; t < end; ++t) {
            const std::size_t k = static_cast<std::size_t>(t);
            Vertex L{}, M{}, H{};
            OrderByValue(vertex(m->triNode1[k]), vertex(m->triNode2[k]), vertex(m->triNode3[k]), L, M, H);
            if (isolines)
                LineTriangle(out, L, M, H, last);
            else
                FillTriangle(out, L, M, H, last);
        }
    });
    // A block's first colour repeats the last one of the block before it when the band goes on.
    int colour = -1;
    for (VoglStream& stream : streams) {
        const int leading = stream.LeadingColour(), ending = stream.LastColour();
        VoglAppendStream(stream, leading >= 0 && leading == colour);
        if (ending >= 0)
            colour = ending;
    }
    closeobj();
}

int IsoareaPlot(int set, int component) { return ContourPlot(set, component, false); }
int IsolinePlot(int set, int component) { return ContourPlot(set, component, true); }
int IsoareaMenuPlot() { return ContourMenuPlot(false); }
int IsolineMenuPlot() { return ContourMenuPlot(true); }

LegendFrame ContourLegendFrame() {
    const float dy = 0.05f * (kLegendTop - kLegendBottom);
    return {kLegendBottom + 2 * dy, kLegendTop - 2 * dy, dy};
}
