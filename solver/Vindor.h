#pragma once
// VINDOR, the batch solver for steady and transient heat conduction. VindorMain runs every problem of
// the input deck named in the name file "Vindor.tmp" of the current folder and writes the listing and
// the postprocessor's mesh and results files named there.
#include <cstdint>
#include <string>

namespace vindor {

// Runs the solver. True when every problem of the deck ran to its end; false when the run stopped
// (an unreadable or unacceptable deck, a fatal numerical condition, a file that could not be opened
// or written): the reason is then in the listing when one could be opened, and in VindorStopText().
// Every channel is closed when it returns, and the next call starts from a clean state. A call made
// while a run is in progress (from the progress hook) is refused.
bool VindorMain();

// The progress hook: called once at the start of every time step of a transient problem with the
// address of the step number (1..NPASOS), never for a steady problem. The shell sets it; nothing is
// called while it is null.
using ProgressHook = void (*)(const std::int16_t* step);
extern ProgressHook SolverProgressStep;

// How long the last run took, phase by phase, in seconds (what the benchmarks report): reading the
// deck, the element matrices, loads and assembly, the factorisation (once per problem, at its first
// solution), the rest of the solutions (each time step's right-hand side, reduction and back
// substitution, the fluxes and their smoothing) and the formatted writing of the listing and the
// postprocessor's files. Each phase leaves out the writing done within it. The writing is timed only
// while MeasureWriting is on (it reads the clock at every record); otherwise it reads 0 and the
// phases hold it.
struct RunPhases {
    double read = 0.0;
    double assembly = 0.0;
    double factorisation = 0.0;
    double steps = 0.0;
    double writing = 0.0;
};
RunPhases LastRunPhases();
void MeasureWriting(bool on);

// Why the last run stopped (empty after a run that ended normally).
std::string VindorStopText();

// Whether the last run wrote the postprocessor's mesh and results files. False after a run that
// stopped and after one that solved nothing (a transient problem of 0 time steps, a deck of 0
// problems): files under the names of the name file are then not this run's results.
bool VindorResultsWritten();

}  // namespace vindor
