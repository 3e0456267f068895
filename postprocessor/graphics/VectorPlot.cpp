#include "postprocessor/graphics/VectorPlot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <vector>

#include "core/WorkerPool.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "postprocessor/graphics/Graf.h"
#include "postprocessor/graphics/PlotLayer.h"
#include "postprocessor/menus/ScreenBox.h"
#include "postprocessor/model/ViewerModel.h"
#include "vogl/Vogl.h"

namespace {

constexpr int kResultSlot = 3;
constexpr int kSecondSlot = 6;
constexpr int kVectorPlotKind = 1;
constexpr int kSingleColour = 17;
constexpr int kTension = 1;
constexpr int kCompression = 4;
constexpr int kScaleColours = 5;
constexpr int kVectorComponent = 2;  // the arrow of both values; its range is the modulus'
// Vector components, and the principal values and their angle of a matrix set.
constexpr int kX = 0, kY = 1, kModulus = 2, kSi = 3, kSii = 4, kAngle = 5;
constexpr double kQuarterTurn = 1.5707963267948966;
constexpr float kHeadShare = 0.125f;

VectorPlotHooks hooks;

void ShowNoStep() {
    platform::ShowMessageBox(platform::LoadString(20139) + " " + platform::LoadString(20140),
                             platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

// Where a set's values stand: the file's points or the Gauss points, as many as both the positions
// and every component's values reach.
struct Positions {
    const float* xy = nullptr;
    int count = 0;
};

Positions PositionsOf(const ResultSet& set) {
    const ViewerModel& m = *theModel;
    Positions at;
    if (set.location == kAtGaussPoints) {
        at.xy = m.gaussXY.data();
        at.count = std::min<int>(m.gaussPointTotal, static_cast<int>(m.gaussXY.size() / 2));
    } else {
        at.xy = m.points.data();
        at.count = std::min<int>(m.pointCount, static_cast<int>(m.points.size() / 2));
    }
    for (const ResultComponent& c : set.components)
        at.count = std::min<int>(at.count, static_cast<int>(c.values.size()));
    return at;
}

float Value(const ResultSet& set, int component, int i) {
    return set.components[static_cast<std::size_t>(component)].values[static_cast<std::size_t>(i)];
}

void Line(std::initializer_list<std::array<float, 2>> vertices) {
    bgnline();
    for (const auto& v : vertices) v2f(v.data());
    endline();
}

// The colour of an arrow by its modulus: band = trunc((modulus - min) / q) of the scale's five
// colours. The band is measured against the picked component's range, so with the x or y component
// it can fall outside 0..4: it is held to the scale's ends. In double: the modulus of two finite
// floats, or a range end, may lie beyond the float range, and a band that is then no number (an
// infinite modulus over an infinite range) is held to the end the modulus stands at.
int ModulusColour(double modulus, double min, double q) {
    double band = q != 0 ? (modulus - min) / q : 0.0;
    if (std::isnan(band))
        band = modulus > min ? kScaleColours - 1 : 0;
    const int b = band < 0 ? 0 : band >= kScaleColours - 1 ? kScaleColours - 1 : static_cast<int>(band);
    return levelColours[static_cast<std::size_t>(b)];
}

// The arrows of positions first to end - 1 for scale s.
void RecordArrows(VoglStream& out, const ResultSet& set, const Positions& at, int first, int end,
                  int component, bool byModulus, float s, double min, double q) {
    const float h = 0.2f * s;
    const bool atGauss = set.location == kAtGaussPoints;
    for (int i = first; i < end; ++i) {
        const float px = at.xy[2 * i], py = at.xy[2 * i + 1];
        const float a = Value(set, kX, i), b = Value(set, kY, i);
        float tx = px, ty = py, u = a, v = b;
        if (component == kX) {
            tx = px + s * a;
            v = atGauss ? static_cast<float>(0.1 * q) : 0.0f;
        } else if (component == kY) {
            ty = py + s * b;
            u = atGauss ? static_cast<float>(0.1 * q) : 0.0f;
        } else {
            tx = px + s * a;
            ty = py + s * b;
        }
        if (byModulus) {
            // The stored modulus is a float: one beyond its range is taken again from x and y.
            double modulus = Value(set, kModulus, i);
            if (!std::isfinite(modulus))
                modulus = std::hypot(static_cast<double>(a), static_cast<double>(b));
            out.Color(ModulusColour(modulus, min, q));
        }
        const float shaft[6] = {px, py, tx, ty, tx + h * (-u + v / 2), ty + h * (-v - u / 2)};
        const float barb[4] = {tx, ty, tx + h * (-u - v / 2), ty + h * (-v + u / 2)};
        out.Line(3, shaft);
        out.Line(2, barb);
    }
}

// Arrows recorded on the program's threads in blocks of a fixed size, so that the object does not
// depend on their number.
constexpr int kArrowsPerBlock = 8192;

// Step 4 of the arrow plot: slot 3 holds one arrow per position for scale s.
void DrawArrows(const ResultSet& set, int component, bool byModulus, float s, double min, double q) {
    makeobj(TakeDisplaySlot(kResultSlot));
    if (!byModulus)
        color(kSingleColour);
    const Positions at = PositionsOf(set);
    const int blocks = (at.count + kArrowsPerBlock - 1) / kArrowsPerBlock;
    std::vector<VoglStream> streams(static_cast<std::size_t>(blocks));
    workers::ForEachBlock(blocks, blocks > 1, [&](int b) {
        // An arrow is a colour change and two lines of three and two vertices.
        streams[static_cast<std::size_t>(b)].Reserve(14 * static_cast<std::size_t>(kArrowsPerBlock));
        RecordArrows(streams[static_cast<std::size_t>(b)], set, at, b * kArrowsPerBlock,
                     std::min(at.count, (b + 1) * kArrowsPerBlock), component, byModulus, s, min, q);
    });
    for (VoglStream& stream : streams) VoglAppendStream(stream);
    closeobj();
    RedrawScene(0, BaseDrawingObject());
}

// Asks "Amplificación:" after each drawing and draws again with the scale times the factor, until an
// empty answer. A text that reads as no number repeats the factor read last (1 before any).
template <typename Draw>
void AmplifyLoop(float s, Draw draw) {
    ScreenPrompt question(0.803f, 0.995f, 0.005f, 0.046f, platform::LoadString(20133), 1, 11, 9, 7);
    question.SetFont("futura.l");
    question.SetTextSize(0.02f, 0.02f);
    float factor = 1;
    std::string answer;
    while (question.Ask(answer) > 0) {
        char* end = nullptr;
        const float read = std::strtof(answer.c_str(), &end);
        if (end != answer.c_str())
            factor = read;
        s *= factor;
        draw(s);
    }
}

// The set now drawn goes to the legend panel with the vector flag: the panel keeps its scale and the
// tool bar's active-result box shows the set's name. This is done as the drawing starts, after the
// component and colouring menus: a redraw while those wait empties the caption of a scene without a
// result plot, and a menu left there keeps the caption of the plot still shown.
void AnnounceSet(const ResultSet& set) {
    if (const auto& legendSetTitle = CurrentPlotLayerHooks().legendSetTitle)
        legendSetTitle(theModel->currentComponent, set.name, set.name, 0, 0, 1);
}

int PlotArrows(const ResultSet& set, int component, bool byModulus) {
    if (component < kX || component > kVectorComponent || set.components.size() < 3)
        return MENU_REFRESH;
    const ResultComponent& picked = set.components[static_cast<std::size_t>(component)];
    double min = picked.min, max = picked.max;
    // A modulus beyond the float range is stored as infinite: the range is then taken again in
    // double from x and y, so the bands keep their meaning.
    if (component == kVectorComponent && (!std::isfinite(min) || !std::isfinite(max))) {
        const Positions at = PositionsOf(set);
        min = HUGE_VAL;
        max = -HUGE_VAL;
        for (int i = 0; i < at.count; ++i) {
            const double modulus =
                std::hypot(static_cast<double>(Value(set, kX, i)), static_cast<double>(Value(set, kY, i)));
            min = std::min(min, modulus);
            max = std::max(max, modulus);
        }
    }
    const float s = AutoVectorScale(set);
    const double q = (max - min) / 4;
    AnnounceSet(set);
    BuildColourScale(kScaleColours);
    theModel->plotKind = kVectorPlotKind;
    const auto draw = [&](float scale) { DrawArrows(set, component, byModulus, scale, min, q); };
    draw(s);
    AmplifyLoop(s, draw);
    makeobj(TakeDisplaySlot(kSecondSlot));
    closeobj();
    return 0;
}

// One arm of a cross: value p along angle t from P.
void DrawArm(float px, float py, float p, double t, float s) {
    const float L = std::fabs(p) * s;
    const float dx = L * static_cast<float>(std::cos(t)), dy = L * static_cast<float>(std::sin(t));
    const float sx = px - dx / 2, sy = py - dy / 2, ex = px + dx / 2, ey = py + dy / 2;
    const float e1x = kHeadShare * (-dx - dy / 2), e1y = kHeadShare * (dx / 2 - dy);
    const float e2x = kHeadShare * (-dx + dy / 2), e2y = kHeadShare * (-dx / 2 - dy);
    // Tension points its heads outwards, compression inwards: the same line with the heads mirrored.
    const float sign = p > 0 ? 1.0f : -1.0f;
    color(p > 0 ? kTension : kCompression);
    Line({{sx - sign * e1x, sy - sign * e1y},
          {sx, sy},
          {sx - sign * e2x, sy - sign * e2y},
          {sx, sy},
          {ex, ey},
          {ex + sign * e1x, ey + sign * e1y},
          {ex, ey},
          {ex + sign * e2x, ey + sign * e2y}});
}

void DrawCrosses(const ResultSet& set, float s) {
    makeobj(TakeDisplaySlot(kResultSlot));
    const Positions at = PositionsOf(set);
    for (int i = 0; i < at.count; ++i) {
        const float px = at.xy[2 * i], py = at.xy[2 * i + 1];
        const double t = Value(set, kAngle, i);
        DrawArm(px, py, Value(set, kSi, i), t, s);
        DrawArm(px, py, Value(set, kSii, i), t + kQuarterTurn, s);
    }
    closeobj();
    RedrawScene(0, BaseDrawingObject());
}

// Steps 3 and 4 of ShowVectors: the set becomes the current one and is drawn by its data type.
int PlotSet(int setIndex, const std::function<int(const ResultSet&)>& plotVectors) {
    const StepEntry* step = CurrentStepEntry();
    if (setIndex < 0 || setIndex >= static_cast<int>(step->sets.size()))
        return MENU_REFRESH;
    const ResultSet& set = *step->sets[static_cast<std::size_t>(setIndex)];
    theModel->currentComponent = setIndex;
    if (set.dataType == kVector)
        plotVectors(set);
    else if (set.dataType == kMatrix3 || set.dataType == kMatrix4)
        PrincipalPlot(set);
    return MENU_REFRESH;
}

}  // namespace

void SetVectorPlotHooks(VectorPlotHooks newHooks) { hooks = std::move(newHooks); }

float AutoVectorScale(const ResultSet& set) {
    const ViewerModel* m = theModel;
    if (!m || set.components.empty())
        return 0;
    double r = std::fabs(static_cast<double>(set.components[0].max) - set.components[0].min);
    // Without a range of component 0 (a uniform x value, a bar with a uniform flux) the magnitude
    // sets the scale; otherwise such a field would show arrows of no length whatever the factor.
    if (r == 0) {
        const auto largest = [&set](int k) {
            if (static_cast<std::size_t>(k) >= set.components.size())
                return 0.0;
            const ResultComponent& c = set.components[static_cast<std::size_t>(k)];
            return c.values.empty() ? 0.0 : std::max(std::fabs(double{c.max}), std::fabs(double{c.min}));
        };
        if (set.dataType == kVector)
            r = largest(kModulus);
        else if (set.dataType == kMatrix3 || set.dataType == kMatrix4)
            r = std::max(largest(kSi), largest(kSii));
    }
    if (r == 0)
        return 0;
    const double size = std::max(std::fabs(double{m->xMax} - m->xMin), std::fabs(double{m->yMax} - m->yMin));
    return static_cast<float>(size / (20 * r));
}

int VectorPlotDirect(const ResultSet& set, int component, int colourMode) {
    if (component == kNone)
        return MENU_REFRESH;
    if (!theModel)
        return 0;
    PlotArrows(set, component, colourMode == 1);
    return 0;
}

int VectorPlot(const ResultSet& set) {
    if (!theModel)
        return MENU_REFRESH;
    const int component = ChooseFromResultMenu(set.ComponentMenu());
    if (component == MENU_BACK)
        return MENU_REFRESH;
    const int colouring = hooks.chooseColouring ? hooks.chooseColouring() : MENU_BACK;
    if (colouring == MENU_BACK)
        return MENU_REFRESH;
    // Menu 10: item 0 "Color-Módulo", item 1 "Un color".
    PlotArrows(set, component, colouring == 0);
    return 0;
}

int PrincipalPlot(const ResultSet& set) {
    if (!theModel || set.components.size() <= static_cast<std::size_t>(kAngle))
        return 0;
    const float s = AutoVectorScale(set);
    AnnounceSet(set);
    theModel->plotKind = kVectorPlotKind;
    const auto draw = [&set](float scale) { DrawCrosses(set, scale); };
    draw(s);
    AmplifyLoop(s, draw);
    return 0;
}

int ShowVectors() {
    const StepEntry* step = CurrentStepEntry();
    if (!step) {
        ShowNoStep();
        return 0;
    }
    const int chosen = ChooseFromResultMenu(step->NonScalarMenu());
    if (chosen == MENU_BACK)
        return MENU_REFRESH;
    return PlotSet(chosen, [](const ResultSet& set) { return VectorPlot(set); });
}

int ShowVectorsForSet(int setIndex, int component, int colourMode) {
    if (!CurrentStepEntry()) {
        ShowNoStep();
        return 0;
    }
    if (setIndex == kNone)
        return MENU_REFRESH;
    return PlotSet(setIndex, [component, colourMode](const ResultSet& set) {
        return VectorPlotDirect(set, component, colourMode);
    });
}
