#pragma once
// The solver's global system: ENSAMB assembles the matrix ASTIF, held by its band, and right-hand
// side ASLOD from the element records, RESOLV reduces them by Gauss elimination without row
// exchanges (which fills nothing outside the band, so each cell gets the terms, in the order, that
// the dense matrix would give it: a step costs equations x bandwidth), moving the
// prescribed temperatures to the right-hand side and keeping the multipliers in the strict lower
// triangle (so that RESUEL can reduce later right-hand sides), and the back substitution yields the
// temperatures TEMPE and, at the prescribed equations, the reactions
//   REACT_k = sum_j K_kj T_j - F_k   (the nodal flux that holds the prescribed temperature).
// ENSAMB and RESOLV are declared with the other routines in VindorRoutines.h.
#include "solver/VindorCommon.h"

namespace vindor {

// The first stage of ESCTEM: temperatures and reactions from the reduced system.
void BackSubstitute();

// What RESOLV and RESUEL (TimeStepping.cpp) do alike with a right-hand side: list ASLOD(1..NEQNS),
// one list-directed record per value, before reducing it ...
void ListRightHandSide();
// ... and, at a prescribed pivot k, move its value to the right-hand side of rows k..NEQNS:
//   ASLOD_i -= ASTIF_ik * FIXED_k.
// The column below a prescribed pivot is never reduced, so at every later step it still holds the
// coupling that the first step moved.
void MovePrescribedValue(int k);

}  // namespace vindor
