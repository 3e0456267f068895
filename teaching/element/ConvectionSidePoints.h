#pragma once
// The points at which the convection/radiation matrix dialog explains H, without widgets:
//
//     H_ij = sum over the element's convection sides s, sum over the side's Gauss points p of
//            alpha N_i(p) N_j(p) |J_s(p)| W_p,      |J_s| = |dx/dxi| along the side,
//
// with the core's side rule (two points xi = -+1/sqrt 3, weights 1, on a two-node side; three points
// xi = -sqrt 0.6, 0, sqrt 0.6, weights 5/9, 8/9, 5/9, on a three-node side) and the side's own
// shape functions. A two-node side runs from its node of lower element-local number to the other
// (so a side listed against the element's order is the same side); a three-node side runs as the
// table lists it (end, middle, end). The terms add up to FEM_Thermal::ConvectionMatrix.
#include <array>
#include <vector>

#include "core/Point4.h"

class FEM_Base;
struct ElementSketchRow;

struct ConvectionSidePoint {
    int side = 0;                 // row of the problem's convection/radiation side table
    std::vector<int> localNodes;  // the side's nodes in its order, element-local numbers
    std::vector<int> globalNodes;
    int point = 0;  // 1.. within the side
    double xi = 0.0;
    double weight = 0.0;
    double detJ = 0.0;          // |dx/dxi| at the point
    std::array<double, 3> N{};  // the side's shape functions at xi, in the side's order
    CPoint4 local;              // the point on the reference element's edge
    CPoint4 global;             // the point on the side

    // N_i of element-local node i at the point: 0 off the side.
    double ShapeValue(int i) const;
    bool IsSideNode(int i) const;
};

// The side points of element e, sides in table order, points in rule order; empty without sides.
std::vector<ConvectionSidePoint> ConvectionSidePoints(const FEM_Base& problem, int e,
                                                      const ElementSketchRow& row);

// The convection/radiation coefficient alpha of element e's material.
double ConvectionCoefficient(const FEM_Base& problem, int e);

// The term alpha N_i N_j |J_s| W_p of one side point.
double ConvectionTerm(const ConvectionSidePoint& point, double alpha, int i, int j);
