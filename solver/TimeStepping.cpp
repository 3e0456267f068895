// CONCEN, PASOTI and RESUEL: capacity lumping for the explicit scheme, the right-hand side of a time
// step, and the reduction of a new right-hand side with the first step's factors.
//
// Not built yet: the routines keep their places in the time-step loop and do nothing.
#include "solver/VindorRoutines.h"

namespace vindor {

bool CONCEN() { return true; }

bool PASOTI() { return true; }

bool RESUEL() { return true; }

}  // namespace vindor
