// PreQuorl's boxes and dialogs stand over PreQuorl's window, wherever the user has put it: each is
// opened by the running program, through its command, while the window stands off the screen's
// centre (so that the two centres differ by far more than the tolerance: a few pixels, as a window
// is centred before the platform's frame around it is known).
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <functional>

#include "platform/qt/QtMessageBox.h"
#include "platform/testing/GuiTest.h"
#include "preprocessor/ui/MainFrame.h"
#include "preprocessor/ui/PreQuorlCommands.h"
#include "preprocessor/ui/tests/AppFixture.h"

namespace {

struct OpenCase {
    const char* name;
    unsigned command;  // 0: a message box of the program's
};

const OpenCase kCases[] = {
    {"message box", 0},
    {"problem data", prequorl::ID_EDIT_PROBLEM},
    {"drawing options", prequorl::ID_OPTIONS_DRAWING},
    {"folders", prequorl::ID_OPTIONS_FOLDERS},
};

class PreQuorlCentring : public AppFixture {};

TEST_F(PreQuorlCentring, BoxesAndDialogsStandOverPreQuorlsWindow) {
    ASSERT_TRUE(Start());
    CMainFrame& frame = *app->MainFrame();
    const QPoint centre = guitest::PlaceOffScreenCentre(frame);
    for (const OpenCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const QRect shown = guitest::ShownModalFrame([&] {
            if (c.command == 0)
                guitest::AskInRealBox(boxes);
            else
                EXPECT_TRUE(frame.Router().Execute(c.command));
        });
        EXPECT_TRUE(guitest::CentredOver(shown, centre));
    }
}

}  // namespace
