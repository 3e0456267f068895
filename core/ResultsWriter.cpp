// The mesh file and the results file of a solved steady problem, line by line as the postprocessor
// reads them. Every line is assembled in a CTaggedString (C numeric conventions) and written whole;
// outside text (the problem file's path) is appended as text, never used as a format.
#include "core/ResultsWriter.h"

#include <cmath>
#include <cstdio>

#include "core/Element.h"
#include "core/FemThermal.h"
#include "platform/AtomicFile.h"

namespace {

void WriteLine(std::FILE* file, const CTaggedString& line) {
    std::fputs(line.c_str(), file);
    std::fputc('\n', file);
}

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
    CTaggedString line;
    for (int n = 1; n <= nNodes; ++n) {
        line.Empty();
        line.AppendFormat("%11d", n);
        for (int j = 1; j <= nDim; ++j) line.AppendFormat("%15.3f", mCoordinates(n, j));
        WriteLine(file, line);
    }
}

void FEM_Base::WriteMeshElements(std::FILE* file) {
    WriteLine(file, "  elem_i   node1   node2   node3  material");
    CTaggedString line;
    for (int e = 1; e <= nElements; ++e) {
        const FEM_Element* element = Element(e);
        line.Empty();
        line.AppendFormat("%8d", e);
        // Each element's own nodes: in a mesh that mixes types, padding a line to another
        // element's node count would only add numbers the element does not have.
        const int n = element ? element->nNodes : 0;
        for (int k = 1; k <= n; ++k) line.AppendFormat("%8d", element->Node(k));
        line.AppendFormat("%8d", vElemMaterial(e));
        WriteLine(file, line);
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
    CTaggedString line;
    for (int n = 1; n <= nNodes; ++n) {
        line.Empty();
        line.AppendFormat("%5d", n);
        const CVector T = GetNodeValues(n);
        for (int d = 1; d <= T.Count(); ++d) line.AppendFormat("%16.5E", T(d));
        WriteLine(file, line);
    }
}

void FEM_Base::WriteSmoothedFluxBlock(std::FILE* file) {
    WriteLine(file, "Flujo suavizado    1    1    2    1    0");
    const CMatrixHandle& M = SmoothedNodalFlux();
    CTaggedString line;
    for (int n = 1; n <= nNodes; ++n) {
        line.Empty();
        line.AppendFormat("%5d", n);
        for (int c = 1; c <= nFluxComp; ++c) line.AppendFormat("%16.5E", M(c, n));
        WriteLine(file, line);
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
        bool finite = true;
        for (const double value : {GetNodeValues(n)(1), M(1, n), M(2, n)})
            finite = finite && std::isfinite(value);
        if (!finite)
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
