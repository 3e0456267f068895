#include "core/FemThermal.h"

// The heat-conduction computations arrive with the element matrices, load vectors and fluxes; until
// then each operation answers with an empty result and changes nothing.

CVector FEM_Thermal::ElementLoadVector(int e) { return FEM_Base::ElementLoadVector(e); }

void FEM_Thermal::SideLoadsVector(int /*e*/) {}

CMatrixHandle FEM_Thermal::ElementStiffness(int /*e*/) { return CMatrixHandle(); }

CMatrixHandle FEM_Thermal::ConvectionStiffness(int /*e*/) { return CMatrixHandle(); }

CMatrixHandle FEM_Thermal::SetMaterial(int /*m*/) { return CMatrixHandle(); }

void FEM_Thermal::SelectBi(int /*i*/, const CMatrixHandle* /*B*/) {}

void FEM_Thermal::SelectBj(int /*j*/, const CMatrixHandle* /*B*/) {}

void FEM_Thermal::SideLoadVector(int /*s*/) {}

CVector FEM_Thermal::SideTerms(int /*s*/) { return CVector(); }

CVector FEM_Thermal::SideGaussValues(int /*s*/, int /*i*/, int /*g*/) { return CVector(); }
