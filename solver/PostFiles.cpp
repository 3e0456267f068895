// POSTRE: the postprocessor's mesh file and results file.
//
// Not built yet: the routine keeps its place after every solution and writes nothing.
#include "solver/VindorRoutines.h"

namespace vindor {

bool POSTRE(int16 /*istep*/, std::string_view /*title*/, std::string_view /*meshPath*/,
            std::string_view /*resultsPath*/) {
    return true;
}

}  // namespace vindor
