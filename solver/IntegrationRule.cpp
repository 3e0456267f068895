/*
 * Builds the list of integration points and weights for an element shape from the tables in S. The
 * order of the loops fixes the numbering of the points, on which the flux records depend.
 */
#include "solver/IntegrationRule.h"

namespace vindor {

namespace {

bool IsQuadrilateral(int nnode) { return nnode == 4 || nnode == 8 || nnode == 9; }
bool IsTriangle(int nnode) { return nnode == 3 || nnode == 6; }

// Appends at the zero-based slot count, so point g of the element loop is point[g - 1].
void Add(IntegrationRule& rule, float s, float t, float z, float weight) {
    rule.point[rule.count++] = IntegrationPoint{s, t, z, weight};
}

}  // namespace

IntegrationRule ElementRule(int ndime, int nnode, int ngaus) {
    IntegrationRule rule;
    // Rules the tables do not hold integrate nothing, as a shape the solver does not know.
    const bool lineRule = ngaus >= 1 && ngaus <= kMaxLineRule;
    if (ndime == 1 && lineRule) {
        for (int i = 1; i <= ngaus; ++i) {
            Add(rule, S.POSGP(i), 0.0f, 0.0f, S.WEIGP(i));
        }
    } else if (ndime == 2 && IsQuadrilateral(nnode) && lineRule) {
        // The last coordinate runs fastest: for ngaus = 2 the points pair table entries (1,1),
        // (1,2), (2,1), (2,2).
        for (int i = 1; i <= ngaus; ++i) {
            for (int j = 1; j <= ngaus; ++j) {
                Add(rule, S.POSGP(i), S.POSGP(j), 0.0f, S.WEIGP(i) * S.WEIGP(j));
            }
        }
    } else if (ndime == 2 && IsTriangle(nnode) && (ngaus == 1 || ngaus == 3 || ngaus == 4 || ngaus == 7)) {
        for (int k = 1; k <= ngaus; ++k) {
            // S.POSTR holds all first coordinates, then all second ones; with ngaus = 3, point 2
            // takes entries 2 and 5.
            Add(rule, S.POSTR(k), S.POSTR(ngaus + k), 0.0f, S.WEITR(k));
        }
    } else if (ndime == 3 && lineRule) {
        for (int i = 1; i <= ngaus; ++i) {
            for (int j = 1; j <= ngaus; ++j) {
                for (int k = 1; k <= ngaus; ++k) {
                    Add(rule, S.POSGP(i), S.POSGP(j), S.POSGP(k), S.WEIGP(i) * S.WEIGP(j) * S.WEIGP(k));
                }
            }
        }
    }
    return rule;
}

}  // namespace vindor
