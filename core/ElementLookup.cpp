/*
 * Answers membership questions by linear scans over 1-based tables; the first match wins, and an
 * empty table gives 0 or false.
 */
#include "core/ElementLookup.h"

#include "core/Element.h"
#include "core/FemBase.h"

int LocalPosition(const FEM_Element& E, int node) {
    for (int i = 1; i <= E.nNodes; ++i)
        if (E.Node(i) == node)
            return i;
    return 0;
}

// A node listed twice gives its first entry.
int PrescribedEntry(const FEM_Base& problem, int node) {
    for (int p = 1; p <= problem.nPrescribed; ++p)
        if (problem.vPrescribedNodes(p) == node)
            return p;
    return 0;
}

bool HasConvectionSides(const FEM_Base& problem, int e) {
    for (int r = 1; r <= problem.nConvSides; ++r)
        if (problem.mConvSides(r, 1) == e)
            return true;
    return false;
}
