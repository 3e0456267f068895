#pragma once
// What the tests of the boundary-condition dialog, the global system viewer and the reactions dialog
// share: a document that opened a bundled example (or a fixture of this folder, or a generated grid) as
// the program does, so the dialogs get the solved problem, K*, f*, the reactions and the boundary-state
// tables exactly as the phase routines hand them over; a beep counter; pixels of a dialog's surface;
// the texts a paint drew.
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/DrawContext.h"
#include "shell/model/TamberlexDoc.h"
#include "shell/ui/QuorlApp.h"
#include "teaching/common/PaintedDialog.h"
#include "teaching/testing/TeachingTestSupport.h"

namespace systemtest {

// An application object and its document with one problem open; mode is the setting Resolucio of the
// application, the session's mode that the dialogs read (the settings store is set too).
struct OpenDocument {
    OpenDocument(const std::string& name, int mode, bool fixture = false);
    bool ok = false;
    CQuorlApp app;
    std::unique_ptr<CTamberlexDoc> doc;
    FEM_Base& Problem() { return *doc->GetProblem(); }
};

// Counts the default beeps while it lives.
class BeepCounter {
public:
    BeepCounter();
    ~BeepCounter();
    int count = 0;

private:
    platform::BeepHook previous_;
};

// The dialog's surface after a full repaint, and the colour at a pixel of it.
QRgb PixelAt(PaintedDialog& dialog, const QPoint& point);
QPoint Centre(const PixelRect& rect);
using teachingtest::PaintedTexts;

}  // namespace systemtest
