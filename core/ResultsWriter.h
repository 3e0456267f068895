#pragma once
// The two files that the postprocessor reads for a solved steady problem, with one base name: the
// mesh file (.dat: a seven-line header, the points, the elements) and the results file (.res: the
// Gauss-point block, the nodal temperatures, the smoothed nodal fluxes). FEM_Thermal::Export
// writes both with the FEM_Base writers (ResultsWriter.cpp); this header holds what the writers'
// callers share with them.
#include <ctime>
#include <string>

// The results file that belongs to a mesh file: the mesh file's name with its extension (from the
// last "." of the file name) replaced by ".res", or ".res" appended when the name has none. Only the
// file-name part is looked at, so a dot in a folder name never moves the file:
// "a.b/plate" gives "a.b/plate.res", "run/plate.dat" gives "run/plate.res".
std::string ResultsFilePath(const std::string& meshPath);

// The current local time: what stamps the mesh file's header unless the problem's fnExportClock
// gives another (tests fix it to compare whole files).
std::tm SystemLocalTime();

// The number fields of the two files, appended to line: the same characters as the C library's
// printf in the C locale gives for "%*d", "%*.*f" and "%*.*E" with that width and precision
// (right-aligned, rounded to nearest with ties to even, an exponent of at least two digits), without
// a format string or the locale switch per value. The files hold hundreds of thousands of them.
namespace resultsfields {
void AppendInteger(std::string& line, long long value, int width);
void AppendFixed(std::string& line, double value, int width, int precision);
void AppendExponent(std::string& line, double value, int width, int precision);
// A coordinate as the viewer holds it: its "%.3f" field (AppendFixed) read into a float, or the value
// itself when the field is no float. Without the text where the digits follow from the value alone.
double CoordinateAsRead(double value);
}  // namespace resultsfields
