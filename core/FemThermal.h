#pragma once
// FEM_Thermal: the heat-conduction problem. It is a FEM_Base read and sized the same way, with no
// data of its own (only work storage); it supplies the physics of the element operations:
//
//     K_ij = sum_g B_i^T D B_j |J| W_g        D = diag(kx, ky) of the element's material
//
// the convection/radiation matrix of the sides, the loaded-side vectors, the Gauss-point and
// smoothed nodal fluxes (flux = D grad T, without a minus sign) and the mesh and results files.
#include "core/FemBase.h"

class FEM_Thermal : public FEM_Base {
public:
    using FEM_Base::FEM_Base;

    bool Export(const CTaggedString& path, int format) override;
    CVector ElementLoadVector(int e) override;
    void SideLoadsVector(int e) override;
    CMatrixHandle ElementStiffness(int e) override;
    CMatrixHandle ConvectionStiffness(int e) override;
    // The convection/radiation matrix H of element e alone, the one ConvectionStiffness adds into
    // mKe; nothing of the problem changes (the teaching dialogs read it).
    CMatrixHandle ConvectionMatrix(int e);
    CMatrixHandle SetMaterial(int m) override;
    void SelectBi(int i, const CMatrixHandle* B = nullptr) override;
    void SelectBj(int j, const CMatrixHandle* B = nullptr) override;
    CMatrixHandle GradientMatrix(int e, int i, int g) override;
    void SideLoadVector(int s) override;
    CVector SideTerms(int s) override;
    CVector SideGaussValues(int s, int i, int g) override;
    CVector ElementFlux(int e, int g) override;
    CMatrixHandle NodalFlux() override;

    // ElementFlux(e, g) into q[0], q[1] without making a vector or a matrix (the smoothing asks it
    // at every Gauss point of the mesh); the same numbers to the last bit. Needs nFluxComp = 2.
    void ElementFluxInto(int e, int g, double q[2]);

    // --- The same computations for the element loops that run on several threads ----------------
    // Each gives the bits of the operation named, writes only the caller's storage and the work
    // storage of element e itself (and of its loaded sides), and leaves the problem's work members
    // (mKe, vFe, mD, nCurMaterial, ...) alone, so that distinct elements may be computed at once.
    // They need one degree of freedom per node, two flux components and at most kMaxLocalNodes
    // nodes per element (false, nothing computed, otherwise); the loaded-side index must have been
    // made (LoadedSidesOf) before they run at once.
    static constexpr int kMaxLocalNodes = 9;
    // They allocate nothing and leave the elements' own work objects alone (GeometryAt).
    // ElementStiffness(e), then ConvectionStiffness(e) when convection is set: Ke(i, j) at
    // Ke[(i - 1) n + j - 1], n the element's node count.
    bool ElementMatrixInto(int e, bool convection, double* Ke) const;
    // Beside ElementMatrixInto: for each entry, the sum of the magnitudes of the terms it adds up,
    // |B_i^T D B_j| |J| W of every Gauss point (each product taken in magnitude) and, with convection,
    // |h N_a N_b ds| of every point of every convection side. The scale of the entry's rounding: an
    // entry no larger than a few units of rounding of it is zero but for the rounding. Unlike the
    // loops above it uses the element's work objects (one thread).
    bool ElementTermMagnitudesInto(int e, bool convection, double* S);
    // ElementLoadVector(e) into Fe[0..n-1].
    bool ElementLoadVectorInto(int e, double* Fe);
    // ElementFluxInto(e, g, q), without the element's work objects or mD.
    void SharedElementFlux(int e, int g, double q[2]) const;

    // B of element E at Gauss point g, from one Jacobian inverse formed in Jinv; null where
    // GradientMatrix gives a zero column.
    static const CMatrixHandle* GaussPointB(FEM_Element& E, int g, CMatrixHandle& Jinv);

private:
    // The inverse Jacobian of the point being evaluated, reused from call to call.
    CMatrixHandle m_Jinv{2, 2};
    // Whether the element loops above may run for this problem.
    bool ElementLoopsShareable() const { return nDofNode == 1 && nFluxComp == 2; }
};
