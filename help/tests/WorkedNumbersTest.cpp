// The worked numbers of the theory pages (help/teoria/) against the program. Every number a page
// prints from a bundled example carries its key (help/tests/WorkedNumbers.h says the grammar); the
// first test reads every page, computes each key with the core or the batch solver and fails where
// the printed text is not that value to the digits it shows. The second test holds the evaluator
// itself to values worked by hand from closed forms, so that a key that read the wrong quantity
// could not make a page and the program agree by accident.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "help/tests/WorkedNumbers.h"

namespace {

namespace fs = std::filesystem;

fs::path TheoryFolder() { return fs::path(QUORL_TEST_DATA).parent_path().parent_path() / "teoria"; }

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The pages of the theory's contents, in its order (the first is the section's root).
std::vector<std::string> TheoryPages() {
    std::vector<std::string> pages;
    std::istringstream lines(ReadText(TheoryFolder() / "contents.txt"));
    for (std::string line; std::getline(lines, line);) {
        const size_t first = line.find_first_not_of(' ');
        if (first != std::string::npos)
            pages.push_back(line.substr(first));
    }
    return pages;
}

struct MarkedNumber {
    std::string page;
    std::string key;
    std::string text;
};

std::vector<MarkedNumber> MarkedNumbers(const std::string& page) {
    static const std::regex mark(R"re(data-check="([^"]*)"[^>]*>([^<]*)<)re");
    std::vector<MarkedNumber> numbers;
    const std::string html = ReadText(TheoryFolder() / page);
    for (std::sregex_iterator it(html.begin(), html.end(), mark), end; it != end; ++it)
        numbers.push_back({page, (*it)[1].str(), (*it)[2].str()});
    return numbers;
}

class Evaluator {
public:
    std::optional<double> Value(const std::string& keyText, std::string& error) {
        const std::optional<worked::Key> key = worked::ParseKey(keyText, error);
        if (!key)
            return std::nullopt;
        const fs::path file = fs::path(QUORL_EXAMPLES) / (key->example + ".tkq");
        if (!fs::exists(file)) {
            error = "no example " + key->example;
            return std::nullopt;
        }
        auto found = m_examples.find(key->example);
        if (found == m_examples.end())
            found = m_examples.emplace(key->example, std::make_unique<worked::ExampleValues>(file)).first;
        return found->second->Value(*key, error);
    }

private:
    std::map<std::string, std::unique_ptr<worked::ExampleValues>> m_examples;
};

TEST(WorkedNumbersTest, EveryPrintedNumberIsWhatTheProgramComputes) {
    const std::vector<std::string> pages = TheoryPages();
    ASSERT_GT(pages.size(), 10u) << TheoryFolder();
    // A page left out of the contents would print numbers that nothing checks.
    for (const auto& entry : fs::directory_iterator(TheoryFolder())) {
        if (entry.path().extension() == ".html") {
            EXPECT_NE(std::find(pages.begin(), pages.end(), entry.path().filename().string()), pages.end())
                << entry.path().filename() << " is not in contents.txt";
        }
    }
    Evaluator evaluator;
    int checked = 0;
    for (size_t p = 0; p < pages.size(); ++p) {
        const std::vector<MarkedNumber> numbers = MarkedNumbers(pages[p]);
        // Every topic below the root works its example in numbers.
        if (p > 0) {
            EXPECT_FALSE(numbers.empty()) << pages[p] << " prints no worked number";
        }
        for (const MarkedNumber& n : numbers) {
            SCOPED_TRACE(n.page + ": " + n.key);
            std::string error;
            const std::optional<double> value = evaluator.Value(n.key, error);
            ASSERT_TRUE(value.has_value()) << error;
            int decimals = 0;
            const std::optional<double> printed = worked::ParsePrinted(n.text, decimals);
            ASSERT_TRUE(printed.has_value()) << "not a number: \"" << n.text << "\"";
            // The text may round the value to the digits it shows, and no further.
            const double tolerance =
                0.5 * std::pow(10.0, -decimals) * (1.0 + 1e-9) + 1e-12 * std::fabs(*value);
            EXPECT_NEAR(*printed, *value, tolerance) << "the page prints " << n.text;
            ++checked;
        }
    }
    EXPECT_GT(checked, 40);
}

// The keys' own grammar: what a page may write and what it may not.
TEST(WorkedNumbersTest, KeysAndPrintedNumbersFollowTheirGrammar) {
    std::string error;
    const auto key = worked::ParseKey("tri3_temperaturas:K[1][2][3]", error);
    ASSERT_TRUE(key.has_value()) << error;
    EXPECT_EQ(key->example, "tri3_temperaturas");
    EXPECT_EQ(key->quantity, "K");
    EXPECT_EQ(key->indices, (std::vector<int>{1, 2, 3}));
    for (const char* bad :
         {"K[1][2]", ":K[1]", "placa:", "placa:K[1", "placa:K[a]", "placa:K[]", "placa:K[1]x"})
        EXPECT_FALSE(worked::ParseKey(bad, error).has_value()) << bad;

    int decimals = -1;
    EXPECT_EQ(worked::ParsePrinted("\u22121.250", decimals), -1.25);
    EXPECT_EQ(decimals, 3);
    EXPECT_EQ(worked::ParsePrinted("40", decimals), 40.0);
    EXPECT_EQ(decimals, 0);
    for (const char* bad : {"", "1,5", "1.2.3", "1e3", "\u2212"})
        EXPECT_FALSE(worked::ParsePrinted(bad, decimals).has_value()) << bad;
}

// The transient example by a second method: the core's element conductivity matrices, the consistent
// capacity matrix of a unit square (rho c / 36) [4 2 1 2; 2 4 2 1; 1 2 4 2; 2 1 2 4], and one step of
// the implicit scheme (K + C/dt) T1 = (C/dt) T0 solved by Gauss elimination with the prescribed rows
// moved to the right-hand side. The example: five unit squares in a row, k = 1, rho c = 1, dt = 0.25,
// alpha = 1, nodes 1 and 7 at 100, the rest started at 0.
double ImplicitFirstStep(int node) {
    const auto problem = testprojects::OpenProblem(fs::path(QUORL_EXAMPLES) / "qu4_transitorio.tkq");
    if (!problem)
        return NAN;
    const int n = problem->nNodes;
    const double dt = 0.25, rhoC = 1.0;
    const double capacity[4][4] = {{4, 2, 1, 2}, {2, 4, 2, 1}, {1, 2, 4, 2}, {2, 1, 2, 4}};
    std::vector<std::vector<double>> A(static_cast<size_t>(n),
                                       std::vector<double>(static_cast<size_t>(n), 0.0));
    for (int e = 1; e <= problem->nElements; ++e) {
        const CMatrixHandle Ke = problem->ElementStiffness(e);
        const FEM_Element& E = *problem->Element(e);
        for (int i = 1; i <= 4; ++i)
            for (int j = 1; j <= 4; ++j)
                A[static_cast<size_t>(E.Node(i) - 1)][static_cast<size_t>(E.Node(j) - 1)] +=
                    Ke(i, j) + rhoC / 36.0 * capacity[i - 1][j - 1] / dt;
    }
    // T0 = 0 everywhere, so the right-hand side is 0 but for the prescribed columns.
    std::vector<double> b(static_cast<size_t>(n), 0.0), T(static_cast<size_t>(n), 0.0);
    std::set<int> fixed = {1, 7};
    for (int f : fixed) T[static_cast<size_t>(f - 1)] = 100.0;
    std::vector<int> free;
    for (int i = 1; i <= n; ++i)
        if (!fixed.count(i))
            free.push_back(i - 1);
    const size_t m = free.size();
    std::vector<std::vector<double>> M(m, std::vector<double>(m + 1, 0.0));
    for (size_t r = 0; r < m; ++r) {
        for (size_t c = 0; c < m; ++c)
            M[r][c] = A[static_cast<size_t>(free[r])][static_cast<size_t>(free[c])];
        double rhs = b[static_cast<size_t>(free[r])];
        for (int f : fixed) rhs -= A[static_cast<size_t>(free[r])][static_cast<size_t>(f - 1)] * 100.0;
        M[r][m] = rhs;
    }
    for (size_t k = 0; k < m; ++k)
        for (size_t r = k + 1; r < m; ++r) {
            const double factor = M[r][k] / M[k][k];
            for (size_t c = k; c <= m; ++c) M[r][c] -= factor * M[k][c];
        }
    for (size_t k = m; k-- > 0;) {
        double sum = M[k][m];
        for (size_t c = k + 1; c < m; ++c) sum -= M[k][c] * T[static_cast<size_t>(free[c])];
        T[static_cast<size_t>(free[k])] = sum / M[k][k];
    }
    return T[static_cast<size_t>(node - 1)];
}

struct HandValue {
    const char* key;
    double value;
    double tolerance;
    const char* why;
};

// Each value from a closed form, written beside it.
const HandValue kHandValues[] = {
    // TRI3 element 1 of tri3_temperaturas: nodes (0,0), (1,0), (1,1), k = 2, area 1/2;
    // K_ij = k (b_i b_j + c_i c_j) / (4 A) with b = (-1, 1, 0), c = (0, -1, 1).
    {"tri3_temperaturas:K[1][1][1]", 1.0, 1e-12, "k b1 b1 / 4A"},
    {"tri3_temperaturas:K[1][1][2]", -1.0, 1e-12, "k b1 b2 / 4A"},
    {"tri3_temperaturas:K[1][2][2]", 2.0, 1e-12, "k (b2 b2 + c2 c2) / 4A"},
    {"tri3_temperaturas:K[1][2][3]", -1.0, 1e-12, "k c2 c3 / 4A"},
    {"tri3_temperaturas:K[1][1][3]", 0.0, 1e-12, "k (b1 b3 + c1 c3) / 4A"},
    {"tri3_temperaturas:detJ[1][1]", 1.0, 1e-12, "twice the area"},
    {"tri3_temperaturas:W[1][1]", 0.5, 1e-15, "area of the reference triangle"},
    // The boundary values are 10 + 2x + 3y: the linear field is exact, its gradient (2, 3), k = 2.
    {"tri3_temperaturas:T[6]", 15.0, 1e-9, "10 + 2 + 3"},
    {"tri3_temperaturas:T[7]", 17.0, 1e-9, "10 + 4 + 3"},
    {"tri3_temperaturas:q[1][1][1]", 4.0, 1e-9, "k dT/dx"},
    {"tri3_temperaturas:q[5][1][2]", 6.0, 1e-9, "k dT/dy"},
    // QU4 unit squares: det J = A / 4, Gauss points at +-1/sqrt(3), weights 1.
    {"qu4_flujos:detJ[1][1]", 0.25, 1e-12, "A / 4"},
    {"qu4_flujos:xi[1][2][1]", 1.0 / std::sqrt(3.0), 1e-14, "1/sqrt 3"},
    {"qu4_flujos:W[1][3]", 1.0, 0.0, "1 x 1"},
    // qu4_flujos: 10 units of heat enter at x = 2 through a section of height 1 with k = 0.5: T = 10 + 20 x,
    // flux k dT/dx = 10; the heat leaves through the two prescribed nodes, 5 each.
    {"qu4_flujos:T[2]", 30.0, 1e-9, "10 + 20"},
    {"qu4_flujos:T[6]", 50.0, 1e-9, "10 + 40"},
    {"qu4_flujos:q[2][1][1]", 10.0, 1e-9, "k dT/dx"},
    {"qu4_flujos:R[1]", -5.0, 1e-9, "half of the heat put in"},
    // QU9 Gauss weights: products of 5/9 and 8/9.
    {"qu9_conveccion:W[1][1]", 25.0 / 81.0, 1e-15, "5/9 5/9"},
    {"qu9_conveccion:W[1][5]", 64.0 / 81.0, 1e-15, "8/9 8/9"},
    {"qu9_conveccion:W[1][2]", 40.0 / 81.0, 1e-15, "8/9 5/9"},
    // Convection on a straight three-node side of length L = 1, alpha = 2: (alpha L / 30) [4 2 -1; 2 16 2; -1
    // 2 4].
    // Element 2's side runs 15 (local 5), 10 (local 4), 5 (local 3).
    {"qu9_conveccion:H[2][5][5]", 8.0 / 30.0, 1e-12, "4 alpha L / 30"},
    {"qu9_conveccion:H[2][4][4]", 32.0 / 30.0, 1e-12, "16 alpha L / 30"},
    {"qu9_conveccion:H[2][3][4]", 4.0 / 30.0, 1e-12, "2 alpha L / 30"},
    {"qu9_conveccion:H[2][3][5]", -2.0 / 30.0, 1e-12, "-alpha L / 30"},
    // Load alpha phi_ext int N ds: L/6 at the ends, 2L/3 in the middle, alpha phi_ext = 40.
    {"qu9_conveccion:fs[1][5]", 40.0 / 6.0, 1e-9, "40 L / 6"},
    {"qu9_conveccion:fs[1][4]", 80.0 / 3.0, 1e-9, "40 2L / 3"},
    // 1-D fin: T(0) = 100, -k T'(2) = alpha (T(2) - 20), k = 4: slope -20, T(2) = 60, flux k T' = -80.
    {"qu9_conveccion:T[5]", 60.0, 1e-9, "100 - 40"},
    {"qu9_conveccion:T[3]", 80.0, 1e-9, "100 - 20"},
    {"qu9_conveccion:q[1][5][1]", -80.0, 1e-9, "k T'"},
    // Side flux 10 leaving through a side of length 1 (k = 1): -10 L/6 at its ends, -10 2L/3 in the middle,
    // T = 100 - 10 x.
    {"qu8_flujo_lateral:fs[1][5]", -10.0 / 6.0, 1e-9, "-q L / 6"},
    {"qu8_flujo_lateral:fs[1][4]", -20.0 / 3.0, 1e-9, "-q 2L / 3"},
    {"qu8_flujo_lateral:T[5]", 80.0, 1e-9, "100 - 20"},
    // TRI6 with generation Q = 8 on triangles of area 1/2: the mid-side rule gives the corners 0 and
    // each mid-side node Q A / 3. Held at 0 on x = 0 and x = 2 (k = 1): T = 4 x (2 - x), and the heat
    // 8 per unit length leaving each end shares L/6, 2L/3, L/6 over a side of length 1.
    {"tri6_generacion:fQ[1][1]", 0.0, 1e-12, "int N_corner = 0"},
    {"tri6_generacion:fQ[1][2]", 4.0 / 3.0, 1e-12, "Q A / 3"},
    {"tri6_generacion:T[3]", 4.0, 1e-9, "4 x 1 x 1"},
    {"tri6_generacion:T[2]", 3.0, 1e-9, "4 x 0.5 x 1.5"},
    {"tri6_generacion:R[6]", -16.0 / 3.0, 1e-9, "-8 2L / 3"},
    {"tri6_generacion:R[1]", -4.0 / 3.0, 1e-9, "-8 L / 6"},
};

TEST(WorkedNumbersTest, TheEvaluatorGivesTheValuesWorkedByHand) {
    Evaluator evaluator;
    for (const HandValue& hand : kHandValues) {
        std::string error;
        const std::optional<double> value = evaluator.Value(hand.key, error);
        ASSERT_TRUE(value.has_value()) << hand.key << ": " << error;
        EXPECT_NEAR(*value, hand.value, hand.tolerance) << hand.key << " (" << hand.why << ")";
    }
    // The batch solver keeps its temperatures in single precision.
    for (int node : {2, 3, 6, 8, 12}) {
        std::string error;
        const std::string key = "qu4_transitorio:Tt[1][" + std::to_string(node) + "]";
        const std::optional<double> value = evaluator.Value(key, error);
        ASSERT_TRUE(value.has_value()) << key << ": " << error;
        EXPECT_NEAR(*value, ImplicitFirstStep(node), 2e-4) << key;
    }
    std::string error;
    EXPECT_EQ(evaluator.Value("qu4_transitorio:Tt[0][2]", error), 0.0) << error;
}

// Every TRI3 of tri3_temperaturas against the closed form K_ij = k (b_i b_j + c_i c_j) / (4A), b_i = y_j -
// y_k, c_i = x_k - x_j over the cyclic node order, from the element's own coordinates.
TEST(WorkedNumbersTest, EveryTri3MatrixIsItsClosedForm) {
    const auto problem = testprojects::OpenProblem(fs::path(QUORL_EXAMPLES) / "tri3_temperaturas.tkq");
    ASSERT_TRUE(problem);
    Evaluator evaluator;
    const double k = problem->mMaterials(1, 1);
    for (int e = 1; e <= problem->nElements; ++e) {
        const FEM_Element& E = *problem->Element(e);
        double x[3], y[3], b[3], c[3];
        for (int i = 0; i < 3; ++i) {
            x[i] = problem->mCoordinates(E.Node(i + 1), 1);
            y[i] = problem->mCoordinates(E.Node(i + 1), 2);
        }
        for (int i = 0; i < 3; ++i) {
            b[i] = y[(i + 1) % 3] - y[(i + 2) % 3];
            c[i] = x[(i + 2) % 3] - x[(i + 1) % 3];
        }
        const double area = std::fabs(b[0] * c[1] - b[1] * c[0]) / 2.0;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                std::string error;
                const std::string key = "tri3_temperaturas:K[" + std::to_string(e) + "][" +
                                        std::to_string(i + 1) + "][" + std::to_string(j + 1) + "]";
                const std::optional<double> value = evaluator.Value(key, error);
                ASSERT_TRUE(value.has_value()) << key << ": " << error;
                EXPECT_NEAR(*value, k * (b[i] * b[j] + c[i] * c[j]) / (4.0 * area), 1e-12) << key;
            }
    }
}

}  // namespace
