#include "core/FemBase.h"

// The element load vectors, the assembly, the prescribed temperatures, the solution, the reactions
// and the mesh-file head arrive with the thermal computations; until then each operation answers
// with an empty result and changes nothing.

CVector FEM_Base::ElementLoadVector(int /*e*/) { return vFe; }

void FEM_Base::AddNodePointFluxes(int /*node*/) {}

void FEM_Base::AssemblePointFluxes(int /*node*/) {}

void FEM_Base::HeatSourceVector(int /*e*/) {}

void FEM_Base::LoadKind3Vector(int /*e*/) {}

void FEM_Base::SideLoadsVector(int /*e*/) {}

CVector FEM_Base::Reactions(const CBandMatrix& /*A*/, const CVector& /*f*/) { return vReactions; }

CMatrixHandle FEM_Base::PointFluxTable(int /*e*/) { return CMatrixHandle(); }

CVector FEM_Base::SourceVectorByGaussPoint(int /*e*/, int /*g*/) { return CVector(); }

void FEM_Base::assembly(int /*e*/) {}

void FEM_Base::assemblyForces(int /*e*/) {}

void FEM_Base::ImposePrescribed(int /*p*/) {}

bool FEM_Base::SolveSystem() { return false; }
