// PostQuorl's boxes and dialogs stand over PostQuorl's window, wherever the user has put it: the real
// frame stands off the screen's centre (so that the two centres differ by far more than the
// tolerance: a few pixels, as a window is centred before the platform's frame around it is known)
// and each box or dialog is opened as the program opens it.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <functional>

#include "platform/MessageBox.h"
#include "platform/qt/QtMessageBox.h"
#include "platform/testing/GuiTest.h"
#include "postprocessor/ui/MainFrame.h"
#include "postprocessor/ui/PostVarnDoc.h"
#include "postprocessor/ui/PreferencesDlg.h"
#include "postprocessor/ui/WorkFolderDlg.h"
#include "resources/strings/PostQuorlStrings.h"

namespace {

struct PostQuorlStringsInstalled {
    PostQuorlStringsInstalled() { resources::InstallPostQuorlStrings(); }
};

struct OpenCase {
    const char* name;
    std::function<void(CMainFrame& frame)> open;
};

class PostQuorlCentring : public guitest::GuiTest {
protected:
    PostQuorlStringsInstalled strings;
    CPostVarnDoc document;
    CMainFrame frame{&document};
};

TEST_F(PostQuorlCentring, BoxesAndDialogsStandOverPostQuorlsWindow) {
    frame.show();
    guitest::Settle();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    frame.setGeometry(screen.left() + 10, screen.top() + 20, screen.width() / 2, screen.height() / 2);
    guitest::Settle();
    const QPoint centre = frame.frameGeometry().center();
    ASSERT_GT((centre - screen.center()).manhattanLength(), 100);

    platform::QtMessageBox realBoxes;
    const OpenCase kCases[] = {
        {"message box",
         [&](CMainFrame&) {
             platform::SetMessageBoxService(&realBoxes);
             platform::ShowMessageBox("¿Desea continuar?", platform::MB_YESNO | platform::MB_ICONQUESTION);
             platform::SetMessageBoxService(&boxes);
         }},
        {"folders", [](CMainFrame& owner) { CWorkFolderDlg(&owner).DoModal(); }},
        {"preferences", [](CMainFrame&) { CPreferencesDlg().DoModal(); }},
    };
    for (const OpenCase& c : kCases) {
        SCOPED_TRACE(c.name);
        QRect shown;
        guitest::WhenModal([&shown](QWidget& modal) {
            shown = modal.frameGeometry();
            modal.close();
        });
        c.open(frame);
        ASSERT_FALSE(shown.isNull()) << "no window opened";
        EXPECT_LE((shown.center() - centre).manhattanLength(), 6)
            << shown.center().x() << "," << shown.center().y() << " instead of " << centre.x() << ","
            << centre.y();
    }
}

}  // namespace
