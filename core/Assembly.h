#pragma once
// The steady computation of an opened problem, without any window: every element's conductivity
// matrix (plus its convection/radiation matrix when it has convection sides) assembled into K, every
// element's load vector into F, the point fluxes node by node; then copies of K and F as the
// teaching dialogs show them, the prescribed temperatures imposed, K u = F solved and the reactions
//
//     R = K* u - F*      (K*, F*: the system before the prescribed temperatures were imposed)
//
// The operations it runs are members of FEM_Base / FEM_Thermal (assembly, assemblyForces,
// ImposePrescribed, SolveSystem, Reactions); the document calls SolveSteady once per opened steady
// problem and keeps the copies.
#include <functional>

#include "core/BandMatrix.h"
#include "core/ElementLookup.h"
#include "core/Matrix.h"

class FEM_Base;
class FEM_Element;

// What the document keeps of the assembled system.
struct CSteadySystem {
    CBandMatrix K;      // assembled global matrix, before the prescribed temperatures
    CVector F;          // assembled global load vector, before the prescribed temperatures
    CVector reactions;  // K u - F at every equation (non-zero at the prescribed ones)
};

// Receives the progress of the computation in percent: 70 e / nElements (integer division) after
// element e, then 75 (copies taken), 80 (prescribed temperatures), 85 (solution), 95 (reactions) and
// 100.
using SteadyProgress = std::function<void(int percent)>;

// Runs the whole steady computation on a problem read without error (nError 0). False when the
// system could not be solved (a singular matrix, or the iterative solver not converging): the
// reason has then been shown once, in a message box, by the solution step, and the caller refuses
// the problem without a further message; system keeps the assembled copies, the reactions are left
// empty. Also false, with nothing computed, for a problem that was not read or sized.
bool SolveSteady(FEM_Base& problem, CSteadySystem& system, const SteadyProgress& progress = {});

// Per cell of K, the sum of the magnitudes of the terms that the assembly adds into it: the element
// conductivity terms of every Gauss point and the convection terms of every side point
// (FEM_Thermal::ElementTermMagnitudesInto), gathered as the element matrices are. K's shape; a cell
// that no element touches holds 0. An empty (1 x 1, zero) matrix when the problem's elements cannot
// be measured so (not the thermal problem, or elements beyond its element loops).
CBandMatrix AssembledTermMagnitudes(FEM_Base& problem);

// Whether a sum of floating-point terms that came out at value is zero but for its rounding, given
// magnitude, the sum of the magnitudes of its terms: |value| <= kRoundingUnits * eps * magnitude.
// Each term (a product of the quadrature's rounded points, weights, Jacobian and derivatives) carries
// a relative error of a few units of eps, and adding m of them in floating point errs by at most
// (m - 1) eps/2 times the sum of their magnitudes; 64 units leave room for both with the terms of a
// few elements, and a coupling that is there exceeds them by many orders of magnitude.
inline constexpr double kRoundingUnits = 64.0;
bool IsRoundingResidue(double value, double magnitude);

// The iteration cap of the iterative solution of n equations.
int IterationLimit(int n);

// String-table id of the message shown when the iterative solution does not converge.
inline constexpr unsigned kNoConvergenceText = 800;
