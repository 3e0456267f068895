#include "vogl/PostScriptDevice.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/DrawTypes.h"

namespace {

constexpr int kWidth = 2350;
constexpr int kHeight = 1880;
constexpr int kSmallCell = 52;
constexpr int kLargeCell = 68;
// Courier's em is its cell height / 1.133 (ascent 0.833 em, descent 0.3 em); its advance is 0.6 em.
constexpr double kEmPerCell = 1.0 / 1.133;
constexpr double kAscentPerEm = 0.833;
constexpr double kAdvancePerEm = 0.6;
// A long polyline is stroked in pieces, within the path limits of older printers.
constexpr int kMaxPathSegments = 1000;

struct PostScriptState {
    std::string body;  // the page's drawing, after the set-up and before the trailer
    unsigned char map[256][3] = {};
    int colour = 0;
    bool colourWritten = false;
    int cell = kLargeCell;
    bool fontWritten = false;
    int lineWidth = 3;
    bool lineWidthWritten = true;  // the set-up writes the default width
    bool pathOpen = false;
    int pathSegments = 0;
    int endX = 0, endY = 0;
    // The mask box the page is clipped to now (left, bottom, right, top), inside a gsave.
    bool clipped = false;
    int clip[4] = {};
    // An image of the page's dots is in the body: it needs a level 3 interpreter (masked images).
    bool imageWritten = false;
};

PostScriptState ps;

void Number(std::string& out, double value, int decimals) {
    char buffer[32];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    out.append(buffer, result.ptr);
}

void Int(std::string& out, int value) {
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void Point(int x, int y, const char* op) {
    Int(ps.body, x);
    ps.body += ' ';
    Int(ps.body, y);
    ps.body += ' ';
    ps.body += op;
    ps.body += '\n';
}

void Stroke() {
    if (ps.pathOpen) {
        ps.body += "s\n";
        ps.pathOpen = false;
    }
}

void WriteColour() {
    if (ps.colourWritten) {
        return;
    }
    for (int k = 0; k < 3; ++k) {
        Number(ps.body, ps.map[ps.colour][k] / 255.0, 3);
        ps.body += ' ';
    }
    ps.body += "c\n";
    ps.colourWritten = true;
}

void WriteState() {
    WriteColour();
    if (!ps.lineWidthWritten) {
        Int(ps.body, ps.lineWidth);
        ps.body += " setlinewidth\n";
        ps.lineWidthWritten = true;
    }
}

// A scene may reach beyond its viewport (arrows scaled up, a zoomed model) while the page holds more
// than that viewport; what the scene masks (scrmask) must not show beyond the mask, as on the screen
// nothing shows beyond the bitmap. The clip is written only once something does reach beyond, so
// that a drawing that stays inside is written as it always was.
void EndClip() {
    if (!ps.clipped) {
        return;
    }
    Stroke();
    ps.body += "grestore\n";
    ps.clipped = false;
    // grestore brings back the state of the gsave, not the one last written.
    ps.colourWritten = false;
    ps.fontWritten = false;
    ps.lineWidthWritten = false;
}

// The box (x low, y low, x high, y high, device units) of what is about to be drawn.
void ClipFor(int xLow, int yLow, int xHigh, int yHigh) {
    int left = 0, right = 0, bottom = 0, top = 0;
    const bool masked = VoglScreenMask(&left, &right, &bottom, &top);
    const int box[4] = {left, bottom, right, top};
    if (ps.clipped && (!masked || !std::equal(box, box + 4, ps.clip))) {
        EndClip();
    }
    if (!masked || ps.clipped || (xLow >= left && yLow >= bottom && xHigh <= right && yHigh <= top)) {
        return;
    }
    Stroke();
    // The box is inclusive: its last column and row are drawn, as pixel k covers k to k + 1.
    ps.body += "gsave newpath ";
    for (const int value : {left, bottom, right - left + 1, top - bottom + 1}) {
        Int(ps.body, value);
        ps.body += ' ';
    }
    ps.body += "rectclip\n";
    ps.clipped = true;
    std::copy(box, box + 4, ps.clip);
}

// UTF-8 to ISO Latin-1, as a PostScript string literal.
void StringLiteral(std::string& out, const char* text) {
    out += '(';
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        unsigned code = *p++;
        if (code >= 0xC0) {
            const int more = code >= 0xF0 ? 3 : code >= 0xE0 ? 2 : 1;
            code &= 0x3F >> more;
            for (int i = 0; i < more && (*p & 0xC0) == 0x80; ++i) {
                code = (code << 6) | (*p++ & 0x3F);
            }
        } else if (code >= 0x80) {
            code = '?';
        }
        if (code > 0xFF) {
            code = '?';
        }
        if (code == '(' || code == ')' || code == '\\') {
            out += '\\';
            out += static_cast<char>(code);
        } else if (code < 32 || code > 126) {
            char octal[5];
            std::snprintf(octal, sizeof octal, "\\%03o", code);
            out += octal;
        } else {
            out += static_cast<char>(code);
        }
    }
    out += ')';
}

void MeasureFont() {
    VoglDeviceRecord& r = VoglCurrentDevice();
    r.hwHeight = static_cast<float>(ps.cell);
    r.hwWidth = static_cast<float>(ps.cell * kEmPerCell * kAdvancePerEm);
}

int Init() {
    ps = PostScriptState{};
    VoglDeviceRecord& r = VoglCurrentDevice();
    r.sizeX = r.sizeSX = kWidth;
    r.sizeY = r.sizeSY = kHeight;
    r.depth = 24;
    MeasureFont();
    return 1;
}

std::string Document() {
    std::string doc =
        "%!PS-Adobe-3.0 EPSF-3.0\n"
        "%%Creator: PostQuorl\n"
        "%%BoundingBox: 18 18 582 470\n"
        "%%HiResBoundingBox: 18 18 582 469.2\n"
        "%%LanguageLevel: ";
    doc += ps.imageWritten ? "3\n" : "2\n";
    doc +=
        "%%Pages: 1\n"
        "%%EndComments\n"
        "%%BeginProlog\n"
        "/QuorlDict 16 dict def\n"
        "QuorlDict begin\n"
        "/m /moveto load def /l /lineto load def /s /stroke load def /c /setrgbcolor load def\n"
        "/f { closepath fill } bind def\n"
        "/ft { /Courier-Latin1 findfont exch scalefont setfont } bind def\n"
        "/Courier findfont dup length dict begin\n"
        "  { 1 index /FID ne { def } { pop pop } ifelse } forall\n"
        "  /Encoding ISOLatin1Encoding def\n"
        "currentdict end /Courier-Latin1 exch definefont pop\n"
        "end\n"
        "%%EndProlog\n"
        "%%Page: 1 1\n"
        "QuorlDict begin\n"
        "gsave\n"
        "18 18 translate 0.24 0.24 scale\n"
        "newpath 0 0 2350 1880 rectclip\n"
        "1 setlinecap 1 setlinejoin 3 setlinewidth\n"
        "0 0 0 c\n";
    doc += ps.body;
    doc +=
        "grestore\n"
        "end\n"
        "showpage\n"
        "%%Trailer\n"
        "%%EOF\n";
    return doc;
}

int Exit() {
    Stroke();
    EndClip();
    const std::string doc = Document();
    ps.body.clear();
    const char* path = VoglOutputName();
    if (!path || !*path) {
        return 0;
    }
    // Through a temporary renamed over the file once all of it reached the disk: a full disk keeps
    // the previous drawing rather than leaving it cut short.
    const bool written = platform::ReplaceFile(
        path, [&doc](std::FILE* file) { return std::fwrite(doc.data(), 1, doc.size(), file) == doc.size(); });
    return written ? 1 : 0;
}

int Clear() {
    // The fill covers everything drawn before it, so that is dropped, and with it the state it set.
    ps.body.clear();
    ps.imageWritten = false;
    ps.pathOpen = false;
    ps.clipped = false;
    ps.colourWritten = false;
    ps.fontWritten = false;
    ps.lineWidthWritten = ps.lineWidth == 3;
    WriteState();
    ps.body += "0 0 2350 1880 rectfill\n";
    return 0;
}

int Color(int index) {
    if (index >= 0 && index <= 255 && index != ps.colour) {
        Stroke();
        ps.colour = index;
        ps.colourWritten = false;
    }
    return 0;
}

int MapColor(int index, int red, int green, int blue) {
    if (index < 0 || index > 255) {
        return -1;
    }
    const int parts[3] = {red, green, blue};
    for (int k = 0; k < 3; ++k) {
        ps.map[index][k] = static_cast<unsigned char>(std::clamp(parts[k], 0, 255));
    }
    if (index == ps.colour) {
        Stroke();
        ps.colourWritten = false;
    }
    return 0;
}

int Draw(double x, double y) {
    const VoglDeviceRecord& r = VoglCurrentDevice();
    const int x0 = ClampToPixel(r.cpVx), y0 = ClampToPixel(r.cpVy);
    const int x1 = ClampToPixel(x), y1 = ClampToPixel(y);
    ClipFor(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1));
    if (!ps.pathOpen || x0 != ps.endX || y0 != ps.endY || ps.pathSegments >= kMaxPathSegments) {
        Stroke();
        WriteState();
        Point(x0, y0, "m");
        ps.pathOpen = true;
        ps.pathSegments = 0;
    }
    Point(x1, y1, "l");
    ++ps.pathSegments;
    ps.endX = x1;
    ps.endY = y1;
    return 0;
}

int Fill(int n, const double* xs, const double* ys) {
    if (n < 3) {
        return 0;
    }
    const auto [xLow, xHigh] = std::minmax_element(xs, xs + n);
    const auto [yLow, yHigh] = std::minmax_element(ys, ys + n);
    ClipFor(ClampToPixel(*xLow), ClampToPixel(*yLow), ClampToPixel(*xHigh), ClampToPixel(*yHigh));
    Stroke();
    WriteState();
    for (int i = 0; i < n; ++i) {
        Point(ClampToPixel(xs[i]), ClampToPixel(ys[i]), i == 0 ? "m" : "l");
    }
    ps.body += "f\n";
    return 0;
}

int String(const char* text) {
    if (!text || !*text) {
        return 0;
    }
    const VoglDeviceRecord& r = VoglCurrentDevice();
    const double width = r.hwWidth * static_cast<double>(std::string_view(text).size());
    ClipFor(ClampToPixel(r.cpVx), ClampToPixel(r.cpVy - ps.cell), ClampToPixel(r.cpVx + width),
            ClampToPixel(r.cpVy));
    Stroke();
    WriteState();
    if (!ps.fontWritten) {
        Number(ps.body, ps.cell * kEmPerCell, 2);
        ps.body += " ft\n";
        ps.fontWritten = true;
    }
    const double baseline = r.cpVy - ps.cell * kEmPerCell * kAscentPerEm;
    Point(ClampToPixel(r.cpVx), ClampToPixel(baseline), "m");
    StringLiteral(ps.body, text);
    ps.body += " show\n";
    return 0;
}

int Character(int code) {
    const char text[2] = {static_cast<char>(code), 0};
    return String(text);
}

int Font(const char* name) {
    if (!name) {
        return 0;
    }
    const std::string n = name;
    const int cell = n == "small" ? kSmallCell : n == "large" ? kLargeCell : ps.cell;
    if (cell != ps.cell) {
        ps.cell = cell;
        ps.fontWritten = false;
    }
    MeasureFont();
    return 1;
}

void SetLineWidth(int width) {
    const int units = std::clamp(width, 1, 100) * 3;
    if (units != ps.lineWidth) {
        Stroke();
        ps.lineWidth = units;
        ps.lineWidthWritten = false;
    }
}

// --- Runs: the page's dots where the polygons are smaller than a dot -------------------------------
//
// A device unit is a dot of a 300 dpi printer (0.24 point). Where a run's filled polygons are smaller
// than a dot on average (a large mesh's iso-areas), no printer can show them one by one, and writing
// them so would make the file grow with the mesh (a 300 x 300 grid's iso-areas were 566 MB); so too
// where a run's polygons and lines would take more room than an image of the dots they reach (a large
// mesh's sides or isolines). They are painted into an image of the page's dots instead, in their
// order, each dot taking the colour of the last polygon that holds its centre (non-zero winding, as
// the fill) or line that passes within half its width of it (round ends, as the page strokes them),
// and written as one masked image (the dots none of them paints show what lies beneath), so the file
// is bounded by the page. Every other run is handed back to the kit, which writes it item by item as
// the fill and draw entries always have, byte for byte.

// How many filled polygons and line strips a run holds, the area the polygons cover (dots, each
// counted once), the colours they take and the bytes they would take written one by one.
class MeasureSink : public VoglRunSink {
public:
    void Item(const VoglRunItem& item) override {
        if (item.line) {
            if (item.n < 2)
                return;
            ++lines;
            Colour(item.colour);
            // "x y m\n", then "x y l\n" for each further point.
            vectorBytes += 12.0 * item.n + 2;
            return;
        }
        if (item.n < 3)
            return;
        ++polygons;
        Colour(item.colour);
        double twice = 0;
        for (int i = 0, j = item.n - 1; i < item.n; j = i++)
            twice += item.xs[j] * item.ys[i] - item.xs[i] * item.ys[j];
        area += std::fabs(twice) / 2;
        // "x y l\n" of at most five digits each, and "f\n".
        vectorBytes += 14.0 * item.n + 2;
    }
    void Colour(int index) {
        if (!coloured[index & 0xFF]) {
            coloured[index & 0xFF] = true;
            ++colours;
        }
    }
    long polygons = 0;
    long lines = 0;
    double area = 0;
    double vectorBytes = 0;
    std::array<bool, 256> coloured{};
    int colours = 0;
};

constexpr std::uint16_t kNoDot = 0xFFFF;

// The page's dots in the box [x0, x1) x [y0, y1), each the colour index of the last polygon painted
// over its centre, kNoDot where none.
class DotImage {
public:
    DotImage(int x0, int y0, int x1, int y1)
        : m_x0(x0),
          m_y0(y0),
          m_width(std::max(x1 - x0, 0)),
          m_height(std::max(y1 - y0, 0)),
          m_dots(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), kNoDot) {}

    bool Empty() const { return !m_painted; }
    void Clear() {
        if (m_painted)
            std::fill(m_dots.begin(), m_dots.end(), kNoDot);
        m_painted = false;
    }

    // Dot (i, j) spans [i, i + 1) x [j, j + 1); it is painted when the polygon holds (i + 0.5, j + 0.5)
    // (a centre on an edge goes to the polygon on its right or above, so that polygons that share
    // the edge paint it once).
    void Fill(int n, const double* xs, const double* ys, int colour) {
        if (n < 3 || m_width == 0 || m_height == 0)
            return;
        const auto [lowY, highY] = std::minmax_element(ys, ys + n);
        const int first = std::max(static_cast<int>(std::ceil(*lowY - 0.5)), m_y0);
        const int last = std::min(static_cast<int>(std::ceil(*highY - 0.5)), m_y0 + m_height);
        for (int j = first; j < last; ++j) {
            const double yc = j + 0.5;
            m_crossings.clear();
            for (int a = n - 1, b = 0; b < n; a = b++) {
                const double ya = ys[a], yb = ys[b];
                if ((ya <= yc && yc < yb) || (yb <= yc && yc < ya))
                    m_crossings.push_back(
                        {xs[a] + (yc - ya) * (xs[b] - xs[a]) / (yb - ya), ya < yb ? 1 : -1});
            }
            std::sort(m_crossings.begin(), m_crossings.end(),
                      [](const Crossing& p, const Crossing& q) { return p.x < q.x; });
            int winding = 0;
            for (std::size_t k = 0; k + 1 < m_crossings.size(); ++k) {
                winding += m_crossings[k].direction;
                if (winding != 0)
                    Span(j, m_crossings[k].x, m_crossings[k + 1].x, colour);
            }
        }
    }

    // A line strip stroked `radius` wide on each side with round ends and joins, as the page strokes
    // it: each dot whose centre lies within radius of one of its segments takes the colour.
    void Stroke(int n, const double* xs, const double* ys, int colour, double radius) {
        for (int k = 1; k < n; ++k) Segment(xs[k - 1], ys[k - 1], xs[k], ys[k], colour, radius);
    }

    // Writes the image into the body: the colours used as an indexed palette, one more index for the
    // dots no polygon painted (masked out), the rows top first, run-length coded in ASCII85.
    // False (nothing written) when every index of the palette is taken.
    bool Write(std::string& out) const;

private:
    struct Crossing {
        double x;
        int direction;
    };
    // Row by row, the stretch of the row's centre line inside the segment's capsule (the points within
    // radius of it): convex, so it runs from the least to the greatest of the places where the line
    // meets the two end circles and the two sides.
    void Segment(double ax, double ay, double bx, double by, int colour, double r) {
        const double dx = bx - ax, dy = by - ay, length = std::hypot(dx, dy);
        const double nx = length > 0 ? -dy / length : 0, ny = length > 0 ? dx / length : 0;
        const int first = std::max(static_cast<int>(std::ceil(std::min(ay, by) - r - 0.5)), m_y0);
        const int last =
            std::min(static_cast<int>(std::floor(std::max(ay, by) + r - 0.5)), m_y0 + m_height - 1);
        for (int j = first; j <= last; ++j) {
            const double yc = j + 0.5;
            double low = 1e300, high = -1e300;
            const auto take = [&](double x) {
                low = std::min(low, x);
                high = std::max(high, x);
            };
            for (const auto& [cx, cy] : {std::pair{ax, ay}, std::pair{bx, by}}) {
                const double h = r * r - (yc - cy) * (yc - cy);
                if (h >= 0) {
                    take(cx - std::sqrt(h));
                    take(cx + std::sqrt(h));
                }
            }
            if (length > 0) {
                for (const double side : {-r, r}) {
                    const double sx = ax + side * nx, sy = ay + side * ny;
                    if (dy != 0) {
                        const double t = (yc - sy) / dy;
                        if (t >= 0 && t <= 1)
                            take(sx + t * dx);
                    } else if (std::fabs(yc - sy) <= 1e-12) {
                        take(sx);
                        take(sx + dx);
                    }
                }
                // A row through the inside between the sides of a horizontal segment.
                if (dy == 0 && std::fabs(yc - ay) <= r) {
                    take(ax);
                    take(bx);
                }
            }
            if (low > high)
                continue;
            const int i0 = std::max(static_cast<int>(std::ceil(low - 0.5)), m_x0);
            const int i1 = std::min(static_cast<int>(std::floor(high - 0.5)), m_x0 + m_width - 1);
            if (i0 > i1)
                continue;
            std::uint16_t* row =
                m_dots.data() + static_cast<std::size_t>(j - m_y0) * static_cast<std::size_t>(m_width);
            std::fill(row + (i0 - m_x0), row + (i1 - m_x0) + 1, static_cast<std::uint16_t>(colour & 0xFF));
            m_painted = true;
        }
    }
    void Span(int j, double from, double to, int colour) {
        const int i0 = std::max(static_cast<int>(std::ceil(from - 0.5)), m_x0);
        const int i1 = std::min(static_cast<int>(std::ceil(to - 0.5)), m_x0 + m_width);
        if (i0 >= i1)
            return;
        std::uint16_t* row =
            m_dots.data() + static_cast<std::size_t>(j - m_y0) * static_cast<std::size_t>(m_width);
        std::fill(row + (i0 - m_x0), row + (i1 - m_x0), static_cast<std::uint16_t>(colour & 0xFF));
        m_painted = true;
    }

    int m_x0, m_y0, m_width, m_height;
    std::vector<std::uint16_t> m_dots;
    std::vector<Crossing> m_crossings;
    bool m_painted = false;
};

// ASCII85 of a byte stream, in lines of at most 75 characters, closed with "~>".
class Ascii85 {
public:
    explicit Ascii85(std::string& out) : m_out(out) {}
    void Put(unsigned char byte) {
        m_tuple = (m_tuple << 8) | byte;
        if (++m_count == 4) {
            Emit(4);
            m_tuple = 0;
            m_count = 0;
        }
    }
    void Finish() {
        if (m_count > 0) {
            const int count = m_count;
            m_tuple <<= 8 * (4 - count);
            Emit(count);
        }
        m_out += "~>\n";
    }

private:
    void Emit(int bytes) {
        if (bytes == 4 && m_tuple == 0) {
            Char('z');
            return;
        }
        char digits[5];
        std::uint32_t value = m_tuple;
        for (int k = 4; k >= 0; --k) {
            digits[k] = static_cast<char>('!' + value % 85);
            value /= 85;
        }
        for (int k = 0; k <= bytes; ++k) Char(digits[k]);
    }
    void Char(char c) {
        m_out += c;
        if (++m_column == 75) {
            m_out += '\n';
            m_column = 0;
        }
    }
    std::string& m_out;
    std::uint32_t m_tuple = 0;
    int m_count = 0;
    int m_column = 0;
};

// The RunLengthDecode coding: a length byte 0-127 then that many plus one literal bytes, or 129-255
// then one byte repeated 257 minus it times; 128 ends the data.
class RunLength {
public:
    explicit RunLength(Ascii85& out) : m_out(out) {}
    void Put(unsigned char byte) {
        if (m_repeat > 0 && byte == m_last && m_repeat < 128) {
            ++m_repeat;
            return;
        }
        if (m_repeat >= 2) {
            FlushRepeat();
        } else if (m_repeat == 1) {
            Literal(m_last);
        }
        m_last = byte;
        m_repeat = 1;
    }
    void Finish() {
        if (m_repeat >= 2)
            FlushRepeat();
        else if (m_repeat == 1)
            Literal(m_last);
        FlushLiterals();
        m_out.Put(128);
    }

private:
    void FlushRepeat() {
        FlushLiterals();
        m_out.Put(static_cast<unsigned char>(257 - m_repeat));
        m_out.Put(m_last);
        m_repeat = 0;
    }
    void Literal(unsigned char byte) {
        m_literals[m_literalCount++] = byte;
        if (m_literalCount == 128)
            FlushLiterals();
    }
    void FlushLiterals() {
        if (m_literalCount == 0)
            return;
        m_out.Put(static_cast<unsigned char>(m_literalCount - 1));
        for (int k = 0; k < m_literalCount; ++k) m_out.Put(m_literals[k]);
        m_literalCount = 0;
    }
    Ascii85& m_out;
    unsigned char m_last = 0;
    int m_repeat = 0;
    unsigned char m_literals[128] = {};
    int m_literalCount = 0;
};

bool DotImage::Write(std::string& out) const {
    std::array<int, 256> slot;
    slot.fill(-1);
    int used = 0;
    for (const std::uint16_t dot : m_dots)
        if (dot != kNoDot && slot[dot] < 0)
            slot[dot] = used++;
    if (used > 255)
        return false;
    const int masked = used;
    out += "gsave\n";
    Int(out, m_x0);
    out += ' ';
    Int(out, m_y0);
    out += " translate ";
    Int(out, m_width);
    out += ' ';
    Int(out, m_height);
    out += " scale\n[/Indexed /DeviceRGB ";
    Int(out, masked);
    out += " <";
    std::array<int, 256> colourOf{};
    for (int index = 0; index < 256; ++index)
        if (slot[index] >= 0)
            colourOf[slot[index]] = index;
    static const char hex[] = "0123456789abcdef";
    for (int k = 0; k <= masked; ++k) {
        for (int part = 0; part < 3; ++part) {
            const unsigned char value = k < masked ? ps.map[colourOf[k]][part] : 0;
            out += hex[value >> 4];
            out += hex[value & 15];
        }
    }
    out += ">] setcolorspace\n<< /ImageType 4 /Width ";
    Int(out, m_width);
    out += " /Height ";
    Int(out, m_height);
    out += " /BitsPerComponent 8 /Decode [0 255] /ImageMatrix [";
    Int(out, m_width);
    out += " 0 0 -";
    Int(out, m_height);
    out += " 0 ";
    Int(out, m_height);
    out += "] /MaskColor [";
    Int(out, masked);
    out += "]\n   /DataSource currentfile /ASCII85Decode filter /RunLengthDecode filter >> image\n";
    Ascii85 text(out);
    RunLength coded(text);
    for (int j = m_height - 1; j >= 0; --j) {
        const std::uint16_t* row =
            m_dots.data() + static_cast<std::size_t>(j) * static_cast<std::size_t>(m_width);
        for (int i = 0; i < m_width; ++i)
            coded.Put(static_cast<unsigned char>(row[i] == kNoDot ? masked : slot[row[i]]));
    }
    coded.Finish();
    text.Finish();
    out += "grestore\n";
    return true;
}

// The dots a run reaches on the page: its chunks' box, within the page and the mask.
bool RunDots(const VoglRun& run, double margin, int box[4]) {
    double low[2] = {1e300, 1e300}, high[2] = {-1e300, -1e300};
    bool any = false;
    for (int c = 0; c < run.ChunkCount(); ++c) {
        double b[4];
        if (!run.ChunkBox(c, b))
            continue;
        any = true;
        low[0] = std::min(low[0], b[0]);
        low[1] = std::min(low[1], b[1]);
        high[0] = std::max(high[0], b[2]);
        high[1] = std::max(high[1], b[3]);
    }
    if (!any)
        return false;
    int left = 0, right = kWidth - 1, bottom = 0, top = kHeight - 1;
    int maskLeft = 0, maskRight = 0, maskBottom = 0, maskTop = 0;
    if (VoglScreenMask(&maskLeft, &maskRight, &maskBottom, &maskTop)) {
        left = std::max(left, maskLeft);
        right = std::min(right, maskRight);
        bottom = std::max(bottom, maskBottom);
        top = std::min(top, maskTop);
    }
    box[0] = std::max(left, ClampToPixel(std::floor(low[0] - margin)));
    box[1] = std::max(bottom, ClampToPixel(std::floor(low[1] - margin)));
    box[2] = std::min(right + 1, ClampToPixel(std::ceil(high[0] + margin)) + 1);
    box[3] = std::min(top + 1, ClampToPixel(std::ceil(high[1] + margin)) + 1);
    return box[0] < box[2] && box[1] < box[3];
}

class DotSink : public VoglRunSink {
public:
    DotSink(DotImage& dots, const int box[4]) : m_dots(dots), m_box{box[0], box[1], box[2], box[3]} {}
    void Item(const VoglRunItem& item) override {
        if (item.line)
            m_dots.Stroke(item.n, item.xs, item.ys, item.colour, ps.lineWidth / 2.0);
        else
            m_dots.Fill(item.n, item.xs, item.ys, item.colour);
    }
    void Flush() {
        if (m_dots.Empty())
            return;
        ClipFor(m_box[0], m_box[1], m_box[2] - 1, m_box[3] - 1);
        Stroke();
        if (m_dots.Write(ps.body))
            ps.imageWritten = true;
        m_dots.Clear();
    }

private:
    DotImage& m_dots;
    int m_box[4];
};

int DrawRun(const VoglRun& run) {
    MeasureSink measure;
    int colour = run.StartColour();
    for (int c = 0; c < run.ChunkCount(); ++c) {
        run.Items(c, colour, measure);
        colour = run.ColourAfter(c, colour);
    }
    int box[4];
    // Polygons of a dot or more and lines that take less room than the image would: the kit's
    // item-by-item road, which writes them as it always has. So too a run of all 256 colours, which
    // would leave the image no index for the dots it does not paint.
    if ((measure.polygons == 0 && measure.lines == 0) || measure.colours > 255 ||
        !RunDots(run, measure.lines > 0 ? ps.lineWidth / 2.0 : 0.0, box))
        return -1;
    const double dots = double(box[2] - box[0]) * double(box[3] - box[1]);
    // The image's most: a byte a dot, 1/128 more for the run-length coding, 5/4 of that in ASCII85.
    const double imageBytes = dots * (129.0 / 128.0) * 1.25;
    const bool smallerThanADot = measure.polygons > 0 && measure.area < double(measure.polygons);
    if (!smallerThanADot && measure.vectorBytes <= imageBytes)
        return -1;
    DotImage image(box[0], box[1], box[2], box[3]);
    DotSink sink(image, box);
    colour = run.StartColour();
    for (int c = 0; c < run.ChunkCount(); ++c) {
        run.Items(c, colour, sink);
        colour = run.ColourAfter(c, colour);
    }
    sink.Flush();
    Color(colour);
    return 0;
}

int Nothing() { return 0; }
int NoLocator(int* x, int* y) {
    *x = 0;
    *y = 0;
    return 0;
}
void NoLineStyle(int) {}

}  // namespace

const VoglDevice& PostScriptDevice() {
    static const VoglDevice device = [] {
        VoglDevice d;
        d.name = "cps";
        d.backBuffer = Nothing;
        d.character = Character;
        d.checkKey = Nothing;
        d.clear = Clear;
        d.color = Color;
        d.draw = Draw;
        d.exit = Exit;
        d.fill = Fill;
        d.font = Font;
        d.frontBuffer = Nothing;
        d.getKey = Nothing;
        d.init = Init;
        d.locator = NoLocator;
        d.mapColor = MapColor;
        d.setLineStyle = NoLineStyle;
        d.setLineWidth = SetLineWidth;
        d.string = String;
        d.swapBuffers = Nothing;
        d.sync = Nothing;
        d.drawRun = DrawRun;
        return d;
    }();
    return device;
}
