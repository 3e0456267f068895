#pragma once
// Helpers of PreQuorl's model tests: a private temporary folder, whole files in and out, and
// documents built the way the editing view builds them (clicked corners, accepted prototypes).
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/testing/TempFolder.h"
#include "preprocessor/model/OndriselDoc.h"

namespace modeltest {

namespace fs = std::filesystem;

using testsupport::ReadFile;
using testsupport::TempFolder;
using testsupport::WriteFile;

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// When PREQUORL_SAVED_DIR names a folder, a copy of a saved file is left there under name, so that
// the files the tests write can be checked outside them.
inline void KeepCopy(const fs::path& file, const std::string& name) {
    const char* folder = std::getenv("PREQUORL_SAVED_DIR");
    if (!folder || !*folder)
        return;
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    fs::copy_file(file, fs::path(folder) / name, fs::copy_options::overwrite_existing, ignored);
}

// Clicks a corner at (x, y): the node already there, or a new one, goes to the prototype; a
// completed prototype is accepted into the document as the view accepts it.
inline int Click(COndriselDoc& doc, CMeshElement& prototype, double x, double y) {
    CNode* node = CMeshElement::FindOrAddNode(CPoint4(x, y, 0.0), doc.m_Nodes);
    const int taken = prototype.AddNode(node, doc.m_Nodes);
    if (prototype.IsComplete())
        doc.AddElement(prototype);
    return taken;
}

// Enters one element of a type by its corners.
inline CMeshElement* Enter(COndriselDoc& doc, int type,
                           std::initializer_list<std::pair<double, double>> corners) {
    std::unique_ptr<CMeshElement> prototype = CreateMeshElement(type);
    const size_t before = doc.m_Elements.size();
    for (const auto& [x, y] : corners) Click(doc, *prototype, x, y);
    return doc.m_Elements.size() > before ? doc.m_Elements.back().get() : nullptr;
}

// An nx x ny grid of cells of size h from (0, 0), entered cell by cell: one element per cell, or two
// triangles split along the diagonal from the lower left corner.
inline void EnterGrid(COndriselDoc& doc, int type, int nx, int ny, double h = 1.0) {
    const bool triangle = type == kElemTri3 || type == kElemTri6;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            const double x0 = i * h, y0 = j * h, x1 = x0 + h, y1 = y0 + h;
            if (triangle) {
                Enter(doc, type, {{x0, y0}, {x1, y0}, {x1, y1}});
                Enter(doc, type, {{x0, y0}, {x1, y1}, {x0, y1}});
            } else {
                Enter(doc, type, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
            }
        }
}

inline CNode* NodeNumbered(const COndriselDoc& doc, int number) {
    for (const auto& node : doc.m_Nodes)
        if (node->m_nNumber == number)
            return node.get();
    return nullptr;
}

inline CMeshElement* ElementNumbered(const COndriselDoc& doc, int number) {
    for (const auto& element : doc.m_Elements)
        if (element->GetNumber() == number)
            return element.get();
    return nullptr;
}

// Adds a loaded side (with values) or a convection side of element e, side s, as the view adds them.
inline CSide* AddSide(COndriselDoc& doc, int e, int s, bool convection, double flux = 0.0,
                      double external = 0.0) {
    auto side = std::make_unique<CSide>(ElementNumbered(doc, e), s);
    side->m_bConvection = convection ? 1 : 0;
    for (int k = 0; k < 3; ++k) {
        side->m_dValues[static_cast<size_t>(2 * k)] = flux + k;
        side->m_dValues[static_cast<size_t>(2 * k + 1)] = external + 10 * k;
    }
    SideList& list = convection ? doc.m_ConvectionSides : doc.m_LoadedSides;
    list.push_back(std::move(side));
    if (!convection)
        list.back()->m_nNumber = static_cast<int>(list.size());
    return list.back().get();
}

// The example placa.tkq built as a student builds it: two triangles on the unit square, node 1 and
// node 4 held at 20, a point flux of 5 at node 3, the material "Acero".
inline void BuildPlaca(COndriselDoc& doc) {
    doc.m_Problem.m_Title = "Placa";
    CElementBib& steel = *doc.m_Materials[0];
    steel.m_Name = "Acero";
    steel.m_dConductivityX = steel.m_dConductivityY = 1.5;
    steel.m_dConvection = steel.m_dHeatGeneration = steel.m_dDensity = 0.0;
    Enter(doc, kElemTri3, {{0, 0}, {1, 0}, {1, 1}});
    Enter(doc, kElemTri3, {{0, 0}, {1, 1}, {0, 1}});
    for (int n : {1, 4}) {
        NodeNumbered(doc, n)->m_bPrescribed = 1;
        NodeNumbered(doc, n)->m_dPrescribedTemperature = 20.0;
    }
    NodeNumbered(doc, 3)->m_bPointFlux = 1;
    NodeNumbered(doc, 3)->m_dPointFlux = 5.0;
}

// A 100 x 100 grid of QU4 elements over the unit square (10,201 nodes, 10,000 elements), built
// straight into the lists: entering it by clicks would look every click up among 10,000 nodes. Node
// (i, j) at (0.01 i, 0.01 j) is number 101 j + i + 1; the elements go row by row. With fixedEdge the
// nodes of the edge y = 0 are marked prescribed. False, with the grid left unfinished, when an element
// does not take its four corners.
inline bool BuildHundredGrid(COndriselDoc& doc, bool fixedEdge) {
    std::vector<CNode*> grid;
    for (int j = 0; j <= 100; ++j)
        for (int i = 0; i <= 100; ++i) {
            doc.m_Nodes.push_back(std::make_unique<CNode>(i * 0.01, j * 0.01));
            doc.m_Nodes.back()->m_nNumber = static_cast<int>(doc.m_Nodes.size());
            grid.push_back(doc.m_Nodes.back().get());
        }
    if (fixedEdge)
        for (int i = 0; i <= 100; ++i) grid[static_cast<size_t>(i)]->m_bPrescribed = 1;
    for (int j = 0; j < 100; ++j)
        for (int i = 0; i < 100; ++i) {
            auto element = CreateMeshElement(kElemQu4);
            const size_t a = static_cast<size_t>(101 * j + i);
            for (size_t corner : {a, a + 1, a + 102, a + 101}) element->AddNode(grid[corner], doc.m_Nodes);
            if (!element->IsComplete())
                return false;
            doc.AddElement(*element);
        }
    return true;
}

}  // namespace modeltest
