// The mode machine: each of the thirteen commands enters and leaves its mode, check marks follow the
// mode, 32797 follows the problem type, load tools ask for their drawing switch, the temperature tools
// ask their value on entering, and each mode shows its cursor.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "preprocessor/ui/PreQuorlCommands.h"
#include "preprocessor/ui/ToolModes.h"

using namespace prequorl;

namespace {

// Drives CToolModes without a window. FakeHost answers its callbacks from plain fields and records
// what it was asked, so a test sets the answers first, sends commands, then reads the counters and
// the public state of the modes. The parameterised suite takes each row of the mode table through
// entering, leaving and switching over, with a fresh host each time. The ToolModesRules tests
// cover what depends on the host's answers, a command that is no mode, and the cursor pictures,
// which need no host.
class FakeHost : public CToolModeHost {
public:
    void CancelPending() override { ++cancels; }
    bool GetDrawingSwitch(DrawingSwitch which) const override {
        const auto it = switches.find(which);
        // A switch without an entry counts as on, so a test that sets none is asked no question.
        return it == switches.end() || it->second;
    }
    void SetDrawingSwitch(DrawingSwitch which, bool on) override { switches[which] = on; }
    bool AskSwitchOn() override {
        ++questions;
        return answerYes;
    }
    std::optional<double> EditTemperature(double current, bool initial) override {
        // Recorded before answering, so a cancelled dialog is counted too.
        dialogs.push_back({current, initial});
        return typed;
    }
    bool IsSteady() const override { return steady; }

    int cancels = 0;
    int questions = 0;
    bool answerYes = true;
    // The suite expects ID_TOOL_INITIAL to enter mode 112 even with this true: the problem type
    // governs the enabled state, not the command itself.
    bool steady = true;
    // Empty stands for Cancel, which is also the answer the parameterised suite gives the
    // temperature tools.
    std::optional<double> typed;
    std::map<DrawingSwitch, bool> switches;
    std::vector<std::pair<double, bool>> dialogs;
};

struct ModeCase {
    unsigned command;
    int mode;
    int cursor;         // over the client area
    // Differs from 0, the arrow, only for the four ID_AUX_ commands, which keep cursor 111 there.
    int cursorOutside;  // over a border or a bar
};

const ModeCase kModeCases[] = {
    {ID_VIEW_ZOOM, 104, 107, 0},      {ID_TOOL_ERASER, 105, 109, 0},     {ID_TOOL_NODE, 106, 108, 0},
    {ID_TOOL_ELEMENT, 107, 108, 0},   {ID_TOOL_SIDE_FLUX, 108, 0, 0},    {ID_TOOL_POINT_FLUX, 109, 0, 0},
    {ID_TOOL_CONVECTION, 110, 0, 0},  {ID_TOOL_PRESCRIBED, 111, 110, 0}, {ID_TOOL_INITIAL, 112, 110, 0},
    {ID_AUX_CIRCLE, 122, 111, 111},   {ID_AUX_LINE, 123, 111, 111},      {ID_AUX_HORIZONTAL, 124, 111, 111},
    {ID_AUX_VERTICAL, 125, 111, 111},
};

class ToolModes : public ::testing::TestWithParam<ModeCase> {
protected:
    FakeHost host;
    // Holds on to the host, so it must stay declared after it: members are built in declaration
    // order.
    CToolModes modes{host};
};

}  // namespace

TEST_P(ToolModes, CommandEntersAndLeavesItsModeWithItsCheckMarkAndCursor) {
    const ModeCase& k = GetParam();
    ASSERT_TRUE(modes.OnModeCommand(k.command));
    EXPECT_EQ(modes.nMode, k.mode);
    // Entering cancels once even when no tool was active before.
    EXPECT_EQ(host.cancels, 1);
    EXPECT_EQ(modes.CursorFor(true), k.cursor);
    EXPECT_EQ(modes.CursorFor(false), k.cursorOutside);
    // Exactly this command is checked.
    for (const ModeCase& other : kModeCases) {
        platform::CmdUI ui(other.command);
        modes.OnUpdateModeCommand(ui);
        EXPECT_EQ(ui.m_nCheck, other.command == k.command ? 1 : 0) << other.command;
    }
    // Chosen again: back to no tool, the arrow.
    ASSERT_TRUE(modes.OnModeCommand(k.command));
    EXPECT_EQ(modes.nMode, 0);
    EXPECT_EQ(modes.CursorFor(true), 0);
    // From another mode straight into this one.
    const unsigned other = k.command == ID_VIEW_ZOOM ? ID_TOOL_ERASER : ID_VIEW_ZOOM;
    // The mode is 0 here, so this enters the other mode and the next command must replace it, not
    // drop to 0: for ID_TOOL_NODE the path is 0, 104, 106.
    modes.OnModeCommand(other);
    modes.OnModeCommand(k.command);
    EXPECT_EQ(modes.nMode, k.mode);
}

// Test names must be unique and alphanumeric; the mode numbers are both.
INSTANTIATE_TEST_SUITE_P(ToolModes, ToolModes, ::testing::ValuesIn(kModeCases),
                         [](const auto& info) { return std::to_string(info.param.mode); });

TEST(ToolModesRules, InitialTemperatureIsEnabledOnlyForTransientProblems) {
    FakeHost host;
    CToolModes modes(host);
    platform::CmdUI steady(ID_TOOL_INITIAL);
    modes.OnUpdateModeCommand(steady);
    EXPECT_FALSE(steady.m_bEnabled);
    // Changed after modes was built: the problem type has to be read at each update, not kept from
    // construction.
    host.steady = false;
    platform::CmdUI transient(ID_TOOL_INITIAL);
    modes.OnUpdateModeCommand(transient);
    EXPECT_TRUE(transient.m_bEnabled);
    platform::CmdUI other(ID_TOOL_PRESCRIBED);
    modes.OnUpdateModeCommand(other);
    EXPECT_TRUE(other.m_bEnabled);
}

TEST(ToolModesRules, SwitchOffAsksAndTheModeIsEnteredOnEitherAnswer) {
    for (const bool yes : {true, false}) {
        FakeHost host;
        host.switches[DrawingSwitch::Boundary] = false;
        host.answerYes = yes;
        CToolModes modes(host);
        modes.OnModeCommand(ID_TOOL_CONVECTION);
        EXPECT_EQ(host.questions, 1);
        // Yes must store the switch as on; No must leave the false set above.
        EXPECT_EQ(host.switches[DrawingSwitch::Boundary], yes);
        EXPECT_EQ(modes.nMode, kModeConvection);
    }
    // A switch that is on asks nothing; each load tool checks its own switch.
    FakeHost host;
    host.switches[DrawingSwitch::SideLoad] = false;
    CToolModes modes(host);
    modes.OnModeCommand(ID_TOOL_POINT_FLUX);
    EXPECT_EQ(host.questions, 0);
    // Leaves the point flux mode and enters the side flux one in a single command, whose own
    // switch is off, hence the one question.
    modes.OnModeCommand(ID_TOOL_SIDE_FLUX);
    EXPECT_EQ(host.questions, 1);
}

TEST(ToolModesRules, TemperatureToolsAskTheirValueOnEnteringOnly) {
    FakeHost host;
    host.steady = false;
    CToolModes modes(host);
    host.typed = 25.5;
    modes.OnModeCommand(ID_TOOL_PRESCRIBED);
    ASSERT_EQ(host.dialogs.size(), 1u);
    // The dialog is offered the current value, still 0.0, and false tells it this is not the
    // initial temperature.
    EXPECT_EQ(host.dialogs[0], std::make_pair(0.0, false));
    EXPECT_EQ(modes.dPrescribedTemp, 25.5);
    EXPECT_EQ(modes.nMode, kModePrescribedTemp);
    modes.OnModeCommand(ID_TOOL_PRESCRIBED);  // leaving asks nothing
    EXPECT_EQ(host.dialogs.size(), 1u);
    EXPECT_EQ(modes.nMode, 0);
    // Cancel: the mode is entered, the value unchanged.
    host.typed.reset();
    // Unlike both 0.0 and the 25.5 typed earlier, so a mix-up of the two temperatures would show.
    modes.dInitialTemp = 7.0;
    modes.OnModeCommand(ID_TOOL_INITIAL);
    ASSERT_EQ(host.dialogs.size(), 2u);
    EXPECT_EQ(host.dialogs[1], std::make_pair(7.0, true));
    EXPECT_EQ(modes.dInitialTemp, 7.0);
    EXPECT_EQ(modes.nMode, kModeInitialTemp);
}

TEST(ToolModesRules, OtherCommandsAreNotModes) {
    FakeHost host;
    CToolModes modes(host);
    EXPECT_FALSE(modes.OnModeCommand(ID_VIEW_GRID));
    // A command that is refused must leave pending work alone.
    EXPECT_EQ(host.cancels, 0);
}

TEST(ToolModesRules, CursorsAreTwoColourPicturesWithTheirHotSpots) {
    const std::pair<int, QPoint> hot[] = {
        {107, {4, 4}}, {108, {15, 15}}, {109, {5, 22}}, {110, {15, 15}}, {111, {16, 16}}};
    // Five cells of 40 pixels, each a 32-pixel picture with a margin of 4: the third starts at x =
    // 2 * 40 + 4 = 84.
    QImage sheet(5 * 40, 40, QImage::Format_ARGB32);
    sheet.fill(QColor(128, 160, 128));
    int column = 0;
    for (const auto& [id, spot] : hot) {
        const QCursor cursor = ToolCursor(id);
        EXPECT_EQ(cursor.hotSpot(), spot) << id;
        const QImage image = ToolCursorImage(id);
        ASSERT_EQ(image.size(), QSize(32, 32));
        int black = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const QRgb p = image.pixel(x, y);
                if (qAlpha(p) == 0) {
                    continue;
                }
                EXPECT_TRUE(p == qRgba(0, 0, 0, 255) || p == qRgba(255, 255, 255, 255));
                black += p == qRgba(0, 0, 0, 255) ? 1 : 0;
            }
        }
        // A fully transparent picture would pass the loop above, so some black is required.
        EXPECT_GT(black, 20) << id;
        // The temporary painter ends with this statement, leaving the sheet free for the next one
        // and for saving.
        QPainter(&sheet).drawImage(column * 40 + 4, 4, image);
        ++column;
    }
    EXPECT_EQ(ToolCursor(0).shape(), Qt::ArrowCursor);
    if (const char* dir = std::getenv("QUORL_SHOTS_DIR")) {
        sheet.scaled(sheet.size() * 4).save(QString(dir) + "/tool_cursors.png");
    }
}
