/*
 * Opens a document in a given mode, counts beeps through the platform's hook and reads dialog
 * pixels; the mode is stored in both the application and the settings before the document is
 * built.
 */
#include "SystemTestSupport.h"

#include <gtest/gtest.h>

#include "platform/Settings.h"
#include "platform/testing/GuiTest.h"

namespace systemtest {

OpenDocument::OpenDocument(const std::string& name, int mode, bool fixture) {
    app.Config.Resolucio = mode;
    platform::Settings().SetInt("Resolucio", mode);
    doc = std::make_unique<CTamberlexDoc>(app, app.Config);
    const std::string path =
        name.find('/') != std::string::npos
            ? name
            : std::string(fixture ? QUORL_TEST_DATA : QUORL_EXAMPLES) + "/" + name + ".tkq";
    ok = doc->OnOpenDocument(path);
    if (!ok)
        ADD_FAILURE() << "the document refused " << path;
}

BeepCounter::BeepCounter() {
    // The hook captures this object's address and keeps the earlier hook for the destructor, so
    // nested counters have to end in reverse order.
    previous_ = platform::SetBeepHook([this](unsigned) { ++count; });
}
BeepCounter::~BeepCounter() { platform::SetBeepHook(previous_); }

QRgb PixelAt(PaintedDialog& dialog, const QPoint& point) {
    dialog.Invalidate();
    dialog.repaint();
    guitest::Settle();
    return dialog.SurfaceImage().pixel(point);
}

QPoint Centre(const PixelRect& rect) { return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

}  // namespace systemtest
