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

// A sum as the student is shown it, in a cell that is filled or not and in every printed value: 0
// where it is the rounding residue of its terms (IsRoundingResidue), else the sum; never -0. Every
// teaching dialog and view that fills a cell or prints a sum of computed terms asks this.
double ShownSum(double value, double magnitude);

// Element e's conductivity matrix Ke (with convection, Ke plus its convection/radiation matrix) as the
// teaching dialogs show it: each entry ShownSum against the magnitudes of its terms
// (FEM_Thermal::ElementTermMagnitudesInto). Where the element's terms cannot be measured (not the
// thermal problem, or Ke not of the element's shape) Ke comes back as given, with -0 as 0.
CMatrixHandle ShownElementMatrix(FEM_Base& problem, int e, bool convection, CMatrixHandle Ke);

// The cells of the global matrix as the teaching dialogs and views show them, ShownSum against the
// magnitudes of the terms that assembly added into each cell (AssembledTermMagnitudes, measured once
// at construction). It serves the assembled K* and the imposed K alike: imposition leaves a cell
// either as assembled, or exactly 0 or 1. Without a measure (an unmeasured problem, another size),
// a cell shows as it stands.
class CShownSystem {
public:
    CShownSystem() = default;
    explicit CShownSystem(FEM_Base& problem);
    // K(i, j) as shown.
    double Cell(const CBandMatrix& K, int i, int j) const { return Value(K(i, j), i, j); }
    // value, the computed sum in cell (i, j), as shown.
    double Value(double value, int i, int j) const;

private:
    CBandMatrix m_magnitudes;
    bool m_measured = false;
};

// The iteration cap of the iterative solution of n equations.
int IterationLimit(int n);

// String-table id of the message shown when the iterative solution does not converge.
inline constexpr unsigned kNoConvergenceText = 800;
