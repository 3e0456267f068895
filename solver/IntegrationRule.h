#pragma once
// The integration points of the solver's current element, in the order in which the element loop
// numbers them (KGASP = 1, 2, ...): quadrilaterals and hexahedra by the product of the line rule of
// NGAUS points (the first local coordinate in the outer loop), triangles by the NGAUS-point triangle
// rule, lines by the line rule. The element loop, the generation loads, the Gauss-point fluxes and
// the flux smoothing all walk the points through this one table so that their numbering agrees.
#include "solver/VindorCommon.h"

namespace vindor {

struct IntegrationPoint {
    float s, t, z;  // local coordinates (0.0 for those the element does not have)
    float weight;   // product of the rule's weights at the point
};

struct IntegrationRule {
    int count = 0;  // 0 for a shape the solver does not integrate
    IntegrationPoint point[kMaxGauss];
};

// The rule for an element of ndime dimensions and nnode nodes under the integration tables of PUNGAU
// (NGAUS points per direction, or NGAUS triangle points).
IntegrationRule ElementRule(int ndime, int nnode, int ngaus);

}  // namespace vindor
