#pragma once
// The worked numbers of the theory pages: every number a page prints from a bundled example is marked
//
//     <span class="num" data-check="KEY">TEXT</span>
//
// and this evaluator gives the value the program computes for KEY, so that a test compares TEXT with
// it. A key names the example file (the stem of a file in examples/) and a quantity of it with its
// indices, all 1-based as the teaching dialogs number them:
//
//     KEY      = example ":" quantity { "[" integer "]" }
//
//     N[e][g][k]        shape function N_k of element e at its Gauss point g
//     dN[e][g][r][k]    dN_k/dxi (r = 1) or dN_k/deta (r = 2) there
//     xi[e][g][c]       local coordinate c (1 xi, 2 eta) of Gauss point g
//     x[e][g][c]        global coordinate c (1 x, 2 y) of Gauss point g
//     W[e][g]           weight W_g of the element's integration table
//     J[e][g][r][c]     Jacobian J(r, c) at Gauss point g
//     detJ[e][g]        |det J| at Gauss point g
//     B[e][g][r][k]     dN_k/dx (r = 1) or dN_k/dy (r = 2) at Gauss point g
//     D[e][r][c]        conductivity matrix of element e's material
//     K[e][i][j]        element conductivity matrix K_ij
//     Kp[e][g][i][j]    its term at Gauss point g, B_i^T D B_j |J| W_g
//     H[e][i][j]        element convection/radiation matrix H_ij
//     fQ[e][i]          heat-generation vector of element e (every Gauss point)
//     fQ[e][g][i]       its term at Gauss point g alone
//     fs[s][i]          vector of loaded side s, at element-local node i of its element
//     sJ[s][g]          |dx/dxi| of loaded side s at its Gauss point g
//     sW[s][g]          weight of that side point
//     fe[e][i]          the whole element load vector (generation and loaded sides)
//     Kg[i][j], Fg[i]   the assembled global system K*, F* (before the prescribed temperatures)
//     Kr[i][j], Fr[i]   the system once every prescribed temperature has been imposed
//     M                 the stored band width of the global matrix
//     T[n]              temperature of node n (steady solution)
//     q[e][g][c]        flux component c at Gauss point g (k times the gradient, no minus sign)
//     grad[e][g][c]     temperature gradient component c at Gauss point g
//     KT[n]             row n of K* times the temperatures
//     R[n]              reaction of node n, R = K* T - F*
//     Tt[t][n]          transient problem: temperature of node n after time step t (0: the start),
//                       as the batch solver computes it
//
// The steady quantities come from the core (FEM_Thermal and SolveSteady, as Quorl's document runs
// them), the transient ones from the batch solver run on a copy of the example.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Assembly.h"
#include "core/Element.h"
#include "core/FemThermal.h"
#include "core/tests/OpenProblem.h"
#include "platform/testing/TempFolder.h"
#include "solver/Vindor.h"
#include "solver/VindorCommon.h"
#include "solver/tests/TestFolder.h"

namespace worked {

namespace fs = std::filesystem;

struct Key {
    std::string example;
    std::string quantity;
    std::vector<int> indices;
};

// The key of a data-check attribute; nullopt (and why in error) when it does not follow the grammar.
inline std::optional<Key> ParseKey(std::string_view text, std::string& error) {
    Key key;
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0) {
        error = "no example before ':'";
        return std::nullopt;
    }
    key.example = std::string(text.substr(0, colon));
    size_t at = colon + 1;
    while (at < text.size() && text[at] != '[') key.quantity += text[at++];
    if (key.quantity.empty()) {
        error = "no quantity";
        return std::nullopt;
    }
    while (at < text.size()) {
        const size_t close = text.find(']', at);
        if (text[at] != '[' || close == std::string_view::npos || close == at + 1) {
            error = "bad index list";
            return std::nullopt;
        }
        int value = 0;
        for (size_t k = at + 1; k < close; ++k) {
            if (text[k] < '0' || text[k] > '9') {
                error = "index is not a whole number";
                return std::nullopt;
            }
            value = value * 10 + (text[k] - '0');
        }
        key.indices.push_back(value);
        at = close + 1;
    }
    return key;
}

// The number a page prints: digits with an optional sign (an ASCII hyphen or the typographic minus
// U+2212) and a decimal point; nullopt for anything else. decimals receives the digits after the
// point, which fix the rounding the text is allowed.
inline std::optional<double> ParsePrinted(std::string text, int& decimals) {
    const std::string minus = "\u2212";
    bool negative = false;
    if (text.rfind(minus, 0) == 0) {
        negative = true;
        text.erase(0, minus.size());
    } else if (!text.empty() && text[0] == '-') {
        negative = true;
        text.erase(0, 1);
    }
    if (text.empty())
        return std::nullopt;
    decimals = 0;
    bool point = false;
    for (char c : text) {
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            if (point)
                ++decimals;
        } else {
            return std::nullopt;
        }
    }
    const double value = std::stod(text);
    return negative ? -value : value;
}

// The values of one example, computed on first need: the problem as opened (element quantities), the
// problem solved as the document solves it, the problem with its prescribed temperatures imposed but
// not solved, and the batch solver's time steps.
class ExampleValues {
public:
    explicit ExampleValues(fs::path file) : m_file(std::move(file)) {}

    std::optional<double> Value(const Key& key, std::string& error) {
        const std::string& q = key.quantity;
        const std::vector<int>& ix = key.indices;
        auto need = [&](size_t count) {
            if (ix.size() == count)
                return true;
            error = q + " takes " + std::to_string(count) + " indices";
            return false;
        };
        if (q == "Tt")
            return need(2) ? Transient(ix[0], ix[1], error) : std::nullopt;
        if (q == "Kg" || q == "Fg" || q == "T" || q == "KT" || q == "q" || q == "grad" || q == "R")
            return SolvedValue(key, error);
        if (q == "Kr" || q == "Fr")
            return ReducedValue(key, error);

        FEM_Thermal* p = Opened();
        if (p == nullptr) {
            error = "the example does not open";
            return std::nullopt;
        }
        if (q == "M")
            return need(0) ? std::optional<double>(p->BandWidth()) : std::nullopt;
        if (q == "fs" || q == "sJ" || q == "sW") {
            if (!need(2) || ix[0] < 1 || ix[0] > p->nLoadedSides) {
                error += " (no such loaded side)";
                return std::nullopt;
            }
            if (q == "fs") {
                const CVector terms = p->SideTerms(ix[0]);
                return Entry(terms, ix[1], error);
            }
            const CVector values = p->SideGaussValues(ix[0], 1, ix[1]);
            if (values(7) == 0.0) {
                error = "no such side Gauss point";
                return std::nullopt;
            }
            return q == "sW" ? values(7) : values(4) / values(7);
        }

        if (ix.empty() || p->Element(ix[0]) == nullptr) {
            error = "no such element";
            return std::nullopt;
        }
        const int e = ix[0];
        FEM_Element& E = *p->Element(e);
        E.PrepareGeometry();
        if (q == "K" || q == "H" || q == "D") {
            if (!need(3))
                return std::nullopt;
            const CMatrixHandle M = q == "K"   ? p->ElementStiffness(e)
                                    : q == "H" ? p->ConvectionMatrix(e)
                                               : p->SetMaterial(p->vElemMaterial(e));
            return Cell(M, ix[1], ix[2], error);
        }
        if (q == "Kp") {
            if (!need(4) || !GaussPoint(E, ix[1], error))
                return std::nullopt;
            const CMatrixHandle D = p->SetMaterial(p->vElemMaterial(e));
            const CMatrixHandle* B = E.GaussDerivatives(nullptr, ix[1]);
            const int i = ix[2], j = ix[3];
            if (B == nullptr || i < 1 || i > E.nNodes || j < 1 || j > E.nNodes) {
                error = "no such node";
                return std::nullopt;
            }
            double term = 0.0;
            for (int r = 1; r <= 2; ++r)
                for (int c = 1; c <= 2; ++c) term += (*B)(r, i) * D(r, c) * (*B)(c, j);
            return term * E.DetJacobian(ix[1]) * E.TableWeight(ix[1]);
        }
        if (q == "fe") {
            if (!need(2))
                return std::nullopt;
            return Entry(p->ElementLoadVector(e), ix[1], error);
        }
        if (q == "fQ") {
            if (ix.size() == 2)
                return Entry(p->SourceVectorByGaussPoint(e, 0), ix[1], error);
            if (!need(3) || !GaussPoint(E, ix[1], error))
                return std::nullopt;
            return Entry(p->SourceVectorByGaussPoint(e, ix[1]), ix[2], error);
        }

        // Gauss-point quantities: element, point, then the quantity's own indices.
        if (ix.size() < 2 || !GaussPoint(E, ix[1], error))
            return std::nullopt;
        const int g = ix[1];
        const CPoint4 local = E.GaussPoint(g);
        if (q == "W")
            return need(2) ? std::optional<double>(E.TableWeight(g)) : std::nullopt;
        if (q == "detJ")
            return need(2) ? std::optional<double>(E.DetJacobian(g)) : std::nullopt;
        if (q == "xi" || q == "x") {
            if (!need(3) || ix[2] < 1 || ix[2] > 2) {
                error += " (coordinate 1 or 2)";
                return std::nullopt;
            }
            const CPoint4 point = q == "xi" ? local : E.GaussPointPosition(g);
            return ix[2] == 1 ? point.x : point.y;
        }
        if (q == "N") {
            if (!need(3))
                return std::nullopt;
            const CVector* N = E.ShapeFunctions(local.x, local.y);
            return N ? Entry(*N, ix[2], error) : std::nullopt;
        }
        if (q == "dN" || q == "J" || q == "B") {
            if (!need(4))
                return std::nullopt;
            const CMatrixHandle* M = q == "dN"  ? E.LocalDerivatives(local.x, local.y)
                                     : q == "J" ? E.Jacobian(g)
                                                : E.GaussDerivatives(nullptr, g);
            return M ? Cell(*M, ix[2], ix[3], error) : std::nullopt;
        }
        error = "unknown quantity " + q;
        return std::nullopt;
    }

private:
    FEM_Thermal* Opened() {
        if (!m_opened)
            m_opened = testprojects::OpenProblem(m_file);
        return m_opened.get();
    }

    static bool GaussPoint(const FEM_Element& E, int g, std::string& error) {
        if (g >= 1 && g <= E.nGauss)
            return true;
        error = "no such Gauss point";
        return false;
    }

    static std::optional<double> Entry(const CVector& v, int i, std::string& error) {
        if (i >= 1 && i <= v.Count())
            return v(i);
        error = "entry out of range";
        return std::nullopt;
    }

    static std::optional<double> Cell(const CMatrixHandle& M, int i, int j, std::string& error) {
        if (i >= 1 && i <= M.Rows() && j >= 1 && j <= M.Columns())
            return M(i, j);
        error = "cell out of range";
        return std::nullopt;
    }

    std::optional<double> SolvedValue(const Key& key, std::string& error) {
        if (!m_solved) {
            m_solved = testprojects::OpenProblem(m_file);
            if (!m_solved || !SolveSteady(*m_solved, m_system)) {
                error = "the example does not solve";
                m_solved.reset();
                return std::nullopt;
            }
        }
        FEM_Thermal& p = *m_solved;
        const std::vector<int>& ix = key.indices;
        const std::string& q = key.quantity;
        const int n = p.nEquations;
        auto equation = [&](int i) {
            if (i >= 1 && i <= n)
                return true;
            error = "no such equation";
            return false;
        };
        if (q == "Kg" && ix.size() == 2 && equation(ix[0]) && equation(ix[1]))
            return m_system.K(ix[0], ix[1]);
        if (q == "Fg" && ix.size() == 1 && equation(ix[0]))
            return m_system.F(ix[0]);
        if (q == "T" && ix.size() == 1 && equation(ix[0]))
            return p.vU(ix[0]);
        if (q == "KT" && ix.size() == 1 && equation(ix[0]))
            return m_system.K.Multiply(p.vU)(ix[0]);
        if (q == "R" && ix.size() == 1 && equation(ix[0]))
            return m_system.reactions(ix[0]);
        if ((q == "q" || q == "grad") && ix.size() == 3) {
            FEM_Element* E = p.Element(ix[0]);
            if (E == nullptr || !GaussPoint(*E, ix[1], error) || ix[2] < 1 || ix[2] > 2) {
                error += " (element, Gauss point, component)";
                return std::nullopt;
            }
            const CVector flux = p.ElementFlux(ix[0], ix[1]);
            if (q == "q")
                return flux(ix[2]);
            const CMatrixHandle D = p.SetMaterial(p.vElemMaterial(ix[0]));
            return flux(ix[2]) / D(ix[2], ix[2]);
        }
        if (error.empty())
            error = "bad indices for " + q;
        return std::nullopt;
    }

    std::optional<double> ReducedValue(const Key& key, std::string& error) {
        if (!m_reduced) {
            m_reduced = testprojects::OpenProblem(m_file);
            if (!m_reduced) {
                error = "the example does not open";
                return std::nullopt;
            }
            // The document's steps up to the solution, one element at a time.
            FEM_Thermal& p = *m_reduced;
            for (int e = 1; e <= p.nElements; ++e) {
                p.ElementStiffness(e);
                if (HasConvectionSides(p, e))
                    p.ConvectionStiffness(e);
                p.assembly(e);
                p.ElementLoadVector(e);
                p.assemblyForces(e);
            }
            for (int node = 1; node <= p.nNodes; ++node) p.AssemblePointFluxes(node);
            for (int r = 1; r <= p.nPrescribed; ++r) p.ImposePrescribed(r);
        }
        FEM_Thermal& p = *m_reduced;
        const std::vector<int>& ix = key.indices;
        const int n = p.nEquations;
        auto inside = [&](int i) { return i >= 1 && i <= n; };
        if (key.quantity == "Kr" && ix.size() == 2 && inside(ix[0]) && inside(ix[1]))
            return static_cast<const CBandMatrix&>(p.K)(ix[0], ix[1]);
        if (key.quantity == "Fr" && ix.size() == 1 && inside(ix[0]))
            return p.vF(ix[0]);
        error = "bad indices for " + key.quantity;
        return std::nullopt;
    }

    // The batch solver on a copy of the example in a folder of its own, its temperatures kept at the
    // start of every step (what the step before left) and at the end of the run.
    std::optional<double> Transient(int step, int node, std::string& error) {
        if (m_steps.empty() && !RunTransient(error))
            return std::nullopt;
        if (step < 0 || step >= static_cast<int>(m_steps.size()) || node < 1 ||
            node > static_cast<int>(m_steps[static_cast<size_t>(step)].size())) {
            error = "no such step or node";
            return std::nullopt;
        }
        return m_steps[static_cast<size_t>(step)][static_cast<size_t>(node - 1)];
    }

    static std::vector<std::vector<float>>& StepsSeen() {
        static std::vector<std::vector<float>> steps;
        return steps;
    }
    template <class Field>
    static std::vector<float> Temperatures(const Field& field) {
        std::vector<float> values;
        for (int n = 1; n <= vindor::S.NPNOD; ++n) values.push_back(field(n));
        return values;
    }
    static void RecordStep(const std::int16_t* /*step*/) {
        StepsSeen().push_back(Temperatures(vindor::S.TOLD));
    }

    bool RunTransient(std::string& error) {
        testsupport::TempFolder folder;
        fs::copy_file(m_file, folder.Path() / "caso.tkq");
        solvertest::WriteFile(folder.Path() / "Vindor.tmp", solvertest::NameFile("caso.tkq"));
        StepsSeen().clear();
        bool ran = false;
        {
            solvertest::ScopedCurrentFolder inFolder(folder.Path());
            vindor::SolverProgressStep = RecordStep;
            ran = vindor::VindorMain();
            vindor::SolverProgressStep = nullptr;
        }
        if (!ran || StepsSeen().empty()) {
            error = "the batch solver stopped: " + vindor::VindorStopText();
            return false;
        }
        m_steps = StepsSeen();
        m_steps.push_back(Temperatures(vindor::S.TEMPE));
        return true;
    }

    fs::path m_file;
    std::unique_ptr<FEM_Thermal> m_opened;
    std::unique_ptr<FEM_Thermal> m_solved;
    CSteadySystem m_system;
    std::unique_ptr<FEM_Thermal> m_reduced;
    std::vector<std::vector<float>> m_steps;
};

}  // namespace worked
