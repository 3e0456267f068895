#pragma once
// "mswin", PostQuorl's screen device for the drawing kit (vogl/). The kit transforms, records objects
// and queues input; this device draws what reaches it into a back buffer (a QImage of the drawing
// view's size) and shows it: at once in front mode (every operation asks the view to repaint the
// rectangle it touched), or at the swap in back-buffer mode. The view paints by copying the buffer
// (MswinCopyToDC), so an expose never makes the program draw again.
//
// Coordinates: the kit's device units have their origin at the bottom-left pixel, y up, and span
// 0 to width - 1 by 0 to height - 1 (the kit's inclusive viewport). A kit point (x, y) is the buffer
// pixel (x, height - 1 - y); both are clamped with ClampToPixel first, so far points and deep zooms
// draw as long lines off the buffer instead of overflowing.
//
// Colours: a 256-entry table of RGB colours. Entries 0-7 are black, red, green, yellow, blue,
// magenta, cyan and white from the init; the others only from mapcolor, and read as black before.
// Entry 16 is always the application background (MswinSetBackground), whatever mapcolor gives it.
// Clear fills the whole buffer with the background, whatever the current colour.
//
// Fonts: two fixed fonts, "Courier New" (DejaVu Sans Mono where it is missing) with cell heights
// 20 ("small") and 26 ("large", the current one at start); texts are drawn with the top-left corner
// of their cell at the current position, in the current colour, on a transparent background.
//
// Message pumping: every drawing operation ends with a pump step (the application's hook, which runs
// its pending window messages), and the key check runs the application's PumpPending hook. One
// painter stays open on the back buffer across a run of operations; it is ended before every pump
// step, at the swap, and whenever the buffer is copied, resized or freed. Pump steps of drawing
// operations are spaced: at most one every kPumpSpacingMs of the device's clock, so that a long
// redraw keeps the window repainting and still takes a resize or a quit, without an event-loop
// pass per polygon.
//
// Input: the view's handlers feed the pointer, the buttons, the last character and a pending redraw
// (261) into the device's input state; the kit's queue reads them back through the key check and the
// locator. Button changes are latched: the button poll that follows a key check takes them one at a
// time, so a press and release that both fall between two polls still reach the queue.
//
// Before MswinAttachWindow (not ready) clear, draw, fill, character and string return 1 and draw
// nothing; colour maps are kept all the same.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/DrawTypes.h"
#include "platform/qt/DrawContext.h"
#include "vogl/VoglDevice.h"

class QFont;
class QImage;
class CFinePicture;
namespace finepicture {
struct LinearMap;
}

// A window as the device sees it: the drawing view, or the main window that becomes the device window
// when the graphics start.
class MswinWindow {
public:
    virtual ~MswinWindow() = default;
    // The client rectangle (left and top 0).
    virtual PixelRect ClientRect() const = 0;
    virtual bool IsMinimized() const { return false; }
    // Shows the rectangle of the back buffer (buffer pixels) at the next paint: "copy to the window".
    virtual void RequestRepaint(const PixelRect& rect) = 0;
    // Hands an error of the kit to the window, which shows it; the program goes on.
    virtual void PostGraphicsError(const std::string& text) { (void)text; }
};

// What the application supplies to the device.
struct MswinHooks {
    std::function<int()> pumpStep;     // the application's pump step; its result is the step's result
    std::function<int()> pumpPending;  // PumpPending: everything waiting, idle work first
    std::function<void(const std::string& commandLine)> runProgram;  // the drawing program
    std::function<std::int64_t()> clockMs;  // a monotonic clock; empty: std::chrono::steady_clock
};

constexpr int kPumpSpacingMs = 20;
constexpr int kSmallFontCell = 20;
constexpr int kLargeFontCell = 26;
constexpr COLORREF kPaletteIndexMarker = 0x01000000;

using MswinColorTable = std::array<COLORREF, 256>;

// The device table (22 entries) and its registration with the kit under "mswin".
const VoglDevice& MswinDevice();
void MswinRegister();
void MswinSetHooks(MswinHooks hooks);

// --- Device entries ---------------------------------------------------------------------------------
int MswinBackBuffer();
int MswinChar(int code);
int MswinCheckKey();
int MswinClear();
int MswinColor(int index);
int MswinDraw(double x, double y);
int MswinExit();
int MswinFill(int n, const double* xs, const double* ys);
// The kit's batch of filled polygons, each in its colour index: each drawn as MswinColor and MswinFill
// would draw it, the brush set once per run of one colour, one rectangle shown for all of them and
// one pump step at the end.
int MswinFillPolygons(int count, const int* sizes, const int* colours, const double* xs, const double* ys);
// The kit's run of lines and filled polygons, drawn as the items one by one would draw them (shared
// among the program's threads), one rectangle shown for all of them and one pump step at the end.
int MswinDrawRun(const VoglRun& run);
// Runs draw() with the kit's runs drawn onto image (premultiplied ARGB; where nothing is drawn it
// keeps what it holds) instead of the back buffer, as MswinDrawRun would draw them there: a device
// point (x, y) is taken as the point (x * sx + ox, y * sy + oy) of the image, origin at its
// bottom-left pixel, y up. Nothing is shown and no message pumped meanwhile. For a picture of a
// display object drawn once at its own scale; nothing for an image of another format.
void MswinDrawOnto(QImage& image, double sx, double ox, double sy, double oy,
                   const std::function<void()>& draw);
// Whether MswinDrawOnto draws what the back buffer would show: the device is the current one with
// its run entry, ready, with a back buffer and one-pixel lines, and not drawing onto an image now.
bool MswinDrawsOnto();
// Lays the picture over the whole back buffer, whose pixel (i, j) (y down) holds the points that
// view maps into [i, i + 1) x [j, j + 1).
void MswinShowFinePicture(const CFinePicture& picture, const finepicture::LinearMap& view);
int MswinFont(const char* name);
int MswinFrontBuffer();
int MswinGetKey();
int MswinInit();
int MswinLocator(int* x, int* y);
int MswinMapColor(int index, int red, int green, int blue);
void MswinSetLineStyle(int style);
void MswinSetLineWidth(int width);
int MswinString(const char* text);
int MswinSwapBuffers();
int MswinSync();

// --- Program-side operations ------------------------------------------------------------------------
// The view attaches itself as the drawing view and device window: back buffer of its client size
// filled with the background, both fonts, ready. 0 for no window.
int MswinAttachWindow(MswinWindow* view);
// The device window only (the main window, when the graphics start). 0 for no window.
int MswinSetWindow(MswinWindow* window);
void MswinRunProgram(const std::string& commandLine);
// One pump step of the application (its hook), unspaced; its result.
int MswinPumpStep();
// A new back buffer of the new size (or of the device window's client size when both are 0), filled
// with the background; raises 261. Nothing when not ready, minimised, or the window is empty.
void MswinResize(MswinWindow* view, int width, int height);
// Frees the fonts and the back buffer; the device is not ready afterwards.
void MswinRelease();
// Copies the whole back buffer to (0, 0) of dc.
void MswinCopyToDC(CDrawContext& dc);
// The colour table stands for the palette on Qt: callers read colours by index.
const MswinColorTable& MswinGetPalette();
const MswinColorTable& MswinGetColorTable();
// Table entry 16 = the application background (and what clears and new buffers are filled with);
// raises 261.
void MswinSetBackground(COLORREF background);
// Black (0) or white (7), whichever stands out more from background (the larger contrast ratio).
// Lines that the drawing asks for in black (the mesh, the outline) are drawn on the screen in this
// colour against the table's background, so that they show on a dark background the user chose;
// other devices (the PostScript files) draw them black as asked.
int MswinContrastColour(COLORREF background);
bool MswinGetSmallFont(FontDescription& description);
// The device's large or small font as it draws texts (a default font before the fonts exist).
QFont MswinDeviceFont(bool large);
// Replaces the small font and raises 261; false (font kept) for a description without a face.
bool MswinSetSmallFont(const FontDescription& description);
// The kit's error hook: hands the text to the device window and runs a pump step; the call that
// failed returns without its effect.
void MswinError(const char* text);
// The back buffer as drawn so far (the open painter is ended first).
const QImage& MswinBackBufferImage();

// --- Input feeders (client coordinates of the view, y down) ------------------------------------------
void MswinMouseMove(int x, int y);
void MswinLeftDown();
void MswinLeftUp();
void MswinMiddleDown();
void MswinMiddleUp();
void MswinRightDown();
void MswinRightUp();
void MswinKeyChar(int code);
// Clears the pending key except for Shift (16), Control (17), Alt (18), Caps Lock (20) and Num Lock
// (144), whose release keeps it.
void MswinKeyUp(int virtualKey);

// For tests: forgets every state of the device (as at process start) and its hooks.
void MswinResetForTests();
