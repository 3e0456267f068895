#pragma once
// The solver's global system: ENSAMB assembles the dense matrix ASTIF and right-hand side ASLOD from
// the element records, RESOLV reduces them by Gauss elimination without row exchanges, moving the
// prescribed temperatures to the right-hand side and keeping the multipliers in the strict lower
// triangle (so that RESUEL can reduce later right-hand sides), and the back substitution yields the
// temperatures TEMPE and, at the prescribed equations, the reactions
//   REACT_k = sum_j K_kj T_j - F_k   (the nodal flux that holds the prescribed temperature).
// ENSAMB and RESOLV are declared with the other routines in VindorRoutines.h.
#include "solver/VindorCommon.h"

namespace vindor {

// The first stage of ESCTEM: temperatures and reactions from the reduced system.
void BackSubstitute();

}  // namespace vindor
