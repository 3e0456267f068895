#pragma once
// PreQuorl without a window: the drawing of a project file (mesh, loads, node and element numbers,
// as the view shows them in the user's colours and switches) written from the command line.
//
//     prequorl --export placa.tkq --output placa.svg [--view 900x720] [--size 1800x1440] [--white]
//
// The output's extension says the kind (.png, .svg, .pdf). The project is read as the program opens
// it and drawn by the program's own view, never shown, of --view pixels (900x720 when not given);
// the PNG has --size pixels (twice the view when not given). Exit status 0 when the file was written,
// 1 when it could not be written, 2 for a bad command line or a file that cannot be read; nothing is
// written on a failure. The program's boxes go to standard error.
#include <iosfwd>
#include <string>
#include <vector>

namespace prequorl {

bool IsBatchExport(const std::vector<std::string>& arguments);
bool IsHelpRequest(const std::vector<std::string>& arguments);
std::string Usage();
// Needs the Qt application (offscreen does), the program's string table and a settings store (read,
// never written).
int RunBatchExport(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace prequorl
