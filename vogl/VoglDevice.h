#pragma once
// The device interface of the drawing kit: what an output device (the screen device of PostQuorl, the
// PostScript device "cps", a test double) gives the kit, and the device record that the kit and the
// device share while the device is current.
//
// A device is a table of 22 entries in a fixed order: three names, then the operations in the order
// of VoglDevice's members (and two optional batch entries after them, fillPolygons and drawRun). The kit
// calls them; it never draws by itself. Results the kit relies on:
// - init: non-zero when the device is ready (zero is the kit's error "error while setting up device");
// - backBuffer and swapBuffers: zero or more (a negative result is the kit's error "no double
//   buffering");
// - font: non-zero for the device's large and small font names;
// - checkKey: 0, an input event code (261 redraw) or a character code 1-255;
// - locator: the button bits (1 left, 2 right, 4 middle) and the pointer in device units, y up;
// - exit: non-zero when everything the device wrote was written whole (a file device).
//
// Device coordinates have their origin at the bottom-left corner of the drawing, y up; pixel (0, 0)
// is the bottom-left pixel and the drawing spans 0 to size - 1 in each direction. They reach the
// device as doubles, unclipped (the kit does no clipping): a device turns them into its own integers
// with ClampToPixel (platform/DrawTypes.h, a header without Qt), never by a plain conversion.
class VoglRun;

struct VoglDevice {
    const char* name = "";
    const char* largeFontName = "large";
    const char* smallFontName = "small";
    int (*backBuffer)() = nullptr;
    // One character (code 0-255) with its top-left corner at the current device position.
    int (*character)(int code) = nullptr;
    int (*checkKey)() = nullptr;
    int (*clear)() = nullptr;
    int (*color)(int index) = nullptr;
    // A line from the current device position to (x, y).
    int (*draw)(double x, double y) = nullptr;
    int (*exit)() = nullptr;
    // A polygon of n points filled with the current colour (non-zero winding rule, no outline).
    int (*fill)(int n, const double* xs, const double* ys) = nullptr;
    int (*font)(const char* name) = nullptr;
    int (*frontBuffer)() = nullptr;
    int (*getKey)() = nullptr;
    int (*init)() = nullptr;
    int (*locator)(int* x, int* y) = nullptr;
    // A colour index out of the device's map gives -1 and changes nothing.
    int (*mapColor)(int index, int red, int green, int blue) = nullptr;
    void (*setLineStyle)(int style) = nullptr;
    void (*setLineWidth)(int width) = nullptr;
    // A text (UTF-8) with its top-left corner at the current device position.
    int (*string)(const char* text) = nullptr;
    int (*swapBuffers)() = nullptr;
    int (*sync)() = nullptr;
    // Optional, after the 22 entries: count filled polygons, as the calls color(colours[k]) and fill
    // for each k in order would fill them, the current colour left at colours[count - 1]; polygon k
    // has sizes[k] points, the points of all of them one after the other in xs and ys. The kit hands
    // a display object's consecutive filled polygons and their colour changes over in one call; a
    // device without it gets a color call per change and a fill per polygon.
    int (*fillPolygons)(int count, const int* sizes, const int* colours, const double* xs,
                        const double* ys) = nullptr;
    // Optional, after fillPolygons: a run of a display object's line strips and filled polygons with
    // their colour changes (VoglRun), drawn as the calls color, draw and fill item by item would
    // draw it. The kit hands such runs over while the polygon mode is PYM_FILL and leaves the colour
    // and the current device position as the item-by-item calls would leave them; a device with this
    // entry gets no other call for the run's items, so it may draw them in any order that gives the
    // same picture (away from the kit, on several threads). A negative result declines the run: the
    // device drew nothing of it, and the kit hands its items over one by one through the other
    // entries instead.
    int (*drawRun)(const VoglRun& run) = nullptr;
};

// One item of a run: a line strip (each segment drawn from its first point to its second, as draw
// from the current device position) or a filled polygon, in device units, with the colour index in
// force.
struct VoglRunItem {
    bool line = false;
    int colour = 0;
    int n = 0;
    const double* xs = nullptr;
    const double* ys = nullptr;
};

class VoglRunSink {
public:
    virtual ~VoglRunSink() = default;
    virtual void Item(const VoglRunItem& item) = 0;
};

// A run cut into chunks of consecutive items in recorded order. Its calls only read the recorded
// object: a device may call them for different chunks on several threads at once.
class VoglRun {
public:
    virtual ~VoglRun() = default;
    virtual int ChunkCount() const = 0;
    // The box of the chunk's vertices in device units (x low, y low, x high, y high); false for a
    // chunk that holds colour changes only.
    virtual bool ChunkBox(int chunk, double box[4]) const = 0;
    // The colour index in force after the chunk given the one in force before it.
    virtual int ColourAfter(int chunk, int colourBefore) const = 0;
    // The colour in force when the run starts.
    virtual int StartColour() const = 0;
    // Hands the chunk's items in order to the sink, colourBefore being the colour in force before it.
    virtual void Items(int chunk, int colourBefore, VoglRunSink& sink) const = 0;
};

// What the kit knows of the current device. The device writes its sizes (init, or when its window
// changes) and its character cell (font); the kit writes the current device position before line and
// text operations and after a fill.
struct VoglDeviceRecord {
    VoglDevice dev;
    int sizeX = 0;   // drawing width in device units
    int sizeY = 0;   // drawing height
    int sizeSX = 0;  // screen width (the same for our devices)
    int sizeSY = 0;
    float hwWidth = 0;   // character width of the current font, device units
    float hwHeight = 0;  // line height of the current font
    int depth = 0;       // colour planes, informational
    double cpVx = 0;     // current device position
    double cpVy = 0;
    bool clipOff = true;  // the kit never clips; kept for devices that ask
    int prefX = 0;        // the last prefsize, a hint the device may use at init
    int prefY = 0;
};

// The record of the current device (the one drawn on now).
VoglDeviceRecord& VoglCurrentDevice();
// The record of the open device of that name nearest the top of the device stack, or nullptr: a
// screen device whose window changes size while a file device is pushed writes its sizes here.
VoglDeviceRecord* VoglOpenDevice(const char* name);
// Makes a device known to vinit and pushdev by its name; a later registration of the same name
// replaces the earlier one. The kit registers "cps" itself.
void VoglRegisterDevice(const VoglDevice& device);
// The current scrmask box (inclusive device units); false when none is set.
bool VoglScreenMask(int* left, int* right, int* bottom, int* top);
// The file named by the last voutput (empty when none), for a file device's init.
const char* VoglOutputName();
