#pragma once
// The global and element conductivity matrices of the bundled quadrilateral examples worked out in
// exact rational arithmetic, from the elements' definitions and not from the program's integration:
// every element of the examples is an axis-parallel rectangle a x b, mapped by x = xc + a/2 xi,
// y = yc + b/2 eta, so that
//     Ke(i, j) = kx b/a int int Ni,xi Nj,xi + ky a/b int int Ni,eta Nj,eta   over [-1, 1]^2,
// with the serendipity (QU8) or Lagrange (QU9) functions written from each node's own reference point,
// and int_-1^1 t^p dt = 2/(p+1) for even p, 0 for odd p. A convection side of length L with three
// nodes adds h L/30 [4 2 -1; 2 16 2; -1 2 4] (end, middle, end). K* is the sum of the element
// matrices; the imposed K has a prescribed equation's row and column 0 but for a 1 on the diagonal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <utility>
#include <vector>

#include "core/FemBase.h"

namespace exactsystem {

struct Rational {
    long long num = 0, den = 1;
    Rational(long long n = 0, long long d = 1) : num(n), den(d) { Reduce(); }
    void Reduce() {
        if (den < 0) {
            num = -num;
            den = -den;
        }
        const long long g = std::gcd(num < 0 ? -num : num, den);
        if (g > 1) {
            num /= g;
            den /= g;
        }
    }
    Rational operator+(const Rational& o) const { return Rational(num * o.den + o.num * den, den * o.den); }
    Rational operator-(const Rational& o) const { return Rational(num * o.den - o.num * den, den * o.den); }
    Rational operator*(const Rational& o) const { return Rational(num * o.num, den * o.den); }
    Rational operator/(const Rational& o) const { return Rational(num * o.den, den * o.num); }
    bool IsZero() const { return num == 0; }
};

// A decimal of the project file (at most five decimals) as a fraction.
inline Rational Exact(double value) { return Rational(std::llround(value * 100000.0), 100000); }

// Polynomials in xi and eta: coefficient of xi^p eta^q.
using Poly = std::map<std::pair<int, int>, Rational>;
inline Poly Mul(const Poly& a, const Poly& b) {
    Poly c;
    for (const auto& [pa, ca] : a)
        for (const auto& [pb, cb] : b) {
            const std::pair<int, int> power{pa.first + pb.first, pa.second + pb.second};
            c[power] = c[power] + ca * cb;
        }
    return c;
}
inline Poly Derivative(const Poly& a, int variable) {
    Poly d;
    for (const auto& [p, c] : a) {
        const int k = variable == 0 ? p.first : p.second;
        if (k == 0)
            continue;
        const std::pair<int, int> power =
            variable == 0 ? std::pair{k - 1, p.second} : std::pair{p.first, k - 1};
        d[power] = d[power] + c * Rational(k);
    }
    return d;
}
inline Rational IntegralOverSquare(const Poly& a) {
    Rational sum;
    for (const auto& [p, c] : a)
        if (p.first % 2 == 0 && p.second % 2 == 0)
            sum = sum + c * Rational(2, p.first + 1) * Rational(2, p.second + 1);
    return sum;
}
// 1D factors: 1 + s t, 1 - t^2, and the quadratic Lagrange function of the point s in {-1, 0, 1}.
inline Poly Linear(int s, int variable) {
    Poly p{{{0, 0}, Rational(1)}};
    p[variable == 0 ? std::pair{1, 0} : std::pair{0, 1}] = Rational(s);
    return p;
}
inline Poly Bubble(int variable) {
    return Poly{{{0, 0}, Rational(1)}, {variable == 0 ? std::pair{2, 0} : std::pair{0, 2}, Rational(-1)}};
}
inline Poly Lagrange(int s, int variable) {
    // s = 0: 1 - t^2; s = +-1: t (t + s) / 2.
    if (s == 0)
        return Bubble(variable);
    const std::pair<int, int> t = variable == 0 ? std::pair{1, 0} : std::pair{0, 1};
    const std::pair<int, int> t2 = variable == 0 ? std::pair{2, 0} : std::pair{0, 2};
    return Poly{{t2, Rational(1, 2)}, {t, Rational(s, 2)}};
}
inline Poly ShapeFunction(int nodes, int si, int sj) {
    if (nodes == 9)
        return Mul(Lagrange(si, 0), Lagrange(sj, 1));
    if (si == 0)
        return Mul(Poly{{{0, 0}, Rational(1, 2)}}, Mul(Bubble(0), Linear(sj, 1)));
    if (sj == 0)
        return Mul(Poly{{{0, 0}, Rational(1, 2)}}, Mul(Linear(si, 0), Bubble(1)));
    Poly last{{{0, 0}, Rational(-1)}, {{1, 0}, Rational(si)}, {{0, 1}, Rational(sj)}};
    return Mul(Poly{{{0, 0}, Rational(1, 4)}}, Mul(Mul(Linear(si, 0), Linear(sj, 1)), last));
}

using Matrix = std::vector<std::vector<Rational>>;

// The nodes of element e in local order.
inline std::vector<int> ElementNodes(const FEM_Base& problem, int e) {
    std::vector<int> nodes;
    for (int c = 1; c <= 9 && problem.mConnectivity(e, c) != 0; ++c)
        nodes.push_back(problem.mConnectivity(e, c));
    return nodes;
}

// Element e's matrix, local rows and columns 0..n-1: conduction, plus its convection sides when asked.
inline Matrix ExactElementMatrix(const FEM_Base& problem, int e, bool convection) {
    const auto X = [&](int node) { return Exact(problem.mCoordinates(node, 1)); };
    const auto Y = [&](int node) { return Exact(problem.mCoordinates(node, 2)); };
    const std::vector<int> nodes = ElementNodes(problem, e);
    EXPECT_TRUE(nodes.size() == 8 || nodes.size() == 9);
    Matrix Ke(nodes.size(), std::vector<Rational>(nodes.size()));
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
    for (int p : nodes) {
        x0 = std::min(x0, problem.mCoordinates(p, 1));
        x1 = std::max(x1, problem.mCoordinates(p, 1));
        y0 = std::min(y0, problem.mCoordinates(p, 2));
        y1 = std::max(y1, problem.mCoordinates(p, 2));
    }
    const Rational a = Exact(x1) - Exact(x0), b = Exact(y1) - Exact(y0);
    // Each node's reference point: -1, 0 or 1 along each axis.
    const auto reference = [&](const Rational& v, double low, const Rational& length) {
        const Rational t = (v - Exact(low)) * Rational(2) / length - Rational(1);
        EXPECT_EQ(t.den, 1);
        return static_cast<int>(t.num);
    };
    std::vector<Poly> dXi, dEta;
    for (int p : nodes) {
        const Poly N =
            ShapeFunction(static_cast<int>(nodes.size()), reference(X(p), x0, a), reference(Y(p), y0, b));
        dXi.push_back(Derivative(N, 0));
        dEta.push_back(Derivative(N, 1));
    }
    const int m = problem.vElemMaterial(e);
    const Rational kx = Exact(problem.mMaterials(m, 1)), ky = Exact(problem.mMaterials(m, 2));
    for (size_t i = 0; i < nodes.size(); ++i)
        for (size_t j = 0; j < nodes.size(); ++j)
            Ke[i][j] = kx * b / a * IntegralOverSquare(Mul(dXi[i], dXi[j])) +
                       ky * a / b * IntegralOverSquare(Mul(dEta[i], dEta[j]));
    if (!convection)
        return Ke;
    for (int r = 1; r <= problem.nConvSides; ++r) {
        if (problem.mConvSides(r, 1) != e)
            continue;
        EXPECT_NE(problem.mConvSides(r, 4), 0) << "three-node sides only";
        const int side[3] = {problem.mConvSides(r, 2), problem.mConvSides(r, 3), problem.mConvSides(r, 4)};
        EXPECT_TRUE((X(side[0]) + X(side[2]) - X(side[1]) * Rational(2)).IsZero() &&
                    (Y(side[0]) + Y(side[2]) - Y(side[1]) * Rational(2)).IsZero())
            << "listed end, middle, end";
        const Rational length = (X(side[0]) - X(side[2])) * (X(side[0]) - X(side[2])) +
                                (Y(side[0]) - Y(side[2])) * (Y(side[0]) - Y(side[2]));
        EXPECT_EQ(length.num, length.den) << "unit-length sides only";
        const Rational h = Exact(problem.mMaterials(m, 3));
        const long long table[3][3] = {{4, 2, -1}, {2, 16, 2}, {-1, 2, 4}};
        const auto local = [&](int node) {
            return static_cast<size_t>(std::find(nodes.begin(), nodes.end(), node) - nodes.begin());
        };
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                Rational& cell = Ke[local(side[i])][local(side[j])];
                cell = cell + h * Rational(table[i][j], 30);
            }
    }
    return Ke;
}

// K*, rows and columns 1..nEquations: the element matrices with their convection sides, summed.
inline Matrix ExactAssembledK(const FEM_Base& problem) {
    const int n = problem.nEquations;
    Matrix K(n + 1, std::vector<Rational>(n + 1));
    for (int e = 1; e <= problem.nElements; ++e) {
        const std::vector<int> nodes = ElementNodes(problem, e);
        const Matrix Ke = ExactElementMatrix(problem, e, true);
        for (size_t i = 0; i < nodes.size(); ++i)
            for (size_t j = 0; j < nodes.size(); ++j) {
                Rational& cell = K[nodes[i]][nodes[j]];
                cell = cell + Ke[i][j];
            }
    }
    return K;
}

// The imposed K of a problem read by the program (its model data only: nodes, elements, materials,
// convection sides, prescribed nodes).
inline Matrix ExactImposedK(const FEM_Base& problem) {
    const int n = problem.nEquations;
    Matrix K = ExactAssembledK(problem);
    for (int p = 1; p <= problem.nPrescribed; ++p) {
        const int k = problem.vPrescribedNodes(p);
        for (int j = 1; j <= n; ++j) K[k][j] = K[j][k] = Rational(0);
        K[k][k] = Rational(1);
    }
    return K;
}

}  // namespace exactsystem
