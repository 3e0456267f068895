#include "vogl/PostScriptDevice.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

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
        "%%LanguageLevel: 2\n"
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
        return d;
    }();
    return device;
}
