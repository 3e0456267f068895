// ENSAMB and RESOLV: assembly of the global system from the scratch channels and the load vectors, and
// its elimination with the prescribed temperatures.
//
// Not built yet: the routines keep their places in the problem loop and do nothing.
#include "solver/VindorRoutines.h"

namespace vindor {

bool ENSAMB() { return true; }

bool RESOLV() { return true; }

}  // namespace vindor
