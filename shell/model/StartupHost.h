#pragma once
// CStartupHost: what the splash window and the first-run steps need of the application object and
// its main frame. The application implements it and installs it with SetStartupHost before the main
// frame is created; until then (and in tests that install none) there is no main window, so the
// splash window starts nothing when it closes and the MXP offer is not made.
class QWidget;
class CProgramConfig;

class CStartupHost {
public:
    virtual ~CStartupHost() = default;
    // The program's main window, or nullptr while it does not exist.
    virtual QWidget* MainWindow() = 0;
    // The program settings (the application's member Config).
    virtual CProgramConfig& Config() = 0;
    // The closing splash window asks for the start of work (the main frame then runs
    // CQuorlApp::StartSession). Called at once, after the splash window is gone, and only while
    // Config().ConfigReady is 0.
    virtual void OnSplashClosed() = 0;
};

// Installs the host (not owned); nullptr removes it.
void SetStartupHost(CStartupHost* host);
CStartupHost* StartupHost();
