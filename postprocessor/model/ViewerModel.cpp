#include "postprocessor/model/ViewerModel.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <numeric>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/WorkerPool.h"
#include "platform/SystemText.h"
#include "postprocessor/model/FieldScanner.h"
#include "postprocessor/model/ViewerUtils.h"
#include "vogl/Vogl.h"

ViewerModel* theModel = nullptr;
ViewerModelHooks theModelHooks;

namespace {

// Message ids of the mesh reader.
constexpr unsigned kErrorIn = 20011, kLineNo = 20012, kMemory = 20009, kBadFormat = 20014;
constexpr unsigned kCountsInfo = 20101, kCountsDetail = 20102, kFormat = 20103, kUnsupported = 20104;
constexpr unsigned kElementType = 20105, kUnknown = 20106, kPointsMemory = 20109, kElementNo = 20110;
constexpr unsigned kMaterialsMemory = 20111, kPointNo = 20116, kAtPoint = 20117;
constexpr unsigned kErrorInLine = 20118, kAfterPoints = 20119;
constexpr unsigned kEdgeMemory[4] = {20112, 20113, 20114, 20115};
constexpr unsigned kMarkerGeometry = 20094;
constexpr unsigned kOutOfRange = 20160, kNotRegularFile = 20161, kCoincident = 20162, kPointPair = 20163;
constexpr unsigned kCannotOpen = 20152;

// Coordinates up to this magnitude keep the world window (up to 2.1 times the largest), the
// generated centres and the Gauss positions within the float range.
constexpr float kLargestCoordinate = 1e37f;

// Triangles per element, sides per element (consecutive node pairs around it) and generated
// centres, by nodes per element.
struct ElementShape {
    int nodes;
    int triangles;
    int sides;
    bool centre;
};
constexpr ElementShape kShapes[] = {
    {3, 1, 3, false}, {4, 4, 4, true}, {6, 4, 6, false}, {8, 8, 8, true}, {9, 8, 8, false}};

const ElementShape* ShapeOf(int n) {
    for (const ElementShape& shape : kShapes)
        if (shape.nodes == n)
            return &shape;
    return nullptr;
}

// The drawing triangles of one element, as node positions (0..n-1; -1 the generated centre). Their
// order is the contract of ElementNodes: the first two points of the leading triangles are the
// element's nodes in order (and the first point of the fifth triangle the 9-node centre).
constexpr int kTriangles3[1][3] = {{0, 1, 2}};
constexpr int kTriangles4[4][3] = {{0, 1, -1}, {2, 3, -1}, {1, 2, -1}, {3, 0, -1}};
constexpr int kTriangles6[4][3] = {{0, 1, 5}, {2, 3, 1}, {4, 5, 3}, {1, 3, 5}};
constexpr int kTriangles8[8][3] = {{0, 1, 7},  {2, 3, 1},  {4, 5, 3},  {6, 7, 5},
                                   {-1, 7, 1}, {-1, 1, 3}, {-1, 3, 5}, {-1, 5, 7}};
constexpr int kTriangles9[8][3] = {{0, 1, 7}, {2, 3, 1}, {4, 5, 3}, {6, 7, 5},
                                   {8, 7, 1}, {8, 1, 3}, {8, 3, 5}, {8, 5, 7}};

const int (*TrianglesOf(int n))[3] {
    switch (n) {
        case 3:
            return kTriangles3;
        case 4:
            return kTriangles4;
        case 6:
            return kTriangles6;
        case 8:
            return kTriangles8;
        default:
            return kTriangles9;
    }
}

// A failure of the read: one message, then the caller closes the file and returns 0.
int Fail(unsigned textId, unsigned detailId, long value) {
    ShowErrorIds(textId, detailId, value);
    return 0;
}
int Fail(unsigned textId, unsigned detailId) {
    ShowErrorIds(textId, detailId);
    return 0;
}

// Test seam: makes the n-th allocation of the next reads fail (0: none), to show the messages that a
// machine without memory would give.
int g_failAllocation = 0;

template <class T>
bool Allocate(std::vector<T>& array, std::size_t n) {
    if (g_failAllocation > 0 && --g_failAllocation == 0)
        return false;
    try {
        array.assign(n, T{});
        return true;
    } catch (const std::bad_alloc&) {
        array.clear();
        array.shrink_to_fit();
        return false;
    }
}

std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// The square world window around the bounding box, 1.1 times its larger extent; a box of no extent
// gets a window of side 1 around it.
// A side as the sorts see it.
struct Side {
    int node1, node2, elem1, elem2;
};

// Sorts data[0, n) in blocks on the threads, merged in pairs. Only identical items compare equal
// under the orders used here, so the result is the one std::sort gives.
template <class T, class Less>
void SortOnThreads(T* data, std::size_t n, Less less) {
    constexpr std::size_t kBlock = std::size_t{1} << 13;
    if (n <= kBlock) {
        std::sort(data, data + n, less);
        return;
    }
    const std::size_t blocks = (n + kBlock - 1) / kBlock;
    workers::ForEachBlock(static_cast<int>(blocks), [&](int b) {
        const auto first = static_cast<std::size_t>(b) * kBlock;
        std::sort(data + first, data + std::min(n, first + kBlock), less);
    });
    // Each round merges pairs of sorted runs from one buffer into the other.
    std::vector<T> spare(n);
    T* from = data;
    T* to = spare.data();
    for (std::size_t width = kBlock; width < n; width *= 2) {
        const std::size_t pairs = (n + 2 * width - 1) / (2 * width);
        workers::ForEachBlock(static_cast<int>(pairs), [&](int p) {
            const std::size_t lo = static_cast<std::size_t>(p) * 2 * width;
            const std::size_t mid = std::min(n, lo + width), hi = std::min(n, lo + 2 * width);
            std::merge(from + lo, from + mid, from + mid, from + hi, to + lo, less);
        });
        std::swap(from, to);
    }
    if (from != data)
        std::copy(from, from + n, data);
}

// Blocks of a pass over items or keys on the threads: fixed sizes, so that what a block does never
// depends on the thread count.
constexpr std::size_t kItemsPerBlock = std::size_t{1} << 15;
constexpr std::size_t kKeysPerBlock = std::size_t{1} << 12;

template <class Body>
void ForEachRange(std::size_t n, std::size_t perBlock, Body&& body) {
    const auto blocks = static_cast<int>((n + perBlock - 1) / perBlock);
    workers::ForEachBlock(blocks, blocks > 1, [&](int b) {
        const std::size_t first = static_cast<std::size_t>(b) * perBlock;
        body(b, first, std::min(n, first + perBlock));
    });
}

// Deals the n items item(0) .. item(n - 1) on the threads into to[0, n), one bucket per key(item) in
// [0, keys), in the order of the keys, and sorts each bucket on its own by less: O(n + keys) when
// the buckets are small. When the key never decreases along less, to is sorted whole. The order in
// which the threads deal the items does not show, since only identical items compare equal under
// the orders used here: each bucket is as std::sort leaves it. ends[k] is left at the end of bucket
// k in to (bucket k starts at ends[k - 1], bucket 0 at 0).
template <class T, class Item, class Key, class Less>
void SortInBuckets(std::size_t n, Item item, std::size_t keys, Key key, Less less, T* to,
                   std::vector<int>& ends) {
    ends.assign(keys, 0);
    ForEachRange(n, kItemsPerBlock, [&](int, std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last; ++i)
            std::atomic_ref<int>(ends[key(item(i))]).fetch_add(1, std::memory_order_relaxed);
    });
    int start = 0;
    for (int& count : ends) start += std::exchange(count, start);
    ForEachRange(n, kItemsPerBlock, [&](int, std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last; ++i) {
            const T t = item(i);
            to[std::atomic_ref<int>(ends[key(t)]).fetch_add(1, std::memory_order_relaxed)] = t;
        }
    });
    // A bucket of many items (a mesh whose points lie on one line, a thousand elements on one side)
    // is sorted on all threads once the others are done.
    constexpr int kLargeBucket = 1 << 14;
    std::vector<std::size_t> large;
    std::mutex largeFound;
    ForEachRange(keys, kKeysPerBlock, [&](int, std::size_t first, std::size_t last) {
        for (std::size_t k = first; k < last; ++k) {
            const int from = k ? ends[k - 1] : 0, end = ends[k];
            if (end - from <= kLargeBucket) {
                std::sort(to + from, to + end, less);
            } else {
                const std::lock_guard hold(largeFound);
                large.push_back(k);
            }
        }
    });
    for (const std::size_t k : large) {
        const int from = k ? ends[k - 1] : 0;
        SortOnThreads(to + from, static_cast<std::size_t>(ends[k] - from), less);
    }
}

void ComputeWindow(ViewerModel& m) {
    const float dx = m.xMax - m.xMin;
    const float dy = m.yMax - m.yMin;
    float mx = 0.5f, my = 0.5f;
    if (dx > 0.0f || dy > 0.0f) {
        if (dx >= dy) {
            mx = 0.05f * dx;
            my = (dx - dy) / 2 + 0.05f * dx;
        } else {
            my = 0.05f * dy;
            mx = (dy - dx) / 2 + 0.05f * dy;
        }
    }
    float window[4] = {m.xMin - mx, m.yMin - my, m.xMax + mx, m.yMax + my};
    // Far from the origin the margins can vanish in single precision (a mesh of one point at 1e10).
    HoldInSinglePrecision(window[0], window[2]);
    HoldInSinglePrecision(window[1], window[3]);
    std::copy(window, window + 4, m.window);
    std::copy(window, window + 4, m.homeWindow);
    std::copy(window, window + 4, m.previousWindow);
}

class MeshReader {
public:
    MeshReader(TextFile& file, ViewerModel& model) : m_file(file), m_model(model) {}
    int Read();

private:
    int ReadHeader();
    int Allocate();
    int ReadPoints();
    void ReportCoincidentPoints() const;
    int ReadElements();
    struct ElementRecord {
        int e;
        int n[9];
        int material;
        bool ok;
    };
    ElementRecord ParseElement(std::string_view line) const;
    void StoreElement(const ElementRecord& r, long firstSide);
    void BuildSides(int sides);

    TextFile& m_file;
    ViewerModel& m_model;
    std::string_view m_line;
    long m_elements = 0, m_points = 0;
    int m_nodes = 3;
    const ElementShape* m_shape = nullptr;
    int m_sideCapacity = 0;
};

int MeshReader::Read() {
    if (!ReadHeader() || !Allocate() || !ReadPoints())
        return 0;
    ComputeWindow(m_model);
    return ReadElements();
}

int MeshReader::ReadHeader() {
    int read = ReadTextLine(m_file, m_line);
    if (read < 0)
        return Fail(kErrorIn, kLineNo, 1);
    m_model.resultsInMeshFile = Upper(m_line) == LoadResString(kMarkerGeometry);
    const int more = m_model.resultsInMeshFile ? 7 : 6;
    for (int i = 1; i <= more; ++i) {
        if (ReadTextLine(m_file, m_line) < 0)
            return Fail(kErrorIn, kLineNo, i);
    }
    // A "#" in the first column reads as a blank, which the counts' leading blank skips anyway.
    FieldScanner counts(m_line.substr(!m_line.empty() && m_line[0] == '#' ? 1 : 0));
    const int fields =
        counts.Long(m_elements) ? (counts.Long(m_points) ? (counts.Int(m_nodes) ? 3 : 2) : 1) : 0;
    if (fields < 2)
        return Fail(kCountsInfo, kCountsDetail);
    if (fields == 2)
        m_nodes = 3;
    // Counts the rest of the file cannot hold (every point and element line takes at least one
    // character and a line break) are refused before anything is sized by them.
    const std::int64_t room = m_file.RemainingBytes();
    if (m_elements < 1 || m_points < 1 || m_elements > INT_MAX / 8 || m_points > INT_MAX / 2 - m_elements ||
        2 * (static_cast<std::int64_t>(m_elements) + m_points) > room + 1)
        return Fail(kFormat, kUnsupported);
    if (ReadTextLine(m_file, m_line) < 0)
        return Fail(kErrorIn, kLineNo, 8);
    return 1;
}

int MeshReader::Allocate() {
    FreeModel();
    m_model.elementCount = static_cast<int>(m_elements);
    m_model.pointCount = static_cast<int>(m_points);
    m_shape = ShapeOf(m_nodes);
    if (!m_shape)
        return Fail(kElementType, kUnknown, m_nodes);
    m_model.nodesPerElement = m_nodes;
    m_model.triangleCount = m_model.elementCount * m_shape->triangles;
    m_model.totalPointCount = m_model.pointCount + (m_shape->centre ? m_model.elementCount : 0);
    m_sideCapacity = m_model.elementCount * m_shape->sides;

    const auto total = static_cast<std::size_t>(m_model.totalPointCount);
    const auto triangles = static_cast<std::size_t>(m_model.triangleCount);
    const auto sides = static_cast<std::size_t>(m_sideCapacity);
    if (!::Allocate(m_model.points, 2 * total))
        return Fail(kMemory, kPointsMemory, m_model.totalPointCount);
    std::vector<int>* triangleArrays[3] = {&m_model.triNode1, &m_model.triNode2, &m_model.triNode3};
    for (int k = 0; k < 3; ++k)
        if (!::Allocate(*triangleArrays[k], triangles))
            return Fail(kMemory, kElementNo, k);
    if (!::Allocate(m_model.elemMaterial, triangles) ||
        !::Allocate(m_model.elemMaterialNumber, static_cast<std::size_t>(m_model.elementCount)))
        return Fail(kMemory, kMaterialsMemory, m_model.triangleCount);
    std::vector<int>* edgeArrays[4] = {&m_model.edgeNode1, &m_model.edgeNode2, &m_model.edgeElem1,
                                       &m_model.edgeElem2};
    for (int k = 0; k < 4; ++k)
        if (!::Allocate(*edgeArrays[k], sides))
            return Fail(kMemory, kEdgeMemory[k], m_sideCapacity);
    return 1;
}

// A point line as parsed apart from the others; whether its number was met before is for the check
// in file order.
struct PointRecord {
    long k;
    float x, y;
    // What is wrong with the line before that check (a field that does not read, a number outside
    // 1..P, a coordinate that is not finite) and after it (a coordinate beyond the float range).
    unsigned before, after;
};

PointRecord ParsePoint(std::string_view line, long pointCount) {
    FieldScanner fields(line);
    PointRecord r{0, 0.0f, 0.0f, 0, 0};
    const bool read = fields.Long(r.k) && fields.Float(r.x) && fields.Float(r.y);
    if (!read && fields.OutOfRange())
        r.before = kOutOfRange;
    else if (!read || r.k < 1 || r.k > pointCount || !std::isfinite(r.x) || !std::isfinite(r.y))
        r.before = kBadFormat;
    else if (std::fabs(r.x) > kLargestCoordinate || std::fabs(r.y) > kLargestCoordinate)
        r.after = kOutOfRange;
    return r;
}

int MeshReader::ReadPoints() {
    ViewerModel& m = m_model;
    m.xMax = m.yMax = -3.4028235e38f;
    m.xMin = m.yMin = 3.4028235e38f;
    std::vector<std::uint8_t> seen;
    if (!::Allocate(seen, static_cast<std::size_t>(m.pointCount)))
        return Fail(kMemory, kPointsMemory, m.totalPointCount);
    std::vector<std::string_view> lines;
    std::vector<PointRecord> records;
    for (long j = 1; j <= m.pointCount;) {
        int wanted = 0;
        const int got =
            ParseBatch(m_file, m.pointCount - j + 1, lines, records, wanted,
                       [&](std::string_view line, PointRecord& r) { r = ParsePoint(line, m.pointCount); });
        for (const PointRecord& r : records) {
            // A point outside 1..P, met twice, or at a coordinate beyond the float range is refused.
            if (r.before)
                return Fail(r.before, kAtPoint, j);
            if (seen[static_cast<std::size_t>(r.k - 1)])
                return Fail(kBadFormat, kAtPoint, j);
            if (r.after)
                return Fail(r.after, kAtPoint, j);
            seen[static_cast<std::size_t>(r.k - 1)] = 1;
            m.xMax = std::max(m.xMax, r.x);
            m.xMin = std::min(m.xMin, r.x);
            m.yMax = std::max(m.yMax, r.y);
            m.yMin = std::min(m.yMin, r.y);
            m.points[static_cast<std::size_t>(2 * (r.k - 1))] = r.x;
            m.points[static_cast<std::size_t>(2 * (r.k - 1) + 1)] = r.y;
            ++j;
        }
        // The batch stops short only before the end of the file, a read error, or a last line
        // without its line break, which was cut while it was written: its last number may be short
        // of digits.
        if (got < wanted)
            return Fail(kErrorIn, kPointNo, j);
    }
    if (ReadTextLine(m_file, m_line) < 0)
        return Fail(kErrorInLine, kAfterPoints, m.pointCount);
    ReportCoincidentPoints();
    return 1;
}

// Two nodes at one place are drawn as one and join what the mesh kept apart; a writer's rounding
// (a model of millimetres in metres with three decimals) makes them without a word. The mesh is
// still shown, as the file has it.
void MeshReader::ReportCoincidentPoints() const {
    const ViewerModel& m = m_model;
    struct Place {
        float x, y;
        int k;
    };
    const auto n = static_cast<std::size_t>(std::max(m.pointCount, 0));
    if (n < 2)
        return;
    // One bucket per point, by a hash of the place (0 and -0 are one coordinate, as they compare
    // equal), so that the points of one place share a bucket. A key by x alone would put a grid's
    // rows of points on a few keys, for which the threads would queue.
    const auto bits = [](float v) { return std::uint64_t{std::bit_cast<std::uint32_t>(v + 0.0f)}; };
    const auto placeLess = [](const Place& a, const Place& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; };
    // Kept for the next read, as the model's arrays are.
    static std::vector<Place> order;
    static std::vector<int> ends;
    order.resize(n);
    SortInBuckets(
        n,
        [&m](std::size_t k) {
            return Place{m.points[2 * k], m.points[2 * k + 1], static_cast<int>(k)};
        },
        n,
        [&](const Place& p) {
            return static_cast<std::size_t>(
                ((bits(p.x) * 0x9E3779B97F4A7C15u ^ bits(p.y) * 0xC2B2AE3D27D4EB4Fu) >> 32) % n);
        },
        [&](const Place& a, const Place& b) { return placeLess(a, b) || (!placeLess(b, a) && a.k < b.k); },
        order.data(), ends);
    // The first place held twice in the order of x, then y: in each bucket the first two equal
    // neighbours, which are that bucket's first such place with its two lowest numbers; then the
    // least of the buckets'.
    std::vector<std::size_t> firstPair((n + kKeysPerBlock - 1) / kKeysPerBlock, n);
    ForEachRange(n, kKeysPerBlock, [&](int b, std::size_t first, std::size_t last) {
        std::size_t& found = firstPair[static_cast<std::size_t>(b)];
        for (std::size_t key = first; key < last; ++key) {
            const auto from = static_cast<std::size_t>(key ? ends[key - 1] : 0);
            for (std::size_t i = from + 1; i < static_cast<std::size_t>(ends[key]); ++i) {
                if (order[i - 1].x != order[i].x || order[i - 1].y != order[i].y)
                    continue;
                if (found == n || placeLess(order[i], order[found]))
                    found = i;
                break;
            }
        }
    });
    std::size_t i = n;
    for (const std::size_t found : firstPair)
        if (found != n && (i == n || placeLess(order[found], order[i])))
            i = found;
    if (i == n)
        return;
    std::string detail = LoadResString(kPointPair);
    for (int number : {order[i - 1].k + 1, order[i].k + 1}) {
        const std::size_t at = detail.find("%d");
        if (at != std::string::npos)
            detail.replace(at, 2, std::to_string(number));
    }
    ShowError(LoadResString(kCoincident), detail, false, 0);
}

int MeshReader::ReadElements() {
    std::vector<std::uint8_t> seen;
    if (!::Allocate(seen, static_cast<std::size_t>(m_model.elementCount)))
        return Fail(kMemory, kMaterialsMemory, m_model.triangleCount);
    std::vector<std::string_view> lines;
    std::vector<ElementRecord> records;
    for (long l = 1; l <= m_model.elementCount;) {
        int wanted = 0;
        const int got =
            ParseBatch(m_file, m_model.elementCount - l + 1, lines, records, wanted,
                       [this](std::string_view line, ElementRecord& r) { r = ParseElement(line); });
        // An element number met twice is at fault where it is met the second time.
        int good = 0;
        while (good < got) {
            const ElementRecord& r = records[static_cast<std::size_t>(good)];
            if (!r.ok || seen[static_cast<std::size_t>(r.e)])
                break;
            seen[static_cast<std::size_t>(r.e)] = 1;
            ++good;
        }
        // Every element before takes its sides, so the line's sides follow from its place.
        const long firstSide = (l - 1) * m_shape->sides;
        ParseInBlocks(good, [&](int first, int last) {
            for (int i = first; i < last; ++i)
                StoreElement(records[static_cast<std::size_t>(i)],
                             firstSide + static_cast<long>(i) * m_shape->sides);
        });
        l += good;
        if (good < got)
            return Fail(kBadFormat, kElementNo, l);
        if (got < wanted)
            return Fail(kErrorIn, kElementNo, l);
    }
    BuildSides(m_model.elementCount * m_shape->sides);
    m_model.nodeLabelsBuilt = m_model.elementLabelsBuilt = m_model.gaussLabelsBuilt = 0;
    m_model.boundaryBuilt = m_model.meshBuilt = m_model.gaussBuilt = 0;
    return 1;
}

// One element line's fields. Not ok for a wrong field count, an element number outside 1..E, a node
// outside 1..P, or a node repeated within the element; whether the number was met before is for the
// check in file order.
MeshReader::ElementRecord MeshReader::ParseElement(std::string_view line) const {
    const ViewerModel& m = m_model;
    ElementRecord r{};
    FieldScanner fields(line);
    long number = 0;
    long node[9];
    if (!fields.Long(number))
        return r;
    for (int a = 0; a < m_nodes; ++a)
        if (!fields.Long(node[a]))
            return r;
    int material = 7;
    if (!fields.Int(material))
        material = 7;
    if (number < 1 || number > m.elementCount)
        return r;
    for (int a = 0; a < m_nodes; ++a) {
        if (node[a] < 1 || node[a] > m.pointCount)
            return r;
        r.n[a] = static_cast<int>(node[a] - 1);
        for (int b = 0; b < a; ++b)
            if (r.n[b] == r.n[a])
                return r;
    }
    r.e = static_cast<int>(number - 1);
    r.material = material;
    r.ok = true;
    return r;
}

// An element's triangles and centre go to its own block, its sides from firstSide on.
void MeshReader::StoreElement(const ElementRecord& r, long firstSide) {
    ViewerModel& m = m_model;
    const int e = r.e;
    const int* n = r.n;
    int centre = -1;
    if (m_shape->centre) {
        centre = m.pointCount + e;
        float x = 0.0f, y = 0.0f;
        for (int a = 0; a < m_nodes; ++a) {
            // 4 nodes: the mean of the corners; 8 nodes: the serendipity centre, 1/2 of the mid-side
            // nodes less 1/4 of the corners.
            const float w = m_nodes == 4 ? 0.25f : (a % 2 ? 0.5f : -0.25f);
            x += w * m.points[static_cast<std::size_t>(2 * n[a])];
            y += w * m.points[static_cast<std::size_t>(2 * n[a] + 1)];
        }
        m.points[static_cast<std::size_t>(2 * centre)] = x;
        m.points[static_cast<std::size_t>(2 * centre + 1)] = y;
    }
    const int(*triangles)[3] = TrianglesOf(m_nodes);
    for (int t = 0; t < m_shape->triangles; ++t) {
        const auto at = static_cast<std::size_t>(e * m_shape->triangles + t);
        auto point = [&](int local) { return local < 0 ? centre : n[local]; };
        m.triNode1[at] = point(triangles[t][0]);
        m.triNode2[at] = point(triangles[t][1]);
        m.triNode3[at] = point(triangles[t][2]);
    }
    for (int a = 0; a < m_shape->sides; ++a) {
        const int p = n[a], q = n[(a + 1) % m_shape->sides];
        const auto s = static_cast<std::size_t>(firstSide + a);
        m.edgeNode1[s] = std::min(p, q);
        m.edgeNode2[s] = std::max(p, q);
        m.edgeElem1[s] = e;
        m.edgeElem2[s] = 0;
    }
    m.elemMaterial[static_cast<std::size_t>(e)] = static_cast<std::uint8_t>(r.material & 0xFF);
    m.elemMaterialNumber[static_cast<std::size_t>(e)] = r.material;
}

// Sort by nodes, merge equal node pairs (the second element is the larger index of the two), then
// sort by elements so the sides of one element only, the outline, come first. Room past the distinct
// sides keeps the sides sorted by nodes.
void MeshReader::BuildSides(int sides) {
    ViewerModel& m = m_model;
    const auto n = static_cast<std::size_t>(std::max(sides, 0));
    // Kept for the next read: fresh memory costs more than the sorts.
    static std::vector<Side> byNodes, merged;
    static std::vector<int> ends;
    byNodes.resize(n);
    merged.resize(n);
    const auto points = static_cast<std::size_t>(std::max(m.pointCount, 1));
    SortInBuckets(
        n,
        [&m](std::size_t i) {
            return Side{m.edgeNode1[i], m.edgeNode2[i], m.edgeElem1[i], m.edgeElem2[i]};
        },
        points, [](const Side& a) { return static_cast<std::size_t>(a.node1); },
        [](const Side& a, const Side& b) {
            return std::tie(a.node1, a.node2, a.elem1, a.elem2) <
                   std::tie(b.node1, b.node2, b.elem1, b.elem2);
        },
        byNodes.data(), ends);
    // Equal node pairs share a bucket, so blocks of buckets merge their own sides apart.
    const auto rangeOf = [&](std::size_t first, std::size_t last) {
        return std::pair{first ? ends[first - 1] : 0, ends[last - 1]};
    };
    std::vector<int> mergedBefore((points + kKeysPerBlock - 1) / kKeysPerBlock + 1, 0);
    ForEachRange(points, kKeysPerBlock, [&](int b, std::size_t first, std::size_t last) {
        const auto [from, to] = rangeOf(first, last);
        int distinct = 0;
        for (int i = from; i < to; ++i) {
            const auto k = static_cast<std::size_t>(i);
            distinct += i == from || byNodes[k].node1 != byNodes[k - 1].node1 ||
                        byNodes[k].node2 != byNodes[k - 1].node2;
        }
        mergedBefore[static_cast<std::size_t>(b) + 1] = distinct;
    });
    std::partial_sum(mergedBefore.begin(), mergedBefore.end(), mergedBefore.begin());
    ForEachRange(points, kKeysPerBlock, [&](int b, std::size_t first, std::size_t last) {
        const auto [from, to] = rangeOf(first, last);
        int w = mergedBefore[static_cast<std::size_t>(b)] - 1;
        for (int i = from; i < to; ++i) {
            const Side& side = byNodes[static_cast<std::size_t>(i)];
            if (i == from || side.node1 != merged[static_cast<std::size_t>(w)].node1 ||
                side.node2 != merged[static_cast<std::size_t>(w)].node2)
                merged[static_cast<std::size_t>(++w)] = {side.node1, side.node2, side.elem1, 0};
            else
                merged[static_cast<std::size_t>(w)].elem2 = side.elem1;
        }
    });
    m.edgeCount = sides > 0 ? mergedBefore.back() : 0;
    const auto edges = static_cast<std::size_t>(m.edgeCount);
    const auto store = [&m](const std::vector<Side>& from, std::size_t first, std::size_t last) {
        ForEachRange(last - first, kItemsPerBlock, [&](int, std::size_t a, std::size_t b) {
            for (std::size_t i = first + a; i < first + b; ++i) {
                m.edgeNode1[i] = from[i].node1;
                m.edgeNode2[i] = from[i].node2;
                m.edgeElem1[i] = from[i].elem1;
                m.edgeElem2[i] = from[i].elem2;
            }
        });
    };
    store(byNodes, edges, n);
    SortInBuckets(
        edges, [](std::size_t i) { return merged[i]; }, static_cast<std::size_t>(std::max(m.elementCount, 1)),
        [](const Side& a) { return static_cast<std::size_t>(a.elem2); },
        [](const Side& a, const Side& b) {
            return std::tie(a.elem2, a.elem1, a.node1, a.node2) <
                   std::tie(b.elem2, b.elem1, b.node1, b.node2);
        },
        byNodes.data(), ends);
    store(byNodes, 0, edges);
    m.boundaryEdgeCount = m.edgeCount;
    for (int i = 0; i < m.edgeCount; ++i) {
        if (m.edgeElem2[static_cast<std::size_t>(i)] != 0) {
            m.boundaryEdgeCount = i;
            break;
        }
    }
}

int Compare(int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); }

}  // namespace

void HoldInSinglePrecision(float& low, float& high) {
    // A float's step at magnitude a is at most a * 2^-23; the smallest normal float keeps a window at
    // the origin from being nothing at all.
    const double far = std::max(std::fabs(double(low)), std::fabs(double(high)));
    const double wanted = std::max(kWindowFloatSteps * far * 0x1p-23, double(kWindowFloatSteps) * 0x1p-126);
    if (double(high) - double(low) >= wanted)
        return;
    const double middle = (double(low) + double(high)) / 2;
    low = static_cast<float>(middle - wanted / 2);
    high = static_cast<float>(middle + wanted / 2);
}

// Test seam of the allocation-failure messages (declared in the tests only).
void FailModelAllocationForTest(int nth) { g_failAllocation = nth; }

int ViewerModel::ElementNodes(int k, int nodes[9]) const {
    const ElementShape* shape = ShapeOf(nodesPerElement);
    if (!shape || k < 0 || k >= elementCount)
        return 0;
    const int first = k * shape->triangles;
    if (nodesPerElement == 3) {
        nodes[0] = triNode1[static_cast<std::size_t>(first)];
        nodes[1] = triNode2[static_cast<std::size_t>(first)];
        nodes[2] = triNode3[static_cast<std::size_t>(first)];
        return 3;
    }
    const int pairs = nodesPerElement == 4 ? 2 : (nodesPerElement == 6 ? 3 : 4);
    for (int t = 0; t < pairs; ++t) {
        nodes[2 * t] = triNode1[static_cast<std::size_t>(first + t)];
        nodes[2 * t + 1] = triNode2[static_cast<std::size_t>(first + t)];
    }
    if (nodesPerElement == 9)
        nodes[8] = triNode1[static_cast<std::size_t>(first + 4)];
    return nodesPerElement;
}

void ResetModel() {
    ViewerModel* m = theModel;
    if (!m)
        return;
    ViewerModel fresh;
    fresh.elementCount = m->elementCount;
    fresh.pointCount = m->pointCount;
    fresh.boundaryEdgeCount = m->boundaryEdgeCount;
    fresh.resultsInMeshFile = m->resultsInMeshFile;
    // The analyses belong to ReleaseAnalyses, not to the reset.
    fresh.analyses = std::move(m->analyses);
    fresh.analysisMenu = std::move(m->analysisMenu);
    fresh.analysisCount = m->analysisCount;
    // The arrays are emptied but keep their storage for the next model: on a large mesh fresh
    // memory costs more than the whole read.
    for (auto array : {&ViewerModel::triNode1, &ViewerModel::triNode2, &ViewerModel::triNode3,
                       &ViewerModel::edgeNode1, &ViewerModel::edgeNode2, &ViewerModel::edgeElem1,
                       &ViewerModel::edgeElem2, &ViewerModel::elemMaterialNumber}) {
        (m->*array).clear();
        (fresh.*array).swap(m->*array);
    }
    for (auto array : {&ViewerModel::points, &ViewerModel::gaussXY}) {
        (m->*array).clear();
        (fresh.*array).swap(m->*array);
    }
    m->elemMaterial.clear();
    fresh.elemMaterial.swap(m->elemMaterial);
    *m = std::move(fresh);
}

void FreeModel() {
    ViewerModel* m = theModel;
    if (!m)
        return;
    for (int& object : m->displayObjects) {
        if (object != 0)
            delobj(object);
        object = 0;
    }
    // Whether the facts panel is shown is the user's choice, kept across models.
    const std::uint8_t infoShown = m->infoShown;
    ResetModel();
    m->infoShown = infoShown;
}

int OpenModel(const std::string& path) {
    TextFile file;
    if (!file.Open(path)) {
        // Said with the system's reason: a folder or a named pipe under a mesh file's name is no
        // file to read, and a file without read permission says so.
        const int error = errno;
        std::string text = LoadResString(kCannotOpen);
        if (const std::size_t at = text.find("%s"); at != std::string::npos)
            text.replace(at, 2, path);
        ShowError(text, error == EINVAL ? LoadResString(kNotRegularFile) : platform::SystemErrorText(error),
                  false, 0);
        return 0;
    }
    if (!theModel) {
        theModel = new ViewerModel();
        ResetModel();
    }
    if (!theModel->fileName.empty()) {
        ReleaseAnalyses();
        FreeModel();
        if (theModelHooks.resetDeformedShape)
            theModelHooks.resetDeformedShape();
    }
    if (!ParseModelFile(file)) {
        FreeModel();
        return 0;
    }
    theModel->fileName = path;
    if (theModel->infoShown && theModelHooks.modelInfoShown)
        theModelHooks.modelInfoShown();
    theModel->resultsLoaded = 0;
    return MENU_REFRESH;
}

int ParseModelFile(TextFile& file) {
    if (!theModel) {
        theModel = new ViewerModel();
        ResetModel();
    }
    const MessageFileScope naming(file.Path());
    const int result = MeshReader(file, *theModel).Read();
    file.Close();
    return result;
}

int CompareEdgesByNodes(int i, int j) {
    const ViewerModel& m = *theModel;
    const auto a = static_cast<std::size_t>(i), b = static_cast<std::size_t>(j);
    if (int c = Compare(m.edgeNode1[a], m.edgeNode1[b]))
        return c;
    if (int c = Compare(m.edgeNode2[a], m.edgeNode2[b]))
        return c;
    if (int c = Compare(m.edgeElem1[a], m.edgeElem1[b]))
        return c;
    return Compare(m.edgeElem2[a], m.edgeElem2[b]);
}

int CompareEdgeNodes(int i, int j) {
    const ViewerModel& m = *theModel;
    const auto a = static_cast<std::size_t>(i), b = static_cast<std::size_t>(j);
    if (int c = Compare(m.edgeNode1[a], m.edgeNode1[b]))
        return c;
    return Compare(m.edgeNode2[a], m.edgeNode2[b]);
}

int CompareEdgesByElements(int i, int j) {
    const ViewerModel& m = *theModel;
    const auto a = static_cast<std::size_t>(i), b = static_cast<std::size_t>(j);
    if (int c = Compare(m.edgeElem2[a], m.edgeElem2[b]))
        return c;
    if (int c = Compare(m.edgeElem1[a], m.edgeElem1[b]))
        return c;
    if (int c = Compare(m.edgeNode1[a], m.edgeNode1[b]))
        return c;
    return Compare(m.edgeNode2[a], m.edgeNode2[b]);
}
