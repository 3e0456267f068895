#include "vogl/Vogl.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "vogl/PostScriptDevice.h"
#include "vogl/VoglDevice.h"

namespace {

// World to normalised coordinates (-1 to 1 across the ortho window), the only matrix a 2-D ortho needs.
struct Matrix {
    double sx = 1, tx = 0, sy = 1, ty = 0;
};

struct Viewport {
    int left = 0, right = 0, bottom = 0, top = 0;
    // scrmask's box, left, right, bottom, top; a new viewport drops it, popviewport restores it.
    bool masked = false;
    int mask[4] = {};
};

struct Attributes {
    int colour = 0;
    int polyMode = PYM_FILL;
    int fontIndex = -1;
    double charX = 0, charY = 0;
};

// A device on the stack, with what the kit must give back to the one under it when it is popped.
struct DeviceFrame {
    VoglDeviceRecord record;
    Viewport savedViewport;
};

// An object is one stream of 32-bit words: a header (operation in the low 4 bits, a vertex count in
// the others), then its arguments, floats stored by their bits. A triangle takes seven words, so the
// half a million polygons of a large contour plot stay near 14 MB.
enum Op : std::uint32_t {
    OpColor,
    OpPolyMode,
    OpLine,
    OpPolygon,
    OpRect,
    OpMove,
    OpCharMove,
    OpCharStr,
    OpHCharStr,
    OpFont,
    OpClear,
    OpCall
};
constexpr std::uint32_t kMaxVertices = (1u << 28) - 1;
// Objects that call objects (themselves, or in a ring) stop at this depth instead of overflowing.
constexpr int kMaxCallDepth = 64;
constexpr std::size_t kMaxQueuedEvents = 256;

// The lines, polygons and colour changes of an object are also cut into chunks of at most
// kChunkItems items with the box of their vertices, so that a device can pass over what lies outside
// its drawing and share the rest among threads.
constexpr std::uint32_t kChunkItems = 256;

// An object's words are kept in blocks: a stream recorded away from the kit becomes a block of its
// own as it is (a contour plot's half a million polygons are not copied again).
struct WordBlock {
    std::vector<std::uint32_t> words;
    std::vector<VoglChunk> chunks;
};

// Revisions are never reused in the process, not even after VoglResetForTests: what a device kept
// of an object under a revision stays that object's content.
std::uint64_t NextRevision() {
    static std::uint64_t last = 0;
    return ++last;
}

struct DisplayObject {
    std::vector<WordBlock> blocks;
    std::vector<std::string> texts;
    std::uint64_t revision = NextRevision();
    // The summary as of `revision` (its own revision 0 until it is first asked for).
    VoglObjectSummary summary;
    WordBlock& Tail() {
        if (blocks.empty())
            blocks.emplace_back();
        return blocks.back();
    }
};

bool IsRunOp(std::uint32_t word) {
    const std::uint32_t op = word & 0xF;
    return op == OpColor || op == OpLine || op == OpPolygon;
}

// The chunk that the run operation about to be written at the end of words belongs to.
VoglChunk& ChunkFor(std::vector<std::uint32_t>& words, std::vector<VoglChunk>& chunks) {
    const auto at = static_cast<std::uint32_t>(words.size());
    if (chunks.empty() || chunks.back().end != at || chunks.back().items >= kChunkItems) {
        chunks.emplace_back();
        chunks.back().begin = chunks.back().end = at;
    }
    return chunks.back();
}

void WriteColour(std::vector<std::uint32_t>& words, std::vector<VoglChunk>& chunks, int index) {
    VoglChunk& chunk = ChunkFor(words, chunks);
    words.push_back(OpColor);
    words.push_back(static_cast<std::uint32_t>(index));
    chunk.colourOut = index;
    chunk.end = static_cast<std::uint32_t>(words.size());
}

void WritePrimitive(std::vector<std::uint32_t>& words, std::vector<VoglChunk>& chunks, std::uint32_t op,
                    std::uint32_t n, const float* xy) {
    VoglChunk& chunk = ChunkFor(words, chunks);
    words.push_back(op | (n << 4));
    float* box = chunk.box;
    if (chunk.items == 0) {
        box[0] = box[2] = xy[0];
        box[1] = box[3] = xy[1];
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        const float x = xy[2 * i], y = xy[2 * i + 1];
        words.push_back(std::bit_cast<std::uint32_t>(x));
        words.push_back(std::bit_cast<std::uint32_t>(y));
        box[0] = std::min(box[0], x);
        box[1] = std::min(box[1], y);
        box[2] = std::max(box[2], x);
        box[3] = std::max(box[3], y);
    }
    if (op == OpLine && n > 1) {
        ++chunk.lines;
        for (std::uint32_t i = 1; i < n; ++i) {
            const double dx = std::abs(double(xy[2 * i]) - xy[2 * i - 2]);
            const double dy = std::abs(double(xy[2 * i + 1]) - xy[2 * i - 1]);
            chunk.longestSegment =
                std::max({chunk.longestSegment, static_cast<float>(dx), static_cast<float>(dy)});
        }
    }
    chunk.last[0] = xy[2 * n - 2];
    chunk.last[1] = xy[2 * n - 1];
    ++chunk.items;
    chunk.end = static_cast<std::uint32_t>(words.size());
}

struct Event {
    int device;
    short value;
};

void DefaultErrorHook(const char* text) { std::fputs(text, stderr); }

struct Kit {
    std::map<std::string, VoglDevice> registry;
    VoglErrorHook hook;
    std::string chosen;
    std::string outputName;
    int prefX = 0, prefY = 0;
    std::vector<DeviceFrame> devices;
    VoglDeviceRecord none;

    Matrix matrix;
    std::vector<Matrix> matrixStack;
    Viewport view;
    std::vector<Viewport> viewportStack;
    // Device = a * world + b, refreshed whenever the matrix or the viewport changes.
    double ax = 1, bx = 0, ay = 1, by = 0;

    Attributes attr;
    double graphX = 0, graphY = 0;  // the move2 point, device units
    std::vector<Attributes> attributeStack;

    enum class Open { None, Line, Polygon } open = Open::None;
    std::vector<float> openPoints;  // world x, y pairs of the open primitive

    // Shared so that a replay keeps its object alive when a handler run inside one of its device calls
    // rebuilds or deletes that object: makeobj and delobj put a fresh object in place.
    std::unordered_map<int, std::shared_ptr<DisplayObject>> objects;
    int nextObject = 0;
    int recording = -1;
    int callDepth = 0;

    bool queued[512] = {};
    std::deque<Event> queue;
    int buttons = 0;

    Kit() { registry["cps"] = PostScriptDevice(); }
    VoglDeviceRecord& Current() { return devices.empty() ? none : devices.back().record; }
    const VoglDevice& Dev() { return Current().dev; }
};

Kit& kit() {
    static Kit k;
    return k;
}

// The program's hook shows the text; the call that failed returns without its effect. No call of the
// kit ends the process: what a file or a mesh brings in must never end the program that draws it.
void Fail(const char* text) {
    Kit& k = kit();
    if (k.hook) {
        k.hook(text);
    } else {
        DefaultErrorHook(text);
    }
}

void UpdateMapping() {
    Kit& k = kit();
    const double halfW = (k.view.right - k.view.left) / 2.0;
    const double halfH = (k.view.top - k.view.bottom) / 2.0;
    k.ax = k.matrix.sx * halfW;
    k.bx = k.view.left + (k.matrix.tx + 1) * halfW;
    k.ay = k.matrix.sy * halfH;
    k.by = k.view.bottom + (k.matrix.ty + 1) * halfH;
}

double ToDeviceX(double x) { return kit().ax * x + kit().bx; }
double ToDeviceY(double y) { return kit().ay * y + kit().by; }

void WholeDeviceViewport() {
    Kit& k = kit();
    const VoglDeviceRecord& r = k.Current();
    k.view = {0, std::max(0, r.sizeX - 1), 0, std::max(0, r.sizeY - 1)};
    UpdateMapping();
}

bool HaveDevice() { return !kit().devices.empty(); }

void SendColour() {
    if (HaveDevice() && kit().Dev().color) {
        kit().Dev().color(kit().attr.colour);
    }
}

void SendFont() {
    Kit& k = kit();
    if (!HaveDevice() || !k.Dev().font || k.attr.fontIndex < 0) {
        return;
    }
    k.Dev().font(k.attr.fontIndex == 0 ? k.Dev().smallFontName : k.Dev().largeFontName);
}

bool Recording() { return kit().recording >= 0; }
DisplayObject& RecordTarget() {
    std::shared_ptr<DisplayObject>& object = kit().objects[kit().recording];
    if (!object) {
        object = std::make_shared<DisplayObject>();
    }
    object->revision = NextRevision();
    return *object;
}

void Put(std::uint32_t op, std::uint32_t count = 0) {
    RecordTarget().Tail().words.push_back(op | (count << 4));
}
void PutColour(int index) {
    WordBlock& b = RecordTarget().Tail();
    WriteColour(b.words, b.chunks, index);
}
void PutPrimitive(std::uint32_t op, std::uint32_t n, const float* xy) {
    WordBlock& b = RecordTarget().Tail();
    WritePrimitive(b.words, b.chunks, op, n, xy);
}
void PutFloat(float v) { RecordTarget().Tail().words.push_back(std::bit_cast<std::uint32_t>(v)); }
void PutInt(int v) { RecordTarget().Tail().words.push_back(static_cast<std::uint32_t>(v)); }
void PutText(const char* text) {
    DisplayObject& o = RecordTarget();
    o.Tail().words.push_back(static_cast<std::uint32_t>(o.texts.size()));
    o.texts.emplace_back(text ? text : "");
}

// --- The drawing steps, shared by immediate calls and object replay -----------------------------

void DoColor(int index) {
    kit().attr.colour = index;
    SendColour();
}

void DoFont(int index) {
    if (index != 0 && index != 1) {
        return;
    }
    kit().attr.fontIndex = index;
    SendFont();
}

void DoClear() {
    if (HaveDevice() && kit().Dev().clear) {
        kit().Dev().clear();
    }
}

// Device coordinates of one primitive, kept on the stack for the usual few vertices. Each primitive
// has its own: a device operation may pump messages, and a handler run there may draw again.
class DeviceVertices {
public:
    explicit DeviceVertices(std::uint32_t n) : m_n(n) {
        if (n > kInline) {
            m_heap.resize(2 * static_cast<std::size_t>(n));
        }
    }
    double* xs() { return m_n > kInline ? m_heap.data() : m_inline; }
    double* ys() { return xs() + m_n; }
    std::uint32_t size() const { return m_n; }

private:
    static constexpr std::uint32_t kInline = 16;
    std::uint32_t m_n;
    double m_inline[2 * kInline];
    std::vector<double> m_heap;
};

void ToDevice(std::uint32_t n, const float* points, DeviceVertices& v) {
    double* xs = v.xs();
    double* ys = v.ys();
    for (std::uint32_t i = 0; i < n; ++i) {
        xs[i] = ToDeviceX(points[2 * i]);
        ys[i] = ToDeviceY(points[2 * i + 1]);
    }
}

// A polyline through the vertices; closed back to the first one for an outline.
void DrawPolyline(DeviceVertices& v, bool closed) {
    const std::uint32_t n = v.size();
    const double* xs = v.xs();
    const double* ys = v.ys();
    VoglDeviceRecord& r = kit().Current();
    r.cpVx = closed ? xs[n - 1] : xs[0];
    r.cpVy = closed ? ys[n - 1] : ys[0];
    for (std::uint32_t i = closed ? 0 : 1; i < n && HaveDevice(); ++i) {
        VoglDeviceRecord& now = kit().Current();
        if (now.dev.draw) {
            now.dev.draw(xs[i], ys[i]);
        }
        kit().Current().cpVx = xs[i];
        kit().Current().cpVy = ys[i];
    }
}

void DoLine(std::uint32_t n, const float* points) {
    if (!HaveDevice() || n == 0) {
        return;
    }
    DeviceVertices v(n);
    ToDevice(n, points, v);
    DrawPolyline(v, false);
}

void DoPolygon(std::uint32_t n, const float* points) {
    Kit& k = kit();
    if (!HaveDevice() || n == 0) {
        return;
    }
    DeviceVertices v(n);
    ToDevice(n, points, v);
    if (k.attr.polyMode != PYM_FILL) {
        DrawPolyline(v, true);
        return;
    }
    const VoglDevice& dev = k.Dev();
    if (dev.fill) {
        dev.fill(static_cast<int>(n), v.xs(), v.ys());
    }
    if (HaveDevice()) {
        kit().Current().cpVx = v.xs()[n - 1];
        kit().Current().cpVy = v.ys()[n - 1];
    }
}

void DoRect(float x1, float y1, float x2, float y2) {
    Kit& k = kit();
    if (!HaveDevice()) {
        return;
    }
    const double l = ToDeviceX(x1), r = ToDeviceX(x2), b = ToDeviceY(y1), t = ToDeviceY(y2);
    const double xs[4] = {l, r, r, l};
    const double ys[4] = {b, b, t, t};
    if (k.Dev().fill) {
        k.Dev().fill(4, xs, ys);
    }
    if (HaveDevice()) {
        k.Current().cpVx = l;
        k.Current().cpVy = t;
    }
}

void DoMove(float x, float y) {
    kit().graphX = ToDeviceX(x);
    kit().graphY = ToDeviceY(y);
}

void DoCharMove(float x, float y) {
    kit().attr.charX = ToDeviceX(x);
    kit().attr.charY = ToDeviceY(y);
}

long TextWidth(const char* text) {
    long characters = 0;
    for (const char* p = text; *p; ++p) {
        // Count UTF-8 lead bytes only: one cell per character.
        if ((static_cast<unsigned char>(*p) & 0xC0) != 0x80) {
            ++characters;
        }
    }
    return static_cast<long>(characters * kit().Current().hwWidth + 0.5f);
}

void DrawString(double x, double y, const char* text) {
    VoglDeviceRecord& r = kit().Current();
    r.cpVx = x;
    r.cpVy = y;
    if (r.dev.string) {
        r.dev.string(text);
    }
}

void DoCharStr(const char* text) {
    if (!HaveDevice()) {
        return;
    }
    DrawString(kit().attr.charX, kit().attr.charY, text);
    kit().attr.charX += TextWidth(text);
}

void DoHCharStr(const char* text) {
    if (HaveDevice()) {
        DrawString(kit().graphX, kit().graphY, text);
    }
}

// At most this many polygons go to the device in one call: it pumps messages between its calls.
constexpr std::size_t kPolygonBatch = 4096;

// The filled polygons and colour changes recorded one after the other from w on, up to the next
// operation of another kind, handed to the device's batch entry in calls of at most kPolygonBatch
// polygons. Returns where the run ended.
const std::uint32_t* ReplayPolygonRun(const std::uint32_t* w, const std::uint32_t* end) {
    // One set of buffers per call depth, kept from run to run: the device pumps messages, and a
    // replay nested in its call (one depth further) must not take over the buffers it is reading.
    struct Buffers {
        std::vector<int> sizes, colours;
        std::vector<double> xs, ys;
    };
    static std::deque<Buffers> depths;
    const auto depth = static_cast<std::size_t>(std::max(kit().callDepth, 0));
    while (depths.size() <= depth) {
        depths.emplace_back();
    }
    Buffers& b = depths[depth];
    const auto isRunOp = [](std::uint32_t word) {
        return (word & 0xF) == OpPolygon || (word & 0xF) == OpColor;
    };
    while (w < end && isRunOp(*w) && HaveDevice() && kit().Dev().fillPolygons) {
        b.sizes.clear();
        b.colours.clear();
        b.xs.clear();
        b.ys.clear();
        Kit& k = kit();
        const double ax = k.ax, bx = k.bx, ay = k.ay, by = k.by;
        int colour = k.attr.colour;
        while (w < end && isRunOp(*w) && b.sizes.size() < kPolygonBatch) {
            const std::uint32_t count = *w >> 4;
            if ((*w & 0xF) == OpColor) {
                colour = static_cast<int>(w[1]);
                w += 2;
                continue;
            }
            const std::uint32_t* v = w + 1;
            w = v + 2 * static_cast<std::size_t>(count);
            if (count == 0) {
                continue;
            }
            b.sizes.push_back(static_cast<int>(count));
            b.colours.push_back(colour);
            for (std::uint32_t i = 0; i < count; ++i) {
                b.xs.push_back(ax * std::bit_cast<float>(v[2 * i]) + bx);
                b.ys.push_back(ay * std::bit_cast<float>(v[2 * i + 1]) + by);
            }
        }
        k.attr.colour = colour;
        if (!b.sizes.empty()) {
            k.Dev().fillPolygons(static_cast<int>(b.sizes.size()), b.sizes.data(), b.colours.data(),
                                 b.xs.data(), b.ys.data());
            if (HaveDevice()) {
                kit().Current().cpVx = b.xs.back();
                kit().Current().cpVy = b.ys.back();
            }
        }
        // A colour change after the last polygon still reaches the device.
        if (b.sizes.empty() || b.colours.back() != colour) {
            SendColour();
        }
    }
    return w;
}

// Chunks first to last of an object, as the device's run entry reads them: in device units through
// the kit's mapping at the time of the replay.
// A chunk of a run and the block whose words it spans.
struct ChunkRef {
    const WordBlock* block;
    std::size_t chunk;
};

class KitRun : public VoglRun {
public:
    KitRun(std::vector<ChunkRef> chunks, int startColour)
        : m_chunks(std::move(chunks)), m_startColour(startColour) {
        const Kit& k = kit();
        m_ax = k.ax, m_bx = k.bx, m_ay = k.ay, m_by = k.by;
    }
    int ChunkCount() const override { return static_cast<int>(m_chunks.size()); }
    bool ChunkBox(int i, double box[4]) const override {
        const VoglChunk& c = Chunk(i);
        if (c.items == 0)
            return false;
        const double x0 = m_ax * c.box[0] + m_bx, x1 = m_ax * c.box[2] + m_bx;
        const double y0 = m_ay * c.box[1] + m_by, y1 = m_ay * c.box[3] + m_by;
        box[0] = std::min(x0, x1), box[2] = std::max(x0, x1);
        box[1] = std::min(y0, y1), box[3] = std::max(y0, y1);
        return true;
    }
    int ColourAfter(int i, int before) const override {
        return Chunk(i).colourOut >= 0 ? Chunk(i).colourOut : before;
    }
    int StartColour() const override { return m_startColour; }
    void Items(int i, int colour, VoglRunSink& sink) const override {
        const VoglChunk& c = Chunk(i);
        const std::uint32_t* words = m_chunks[static_cast<std::size_t>(i)].block->words.data();
        const std::uint32_t* w = words + c.begin;
        const std::uint32_t* end = words + c.end;
        std::vector<double> xy;
        while (w < end) {
            const std::uint32_t op = *w & 0xF;
            const std::uint32_t n = *w >> 4;
            if (op == OpColor) {
                colour = static_cast<int>(w[1]);
                w += 2;
                continue;
            }
            xy.resize(2 * static_cast<std::size_t>(n));
            for (std::uint32_t k = 0; k < n; ++k) {
                xy[k] = m_ax * std::bit_cast<float>(w[1 + 2 * k]) + m_bx;
                xy[n + k] = m_ay * std::bit_cast<float>(w[2 + 2 * k]) + m_by;
            }
            w += 1 + 2 * static_cast<std::size_t>(n);
            if (n == 0)
                continue;
            sink.Item({op == OpLine, colour, static_cast<int>(n), xy.data(), xy.data() + n});
        }
    }
    const VoglChunk& Chunk(int i) const {
        const ChunkRef& r = m_chunks[static_cast<std::size_t>(i)];
        return r.block->chunks[r.chunk];
    }
    double DeviceX(float x) const { return m_ax * x + m_bx; }
    double DeviceY(float y) const { return m_ay * y + m_by; }

private:
    std::vector<ChunkRef> m_chunks;
    int m_startColour;
    double m_ax, m_bx, m_ay, m_by;
};

// Where a replay goes on: a block and a word in it.
struct Cursor {
    std::size_t block, word;
    auto operator<=>(const Cursor&) const = default;
};

// Hands the chunks from chunk `chunk` of block `block` on that follow one another without a gap (into
// the blocks after it, when a block ends with a chunk and the next begins with one) to the device's
// run entry, and leaves the colour and the current device position as drawing them item by item
// would. Returns where the run ended, and whether the device declined it (a negative result of its
// run entry), in which case nothing was drawn and the run's items are to be replayed one by one.
struct RunEnd {
    Cursor after;
    bool declined = false;
};
RunEnd ReplayRun(const DisplayObject& o, std::size_t block, std::size_t chunk) {
    std::vector<ChunkRef> chunks{{&o.blocks[block], chunk}};
    for (;;) {
        const WordBlock& b = o.blocks[block];
        if (chunk + 1 < b.chunks.size() && b.chunks[chunk + 1].begin == b.chunks[chunk].end) {
            ++chunk;
        } else if (chunk + 1 == b.chunks.size() && b.chunks[chunk].end == b.words.size() &&
                   block + 1 < o.blocks.size() && !o.blocks[block + 1].chunks.empty() &&
                   o.blocks[block + 1].chunks[0].begin == 0) {
            ++block;
            chunk = 0;
        } else {
            break;
        }
        chunks.push_back({&o.blocks[block], chunk});
    }
    const Cursor after{block, o.blocks[block].chunks[chunk].end};
    Kit& k = kit();
    const KitRun run(std::move(chunks), k.attr.colour);
    if (k.Dev().drawRun(run) < 0)
        return {after, true};
    int colour = k.attr.colour;
    bool colourSet = false;
    const VoglChunk* lastItems = nullptr;
    for (int i = 0; i < run.ChunkCount(); ++i) {
        colour = run.ColourAfter(i, colour);
        colourSet = colourSet || run.Chunk(i).colourOut >= 0;
        if (run.Chunk(i).items > 0)
            lastItems = &run.Chunk(i);
    }
    if (HaveDevice()) {
        if (lastItems) {
            k.Current().cpVx = run.DeviceX(lastItems->last[0]);
            k.Current().cpVy = run.DeviceY(lastItems->last[1]);
        }
        // The device takes the colour set last from its table as it is now, as the colour call of
        // each change would have (an entry may have been mapped anew since the same index was last
        // set: the background, for printing).
        if (colourSet) {
            k.attr.colour = colour;
            SendColour();
        }
    }
    return {after};
}

// Replays block `index` from word `start` on; where to go on when a run took the replay into a later
// block, else the end of this one. Words before `declinedUntil` belong to a run the device declined:
// they are replayed one by one.
Cursor ReplayBlock(const DisplayObject& object, std::size_t index, std::size_t start, Cursor& declinedUntil) {
    const WordBlock& o = object.blocks[index];
    const std::uint32_t* w = o.words.data() + start;
    const std::uint32_t* end = o.words.data() + o.words.size();
    auto f = [](std::uint32_t bits) { return std::bit_cast<float>(bits); };
    std::size_t chunk = 0;
    while (w < end) {
        const std::uint32_t op = *w & 0xF;
        const std::uint32_t count = *w >> 4;
        if (IsRunOp(*w) && kit().attr.polyMode == PYM_FILL && HaveDevice() && kit().Dev().drawRun &&
            Cursor{index, static_cast<std::size_t>(w - o.words.data())} >= declinedUntil) {
            const auto at = static_cast<std::uint32_t>(w - o.words.data());
            while (chunk < o.chunks.size() && o.chunks[chunk].end <= at) ++chunk;
            if (chunk < o.chunks.size() && o.chunks[chunk].begin == at) {
                const RunEnd end = ReplayRun(object, index, chunk);
                if (end.declined) {
                    declinedUntil = end.after;
                } else {
                    if (end.after.block != index)
                        return end.after;
                    w = o.words.data() + end.after.word;
                    continue;
                }
            }
        }
        if ((op == OpPolygon || op == OpColor) && kit().attr.polyMode == PYM_FILL && HaveDevice() &&
            kit().Dev().fillPolygons) {
            w = ReplayPolygonRun(w, end);
            continue;
        }
        ++w;
        switch (op) {
            case OpColor:
                DoColor(static_cast<int>(*w++));
                break;
            case OpPolyMode:
                kit().attr.polyMode = static_cast<int>(*w++);
                break;
            case OpLine:
            case OpPolygon: {
                // The words hold float bits: copy them out rather than alias them. The copy is taken
                // before any device call, so a nested replay may reuse the buffer.
                static std::vector<float> points;
                points.resize(2 * static_cast<std::size_t>(count));
                for (std::uint32_t i = 0; i < 2 * count; ++i) {
                    points[i] = f(w[i]);
                }
                w += 2 * count;
                if (op == OpLine) {
                    DoLine(count, points.data());
                } else {
                    DoPolygon(count, points.data());
                }
                break;
            }
            case OpRect:
                DoRect(f(w[0]), f(w[1]), f(w[2]), f(w[3]));
                w += 4;
                break;
            case OpMove:
                DoMove(f(w[0]), f(w[1]));
                w += 2;
                break;
            case OpCharMove:
                DoCharMove(f(w[0]), f(w[1]));
                w += 2;
                break;
            case OpCharStr:
                DoCharStr(object.texts[*w++].c_str());
                break;
            case OpHCharStr:
                DoHCharStr(object.texts[*w++].c_str());
                break;
            case OpFont:
                DoFont(static_cast<int>(*w++));
                break;
            case OpClear:
                DoClear();
                break;
            case OpCall:
                callobj(static_cast<int>(*w++));
                break;
            default:
                return {object.blocks.size(), 0};
        }
    }
    return {index, o.words.size()};
}

void Replay(const DisplayObject& o) {
    Cursor at{0, 0};
    Cursor declinedUntil{0, 0};
    while (at.block < o.blocks.size()) {
        const Cursor after = ReplayBlock(o, at.block, at.word, declinedUntil);
        at = after.block != at.block ? after : Cursor{at.block + 1, 0};
    }
}

void PollInput();

}  // namespace

// --- Errors and devices --------------------------------------------------------------------------

VoglErrorHook VoglSetErrorHook(VoglErrorHook hook) { return std::exchange(kit().hook, std::move(hook)); }

VoglDeviceRecord& VoglCurrentDevice() { return kit().Current(); }

VoglDeviceRecord* VoglOpenDevice(const char* name) {
    const std::string wanted = name ? name : "";
    for (auto frame = kit().devices.rbegin(); frame != kit().devices.rend(); ++frame) {
        if (wanted == frame->record.dev.name) {
            return &frame->record;
        }
    }
    return nullptr;
}

void VoglRegisterDevice(const VoglDevice& device) { kit().registry[device.name ? device.name : ""] = device; }

const char* VoglOutputName() { return kit().outputName.c_str(); }

void vinit(const char* device) {
    Kit& k = kit();
    const std::string name = device ? device : "";
    if (!k.registry.count(name)) {
        const std::string text = "vogl: unknown device: " + name + "\n";
        Fail(text.c_str());
        return;
    }
    k.chosen = name;
}

void prefsize(int width, int height) {
    kit().prefX = width;
    kit().prefY = height;
}

namespace {
// Opens a device on top of the stack; false (nothing pushed) when its init fails.
bool OpenDevice(const std::string& name) {
    Kit& k = kit();
    const auto found = k.registry.find(name);
    if (found == k.registry.end()) {
        const std::string text = "vogl: unknown device: " + name + "\n";
        Fail(text.c_str());
        return false;
    }
    DeviceFrame frame;
    frame.record.dev = found->second;
    frame.record.prefX = k.prefX;
    frame.record.prefY = k.prefY;
    frame.savedViewport = k.view;
    k.devices.push_back(frame);
    const VoglDevice& dev = k.Dev();
    if (!dev.init || dev.init() == 0) {
        k.view = k.devices.back().savedViewport;
        k.devices.pop_back();
        UpdateMapping();
        Fail("vogl: error while setting up device\n");
        return false;
    }
    WholeDeviceViewport();
    SendColour();
    SendFont();
    return true;
}
}  // namespace

int winopen(const char* /*title*/) {
    Kit& k = kit();
    if (k.chosen.empty()) {
        Fail("vogl: winopen: no device chosen with vinit\n");
        return -1;
    }
    if (!k.devices.empty()) {
        return 1;
    }
    k.matrix = Matrix{};
    if (!OpenDevice(k.chosen)) {
        return -1;
    }
    return 1;
}

void gexit() {
    Kit& k = kit();
    while (!k.devices.empty()) {
        const VoglDevice dev = k.Dev();
        if (dev.exit) {
            dev.exit();
        }
        k.devices.pop_back();
    }
    k.recording = -1;
}

void voutput(const char* path) { kit().outputName = path ? path : ""; }

void pushdev(const char* device) {
    if (!HaveDevice()) {
        Fail("vogl: pushdev: no device open\n");
        return;
    }
    OpenDevice(device ? device : "");
}

int popdev() {
    Kit& k = kit();
    if (k.devices.size() < 2) {
        return 0;
    }
    const VoglDevice dev = k.Dev();
    const int whole = (dev.exit && dev.exit() != 0) ? 1 : 0;
    k.view = k.devices.back().savedViewport;
    k.devices.pop_back();
    UpdateMapping();
    SendColour();
    SendFont();
    return whole;
}

void vflush() {
    if (HaveDevice() && kit().Dev().sync) {
        kit().Dev().sync();
    }
}

// --- Coordinates ---------------------------------------------------------------------------------

void ortho(Coord left, Coord right, Coord bottom, Coord top, Coord /*near*/, Coord /*far*/) {
    if (left == right) {
        Fail("vogl: ortho: left clipping plane same as right\n");
        return;
    }
    if (bottom == top) {
        Fail("vogl: ortho: bottom clipping plane same as top\n");
        return;
    }
    Matrix& m = kit().matrix;
    m.sx = 2.0 / (double(right) - left);
    m.tx = -(double(right) + left) / (double(right) - left);
    m.sy = 2.0 / (double(top) - bottom);
    m.ty = -(double(top) + bottom) / (double(top) - bottom);
    UpdateMapping();
}

void pushmatrix() { kit().matrixStack.push_back(kit().matrix); }

void popmatrix() {
    Kit& k = kit();
    if (k.matrixStack.empty()) {
        Fail("vogl: popmatrix: matrix stack is empty\n");
        return;
    }
    k.matrix = k.matrixStack.back();
    k.matrixStack.pop_back();
    UpdateMapping();
}

void viewport(Screencoord left, Screencoord right, Screencoord bottom, Screencoord top) {
    kit().view = {left, right, bottom, top};
    UpdateMapping();
}

void getviewport(Screencoord* left, Screencoord* right, Screencoord* bottom, Screencoord* top) {
    const Viewport& v = kit().view;
    if (left)
        *left = static_cast<Screencoord>(v.left);
    if (right)
        *right = static_cast<Screencoord>(v.right);
    if (bottom)
        *bottom = static_cast<Screencoord>(v.bottom);
    if (top)
        *top = static_cast<Screencoord>(v.top);
}

void reshapeviewport() { WholeDeviceViewport(); }

void scrmask(Screencoord left, Screencoord right, Screencoord bottom, Screencoord top) {
    Viewport& v = kit().view;
    v.masked = true;
    v.mask[0] = left;
    v.mask[1] = right;
    v.mask[2] = bottom;
    v.mask[3] = top;
}

bool VoglScreenMask(int* left, int* right, int* bottom, int* top) {
    const Viewport& v = kit().view;
    *left = v.mask[0];
    *right = v.mask[1];
    *bottom = v.mask[2];
    *top = v.mask[3];
    return v.masked;
}

void pushviewport() { kit().viewportStack.push_back(kit().view); }

void popviewport() {
    Kit& k = kit();
    if (k.viewportStack.empty()) {
        Fail("vogl: popviewport: viewport stack is empty\n");
        return;
    }
    k.view = k.viewportStack.back();
    k.viewportStack.pop_back();
    UpdateMapping();
}

void pushattributes() { kit().attributeStack.push_back(kit().attr); }

void popattributes() {
    Kit& k = kit();
    if (k.attributeStack.empty()) {
        Fail("vogl: popattributes: attribute stack is empty\n");
        return;
    }
    const int oldFont = k.attr.fontIndex;
    k.attr = k.attributeStack.back();
    k.attributeStack.pop_back();
    SendColour();
    if (k.attr.fontIndex != oldFont) {
        SendFont();
    }
}

long getvaluator(int device) {
    Kit& k = kit();
    if (!HaveDevice() || !k.Dev().locator || (device != CURSORX && device != CURSORY)) {
        return 0;
    }
    int x = 0, y = 0;
    k.Dev().locator(&x, &y);
    return device == CURSORX ? x : y;
}

// --- Colour --------------------------------------------------------------------------------------

void mapcolor(int index, short red, short green, short blue) {
    if (HaveDevice() && kit().Dev().mapColor) {
        kit().Dev().mapColor(index, red, green, blue);
    }
}

void color(int index) {
    if (Recording()) {
        PutColour(index);
        return;
    }
    DoColor(index);
}

// --- Drawing -------------------------------------------------------------------------------------

void clear() {
    if (Recording()) {
        Put(OpClear);
        return;
    }
    DoClear();
}

void bgnline() {
    kit().open = Kit::Open::Line;
    kit().openPoints.clear();
}

void bgnpolygon() {
    kit().open = Kit::Open::Polygon;
    kit().openPoints.clear();
}

void v2f(const float vertex[2]) {
    Kit& k = kit();
    if (k.open == Kit::Open::None || k.openPoints.size() / 2 >= kMaxVertices) {
        return;
    }
    k.openPoints.push_back(vertex[0]);
    k.openPoints.push_back(vertex[1]);
}

namespace {
void EndPrimitive(Kit::Open kind) {
    Kit& k = kit();
    if (k.open != kind) {
        return;
    }
    k.open = Kit::Open::None;
    const auto n = static_cast<std::uint32_t>(k.openPoints.size() / 2);
    if (n == 0) {
        return;
    }
    if (Recording()) {
        PutPrimitive(kind == Kit::Open::Line ? OpLine : OpPolygon, n, k.openPoints.data());
    } else if (kind == Kit::Open::Line) {
        DoLine(n, k.openPoints.data());
    } else {
        DoPolygon(n, k.openPoints.data());
    }
}
}  // namespace

void endline() { EndPrimitive(Kit::Open::Line); }
void endpolygon() { EndPrimitive(Kit::Open::Polygon); }

void rectf(Coord x1, Coord y1, Coord x2, Coord y2) {
    if (Recording()) {
        Put(OpRect);
        PutFloat(x1);
        PutFloat(y1);
        PutFloat(x2);
        PutFloat(y2);
        return;
    }
    DoRect(x1, y1, x2, y2);
}

void polymode(int mode) {
    if (Recording()) {
        Put(OpPolyMode);
        PutInt(mode);
        return;
    }
    kit().attr.polyMode = mode;
}

void move2(Coord x, Coord y) {
    if (Recording()) {
        Put(OpMove);
        PutFloat(x);
        PutFloat(y);
        return;
    }
    DoMove(x, y);
}

void cmov2(Coord x, Coord y) {
    if (Recording()) {
        Put(OpCharMove);
        PutFloat(x);
        PutFloat(y);
        return;
    }
    DoCharMove(x, y);
}

void charstr(const char* text) {
    if (!text) {
        return;
    }
    if (Recording()) {
        Put(OpCharStr);
        PutText(text);
        return;
    }
    DoCharStr(text);
}

void font(int index) {
    if (Recording()) {
        Put(OpFont);
        PutInt(index);
        return;
    }
    DoFont(index);
}

long getheight() { return static_cast<long>(kit().Current().hwHeight + 0.5f); }

long strwidth(const char* text) { return text ? TextWidth(text) : 0; }

// --- Vector text ---------------------------------------------------------------------------------

void hfont(const char*) {}
void htextsize(float, float) {}
void hleftjustify(int) {}
void hrightjustify(int) {}
void hcentertext(int) {}
void hfixedwidth(int) {}

void hcharstr(const char* text) {
    if (!text) {
        return;
    }
    if (Recording()) {
        Put(OpHCharStr);
        PutText(text);
        return;
    }
    DoHCharStr(text);
}

// --- Display objects -----------------------------------------------------------------------------

int genobj() {
    Kit& k = kit();
    while (k.objects.count(k.nextObject)) {
        ++k.nextObject;
    }
    return k.nextObject++;
}

void makeobj(int id) {
    Kit& k = kit();
    if (Recording()) {
        Fail("vogl: makeobj: an object is already open\n");
        return;
    }
    k.objects[id] = std::make_shared<DisplayObject>();
    k.recording = id;
}

void closeobj() { kit().recording = -1; }

int getopenobj() { return kit().recording; }

void callobj(int id) {
    Kit& k = kit();
    if (Recording()) {
        Put(OpCall);
        PutInt(id);
        return;
    }
    const auto found = k.objects.find(id);
    if (found == k.objects.end() || k.callDepth >= kMaxCallDepth) {
        return;
    }
    const std::shared_ptr<DisplayObject> object = found->second;
    ++k.callDepth;
    Replay(*object);
    --k.callDepth;
}

void delobj(int id) {
    Kit& k = kit();
    const auto found = k.objects.find(id);
    if (found == k.objects.end()) {
        return;
    }
    // The words' memory goes too: a rebuilt contour plot must not keep the old one's size.
    found->second = std::make_shared<DisplayObject>();
}

// --- Buffers -------------------------------------------------------------------------------------

void frontbuffer(int on) {
    if (on && HaveDevice() && kit().Dev().frontBuffer) {
        kit().Dev().frontBuffer();
    }
}

void backbuffer(int on) {
    if (!HaveDevice()) {
        return;
    }
    const VoglDevice& dev = kit().Dev();
    if (!on) {
        if (dev.frontBuffer) {
            dev.frontBuffer();
        }
        return;
    }
    if (!dev.backBuffer || dev.backBuffer() < 0) {
        Fail("vogl: device doesn't support double buffering\n");
    }
}

void swapbuffers() {
    if (!HaveDevice()) {
        return;
    }
    const VoglDevice& dev = kit().Dev();
    if (!dev.swapBuffers || dev.swapBuffers() < 0) {
        Fail("vogl: device doesn't support double buffering\n");
    }
}

// --- Input queue ---------------------------------------------------------------------------------

namespace {
bool IsQueued(int device) { return device >= 0 && device < 512 && kit().queued[device]; }

void Enqueue(int device, short value) {
    Kit& k = kit();
    if (k.queue.size() < kMaxQueuedEvents) {
        k.queue.push_back({device, value});
    }
}

void PollKeys() {
    const VoglDevice& dev = kit().Dev();
    if (!dev.checkKey) {
        return;
    }
    const int key = dev.checkKey();
    if (key == REDRAW) {
        if (IsQueued(REDRAW)) {
            Enqueue(REDRAW, 1);
        }
        return;
    }
    if (key <= 0 || key > 255) {
        return;
    }
    const int folded = (key >= 'a' && key <= 'z') ? key - 'a' + 'A' : key;
    if (IsQueued(KEYBD)) {
        Enqueue(KEYBD, static_cast<short>(folded));
    } else if (IsQueued(folded)) {
        Enqueue(folded, 1);
    }
}

void PollButtons() {
    Kit& k = kit();
    if (!k.Dev().locator) {
        return;
    }
    int x = 0, y = 0;
    const int bits = k.Dev().locator(&x, &y);
    static constexpr std::pair<int, int> kButtons[] = {{1, LEFTMOUSE}, {2, RIGHTMOUSE}, {4, MIDDLEMOUSE}};
    for (const auto& [bit, device] : kButtons) {
        const bool down = (bits & bit) != 0;
        if (down != ((k.buttons & bit) != 0) && IsQueued(device)) {
            Enqueue(device, down ? 1 : 0);
        }
    }
    k.buttons = bits;
}

void PollInput() {
    if (!HaveDevice()) {
        return;
    }
    PollKeys();
    if (HaveDevice()) {
        PollButtons();
    }
}
}  // namespace

void qdevice(int device) {
    if (device >= 0 && device < 512) {
        kit().queued[device] = true;
    }
}

void unqdevice(int device) {
    if (device >= 0 && device < 512) {
        kit().queued[device] = false;
    }
}

void qreset() { kit().queue.clear(); }

long qtest() {
    PollInput();
    return kit().queue.empty() ? 0 : kit().queue.front().device;
}

long qread(short* value) {
    Kit& k = kit();
    // Polls only while the queue is empty, so reading what waits adds no new events of a held key.
    while (k.queue.empty() && qtest() == 0) {
        // Without a device nothing can ever arrive: give up instead of spinning for ever.
        if (!HaveDevice() || (!k.Dev().checkKey && !k.Dev().locator)) {
            return 0;
        }
    }
    const Event e = k.queue.front();
    k.queue.pop_front();
    if (value) {
        *value = e.value;
    }
    return e.device;
}

// --- Recording away from the kit -----------------------------------------------------------------

void VoglStream::Color(int index) {
    WriteColour(m_words, m_chunks, index);
    m_lastColour = index;
}

void VoglStream::Line(int n, const float* xy) { Primitive(OpLine, n, xy); }
void VoglStream::Polygon(int n, const float* xy) { Primitive(OpPolygon, n, xy); }

void VoglStream::Primitive(std::uint32_t op, int n, const float* xy) {
    if (n <= 0)
        return;
    WritePrimitive(m_words, m_chunks, op, std::min(static_cast<std::uint32_t>(n), kMaxVertices), xy);
}

int VoglStream::LeadingColour() const {
    return !m_words.empty() && (m_words[0] & 0xF) == OpColor ? static_cast<int>(m_words[1]) : -1;
}

void VoglAppendStream(VoglStream& stream, bool dropLeadingColour) {
    WordBlock block{std::move(stream.m_words), std::move(stream.m_chunks)};
    stream.m_words.clear();
    stream.m_chunks.clear();
    stream.m_lastColour = -1;
    if (dropLeadingColour && !block.words.empty() && (block.words[0] & 0xF) == OpColor) {
        block.words.erase(block.words.begin(), block.words.begin() + 2);
        for (VoglChunk& c : block.chunks) {
            c.begin = std::max<std::uint32_t>(c.begin, 2) - 2;
            c.end -= 2;
        }
        std::erase_if(block.chunks, [](const VoglChunk& c) { return c.end <= c.begin; });
    }
    if (block.words.empty())
        return;
    if (!Recording()) {
        DisplayObject now;
        now.blocks.push_back(std::move(block));
        Replay(now);
        return;
    }
    RecordTarget().blocks.push_back(std::move(block));
}

std::vector<VoglObjectItem> VoglObjectItems(int id) {
    std::vector<VoglObjectItem> items;
    const auto found = kit().objects.find(id);
    if (found == kit().objects.end())
        return items;
    const DisplayObject& o = *found->second;
    auto f = [](std::uint32_t bits) { return std::bit_cast<float>(bits); };
    int colour = 0;
    float charX = 0, charY = 0;
    for (const WordBlock& block : o.blocks) {
        const std::uint32_t* w = block.words.data();
        const std::uint32_t* end = w + block.words.size();
        while (w < end) {
            const std::uint32_t op = *w & 0xF;
            const std::uint32_t count = *w >> 4;
            ++w;
            switch (op) {
                case OpColor:
                    colour = static_cast<int>(*w++);
                    items.push_back({VoglObjectItem::Colour, colour, {}, {}});
                    break;
                case OpPolyMode:
                case OpFont:
                    ++w;
                    break;
                case OpLine:
                case OpPolygon: {
                    VoglObjectItem item{
                        op == OpLine ? VoglObjectItem::Line : VoglObjectItem::Polygon, colour, {}, {}};
                    for (std::uint32_t i = 0; i < 2 * count; ++i) item.points.push_back(f(w[i]));
                    w += 2 * count;
                    items.push_back(std::move(item));
                    break;
                }
                case OpRect:
                    items.push_back({VoglObjectItem::Rect, colour, {f(w[0]), f(w[1]), f(w[2]), f(w[3])}, {}});
                    w += 4;
                    break;
                case OpMove:
                    w += 2;
                    break;
                case OpCharMove:
                    charX = f(w[0]);
                    charY = f(w[1]);
                    w += 2;
                    break;
                case OpCharStr:
                case OpHCharStr:
                    items.push_back({VoglObjectItem::Text, colour, {charX, charY}, o.texts[*w++]});
                    break;
                case OpClear:
                    break;
                case OpCall:
                    items.push_back({VoglObjectItem::Call, static_cast<int>(*w++), {}, {}});
                    break;
                default:
                    return items;
            }
        }
    }
    return items;
}

VoglObjectSummary VoglSummarizeObject(int id) {
    const auto found = kit().objects.find(id);
    if (found == kit().objects.end() || !found->second)
        return {};
    DisplayObject& o = *found->second;
    if (o.summary.revision == o.revision)
        return o.summary;
    VoglObjectSummary s;
    s.revision = o.revision;
    s.runsOnly = true;
    // The run operations are the chunks' words; between them only the fill polygon mode may stand.
    const auto otherWords = [&s](const std::uint32_t* w, const std::uint32_t* end) {
        while (w < end && s.runsOnly) {
            s.runsOnly = (*w & 0xF) == OpPolyMode && w + 1 < end && static_cast<int>(w[1]) == PYM_FILL;
            w += 2;
        }
    };
    for (const WordBlock& block : o.blocks) {
        const std::uint32_t* words = block.words.data();
        std::uint32_t at = 0;
        for (const VoglChunk& c : block.chunks) {
            otherWords(words + at, words + c.begin);
            if (c.items > 0) {
                if (!s.hasVertices) {
                    std::copy(c.box, c.box + 4, s.box);
                    s.hasVertices = true;
                }
                s.box[0] = std::min(s.box[0], c.box[0]);
                s.box[1] = std::min(s.box[1], c.box[1]);
                s.box[2] = std::max(s.box[2], c.box[2]);
                s.box[3] = std::max(s.box[3], c.box[3]);
            }
            s.hasLines = s.hasLines || c.lines > 0;
            s.longestSegment = std::max(s.longestSegment, static_cast<double>(c.longestSegment));
            if (c.colourOut >= 0)
                s.lastColour = c.colourOut;
            at = c.end;
        }
        otherWords(words + at, words + block.words.size());
    }
    o.summary = s;
    return s;
}

VoglReplayState VoglCurrentReplayState() {
    const Kit& k = kit();
    return {k.attr.colour, k.attr.polyMode, k.ax, k.bx, k.ay, k.by};
}

void VoglResetForTests() {
    Kit& k = kit();
    k.devices.clear();
    k.chosen.clear();
    k.outputName.clear();
    k.prefX = k.prefY = 0;
    k.matrix = Matrix{};
    k.matrixStack.clear();
    k.view = Viewport{};
    k.viewportStack.clear();
    k.attr = Attributes{};
    k.attributeStack.clear();
    k.graphX = k.graphY = 0;
    k.open = Kit::Open::None;
    k.openPoints.clear();
    k.objects.clear();
    k.nextObject = 0;
    k.recording = -1;
    k.callDepth = 0;
    std::fill(std::begin(k.queued), std::end(k.queued), false);
    k.queue.clear();
    k.buttons = 0;
    UpdateMapping();
}
