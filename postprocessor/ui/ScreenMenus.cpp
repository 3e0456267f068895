#include "postprocessor/ui/ScreenMenus.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "core/TaggedString.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "postprocessor/graphics/ContourPlot.h"
#include "postprocessor/graphics/Graf.h"
#include "postprocessor/graphics/MswinDevice.h"
#include "postprocessor/graphics/PlotLayer.h"
#include "postprocessor/graphics/VectorPlot.h"
#include "postprocessor/menus/ScreenBox.h"
#include "postprocessor/model/ViewerModel.h"
#include "postprocessor/ui/PostscriptMenuOutput.h"
#include "postprocessor/ui/ViewerPanels.h"
#include "vogl/Vogl.h"
#include "vogl/VoglDevice.h"

std::array<ScreenMenu*, kScreenMenuCount> theScreenMenus{};

namespace {

ButtonBarHooks buttonBar;
ScreenMenuCommands commands;

struct MenuRow {
    unsigned stringId;
    MenuAction action;
};

int OnScreenOpen() {
    if (commands.open)
        commands.open();
    return 0;
}

int ShowAboutBox() {
    if (commands.about)
        commands.about();
    return 0;
}

// Before BuildScreenMenus there is no menu to show: the action leaves.
int ShowAndNavigate(int n) {
    ScreenMenu* menu = theScreenMenus[static_cast<std::size_t>(n)];
    if (!menu)
        return MENU_BACK;
    menu->Show();
    return menu->Navigate();
}

int ShowAndChoose(int n) {
    ScreenMenu* menu = theScreenMenus[static_cast<std::size_t>(n)];
    if (!menu)
        return MENU_BACK;
    menu->Show();
    return menu->Choose();
}

// Items whose commands come with later work stand with their labels and answer MenuStay.
const std::vector<MenuRow> kMenuRows[kScreenMenuCount] = {
    {{20059, OnScreenOpen}, {20060, OnMenuPostprocess}, {20061, ShowAboutBox}, {20062, OnMenuQuit}},
    {{20063, OnMenuGeometry},
     {20064, ZoomRectangle},
     {20065, OriginalScale},
     {20066, PreviousScale},
     {20067, OnMenuLabels},
     {20068, ShowVectors},
     {20069, IsolineMenuPlot},
     {20070, IsoareaMenuPlot},
     {20071, OnMenuLoadCase},
     {20072, OnMenuPostscript},
     {20073, OnMenuOptions},
     {20020, MenuBack}},
    {{20074, ShowMesh},
     {20075, AskMaterial},
     {20076, ShowBoundary},
     {20077, ShowGaussPoints},
     {20040, ShowDeformed},
     {20042, OnMenuShow},
     {20020, MenuBack}},
    {{20078, ShowNodeLabels},
     {20079, ShowElementLabels},
     {20080, ShowNodeAndElementLabels},
     {20077, ShowGaussLabels},
     {20081, HideLabels},
     {20020, MenuBack}},
    {},
    {},
    {},
    {{20072, PostscriptMenuOutput}, {20020, MenuBack}},
    {{20087, MenuStay}, {20088, MenuStay}, {20020, MenuBack}},
    {{20039, ShowUndeformedOverlay}, {20020, MenuBack}},
    {{20089, MenuStay}, {20086, MenuStay}, {20020, MenuBack}},
    {},
    {{20084, OnMenuColourCount},
     {20082, OnMenuLineCount},
     {20083, OnMenuIntervalWidth},
     {20095, ToggleModelInfo},
     {20020, MenuBack}},
};

void RedrawAtWindowSize(ScreenMenu& menu) {
    reshapeviewport();
    ResetGraphics();
    RedrawCurrent();
    menu.Show();
}

// The kit's viewport no longer spans the device: a resize whose redraw event an emptied queue lost.
bool ViewportIsStale() {
    Screencoord left = 0, right = 0, bottom = 0, top = 0;
    getviewport(&left, &right, &bottom, &top);
    const VoglDeviceRecord& device = VoglCurrentDevice();
    return device.sizeX > 0 && device.sizeY > 0 &&
           (left != 0 || bottom != 0 || right != device.sizeX - 1 || top != device.sizeY - 1);
}

// The two pick loops in one: Navigate keeps waiting after an action, Choose ends with it. A press
// that waits when a loop starts or ends stays for the loop that reads on, so that a bar press made as
// the labels changed picks from the labels shown. A release picks nothing: the bar sends one after
// each press, and no loop reads it at a set moment.
int PickLoop(ScreenMenu& menu, bool choose) {
    int result = -1;
    bool stop = choose;
    short value = 0;
    qdevice(REDRAW);
    qdevice(LEFTMOUSE);
    qdevice(ESCKEY);
    // A redraw that waits as the loop starts is left to the size check below, which also catches a
    // size change whose redraw event another reader took.
    if (qtest() == REDRAW)
        qread(&value);
    if (ViewportIsStale())
        RedrawAtWindowSize(menu);
    long dev = 0;
    while (result == -1 && dev != ESCKEY) {
        if (!qtest())
            continue;
        dev = qread(&value);
        if (dev == REDRAW) {
            RedrawAtWindowSize(menu);
            while (qtest() == REDRAW) qread(&value);
        } else if (dev == LEFTMOUSE && value != 0) {
            int pick = -1;
            // The bar has 16 buttons; a pick beyond the menu's items (a stale one) picks nothing,
            // and so does a press in the drawing area (no pick).
            if (TakeButtonBarPick(pick) && pick >= 0 && pick < menu.GetCount())
                result = pick;
            if (result != -1) {
                menu.Item(result).Highlight(1);
                unqdevice(LEFTMOUSE);
                unqdevice(ESCKEY);
                const int answer = menu.Item(result).CallAction();
                qdevice(LEFTMOUSE);
                qdevice(ESCKEY);
                if (answer == MENU_REFRESH) {
                    menu.Show();
                } else {
                    menu.Item(result).Highlight(0);
                    if (answer == MENU_BACK) {
                        result = choose ? MENU_BACK : MENU_REFRESH;
                        stop = true;
                    } else if (answer == -1) {
                        result = -1;  // an item without action: keep waiting
                    } else if (answer != 0 && choose) {
                        result = answer;
                    }
                }
            }
            if (result != -1 && !stop)
                result = -1;
        }
    }
    if (dev == ESCKEY) {
        // A held key is reported at every poll: its repeats end here, not the next loop.
        while (qtest() == ESCKEY) qread(&value);
        result = choose ? MENU_BACK : MENU_REFRESH;
    }
    return result;
}

}  // namespace

void SetButtonBarHooks(ButtonBarHooks hooks) { buttonBar = std::move(hooks); }
void SetScreenMenuCommands(ScreenMenuCommands c) { commands = std::move(c); }

void ScreenMenu::Show() {
    // The bar has 16 buttons: a longer menu shows its first 16 items (Escape still leaves it).
    const int shown = std::min<int>(count, kButtonBarButtons);
    for (int i = 0; i < kButtonBarButtons; ++i) {
        if (i < shown && buttonBar.showItem)
            buttonBar.showItem(i, Item(i).text.value_or(std::string()));
        else if (i >= shown && buttonBar.hideItem)
            buttonBar.hideItem(i);
    }
}

int ScreenMenu::Navigate() { return PickLoop(*this, false); }
int ScreenMenu::Choose() { return PickLoop(*this, true); }

ScreenMenu* BuildScreenMenus() {
    for (int n = kScreenMenuCount - 1; n >= 0; --n) {
        auto* menu = new ScreenMenu(16, 0.8f, 0.999f, 0.069f, 0.751f, 16, 16, 16);
        const auto& rows = kMenuRows[n];
        for (std::size_t k = 0; k < rows.size(); ++k) {
            const float yk = 0.76f - 0.04f * static_cast<float>(k);
            menu->AddItem(0.803f, 0.995f, yk, yk + 0.037f, platform::LoadString(rows[k].stringId),
                          rows[k].action, 15, 7, 8, 0);
        }
        delete theScreenMenus[static_cast<std::size_t>(n)];
        theScreenMenus[static_cast<std::size_t>(n)] = menu;
    }
    return theScreenMenus[0];
}

std::vector<std::string> ScreenMenuLabels() {
    // The texts that items take later, as the deformed shape and the information panel come and go.
    static constexpr unsigned kLaterTexts[] = {20039, 20040, 20042, 20043, 20093, 20095};
    std::vector<std::string> labels;
    for (const auto& rows : kMenuRows)
        for (const MenuRow& row : rows) labels.push_back(platform::LoadString(row.stringId));
    for (unsigned id : kLaterTexts) labels.push_back(platform::LoadString(id));
    return labels;
}

void SetMenuItem(int n, int k, const std::string& label, MenuAction action) {
    if (n < 0 || n >= kScreenMenuCount || !theScreenMenus[static_cast<std::size_t>(n)])
        return;
    ScreenMenu& menu = *theScreenMenus[static_cast<std::size_t>(n)];
    if (k < 0 || k >= menu.capacity)
        return;
    menu.Item(k).SetAction(action);
    menu.Item(k).SetText(label);
}

int MenuBack() { return MENU_BACK; }
int MenuStay() { return 0; }

int OnMenuPostprocess() {
    if (theModel && !theModel->points.empty())
        return ShowAndNavigate(1);
    platform::ShowMessageBox(platform::LoadString(20096) + " ",
                             platform::MB_OK | platform::MB_ICONEXCLAMATION);
    return 0;
}

int OnMenuQuit() {
    if (commands.closeMainWindow)
        commands.closeMainWindow();
    qreset();
    qdevice(LEFTMOUSE);
    qdevice(ESCKEY);
    return 0;
}

int OnMenuGeometry() { return ShowAndNavigate(2); }
int OnMenuLabels() { return ShowAndNavigate(3); }
int OnMenuPostscript() { return ShowAndNavigate(7); }
int OnMenuOptions() { return ShowAndNavigate(12); }

int OnMenuShow() {
    ShowAndNavigate(9);
    return MENU_BACK;
}

void SetDeformationItems(bool deformed, bool overlayShown) {
    if (deformed)
        SetMenuItem(2, 4, platform::LoadString(20039), ShowUndeformed);
    else
        SetMenuItem(2, 4, platform::LoadString(20040), ShowDeformed);
    if (overlayShown)
        SetMenuItem(2, 5, platform::LoadString(20043), HideUndeformedOverlay);
    else
        SetMenuItem(2, 5, platform::LoadString(20042), OnMenuShow);
}

namespace {

// The options' question on the button bar's foot, asked through the value dialog.
std::unique_ptr<ScreenPrompt> OptionsPrompt(const std::string& prompt) {
    auto question = std::make_unique<ScreenPrompt>(0.803f, 0.995f, 0.005f, 0.046f, prompt, 1, 11, 9, 7);
    question->SetFont("futura.l");
    question->SetTextSize(0.015f, 0.02f);
    return question;
}

// Asks for a count from 1 to most until one is given (an empty answer: false). A text that is no
// number, and 0, are asked again: a count of 0 without a width would leave the plots nothing to
// divide by.
bool AskCount(unsigned promptId, int most, int& count) {
    CTaggedString prompt;
    prompt.AppendFormat(platform::LoadString(promptId).c_str(), most);
    const auto question = OptionsPrompt(prompt.Text());
    for (;;) {
        std::string answer;
        if (question->Ask(answer) == 0)
            return false;
        char* end = nullptr;
        const long value = std::strtol(answer.c_str(), &end, 10);
        if (end != answer.c_str() && value >= 1 && value <= most) {
            count = static_cast<int>(value);
            return true;
        }
    }
}

}  // namespace

int OnMenuColourCount() {
    int count = 0;
    if (!AskCount(20098, 228, count))
        return MENU_REFRESH;
    isoColourCount = count;
    isoIntervalWidth = 0;
    return MENU_BACK;
}

int OnMenuLineCount() {
    int count = 0;
    if (!AskCount(20099, 226, count))
        return MENU_REFRESH;
    isoLineCount = count;
    isoIntervalWidth = 0;
    return MENU_BACK;
}

int OnMenuIntervalWidth() {
    const auto question = OptionsPrompt(platform::LoadString(20100));
    for (;;) {
        std::string answer;
        if (question->Ask(answer) == 0)
            return MENU_REFRESH;
        char* end = nullptr;
        const float width = std::strtof(answer.c_str(), &end);
        // Only a width above 0 makes bands: 0 would divide by zero.
        if (end != answer.c_str() && width > 0) {
            isoIntervalWidth = width;
            isoLineCount = 0;
            isoColourCount = 0;
            return MENU_BACK;
        }
    }
}

int OnMenuLoadCase() {
    ViewerModel* m = theModel;
    if (!m || !m->analysisMenu)
        return MENU_REFRESH;
    m->analysisMenu->Show();
    const int a = m->analysisMenu->Choose();
    if (a < 0 || a >= static_cast<int>(m->analyses.size()))
        return MENU_REFRESH;
    // A step index of another analysis may not exist in this one: none until a step is chosen.
    if (a != m->currentAnalysis)
        m->currentStep = kNoStep;
    m->currentAnalysis = a;
    const AnalysisEntry& analysis = m->analyses[static_cast<std::size_t>(a)];
    for (std::size_t page = 0; page < analysis.stepMenus.size(); ++page) {
        ScreenMenu& menu = *analysis.stepMenus[page];
        menu.Show();
        const int b = menu.Choose();
        const int step = static_cast<int>(page) * kStepsPerPage + b;
        if (b >= 0 && b < kStepsPerPage && step < static_cast<int>(analysis.steps.size())) {
            m->currentStep = step;
            if (m->infoShown) {
                ShowModelInfo();
                SetMenuItem(12, 3, platform::LoadString(20093), ToggleModelInfo);
                SetMenuItem(2, 4, platform::LoadString(20040), ShowDeformed);
                SetMenuItem(2, 5, platform::LoadString(20042), OnMenuShow);
            }
        }
        if (b != kStepsPerPage)
            break;
    }
    return MENU_REFRESH;
}

int ChoosePrinter() { return ShowAndChoose(8); }
int ChooseVectorColouring() { return ShowAndChoose(10); }

void ResetScreenMenusForTests() {
    for (ScreenMenu*& menu : theScreenMenus) {
        delete menu;
        menu = nullptr;
    }
    buttonBar = {};
    commands = {};
    ForgetButtonBarPick();
}

void ResetViewerForTests() {
    ResetScreenMenusForTests();
    FreeModelRecord();
    ResetGraphicsForTests();
    VoglResetForTests();
    MswinResetForTests();
}
