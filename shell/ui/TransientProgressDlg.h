#pragma once
// CTransientProgressDlg: the window that shows the time steps of a transient solver run ("Proceso de
// cálculo en curso..." and a progress bar). At most one is shown at a time; the solver's per-step
// hook finds its bar through GetActiveProgress. The wait cursor is on while it is shown.
//
// The run itself (RunTransientSolver) goes on a thread of its own while the interface keeps
// processing events, so that this window, the main window and whatever a closed dialog uncovered
// are painted during the run. The window is application modal for as long as it is shown and has no
// way to be closed: the student can do nothing else until the run ends, and no run is cancelled.
#include <cstdint>
#include <functional>

#include "platform/qt/TemplateDialog.h"

class QProgressBar;

inline constexpr int IDD_TRANSIENT_PROGRESS = 221;
inline constexpr int IDC_TRANSIENT_ICON = 1040;
inline constexpr int IDC_TRANSIENT_PROGRESS = 1041;

class CTransientProgressDlg : public platform::TemplateDialog {
    Q_OBJECT
public:
    explicit CTransientProgressDlg(QWidget* parent = nullptr);
    ~CTransientProgressDlg() override;

    // Creates, centres and shows the window (application modal) at once, turns the wait cursor on
    // and makes this the shown instance; with an instance already shown, creates nothing and says
    // whether that instance's window still exists.
    bool Show(QWidget* parent);
    // The shown instance's progress bar, or null.
    static QProgressBar* GetActiveProgress();
    // Turns the wait cursor off, forgets the shown instance and closes the window.
    void DestroyWindow();

protected:
    bool OnInitDialog() override;
    // Neither Escape nor the window's close button ends a run.
    void OnCancel() override {}

private:
    bool m_bWaitCursor = false;
};

// The solver's per-step hook: counts the steps of the run and moves the shown progress bar to the
// count. The step number it is given is not used. Called on the solver's thread, it posts the count
// to the interface's thread (at most one update waits at a time).
void SolverProgressStep(const std::int16_t* step);
// The step counter: set to 0 before a run, one more after each step.
int TransientStepCount();
void ResetTransientStepCount();

// Runs the solver (vindor::VindorMain, with SolverProgressStep as its hook) on a thread of its own
// and processes the interface's events until it has ended; returns VindorMain's result. Show the
// progress window first: its modality is what keeps every other command out meanwhile.
bool RunTransientSolver();

// For tests: called on the solver's thread after every counted step, with the count; it may block
// the solver (to look at the screen at a known step). An empty function removes it.
void SetTransientStepObserver(std::function<void(int)> observer);
