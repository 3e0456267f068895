/*
 * Keeps the tool modes in one constant table and lets CToolModes move nMode between them. A mode
 * command first cancels pending work and may offer to turn on a drawing switch; it then leaves the
 * mode if it is already active, or enters it, asking for a temperature where the tool needs one.
 * The check marks and the cursor are derived from nMode through the same table. Cursor pictures
 * are painted at run time, outlined in white and paired with a hot spot for their id.
 */
#include "preprocessor/ui/ToolModes.h"

#include <QBitmap>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <array>

#include "preprocessor/ui/PreQuorlCommands.h"

namespace prequorl {
namespace {

// The array size must match the number of rows: an extra row does not compile, while a missing one
// leaves a zeroed entry that ToolModeOf(kModeNone) would find instead of returning null.
constexpr std::array<ToolModeDef, 13> kModes = {{
    {ID_VIEW_ZOOM, kModeZoom, DrawingSwitch::None, kCursorZoom},
    {ID_TOOL_ERASER, kModeEraser, DrawingSwitch::None, kCursorEraser},
    {ID_TOOL_NODE, kModeMoveNode, DrawingSwitch::None, kCursorNode},
    {ID_TOOL_ELEMENT, kModeElement, DrawingSwitch::None, kCursorNode},
    {ID_TOOL_SIDE_FLUX, kModeSideFlux, DrawingSwitch::SideLoad, 0},
    {ID_TOOL_POINT_FLUX, kModePointFlux, DrawingSwitch::PunctualLoad, 0},
    {ID_TOOL_CONVECTION, kModeConvection, DrawingSwitch::Boundary, 0},
    {ID_TOOL_PRESCRIBED, kModePrescribedTemp, DrawingSwitch::Boundary, kCursorTemperature},
    {ID_TOOL_INITIAL, kModeInitialTemp, DrawingSwitch::Boundary, kCursorTemperature},
    {ID_AUX_CIRCLE, kModeAuxCircle, DrawingSwitch::None, kCursorCross},
    {ID_AUX_LINE, kModeAuxLine, DrawingSwitch::None, kCursorCross},
    {ID_AUX_HORIZONTAL, kModeAuxHorizontal, DrawingSwitch::None, kCursorCross},
    {ID_AUX_VERTICAL, kModeAuxVertical, DrawingSwitch::None, kCursorCross},
}};

// Relies on the four auxiliary modes having consecutive values, 122 to 125.
bool IsAuxMode(int mode) { return mode >= kModeAuxCircle && mode <= kModeAuxVertical; }

struct CursorShape {
    int hotX, hotY;
};

// These points must follow the shapes in DrawFigure: the zoom point (4, 4) is the centre of the
// small plus, and (15, 15) is the centre of the ring that spans 8 to 22.
CursorShape HotSpot(int id) {
    switch (id) {
        case kCursorZoom:
            return {4, 4};
        case kCursorEraser:
            return {5, 22};
        case kCursorCross:
            return {16, 16};
        default:
            return {15, 15};
    }
}

// Draws the figure in black; the caller adds the white outline.
void DrawFigure(QPainter& p, int id) {
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    switch (id) {
        case kCursorZoom:
            // A magnifying glass with a small plus at its upper left.
            p.drawEllipse(QRect(8, 8, 13, 13));
            p.drawLine(19, 19, 28, 28);
            // A second line one pixel to the right thickens the handle.
            p.drawLine(20, 19, 29, 28);
            p.drawLine(2, 4, 6, 4);
            p.drawLine(4, 2, 4, 6);
            break;
        case kCursorNode:
            // A ring with a plus at its centre.
            p.drawEllipse(QRect(8, 8, 14, 14));
            p.drawLine(12, 15, 18, 15);
            p.drawLine(15, 12, 15, 18);
            break;
        case kCursorEraser:
            // An eraser block, its working corner at the hot spot.
            p.setBrush(Qt::black);
            p.drawPolygon(QPolygon({QPoint(5, 22), QPoint(17, 10), QPoint(27, 10), QPoint(15, 22)}));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRect(5, 22, 10, 5));
            p.drawLine(15, 27, 27, 15);
            p.drawLine(27, 10, 27, 15);
            break;
        case kCursorTemperature:
            // A ring crossed by dotted horizontal and vertical lines.
            p.drawEllipse(QRect(8, 8, 14, 14));
            for (int i = 0; i < 32; i += 2) {
                p.drawPoint(i, 15);
                p.drawPoint(15, i);
            }
            break;
        default:
            // A dotted cross over the whole cursor.
            for (int i = 0; i < 32; i += 2) {
                p.drawPoint(i, 16);
                p.drawPoint(16, i);
            }
            break;
    }
}

}  // namespace

// The pointer refers to the constant table, so it stays valid for the whole run and the caller
// must not free it.
const ToolModeDef* FindToolMode(unsigned command) {
    for (const ToolModeDef& def : kModes) {
        if (def.command == command) {
            return &def;
        }
    }
    return nullptr;
}

const ToolModeDef* ToolModeOf(int mode) {
    for (const ToolModeDef& def : kModes) {
        if (def.mode == mode) {
            return &def;
        }
    }
    return nullptr;
}

int ToolModeCount() { return static_cast<int>(kModes.size()); }

// An index outside the table throws std::out_of_range; a negative one does too, since the cast
// turns it into a very large number.
const ToolModeDef& ToolModeAt(int index) { return kModes.at(static_cast<std::size_t>(index)); }

bool CToolModes::OnModeCommand(unsigned command) {
    const ToolModeDef* def = FindToolMode(command);
    // An unknown command returns before anything is cancelled, so pending work survives it.
    if (!def) {
        return false;
    }
    m_host.CancelPending();
    // Answering No leaves the switch off but does not stop the command.
    if (def->drawingSwitch != DrawingSwitch::None && !m_host.GetDrawingSwitch(def->drawingSwitch)) {
        if (m_host.AskSwitchOn()) {
            m_host.SetDrawingSwitch(def->drawingSwitch, true);
        }
    }
    // Choosing the active tool again turns it off. This comes before the temperature question, so
    // leaving a tool does not ask for a value.
    if (nMode == def->mode) {
        nMode = kModeNone;
        return true;
    }
    if (def->mode == kModePrescribedTemp || def->mode == kModeInitialTemp) {
        const bool initial = def->mode == kModeInitialTemp;
        // The reference selects the member to update, so the two tools remember separate values
        // and each offers its last one. Cancel keeps the old value, and the mode is entered all
        // the same.
        double& value = initial ? dInitialTemp : dPrescribedTemp;
        if (const std::optional<double> typed = m_host.EditTemperature(value, initial)) {
            value = *typed;
        }
    }
    nMode = def->mode;
    return true;
}

void CToolModes::OnUpdateModeCommand(platform::CmdUI& ui) const {
    const ToolModeDef* def = FindToolMode(ui.m_nID);
    if (!def) {
        return;
    }
    ui.SetCheck(nMode == def->mode ? 1 : 0);
    // Initial temperatures apply to transient problems, so this command is disabled while the
    // problem is steady.
    if (def->mode == kModeInitialTemp) {
        ui.Enable(!m_host.IsSteady());
    }
}

int CToolModes::CursorFor(bool clientArea) const {
    const ToolModeDef* def = ToolModeOf(nMode);
    // No tool has no table row, and some tools have cursor 0; both give the arrow.
    if (!def || def->cursor == 0) {
        return 0;
    }
    if (!clientArea && !IsAuxMode(nMode)) {
        return 0;
    }
    return def->cursor;
}

QImage ToolCursorImage(int cursorId) {
    QImage figure(32, 32, QImage::Format_ARGB32);
    figure.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixels of the figure are read.
        QPainter p(&figure);
        DrawFigure(p, cursorId);
    }
    // Two colours: the black figure with a one-pixel white outline, so that it shows on any ground.
    QImage out(32, 32, QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            if (qAlpha(figure.pixel(x, y)) > 0) {
                continue;
            }
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy) {
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    // The bounds are tested before pixel() is called, so neighbours beyond the 32
                    // x 32 edge are not read. A single black pixel at (4, 4) would whiten the
                    // eight pixels around it.
                    near = nx >= 0 && ny >= 0 && nx < 32 && ny < 32 && qAlpha(figure.pixel(nx, ny)) > 0;
                }
            }
            if (near) {
                out.setPixel(x, y, qRgba(255, 255, 255, 255));
            }
        }
    }
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Any pixel the figure touched becomes fully opaque black, which keeps the picture to
            // two colours.
            if (qAlpha(figure.pixel(x, y)) > 0) {
                out.setPixel(x, y, qRgba(0, 0, 0, 255));
            }
        }
    }
    return out;
}

QCursor ToolCursor(int cursorId) {
    // The range test relies on the cursor ids being consecutive, 107 to 111.
    if (cursorId < kCursorZoom || cursorId > kCursorCross) {
        return QCursor(Qt::ArrowCursor);
    }
    const CursorShape hot = HotSpot(cursorId);
    // QPixmap needs a running QGuiApplication; ToolCursorImage works on QImage alone.
    return QCursor(QPixmap::fromImage(ToolCursorImage(cursorId)), hot.hotX, hot.hotY);
}

}  // namespace prequorl
