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
    frame.show();
    guitest::Settle();  // its first placement met: centred on the screen
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    frame.setGeometry(screen.left() + 10, screen.top() + 20, screen.width() / 2, screen.height() / 2);
    guitest::Settle();
    const QPoint centre = frame.frameGeometry().center();
    ASSERT_GT((centre - screen.center()).manhattanLength(), 100);

    platform::QtMessageBox realBoxes;
    for (const OpenCase& c : kCases) {
        SCOPED_TRACE(c.name);
        QRect shown;
        guitest::WhenModal([&shown](QWidget& modal) {
            shown = modal.frameGeometry();
            modal.close();
        });
        if (c.command == 0) {
            platform::SetMessageBoxService(&realBoxes);
            platform::ShowMessageBox("¿Desea continuar?", platform::MB_YESNO | platform::MB_ICONQUESTION);
            platform::SetMessageBoxService(&boxes);
        } else {
            ASSERT_TRUE(frame.Router().Execute(c.command));
        }
        ASSERT_FALSE(shown.isNull()) << "no window opened";
        EXPECT_LE((shown.center() - centre).manhattanLength(), 6)
            << shown.center().x() << "," << shown.center().y() << " instead of " << centre.x() << ","
            << centre.y();
    }
}

}  // namespace
