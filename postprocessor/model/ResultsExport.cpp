/*
 * Writes the loaded results as VTK XML files for ParaView or as a CSV table. PlanExport chooses
 * the steps and file names from the model's selection, ExportResults turns each step into text
 * with VtuText or CsvText, and PvdText lists the step files in a collection built from the entries
 * gathered on the way. The files are committed together at the end, after all of them have been
 * written. Only sets at points with a value for every point are exported. The last functions find
 * the project beside a mesh, read its time increment, which can turn step values into times, and
 * tell the format from a file name.
 */
#include "postprocessor/model/ResultsExport.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "core/FemThermal.h"
#include "platform/AtomicFile.h"
#include "platform/SystemText.h"
#include "postprocessor/model/ViewerModel.h"
#include "postprocessor/model/ViewerUtils.h"

namespace resultsexport {
namespace {

// The text holds a %s that WithName replaces by the file's name.
constexpr unsigned kNotWritten = 20170;
constexpr unsigned kNoResults = 20171;
// Starts the CSV head line. The rows begin with the point's number, x and y, so this text has to
// cover those three columns and bring no line end.
constexpr unsigned kCsvHead = 20172;

struct CellRow {
    int nodes;
    int vtkType;
    // order[k] is the place in the mesh file's element of the node that VTK wants as its k-th. For
    // 6 nodes order[3] is 1: VTK's first mid-side is the mesh's second node. Entries beyond nodes
    // are zero and unused.
    std::array<int, 9> order;
};
// VTK's corners, then mid-sides, then centre, taken from the outline order of the mesh files.
constexpr CellRow kCells[] = {
    {3, 5, {0, 1, 2}},
    {6, 22, {0, 2, 4, 1, 3, 5}},
    {4, 9, {0, 1, 2, 3}},
    {8, 23, {0, 2, 4, 6, 1, 3, 5, 7}},
    {9, 28, {0, 2, 4, 6, 1, 3, 5, 7, 8}},
};

// Null for an element size that has no row; the callers take that as nothing to draw or export.
const CellRow* RowOf(int nodes) {
    for (const CellRow& row : kCells)
        if (row.nodes == nodes)
            return &row;
    return nullptr;
}

void AppendFloat(std::string& text, float value) {
    char digits[32];
    // Without a precision, to_chars gives the shortest digits that read back as the same float. It
    // ignores the locale, so the decimal sign is always a point and cannot clash with the commas
    // of the CSV.
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    text.append(digits, result.ptr);
}

void AppendInt(std::string& text, long long value) {
    // The longest value, the smallest 64-bit number, takes 20 characters with its sign.
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    text.append(digits, result.ptr);
}

// Made for attribute values between double quotes, so an apostrophe can stay. Each character is
// replaced once, so the & of an inserted entity is not escaped again.
std::string Escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string Trimmed(const std::string& text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// The sets the export writes: those at points with a value for every point of the file.
std::vector<const ResultSet*> PointSets(const ViewerModel& model, const StepEntry& step) {
    std::vector<const ResultSet*> sets;
    for (const auto& set : step.sets) {
        if (!set || set->location != kAtPoints || set->components.empty())
            continue;
        bool whole = true;
        // At reads up to pointCount without a check, so a set with one shorter array is left out
        // whole. The pointers returned belong to the step and last no longer than it does.
        for (const ResultComponent& c : set->components)
            whole = whole && c.values.size() >= static_cast<std::size_t>(model.pointCount);
        if (whole)
            sets.push_back(set.get());
    }
    return sets;
}

// The components a set's values line holds (the derived ones are ParaView's to compute).
int OwnComponents(const ResultSet& set) {
    return std::min<int>(set.ValuesPerLine(), static_cast<int>(set.components.size()));
}

// Unchecked: the component must come from OwnComponents and the set from PointSets.
float At(const ResultSet& set, int component, int point) {
    return set.components[static_cast<std::size_t>(component)].values[static_cast<std::size_t>(point)];
}

void AppendPointArray(std::string& text, const ViewerModel& model, const ResultSet& set) {
    const int own = OwnComponents(set);
    // VTK's vectors have three components: a plane vector gets z = 0.
    const bool vector = set.dataType == kVector && own == 2;
    // The declared width must match the numbers in each row: the vector (3, 4) is written as "3 4
    // 0" under a width of 3.
    const int width = vector ? 3 : own;
    text += "        <DataArray type=\"Float32\" Name=\"";
    text += Escaped(Trimmed(set.name));
    text += "\" NumberOfComponents=\"";
    AppendInt(text, width);
    text += "\" format=\"ascii\">\n";
    for (int p = 0; p < model.pointCount; ++p) {
        text += "         ";
        for (int c = 0; c < own; ++c) {
            text += ' ';
            AppendFloat(text, At(set, c, p));
        }
        if (vector)
            text += " 0";
        text += '\n';
    }
    text += "        </DataArray>\n";
}

std::string ExtensionOf(const std::string& name) {
    std::string extension = std::filesystem::path(name).extension().string();
    // The cast is needed because tolower is undefined for a negative char, which bytes beyond
    // ASCII can be.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

const AnalysisEntry* AnalysisToWrite(const ViewerModel& model) {
    if (model.analyses.empty())
        return nullptr;
    // A selection outside the list counts as none, and the first analysis is taken instead.
    if (model.currentAnalysis >= 0 && model.currentAnalysis < static_cast<int>(model.analyses.size()))
        return &model.analyses[static_cast<std::size_t>(model.currentAnalysis)];
    return &model.analyses.front();
}

std::string WithName(unsigned id, const std::string& name) {
    std::string text = LoadResString(id);
    // A plain replacement instead of a printf format, so a % in the file's name does no harm.
    if (const auto at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, name);
    return text;
}

}  // namespace

int VtkCellType(int nodesPerElement) {
    const CellRow* row = RowOf(nodesPerElement);
    // 0 stands for an element size that cannot be exported.
    return row ? row->vtkType : 0;
}

std::vector<int> VtkNodeOrder(int nodesPerElement) {
    const CellRow* row = RowOf(nodesPerElement);
    if (!row)
        return {};
    return std::vector<int>(row->order.begin(), row->order.begin() + row->nodes);
}

const StepEntry* StepToWrite(const ViewerModel& model) {
    if (!model.resultsLoaded)
        return nullptr;
    const AnalysisEntry* analysis = AnalysisToWrite(model);
    if (!analysis || analysis->steps.empty())
        return nullptr;
    // AnalysisToWrite may have fallen back to the first analysis. currentStep would then index an
    // analysis the user did not choose, so it counts only together with a valid selection.
    const bool chosen =
        model.currentAnalysis >= 0 && model.currentAnalysis < static_cast<int>(model.analyses.size());
    if (chosen && model.currentStep >= 0 && model.currentStep < static_cast<int>(analysis->steps.size()))
        return &analysis->steps[static_cast<std::size_t>(model.currentStep)];
    // Without a chosen step the last one is written, the one with the end state of the analysis.
    return &analysis->steps.back();
}

std::string VtuText(const ViewerModel& model, const StepEntry& step) {
    const CellRow* row = RowOf(model.nodesPerElement);
    const int nodes = row ? row->nodes : 0;
    // An unknown element size leaves the points and no cells. The loops over cells then never run,
    // which is what keeps the null row from being dereferenced.
    const int cells = row ? model.elementCount : 0;
    std::string text;
    // Only an estimate that saves reallocations; longer text still fits, because the string grows.
    text.reserve(static_cast<std::size_t>(model.pointCount) * 64 + static_cast<std::size_t>(cells) * 48);
    text += "<?xml version=\"1.0\"?>\n";
    text +=
        "<VTKFile type=\"UnstructuredGrid\" version=\"1.0\" byte_order=\"LittleEndian\" "
        "header_type=\"UInt64\">\n";
    text += "  <UnstructuredGrid>\n";
    text += "    <Piece NumberOfPoints=\"";
    AppendInt(text, model.pointCount);
    text += "\" NumberOfCells=\"";
    AppendInt(text, cells);
    text += "\">\n";
    text += "      <PointData>\n";
    for (const ResultSet* set : PointSets(model, step)) AppendPointArray(text, model, *set);
    text += "      </PointData>\n";
    text += "      <CellData>\n";
    text += "        <DataArray type=\"Int32\" Name=\"Material\" format=\"ascii\">\n";
    // VTK matches cell data to cells by position, so this loop must run in the same element order
    // as the connectivity, offsets and types below.
    for (int e = 0; e < cells; ++e) {
        text += "          ";
        AppendInt(text, model.elemMaterialNumber[static_cast<std::size_t>(e)]);
        text += '\n';
    }
    text += "        </DataArray>\n";
    text += "      </CellData>\n";
    text += "      <Points>\n";
    text += "        <DataArray type=\"Float32\" NumberOfComponents=\"3\" format=\"ascii\">\n";
    for (int p = 0; p < model.pointCount; ++p) {
        text += "          ";
        // The coordinates lie in pairs, x of point p at 2p and y at 2p + 1. VTK wants three for
        // each point, hence the 0 for z.
        AppendFloat(text, model.points[static_cast<std::size_t>(2 * p)]);
        text += ' ';
        AppendFloat(text, model.points[static_cast<std::size_t>(2 * p + 1)]);
        text += " 0\n";
    }
    text += "        </DataArray>\n";
    text += "      </Points>\n";
    text += "      <Cells>\n";
    text += "        <DataArray type=\"Int64\" Name=\"connectivity\" format=\"ascii\">\n";
    // Sized for the largest row of kCells; a bigger element type needs more room here.
    int element[9] = {};
    for (int e = 0; e < cells; ++e) {
        model.ElementNodes(e, element);
        text += "         ";
        for (int k = 0; k < nodes; ++k) {
            text += ' ';
            // Reorders from mesh to VTK: an 8-node element n0..n7 is written as n0 n2 n4 n6 n1 n3
            // n5 n7.
            AppendInt(text, element[row->order[static_cast<std::size_t>(k)]]);
        }
        text += '\n';
    }
    text += "        </DataArray>\n";
    text += "        <DataArray type=\"Int64\" Name=\"offsets\" format=\"ascii\">\n";
    for (int e = 0; e < cells; ++e) {
        text += "          ";
        // An offset is where its cell ends in the connectivity: 4, 8, 12 for 4-node cells. The
        // cast comes before the product, so a large mesh does not overflow an int.
        AppendInt(text, static_cast<long long>(e + 1) * nodes);
        text += '\n';
    }
    text += "        </DataArray>\n";
    text += "        <DataArray type=\"UInt8\" Name=\"types\" format=\"ascii\">\n";
    for (int e = 0; e < cells; ++e) {
        text += "          ";
        AppendInt(text, row->vtkType);
        text += '\n';
    }
    text += "        </DataArray>\n";
    text += "      </Cells>\n";
    text += "    </Piece>\n";
    text += "  </UnstructuredGrid>\n";
    text += "</VTKFile>\n";
    return text;
}

std::string CsvText(const ViewerModel& model, const StepEntry& step) {
    const std::vector<const ResultSet*> sets = PointSets(model, step);
    std::string text = LoadResString(kCsvHead);
    for (const ResultSet* set : sets)
        for (int c = 0; c < OwnComponents(*set); ++c) {
            // A name is quoted, so that a comma in it keeps its column.
            std::string name = Trimmed(set->components[static_cast<std::size_t>(c)].name);
            std::string quoted = "\"";
            // A quote inside a quoted CSV field is doubled: a"b becomes "a""b".
            for (const char ch : name) quoted += ch == '"' ? std::string("\"\"") : std::string(1, ch);
            text += ',' + quoted + '"';
        }
    text += '\n';
    for (int p = 0; p < model.pointCount; ++p) {
        // Points are numbered from 1 in the table, while the model counts from 0.
        AppendInt(text, p + 1);
        text += ',';
        AppendFloat(text, model.points[static_cast<std::size_t>(2 * p)]);
        text += ',';
        AppendFloat(text, model.points[static_cast<std::size_t>(2 * p + 1)]);
        // The same two loops as in the head line, so that each value falls under its name; a
        // change to one has to be made in both.
        for (const ResultSet* set : sets)
            for (int c = 0; c < OwnComponents(*set); ++c) {
                text += ',';
                AppendFloat(text, At(*set, c, p));
            }
        text += '\n';
    }
    return text;
}

std::string PvdText(const std::vector<CollectionEntry>& entries) {
    std::string text = "<?xml version=\"1.0\"?>\n";
    text += "<VTKFile type=\"Collection\" version=\"1.0\" byte_order=\"LittleEndian\">\n";
    text += "  <Collection>\n";
    for (const CollectionEntry& entry : entries) {
        char time[32];
        const auto result = std::to_chars(time, time + sizeof time, entry.time);
        text += "    <DataSet timestep=\"";
        text.append(time, result.ptr);
        // A reader looks for the file relative to the collection, so the entry carries a bare file
        // name.
        text += "\" group=\"\" part=\"0\" file=\"" + Escaped(entry.file) + "\"/>\n";
    }
    text += "  </Collection>\n";
    text += "</VTKFile>\n";
    return text;
}

// Step 5 with an increment of 0.5 gives the time 2.5. An increment of 0 or less means there is
// none, and the step value itself is the time.
double StepTime(const StepEntry& step, double timeIncrement) {
    const double value = static_cast<double>(step.value);
    return timeIncrement > 0 ? value * timeIncrement : value;
}

ExportPlan PlanExport(const ViewerModel& model, Format format, const std::string& target) {
    ExportPlan plan;
    const StepEntry* one = StepToWrite(model);
    // An empty plan tells the caller there is nothing to write. Past this point an analysis with
    // at least one step exists, so the pointer below is not null.
    if (!one)
        return plan;
    const AnalysisEntry* analysis = AnalysisToWrite(model);
    // A collection takes every step of the analysis, whatever step is selected. CSV always writes
    // a single step, and a .pvd target makes a collection even for one step.
    const bool collection =
        format == Format::Vtu && (analysis->steps.size() > 1 || ExtensionOf(target) == ".pvd");
    if (!collection) {
        plan.files.push_back(target);
        plan.steps.push_back(one);
        return plan;
    }
    std::filesystem::path base(target);
    // Only the two known extensions are removed, so a target such as "run.2" keeps its ending:
    // "out.vtu" gives out_0001.vtu and so on, and out.pvd.
    if (ExtensionOf(target) == ".pvd" || ExtensionOf(target) == ".vtu")
        base.replace_extension();
    const std::size_t count = analysis->steps.size();
    // At least four digits, and more when the count needs them, so the names sort in step order. A
    // number is never longer than the count, so the subtraction below cannot wrap around.
    const int digits = std::max<int>(4, static_cast<int>(std::to_string(count).size()));
    for (std::size_t k = 0; k < count; ++k) {
        std::string number = std::to_string(k + 1);
        number.insert(0, static_cast<std::size_t>(digits) - number.size(), '0');
        plan.files.push_back(base.string() + "_" + number + ".vtu");
        plan.steps.push_back(&analysis->steps[k]);
    }
    // The collection goes last, making one file more than there are steps. ExportResults
    // recognises it by that and needs every entry before it writes it.
    plan.files.push_back(base.string() + ".pvd");
    return plan;
}

bool ExportResults(const ViewerModel& model, Format format, const std::string& target, double timeIncrement,
                   std::string& error) {
    const ExportPlan plan = PlanExport(model, format, target);
    // The test for files comes first because steps.front() needs a plan that is not empty. Only
    // the first step is checked for sets at points.
    if (plan.files.empty() || !RowOf(model.nodesPerElement) ||
        PointSets(model, *plan.steps.front()).empty()) {
        error = LoadResString(kNoResults);
        return false;
    }
    // Holds every finished file until the commit below, so a failure on the way returns before any
    // of them has been committed.
    std::vector<std::unique_ptr<platform::AtomicFile>> files;
    std::vector<CollectionEntry> entries;
    // Returns false so that a caller can set the message and leave in one statement. Code 0 means
    // that no system error is known, and only the file is named.
    const auto fail = [&](const std::string& name, int code) {
        error = WithName(kNotWritten, name);
        if (code != 0) {
            // Appended in two steps: g++ 12 at -O3 takes "\n" + text for an overflowing copy.
            error += '\n';
            error += platform::SystemErrorText(code);
        }
        return false;
    };
    for (std::size_t k = 0; k < plan.files.size(); ++k) {
        const std::string& name = plan.files[k];
        std::string text;
        if (k < plan.steps.size()) {
            text = format == Format::Csv ? CsvText(model, *plan.steps[k]) : VtuText(model, *plan.steps[k]);
            entries.push_back(
                {StepTime(*plan.steps[k], timeIncrement), std::filesystem::path(name).filename().string()});
        } else {
            text = PvdText(entries);
        }
        auto file = std::make_unique<platform::AtomicFile>(name);
        // Cleared so that a code left by an earlier call is not reported as the cause.
        errno = 0;
        if (!file->Open())
            return fail(name, errno);
        errno = 0;
        const bool written = std::fwrite(text.data(), 1, text.size(), file->Stream()) == text.size();
        // Saved at once, because Finish can change errno. If the write failed, its code is the one
        // reported.
        const int writeError = errno;
        // Finish stands first in the test, so it also runs after a short write.
        if (!file->Finish() || !written)
            return fail(name, writeError != 0 ? writeError : errno);
        files.push_back(std::move(file));
    }
    std::vector<platform::AtomicFile*> all;
    for (const auto& file : files) all.push_back(file.get());
    errno = 0;
    // A failure here concerns the whole group, so the message names the target the user gave.
    if (!platform::CommitTogether(all))
        return fail(target, errno);
    return true;
}

std::string ProjectBeside(const std::string& meshPath) {
    if (meshPath.empty())
        return {};
    std::filesystem::path base(meshPath);
    // Both spellings are tried because some file systems tell upper from lower case: for
    // "plate.msh" first plate.tkq, then plate.TKQ.
    for (const char* extension : {".tkq", ".TKQ"}) {
        base.replace_extension(extension);
        std::error_code ec;
        // With an error code the test does not throw; a path that cannot be examined counts as not
        // found.
        if (std::filesystem::is_regular_file(base, ec))
            return base.string();
    }
    return {};
}

double ProjectTimeIncrement(const std::string& projectPath) {
    if (projectPath.empty())
        return 0;
    const FEM_Thermal problem(CTaggedString(projectPath), FORMAT_MEF);
    // A project that does not load, or has no positive problem type, gives 0, which StepTime takes
    // as no increment.
    if (problem.nError != 0 || problem.nProblemType <= 0)
        return 0;
    return problem.dTimeIncrement;
}

// Leaves format untouched when it returns false. A .pvd name counts as Vtu, and PlanExport looks
// at the extension again to decide on a collection.
bool FormatOfName(const std::string& name, Format& format) {
    const std::string extension = ExtensionOf(name);
    if (extension == ".vtu" || extension == ".pvd") {
        format = Format::Vtu;
        return true;
    }
    if (extension == ".csv") {
        format = Format::Csv;
        return true;
    }
    return false;
}

}  // namespace resultsexport
