// The batch solver refuses a project file on the values it shares with Quorl's core exactly when the
// core's reader refuses it. Each case is a bundled example with one value changed, read by the core
// (refused: its reader's error) and run by the solver (refused: a stop for the deck's data or its
// reading, or an element its coordinates spoil; a run that reads the deck and then stops in its
// computation, a zero pivot or results out of the 32-bit range, took the deck as the core did). The cases are
// a hand table of the values where the two once differed, and every real value of every example changed to
// one of a set of values at the edges of what either takes (the value for a field taken in turn from the set,
// so that each value meets every kind of field across the examples).
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "core/tests/OpenProblem.h"
#include "solver/Vindor.h"
#include "solver/tests/TestFolder.h"

namespace {

namespace fs = std::filesystem;
using solvertest::ReadFile;
using solvertest::WriteFile;

struct Verdicts {
    bool coreRefuses = false;
    bool solverRefuses = false;
    std::string coreReason, solverReason;
};

// The stops for the deck's data: its values, its reading, and an element whose shape its coordinates
// spoil (found by the element loop, by the core's reader as it reads the coordinates).
bool IsDeckRefusal(const std::string& stop) {
    for (const char* start : {"ERROR EN LOS DATOS", "ERROR EN LECTURA DE DATOS",
                              "ERROR DE LECTURA EN LA UNIDAD 5", "PROGRAMA DETENIDO EN SUBRUTINA JACOBM"}) {
        if (stop.rfind(start, 0) == 0) {
            return true;
        }
    }
    return false;
}

Verdicts Judge(const fs::path& folder, const std::string& deck) {
    WriteFile(folder / "caso.tkq", deck);
    Verdicts v;
    auto problem = testprojects::ReadProblem(folder / "caso.tkq");
    v.coreRefuses = problem->nError != 0;
    v.coreReason = problem->sErrorText.Text();
    WriteFile(folder / "Vindor.tmp", solvertest::NameFile("caso.tkq"));
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    const bool ran = vindor::VindorMain();
    fs::current_path(previous);
    v.solverReason = vindor::VindorStopText();
    v.solverRefuses = !ran && IsDeckRefusal(v.solverReason);
    return v;
}

std::string Example(const char* name) { return ReadFile(fs::path(QUORL_EXAMPLES) / name); }

std::string Replaced(std::string text, const std::string& from, const std::string& to, bool replace = true) {
    if (!replace) {
        return text;
    }
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

struct HandCase {
    const char* name;
    const char* example;
    const char* from;
    const char* to;
    bool refused;             // by the core, and by the solver unless solverOnly
    bool solverOnly = false;  // refused by the solver alone
};

// placa's material line, qu4_transitorio's time line.
constexpr const char* kPlacaMaterial =
    "    1            1.5            1.5              0              0              0";
constexpr const char* kTimeLine = "   20        0.25000        1.00000";

const HandCase kHandCases[] = {
    // A positive conductivity below the 32-bit range is taken by both (the solver holds it as 0).
    {"TinyConductivity", "placa.tkq", kPlacaMaterial,
     "    1          1e-46            1.5              0              0              0", false},
    {"ZeroConductivity", "placa.tkq", kPlacaMaterial,
     "    1              0            1.5              0              0              0", true},
    {"NegativeConductivity", "placa.tkq", kPlacaMaterial,
     "    1            1.5           -1.5              0              0              0", true},
    // The largest magnitude either takes, and just beyond it.
    {"LargestValue", "placa.tkq", kPlacaMaterial,
     "    1            1.5            1.5              0          1e100              0", false},
    {"BeyondTheLargestValue", "placa.tkq", kPlacaMaterial,
     "    1            1.5            1.5              0              0        1.1e100", true},
    {"LargePrescribedValue", "placa.tkq", "    1   1    20.00000", "    1   1       1e100", false},
    {"BeyondInAPrescribedValue", "placa.tkq", "    1   1    20.00000", "    1   1     1.1e100", true},
    {"LargeTimeStep", "qu4_transitorio.tkq", kTimeLine, "   20          1e100        1.00000", false},
    {"LargeAlpha", "qu4_transitorio.tkq", kTimeLine, "   20        0.25000          1e100", false},
    {"BeyondInTheTimeStep", "qu4_transitorio.tkq", kTimeLine, "   20        1.1e100        1.00000", true},
    // The one difference: a time step of zero in 32 bits. The core never steps in time and takes it;
    // the solver divides the capacity by it and refuses it with its reason, which Quorl shows.
    {"ZeroTimeStep", "qu4_transitorio.tkq", kTimeLine, "   20              0        1.00000", false, true},
    {"TimeStepBelowTheRange", "qu4_transitorio.tkq", kTimeLine, "   20          1e-46        1.00000", false,
     true},
};

void PrintTo(const HandCase& c, std::ostream* os) { *os << c.name; }

class CoreAgreement : public testing::TestWithParam<HandCase> {
protected:
    solvertest::TempFolder folder_;
};

TEST_P(CoreAgreement, RefusesWhatTheCoreRefuses) {
    const HandCase& c = GetParam();
    const Verdicts v = Judge(folder_.Path(), Replaced(Example(c.example), c.from, c.to));
    EXPECT_EQ(v.coreRefuses, c.refused) << v.coreReason;
    EXPECT_EQ(v.solverRefuses, c.refused || c.solverOnly) << v.solverReason;
}

INSTANTIATE_TEST_SUITE_P(Values, CoreAgreement, testing::ValuesIn(kHandCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The real values of a project file but its coordinates: each token with a decimal point or an
// exponent, but the first of its line, and every value of a material line (integers there too);
// where each ends and how many blanks stand before it (a new value may take them all but one,
// staying in its field). The coordinates are left out: they make the elements' shapes, which the two
// judge by rules of their own (the solver stops on a clockwise element, which the core takes).
struct ValueToken {
    std::size_t end;
    std::size_t room;
};

std::vector<ValueToken> RealValues(const std::string& text) {
    std::vector<ValueToken> values;
    std::size_t lineStart = 0;
    while (lineStart < text.size()) {
        std::size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos) {
            lineEnd = text.size();
        }
        struct Token {
            std::size_t begin, end;
        };
        std::vector<Token> tokens;
        for (std::size_t i = lineStart; i < lineEnd;) {
            if (text[i] == ' ') {
                ++i;
                continue;
            }
            const std::size_t begin = i;
            while (i < lineEnd && text[i] != ' ') {
                ++i;
            }
            tokens.push_back({begin, i});
        }
        // A material line: a number in columns 1-5, then values ending every 15 columns.
        bool material = tokens.size() >= 6;
        for (std::size_t k = 0; material && k < 6; ++k) {
            material = tokens[k].end - lineStart == 5 + 15 * k;
        }
        const bool coordinates = tokens.size() == 3 && tokens[0].end - lineStart == 5 &&
                                 tokens[1].end - lineStart == 15 && tokens[2].end - lineStart == 25;
        for (std::size_t k = 1; k < tokens.size() && !coordinates; ++k) {
            const std::string token = text.substr(tokens[k].begin, tokens[k].end - tokens[k].begin);
            const bool numeric =
                !token.empty() && (std::isdigit(static_cast<unsigned char>(token.back())) != 0);
            const bool real = token.find_first_of(".eE") != std::string::npos;
            if (numeric && (real || (material && k <= 5))) {
                values.push_back({tokens[k].end, tokens[k].begin - tokens[k - 1].end - 1});
            }
        }
        lineStart = lineEnd + 1;
    }
    return values;
}

TEST(CoreAgreementOnExamples, EveryRealValueAtTheEdges) {
    const char* const examples[] = {"placa.tkq",          "qu4_flujos.tkq",        "qu8_flujo_lateral.tkq",
                                    "qu9_conveccion.tkq", "tri3_temperaturas.tkq", "tri6_generacion.tkq",
                                    "qu4_transitorio.tkq"};
    const char* const edges[] = {"0", "-1", "1e-46", "-1e-46", "1e20", "1e100", "1.1e100", "-1.1e100"};
    solvertest::TempFolder folder;
    int judged = 0, refused = 0;
    for (const char* example : examples) {
        // Two time steps show all a transient example's values do.
        const std::string text =
            Replaced(Example(example), "\n   20        0.25000", "\n    2        0.25000",
                     std::string(example) == "qu4_transitorio.tkq");
        const std::size_t timeLine = text.find("\n    2        0.25000");
        const std::size_t timeStepEnd = timeLine == std::string::npos ? 0 : timeLine + 1 + 20;
        for (const ValueToken& value : RealValues(text)) {
            // The value's own characters, found back from its end.
            std::size_t start = value.end;
            while (start > 0 && text[start - 1] != ' ') {
                --start;
            }
            const std::size_t width = value.end - start;
            for (const std::string edge : edges) {
                // A time step of zero in 32 bits: the one difference (ZeroTimeStep above).
                const bool zeroTimeStep =
                    value.end == timeStepEnd && static_cast<float>(std::stod(edge)) == 0.0f;
                if (edge.size() > width + value.room || zeroTimeStep) {
                    continue;
                }
                std::string deck = text;
                const std::size_t span = std::max(width, edge.size());
                deck.replace(value.end - span, span, std::string(span - edge.size(), ' ') + edge);
                const Verdicts v = Judge(folder.Path(), deck);
                ++judged;
                refused += v.coreRefuses ? 1 : 0;
                EXPECT_EQ(v.solverRefuses, v.coreRefuses)
                    << example << ", the value ending at byte " << value.end << " made " << edge
                    << "\n  core: " << v.coreReason << "\n  solver: " << v.solverReason;
            }
        }
    }
    // Every example has values of every kind of field; both verdicts occur.
    EXPECT_GT(judged, 400);
    EXPECT_GT(refused, 100);
    EXPECT_LT(refused, judged - 100);
}

}  // namespace
