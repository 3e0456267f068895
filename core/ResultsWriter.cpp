// The mesh file and the results file of a solved steady problem, line by line as the postprocessor
// reads them. The header lines are assembled in a CTaggedString (C numeric conventions); the point,
// element and value lines, most of the files, are built field by field (resultsfields) into a block
// that goes to the file in large writes. Outside text (the problem file's path) is appended as text,
// never used as a format.
#include "core/ResultsWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "core/Element.h"
#include "core/FemThermal.h"
#include "core/TaggedString.h"
#include "platform/AtomicFile.h"

namespace resultsfields {

namespace {

void AppendPadded(std::string& line, const char* first, const char* last, int width) {
    const auto length = static_cast<int>(last - first);
    if (width > length)
        line.append(static_cast<size_t>(width - length), ' ');
    line.append(first, last);
}

// What to_chars cannot say the printf way (infinities and NaNs as "INF" and "NAN"): printf itself.
void AppendPrintf(std::string& line, bool exponent, int width, int precision, double value) {
    CTaggedString field;
    if (exponent)
        field.AppendFormat("%*.*E", width, precision, value);
    else
        field.AppendFormat("%*.*f", width, precision, value);
    line += field.Text();
}

}  // namespace

void AppendInteger(std::string& line, long long value, int width) {
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    AppendPadded(line, digits, error == std::errc() ? end : digits, width);
}

void AppendFixed(std::string& line, double value, int width, int precision) {
    // Fixed notation of a double runs to 309 digits before the point.
    char digits[400];
    const auto [end, error] =
        std::isfinite(value) && precision >= 0 && precision <= 40
            ? std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, precision)
            : std::to_chars_result{digits, std::errc::value_too_large};
    if (error != std::errc()) {
        AppendPrintf(line, false, width, precision, value);
        return;
    }
    AppendPadded(line, digits, end, width);
}

void AppendExponent(std::string& line, double value, int width, int precision) {
    char digits[80];
    const auto [end, error] =
        std::isfinite(value) && precision >= 0 && precision <= 40
            ? std::to_chars(digits, digits + sizeof digits, value, std::chars_format::scientific, precision)
            : std::to_chars_result{digits, std::errc::value_too_large};
    if (error != std::errc()) {
        AppendPrintf(line, true, width, precision, value);
        return;
    }
    std::replace(digits, end, 'e', 'E');
    AppendPadded(line, digits, end, width);
}

}  // namespace resultsfields

namespace {

using resultsfields::AppendExponent;
using resultsfields::AppendFixed;
using resultsfields::AppendInteger;

void WriteLine(std::FILE* file, const CTaggedString& line) {
    std::fputs(line.c_str(), file);
    std::fputc('\n', file);
}

// Lines gathered into one block and handed to the stream when it is large, instead of two stream
// calls (each taking the stream's lock) per line of a file of hundreds of thousands of lines.
class BlockWriter {
public:
    explicit BlockWriter(std::FILE* file) : m_pFile(file) { m_Block.reserve(kBlockSize + 256); }
    BlockWriter(const BlockWriter&) = delete;
    BlockWriter& operator=(const BlockWriter&) = delete;
    ~BlockWriter() { Flush(); }

    // The line being made; EndLine closes it.
    std::string& Line() { return m_Block; }
    void EndLine() {
        m_Block += '\n';
        if (m_Block.size() >= kBlockSize)
            Flush();
    }
    void Flush() {
        if (!m_Block.empty())
            std::fwrite(m_Block.data(), 1, m_Block.size(), m_pFile);
        m_Block.clear();
    }

private:
    static constexpr size_t kBlockSize = 1 << 16;
    std::FILE* m_pFile;
    std::string m_Block;
};

}  // namespace

std::string ResultsFilePath(const std::string& meshPath) {
    const size_t nameStart = meshPath.find_last_of("/\\");
    const size_t dot = meshPath.rfind('.');
    if (dot == std::string::npos || (nameStart != std::string::npos && dot < nameStart))
        return meshPath + ".res";
    return meshPath.substr(0, dot) + ".res";
}

std::tm SystemLocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

// ---------------------------------------------------------------------------------------------------
// Mesh file

void FEM_Base::WriteResultsHead(std::FILE* file) {
    WriteMeshHeader(file);
    WriteMeshPoints(file);
    WriteMeshElements(file);
}

void FEM_Base::WriteMeshHeader(std::FILE* file) {
    const std::tm now = fnExportClock ? fnExportClock() : SystemLocalTime();
    CTaggedString line;
    WriteLine(file, "#");
    WriteLine(file, "# TK-Quorl v.1.00. Fichero de resultados.");
    WriteLine(file, "#");
    line = "#    Input file: ";
    line.AppendText(sFileName.Text());
    WriteLine(file, line);
    line.Empty();
    line.AppendFormat("#    %d-%d-%d, %d:%d", now.tm_mday, now.tm_mon + 1, now.tm_year + 1900, now.tm_hour,
                      now.tm_min);
    WriteLine(file, line);
    WriteLine(file, " elementos    puntos     nodos");
    // Nodes per element: 0 when the elements differ (as the project file says), so that the viewer
    // refuses the file instead of reading a 3-node line of a 4-node mesh with its material as a node.
    const FEM_Element* first = Element(1);
    int nodesPerElement = first ? first->nNodes : 0;
    for (int e = 2; e <= nElements && nodesPerElement != 0; ++e) {
        const FEM_Element* element = Element(e);
        if (!element || element->nNodes != nodesPerElement)
            nodesPerElement = 0;
    }
    line.Empty();
    line.AppendFormat("%10d%10d%10d", nElements, nNodes, nodesPerElement);
    WriteLine(file, line);
}

void FEM_Base::WriteMeshPoints(std::FILE* file) {
    WriteLine(file, "     node_i        coord_x        coord_y");
    BlockWriter out(file);
    for (int n = 1; n <= nNodes; ++n) {
        AppendInteger(out.Line(), n, 11);
        for (int j = 1; j <= nDim; ++j) AppendFixed(out.Line(), mCoordinates(n, j), 15, 3);
        out.EndLine();
    }
}

void FEM_Base::WriteMeshElements(std::FILE* file) {
    WriteLine(file, "  elem_i   node1   node2   node3  material");
    BlockWriter out(file);
    for (int e = 1; e <= nElements; ++e) {
        const FEM_Element* element = Element(e);
        AppendInteger(out.Line(), e, 8);
        // Each element's own nodes: in a mesh that mixes types, padding a line to another
        // element's node count would only add numbers the element does not have.
        const int n = element ? element->nNodes : 0;
        for (int k = 1; k <= n; ++k) AppendInteger(out.Line(), element->Node(k), 8);
        AppendInteger(out.Line(), vElemMaterial(e), 8);
        out.EndLine();
    }
}

// ---------------------------------------------------------------------------------------------------
// Results file

void FEM_Base::WriteGaussPointBlock(std::FILE* file) {
    // Analysis type 0 with D = 1: the viewer places the Gauss points itself, so no records follow.
    const FEM_Element* first = Element(1);
    CTaggedString line = "Puntos de Gauss    0";
    line.AppendFormat("%5d    1    0", first ? first->nGauss : 0);
    WriteLine(file, line);
}

void FEM_Base::WriteTemperatureBlock(std::FILE* file) {
    // The block name is padded to the 15 characters that the viewer takes as the name.
    WriteLine(file, "Temperatura        1    1    1    1    0");
    BlockWriter out(file);
    for (int n = 1; n <= nNodes; ++n) {
        AppendInteger(out.Line(), n, 5);
        // The node's values as GetNodeValues gives them, without a vector per node.
        for (int d = 1; d <= nDofNode; ++d) {
            const long long equation = static_cast<long long>(n - 1) * nDofNode + d;
            const double T = equation >= 1 && equation <= vU.Count() ? vU(static_cast<int>(equation)) : 0.0;
            AppendExponent(out.Line(), T, 16, 5);
        }
        out.EndLine();
    }
}

void FEM_Base::WriteSmoothedFluxBlock(std::FILE* file) {
    WriteLine(file, "Flujo suavizado    1    1    2    1    0");
    const CMatrixHandle& M = SmoothedNodalFlux();
    BlockWriter out(file);
    for (int n = 1; n <= nNodes; ++n) {
        AppendInteger(out.Line(), n, 5);
        for (int c = 1; c <= nFluxComp; ++c) AppendExponent(out.Line(), M(c, n), 16, 5);
        out.EndLine();
    }
}

// ---------------------------------------------------------------------------------------------------
// Export

bool FEM_Thermal::Export(const CTaggedString& path, int /*format*/) {
    // A problem that was not read has nothing to show; only a thermal problem's two files exist, so
    // the format number selects nothing.
    if (nError != 0 || path.IsEmpty())
        return false;
    // A non-number is never written as a result ("NAN" or "INF" in the file).
    const CMatrixHandle& M = SmoothedNodalFlux();
    for (int n = 1; n <= nNodes; ++n) {
        // GetNodeValues(n)(1) without a vector per node.
        const long long equation = static_cast<long long>(n - 1) * nDofNode + 1;
        const double T = equation <= vU.Count() ? vU(static_cast<int>(equation)) : 0.0;
        if (!std::isfinite(T) || !std::isfinite(M(1, n)) || !std::isfinite(M(2, n)))
            return false;
    }
    // The pair is replaced together or not at all: a mesh with another run's results (or none) would
    // be shown as one solution.
    platform::AtomicFile mesh(path.Text());
    platform::AtomicFile results(ResultsFilePath(path.Text()));
    if (!mesh.Open() || !results.Open())
        return false;
    WriteResultsHead(mesh.Stream());
    WriteGaussPointBlock(results.Stream());
    WriteTemperatureBlock(results.Stream());
    WriteSmoothedFluxBlock(results.Stream());
    return mesh.Finish() && results.Finish() && platform::CommitTogether({&mesh, &results});
}
