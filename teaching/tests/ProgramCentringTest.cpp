// Quorl's own boxes and windows stand over Quorl's window, wherever the student has put it: the
// message boxes, the configuration sheet, a teaching tip and the element matrix window, each opened
// by the running program while its window stands off the screen's centre (so that the two centres
// differ by far more than the tolerance: a few pixels, as a window is centred before the platform's
// frame around it is known).
#include <gtest/gtest.h>

#include <QScreen>
#include <functional>

#include "platform/MessageBox.h"
#include "platform/qt/QtMessageBox.h"
#include "shell/ui/TipDlg.h"
#include "shell/ui/tests/ProgramHarness.h"
#include "teaching/common/ElemMatrixDlg.h"

namespace {

using namespace programtest;

struct OpenCase {
    const char* name;
    // Opens the window; it runs until the test closes it.
    std::function<void()> open;
};

class QuorlCentring : public ProgramTest {};

TEST_F(QuorlCentring, BoxesAndWindowsStandOverQuorlsWindow) {
    Configured(0);
    settings.SetInt("Messages", 2);  // every tip is shown
    ASSERT_TRUE(Start());
    ClickSplash();
    const QPoint centre = guitest::PlaceOffScreenCentre(Frame());
    const OpenCase kCases[] = {
        {"message box", [&] { guitest::AskInRealBox(boxes); }},
        {"configuration sheet", [&] { Frame().Router().Execute(CQuorlApp::ID_OPTIONS_CONFIGURATION); }},
        {"tip window",
         [] { CTipDlg::ShowTip(kFirstTipId + 3, "Consejo", "TK-Quorl", platform::MB_ICONINFORMATION); }},
        {"element matrix window",
         [] {
             CMatrixHandle matrix(3, 3);
             CElemMatrixDlg(matrix).DoModal();
         }},
    };
    for (const OpenCase& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(guitest::CentredOver(guitest::ShownModalFrame(c.open), centre));
    }
}

}  // namespace
