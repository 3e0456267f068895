#pragma once
// PreQuorl's commands that run without a window: `--import MALLA.msh -o PROBLEMA.tkq` reads a mesh of
// the Gmsh mesher and writes it as a project file (materials named after its physical surfaces, with
// the default values; no loads, since the project file has no place for the named boundaries), for
// the prepared problems of a course (`--help`, PreQuorlBatch.h, lists it). A refused mesh or
// a file that cannot be written leaves the message on standard error, a non-zero status and nothing
// written. Exit status, as the export's: 0 written, 1 not written, 2 a refused mesh or a command line the
// import does not take.
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace prequorl {

// The status of a command line that starts with --import (no window is then made); nothing for any
// other command line. The string table must be installed.
std::optional<int> RunCommandLine(const std::vector<std::string>& arguments, std::ostream& out,
                                  std::ostream& err);

}  // namespace prequorl
