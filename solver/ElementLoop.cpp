// MATELE, the element loop: the element conductivity, capacity and flux matrices written to the
// scratch channels 1, 4 and 3 in element order.
//
// Not built yet: the routine keeps its place in the problem loop and does nothing.
#include "solver/VindorRoutines.h"

namespace vindor {

bool MATELE() { return true; }

}  // namespace vindor
