// The mode commands through the running program: routed to the view, the cursor following the mode,
// string 49 asked when the drawing switch is off.
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "preprocessor/model/PreQuorlSettings.h"
#include "preprocessor/ui/MainFrame.h"
#include "preprocessor/ui/OndriselView.h"
#include "preprocessor/ui/ToolModes.h"

namespace {
class ToolModesView : public AppFixture {};
}  // namespace

TEST_F(ToolModesView, CommandsReachTheViewAndItsCursorFollows) {
    ASSERT_TRUE(Start());
    const platform::CommandRouter& router = app->MainFrame()->Router();
    COndriselView& view = *app->MainFrame()->View();
    ASSERT_TRUE(router.Execute(32769));
    EXPECT_EQ(view.Mode(), 104);
    EXPECT_EQ(router.Update(32769).m_nCheck, 1);
    EXPECT_EQ(view.cursor().hotSpot(), QPoint(4, 4));
    ASSERT_TRUE(router.Execute(32815));
    EXPECT_EQ(view.Mode(), 123);
    EXPECT_EQ(router.Update(32769).m_nCheck, 0);
    EXPECT_EQ(view.cursor().hotSpot(), QPoint(16, 16));
    ASSERT_TRUE(router.Execute(32815));
    EXPECT_EQ(view.Mode(), 0);
    EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);
    // A new document is steady: no initial temperatures.
    EXPECT_FALSE(router.Update(32797).m_bEnabled);
}

TEST_F(ToolModesView, BoundarySwitchOffAsksStringFortyNine) {
    ASSERT_TRUE(Start());
    const platform::CommandRouter& router = app->MainFrame()->Router();
    CPreQuorlSettings& settings = app->Settings();
    for (const int answer : {platform::IDYES, platform::IDNO}) {
        settings.m_Switches[CPreQuorlSettings::Boundary] = 0;
        boxes.Clear();
        boxes.Answer(answer);
        ASSERT_TRUE(router.Execute(32798));
        ASSERT_EQ(boxes.asked().size(), 1u);
        EXPECT_EQ(boxes.asked()[0].text,
                  "No està seleccionada la opción correspondiente de dibujo\ndesea activarla ahora?");
        EXPECT_EQ(boxes.asked()[0].style, platform::MB_YESNO | platform::MB_ICONEXCLAMATION);
        EXPECT_EQ(settings.On(CPreQuorlSettings::Boundary), answer == platform::IDYES);
        EXPECT_EQ(app->MainFrame()->View()->Mode(), 110);
        router.Execute(32798);  // leave (asks again when still off)
    }
}
