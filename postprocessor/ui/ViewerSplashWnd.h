#pragma once
// CViewerSplashWnd: PostQuorl's splash: picture 154 with the version line ("Versión " and the version
// with its " Beta" / " Debug (...)" suffixes, strings 135-137) drawn over it at (18, 100) as a
// shadowed line. It goes after 5000 ms or at the first key or mouse-button press, which is consumed
// (the mechanics are platform::SplashWindow's); its closing repaints the main window.
#include <QFont>
#include <string>

#include "platform/qt/SplashWindow.h"

class CViewerSplashWnd : public platform::SplashWindow {
public:
    static constexpr unsigned kTimerMs = 5000;

    static void EnableSplashScreen(bool enable);
    // Shows the splash over parent (the main frame) when enabled and none exists yet.
    static void ShowSplashScreen(QWidget* parent);
    // True when the event hid the splash (and is consumed).
    static bool PreTranslateAppMessage(QEvent* event);
    static void HideSplashScreen();
    // The splash shown now, or nullptr.
    static CViewerSplashWnd* Active();

    const std::string& VersionText() const { return m_strVersion; }

protected:
    void PaintOver(QPainter& painter) override;
    void OnSplashClosed() override;

private:
    explicit CViewerSplashWnd(QWidget* parent);
    bool OnCreate();

    QFont m_normalFont;
    QFont m_boldFont;
    std::string m_strVersion;
    int m_bPrerelease = 0;

    static CViewerSplashWnd* c_pSplashWnd;
};

// "Versión " followed by the program's version and its suffixes, as the splash and the about box
// show it; *prerelease (when given) is set to 1 for a pre-release.
std::string ViewerVersionText(const std::string& start, int* prerelease);
