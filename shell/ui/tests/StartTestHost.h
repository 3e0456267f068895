#pragma once
// A startup host for the tests of the splash window and the first run: a plain main window that
// counts the mouse presses it receives, the settings, and a count of the requests to start work.
#include <QMouseEvent>
#include <QWidget>

#include "shell/model/ProgramConfig.h"
#include "shell/model/StartupHost.h"

namespace starttest {

class PressCounter : public QWidget {
public:
    int presses = 0;
    int keys = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    void keyPressEvent(QKeyEvent*) override { ++keys; }
};

class FakeHost : public CStartupHost {
public:
    explicit FakeHost(bool withMainWindow) {
        if (withMainWindow) {
            window.resize(640, 480);
            window.show();
        }
        SetStartupHost(this);
    }
    ~FakeHost() override { SetStartupHost(nullptr); }

    QWidget* MainWindow() override { return window.isVisible() ? &window : nullptr; }
    CProgramConfig& Config() override { return config; }
    void OnSplashClosed() override { ++sessionStarts; }

    PressCounter window;
    CProgramConfig config;
    int sessionStarts = 0;
};

}  // namespace starttest
