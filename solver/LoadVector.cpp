// CARGAS, the load vector: the load section of the deck turned into one nodal load vector per element
// (point fluxes, internal heat generation, loaded sides).
//
// Not built yet: the routine keeps its place in the problem loop and reads nothing.
#include "solver/VindorRoutines.h"

namespace vindor {

bool CARGAS() { return true; }

}  // namespace vindor
