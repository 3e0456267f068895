#pragma once
// The control ids, picture ids and help numbers that every teaching dialog shares. A dialog's own
// controls are named in its class; only what several families use by the same number lives here.
#include "platform/MessageBox.h"
#include "platform/qt/TemplateDialog.h"

namespace teaching {

// Command buttons. OK is 129 in the element-matrix dialogs and the load-kind chooser, IDOK (1) in the
// others; Cancel is IDCANCEL; "Ayuda" is the framework's help command.
inline constexpr int kIdOkStep = 129;
inline constexpr int kIdAuto = 7;
inline constexpr int kIdHelp = platform::kIdHelp;

// The element panes and their pointer read-outs.
inline constexpr int kIdGlobalPane = 479;
inline constexpr int kIdLocalPane = 481;
inline constexpr int kIdGlobalReadout = 292;  // "x: %.2f  y:%.2f"
inline constexpr int kIdLocalReadout = 334;   // "a: %.2f  b:%.2f"

// The check box that switches the formula-first dialogs between the formula and the numbers.
inline constexpr int kIdFormula = 423;

// Pictures of the command buttons (drawn in shell/ui/ShellBitmaps.cpp).
inline constexpr int kBmpNextStep = 579;
inline constexpr int kBmpAccept = 540;
inline constexpr int kBmpAssemble = 596;
inline constexpr int kBmpConvection = 555;
inline constexpr int kBmpCancel = 548;
inline constexpr int kBmpHelp = 542;
inline constexpr int kBmpAuto = 551;
inline constexpr int kBmpNumbers = 559;
inline constexpr int kBmpInfo = 581;

// Pictures of the panes (teaching/common/TeachingPictures.cpp).
inline constexpr int kBmpGlobalBackground = 146;
inline constexpr int kBmpTriangleBackground = 144;
inline constexpr int kBmpQuadBackground = 424;
inline constexpr int kBmpBlackPane = 238;
inline constexpr int kBmpBrackets = 159;

// Cursors.
inline constexpr int kCursorPane = 245;
inline constexpr int kCursorDragTile = 130;
inline constexpr int kCursorDragTileCopy = 247;

// The help command's context for a template: what a click on "Ayuda" opens.
inline constexpr unsigned HelpCommandContext(int templateId) {
    return 0x20000u + static_cast<unsigned>(templateId);
}

}  // namespace teaching
