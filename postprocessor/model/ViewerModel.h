#pragma once
// ViewerModel: the one mesh that PostQuorl shows, read from a mesh file (.dat), with its results
// (ResultModel.h). There is exactly one record, theModel, created empty at graphics start-up or by
// the first OpenModel and deleted only at the application's exit.
//
// The reader turns every element into drawing triangles, the only shapes that the plot layer draws
// and colours, and keeps no other connectivity but the table of element sides. Element k's
// triangles form block k of the triangle arrays (1 triangle for 3 nodes, 4 for 4 and 6 nodes, 8 for
// 8 and 9 nodes), whatever order the file lists the elements in, and later readers recover the
// element's nodes from its block (ElementNodes). 4- and 8-node elements get a generated centre point
// P + k after the file's P points.
//
// All point, element and node numbers held here are 0-based (file number minus 1). Arrays are owned
// vectors; "null" in the original record is an empty vector.
//
// Sides: every element side (consecutive nodes around the element, the centre of a 9-node element
// on none) is stored once as (smaller node, larger node, first element, second element or 0); the
// first boundaryEdgeCount sides belong to one element only and make the mesh outline.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "postprocessor/model/ResultModel.h"

class TextFile;

constexpr int kNone = 255;  // the "none" of the record's selections and modes
// Long transient runs have more than 255 steps, so the step has a "none" of its own.
constexpr int kNoStep = -1;

struct ViewerModel {
    std::string fileName;  // the open mesh file; empty: no model loaded
    std::vector<int> triNode1, triNode2, triNode3;
    std::vector<float> points;               // x, y pairs: the file's points, then the generated centres
    std::vector<std::uint8_t> elemMaterial;  // low 8 bits of the material, by element
    std::vector<int> elemMaterialNumber;     // the material as the file gives it, by element
    float xMax = 0, xMin = 0, yMax = 0, yMin = 0;
    float window[4] = {-1, -1, 1, 1};  // x low, y low, x high, y high
    float homeWindow[4] = {-1, -1, 1, 1};
    float previousWindow[4] = {-1, -1, 1, 1};
    int triangleCount = 0;
    int totalPointCount = 0;
    int elementCount = 0;  // not reset
    int pointCount = 0;    // not reset
    int nodesPerElement = 0;
    int displayObjects[11] = {};
    std::uint8_t nodeLabelsBuilt = 0, elementLabelsBuilt = 0, gaussLabelsBuilt = 0, boundaryBuilt = 0,
                 meshBuilt = 0, gaussShown = 0, gaussBuilt = 0;
    std::uint8_t plotKind = kNone;
    std::uint8_t labelMode = kNone;
    std::uint8_t baseDrawing = kNone;
    std::uint8_t shownMaterial = 0;
    std::uint8_t resultsLoaded = 0;
    int edgeCount = 0;
    int boundaryEdgeCount = 0;  // not reset
    std::vector<int> edgeNode1, edgeNode2, edgeElem1, edgeElem2;
    std::vector<AnalysisEntry> analyses;
    int analysisCount = 0;
    std::unique_ptr<ScreenMenu> analysisMenu;
    int currentAnalysis = kNone, currentStep = kNoStep;
    int currentComponent = kNone, currentComponent2 = kNone;
    std::vector<float> gaussXY;
    int gaussPointTotal = 0;
    int gaussPerElement = 0;
    std::uint8_t infoShown = 0;
    // The mesh file began with "BEGIN_GEOMETRY": its results follow in it after "BEGIN_RESSULTS".
    // Set by every read of a mesh file; not reset.
    bool resultsInMeshFile = false;

    // The nodes of element k (0-based), recovered from its triangle block in the element's own
    // order; returns their number (nodesPerElement), 0 for an element that does not exist.
    int ElementNodes(int k, int nodes[9]) const;
};

extern ViewerModel* theModel;

// What the plot layer and the main frame do when the model changes. They install these once they
// exist; an empty hook does nothing.
struct ViewerModelHooks {
    void (*resetDeformedShape)() = nullptr;  // a new model replaces the shown one
    void (*modelInfoShown)() = nullptr;      // a model opened while the facts are shown
};
extern ViewerModelHooks theModelHooks;

void ResetModel();
void FreeModel();
// Reads a mesh file into theModel. 254 (the on-screen menus' "redraw") on success, 0 on failure:
// a file that cannot be opened changes nothing and says why (no regular file: a folder or a named
// pipe; else the system's reason); a file that cannot be read shows one message, naming the file,
// and leaves no model loaded. Points of distinct nodes at one place are reported and kept.
int OpenModel(const std::string& path);
// Reads the mesh from an open file and closes it: 1 on success, 0 (one message shown) on failure.
int ParseModelFile(TextFile& file);

// The drawing kit maps a world window given in single precision: a window whose two ends are one
// float, or a few floats apart, has no picture. This widens [low, high] about its middle to at least
// kWindowFloatSteps steps of a float at its farther end (ends as the reader admits them, far inside
// the float range); a window as wide as that already is left exactly as it is.
constexpr int kWindowFloatSteps = 64;
void HoldInSinglePrecision(float& low, float& high);

int CompareEdgesByNodes(int i, int j);
int CompareEdgeNodes(int i, int j);
int CompareEdgesByElements(int i, int j);
