#pragma once
// Reading a results file into the result model. A results file is a sequence of blocks: a header
// line (a 15-character name, then the analysis type, the step value, for type 4 an analysis word,
// the data type, the location and the names flag) and one value line per point or Gauss point,
// "number v1 [v2 [v3 [v4]]]". A header of analysis type 0 is a Gauss-point block: its step value is
// the number of Gauss points per element and its data type says whether their positions follow
// (0, one line "number x y" each) or are computed here from the element geometry (1).
//
// Errors in a header are reported and reading goes on with the next header; a block with a bad
// value line, or with more records than the mesh has points or Gauss points, is reported and
// dropped; the end of the file inside a block (a last line without its line break included: a file
// cut while it was written), or a read error, fails the whole read. Every message names the file. A failed
// read, and a read that keeps no block, change neither the analyses nor the Gauss points nor resultsLoaded.
#include <span>
#include <string>
#include <vector>

class TextFile;
class ResultSet;

// One header line as read (numbers as the file writes them: type 0 Gauss points, 1..4 analyses;
// data type 1..4; location 1..2).
struct ResultHeader {
    std::string name;
    int analysisType = 0;
    float step = 0.0f;
    std::string analysisName;
    int dataType = 0;
    int location = 0;
    int namesFollow = 0;
};

// The Gauss points of one read: staged until the read has kept a block, then the model's.
struct GaussState {
    std::vector<float> xy;
    int perElement = 0;
    int total = 0;
};

// Reads the results of theModel from path (or, for a mesh file that holds its results, from the
// mesh file after "BEGIN_RESSULTS"). Always 0; the outcome is resultsLoaded and the analyses. The
// only analysis with one step is made current.
int LoadResults(const std::string& path);
// 1: the file was read to its end (and closed); 0: the read failed (and the file is closed).
int ReadResultBlocks(TextFile& file);
// 1 header read, -1 end of file, -2 read error, -3 header cut by the end of the file (message
// shown), -5 bad header (message shown). The first header decides bare-name mode; later headers take
// it as given. skippedRecord: the first record line passed over before the header, or 0.
int ReadResultHeader(TextFile& file, long& lineCounter, bool& bareNames, ResultHeader& header);
int ReadNextResultHeader(TextFile& file, long& lineCounter, bool bareNames, ResultHeader& header,
                         long* skippedRecord = nullptr);
// 1, -2 (fatal) or -5 (block skipped). gaussSetsRead: sets at Gauss points were kept in this read,
// so the Gauss point total must not change under them.
int ReadGaussPoints(TextFile& file, long& lineCounter, float perElement, int gaussDataType, GaussState& gauss,
                    bool gaussSetsRead);
// 1 (0 after the missing-centres message, the set kept), -2 (fatal) or -5 (set to be discarded).
int ReadResultValues(TextFile& file, long& lineCounter, ResultSet& set, bool namesFollow, long count);

enum class ElementFamily { Triangle, Quadrilateral };
struct NaturalPoint {
    double xi, eta;
};
// The Gauss points of a family for a count (triangles 1, 3, 4, 6, 7; quadrilaterals 1, 4, 9, 16);
// empty for any other count.
std::span<const NaturalPoint> GaussPointTable(ElementFamily family, int count);
// The shape functions of an element of 3, 4, 6, 8 or 9 nodes at (xi, eta), into N[0..nodes-1];
// false for another node count.
bool ShapeFunctions(int nodes, double xi, double eta, double N[9]);
