#pragma once
// Where an element stands in the problem's tables: the questions that the element physics (matrices,
// loads) and the assembly both ask. Below the assembly, so the physics does not depend on it.
class FEM_Base;
class FEM_Element;

// Whether element e stands in column 1 of a row of the problem's convection/radiation side table.
bool HasConvectionSides(const FEM_Base& problem, int e);

// The entry (1-based) of global node `node` among the problem's prescribed nodes; 0 when the node
// is not prescribed.
int PrescribedEntry(const FEM_Base& problem, int node);

// Local position (1..n) of global node `node` in element E; 0 when E does not hold it. Sides are
// placed by their node numbers, whichever way a file lists them.
int LocalPosition(const FEM_Element& E, int node);
