#pragma once
// What the teaching tests share (the library teaching_test_support, linked by every teaching test
// executable): opening a bundled example or a fixture of teaching/common/tests/data as the program
// does, a small dialog with the two element panes of the teaching dialogs, what a painted dialog
// draws at its next paint, and the walk that presses a dialog's OK until it closes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/FemThermal.h"
#include "platform/qt/DialogTemplate.h"
#include "teaching/common/PaintedDialog.h"

namespace teachingtest {

// The problem of examples/<name>.tkq, or of teaching/common/tests/data/<name>.tkq with fixture set;
// null when the file was refused (the test then fails with the reader's text).
std::unique_ptr<FEM_Thermal> OpenExample(const std::string& name, bool fixture = false);

// A dialog with the global pane (479) and the local pane (481) as hidden frames of the size the
// teaching templates give them, and the read-outs 292 and 334 under them.
class PanesDialog : public PaintedDialog {
public:
    PanesDialog();
};

// The drawing calls of the dialog's surface at its next paint, and the texts among them, in order.
std::vector<DrawRecord> PaintedRecords(PaintedDialog& dialog);
std::vector<std::string> PaintedTexts(PaintedDialog& dialog);

// Inside the dialog's modal run: presses its OK button okId until it closes, at most limit times,
// bringing it to the front before each press (a detail dialog closed over it leaves it inactive);
// afterPress, when given, runs after every press with the presses so far. An OK the dialog refuses
// fails the test and cancels the dialog. Returns the presses.
int PressOkUntilClosed(platform::TemplateDialog& dialog, int okId, int limit,
                       const std::function<void(int presses)>& afterPress = {});

}  // namespace teachingtest
