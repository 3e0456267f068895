#pragma once
// PreQuorl's about box and splash window, on the shared bases of platform/qt (AboutDialog,
// SplashWindow).
//
// CAboutDlg (IDD 100, "Acerca de TK-Quorl Preproceso..."): the icon, the program's name, a line on
// what it does, the maker, and static 196 "Versión " followed by the version number and " Beta" /
// " Debug (Uso interno, no distribuir)" as the version data say.
//
// CSplashWnd: picture 122 with the version line at (18, 100) in light grey and again one pixel up and
// left in black (red for a pre-release); it closes after 5000 ms or at the first key or mouse-button
// press anywhere in the program, which it takes; the main window is repainted when it goes.
#include <QFont>

#include "core/TaggedString.h"
#include "platform/qt/AboutDialog.h"
#include "platform/qt/SplashWindow.h"

class CAboutDlg : public platform::AboutDialog {
    Q_OBJECT
public:
    static constexpr int IDD = 100;
    static constexpr int IDC_VERSION = 196;
    explicit CAboutDlg(QWidget* parent = nullptr);
};

class CSplashWnd : public platform::SplashWindow {
    Q_OBJECT
public:
    static constexpr int kTimerMs = 5000;

    static void EnableSplashScreen(bool enable);
    // Shows the splash over the frame when enabled and none exists yet; none, silently, when its
    // picture is missing.
    static void ShowSplashScreen(QWidget* frame);
    // True (and the splash closed) when a splash exists and the event is a key or mouse-button press.
    static bool PreTranslateAppMessage(QEvent* event);
    static void HideSplashScreen();
    static CSplashWnd* Active();

    // "Versión " (string 3), the number, " Beta" (6, sets the pre-release flag), " Debug ..." (7).
    void BuildVersionText();
    const CTaggedString& VersionText() const { return m_strVersion; }
    bool IsPreRelease() const { return m_bPreRelease != 0; }

protected:
    void PaintOver(QPainter& painter) override;
    void OnSplashClosed() override;

private:
    explicit CSplashWnd(QWidget* frame);

    QFont m_Font;
    QFont m_BoldFont;
    int m_bPreRelease = 0;
    CTaggedString m_strVersion;
};
