/*
 * Opens problem files for the teaching tests, captures what a dialog draws, and drives a dialog by
 * its OK button. A capture attaches a recorder, forces one repaint and detaches it again; the text
 * list is that capture filtered by record kind.
 */
#include "teaching/testing/TeachingTestSupport.h"

#include <gtest/gtest.h>

#include "core/Element.h"
#include "core/tests/OpenProblem.h"
#include "platform/testing/GuiTest.h"
#include "teaching/common/TeachingIds.h"

namespace teachingtest {
namespace {
using platform::ControlKind;
constexpr platform::ControlTemplate kPanes[] = {
    {teaching::kIdGlobalPane, ControlKind::BlackFrame, "", 7, 7, 147, 78, platform::kHidden},
    {teaching::kIdLocalPane, ControlKind::BlackFrame, "", 162, 7, 147, 78, platform::kHidden},
    {teaching::kIdGlobalReadout, ControlKind::Text, "", 7, 88, 147, 8},
    {teaching::kIdLocalReadout, ControlKind::Text, "", 162, 88, 147, 8},
};
constexpr platform::DialogTemplate kPanesTemplate{9200, "Paneles", 316, 100, kPanes};
}  // namespace

// The name carries neither folder nor extension: "bar" becomes "/bar.tkq" behind the chosen
// folder.
std::unique_ptr<FEM_Thermal> OpenExample(const std::string& name, bool fixture) {
    const std::string folder = fixture ? QUORL_TEACHING_FIXTURES : QUORL_EXAMPLES;
    return testprojects::OpenProblem(folder + "/" + name + ".tkq");
}

PanesDialog::PanesDialog() : PaintedDialog(kPanesTemplate) {}

std::vector<DrawRecord> PaintedRecords(PaintedDialog& dialog) {
    std::vector<DrawRecord> log;
    dialog.SetDrawRecorder(&log);
    dialog.Invalidate();
    dialog.repaint();
    guitest::Settle();
    // The recorder is the address of a local vector, so it is detached before the function
    // returns; a later paint must not reach it.
    dialog.SetDrawRecorder(nullptr);
    return log;
}

std::vector<std::string> PaintedTexts(PaintedDialog& dialog) {
    const std::vector<DrawRecord> log = PaintedRecords(dialog);
    std::vector<std::string> texts;
    for (const DrawRecord& record : log)
        if (record.kind == DrawRecord::Text)
            texts.push_back(record.text);
    return texts;
}

int PressOkUntilClosed(platform::TemplateDialog& dialog, int okId, int limit,
                       const std::function<void(int presses)>& afterPress) {
    int presses = 0;
    // The limit ends the walk over a dialog that stays open. With a limit of 3, a return of 3 can
    // mean closed on the third press or still open.
    while (dialog.isVisible() && presses < limit) {
        dialog.activateWindow();
        guitest::Settle();
        if (!guitest::ClickControl(dialog, okId)) {
            ADD_FAILURE() << "OK refused after " << presses << " presses";
            dialog.EndDialog(platform::IDCANCEL);
            break;
        }
        ++presses;
        if (afterPress)
            afterPress(presses);
    }
    return presses;
}

}  // namespace teachingtest
