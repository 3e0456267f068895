#pragma once
// CDrawContext: the device context that the drawing code of the three programs draws into, over a
// QPainter. It keeps the original's model: a pen, a brush, a font, a text colour, a background mode
// and colour, a raster operation and a current position are selected into the context and stay until
// changed, every Select returns what was selected before so that the caller can put it back, and the
// drawing calls take client pixels (y down) as ints.
//
// Pixel conventions follow the original so that pictures come out the same:
// - a pen of width 0 or 1 is one pixel wide whatever the mapping; lines leave out their last pixel,
//   so a closed outline drawn with R2_NOT inverts each corner once;
// - Rectangle and Ellipse (left, top, right, bottom) cover left..right-1 and top..bottom-1;
// - a polygon is filled with the brush and outlined with the pen.
// Raster operations other than a plain copy need an image underneath (a window surface, a memory
// image); on other devices (a printer) they draw as a plain copy.
//
// CDrawWindow is a window as the drawing kit sees it: its client rectangle, the rectangles of its
// child controls, and a context for drawing outside a paint call. The widget-side implementation is
// CWindowSurface (WindowSurface.h).
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRegion>
#include <QSize>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/DrawTypes.h"

struct DrawPen {
    int style = PS_SOLID;
    int width = 0;
    COLORREF color = RGB(0, 0, 0);
    bool operator==(const DrawPen&) const = default;
};

struct DrawBrush {
    int kind = BS_SOLID;
    COLORREF color = RGB(255, 255, 255);
    int hatch = HS_HORIZONTAL;
    static DrawBrush Solid(COLORREF c) { return {BS_SOLID, c, HS_HORIZONTAL}; }
    static DrawBrush Null() { return {BS_NULL, RGB(0, 0, 0), HS_HORIZONTAL}; }
    static DrawBrush Hatched(int hatch, COLORREF c) { return {BS_HATCHED, c, hatch}; }
    bool operator==(const DrawBrush&) const = default;
};

// The fourteen fields of a font description, in the order the settings store them. Height below 0
// is the character height in pixels, above 0 the cell height (character plus internal leading), 0 a
// default size; width 0 keeps the face's own proportions; weight 0 is normal (400).
struct FontDescription {
    std::string faceName;
    int height = 0;
    int width = 0;
    int escapement = 0;
    int orientation = 0;
    int weight = 0;
    int italic = 0;
    int underline = 0;
    int strikeOut = 0;
    int charSet = 0;
    int outPrecision = 0;
    int clipPrecision = 0;
    int quality = 0;
    int pitchAndFamily = 0;

    bool operator==(const FontDescription&) const = default;
};
QFont MakeFont(const FontDescription& description);
// The description of a font: face, height as a character height (negative), weight, italic,
// underline and strike-out; the other fields 0.
FontDescription DescribeFont(const QFont& font);

QColor ToQColor(COLORREF color);
COLORREF FromQColor(const QColor& color);
// (left, top, right, bottom) with exclusive right and bottom <-> QRect(x, y, width, height).
QRect ToQRect(const PixelRect& rect);
PixelRect FromQRect(const QRect& rect);

// One drawing call as a test or a print preview sees it (see CDrawContext::SetRecorder).
// Every member after the kind has its own initialiser, so that a record names only what it carries.
struct DrawRecord {
    enum Kind { Line, Polyline, Polygon, Rectangle, Ellipse, Text, Fill, Blit };
    Kind kind;
    std::vector<QPoint> points{};  // end points, vertices, or the top-left corner of a blit
    PixelRect rect{};              // Rectangle, Ellipse, Fill, Blit destination, DrawText box
    std::string text{};
    unsigned format = 0;  // DrawText format or TextOut alignment
    DrawPen pen{};
    DrawBrush brush{};
    int rop = R2_COPYPEN;
    // Blit: the image drawn from (shared, not copied) and the size of the part drawn, which the
    // destination rect may stretch or shrink.
    QImage source{};
    QSize sourceSize{};
};

class CDrawContext {
public:
    // Paints into the image; the image must outlive the context.
    explicit CDrawContext(QImage& image);
    // Draws with a painter that is already active (a paint event, a printer); the painter's own state
    // comes back when the context ends.
    explicit CDrawContext(QPainter& painter);
    ~CDrawContext();
    CDrawContext(const CDrawContext&) = delete;
    CDrawContext& operator=(const CDrawContext&) = delete;

    // False when there is nothing to draw on (a null image); every drawing call then returns false.
    bool IsValid() const;
    // Runs when the context ends (a window surface shows what was drawn).
    void SetReleaseAction(std::function<void()> action) { m_release = std::move(action); }
    // Appends every drawing call to log (nullptr stops); the log must outlive the recording.
    void SetRecorder(std::vector<DrawRecord>* log) { m_recorder = log; }
    // The painter itself; whoever draws with it directly may change its state, so the next call of
    // this context sets its own up again.
    QPainter& Painter() {
        m_painterPrepared = Prepared::Nothing;
        return *m_painter;
    }

    // --- Selected objects and attributes (each returns the previous value) -------------------------
    DrawPen SelectPen(const DrawPen& pen);
    DrawBrush SelectBrush(const DrawBrush& brush);
    QFont SelectFont(const QFont& font);
    const DrawPen& GetPen() const { return m_pen; }
    const DrawBrush& GetBrush() const { return m_brush; }
    COLORREF SetTextColor(COLORREF color);
    COLORREF SetBkColor(COLORREF color);
    int SetBkMode(int mode);  // TRANSPARENT or OPAQUE; other values keep the mode
    int GetBkMode() const { return m_bkMode; }
    int SetROP2(int rop);
    int GetROP2() const { return m_rop; }
    unsigned SetTextAlign(unsigned align);

    // --- Mapping and clipping ----------------------------------------------------------------------
    // The isotropic mapping of printing: logical units scaled by one factor on both axes so that the
    // window extent fits the viewport extent; origins at (0, 0). Extents without area reset it.
    void SetIsotropicMapping(int windowWidth, int windowHeight, int viewportWidth, int viewportHeight);
    void ResetMapping();
    void SelectClipRect(const PixelRect& rect);
    void IntersectClipRect(const PixelRect& rect);
    void SelectClipRegion(const QRegion& region);
    // The clipping now (none: on is false), to be put back with SetClip after a narrower one.
    struct ClipState {
        bool on = false;
        QRegion region;
    };
    ClipState GetClip() const;
    void SetClip(const ClipState& clip);
    void IntersectClipRegion(const QRegion& region);
    void RemoveClip();

    // --- Lines and shapes --------------------------------------------------------------------------
    QPoint MoveTo(int x, int y);  // returns the previous position
    QPoint GetCurrentPosition() const { return m_current; }
    bool LineTo(int x, int y);
    bool Polyline(const QPoint* points, int count);
    bool Polygon(const QPoint* points, int count);
    bool Rectangle(int left, int top, int right, int bottom);
    bool Ellipse(int left, int top, int right, int bottom);
    // Fills without outline and without the raster operation, as the original's FillRect.
    bool FillRect(const PixelRect& rect, const DrawBrush& brush);
    bool FillSolidRect(const PixelRect& rect, COLORREF color);
    bool FillRegion(const QRegion& region, const DrawBrush& brush);

    // --- Text (UTF-8) ------------------------------------------------------------------------------
    // At (x, y) by the text alignment; TA_UPDATECP writes at the current position and moves it on.
    bool TextOut(int x, int y, const std::string& text);
    // Into rect by the DT_ format; DT_CALCRECT only measures, setting rect's right and bottom.
    // Returns the height of the text, 0 when nothing could be drawn.
    int DrawText(const std::string& text, PixelRect& rect, unsigned format);
    QSize GetTextExtent(const std::string& text) const;
    // The most laid-out labels (see DrawText) that the contexts of the calling thread keep, over all
    // fonts and device resolutions together: 32,768 unless set. Returns the bound before; a smaller
    // bound drops the least recently drawn labels at once. Tests set a small one.
    static int SetLabelCacheBound(int labels);

    // --- Bitmaps -----------------------------------------------------------------------------------
    // Copies w x h pixels of source from (sx, sy) to (x, y) with a raster operation (SRCCOPY, SRCAND,
    // SRCPAINT, SRCINVERT, NOTSRCCOPY, DSTINVERT, BLACKNESS, WHITENESS). A null source copies
    // nothing and returns false (but DSTINVERT, BLACKNESS and WHITENESS need none).
    bool BitBlt(int x, int y, int w, int h, const QImage& source, int sx, int sy, std::uint32_t rop);
    // Stretches (sx, sy, sw, sh) of source onto (x, y, w, h).
    bool StretchBlt(int x, int y, int w, int h, const QImage& source, int sx, int sy, int sw, int sh,
                    std::uint32_t rop);

private:
    void Init();
    void Record(DrawRecord record);
    // Sets the painter up for a pen-and-brush primitive; false when the raster operation draws nothing.
    bool PreparePenAndBrush(bool withBrush);
    QPen MakePen() const;
    QBrush MakeBrush(const DrawBrush& brush) const;
    void PrepareText();
    // The label cache of the selected font on this context's device (see DrawText), in the thread's
    // store of laid-out labels.
    struct LabelCache;
    struct LabelStore;
    LabelCache& Labels();
    // Draws a label laid out once; its height, or -1 when the label is not kept (this repaint alone
    // needs more labels than the store holds) and the caller draws it the painter's way.
    int DrawLabel(const QString& s, const PixelRect& rect, int flags, const std::string& text,
                  unsigned format);
    // The repaint this context draws in: the one of the context that already draws with the same
    // painter (a window's context borrowed during its paint), else a new one.
    void JoinRepaint();

    std::unique_ptr<QPainter> m_ownPainter;
    QPainter* m_painter;
    bool m_borrowed = false;
    QTransform m_baseTransform;
    std::function<void()> m_release;
    std::vector<DrawRecord>* m_recorder = nullptr;

    DrawPen m_pen;
    DrawBrush m_brush;
    QFont m_font;
    COLORREF m_textColor = RGB(0, 0, 0);
    COLORREF m_bkColor = RGB(255, 255, 255);
    int m_bkMode = OPAQUE;
    int m_rop = R2_COPYPEN;
    int m_fillMode = ALTERNATE;
    unsigned m_textAlign = TA_LEFT | TA_TOP;
    QPoint m_current;

    // What the painter was last set up with: a run of primitives (or texts) of one style sets the
    // painter up once. Whatever else sets the painter up clears m_painterPrepared, and the painter's
    // own pen and brush are compared as well, in case another context drew with it meanwhile.
    enum class Prepared { Nothing, Shapes, Text };
    Prepared m_painterPrepared = Prepared::Nothing;
    bool m_preparedWithBrush = false;
    DrawPen m_preparedPen;
    DrawBrush m_preparedBrush;
    int m_preparedRop = R2_COPYPEN;
    int m_preparedBkMode = OPAQUE;
    COLORREF m_preparedBkColor = RGB(255, 255, 255);
    COLORREF m_preparedTextColor = RGB(0, 0, 0);
    QPen m_preparedQPen;
    QBrush m_preparedQBrush;
    bool PreparedStillHolds() const;
    LabelCache* m_labels = nullptr;   // for m_font; null until a label is drawn after a font change
    std::uint64_t m_labelsDrops = 0;  // the store's count of dropped caches when m_labels was found
    LabelStore* m_labelStore = nullptr;
    std::uint64_t m_repaint = 0;
    bool m_repaintStarted = false;  // this context started m_repaint and ends it
};

class CDrawWindow {
public:
    virtual ~CDrawWindow() = default;
    // The client rectangle, (0, 0, width, height).
    virtual PixelRect GetClientRect() const = 0;
    // The client rectangle of child control id in this window's client coordinates; false when the
    // window has no such control.
    virtual bool GetControlRect(int id, PixelRect& rect) const {
        (void)id;
        (void)rect;
        return false;
    }
    // A context over the client area for drawing outside a paint call; what it draws shows at the
    // next paint. Null when the window cannot be drawn into.
    virtual std::unique_ptr<CDrawContext> GetDC() = 0;
};

namespace platform {

// The default beep (the original's message beep with type 0, or the icon types of message boxes).
void MessageBeep(unsigned type = 0);
// Replaces what MessageBeep does (tests count beeps); returns the previous hook. An empty hook
// restores the system beep.
using BeepHook = std::function<void(unsigned type)>;
BeepHook SetBeepHook(BeepHook hook);

}  // namespace platform
