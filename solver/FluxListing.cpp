// ESCTEM, FLUGAU and ALISAF: back substitution and the temperature listing, Gauss-point fluxes, and
// flux smoothing.
//
// Not built yet: the routines keep their places after every solution and do nothing.
#include "solver/VindorRoutines.h"

namespace vindor {

bool ESCTEM() { return true; }

bool FLUGAU() { return true; }

bool ALISAF() { return true; }

}  // namespace vindor
