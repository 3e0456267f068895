#pragma once
// CNamedBoundary: a part of the boundary that an imported mesh named (a physical curve or a physical
// point of a Gmsh file), on which the user puts one load in one step. The project file has no place
// for names: a named boundary lives in the session alone (the document holds its list until it is
// cleared), and what is put on it is written as the ordinary loads it becomes: prescribed
// temperatures and point fluxes of its nodes, loaded sides and convection/radiation sides.
//
// A boundary knows its sides and points by the positions of their nodes, never by pointers or
// numbers, so that editing the mesh after the import (erasing, renumbering) can never leave it
// pointing at what is gone: a side whose nodes no element side has any more, or a point where no
// node stands, is passed over and counted.
#include <array>
#include <string>
#include <vector>

class COndriselDoc;

struct CNamedBoundary {
    // A side by its nodes in the element's order: node 1, node 2 (the midside node of a 3-node side)
    // and node 3; count 2 or 3.
    struct SidePlace {
        std::array<double, 3> x{}, y{};
        int count = 2;
    };
    std::string name;
    bool point = false;  // a physical point: nodes only
    std::vector<SidePlace> sides;
    std::vector<std::array<double, 2>> nodes;  // a physical point's nodes
};

enum class BoundaryLoad {
    Temperature,  // value: the prescribed temperature of every node of the boundary
    SideFlux,     // value: the flux q at each node of each side (a loaded side)
    Convection,   // value: h, second: the external temperature (a convection side and a loaded side)
    PointFlux,    // value: the point flux of each node of a physical point
};

struct BoundaryApplied {
    int applied = 0;  // nodes or sides that took the load
    int missing = 0;  // sides or points no longer in the mesh
};

// Puts the load on the boundary's sides or nodes. A side that carries a loaded side already keeps
// its other value (a flux keeps the external temperature and the reverse). Convection sets h as the
// convection coefficient of the materials of the boundary's elements (the coefficient is a material
// value in the project file). The document is marked modified when anything took the load.
BoundaryApplied ApplyBoundaryLoad(COndriselDoc& doc, const CNamedBoundary& boundary, BoundaryLoad load,
                                  double value, double second = 0.0);
