#pragma once
// The thermal copies of the five area elements: what the nodal smoothing of the heat flux knows of
// each element type. They add no data to the plain classes; NodalFlux builds one as a temporary
// copy of a problem element, lets it add its share to the accumulation matrix and drops it.
//
// The accumulation matrix M is (nFluxComp + 1) x nNodes: rows 1..nFluxComp sum the flux components
// that the elements give each node, the last row counts the elements that gave one. Each element
// gives each of its nodes one value per component, taken from its Gauss-point fluxes v(g):
//
//   TRI3        v(1), the element's only flux, at its three nodes
//   TRI6        v(1..3) at the mid-side nodes 2, 4, 6 (its Gauss points); the corners get the
//               linear function through those three values, evaluated at the corner's position
//               (in the element's own coordinates when a curved element has its mid-side nodes
//               on one line, where positions fix no such function)
//   QU4         sum_g N_l(xi_g, eta_g) v(g): the 2 x 2 points' shape-function sums are 1 at every
//               node, so a uniform flux comes back unchanged and a varying one is averaged
//   QU8, QU9    the 3 x 3 Gauss values extrapolated to the node with the 9-point Lagrange
//               interpolation over the Gauss grid:
//                   v(node) = sum_ij L_i(xi_node) L_j(eta_node) v(3 (j - 1) + i)
//               L_i the 1-D Lagrange polynomials on the abscissae (-b, 0, b). Every field the
//               3 x 3 values can represent (biquadratic in xi, eta; constant and linear fluxes
//               among them) is reproduced exactly at the nodes.
#include <functional>
#include <memory>

#include "core/ElementTypes.h"

// What the smoothing asks of every thermal copy: the value it gives each of its nodes, from the
// Gauss-point fluxes that flux(e, g, q) gives (q: the two components). NodalContribution adds these
// values into M; the smoothing on several threads asks them of many elements at once and adds them
// in element order itself.
class FEM_NodalValues {
public:
    using GaussFlux = std::function<void(int e, int g, double q[2])>;
    static constexpr int kMaxNodes = 9;
    using NodeValueTable = double[kMaxNodes][2];
    // values[l - 1] for the local nodes l = 1..result; 0 when the element gives no value.
    virtual int NodeValues(FEM_Base& problem, const GaussFlux& flux, NodeValueTable& values) = 0;

protected:
    ~FEM_NodalValues() = default;
};

class FEM_ThermalTri3 : public FEM_ElemTri3, public FEM_NodalValues {
public:
    explicit FEM_ThermalTri3(const FEM_ElemTri3& source) : FEM_ElemTri3(source) {}
    void NodalContribution(CMatrixHandle& M, FEM_Base& problem, int selector) override;
    int NodeValues(FEM_Base& problem, const GaussFlux& flux, NodeValueTable& values) override;
};

class FEM_ThermalTri6 : public FEM_ElemTri6, public FEM_NodalValues {
public:
    explicit FEM_ThermalTri6(const FEM_ElemTri6& source) : FEM_ElemTri6(source) {}
    void NodalContribution(CMatrixHandle& M, FEM_Base& problem, int selector) override;
    int NodeValues(FEM_Base& problem, const GaussFlux& flux, NodeValueTable& values) override;
};

class FEM_ThermalQu4 : public FEM_ElemQu4, public FEM_NodalValues {
public:
    explicit FEM_ThermalQu4(const FEM_ElemQu4& source) : FEM_ElemQu4(source) {}
    void NodalContribution(CMatrixHandle& M, FEM_Base& problem, int selector) override;
    int NodeValues(FEM_Base& problem, const GaussFlux& flux, NodeValueTable& values) override;
};

class FEM_ThermalQu8 : public FEM_ElemQu8, public FEM_NodalValues {
public:
    explicit FEM_ThermalQu8(const FEM_ElemQu8& source) : FEM_ElemQu8(source) {}
    void NodalContribution(CMatrixHandle& M, FEM_Base& problem, int selector) override;
    int NodeValues(FEM_Base& problem, const GaussFlux& flux, NodeValueTable& values) override;
};

class FEM_ThermalQu9 : public FEM_ElemQu9, public FEM_NodalValues {
public:
    explicit FEM_ThermalQu9(const FEM_ElemQu9& source) : FEM_ElemQu9(source) {}
    void NodalContribution(CMatrixHandle& M, FEM_Base& problem, int selector) override;
    int NodeValues(FEM_Base& problem, const GaussFlux& flux, NodeValueTable& values) override;
};

// The thermal copy of an area element, chosen by its type code; nullptr for a side element, an
// unknown code, or an object whose class does not match its code.
std::unique_ptr<FEM_Element> CreateThermalCopy(const FEM_Element& element);
