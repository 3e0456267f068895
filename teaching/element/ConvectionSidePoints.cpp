/*
 * Turns the rows of the problem's side table that belong to one element into integration points
 * holding what a term needs: nodes, shape values, weight, Jacobian and both positions. Each row
 * first becomes a template with its node lists, which is then copied for each point of the rule.
 * ConvectionTerm only multiplies stored values, so the geometry is not evaluated again later.
 */
#include "teaching/element/ConvectionSidePoints.h"

#include <algorithm>
#include <cmath>

#include "core/Element.h"
#include "core/ElementLookup.h"
#include "core/ElementTypes.h"
#include "core/FemBase.h"
#include "teaching/common/ElementSketch.h"

namespace {

struct SideRule {
    int count;
    double xi[3];
    double weight[3];
};

const SideRule& RuleOf(int sideNodes) {
    static const SideRule two{2, {-1.0 / std::sqrt(3.0), 1.0 / std::sqrt(3.0), 0.0}, {1.0, 1.0, 0.0}};
    static const SideRule three{3, {-std::sqrt(0.6), 0.0, std::sqrt(0.6)}, {5.0 / 9.0, 8.0 / 9.0, 5.0 / 9.0}};
    return sideNodes == 3 ? three : two;
}

}  // namespace

bool ConvectionSidePoint::IsSideNode(int i) const {
    return std::find(localNodes.begin(), localNodes.end(), i) != localNodes.end();
}

// N and localNodes run in parallel: with nodes {2, 3} and N = {0.789, 0.211, 0}, node 3 gives
// 0.211 and node 1 gives 0.
double ConvectionSidePoint::ShapeValue(int i) const {
    for (size_t a = 0; a < localNodes.size(); ++a)
        if (localNodes[a] == i)
            return N[a];
    return 0.0;
}

double ConvectionCoefficient(const FEM_Base& problem, int e) {
    if (e < 1 || e > problem.nElements)
        return 0.0;
    return problem.mMaterials(problem.vElemMaterial(e), 3);
}

// With alpha = 10 on a straight two-node side of length 2, detJ is 1 and a diagonal term is 10 *
// 0.789^2 = 6.22 at one point and 10 * 0.211^2 = 0.45 at the other, together 6.67 = alpha * 2 / 3.
double ConvectionTerm(const ConvectionSidePoint& point, double alpha, int i, int j) {
    return alpha * point.ShapeValue(i) * point.ShapeValue(j) * point.detJ * point.weight;
}

std::vector<ConvectionSidePoint> ConvectionSidePoints(const FEM_Base& problem, int e,
                                                      const ElementSketchRow& row) {
    std::vector<ConvectionSidePoint> points;
    const FEM_Element* E = problem.Element(e);
    if (!E)
        return points;
    for (int r = 1; r <= problem.nConvSides; ++r) {
        if (problem.mConvSides(r, 1) != e)
            continue;
        const int count = problem.mConvSides(r, 4) != 0 ? 3 : 2;
        ConvectionSidePoint side;
        side.side = r;
        for (int k = 0; k < count; ++k) {
            const int node = problem.mConvSides(r, k + 2);
            const int local = LocalPosition(*E, node);
            // One node outside the element discards the points of all sides, including those
            // already collected, so the caller gets no partial list.
            if (local == 0)
                return {};
            side.globalNodes.push_back(node);
            side.localNodes.push_back(local);
        }
        // Local and global numbers are swapped together, since entry k of both must stay the same
        // node.
        if (count == 2 && side.localNodes[0] > side.localNodes[1]) {
            std::swap(side.localNodes[0], side.localNodes[1]);
            std::swap(side.globalNodes[0], side.globalNodes[1]);
        }
        const SideShapeFunction shape =
            (count == 3 ? FEM_ElemLin3::TypeTable() : FEM_ElemLin2::TypeTable()).sideShape;
        const SideRule& rule = RuleOf(count);
        for (int p = 0; p < rule.count; ++p) {
            ConvectionSidePoint point = side;
            point.point = p + 1;
            point.xi = rule.xi[p];
            point.weight = rule.weight[p];
            double N[3] = {0, 0, 0}, dN[3] = {0, 0, 0};
            shape(point.xi, N, dN);
            double dx = 0, dy = 0, x = 0, y = 0, a = 0, b = 0;
            for (int k = 0; k < count; ++k) {
                const int node = point.globalNodes[static_cast<size_t>(k)];
                const auto& ref =
                    row.table.localNodes[static_cast<size_t>(point.localNodes[static_cast<size_t>(k)] - 1)];
                point.N[static_cast<size_t>(k)] = N[k];
                dx += dN[k] * problem.mCoordinates(node, 1);
                dy += dN[k] * problem.mCoordinates(node, 2);
                x += N[k] * problem.mCoordinates(node, 1);
                y += N[k] * problem.mCoordinates(node, 2);
                a += N[k] * ref[0];
                b += N[k] * ref[1];
            }
            // Length of the tangent dx/dxi: half the side's length on a straight two-node side, as
            // xi runs from -1 to 1.
            point.detJ = std::hypot(dx, dy);
            point.local = CPoint4(a, b, 0.0);
            point.global = CPoint4(x, y, 0.0);
            points.push_back(point);
        }
    }
    return points;
}
