#pragma once
// The model's results for other tools: a VTK XML unstructured grid (.vtu) for ParaView, a collection
// of them (.pvd) for a run of several steps, and a table of the nodal values (.csv).
//
// What is written is what PostQuorl shows: the mesh file's points (the generated element centres
// are left out: no other tool knows them), its elements with their materials (as the file numbers
// them, as cell data "Material"), and the sets at points of a step, each with
// the values the plots colour (single precision, the flux with the sign of the files: k grad T).
// Every value is written with the fewest digits that read back as the same float.
//
// VTK's cells list the corners first, then the mid-side nodes, then the centre; the mesh files list
// an element's nodes around its outline, corners and mid-sides in turn (corners at the even places),
// with a nine-node element's centre last:
//
//     TRI3  5: 0 1 2                 TRI6 22: 0 2 4 | 1 3 5
//     QU4   9: 0 1 2 3               QU8  23: 0 2 4 6 | 1 3 5 7
//                                    QU9  28: 0 2 4 6 | 1 3 5 7 | 8
//
// Files are written whole or not at all (platform/AtomicFile.h): the files of a collection are
// committed together, so a failure leaves none of them behind and every file that was there before.
#include <string>
#include <vector>

struct ViewerModel;
struct StepEntry;

namespace resultsexport {

enum class Format { Vtu, Csv };

// The VTK cell type of an element of n nodes (0 for a count no element type has).
int VtkCellType(int nodesPerElement);
// Place k of a VTK cell of n nodes holds the element's node VtkNodeOrder(n)[k]; empty for a count no
// element type has.
std::vector<int> VtkNodeOrder(int nodesPerElement);

// The step written when one step is asked for: the chosen step of the chosen analysis, else the last
// step of the first analysis; null when the model has no results.
const StepEntry* StepToWrite(const ViewerModel& model);

// The texts of the files, for one step of the model.
std::string VtuText(const ViewerModel& model, const StepEntry& step);
// Header line first: "Nodo,X,Y" and the components of the sets at points by their names.
std::string CsvText(const ViewerModel& model, const StepEntry& step);
struct CollectionEntry {
    double time = 0;
    std::string file;  // relative to the collection's folder
};
std::string PvdText(const std::vector<CollectionEntry>& entries);

// The time of a step: its value times the time increment of the problem, or the value itself when no
// increment is known (0 or less).
double StepTime(const StepEntry& step, double timeIncrement);

// The files one export writes for a target path: a CSV, or a .vtu, the target itself (for one step;
// a target ending in ".pvd" then gets it beside, named as below); for several steps the collection
// "<base>.pvd" and "<base>_0001.vtu" ... (the step's place, as many digits as the last one needs).
struct ExportPlan {
    std::vector<std::string> files;       // every file, the collection last
    std::vector<const StepEntry*> steps;  // the step of each .vtu, in the order of files
};
ExportPlan PlanExport(const ViewerModel& model, Format format, const std::string& target);

// Writes the export of the model to target. False, with the reason in error (a string-table text
// naming the file), when the model has no results or a file could not be written whole; then no
// file of the export has changed.
bool ExportResults(const ViewerModel& model, Format format, const std::string& target, double timeIncrement,
                   std::string& error);

// The project file beside a mesh file: its name with the extension ".tkq" (any case of it), when such
// a file exists; empty otherwise.
std::string ProjectBeside(const std::string& meshPath);
// The time increment of the transient problem of a project file; 0 for a steady problem, a file
// that cannot be read, or an empty name.
double ProjectTimeIncrement(const std::string& projectPath);

// The format a file name asks for by its extension (".vtu", ".pvd", ".csv", any case); false for
// another.
bool FormatOfName(const std::string& name, Format& format);

}  // namespace resultsexport
