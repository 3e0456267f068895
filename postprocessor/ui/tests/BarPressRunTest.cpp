// Presses on the button bar reach the menu loop that waits for them whenever they come: before the
// loop starts, at its first wait, right after an Escape or a redraw that the loop reads, and twice
// in quick succession. The bar's real buttons are clicked at the program's waits; afterwards the
// device's left button is up, as the real one is, and a later press picks its item.
#include <QToolButton>
#include <string>
#include <vector>

#include "postprocessor/graphics/MswinDevice.h"
#include "postprocessor/ui/ScreenMenus.h"
#include "postprocessor/ui/tests/PostQuorlRunFixture.h"

namespace {

using namespace posttest;

// What one wait of the program brings: clicks on bar buttons (0 and up) and these inputs, in order.
constexpr int kEscapeDown = -1;
constexpr int kEscapeUp = -2;
constexpr int kRedraw = -3;  // the drawing's background chosen again, which asks for a redraw
using Inputs = std::vector<int>;

struct BarPressCase {
    const char* name;
    std::vector<int> clickedBefore;  // bar buttons clicked before the printer menu's loop starts
    std::vector<Inputs> waits;       // what the loop's waits bring, the first one first
    std::vector<int> results;        // what the printer menu's loops answer, one loop after another
};

void PrintTo(const BarPressCase& c, std::ostream* out) { *out << c.name; }

// The printer menu: 0 "Laser Writer II" and 1 "Phaser II PXi" answer their index, 2 "Atrás" and
// Escape MENU_BACK.
const BarPressCase kBarPressCases[] = {
    {"ClickedBeforeTheLoopStarts", {1}, {}, {1}},
    {"ClickedAtTheLoopsFirstWait", {}, {{1}}, {1}},
    {"ClickedAtALaterWait", {}, {{}, {}, {1}}, {1}},
    {"DoubleClickWithinOneWait", {}, {{}, {1, 1}}, {1}},
    {"SecondClickAtTheWaitAfterTheFirst", {}, {{}, {1}, {0}}, {1, 0}},
    {"ClickAsEscapeIsReleased", {}, {{}, {kEscapeDown}, {kEscapeUp, 1}}, {MENU_BACK, 1}},
    {"ClickWithARedraw", {}, {{}, {kRedraw, 1}}, {1}},
    {"ClickAtTheWaitAfterARedraw", {}, {{}, {kRedraw}, {0}}, {0}},
};

class BarPressRun : public PostQuorlRun, public ::testing::WithParamInterface<BarPressCase> {
protected:
    void Bring(const Inputs& inputs) {
        for (int input : inputs) {
            if (input >= 0)
                Frame().ButtonBarButton(input)->click();
            else if (input == kEscapeDown)
                MswinKeyChar(27);
            else if (input == kEscapeUp)
                MswinKeyUp(27);
            else if (input == kRedraw)
                MswinSetBackground(app->m_crBackground);
        }
    }
    // The waits come before whatever the script held: the printer menu runs inside a step.
    void BringAtTheNextWaits(const std::vector<Inputs>& waits) {
        for (auto wait = waits.rbegin(); wait != waits.rend(); ++wait)
            script.push_front([this, inputs = *wait] { Bring(inputs); });
    }
    static bool LeftButtonHeld() {
        int x = 0, y = 0;
        return (MswinLocator(&x, &y) & 1) != 0;
    }
};

TEST_P(BarPressRun, EveryPressReachesTheMenuAndTheButtonEndsUp) {
    const BarPressCase& c = GetParam();
    Start({});
    AwaitTopMenu();
    Then([this, &c] {
        Bring(c.clickedBefore);
        // Two quiet waits after the case's own, so that a loop reading on finds nothing else.
        std::vector<Inputs> waits = c.waits;
        waits.insert(waits.end(), {{}, {}});
        BringAtTheNextWaits(waits);
        for (std::size_t k = 0; k < c.results.size(); ++k)
            EXPECT_EQ(ChoosePrinter(), c.results[k]) << "loop " << k;
        EXPECT_FALSE(LeftButtonHeld());
        // A press two waits on picks its item, whatever came before.
        BringAtTheNextWaits({{}, {}, {0}});
        EXPECT_EQ(ChoosePrinter(), 0) << "the press after";
        EXPECT_FALSE(LeftButtonHeld());
        theScreenMenus[0]->Show();
    });
    Click(3);  // "Salir" without a mesh: nothing is asked
    EXPECT_EQ(Run(), 0);
}

INSTANTIATE_TEST_SUITE_P(BarPress, BarPressRun, ::testing::ValuesIn(kBarPressCases),
                         [](const ::testing::TestParamInfo<BarPressCase>& info) { return info.param.name; });

// The menu's own item pressed the moment its label shows, as a quick user does: "Opciones" pressed
// as menu 1 appears opens the options.
TEST_F(PostQuorlRun, BarPressAsTheNewLabelsShowOpensItsItem) {
    Start({Placa()});
    AwaitTopMenu();
    Then([this] { Frame().ButtonBarButton(1)->click(); });
    Then(AwaitStep(
        [this] {
            if (Labels() != kMenu1)
                return false;
            Frame().ButtonBarButton(10)->click();
            return true;
        },
        100));
    // Menu 12: its fourth item says whether the information panel shows.
    Await([this] { return Labels().size() == 5 && Labels().front() == "Nº de Colores"; });
    Then([this] { EXPECT_EQ(Labels().front(), "Nº de Colores"); });
    Click(4);
    AwaitLabels(kMenu1);
    Click(11);
    AwaitTopMenu();
    Quit();
    EXPECT_EQ(Run(), 0);
}

}  // namespace
