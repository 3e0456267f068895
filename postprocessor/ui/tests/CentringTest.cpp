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
    const QPoint centre = guitest::PlaceOffScreenCentre(frame);
    const OpenCase kCases[] = {
        {"message box", [&](CMainFrame&) { guitest::AskInRealBox(boxes); }},
        {"folders", [](CMainFrame& owner) { CWorkFolderDlg(&owner).DoModal(); }},
        {"preferences", [](CMainFrame&) { CPreferencesDlg().DoModal(); }},
    };
    for (const OpenCase& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(guitest::CentredOver(guitest::ShownModalFrame([&] { c.open(frame); }), centre));
    }
}

}  // namespace
