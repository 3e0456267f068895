// One damaged project file, two readers: PreQuorl's document and Quorl's core read the same files.
// Each case damages one section of an example and says by hand at which line the damage lies (line
// numbers counted in the example); both readers must refuse it there, naming that line, or both
// accept it and keep the same loads. A file that one program opens and the other refuses would let
// a student save and lose what the other program would have read.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <set>

#include "core/FemThermal.h"
#include "core/tests/ThreadCount.h"
#include "platform/MessageBox.h"
#include "preprocessor/model/Node.h"
#include "preprocessor/model/tests/ModelTestSupport.h"
#include "preprocessor/model/tests/Mutations.h"
#include "preprocessor/model/tests/TwoReaders.h"
#include "resources/strings/PreQuorlStrings.h"
#include "resources/strings/QuorlStrings.h"

namespace {

using namespace modeltest;
using Edit = std::function<void(std::vector<std::string>&)>;

Edit Set(size_t line, const char* text) {
    return [=](std::vector<std::string>& lines) { lines[line - 1] = text; };
}
Edit Insert(size_t before, std::vector<std::string> texts) {
    return [=](std::vector<std::string>& lines) {
        lines.insert(lines.begin() + static_cast<long>(before) - 1, texts.begin(), texts.end());
    };
}
Edit Erase(size_t line) {
    return [=](std::vector<std::string>& lines) { lines.erase(lines.begin() + static_cast<long>(line) - 1); };
}

struct DamageCase {
    const char* name;
    const char* example;
    Edit edit;
    int line;           // where the damage is; 0: both readers accept the file
    const char* cause;  // the cause both name, or null when only the line is checked
};

// placa.tkq: 3 control, 4-5 elements, 6-9 nodes, 10-11 prescribed, 12 material, 13 convection head,
// 14 load title, 15 flags, 16-17 point fluxes (3 and 4), 18 closing line.
// qu4_flujos.tkq (6 nodes): 18-19 point fluxes (3 and 6), 20 closing line.
// qu4_transitorio.tkq (12 nodes): 24 time data, 25 initial head (K = 12), 26 convection head.
// qu9_conveccion.tkq: 25 convection head, 26 its side line, 29 loaded-side head, 30 side line,
// 31-33 values, 34 closing line.
const char* const kOrder =
    "Los flujos puntuales deben figurar en orden creciente de nodos: el nodo 3 figura después del nodo 6.";
const DamageCase kCases[] = {
    {"Undamaged", "qu9_conveccion.tkq", [](std::vector<std::string>&) {}, 0, nullptr},
    {"ElementOfSevenTokens", "placa.tkq", Set(4, "    1    1    1    2    3    4    5"), 4, nullptr},
    {"ElementNamingNoNode", "placa.tkq", Set(5, "    2    1    1    3    9"), 5, nullptr},
    {"ElementNumberTwice", "placa.tkq", Set(5, "    1    1    1    3    4"), 5, nullptr},
    {"NodeNumberTwice", "placa.tkq", Set(8, "    2   1.00000   1.00000"), 8, nullptr},
    {"NodeAboveTheCount", "placa.tkq", Set(7, "    5   1.00000   0.00000"), 7, nullptr},
    {"PrescribedNamingNoNode", "placa.tkq", Set(11, "    7   1    20.00000"), 11, nullptr},
    {"PrescribedTwice", "placa.tkq", Set(11, "    1   1    20.00000"), 11, nullptr},
    {"PrescribedOutOfOrder", "placa.tkq", [](std::vector<std::string>& l) { std::swap(l[9], l[10]); }, 11,
     nullptr},
    {"MaterialNumberZero", "placa.tkq", Set(12, "    0            1.5            1.5"), 12, nullptr},
    {"MaterialConductivityNegative", "placa.tkq",
     Set(12, "    1             -2             -2              0              0              0      Acero"),
     12, nullptr},
    {"MaterialConductivityYZero", "placa.tkq", Set(12, "    1            1.5              0  0  0  0  Acero"),
     12, nullptr},
    {"TimeDataMissing", "qu4_transitorio.tkq", Erase(24), 24, nullptr},
    {"ConvectionSideNotASide", "qu9_conveccion.tkq", Set(26, "    2  15  10   4"), 26, nullptr},
    {"ConvectionSideOfNoElement", "qu9_conveccion.tkq", Set(26, "    9  15  10   5"), 26, nullptr},
    {"LoadFlagsMissing", "placa.tkq", Erase(15), 15, nullptr},
    {"PointFluxNamingNoNode", "placa.tkq", Set(16, "    9         5"), 16, nullptr},
    {"PointFluxesInOrder", "qu4_flujos.tkq", [](std::vector<std::string>&) {}, 0, nullptr},
    // The line of node N ends the section: node 3's line after it was read as the closing line by
    // Quorl (which then refused the real one) and left out by PreQuorl.
    {"PointFluxAfterNodeN", "qu4_flujos.tkq", [](std::vector<std::string>& l) { std::swap(l[17], l[18]); },
     19, kOrder},
    {"PointFluxAfterNodeNWithARealValue", "qu4_flujos.tkq",
     [](std::vector<std::string>& l) {
         l[17] = "    6       2.5";
         l[18] = "    3       1.5";
     },
     19, kOrder},
    {"LoadedSideNotASide", "qu9_conveccion.tkq", Set(30, "    2   15   10    4"), 30, nullptr},
    {"LoadedSideValueMissing", "qu9_conveccion.tkq", Erase(33), 33, nullptr},
    {"LoadedSideValueTwice", "qu9_conveccion.tkq", Insert(33, {"     0.000    20.000"}), 34, nullptr},
    {"LineAfterTheClosingLine", "placa.tkq", Insert(19, {"    3         5"}), 19, nullptr},
    {"ClosingLineMissing", "placa.tkq", Erase(18), 0, nullptr},
    // Characters glued to a number make it no number, on every line of numbers alike.
    {"GluedCharactersOnAnElementLine", "tri3_temperaturas.tkq", Set(10, "    7x    1    5    6   10"), 10,
     nullptr},
    {"GluedCharactersOnTheControlLine", "placa.tkq", Set(3, "    4    2    2x   0    3    1    1    2    1"),
     3, nullptr},
    {"GluedCharactersOnAMaterialValue", "placa.tkq",
     Set(12, "    1            1.5x           1.5              0              0              0  Acero"), 12,
     nullptr},
    {"ExtraTokenOnANodeLine", "placa.tkq", Set(7, "    2   1.00000   0.00000   7"), 7, nullptr},
    {"ExtraTokenOnTheLoadFlags", "placa.tkq", Set(15, "    1    0    0    7"), 15, nullptr},
    {"EmptyProblemCount", "placa.tkq", Set(1, ""), 1, nullptr},
    {"ProblemCountWithMore", "placa.tkq", Set(1, "    1    1"), 1, nullptr},
    // The convection head must be a head: a material line in its place is refused there, not at the
    // line after it.
    {"ConvectionHeadReplacedByAMaterialLine", "tri3_temperaturas.tkq",
     Set(39,
         "    1              2              2              0              0              0      Ladrillo"),
     39, nullptr},
    {"ValueTooLarge", "placa.tkq", Set(8, "    3   1e200   1.00000"), 8, "1e+100"},
    // Material lines name their material: out of order they are taken by their numbers.
    {"MaterialsOutOfOrder", "qu4_flujos.tkq",
     [](std::vector<std::string>& l) {
         l[2] = "    6    2    2    0    4    2    2    2    1";
         l[4] = "    2    2    2    3    6    5";
         l.insert(l.begin() + 13,
                  "    2            3.0            3.0              0              0              0  Cobre");
     },
     0, nullptr},
    {"BlankLinesAtTheEnd", "placa.tkq", Insert(19, {"", "  "}), 0, nullptr},
};

// What a reader kept of the loads, in node order: point-flux nodes with their values, and the counts.
struct Kept {
    std::set<std::pair<int, double>> pointFluxes;
    size_t nodes = 0, elements = 0, convectionSides = 0, loadedSides = 0;
    bool operator==(const Kept&) const = default;
};

// Whether PreQuorl's message names that line ("nº 19" ending the text or its first line).
bool NamesLine(const std::string& message, const std::string& line) {
    const std::string mark = "nº " + line;
    const size_t at = message.find(mark);
    return at != std::string::npos &&
           (at + mark.size() == message.size() || message[at + mark.size()] == '\n');
}

class BothReaders : public ::testing::TestWithParam<DamageCase> {};

TEST_P(BothReaders, RefuseAtTheSameLineOrKeepTheSameLoads) {
    const DamageCase& c = GetParam();
    std::vector<std::string> lines = Lines(ReadFile(fs::path(QUORL_EXAMPLES) / c.example));
    c.edit(lines);
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    TempFolder folder;
    const std::string path = folder / "damaged.tkq";
    WriteFile(path, text);

    platform::ScriptedMessageBox boxes;
    COndriselDoc doc;
    const bool preAccepted = doc.ReadFile(path);
    const std::vector<std::string> preMessages = boxes.texts();

    resources::InstallQuorlStrings();
    const FEM_Thermal problem(CTaggedString(path), FORMAT_MEF);
    resources::InstallPreQuorlStrings();
    const std::string coreText = problem.sErrorText.Text();

    if (c.line == 0) {
        ASSERT_TRUE(preAccepted) << (preMessages.empty() ? "" : preMessages[0]);
        ASSERT_EQ(problem.nError, 0) << coreText;
        Kept pre, core;
        pre.nodes = doc.m_Nodes.size();
        pre.elements = doc.m_Elements.size();
        pre.convectionSides = doc.m_ConvectionSides.size();
        pre.loadedSides = doc.m_LoadedSides.size();
        for (const auto& node : doc.m_Nodes)
            if (node->m_bPointFlux && !(node->m_nNumber == problem.nNodes && node->m_dPointFlux == 0.0))
                pre.pointFluxes.insert({node->m_nNumber, node->m_dPointFlux});
        core.nodes = static_cast<size_t>(problem.nNodes);
        core.elements = static_cast<size_t>(problem.nElements);
        core.convectionSides = static_cast<size_t>(problem.nConvSides);
        core.loadedSides = static_cast<size_t>(problem.nLoadedSides);
        for (int p = 1; p <= problem.nPointFluxes; ++p)
            core.pointFluxes.insert({problem.vPointFluxNodes(p), problem.mPointFluxValues(p, 1)});
        EXPECT_TRUE(pre == core);
        EXPECT_EQ(pre.pointFluxes.size(), core.pointFluxes.size());
        // And the whole models alike, field by field.
        EXPECT_TRUE(tworeaders::ReadWithCore(path).model == tworeaders::ReadWithPreQuorl(path).model);
        return;
    }
    const std::string lineText = std::to_string(c.line);
    EXPECT_FALSE(preAccepted);
    ASSERT_FALSE(preMessages.empty());
    // PreQuorl names the line in its section's message or, for a section without one, in the format
    // message that follows.
    const std::string& named = preMessages.size() > 1 && preMessages[0].find("nº ") == std::string::npos
                                   ? preMessages[1]
                                   : preMessages[0];
    EXPECT_TRUE(NamesLine(named, lineText)) << named;
    EXPECT_NE(problem.nError, 0);
    EXPECT_NE(coreText.find("Línea del archivo: " + lineText), std::string::npos) << coreText;
    EXPECT_EQ(coreText.substr(coreText.rfind(' ') + 1), lineText) << coreText;
    if (c.cause) {
        EXPECT_NE(named.find(c.cause), std::string::npos) << named;
        EXPECT_NE(coreText.find(c.cause), std::string::npos) << coreText;
    }
}

INSTANTIATE_TEST_SUITE_P(DamagedSections, BothReaders, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Generated damage: every field and line of every bundled example damaged one way at a time, and
// seeded random mutations of them. Both readers must come to the same verdict, name the same line
// and the same cause, and on acceptance hold the same model.
// Every example the programs bring, in name order.
std::vector<std::string> Examples() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(QUORL_EXAMPLES))
        if (entry.path().extension() == ".tkq")
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string Describe(const tworeaders::Outcome& o) {
    if (o.accepted)
        return "accepted";
    return "refused at line " + std::to_string(o.line) + " (" + o.cause + ")";
}

// Where the readers may differ by design, and why; 0 where they must agree.
const char* DifferenceByDesign(const tworeaders::Outcome& core, const tworeaders::Outcome& pre) {
    auto asked = [](const tworeaders::Outcome& o, const std::string& text) {
        return std::find(o.asked.begin(), o.asked.end(), text) != o.asked.end();
    };
    // A problem count of 0: Quorl asks whether to go on (and, told yes, reads on), PreQuorl takes the
    // file for no project; both at line 1.
    resources::InstallQuorlStrings();
    const std::string noProblem = platform::LoadString(215);
    resources::InstallPreQuorlStrings();
    if (asked(core, noProblem) && !pre.accepted && pre.line == 1)
        return "problem count 0";
    // A problem type of none of the four: PreQuorl asks whether to read it as steady, Quorl refuses it
    // at line 3.
    if (asked(pre, platform::LoadString(58)) && !core.accepted && core.line == 3 && core.cause == "format")
        return "unknown problem type";
    // A count below one on the control line: Quorl cannot compute such a problem and refuses it there,
    // PreQuorl opens what a mesh being built may lack (no node, element, prescribed node or material
    // yet) or refuses a negative count as no count.
    for (const char* count : {"no node", "no element", "no prescribed node", "no material"})
        if (core.cause.rfind(count, 0) == 0 && core.line == 3)
            return "count below one";
    // A mesh read whole whose element is degenerate: Quorl cannot compute it, PreQuorl opens it so that
    // it can be mended.
    if (core.cause.rfind("geometry", 0) == 0 && core.line == 0 && pre.accepted)
        return "degenerate element";
    return nullptr;
}

// Reads texts with both readers and counts where they disagree, describing the first few; the
// differences by design are counted apart and reported at the end.
class Differential {
public:
    explicit Differential(const std::string& folder) : m_Path(folder + "/damaged.tkq") {}
    ~Differential() {
        for (const auto& [why, count] : m_ByDesign)
            std::cout << count << " differ by design: " << why << "\n";
    }
    Differential(const Differential&) = delete;
    Differential& operator=(const Differential&) = delete;

    void operator()(const mutations::Damage& damage) {
        ++files;
        WriteFile(m_Path, damage.text);
        const tworeaders::Outcome core = tworeaders::ReadWithCore(m_Path);
        const tworeaders::Outcome pre = tworeaders::ReadWithPreQuorl(m_Path);
        if (core == pre)
            return;
        if (const char* why = DifferenceByDesign(core, pre)) {
            ++m_ByDesign[why];
            return;
        }
        if (disagreements++ >= 40)
            return;
        std::cout << damage.what << ": Quorl " << Describe(core) << ", PreQuorl " << Describe(pre);
        if (core.accepted && pre.accepted)
            std::cout << ", models differ";
        std::cout << "\n    file begins: " << damage.text.substr(0, 160) << "\n    Quorl: " << core.text
                  << "\n    PreQuorl: " << pre.text << "\n";
    }

    int files = 0;
    int disagreements = 0;

private:
    // On one thread: the verdicts do not depend on the threads (ReaderThreadsTest), and thousands of
    // small files read faster without handing work to them.
    threadtest::ThreadCount m_OneThread{1};
    std::string m_Path;
    std::map<std::string, int> m_ByDesign;
};

TEST(BothReadersDamaged, EveryFieldAndLineOfEveryExample) {
    TempFolder folder;
    const std::vector<std::string> examples = Examples();
    ASSERT_GE(examples.size(), 7u);
    Differential differential(folder.Path().string());
    for (const std::string& name : examples)
        mutations::ForEachFieldDamage(Lines(ReadFile(fs::path(QUORL_EXAMPLES) / name)),
                                      [&](mutations::Damage damage) {
                                          damage.what = name + " " + damage.what;
                                          differential(damage);
                                      });
    std::cout << differential.files << " damaged files, " << differential.disagreements << " disagreements\n";
    EXPECT_EQ(differential.disagreements, 0);
}

TEST(BothReadersDamaged, SeededRandomMutations) {
    TempFolder folder;
    const std::vector<std::string> examples = Examples();
    std::vector<std::string> originals;
    for (const std::string& name : examples) originals.push_back(ReadFile(fs::path(QUORL_EXAMPLES) / name));
    std::mt19937 random(20261225);
    Differential differential(folder.Path().string());
    // A large example in one run of forty (its reads cost a hundred small files'), the small ones in
    // turn in the others.
    std::vector<size_t> small, large;
    for (size_t k = 0; k < originals.size(); ++k)
        (mutations::IsLarge(Lines(originals[k])) ? large : small).push_back(k);
    ASSERT_FALSE(small.empty());
    for (int run = 0; run < 3000; ++run) {
        const size_t turn = static_cast<size_t>(run);
        const size_t example = !large.empty() && turn % 40 == 39 ? large[(turn / 40) % large.size()]
                                                                 : small[turn % small.size()];
        differential({"mutant " + std::to_string(run) + " of " + examples[example],
                      mutations::Mutate(originals[example], random)});
    }
    std::cout << differential.files << " mutants, " << differential.disagreements << " disagreements\n";
    EXPECT_EQ(differential.disagreements, 0);
}

}  // namespace
