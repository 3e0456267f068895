#pragma once
// What the global-system dialog tests share: a document that opened a bundled example (or a fixture of
// this folder) as the program does, so the dialogs get the solved problem, K*, f*, the reactions and the
// boundary-state tables exactly as the phase routines hand them over; a beep counter; pixels of a
// dialog's surface; the texts a paint drew.
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/DrawContext.h"
#include "shell/QuorlApp.h"
#include "shell/TamberlexDoc.h"
#include "teaching/common/PaintedDialog.h"

namespace globaltest {

// An application object and its document with one problem open; mode is the setting Resolucio of the
// application (the dialogs read the settings store, which the test sets too).
struct OpenDocument {
    OpenDocument(const std::string& name, int mode, bool fixture = false);
    bool ok = false;
    CQuorlApp app;
    std::unique_ptr<CTamberlexDoc> doc;
    FEM_Base& Problem() { return *doc->GetProblem(); }
};

// A problem file written by the test (a generated grid); removed with the object.
struct TempProject {
    explicit TempProject(const std::string& text);
    ~TempProject();
    std::string path;
};
// The project text of an n x n grid of unit QU4 elements, nodes numbered column by column, held at 0
// on the edge x = 0 and at 100 on the edge x = n, with heat generation inside.
std::string GridProjectText(int n);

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
// The texts drawn by a full repaint, in order.
std::vector<std::string> PaintedTexts(PaintedDialog& dialog);

}  // namespace globaltest
