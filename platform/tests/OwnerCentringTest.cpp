// Every box and window that a program opens stands over the program's main window, not in the
// middle of the screen: the message boxes, dialogs and sheets opened without an owner, and the
// dialogs that ask to be centred. The main window stands off the screen's centre, so that the two
// centres differ by far more than the tolerance: a few pixels, as a window is centred before the
// platform's frame around it is known.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QScreen>
#include <QWindow>
#include <functional>
#include <ostream>

#include "platform/MessageBox.h"
#include "platform/qt/PropertySheet.h"
#include "platform/qt/QtMessageBox.h"
#include "platform/qt/TemplateDialog.h"
#include "platform/testing/GuiTest.h"

// Points in the failure messages as x,y.
static void PrintTo(const QPoint& point, std::ostream* out) { *out << point.x() << ',' << point.y(); }

namespace {

using platform::ControlKind;

constexpr platform::ControlTemplate kControls[] = {
    {platform::IDOK, ControlKind::PushButton, "Aceptar", 10, 40, 50, 14},
};
constexpr platform::DialogTemplate kPlain{700, "Sin dueño", 160, 70, kControls};
constexpr platform::DialogTemplate kCentred{701, "Centrado", 160, 70, kControls, platform::kDialogCentred};
constexpr platform::DialogTemplate kPage{702, "Página", 150, 60, kControls};

class PlainDialog : public platform::TemplateDialog {
public:
    explicit PlainDialog(const platform::DialogTemplate& t) : TemplateDialog(t) {}
};

class OnePageSheet : public platform::CPropertySheet {
public:
    OnePageSheet() : platform::CPropertySheet("Hoja"), page(kPage) { AddPage(page); }
    platform::CPropertyPage page;
};

struct OpenCase {
    const char* name;
    // Opens the window; the modal ones run until the test closes them.
    std::function<void()> open;
};

class OwnerCentring : public guitest::GuiTest {
protected:
    OwnerCentring() {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        main.setGeometry(screen.left() + 10, screen.top() + 20, screen.width() / 2, screen.height() / 2);
        main.show();
        QApplication::setActiveWindow(nullptr);
    }
    QMainWindow main;
};

TEST_F(OwnerCentring, BoxesDialogsAndSheetsStandOverTheProgramsWindow) {
    const OpenCase kCases[] = {
        {"message box", [&] { guitest::AskInRealBox(boxes); }},
        {"dialog without owner", [] { PlainDialog(kPlain).DoModal(); }},
        {"dialog that asks to be centred", [] { PlainDialog(kCentred).DoModal(); }},
        {"sheet without owner", [] { OnePageSheet().DoModal(); }},
    };
    const QPoint centre = main.frameGeometry().center();
    ASSERT_GT((centre - QGuiApplication::primaryScreen()->availableGeometry().center()).manhattanLength(),
              100);
    for (const OpenCase& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(guitest::CentredOver(guitest::ShownModalFrame(c.open), centre));
    }

    // A window without a modal run, that asks to be centred (the first run's progress window).
    PlainDialog modeless(kCentred);
    ASSERT_TRUE(modeless.Create());
    modeless.show();
    EXPECT_TRUE(guitest::CentredOver(modeless.frameGeometry(), centre));
}

// The main window is moved by the window manager after a box is already up (a question raised by
// the file opened at start, right after the main window's show): the box goes with it. Once the
// user has put the box somewhere, it stays there.
TEST_F(OwnerCentring, ABoxFollowsTheWindowUntilTheUserMovesIt) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint placedByManager = screen.topLeft() + QPoint(screen.width() / 3, screen.height() / 3);
    struct FollowCase {
        const char* name;
        bool userMovesBox;
    };
    for (const FollowCase c :
         {FollowCase{"placed by the window manager", false}, FollowCase{"then moved by the user", true}}) {
        SCOPED_TRACE(c.name);
        main.move(screen.topLeft() + QPoint(10, 20));
        guitest::Settle();
        QRect shown;
        QPoint userPlace;
        guitest::WhenModal([&](QWidget& modal) {
            if (c.userMovesBox) {
                userPlace = modal.frameGeometry().topLeft() - QPoint(7, 5);
                modal.windowHandle()->setFramePosition(userPlace);
                guitest::Settle();
            }
            main.move(placedByManager);
            guitest::Settle();
            shown = modal.frameGeometry();
            modal.close();
        });
        guitest::AskInRealBox(boxes);
        ASSERT_FALSE(shown.isNull()) << "no box opened";
        if (c.userMovesBox) {
            EXPECT_EQ(shown.topLeft(), userPlace);
        } else {
            EXPECT_TRUE(guitest::CentredOver(shown, main.frameGeometry().center()));
        }
    }
}

}  // namespace
