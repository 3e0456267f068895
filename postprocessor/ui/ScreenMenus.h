#pragma once
// The on-screen menus of PostQuorl: thirteen global menus whose items stand on the sixteen buttons of
// the main frame's button bar. A button press stores its index as the pending bar pick and presses
// and releases the left button in the device (SelectButtonBarItem); the pick loops
// (ScreenMenu::Navigate and ScreenMenu::Choose) take it when they read the left-button press from the
// kit's queue. A press in the drawing area picks nothing, and no release does.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "postprocessor/graphics/PlotLayer.h"  // the pending bar pick
#include "postprocessor/menus/ScreenWidget.h"

constexpr int kScreenMenuCount = 13;
constexpr int kButtonBarButtons = 16;
constexpr int kFirstBarButtonId = 10102;

extern std::array<ScreenMenu*, kScreenMenuCount> theScreenMenus;

// What the menus need of the main frame's button bar.
struct ButtonBarHooks {
    std::function<void(int index, const std::string& text)> showItem;
    std::function<void(int index)> hideItem;
};
void SetButtonBarHooks(ButtonBarHooks hooks);

ScreenMenu* BuildScreenMenus();
// Every label the thirteen menus are built with, and the texts their items change to later.
std::vector<std::string> ScreenMenuLabels();
void SetMenuItem(int n, int k, const std::string& label, MenuAction action);

int MenuBack();
int MenuStay();
int OnMenuPostprocess();
int OnMenuQuit();
int OnMenuGeometry();
int OnMenuLabels();
int OnMenuPostscript();
int OnMenuOptions();
int OnMenuShow();
// Items 4 and 5 of menu 2 as the deformed shape and its overlay stand.
void SetDeformationItems(bool deformed, bool overlayShown);
// Menu 12's options: the number of colours (1-228), of lines (1-226) or the fixed width (> 0);
// MENU_BACK once set, MENU_REFRESH for an empty answer.
int OnMenuColourCount();
int OnMenuLineCount();
int OnMenuIntervalWidth();
// Menu 1's "Estado de carga": an analysis, then a step on its pages of 14 ("Más ..." turns the page).
int OnMenuLoadCase();
int ChoosePrinter();
int ChooseVectorColouring();

// What the menus call in the application: open a file (the framework's open command), the about box,
// and the close of the main window.
struct ScreenMenuCommands {
    std::function<void()> open;
    std::function<void()> about;
    std::function<void()> closeMainWindow;
};
void SetScreenMenuCommands(ScreenMenuCommands commands);

// For tests: frees the menus and forgets the pick and the hooks.
void ResetScreenMenusForTests();
// For tests and benchmarks, once a run of the viewer has ended (its application gone): the menus,
// the model record, the graphics, the drawing kit and the device all back to how a start finds them.
void ResetViewerForTests();
