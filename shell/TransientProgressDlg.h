#pragma once
// CTransientProgressDlg: the modeless window that shows the time steps of a transient solver run
// ("Proceso de cálculo en curso..." and a progress bar). At most one is shown at a time; the solver's
// per-step hook finds its bar through GetActiveProgress, since the run blocks the user-interface
// thread and nothing else can reach the window meanwhile. The wait cursor is on while it is shown.
#include <cstdint>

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

    // Creates, centres and shows the window at once, turns the wait cursor on and makes this the
    // shown instance; with an instance already shown, creates nothing and says whether that
    // instance's window still exists.
    bool Show(QWidget* parent);
    // The shown instance's progress bar, or null.
    static QProgressBar* GetActiveProgress();
    // Turns the wait cursor off, forgets the shown instance and closes the window.
    void DestroyWindow();

protected:
    bool OnInitDialog() override;

private:
    bool m_bWaitCursor = false;
};

// The solver's per-step hook: counts the steps of the run and moves the shown progress bar to the
// count. The step number it is given is not used.
void SolverProgressStep(const std::int16_t* step);
// The step counter: set to 0 before a run, one more after each step.
int TransientStepCount();
void ResetTransientStepCount();
