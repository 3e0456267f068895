#pragma once
// The two files that the postprocessor reads for a solved steady problem, with one base name: the
// mesh file (.dat: a seven-line header, the points, the elements) and the results file (.res: the
// Gauss-point block, the nodal temperatures, the smoothed nodal fluxes). FEM_Thermal::Export
// writes both with the FEM_Base writers (ResultsWriter.cpp); this header holds what the writers'
// callers share with them.
#include <ctime>
#include <functional>
#include <string>

// The results file that belongs to a mesh file: the mesh file's name with its extension (from the
// last "." of the file name) replaced by ".res", or ".res" appended when the name has none. Only the
// file-name part is looked at, so a dot in a folder name never moves the file:
// "a.b/plate" gives "a.b/plate.res", "run/plate.dat" gives "run/plate.res".
std::string ResultsFilePath(const std::string& meshPath);

// The local time that stamps the mesh file's header. Unset, the writers read the system clock;
// tests set a fixed time to compare whole files.
using ExportClock = std::function<std::tm()>;
std::tm SystemLocalTime();
