#pragma once
// The status-bar progress of Quorl's main frame. The first pane of the status bar is the message
// pane: it shows the mesh view's prompts when idle and, while a problem is being read, the text
// "Leyendo..." followed by a progress control (range 0-100); prompts that arrive meanwhile are dropped
// so the progress stays readable.
//
// CStatusBarProgress is that pane: the main frame owns one over its status bar and implements
// CProgressFrame by forwarding to it (and CMainFrame::SetStatusText to its SetStatusText).
// CFrameProgress lives on the stack of an operation that shows progress and finds the frame itself.
#include <QPointer>
#include <QProgressBar>
#include <string>
#include <vector>

class QHBoxLayout;
class QLabel;
class QStatusBar;
class QWidget;

// What CFrameProgress drives: the main frame's progress operations.
class CProgressFrame {
public:
    virtual ~CProgressFrame() = default;
    // Enter the active state; always true.
    virtual bool BeginProgress() = 0;
    virtual void SetProgressPos(int position) = 0;
    // Back to the idle state; always true.
    virtual bool EndProgress() = 0;
};

class CStatusBarProgress {
public:
    static constexpr int kProgressId = 113;  // the progress control's id (its object name)
    // While a problem is read the bar is painted at once only when it moves by a pixel, and then
    // either when kRepaintMs have passed since it was last painted or when it has moved by
    // kRepaintStep percent; a position held back is shown by the next paint.
    static constexpr unsigned kRepaintMs = 40;
    static constexpr int kRepaintStep = 5;

    // Adds the message pane, stretching, as the first pane of the status bar (not owned; the pane
    // belongs to it).
    explicit CStatusBarProgress(QStatusBar* statusBar);
    ~CStatusBarProgress();
    CStatusBarProgress(const CStatusBarProgress&) = delete;
    CStatusBarProgress& operator=(const CStatusBarProgress&) = delete;

    // "Leyendo..." in the pane and a progress control at position 0 beside it.
    bool BeginProgress();
    void SetProgressPos(int position);
    // Removes the progress control; the pane shows "Para ayuda, Pulse F1".
    bool EndProgress();
    // The pane's text, drawn at once; dropped while the progress is active.
    void SetStatusText(const std::string& text);

    bool IsProgressActive() const { return m_bProgressActive != 0; }
    std::string StatusText() const;
    // The progress control while active, else null.
    QProgressBar* Progress() const { return m_pProgress; }
    QWidget* Pane() const { return m_pPane; }
    // The positions set since the last BeginProgress, in order (what the student saw move).
    const std::vector<int>& Positions() const { return m_positions; }

private:
    int m_bProgressActive = 0;
    QPointer<QStatusBar> m_pStatusBar;
    QPointer<QWidget> m_pPane;
    QLabel* m_pText = nullptr;
    QHBoxLayout* m_pLayout = nullptr;
    QPointer<QProgressBar> m_pProgress;
    std::vector<int> m_positions;
    int m_paintedPosition = 0;  // the position the bar was last painted at
    unsigned m_paintedTick = 0;
};

class CFrameProgress {
public:
    CFrameProgress() = default;
    // Forgets the frame; a running progress is not ended.
    ~CFrameProgress() { m_pFrame = nullptr; }
    CFrameProgress(const CFrameProgress&) = delete;
    CFrameProgress& operator=(const CFrameProgress&) = delete;

    // Finds the main frame (the program's main window, or its parent) and begins its progress;
    // false, with no frame held, when there is none.
    bool Begin();
    // Nothing without a frame.
    void SetPos(int position);
    // False without a frame.
    bool End();

private:
    CProgressFrame* m_pFrame = nullptr;
};
