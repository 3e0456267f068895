#pragma once
// Nodal smoothing of the Gauss-point fluxes (ALISAF, declared in VindorRoutines.h). Linear elements
// are smoothed by a lumped global projection,
//   q_n = sum_e int N_n q dV / sum_e int N_n dV,
// quadratic elements by projecting each element's point fluxes onto its corner nodes
// (M q_c = int N q dV with the corner element's M = int N N^T dV), averaging the corner values over
// the elements that share a corner and interpolating the mid-side and centre nodes. A node in no
// element gets 0.0.
#include "solver/VindorCommon.h"

namespace vindor {

// Inverts SMMAT of size NEVAC into SMINV by Gauss-Jordan elimination without pivoting; rows whose
// diagonal is below 1.0E-32 are first replaced by rows of the identity. Returns the error flag: 0 when
// inverted, 1 on a zero pivot (after its listing message).
int16 INVMAT();

}  // namespace vindor
