#pragma once
// What the plot tests share: the kit and the plot layer started afresh over a window double, the
// colours of the device's table, the pixels of placa's fitted window, the items of a display slot
// and the contour settings that a test may change.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MswinTestSupport.h"
#include "postprocessor/graphics/Graf.h"
#include "postprocessor/graphics/PlotLayer.h"
#include "postprocessor/model/PostDocument.h"
#include "postprocessor/model/ViewerModel.h"
#include "resources/strings/PostQuorlStrings.h"
#include "vogl/Vogl.h"

namespace plottest {

// Starts the kit, the screen device and the graphics afresh on a width x height window double.
// Every clock reading is kPumpSpacingMs later than the one before, so no test waits in real time;
// `pending` runs at each check of the event queue (a test's input script), and `errors`, when given,
// takes the kit's messages (without it the kit keeps its own handling).
inline std::unique_ptr<FakeWindow> OpenPlotScreen(int width, int height, COLORREF background,
                                                  std::int64_t& now, std::function<void()> pending = {},
                                                  VoglErrorHook errors = {}) {
    VoglResetForTests();
    MswinResetForTests();
    ResetGraphicsForTests();
    resources::InstallPostQuorlStrings();
    auto window = std::make_unique<FakeWindow>(width, height);
    MswinHooks hooks;
    hooks.pumpStep = [] { return 0; };
    hooks.pumpPending = [pending = std::move(pending)] {
        if (pending)
            pending();
        return 0;
    };
    hooks.clockMs = [&now] { return now += kPumpSpacingMs; };
    MswinSetHooks(hooks);
    MswinSetBackground(background);
    MswinAttachWindow(window.get());
    MswinRegister();
    if (errors)
        VoglSetErrorHook(std::move(errors));
    InitGraphics();
    return window;
}

// Frees the model and leaves the deformation, the graphics, the kit and the device as a fresh start
// finds them.
inline void ClosePlotScreen() {
    FreeModelRecord();
    ResetDeformation();
    ResetGraphicsForTests();
    VoglResetForTests();
    MswinResetForTests();
}

// The next scripted answer to a question; empty (the question left blank) once the script has run out.
inline std::string TakeAnswer(std::deque<std::string>& answers) {
    if (answers.empty())
        return std::string();
    std::string answer = answers.front();
    answers.pop_front();
    return answer;
}

// Opens a mesh (and the results beside it) and draws it.
inline void OpenMesh(const std::filesystem::path& mesh) {
    DocumentResults results;
    ASSERT_TRUE(OpenDocumentFiles(mesh.string(), results));
    RedrawModel();
}

inline std::string Placa() { return std::string(QUORL_CORE_TEST_DATA) + "/placa.dat"; }

inline QColor TableColour(int index) {
    const COLORREF c = MswinGetColorTable()[static_cast<std::size_t>(index)];
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// The pixel of world point (x, y) in placa's fitted window, (-0.05, -0.05)-(1.05, 1.05): the window
// is widened about its centre in the longer direction of the view, so on a square view world x lies
// at pixel (x + 0.05) / 1.1 x (width - 1).
inline QColor PlacaPixel(float x, float y) {
    const QImage& image = MswinBackBufferImage();
    const int side = std::min(image.width(), image.height());
    const double px = (image.width() - side) / 2.0 + (x + 0.05) / 1.1 * (side - 1);
    const double row = (image.height() - 1) - (y + 0.05) / 1.1 * (side - 1);
    return image.pixelColor(static_cast<int>(std::lround(px)), static_cast<int>(std::lround(row)));
}

// The items of one kind in display slot `slot`, in the order they were drawn.
inline std::vector<VoglObjectItem> Items(int slot, VoglObjectItem::Kind kind) {
    std::vector<VoglObjectItem> found;
    for (const VoglObjectItem& item : VoglObjectItems(theModel->displayObjects[slot]))
        if (item.kind == kind)
            found.push_back(item);
    return found;
}

// The contour settings are program-wide: a test that changes them gets them back as they were.
struct SavedIsoSettings {
    ~SavedIsoSettings() {
        isoColourCount = colours;
        isoLineCount = lines;
        isoIntervalWidth = width;
    }
    int colours = isoColourCount;
    int lines = isoLineCount;
    float width = isoIntervalWidth;
};

}  // namespace plottest
