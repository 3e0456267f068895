#pragma once
// A window double for the screen device, and a fixture that opens the kit on "mswin" over it with
// a clock that the test moves (no test waits in real time).
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "postprocessor/graphics/MswinDevice.h"
#include "vogl/Vogl.h"

class FakeWindow : public MswinWindow {
public:
    FakeWindow(int width, int height) : m_client{0, 0, width, height} {}
    PixelRect ClientRect() const override { return m_client; }
    bool IsMinimized() const override { return minimized; }
    void RequestRepaint(const PixelRect& rect) override { repaints.push_back(rect); }
    void PostGraphicsError(const std::string& text) override { errors.push_back(text); }

    void SetClient(int width, int height) { m_client = {0, 0, width, height}; }

    std::vector<PixelRect> repaints;
    std::vector<std::string> errors;
    bool minimized = false;

private:
    PixelRect m_client;
};

class MswinFixture : public ::testing::Test {
protected:
    // Every clock reading is kPumpSpacingMs later than the one before unless the test holds it.
    void OpenScreen(int width, int height, COLORREF background = RGB(192, 192, 192)) {
        MswinResetForTests();
        VoglResetForTests();
        window = std::make_unique<FakeWindow>(width, height);
        MswinHooks hooks;
        hooks.pumpStep = [this] {
            ++pumpSteps;
            return 0;
        };
        hooks.pumpPending = [this] {
            ++pendingPumps;
            return 0;
        };
        hooks.clockMs = [this] {
            if (!holdClock) {
                now += kPumpSpacingMs;
            }
            return now;
        };
        MswinSetHooks(hooks);
        MswinSetBackground(background);
        MswinAttachWindow(window.get());
        MswinRegister();
        VoglSetErrorHook([this](const char* text) {
            kitErrors.push_back(text);
            return 1;
        });
        vinit("mswin");
        prefsize(width, height);
        winopen("");
        MswinCheckKey();  // takes the 261 of the background set before the start
        window->repaints.clear();
    }
    void TearDown() override {
        VoglResetForTests();
        MswinResetForTests();
    }

    static void Line(float x0, float y0, float x1, float y1) {
        const float a[2] = {x0, y0}, b[2] = {x1, y1};
        bgnline();
        v2f(a);
        v2f(b);
        endline();
    }

    std::unique_ptr<FakeWindow> window;
    std::vector<std::string> kitErrors;
    int pumpSteps = 0;
    int pendingPumps = 0;
    std::int64_t now = 0;
    bool holdClock = false;
};
