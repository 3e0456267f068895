// PreQuorl's main frame: the edit bar's lists and docking, the element type chosen in the list, and
// the placement kept in the settings.
#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>

#include "platform/testing/GuiTest.h"
#include "preprocessor/ui/EditBar.h"
#include "preprocessor/ui/MainFrame.h"
#include "preprocessor/ui/OndriselView.h"
#include "preprocessor/ui/tests/AppFixture.h"

namespace {

using Frame = AppFixture;

TEST_F(Frame, ChoosingQu8InTheListMakesTheTypeAndThePrototype) {
    ASSERT_TRUE(Start());
    QComboBox* list = app->MainFrame()->EditBar()->ElementTypeList();
    ASSERT_EQ(list->count(), 5);
    EXPECT_EQ(list->itemText(3).toStdString(), "Cuadrilátero 8 nodos");
    list->setCurrentIndex(3);
    // Qt emits activated only for a choice made by the user, so setCurrentIndex alone would not
    // reach a handler of that signal; the test sends it by hand, after the index is set.
    emit list->activated(3);
    EXPECT_EQ(app->Settings().m_ElementType.Text(), "QU8");
    EXPECT_EQ(app->MainFrame()->View()->Prototype()->TypeCode(), 10003);
}

TEST_F(Frame, EditBarDockedAtTheSideHidesItsLists) {
    ASSERT_TRUE(Start());
    CMainFrame& frame = *app->MainFrame();
    CEditBar* bar = frame.EditBar();
    // Both choices are made before the bar moves, so that the last two checks can tell whether
    // they survive the trip to the side and back.
    bar->MaterialList()->setCurrentIndex(0);
    bar->ElementTypeList()->setCurrentIndex(2);
    guitest::Settle();
    guitest::SavePng(guitest::Render(frame), "prequorl-frame");
    // Without this, the checks for hidden lists further down would also pass on lists that had
    // never been shown.
    EXPECT_TRUE(bar->MaterialList()->isVisible());
    // For a bar the window already holds, addToolBar moves it to the new area and adds no second
    // one.
    frame.addToolBar(Qt::LeftToolBarArea, bar);
    guitest::Settle();
    guitest::SavePng(guitest::Render(frame), "prequorl-frame-edit-bar-left");
    EXPECT_EQ(bar->Layout(), 1);
    EXPECT_FALSE(bar->MaterialList()->isVisible());
    EXPECT_FALSE(bar->ElementTypeList()->isVisible());
    frame.addToolBar(Qt::TopToolBarArea, bar);
    guitest::Settle();
    EXPECT_EQ(bar->Layout(), 0);
    EXPECT_TRUE(bar->MaterialList()->isVisible());
    EXPECT_TRUE(bar->ElementTypeList()->isVisible());
    EXPECT_EQ(bar->MaterialList()->currentText().toStdString(), "Material1");
    EXPECT_EQ(bar->ElementTypeList()->currentIndex(), 2);
}

// The corner's x and y offsets count together: 2 and 2 pass, 3 and 2 do not.
void ExpectOuter(const QRect& shown, const QRect& asked) {
    EXPECT_EQ(shown.size(), asked.size());
    EXPECT_LE((shown.topLeft() - asked.topLeft()).manhattanLength(), 4);
}

TEST_F(Frame, PlacementIsWrittenAtCloseAndReadBackCutToTheDesktop) {
    const QRect desktop = QGuiApplication::primaryScreen()->geometry();
    ASSERT_TRUE(Start());
    guitest::Settle();
    // The stored rectangle is the window's outer one, its frame included.
    app->MainFrame()->setGeometry(30, 40, 500, 400);
    const QRect outer = app->MainFrame()->frameGeometry();
    // The same frame object is used again below, so closing must not delete it.
    app->MainFrame()->close();
    EXPECT_EQ(store.GetInt("Window\\Left", -1), outer.left());
    EXPECT_EQ(store.GetInt("Window\\Top", -1), outer.top());
    EXPECT_EQ(store.GetInt("Window\\Width", -1), outer.width());
    EXPECT_EQ(store.GetInt("Window\\Height", -1), outer.height());

    // 500 wide from 400 short of the right edge runs 100 past it: the width is cut to 400 and the
    // left edge stays.
    store.SetInt("Window\\Left", desktop.width() - 400);
    store.SetInt("Window\\Top", 10);
    store.SetInt("Window\\Width", 500);
    store.SetInt("Window\\Height", 300);
    ASSERT_TRUE(app->MainFrame()->RestorePlacement());
    // The offscreen platform moves a shown window by its client area: the corner may lie a frame's
    // width off; the size is exact.
    ExpectOuter(app->MainFrame()->frameGeometry(), QRect(desktop.width() - 400, 10, 400, 300));

    // Starting 50 past the right edge, no part of the rectangle is on the desktop, and the whole
    // desktop is expected instead.
    store.SetInt("Window\\Left", desktop.width() + 50);
    ASSERT_TRUE(app->MainFrame()->RestorePlacement());
    ExpectOuter(app->MainFrame()->frameGeometry(), QRect(0, 0, desktop.width(), desktop.height()));

    // Left still lies off the desktop here, yet a zero width is refused and does not fall back to
    // the whole desktop.
    store.SetInt("Window\\Width", 0);
    EXPECT_FALSE(app->MainFrame()->RestorePlacement());
}

}  // namespace
