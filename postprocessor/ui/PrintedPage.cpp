/*
 * Lays out a printed page around the picture and makes the texts and the legend scale that go on
 * it. The text functions and MakeLegendScale gather what is to be shown from the model and the
 * contour levels; DrawPageLayout then draws the frame, the information bar and, through
 * DrawPrintedLegend, the legend. Drawing works in the units of PageFrame, while fonts are sized
 * through unitsPerPoint. The functions that change the context's font, alignment or background
 * mode put the former ones back before they return.
 */
#include "postprocessor/ui/PrintedPage.h"

#include <algorithm>
#include <cmath>

#include "core/TaggedString.h"
#include "postprocessor/graphics/Graf.h"
#include "postprocessor/model/ViewerModel.h"
#include "postprocessor/model/ViewerUtils.h"

namespace {

constexpr unsigned kLegendTitle = 144;
constexpr unsigned kMinText = 145;
constexpr unsigned kMaxText = 146;
// Font sizes in tenths of a point: 8 points for the bar and the legend's title, 4 for the legend's
// labels.
constexpr int kBarFontTenths = 80;
constexpr int kLabelFontTenths = 40;
constexpr int kLabelSteps = 20;  // labels stand at least a twentieth of the range apart

// Arial of that many tenths of a point, as tall on paper whatever the page's scale.
QFont PointFont(int tenths, double unitsPerPoint) {
    QFont font(QStringLiteral("Arial"));
    // 80 tenths at 2 units per point give 16 units. The floor of 1 matters on small scales, where
    // rounding could give 0, a pixel size that Qt does not accept.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(tenths / 10.0 * unitsPerPoint))));
    return font;
}

std::string Number(double value) {
    CTaggedString text;
    text.AppendFormat("%g", value);
    return text.Text();
}

std::string TrimRight(std::string text) {
    const auto end = text.find_last_not_of(" \t\r\n");
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
}

// The first text starts 5 units inside the left edge; the second is centred on the middle of the
// bar, so its x is a centre and not a start: edges 0 and 400 give 200.
void DrawInfoBarTexts(CDrawContext& dc, const PageFrame& f, double unitsPerPoint,
                      const std::string& firstText, const std::string& secondText) {
    const QFont previousFont = dc.SelectFont(PointFont(kBarFontTenths, unitsPerPoint));
    const unsigned previousAlign = dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.TextOut(f.left + 5, f.bottom + 5, firstText);
    if (!secondText.empty()) {
        dc.SetTextAlign(TA_CENTER | TA_TOP);
        dc.TextOut((f.left + f.right) / 2, f.bottom + 5, secondText);
    }
    dc.SetTextAlign(previousAlign);
    dc.SelectFont(previousFont);
}

}  // namespace

// A path without a slash is returned whole; one that ends in a slash gives an empty name.
std::string InfoBarFileName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Local time, not UTC. The text begins with a blank, which belongs to the format.
std::string InfoBarDateTime(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    char text[64];
    const std::size_t n = std::strftime(text, sizeof text, " %d/%m/%y %H:%M", &local);
    return std::string(text, n);
}

namespace {
// The chosen set of the current step; null when analysis, step or set is not chosen.
const ResultSet* ChosenSet(const ViewerModel& model) {
    // The indexes are tested from the outside in, as the steps belong to the chosen analysis and
    // the sets to the chosen step. An index left over from a longer list gives null here. The
    // pointer returned is still owned by the model.
    if (model.currentAnalysis == kNone || model.currentStep == kNoStep || model.currentComponent == kNone)
        return nullptr;
    if (model.currentAnalysis >= static_cast<int>(model.analyses.size()))
        return nullptr;
    const AnalysisEntry& analysis = model.analyses[static_cast<std::size_t>(model.currentAnalysis)];
    if (model.currentStep >= static_cast<int>(analysis.steps.size()))
        return nullptr;
    const StepEntry& step = analysis.steps[static_cast<std::size_t>(model.currentStep)];
    if (model.currentComponent >= static_cast<int>(step.sets.size()))
        return nullptr;
    return step.sets[static_cast<std::size_t>(model.currentComponent)].get();
}
}  // namespace

// The pointer goes into the set's own vector, so it must not be kept across a change of the
// results.
const ResultComponent* ChosenComponent(const ViewerModel& model) {
    const ResultSet* set = ChosenSet(model);
    const int c = model.currentComponent2;
    if (!set || c == kNone || c >= static_cast<int>(set->components.size()))
        return nullptr;
    return &set->components[static_cast<std::size_t>(c)];
}

// levels must hold count values for isolines but count + 1 for areas, as a band needs both its
// limits: 3 bands take 4 levels and 3 colours. Without levels or with a count of 0 the scale
// carries just its minimum and maximum.
LegendScale MakeLegendScale(bool isolines, const float* levels, int count, float min, float max,
                            const std::array<COLORREF, 256>& table) {
    LegendScale legend;
    legend.isolines = isolines;
    legend.min = min;
    legend.max = max;
    const int n = std::clamp(count, 0, static_cast<int>(levelColours.size()));
    if (n == 0 || !levels)
        return legend;
    legend.levels.assign(levels, levels + (isolines ? n : n + 1));
    // The level's colour is an index into the 256 colours of the table; the mask keeps it inside.
    for (int k = 0; k < n; ++k)
        legend.colours.push_back(
            table[static_cast<std::size_t>(levelColours[static_cast<std::size_t>(k)]) & 0xFF]);
    return legend;
}

std::string InfoBarResultText(const ViewerModel& model) {
    const ResultSet* chosen = ChosenSet(model);
    if (!chosen)
        return {};
    const ResultSet& set = *chosen;
    const int c = model.currentComponent2;
    // Without a named component the whole set name stands alone. The test for an empty name also
    // makes the call of front() below valid.
    if (c == kNone || c >= static_cast<int>(set.components.size()) ||
        set.components[static_cast<std::size_t>(c)].name.empty())
        return TrimRight(set.name);
    const std::string& componentName = set.components[static_cast<std::size_t>(c)].name;
    const std::string setWord = CTaggedString(set.name).GetToken(1, " \n\t,:=").Text();
    if (model.currentComponent == 0 && componentName.front() == '|')
        return setWord;
    // The component's name is cut at a hyphen too, unlike the set's.
    return setWord + " " + CTaggedString(componentName).GetToken(1, " \n\t,:=-").Text();
}

// With a picture from 0,0 to 400,300, a bar of 30 and a legend of 100, the bar fills 0,300 to
// 400,330 and the legend 400,0 to 500,330. A part of size 0 is replaced by a plain line, so the
// picture stays closed on that side. A null legend leaves its column framed but empty.
void DrawPageLayout(CDrawContext& dc, const PageFrame& f, double unitsPerPoint, const std::string& firstText,
                    const std::string& secondText, const LegendScale* legend) {
    const int i = f.infoBarHeight;
    const int w = f.legendWidth;
    if (i > 0) {
        dc.Rectangle(f.left, f.bottom, f.right, f.bottom + i);
        DrawInfoBarTexts(dc, f, unitsPerPoint, firstText, secondText);
    } else {
        dc.MoveTo(f.left, f.bottom);
        dc.LineTo(f.right, f.bottom);
    }
    if (w > 0) {
        dc.Rectangle(f.right, f.top, f.right + w, f.bottom + i);
        if (legend)
            DrawPrintedLegend(dc, f, unitsPerPoint, *legend);
    } else {
        dc.MoveTo(f.right, f.top);
        dc.LineTo(f.right, f.bottom);
    }
    dc.MoveTo(f.left, f.bottom + i);
    dc.LineTo(f.left, f.top);
    dc.LineTo(f.right + w, f.top);
}

void DrawPrintedLegend(CDrawContext& dc, const PageFrame& f, double unitsPerPoint,
                       const LegendScale& legend) {
    const int w = f.legendWidth;
    // The colour box takes a quarter of the legend's width and half the page's height. The label
    // column beside it has the same height, so one level falls at the same depth in both.
    const PixelRect box{f.right + 5, f.top + 30, f.right + 5 + w / 4,
                        f.top + 30 + (f.bottom + f.infoBarHeight - f.top) / 2};
    const PixelRect column{box.right + 5, box.top - 5, f.right + w + 5, box.bottom - 5};
    const QFont previousFont = dc.SelectFont(PointFont(kBarFontTenths, unitsPerPoint));
    const unsigned previousAlign = dc.SetTextAlign(TA_LEFT | TA_TOP);
    const int previousMode = dc.SetBkMode(TRANSPARENT);
    dc.TextOut(f.right + 5, f.top + 5, LoadResString(kLegendTitle));
    dc.SelectFont(PointFont(kLabelFontTenths, unitsPerPoint));

    const double min = legend.min, max = legend.max, range = max - min;
    const int boxHeight = box.bottom - box.top;
    const int columnHeight = column.bottom - column.top;
    // A component without range has one band (or line) and nothing to label.
    auto yOf = [&](double u, int top, int height) {
        // The maximum is at the top: for 0 to 10 over a height of 165, level 5 lies 82 units down.
        // Without range the bottom is returned, which avoids dividing by zero.
        return range > 0 ? top + static_cast<int>(height * (max - u) / range) : top + height;
    };
    double threshold = min;
    const int n = legend.Count();
    const int levelCount = static_cast<int>(legend.levels.size());
    for (int k = 0; k < n && k < levelCount; ++k) {
        const double lo = legend.levels[static_cast<std::size_t>(k)];
        // The fallback to max keeps the read inside levels when there are no more levels than
        // colours, as with isolines.
        const double hi = k + 1 < levelCount ? legend.levels[static_cast<std::size_t>(k) + 1] : max;
        const DrawBrush brush = DrawBrush::Solid(legend.colours[static_cast<std::size_t>(k)]);
        const int yLo = yOf(lo, box.top, boxHeight);
        if (legend.isolines) {
            dc.FillRect({box.left, yLo, box.right, yLo + 1}, brush);
        } else {
            // A band's upper edge is computed just like the next band's lower one, so neighbours
            // meet without a gap. Without range both edges would coincide, so the single band
            // takes the whole box.
            const int yHi = range > 0 ? yOf(hi, box.top, boxHeight) : box.top;
            dc.FillRect({box.left, yHi, box.right, yLo}, brush);
        }
        // A label stands at its own level (the column is 5 units higher than the box, so the text
        // sits on the level's line), not at the band's upper limit, a band above its value.
        if (range > 0 && lo > threshold) {
            // The threshold moves on by a fixed step, not to the label's value. For 0 to 20 the
            // step is 1: level 0 gets no label, 0.4 gets one, 0.8 is skipped and 1.2 is labelled.
            // The minimum is named by the text under the box instead.
            threshold += range / kLabelSteps;
            dc.TextOut(column.left, yOf(lo, column.top, columnHeight), Number(lo));
        }
    }
    dc.TextOut(f.right + 5, box.bottom + 15, LoadResString(kMinText) + Number(min));
    dc.TextOut(f.right + 5, box.bottom + 25, LoadResString(kMaxText) + Number(max));
    // previousFont was taken before the title's font was selected, so the caller's font returns
    // although two were selected here.
    dc.SetBkMode(previousMode);
    dc.SetTextAlign(previousAlign);
    dc.SelectFont(previousFont);
}
