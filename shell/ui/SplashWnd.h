#pragma once
// CSplashWnd: the picture with the program's version that is shown while the main frame comes up.
// It closes after 5000 ms, or at the first key press or mouse-button press anywhere in the program
// (that press is swallowed), and its closing is what starts the user's work: the startup host's
// OnSplashClosed (StartupHost.h), while the settings' ConfigReady is still 0.
//
// The window, its delay and its input filter are the shared splash base (platform/qt/SplashWindow.h);
// this class adds Quorl's picture, the version line drawn over it and the start of work. The
// class-wide operations need no object: EnableSplash once at start-up, ShowSplash from the main
// frame's creation, PreTranslateSplash for every input event, GetActiveSplash for windows that must
// not open under it: they close() it, which destroys it and still starts the work.
#include <QFont>

#include "core/TaggedString.h"
#include "platform/qt/SplashWindow.h"

class CSplashWnd : public platform::SplashWindow {
    Q_OBJECT
public:
    static constexpr int kBitmapId = 604;  // 560 x 275 pixels; the window takes its size
    static constexpr int kTimerMs = 5000;

    static void EnableSplash(bool enable);
    // Creates and shows the splash over parent (the main frame) when enabled and none exists yet.
    static void ShowSplash(QWidget* parent);
    // True (and the splash closed) when a splash exists and the event is a key or mouse-button press.
    static bool PreTranslateSplash(QEvent* event);
    // The splash shown now, or nullptr.
    static CSplashWnd* GetActiveSplash();

    // "Versión " and the version number with its " Beta" / " Debug (...)" suffixes.
    const CTaggedString& VersionText() const { return m_strVersion; }
    bool IsPreRelease() const { return m_bPreRelease != 0; }
    const QFont& TextFont() const { return m_font; }

    // The version text of the program's version data (see platform/ProgramVersion.h) after start;
    // sets *preRelease to 1 when the data carry the pre-release flag.
    static CTaggedString GetVersionText(const CTaggedString& start, int* preRelease);

protected:
    bool OnCreate();
    void PaintOver(QPainter& painter) override;
    // Repaints the main window and, while ConfigReady is 0, asks the host to start the work.
    void OnSplashClosed() override;

private:
    explicit CSplashWnd(QWidget* parent);
    bool Create();

    QFont m_font;
    CTaggedString m_strVersion;
    int m_bPreRelease = 0;
};

// The start windows' font: face "Verdana" with the cell height (pixels) and weight given, all other
// fields 0; "Arial" when this machine has no "Verdana".
QFont VerdanaFont(int height, int weight);

// Registers the splash picture (bitmap 604); safe to call any number of times.
void RegisterSplashBitmap();
