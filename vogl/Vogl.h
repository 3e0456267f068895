#pragma once
// The drawing kit of PostQuorl: a small IRIS-GL-style library of plain calls over a current output
// device (VoglDevice.h). It keeps the state the calls need (device stack, matrix, viewport,
// attributes, display objects, input queue) and does all transformation; devices only draw. It has
// no Qt and no 3-D: only the calls below exist.
//
// Rules the callers rely on:
// - Devices: vinit chooses a device by name; winopen runs its init (a zero result is the error
//   "vogl: error while setting up device\n") and returns a window id (1). prefsize is a hint only.
//   voutput names the file of the next pushdev("cps"); popdev finishes that file, returns to the
//   previous device and its viewport, and returns 1 when the whole file was written, else 0. gexit
//   runs the exit of every open device (finishing an open PostScript file). vflush runs the sync.
// - Coordinates: ortho with six values replaces the current matrix (z is ignored; a window of no
//   extent in x or y is an error and leaves the matrix as it was); pushmatrix/popmatrix save and
//   restore it. The viewport is left, right, bottom, top in device units, origin at the bottom left,
//   INCLUSIVE: the whole device is 0 to sizeX - 1 by 0 to sizeY - 1, and ortho(0, 1, 0, 1, ...) over it
//   brings (0, 0) to device (0, 0) and (1, 1) to (sizeX - 1, sizeY - 1). reshapeviewport takes the
//   whole device again (after its size changed). pushviewport/popviewport save and restore it.
//   pushattributes/popattributes save colour, polygon mode, font and text position.
// - The kit never clips: everything reaches the device as doubles, which the device clamps. scrmask
//   asks the devices to show nothing beyond a box of device units (inclusive, as a viewport): the
//   PostScript device clips there; a device whose drawing is no larger than the box may leave it to
//   its own edge. viewport and reshapeviewport drop the mask; pushviewport/popviewport save and
//   restore it with the viewport.
// - Colour: one colour map per device (mapcolor while "cps" is pushed never changes the screen's).
// - Drawing: bgnline/v2f/endline an open polyline; bgnpolygon/endpolygon a polygon of any number of
//   vertices filled with the current colour (non-zero winding, no outline) while polymode is PYM_FILL
//   (the default), else its outline; rectf always filled. move2 sets the point of hcharstr, cmov2 the
//   point of charstr; both texts have their top-left corner at the point and are drawn in the device
//   font; charstr moves its point on by the text's width. font(0) is the device's small font, font(1)
//   its large font. getheight and strwidth are in device units. The vector-text calls hfont,
//   htextsize, hleftjustify, hrightjustify, hcentertext and hfixedwidth have no effect.
// - Display objects: genobj gives 0, 1, 2 ... and never an id given before. makeobj/closeobj record
//   (nothing is drawn while recording); callobj replays in recorded order, with the recorded colours,
//   under the matrix and viewport in force at replay time; delobj empties an object, whose id stays
//   usable for the next makeobj. callobj and delobj of an id never defined do nothing. Colour, polygon
//   mode, font, clear, lines, polygons, rectangles, both text points, both texts and callobj are
//   recorded; everything else acts at once even while recording. getopenobj gives the id of the
//   object being recorded, -1 when none.
// - Buffers: frontbuffer, backbuffer and swapbuffers reach the device's entries; a negative result of
//   the back-buffer or swap entry is the error "vogl: device doesn't support double buffering\n".
// - Input queue: qdevice/unqdevice choose the devices reported; qreset empties the queue (queued devices
//   stay queued); qtest polls the device's key check (which pumps the program's messages) and its
//   locator and gives the device code of the first waiting event, 0 when none; qread waits, polling,
//   for an event and gives its device code and value. Codes: REDRAW 261; a character 1-255 (letters
//   folded to upper case; ESC 27) with value 1, or KEYBD 257 with the character as value when KEYBD is
//   queued; LEFTMOUSE 260, RIGHTMOUSE 259, MIDDLEMOUSE 258 with value 1 on press and 0 on release. A
//   key held down is reported at every poll. getvaluator(1) and (2) give the pointer's x and y in
//   device units (y up) through the locator.
// - Errors: every error goes through one hook with the kit's own text, and the call that failed
//   returns without its effect (ortho leaves the matrix as it was, a pop of an empty stack changes
//   nothing, a device that cannot start is not opened). The kit never ends the process: the program
//   shows the text and goes on.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using Screencoord = short;
using Coord = float;

// Input device codes
constexpr int KEYBD = 257;
constexpr int MIDDLEMOUSE = 258;
constexpr int RIGHTMOUSE = 259;
constexpr int LEFTMOUSE = 260;
constexpr int REDRAW = 261;
constexpr int ESCKEY = 27;
// Valuators
constexpr int CURSORX = 1;
constexpr int CURSORY = 2;
// Polygon modes
constexpr int PYM_FILL = 1;
constexpr int PYM_POINT = 2;
constexpr int PYM_LINE = 3;
constexpr int PYM_HOLLOW = 4;

// --- Errors -------------------------------------------------------------------------------------
using VoglErrorHook = std::function<void(const char* text)>;
// Installs the hook (an empty one restores the default, which writes the text to stderr); returns the
// previous hook.
VoglErrorHook VoglSetErrorHook(VoglErrorHook hook);

// --- Devices ------------------------------------------------------------------------------------
void vinit(const char* device);
void prefsize(int width, int height);
int winopen(const char* title);
void gexit();
void voutput(const char* path);
void pushdev(const char* device);
int popdev();
void vflush();

// --- Coordinates --------------------------------------------------------------------------------
void ortho(Coord left, Coord right, Coord bottom, Coord top, Coord near, Coord far);
void pushmatrix();
void popmatrix();
void viewport(Screencoord left, Screencoord right, Screencoord bottom, Screencoord top);
void getviewport(Screencoord* left, Screencoord* right, Screencoord* bottom, Screencoord* top);
void reshapeviewport();
void scrmask(Screencoord left, Screencoord right, Screencoord bottom, Screencoord top);
void pushviewport();
void popviewport();
void pushattributes();
void popattributes();
long getvaluator(int device);

// --- Colour -------------------------------------------------------------------------------------
void mapcolor(int index, short red, short green, short blue);
void color(int index);

// --- Drawing ------------------------------------------------------------------------------------
void clear();
void bgnline();
void endline();
void bgnpolygon();
void endpolygon();
void v2f(const float vertex[2]);
void rectf(Coord x1, Coord y1, Coord x2, Coord y2);
void polymode(int mode);
void move2(Coord x, Coord y);
void cmov2(Coord x, Coord y);
void charstr(const char* text);
void font(int index);
long getheight();
long strwidth(const char* text);

// --- Vector text, drawn with the device font ---------------------------------------------------
void hfont(const char* name);
void htextsize(float width, float height);
void hleftjustify(int flag);
void hrightjustify(int flag);
void hcentertext(int flag);
void hfixedwidth(int flag);
void hcharstr(const char* text);

// --- Display objects ----------------------------------------------------------------------------
int genobj();
void makeobj(int id);
void closeobj();
void callobj(int id);
void delobj(int id);
int getopenobj();

// --- Buffers ------------------------------------------------------------------------------------
void frontbuffer(int on);
void backbuffer(int on);
void swapbuffers();

// --- Input queue --------------------------------------------------------------------------------
void qdevice(int device);
void unqdevice(int device);
void qreset();
long qtest();
long qread(short* value);

// --- Recording away from the kit ---------------------------------------------------------------
// What the calls color, bgnline/v2f/endline and bgnpolygon/v2f/endpolygon would record, written into
// a stream of its own: streams filled on several threads at once (the kit's calls are for one thread)
// and appended in order to the open object give the object those calls would have given.
struct VoglChunk {
    std::uint32_t begin = 0, end = 0;  // words of the object
    std::uint32_t items = 0;           // lines and polygons
    float box[4] = {0, 0, 0, 0};       // x low, y low, x high, y high of their vertices (world)
    float last[2] = {0, 0};            // the last vertex
    int colourOut = -1;                // the last colour set in the chunk, -1 none
    std::uint32_t lines = 0;           // line strips of two vertices or more
    float longestSegment = 0;          // their longest segment's extent along x or y
};

class VoglStream {
public:
    void Color(int index);
    // A line strip or a filled polygon of n (x, y) vertices; nothing for n = 0.
    void Line(int n, const float* xy);
    void Polygon(int n, const float* xy);
    // The first recorded operation's colour when it is a colour change, else -1; the last colour set,
    // -1 when none.
    int LeadingColour() const;
    int LastColour() const { return m_lastColour; }
    bool Empty() const { return m_words.empty(); }
    // Room for that many words (a polygon of n vertices takes 1 + 2n, a colour change 2).
    void Reserve(std::size_t words) { m_words.reserve(words); }

private:
    void Primitive(std::uint32_t op, int n, const float* xy);
    void RunOp();
    friend void VoglAppendStream(VoglStream& stream, bool dropLeadingColour);
    std::vector<std::uint32_t> m_words;
    std::vector<VoglChunk> m_chunks;
    int m_lastColour = -1;
};

// Appends the stream to the object being recorded (drawn at once when none is), leaving out its
// leading colour change when asked (it repeats the colour in force); the stream is emptied.
void VoglAppendStream(VoglStream& stream, bool dropLeadingColour = false);

// What a display object holds, item by item in recorded order (tests read plots through it): the
// colour set, each line strip or polygon with its vertices (x, y pairs) and the colour in force, and
// each character string with the character position in force. Calls of other objects are listed
// as such (kind Call, colour = the id), not followed.
struct VoglObjectItem {
    enum Kind { Colour, Line, Polygon, Rect, Text, Call } kind;
    int colour = 0;
    std::vector<float> points;  // Line, Polygon: the vertices; Rect: x1, y1, x2, y2; Text: the position
    std::string text;
};
std::vector<VoglObjectItem> VoglObjectItems(int id);

// What a display object holds, for a device that draws it once elsewhere and shows it again: its
// revision (never the same for two contents of any object in the process: it changes whenever the
// object is recorded anew, emptied or added to; 0 for an id never defined), whether it holds only
// colour changes, lines, polygons and the fill polygon mode (so that a replay under the fill mode
// hands all of it to the device's run entry), the world box of its vertices, the longest extent
// along x or y of one of its line segments, and the last colour it sets (-1 none).
struct VoglObjectSummary {
    std::uint64_t revision = 0;
    bool runsOnly = false;
    bool hasVertices = false;
    float box[4] = {0, 0, 0, 0};  // x low, y low, x high, y high
    bool hasLines = false;
    double longestSegment = 0;
    int lastColour = -1;
};
// Kept with the object until its revision changes.
VoglObjectSummary VoglSummarizeObject(int id);

// The state a replay starts from: the colour and polygon mode in force and the mapping of world
// points onto the current device (device = a * world + b).
struct VoglReplayState {
    int colour = 0;
    int polyMode = PYM_FILL;
    double ax = 1, bx = 0, ay = 1, by = 0;
};
VoglReplayState VoglCurrentReplayState();

// For tests: ends every device without running its exit and forgets all kit state (objects, queue,
// stacks, the chosen device, the output name); registered devices and the error hook stay.
void VoglResetForTests();
