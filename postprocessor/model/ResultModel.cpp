/*
 * Holds the values of a results file, derives what the file does not give, and sorts everything
 * into the tree of analyses, steps and sets that the viewer's menus offer. A set starts with
 * zeroed arrays, is filled line by line through StoreValues or StoreWeighted, and gets its minimum
 * and maximum from UpdateRange, which has to run after the last store because storing does not
 * touch the range. GroupResults then sorts the blocks, moves their sets into steps and replaces
 * the tree in theModel. Analysis and step menus are built there at once; set and component menus
 * wait for their first use.
 */
#include "postprocessor/model/ResultModel.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <new>
#include <utility>
#include <vector>

#include "core/WorkerPool.h"
#include "postprocessor/model/ViewerModel.h"
#include "postprocessor/model/ViewerUtils.h"

namespace {

// String resources: the first two label menu items, the last two are the messages for a block that
// GroupResults leaves out.
constexpr unsigned kAtras = 20020;
constexpr unsigned kMas = 20132;
constexpr unsigned kRepeated = 20019;
constexpr unsigned kTooManySets = 20150;

// The value components that a line fills, by data type; the others are derived.
constexpr int kGivenComponents[4][4] = {{0, -1, -1, -1}, {0, 1, -1, -1}, {0, 1, 2, -1}, {0, 1, 2, 6}};
// Indexed by data type like the table above, whose largest index in each row must stay below the
// count here (6 below 7 in the last row): StoreValues indexes the components by that table without
// a check.
constexpr int kComponentCounts[4] = {1, 3, 6, 7};

// Puts the set's name in place of each % of the pattern, so "|%|" with the set "q" gives "|q|".
// The inserted name is not scanned again, so a % inside it stays as it is.
std::string ComponentName(int dataType, int k, const std::string& set) {
    static const char* const kVectorNames[] = {"X %", "Y %", "|%|"};
    static const char* const kMatrixNames[] = {"Sxx-%", "Syy-%", "Sxy-%", "Si-%", "Sii-%", "Ang-%", "Szz-%"};
    const char* pattern = dataType == kScalar ? "%" : dataType == kVector ? kVectorNames[k] : kMatrixNames[k];
    std::string name;
    for (const char* c = pattern; *c; ++c) {
        if (*c == '%')
            name += set;
        else
            name += *c;
    }
    return name;
}

// A step value written into a message: truncated toward zero, within the int range.
long StepNumber(float value) {
    // The comparisons are negated so that a NaN, which fails both, lands here too and gives
    // INT_MIN. INT_MAX becomes 2147483648 as a float, so the strict test keeps out every value
    // whose conversion would overflow.
    if (!(value > static_cast<float>(INT_MIN)) || !(value < static_cast<float>(INT_MAX)))
        return value > 0 ? INT_MAX : INT_MIN;
    return static_cast<long>(value);
}

// The answers of the result model's menu items.
int ChooseByPosition() { return 0; }
int MenuBackAction() { return MENU_BACK; }
// The action takes no argument, so the index it answers with has to be fixed at compile time: one
// function for each index.
template <int Index>
int ChooseSet() {
    return Index;
}
// Entry i of the array is the function that answers i. The table made from it has 20 entries and
// SetMenus indexes it unchecked, so kMaxSetsPerStep (16) must not grow past 20 without it.
template <int... I>
constexpr std::array<MenuAction, sizeof...(I)> SetActions(std::integer_sequence<int, I...>) {
    return {&ChooseSet<I>...};
}
// One fixed answer per set index, so a filtered menu still answers with the set's index in its step.
constexpr auto kSetActions = SetActions(std::make_integer_sequence<int, 20>());

// The callers pass at least as many places as the items they add, the closing "back" item
// included.
std::unique_ptr<ScreenMenu> NewMenu(int places, float ymin = 0.11f) {
    return std::make_unique<ScreenMenu>(places, 0.8f, 0.999f, ymin, 0.751f, 16, 16, 16);
}

std::string StepLabel(float value) { return FormatG(static_cast<double>(value)); }

}  // namespace

void AddResultMenuItem(ScreenMenu& menu, const std::string& label, MenuAction action) {
    // The position follows from the items already in the menu: with two there, the third spans
    // 0.68 to 0.717, leaving 0.003 free before its neighbour. The sixteenth, the last of a full
    // step page, starts at 0.16, still above that page's lower edge of 0.107.
    const float top = 0.76f - 0.04f * static_cast<float>(menu.GetCount());
    menu.AddItem(0.803f, 0.995f, top, top + 0.037f, label, action, 15, 7, 8, 0);
}

// ---------------------------------------------------------------------------------------------------
// Components and sets

void ResultComponent::UpdateRange() {
    // In blocks on the threads, the blocks' ranges taken in block order: of equal values (0 and -0)
    // the first one met stays, as in one pass.
    constexpr int kValuesPerBlock = 1 << 16;
    const int n = std::min<int>(count, static_cast<int>(values.size()));
    // Rounded up, so 65537 values make two blocks and the second holds one value. No values make
    // no blocks.
    const int blocks = (n + kValuesPerBlock - 1) / kValuesPerBlock;
    std::vector<std::pair<float, float>> ranges(static_cast<std::size_t>(blocks));
    const float* value = values.data();
    workers::ForEachBlock(blocks, blocks > 1, [&](int b) {
        // In locals: the compiler cannot tell the values from the members.
        float high = -3.4028235e38f, low = 3.4028235e38f;
        for (int i = b * kValuesPerBlock; i < std::min(n, (b + 1) * kValuesPerBlock); ++i) {
            // With the running value as first argument, a NaN is passed over, because a comparison
            // with it is false, and the first of equal values stays.
            high = std::max(high, value[i]);
            low = std::min(low, value[i]);
        }
        // Each block writes its own slot only, so the threads need no lock.
        ranges[static_cast<std::size_t>(b)] = {high, low};
    });
    // Without values the range stays inverted, max below min, the same state as a component that
    // was never scanned.
    float high = -3.4028235e38f, low = 3.4028235e38f;
    for (const auto& [blockHigh, blockLow] : ranges) {
        high = std::max(high, blockHigh);
        low = std::min(low, blockLow);
    }
    max = high;
    min = low;
}

// Members are initialised in the order of their declaration, so dataType is already clamped to
// 0..3 when it indexes the count table. Declaring componentCount before dataType would break that.
ResultSet::ResultSet(const std::string& setName, int type, int where, int capacity)
    : dataType(static_cast<std::uint8_t>(std::clamp(type, 0, 3))),
      location(static_cast<std::uint8_t>(where)),
      name(setName),
      componentCount(kComponentCounts[dataType]) {
    try {
        components.resize(static_cast<std::size_t>(componentCount));
        for (int k = 0; k < componentCount; ++k) {
            ResultComponent& c = components[static_cast<std::size_t>(k)];
            c.name = ComponentName(dataType, k, name);
            // A negative capacity makes an empty but valid set, in which every later store is
            // ignored.
            c.count = std::max(capacity, 0);
            c.values.assign(static_cast<std::size_t>(c.count), 0.0f);
        }
    } catch (const std::bad_alloc&) {
        // Frees the arrays that were obtained before the failure. componentCount keeps its nominal
        // value, so loops over an invalid set must go by components.size().
        components.clear();
        m_valid = false;
    }
}

// Relies on the numbering of the data types: each type carries one value more than the one before.
int ResultSet::ValuesPerLine() const { return dataType + 1; }

void ResultSet::SetGivenName(int k, const std::string& given) {
    // The position in the line is not always the component's index: the fourth value of a matrix
    // is component 6. Unused places hold -1 and are ignored, as is any name for a set whose
    // allocation failed.
    const int c = kGivenComponents[dataType][k];
    if (c >= 0 && c < static_cast<int>(components.size()))
        components[static_cast<std::size_t>(c)].name = given;
}

void PrincipalValues(double sxx, double syy, double sxy, double out[3]) {
    // With sxx = 10, syy = 4 and sxy = 4: c = 7, d = 3, r = 5, so the principal values are 12 and
    // 2 and the angle is AngleOf(0.8, 0.6) / 2.
    const double c = (sxx + syy) / 2;
    const double d = (sxx - syy) / 2;
    const double r = std::sqrt(d * d + sxy * sxy);
    out[0] = c + r;
    out[1] = c - r;
    // With r = 0 every direction is principal, and the division would give NaN, which the
    // finiteness check would then refuse.
    out[2] = r == 0.0 ? 0.0 : AngleOf(sxy / r, d / r) / 2;
}

// Reads the given components at index, so they must be stored first. The fourth matrix value takes
// no part in the principal values.
void ResultSet::StoreDerived(int index) {
    auto at = [this, index](int k) -> float& {
        return components[static_cast<std::size_t>(k)].values[static_cast<std::size_t>(index)];
    };
    if (dataType == kVector) {
        at(2) = static_cast<float>(std::hypot(static_cast<double>(at(0)), static_cast<double>(at(1))));
    } else if (dataType == kMatrix3 || dataType == kMatrix4) {
        double principal[3];
        PrincipalValues(at(0), at(1), at(2), principal);
        for (int k = 0; k < 3; ++k) at(3 + k) = static_cast<float>(principal[k]);
    }
}

bool ResultSet::StoreValues(int index, const float* v) {
    // Values for an invalid set or an index outside it are dropped and count as success, since
    // false is kept for values that are not finite. m_valid is tested first because an invalid set
    // has no components[0].
    if (!m_valid || index < 0 || index >= components[0].count)
        return true;
    const auto at = static_cast<std::size_t>(index);
    // Scalars and vectors, nearly every set, without the general walk over the components.
    if (dataType == kScalar) {
        components[0].values[at] = v[0];
        return std::isfinite(v[0]);
    }
    if (dataType == kVector) {
        // Computed in double and then narrowed: components of 3e38 each are finite floats, but
        // their modulus of about 4.24e38 is not.
        const float modulus =
            static_cast<float>(std::hypot(static_cast<double>(v[0]), static_cast<double>(v[1])));
        components[0].values[at] = v[0];
        components[1].values[at] = v[1];
        components[2].values[at] = modulus;
        return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(modulus);
    }
    for (int k = 0; k < ValuesPerLine(); ++k)
        components[static_cast<std::size_t>(kGivenComponents[dataType][k])]
            .values[static_cast<std::size_t>(index)] = v[k];
    StoreDerived(index);
    return FiniteAt(index);
}

bool ResultSet::FiniteAt(int index) const {
    for (const ResultComponent& c : components)
        if (!std::isfinite(c.values[static_cast<std::size_t>(index)]))
            return false;
    return true;
}

// The nodes' values must already be stored in this set, and the node indices are not checked.
bool ResultSet::StoreWeighted(int index, const int* nodes, const float* weights, int n, bool averageDerived) {
    if (!m_valid || index < 0 || index >= components[0].count)
        return true;
    auto weighted = [&](int k) {
        const std::vector<float>& values = components[static_cast<std::size_t>(k)].values;
        float sum = 0.0f;
        // For T = x^2 on an 8-node square from -1 to 1, the corners give 4 * (-1/4) * 1 = -1 and
        // the mid-sides 1/2 * (0 + 1 + 0 + 1) = 1, so the centre gets the exact value 0.
        for (int a = 0; a < n; ++a) sum += weights[a] * values[static_cast<std::size_t>(nodes[a])];
        return sum;
    };
    const auto at = static_cast<std::size_t>(index);
    // A scalar, and a vector whose modulus is averaged too, need nothing derived.
    if (dataType == kScalar) {
        const float value = weighted(0);
        components[0].values[at] = value;
        return std::isfinite(value);
    }
    // The two rules differ: for (1, 0) and (-1, 0) with weights of 1/2 the averaged modulus is 1,
    // while the modulus of the averaged vector is 0.
    if (dataType == kVector && averageDerived) {
        const float x = weighted(0), y = weighted(1), modulus = weighted(2);
        components[0].values[at] = x;
        components[1].values[at] = y;
        components[2].values[at] = modulus;
        return std::isfinite(x) && std::isfinite(y) && std::isfinite(modulus);
    }
    // The sums are gathered in the order of a value line, so StoreValues can place them and derive
    // the rest as if they had been read from the file.
    float given[4];
    for (int k = 0; k < ValuesPerLine(); ++k) given[k] = weighted(kGivenComponents[dataType][k]);
    const float modulus = dataType == kVector && averageDerived ? weighted(2) : 0.0f;
    StoreValues(index, given);
    if (dataType == kVector && averageDerived)
        components[2].values[static_cast<std::size_t>(index)] = modulus;
    return FiniteAt(index);
}

// The menu is built once and kept, so the component names must be final before the first call.
ScreenMenu& ResultSet::ComponentMenu() const {
    if (!m_componentMenu) {
        m_componentMenu = NewMenu(componentCount + 2);
        for (const ResultComponent& c : components)
            AddResultMenuItem(*m_componentMenu, c.name, ChooseByPosition);
        AddResultMenuItem(*m_componentMenu, LoadResString(kAtras), MenuBackAction);
    }
    return *m_componentMenu;
}

// Builds from setCount, which GroupResults sets after the last set has been added. A call before
// that would keep menus without the sets.
const StepEntry::Menus& StepEntry::SetMenus() const {
    if (m_setMenus)
        return *m_setMenus;
    struct Filter {
        std::unique_ptr<ScreenMenu> Menus::*menu;
        bool (*keeps)(const ResultSet&);
    };
    // Each row pairs a menu with the test its sets must pass. A menu without a row would stay
    // null, and its accessor would dereference it.
    static const Filter kFilters[] = {
        {&Menus::all, [](const ResultSet&) { return true; }},
        {&Menus::nonScalar, [](const ResultSet& s) { return s.dataType != kScalar; }},
        {&Menus::nodalVector,
         [](const ResultSet& s) { return s.dataType == kVector && s.location == kAtPoints; }},
        {&Menus::nodal, [](const ResultSet& s) { return s.location == kAtPoints; }},
        {&Menus::gauss, [](const ResultSet& s) { return s.location == kAtGaussPoints; }},
    };
    auto menus = std::make_unique<Menus>();
    const std::string back = LoadResString(kAtras);
    for (const Filter& filter : kFilters) {
        std::unique_ptr<ScreenMenu> menu = NewMenu(setCount + 2);
        for (int i = 0; i < setCount; ++i) {
            const ResultSet& set = *sets[static_cast<std::size_t>(i)];
            // The action goes by the set's place in the step, not in the filtered menu: in a step
            // with a scalar and then a vector, the first item of the non-scalar menu answers 1.
            if (filter.keeps(set))
                AddResultMenuItem(*menu, set.name, kSetActions[static_cast<std::size_t>(i)]);
        }
        AddResultMenuItem(*menu, back, MenuBackAction);
        (*menus).*filter.menu = std::move(menu);
    }
    // Kept only when all five are complete, so an exception on the way leaves nothing half built.
    m_setMenus = std::move(menus);
    return *m_setMenus;
}

// ---------------------------------------------------------------------------------------------------
// Grouping

void ReleaseAnalyses() {
    ViewerModel* model = theModel;
    if (!model)
        return;
    model->analysisMenu.reset();
    model->analyses.clear();
    model->analysisCount = 0;
    // The selections are indices into the vectors just emptied, so they must not outlive them.
    model->currentAnalysis = kNone;
    model->currentStep = kNoStep;
    model->currentComponent = model->currentComponent2 = kNone;
}

namespace {

// Each key counts only when all earlier ones are equal. Repeats of a set therefore end up side by
// side, which lets GroupResults find them by looking at the previous set alone. Every block must
// still own its set here.
bool BlockBefore(const ResultBlock& a, const ResultBlock& b) {
    if (a.analysisType != b.analysisType)
        return a.analysisType < b.analysisType;
    if (int c = a.analysisName.compare(b.analysisName))
        return c < 0;
    if (a.step != b.step)
        return a.step < b.step;
    if (a.dataType != b.dataType)
        return a.dataType < b.dataType;
    if (a.location != b.location)
        return a.location < b.location;
    return a.set->name < b.set->name;
}

bool SameSet(const ResultSet& a, const ResultSet& b) {
    return a.name == b.name && a.dataType == b.dataType && a.location == b.location;
}

// Pages of 14 steps; every page but the last ends with "Más ..." and "Atrás", the last with "Atrás".
void BuildStepPages(AnalysisEntry& analysis, const std::string& back, const std::string& more) {
    // 30 steps make 30 / 14 + 1 = 3 pages, with 14, 14 and 2 steps.
    const int pages = analysis.stepCount / kStepsPerPage + 1;
    analysis.stepMenus.clear();
    for (int page = 0; page < pages; ++page) {
        const bool last = page == pages - 1;
        const int first = page * kStepsPerPage;
        const int steps = last ? analysis.stepCount - first : kStepsPerPage;
        std::unique_ptr<ScreenMenu> menu = NewMenu(steps + (last ? 1 : 2), 0.107f);
        for (int s = 0; s < steps; ++s)
            AddResultMenuItem(*menu, StepLabel(analysis.steps[static_cast<std::size_t>(first + s)].value),
                              ChooseByPosition);
        if (!last)
            AddResultMenuItem(*menu, more, ChooseByPosition);
        AddResultMenuItem(*menu, back, MenuBackAction);
        analysis.stepMenus.push_back(std::move(menu));
    }
    analysis.stepMenuPages = pages;
}

}  // namespace

void GroupResults(std::vector<ResultBlock>& blocks) {
    ViewerModel* model = theModel;
    if (!model)
        return;
    // A file written step by step is in order already, and a stable sort of a sorted range is that
    // range: the test is a small part of the sort's moves of thousands of blocks.
    if (!std::is_sorted(blocks.begin(), blocks.end(), BlockBefore))
        std::stable_sort(blocks.begin(), blocks.end(), BlockBefore);

    std::vector<AnalysisEntry> analyses;
    // Both point into blocks, which does not change size during the loop. They stay usable after
    // their set has been moved out, because only type, name and step are read through them.
    const ResultBlock* analysisFirst = nullptr;
    const ResultBlock* stepFirst = nullptr;
    for (ResultBlock& block : blocks) {
        // Only analyses of type 3 are told apart by name. Blocks of any other type form one
        // analysis for each type, named after its first block in sorted order.
        const bool newAnalysis =
            !analysisFirst || block.analysisType != analysisFirst->analysisType ||
            (block.analysisType == 3 && block.analysisName != analysisFirst->analysisName);
        if (newAnalysis) {
            AnalysisEntry& analysis = analyses.emplace_back();
            analysis.name = block.analysisName;
            analysis.type = block.analysisType;
            analysisFirst = &block;
        }
        AnalysisEntry& analysis = analyses.back();
        // A new analysis opens a step even when the step value is unchanged. Testing it first also
        // keeps the null stepFirst of the first block from being read.
        if (newAnalysis || block.step != stepFirst->step) {
            analysis.steps.emplace_back().value = block.step;
            stepFirst = &block;
        }
        StepEntry& step = analysis.steps.back();
        // Compared with the last set kept, so a third copy is caught as well as the second.
        if (!step.sets.empty() && SameSet(*step.sets.back(), *block.set)) {
            ShowError(block.set->name, LoadResString(kRepeated), true, StepNumber(block.step));
            continue;
        }
        // The sets come in sorted order, so those left out are the last by data type, location and
        // name, not the last in the file.
        if (static_cast<int>(step.sets.size()) >= kMaxSetsPerStep) {
            ShowError(block.set->name, LoadResString(kTooManySets), true, StepNumber(block.step));
            continue;
        }
        // The block's set is null from here on, so the same blocks cannot be grouped a second
        // time.
        step.sets.push_back(std::move(block.set));
    }

    ReleaseAnalyses();
    // Loaded once: a long transient result has hundreds of step pages.
    const std::string back = LoadResString(kAtras), more = LoadResString(kMas);
    for (AnalysisEntry& analysis : analyses) {
        // The counts come first: BuildStepPages reads stepCount, and the set menus later read
        // setCount.
        analysis.stepCount = static_cast<int>(analysis.steps.size());
        for (StepEntry& step : analysis.steps) step.setCount = static_cast<int>(step.sets.size());
        BuildStepPages(analysis, back, more);
    }
    model->analyses = std::move(analyses);
    model->analysisCount = static_cast<int>(model->analyses.size());
    model->analysisMenu = NewMenu(model->analysisCount + 1);
    for (const AnalysisEntry& analysis : model->analyses)
        AddResultMenuItem(*model->analysisMenu, analysis.name, ChooseByPosition);
    AddResultMenuItem(*model->analysisMenu, back, MenuBackAction);
}
