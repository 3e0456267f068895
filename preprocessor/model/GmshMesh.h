#pragma once
// A plane mesh read from a file of the Gmsh mesher (its formats 2.2 and 4.1, ASCII and binary), as
// PreQuorl takes it in: area elements of the five types with their nodes in the program's local
// numbering (ElementTypes.h), each turned counter-clockwise, and what the file's physical groups
// name: a physical surface its elements (a material), a physical curve the element sides its line
// elements lie on (a named boundary), a physical point a node.
//
// Gmsh's numbering of the elements taken, mapped onto the program's (corners and midside nodes
// alternating counter-clockwise, the QU9 centre last):
//   Gmsh type  2 (3-node triangle)        0 1 2                  -> TRI3 1 2 3
//              9 (6-node triangle)        0 1 2 | 3:01 4:12 5:20 -> TRI6 0 3 1 4 2 5
//              3 (4-node quadrangle)      0 1 2 3                -> QU4  1 2 3 4
//             16 (8-node quadrangle)      0..3 | 4:01 5:12 6:23 7:30 -> QU8 0 4 1 5 2 6 3 7
//             10 (9-node quadrangle)      as 16, 8 the centre    -> QU9 as QU8, then 8
//              1, 8 (2- and 3-node lines: ends 0 1, midpoint 2), 15 (a point)
// An element whose Jacobian is negative at its Gauss points is turned by reversing its outline after
// its first node; it is then checked to be positive at every Gauss point of its type's rule.
//
// Nodes that no area element uses are dropped; the others are numbered 0..N-1 in ascending order of
// their tag in the file, and the elements keep the file's order, so a file always gives the same
// numbers. A file that does not fit whole is refused whole: the mesh is then left empty and the
// message names the file, the line (ASCII) or byte offset (binary) and the cause.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace gmshmesh {

struct PhysicalGroup {
    int dimension = 0;  // 0 point, 1 curve, 2 surface
    int tag = 0;
    std::string name;  // empty when the file gives none
};

struct AreaElement {
    int typeCode = 0;            // kElemTri3 .. kElemQu9
    std::array<int, 9> nodes{};  // node indices in the program's local order
    int group = -1;              // index into groups of its physical surface, -1 for none
};

// A side of an area element that a line element of a physical curve lies on.
struct BoundarySide {
    int element = 0;  // index into elements
    int side = 0;     // 1-based, by the element type's side table
    int group = 0;    // index into groups
};

struct BoundaryPoint {
    int node = 0;
    int group = 0;
};

struct Mesh {
    std::vector<double> x, y;  // the nodes kept
    std::vector<AreaElement> elements;
    std::vector<PhysicalGroup> groups;  // ascending by dimension, then tag
    std::vector<BoundarySide> sides;    // by group, then in the file's order
    std::vector<BoundaryPoint> points;
    int droppedNodes = 0;  // nodes of the file that no area element uses
    int turnedElements = 0;
    bool binary = false;
    std::string version;  // "2.2" or "4.1"
};

// Reads the file at path. False, with the mesh empty and message set, when it is refused.
bool ReadMesh(const std::string& path, Mesh& mesh, std::string& message);
// The same from the file's bytes, with name standing for the file in the message.
bool ReadMeshText(std::string_view text, const std::string& name, Mesh& mesh, std::string& message);

// The display name of a group: its own, or "Superficie n", "Contorno n", "Punto n" by its tag.
std::string GroupName(const PhysicalGroup& group);

}  // namespace gmshmesh
