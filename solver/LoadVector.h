#pragma once
// The solver's load vector: CARGAS reads the load section of the deck and builds one equivalent nodal
// load vector per element, ELOAD, from point fluxes (CARPUN), internal heat generation (CARGEN) and
// loaded sides (CARLAD):
//   f_a = Q at the node's position                                      (point flux)
//   f_a = q * sum_g N_a |J| W_g                                         (generation q per unit volume)
//   f_a = sum_i PRESS(k) N_k(s_i) |dx/ds| w_i, PRESS = ALPHA * TEXT - FLUX  (side node k at position a)
// CARGAS is declared with the other routines in VindorRoutines.h.
#include "solver/VindorCommon.h"

namespace vindor {

// Reads point-flux records up to the one for the last node.
[[nodiscard]] bool CARPUN();
// Adds q times the integral of each shape function over element e.
[[nodiscard]] bool CARGEN(float q, int32 e);
// Adds the loads of one side of n nodes (global numbers noprs, side values press) to element e.
[[nodiscard]] bool CARLAD(const float* press, int32 e, const int32* noprs, int16 n);

}  // namespace vindor
