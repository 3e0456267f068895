#pragma once
// The editing view's tool modes: which command enters which mode, the switch a load tool checks
// first, the value a temperature tool asks for, the check marks, and the cursor each mode shows. The
// view owns one CToolModes and answers its questions through CToolModeHost (the drawing switches, the
// question, the value dialog, the pending work to cancel), so the table and its rules stay testable
// without a window.
#include <QCursor>
#include <optional>

#include "platform/qt/Commands.h"

namespace prequorl {

// nMode: 0 is no tool.
enum ToolMode {
    kModeNone = 0,
    kModeZoom = 104,
    kModeEraser = 105,
    kModeMoveNode = 106,
    kModeElement = 107,
    kModeSideFlux = 108,
    kModePointFlux = 109,
    kModeConvection = 110,
    kModePrescribedTemp = 111,
    kModeInitialTemp = 112,
    kModeAuxCircle = 122,
    kModeAuxLine = 123,
    kModeAuxHorizontal = 124,
    kModeAuxVertical = 125,
};

// The drawing switch a load tool needs on (settings PunctualLoad, SideLoad, Boundary).
enum class DrawingSwitch { None, PunctualLoad, SideLoad, Boundary };

// Cursor resources of the modes; 0 is the framework's arrow.
inline constexpr int kCursorZoom = 107;
inline constexpr int kCursorNode = 108;
inline constexpr int kCursorEraser = 109;
inline constexpr int kCursorTemperature = 110;
inline constexpr int kCursorCross = 111;

struct ToolModeDef {
    unsigned command;
    int mode;
    DrawingSwitch drawingSwitch;
    int cursor;
};

// The thirteen mode commands.
const ToolModeDef* FindToolMode(unsigned command);
const ToolModeDef* ToolModeOf(int mode);
int ToolModeCount();
const ToolModeDef& ToolModeAt(int index);

class CToolModeHost {
public:
    virtual ~CToolModeHost() = default;
    // Erases the rubber band, drops the prototype's unused nodes and the pending repaint region.
    virtual void CancelPending() = 0;
    virtual bool GetDrawingSwitch(DrawingSwitch which) const = 0;
    virtual void SetDrawingSwitch(DrawingSwitch which, bool on) = 0;
    // String 49 with Yes and No and the exclamation icon; true on Yes.
    virtual bool AskSwitchOn() = 0;
    // The temperature dialog with the current value (initial: under string 74); the typed value on
    // OK, nothing on Cancel.
    virtual std::optional<double> EditTemperature(double current, bool initial) = 0;
    // CProblema::IsSteady of the document's problem.
    virtual bool IsSteady() const = 0;
};

class CToolModes {
public:
    explicit CToolModes(CToolModeHost& host) : m_host(host) {}

    // Runs the mode command (false for an id that is none): cancel pending work, ask for the drawing
    // switch, toggle the mode, and for the temperature tools ask the value on entering.
    bool OnModeCommand(unsigned command);
    // The check mark (and for 32797 the enabling) of a mode command.
    void OnUpdateModeCommand(platform::CmdUI& ui) const;
    // The cursor resource over the pointer: clientArea tells whether the pointer is over the client
    // area (modes 122-125 show theirs anywhere); 0 is the arrow.
    int CursorFor(bool clientArea) const;

    int nMode = kModeNone;
    double dPrescribedTemp = 0.0;
    double dInitialTemp = 0.0;

private:
    CToolModeHost& m_host;
};

// The mode cursors, drawn in code as 32 x 32 two-colour pictures with their hot spots; the arrow for
// 0 or an unknown id.
QCursor ToolCursor(int cursorId);
// The picture of a cursor (black on transparent with a white outline), for looking at.
QImage ToolCursorImage(int cursorId);

}  // namespace prequorl
