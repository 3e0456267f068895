/*
 * Turns the bytes of a Gmsh mesh, format 2.2 or 4.1, ASCII or binary, into a plane Mesh of area
 * elements, boundary sides, points and groups. The sections are first parsed into raw nodes and
 * elements that still carry the file's tags; then a fixed chain of steps resolves the tags,
 * renumbers the nodes, turns the elements and matches lines to element sides. So the sections
 * after the format may come in varying order. The steps share one cursor and one failure place.
 * The first failure ends the reading, and the caller gets an empty mesh and a message with place
 * and cause.
 */
#include "preprocessor/model/GmshMesh.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "core/Element.h"
#include "core/ElementTypes.h"
#include "platform/StringTable.h"

namespace gmshmesh {
namespace {

// The texts of the refusals (PreQuorl's string table).
constexpr unsigned kLineNumber = 75;
constexpr unsigned kByteOffset = 130;
constexpr unsigned kNotAMesh = 131;
constexpr unsigned kUnknownVersion = 132;
constexpr unsigned kTruncated = 133;
constexpr unsigned kBadValue = 134;
constexpr unsigned kSolidElement = 135;
constexpr unsigned kUnsupportedType = 136;
constexpr unsigned kMixedOrders = 137;
constexpr unsigned kNoAreaElements = 138;
constexpr unsigned kUnknownNode = 139;
constexpr unsigned kDistorted = 140;
constexpr unsigned kRepeatedNodeTag = 141;
constexpr unsigned kNotASide = 142;
constexpr unsigned kNotPlane = 143;
constexpr unsigned kRepeatedElement = 144;
constexpr unsigned kMissingSection = 145;
constexpr unsigned kLoosePoint = 146;
constexpr unsigned kTwoSurfaceGroups = 147;
constexpr unsigned kUnnamedSurface = 152;
constexpr unsigned kUnnamedCurve = 153;
constexpr unsigned kUnnamedPoint = 154;
constexpr unsigned kFileUnreadable = 61697;

// A text of the table with each "%s" replaced in turn by the next argument; the text is never a format.
std::string Text(unsigned id, std::initializer_list<std::string> arguments = {}) {
    std::string text = platform::LoadString(id);
    size_t from = 0;
    for (const std::string& argument : arguments) {
        const size_t at = text.find("%s", from);
        // Arguments beyond the last "%s" are dropped; a "%s" left without an argument stays in the
        // text.
        if (at == std::string::npos)
            break;
        text.replace(at, 2, argument);
        // The search goes on behind the inserted argument, so a "%s" that came in with it, for
        // example in the echo of a bad line of the file, is not filled by the next argument.
        from = at + argument.size();
    }
    return text;
}

// What a Gmsh element type is to the reader. nodeCount 0: a type it does not know.
struct GmshType {
    // 3 for a solid and -1 for an unknown type. Both have nodeCount 0, so the dimension has to be
    // tested first to tell them apart.
    int dimension;
    int nodeCount;
    int typeCode;  // the program's area type, 0 for the others
    int order;     // 1 linear, 2 quadratic, 0 neither of the two taken
    // Program position k (0-based) takes Gmsh node order[k].
    std::array<int, 9> order9;
};

constexpr int kLine2 = 1, kLine3 = 8, kPoint = 15;

// Takes any number a file may hold; what is not listed ends in the result with dimension -1. Gmsh
// lists the corners first and then the mid-side nodes, while the program goes round the outline,
// so the quadratic area types need a reordering and the linear ones do not.
GmshType TypeOf(int gmshType) {
    switch (gmshType) {
        case 2:
            return {2, 3, kElemTri3, 1, {0, 1, 2}};
        case 9:
            // Example: the file's nodes 11 12 13 21 22 23 become 11 21 12 22 13 23, each mid-side
            // node between its two corners.
            return {2, 6, kElemTri6, 2, {0, 3, 1, 4, 2, 5}};
        case 3:
            return {2, 4, kElemQu4, 1, {0, 1, 2, 3}};
        case 16:
            return {2, 8, kElemQu8, 2, {0, 4, 1, 5, 2, 6, 3, 7}};
        case 10:
            // The first eight entries are those of the 8-node type; the centre node stays last,
            // outside the outline.
            return {2, 9, kElemQu9, 2, {0, 4, 1, 5, 2, 6, 3, 7, 8}};
        case kLine2:
            // For lines the file's order is kept: the two ends first, then the middle node.
            // FindSides relies on this.
            return {1, 2, 0, 1, {0, 1}};
        case kLine3:
            return {1, 3, 0, 2, {0, 1, 2}};
        case kPoint:
            return {0, 1, 0, 0, {0}};
        default:
            break;
    }
    // Solids: tetrahedra, hexahedra, prisms, pyramids of every order Gmsh writes.
    static constexpr int kSolids[] = {
        4,   5,   6,   7,   11,  12,  13,  14,  17,  18,  19,  29,  30,  31,  32,  33,  34,
        35,  71,  72,  73,  74,  75,  79,  80,  81,  82,  83,  84,  85,  86,  87,  88,  89,
        90,  91,  92,  93,  94,  95,  96,  97,  98,  99,  100, 101, 102, 103, 104, 105, 106,
        107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123,
        124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140};
    // Solids are recognised only so that they get a refusal text of their own instead of the one
    // for unknown types.
    if (std::find(std::begin(kSolids), std::end(kSolids), gmshType) != std::end(kSolids))
        return {3, 0, 0, 0, {}};
    return {-1, 0, 0, 0, {}};
}

// A refusal: where (byte offset into the file) and the text of its cause.
struct Refusal {
    size_t offset = 0;
    std::string cause;
};

// One element as the file gives it, before the nodes are looked up.
struct RawElement {
    long long tag;
    int gmshType;
    int physical;      // 2.2: the physical tag (0 none); 4.1: the entity's tag
    size_t offset;     // where it stands, for the messages
    // The number of nodes is not stored: it is TypeOf(gmshType).nodeCount entries of the pool from
    // here on.
    size_t firstNode;  // into the node-tag pool
};

// A tag alone does not identify an entity: a curve 1 and a surface 1 may both exist, so the
// dimension is part of the key.
struct EntityKey {
    int dimension;
    int tag;
    bool operator==(const EntityKey&) const = default;
};
struct EntityHash {
    // The dimension fills the upper 32 bits and the tag the lower ones. The cast to unsigned keeps
    // a negative tag out of the upper half: dimension 2 with tag -1 gives 8589934592 + 4294967295
    // = 12884901887.
    size_t operator()(const EntityKey& key) const {
        return std::hash<long long>()((static_cast<long long>(key.dimension) << 32) ^
                                      static_cast<unsigned>(key.tag));
    }
};

// Serves one text only: Read moves the cursor forward and nothing sets the collected data back, so
// each file needs a new Reader.
class Reader {
public:
    // Only a view is kept, and m_section is a view into the same text, so the text must outlive
    // the reader.
    Reader(std::string_view text) : m_text(text) {}

    bool Read(Mesh& mesh, Refusal& refusal);

private:
    // --- Low-level reading ------------------------------------------------------------------------
    void Fail(unsigned id, std::initializer_list<std::string> arguments = {}) {
        // Only the first failure is kept, with the place that m_failAt holds at this moment; a
        // caller that wants another place must set m_failAt before the call. Fail does not stop
        // anything itself: the caller has to return false.
        if (!m_failed) {
            m_failed = true;
            m_refusal.offset = m_failAt;
            m_refusal.cause = Text(id, arguments);
        }
    }
    bool AtEnd() const { return m_pos >= m_text.size(); }
    void SkipBlanks() {
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t' ||
                                         m_text[m_pos] == '\r' || m_text[m_pos] == '\n'))
            ++m_pos;
    }
    // Where the next value begins: after the blanks of an ASCII file; binary data has no blanks.
    size_t Here() {
        if (!m_binary)
            SkipBlanks();
        return m_pos;
    }
    std::string_view Token() {
        // As the blanks are skipped first, an empty token means that the text has ended. NoValue
        // uses this to tell a cut file from a bad value.
        SkipBlanks();
        m_failAt = m_pos;
        const size_t start = m_pos;
        while (m_pos < m_text.size() && m_text[m_pos] != ' ' && m_text[m_pos] != '\t' &&
               m_text[m_pos] != '\r' && m_text[m_pos] != '\n')
            ++m_pos;
        return m_text.substr(start, m_pos - start);
    }
    // The section a value belongs to, for the messages.
    std::string Section() const { return "$" + std::string(m_section); }
    bool NoValue(std::string_view token) {
        // The result is false in both cases, so that the readers of values can return it directly.
        if (token.empty())
            Fail(kTruncated, {Section()});
        else
            Fail(kBadValue, {Section()});
        return false;
    }
    bool AsciiInt(long long& value) {
        const std::string_view token = Token();
        const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
        // The whole token has to be consumed: "12x" or "1.5" is refused as an integer instead of
        // being read as 12 or 1.
        if (token.empty() || error != std::errc() || end != token.data() + token.size())
            return NoValue(token);
        return true;
    }
    bool AsciiDouble(double& value) {
        const std::string_view token = Token();
        const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
        // std::from_chars also accepts "inf" and "nan", so the finite check is needed besides the
        // error code.
        if (token.empty() || error != std::errc() || end != token.data() + token.size() ||
            !std::isfinite(value))
            return NoValue(token);
        return true;
    }
    template <class T>
    bool Binary(T& value) {
        m_failAt = m_pos;
        // m_pos never passes the end of the text, so the subtraction cannot wrap round.
        if (m_text.size() - m_pos < sizeof(T)) {
            // The data runs out at the end of the file: that is the place named.
            m_pos = m_failAt = m_text.size();
            Fail(kTruncated, {Section()});
            return false;
        }
        // The value may stand at any byte offset, so it is copied and not read through a cast
        // pointer. The bytes are taken in the machine's own order, which ReadFormat has compared
        // with the file's.
        std::memcpy(&value, m_text.data() + m_pos, sizeof(T));
        m_pos += sizeof(T);
        return true;
    }
    // An integer field: ASCII, or binary of the given width (int or size_t of the file).
    bool Int(long long& value, bool wide) {
        // The width matters for binary data only: in ASCII both kinds are plain tokens.
        if (!m_binary)
            return AsciiInt(value);
        if (wide) {
            std::uint64_t v = 0;
            if (!Binary(v))
                return false;
            // The file's unsigned 64-bit values are held as signed ones here, so anything above
            // 2^63 - 1 is refused before the cast could make it negative.
            if (v > static_cast<std::uint64_t>(std::numeric_limits<long long>::max())) {
                Fail(kBadValue, {Section()});
                return false;
            }
            value = static_cast<long long>(v);
            return true;
        }
        std::int32_t v = 0;
        if (!Binary(v))
            return false;
        value = v;
        return true;
    }
    bool Double(double& value) {
        if (!m_binary)
            return AsciiDouble(value);
        if (!Binary(value))
            return false;
        if (!std::isfinite(value)) {
            m_failAt = m_pos - sizeof(double);
            Fail(kBadValue, {Section()});
            return false;
        }
        return true;
    }
    // A count that the rest of the file can hold at bytes per item at least: a damaged count never
    // makes the reader reserve what the file cannot fill.
    bool Count(long long& count, bool wide, size_t bytesPerItem) {
        if (!Int(count, wide))
            return false;
        if (count < 0) {
            Fail(kBadValue, {Section()});
            return false;
        }
        // Example: with 100 bytes left and 28 bytes per item the bound is 100 / 28 + 1 = 4, so a
        // count of 4 passes and 5 is refused. The bound is lenient by up to one item; the reads
        // that follow still check each value against the end of the text.
        if (static_cast<unsigned long long>(count) > (m_text.size() - m_pos) / bytesPerItem + 1) {
            // The file ends before the items it announces: the place named is its end.
            m_failAt = m_text.size();
            Fail(kTruncated, {Section()});
            return false;
        }
        return true;
    }
    // The count that opens a section of a 2.2 file: a line of text also in a binary file.
    bool HeadCount(long long& count, size_t bytesPerItem) {
        // Count reads by way of m_binary, so the flag is switched off for this one number and then
        // put back. The rest of the line is passed over as well, because binary data starts on the
        // byte after the newline and the binary reads skip no blanks.
        const bool binary = m_binary;
        m_binary = false;
        const bool read = Count(count, false, bytesPerItem);
        m_binary = binary;
        if (read)
            RestOfLine();
        return read;
    }
    bool IntIn(long long& value, bool wide, long long low, long long high) {
        if (!Int(value, wide))
            return false;
        // Both limits are allowed values. m_failAt still marks the start of the value just read,
        // so the refusal names the value itself.
        if (value < low || value > high) {
            Fail(kBadValue, {Section()});
            return false;
        }
        return true;
    }
    // The rest of the current line (binary data ends before its line's end).
    std::string_view RestOfLine() {
        // Moves the cursor behind the newline but returns the line without it and without trailing
        // blanks, so files with "\r\n" compare equal to those with "\n". At the end of the text
        // the result is empty; this method does not fail.
        const size_t start = m_pos;
        while (m_pos < m_text.size() && m_text[m_pos] != '\n') ++m_pos;
        std::string_view line = m_text.substr(start, m_pos - start);
        if (m_pos < m_text.size())
            ++m_pos;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        return line;
    }
    // Expects the line "$End<section>" next (after the blanks).
    bool EndOfSection() {
        SkipBlanks();
        m_failAt = m_pos;
        const std::string_view line = RestOfLine();
        // Example for $Nodes: a text that ends in "$EndNo", or right before the closing line,
        // counts as cut. "$EndElements" at this place is a bad value, and so are further data
        // beyond the announced count.
        const std::string end = "$End" + std::string(m_section);
        if (line == end)
            return true;
        // A file cut within its closing line is cut, not damaged.
        const bool cut = AtEnd() && end.compare(0, line.size(), line) == 0;
        Fail(cut ? kTruncated : kBadValue, {Section()});
        return false;
    }
    // Passes over a section the reader has no use for.
    bool SkipSection() {
        const std::string end = "$End" + std::string(m_section);
        size_t at = m_pos;
        while (true) {
            // The cursor stands on the line after the section's header, so the closing line of an
            // empty section has the header's newline before it and is found. A match in the middle
            // of a line does not close the section, and the search goes on behind it.
            at = m_text.find(end, at);
            if (at == std::string_view::npos) {
                m_failAt = m_text.size();
                Fail(kTruncated, {Section()});
                return false;
            }
            if (at == 0 || m_text[at - 1] == '\n')
                break;
            at += end.size();
        }
        m_pos = at;
        RestOfLine();
        return true;
    }

    // --- Sections ---------------------------------------------------------------------------------
    bool ReadFormat(Mesh& mesh);
    bool ReadPhysicalNames();
    bool ReadEntities();
    bool ReadNodes22();
    bool ReadNodes41();
    bool ReadElements22();
    bool ReadElements41();
    bool TakeElement(long long tag, int gmshType, int physical, size_t offset, const long long* nodeTags);
    bool FinalStep(Mesh& mesh);
    bool PhysicalsOfEntities();
    bool KeepNodes(Mesh& mesh, std::vector<int>& compact);
    bool BuildElements(Mesh& mesh, const std::vector<int>& compact);
    bool NoRepeatedElement(const Mesh& mesh);
    bool Orient(Mesh& mesh);
    bool FindSides(Mesh& mesh, const std::vector<int>& compact);

    std::string_view m_text;
    size_t m_pos = 0;
    // Where a failure would be reported. Token and Binary set it to the start of the value they
    // read; steps that check a larger unit, such as an element or a block, set it back to where
    // that unit starts.
    size_t m_failAt = 0;
    bool m_failed = false;
    // Tells the value readers which form comes next. It is not fixed for the file: parts that are
    // text even in a binary file switch it off for a while.
    bool m_binary = false;
    bool m_v41 = false;
    // The name without the "$", for the messages and for the closing line that is expected. It
    // starts with the format section because Read enters that one without going through its loop.
    std::string_view m_section = "MeshFormat";
    Refusal m_refusal;

    std::vector<PhysicalGroup> m_names;  // from $PhysicalNames
    // 4.1: the physical tags of each entity.
    std::unordered_map<EntityKey, std::vector<int>, EntityHash> m_entityPhysicals;
    // The nodes in the file's order: tag, coordinates.
    std::vector<long long> m_nodeTags;
    // Runs parallel to m_nodeTags, as do m_x, m_y and m_z; one index serves all five.
    std::vector<size_t> m_nodeOffsets;
    // Where the node and element sections begin, for what concerns a whole section.
    size_t m_nodesAt = 0, m_elementsAt = 0;
    std::vector<double> m_x, m_y, m_z;
    std::vector<RawElement> m_elements;
    // Holds tags while the sections are read. KeepNodes overwrites them with indices into
    // m_nodeTags, and the later steps depend on that.
    std::vector<long long> m_elementNodes;  // pool of the elements' node tags
    // 4.1 elements carry their entity; 2.2 elements their physical tag.
    std::vector<int> m_elementDimension;
    // The groups the elements name, as (dimension, tag) in ascending order: Mesh::groups by index.
    std::vector<std::pair<int, int>> m_groupKeys;
    // The raw element of each area element of the mesh.
    std::vector<const RawElement*> m_areaRaw;
    bool m_haveNodes = false;
    // These two flags make the first section of each kind count; Read passes over a repeated one.
    bool m_haveElements = false;
};

bool Reader::ReadFormat(Mesh& mesh) {
    const std::string_view version = Token();
    if (version != "2.2" && version != "4.1") {
        // At most 16 characters of the token are echoed, so a damaged file cannot fill the
        // message.
        Fail(version.empty() ? kTruncated : kUnknownVersion, {std::string(version.substr(0, 16))});
        return false;
    }
    m_v41 = version == "4.1";
    mesh.version = std::string(version);
    long long fileType = 0, dataSize = 0;
    // Only a data size of 8 is taken, since coordinates are read as double and the wide integers
    // as 64-bit values.
    if (!IntIn(fileType, false, 0, 1) || !IntIn(dataSize, false, 8, 8))
        return false;
    // Leaves the cursor on the first byte after the line, where the binary mark stands in a binary
    // file.
    RestOfLine();
    if (fileType == 1) {
        // The binary mark: the integer 1 in the file's byte order.
        m_binary = true;
        std::int32_t one = 0;
        if (!Binary(one))
            return false;
        // In a file of the opposite byte order the four bytes of 1 read as 16777216, which is
        // refused. No bytes are swapped anywhere in the reader.
        if (one != 1) {
            Fail(kBadValue, {Section()});
            return false;
        }
        m_binary = false;
    }
    // ReadMeshText uses this too, to choose between a line number and a byte offset in its
    // message.
    mesh.binary = fileType == 1;
    if (!EndOfSection())
        return false;
    m_binary = mesh.binary;
    return true;
}

bool Reader::ReadPhysicalNames() {
    // Always ASCII, in both formats.
    const bool binary = m_binary;
    m_binary = false;
    long long count = 0;
    // The shortest entry is 0 1 "" with 6 characters.
    if (!Count(count, false, 6))
        return false;
    for (long long i = 0; i < count; ++i) {
        long long dimension = 0, tag = 0;
        if (!IntIn(dimension, false, 0, 3) || !IntIn(tag, false, 1, std::numeric_limits<int>::max()))
            return false;
        SkipBlanks();
        m_failAt = m_pos;
        // The name is the rest of the line and not a token, since it may contain blanks. The outer
        // quotes are removed; quotes within the name stay.
        std::string_view line = RestOfLine();
        if (line.size() < 2 || line.front() != '"' || line.back() != '"') {
            Fail(line.empty() ? kTruncated : kBadValue, {Section()});
            return false;
        }
        m_names.push_back({static_cast<int>(dimension), static_cast<int>(tag),
                           std::string(line.substr(1, line.size() - 2))});
    }
    m_binary = binary;
    return EndOfSection();
}

bool Reader::ReadEntities() {
    long long counts[4];
    // One count for each dimension: points, curves, surfaces and volumes, in this order. The index
    // is used as the dimension below.
    for (long long& count : counts)
        if (!Count(count, true, 8))
            return false;
    for (int dimension = 0; dimension < 4; ++dimension) {
        for (long long i = 0; i < counts[dimension]; ++i) {
            long long tag = 0;
            if (!IntIn(tag, false, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()))
                return false;
            double box = 0.0;
            // A point has its three coordinates here, the other entities the six values of a
            // bounding box. They are read only to reach what follows.
            for (int k = 0; k < (dimension == 0 ? 3 : 6); ++k)
                if (!Double(box))
                    return false;
            long long physicalCount = 0;
            if (!Count(physicalCount, true, 4))
                return false;
            // The entry is made even if no physical tag follows; PhysicalsOfEntities treats an
            // empty list like an unknown entity.
            std::vector<int>& physicals = m_entityPhysicals[{dimension, static_cast<int>(tag)}];
            for (long long p = 0; p < physicalCount; ++p) {
                long long physical = 0;
                if (!IntIn(physical, false, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()))
                    return false;
                // Gmsh writes a reversed group's tag negative.
                const int magnitude = static_cast<int>(physical < 0 ? -physical : physical);
                // The tags 5 and -5 name the same group and are kept once. Otherwise a surface
                // listed with both would look as if it lay in two groups and be refused.
                if (std::find(physicals.begin(), physicals.end(), magnitude) == physicals.end())
                    physicals.push_back(magnitude);
            }
            if (dimension == 0)
                continue;
            // The bounding entities are not used, but their tags must be read past to reach the
            // next entity. Points have no such list.
            long long bounding = 0;
            if (!Count(bounding, true, 4))
                return false;
            for (long long b = 0; b < bounding; ++b) {
                long long boundingTag = 0;
                if (!Int(boundingTag, false))
                    return false;
            }
        }
    }
    return EndOfSection();
}

bool Reader::ReadNodes22() {
    long long count = 0;
    // A binary node has 28 bytes: a 4-byte tag and three 8-byte coordinates. The shortest ASCII
    // line, "1 0 0 0" with its newline, has 8.
    if (!HeadCount(count, m_binary ? 28 : 8))
        return false;
    m_nodeTags.reserve(static_cast<size_t>(count));
    m_x.reserve(static_cast<size_t>(count));
    m_y.reserve(static_cast<size_t>(count));
    m_z.reserve(static_cast<size_t>(count));
    for (long long i = 0; i < count; ++i) {
        long long tag = 0;
        double x = 0.0, y = 0.0, z = 0.0;
        // Taken before the tag is read, so that a repeated tag can later be reported at its own
        // place.
        const size_t at = Here();
        if (!IntIn(tag, false, 1, std::numeric_limits<long long>::max()) || !Double(x) || !Double(y) ||
            !Double(z))
            return false;
        m_nodeTags.push_back(tag);
        m_nodeOffsets.push_back(at);
        m_x.push_back(x);
        m_y.push_back(y);
        m_z.push_back(z);
    }
    return EndOfSection();
}

bool Reader::ReadNodes41() {
    long long blocks = 0, count = 0, low = 0, high = 0;
    // The smallest and largest tags are read only to move past them; NodeLookup finds the highest
    // tag from the tags themselves.
    if (!Count(blocks, true, 8) || !Count(count, true, 8) || !Int(low, true) || !Int(high, true))
        return false;
    m_nodeTags.reserve(static_cast<size_t>(count));
    m_x.reserve(static_cast<size_t>(count));
    m_y.reserve(static_cast<size_t>(count));
    m_z.reserve(static_cast<size_t>(count));
    for (long long b = 0; b < blocks; ++b) {
        long long dimension = 0, entity = 0, parametric = 0, inBlock = 0;
        if (!IntIn(dimension, false, 0, 3) || !Int(entity, false) || !IntIn(parametric, false, 0, 1) ||
            !Count(inBlock, true, 8))
            return false;
        // Checked before the block is stored, so the nodes never exceed the announced total. The
        // check after the loop then only has to catch too few.
        if (static_cast<long long>(m_nodeTags.size()) + inBlock > count) {
            Fail(kBadValue, {Section()});
            return false;
        }
        // A block gives all its tags first and then all its coordinates in the same order. Between
        // the two loops the tags run ahead of m_x, m_y and m_z; they match again at the end of the
        // block.
        for (long long i = 0; i < inBlock; ++i) {
            long long tag = 0;
            if (!IntIn(tag, true, 1, std::numeric_limits<long long>::max()))
                return false;
            m_nodeTags.push_back(tag);
            m_nodeOffsets.push_back(m_failAt);
        }
        // A parametric block adds one value per dimension to each node: on a surface five numbers,
        // x y z u v, of which the last two are passed over.
        const int parameters = parametric ? static_cast<int>(dimension) : 0;
        for (long long i = 0; i < inBlock; ++i) {
            double x = 0.0, y = 0.0, z = 0.0, u = 0.0;
            if (!Double(x) || !Double(y) || !Double(z))
                return false;
            for (int p = 0; p < parameters; ++p)
                if (!Double(u))
                    return false;
            m_x.push_back(x);
            m_y.push_back(y);
            m_z.push_back(z);
        }
    }
    if (static_cast<long long>(m_nodeTags.size()) != count) {
        Fail(kBadValue, {Section()});
        return false;
    }
    return EndOfSection();
}

bool Reader::TakeElement(long long tag, int gmshType, int physical, size_t offset,
                         const long long* nodeTags) {
    const GmshType type = TypeOf(gmshType);
    // The pool's size is noted before the nodes are appended and so is the index of the element's
    // first node. The type must have passed CheckType, and nodeTags must hold its nodeCount
    // entries.
    m_elements.push_back({tag, gmshType, physical, offset, m_elementNodes.size()});
    m_elementNodes.insert(m_elementNodes.end(), nodeTags, nodeTags + type.nodeCount);
    return true;
}

// The type of an element field: a solid or a type the reader does not take is refused where it stands.
bool CheckType(int gmshType, const std::function<void(unsigned, std::string)>& fail) {
    // The callback gives no place, so the caller sets m_failAt to the element or block before
    // calling. After a true result nodeCount is between 1 and 9.
    const GmshType type = TypeOf(gmshType);
    if (type.dimension == 3) {
        fail(kSolidElement, std::to_string(gmshType));
        return false;
    }
    if (type.nodeCount == 0) {
        fail(kUnsupportedType, std::to_string(gmshType));
        return false;
    }
    return true;
}

bool Reader::ReadElements22() {
    long long count = 0;
    // The smallest element: a point without tags, its number and node (8 bytes binary).
    if (!HeadCount(count, m_binary ? 8 : 6))
        return false;
    m_elements.reserve(static_cast<size_t>(count));
    // Nine is the largest nodeCount of TypeOf. A type with more nodes would need a larger buffer
    // here and in ReadElements41, and a longer order9.
    long long tags[9];
    auto failType = [&](unsigned id, std::string argument) { Fail(id, {std::move(argument)}); };
    long long read = 0;
    while (read < count) {
        // ASCII: one element a line; binary: blocks of one type and one count of tags.
        long long blockType = 0, inBlock = 1, tagCount = 0;
        size_t blockAt = 0;
        if (m_binary) {
            blockAt = m_pos;
            if (!Int(blockType, false) || !Count(inBlock, false, 8) || !IntIn(tagCount, false, 0, 1000))
                return false;
            // An empty block would not bring the loop any closer to count, and one that goes past
            // count holds more elements than the section announced.
            if (inBlock == 0 || read + inBlock > count) {
                Fail(kBadValue, {Section()});
                return false;
            }
            // The reads of the block's head have moved the failure place on to the tag count; a
            // refused type is reported at the start of the block.
            m_failAt = blockAt;
            if (!CheckType(static_cast<int>(blockType), failType))
                return false;
        }
        for (long long i = 0; i < inBlock; ++i, ++read) {
            long long tag = 0, type = blockType;
            const size_t at = Here();
            if (!IntIn(tag, false, 1, std::numeric_limits<long long>::max()))
                return false;
            if (!m_binary) {
                if (!Int(type, false))
                    return false;
                m_failAt = at;
                if (!CheckType(static_cast<int>(type), failType) || !IntIn(tagCount, false, 0, 1000))
                    return false;
            }
            long long physical = 0;
            for (long long t = 0; t < tagCount; ++t) {
                long long value = 0;
                if (!Int(value, false))
                    return false;
                // The first tag is the physical one. The others have to be read all the same,
                // because the nodes come after them.
                if (t == 0)
                    physical = value;
            }
            const int nodeCount = TypeOf(static_cast<int>(type)).nodeCount;
            for (int k = 0; k < nodeCount; ++k)
                if (!IntIn(tags[k], false, 1, std::numeric_limits<long long>::max()))
                    return false;
            // This is tested after the nodes, so the failure place is set back to the start of the
            // element. 0 is valid and means no group.
            if (physical < 0 || physical > std::numeric_limits<int>::max()) {
                m_failAt = at;
                Fail(kBadValue, {Section()});
                return false;
            }
            TakeElement(tag, static_cast<int>(type), static_cast<int>(physical), at, tags);
        }
    }
    return EndOfSection();
}

bool Reader::ReadElements41() {
    long long blocks = 0, count = 0, low = 0, high = 0;
    if (!Count(blocks, true, 8) || !Count(count, true, 8) || !Int(low, true) || !Int(high, true))
        return false;
    m_elements.reserve(static_cast<size_t>(count));
    m_elementDimension.reserve(static_cast<size_t>(count));
    auto failType = [&](unsigned id, std::string argument) { Fail(id, {std::move(argument)}); };
    long long tags[9];
    for (long long b = 0; b < blocks; ++b) {
        const size_t blockAt = Here();
        long long dimension = 0, entity = 0, type = 0, inBlock = 0;
        if (!IntIn(dimension, false, 0, 3) || !Int(entity, false) || !Int(type, false))
            return false;
        m_failAt = blockAt;
        if (!CheckType(static_cast<int>(type), failType) || !Count(inBlock, true, 8))
            return false;
        // The block's dimension is the key for its entity later on, so it has to agree with that
        // of the element type; a triangle block with dimension 1 would look up a curve.
        if (static_cast<long long>(m_elements.size()) + inBlock > count ||
            TypeOf(static_cast<int>(type)).dimension != dimension) {
            m_failAt = blockAt;
            Fail(kBadValue, {Section()});
            return false;
        }
        const int nodeCount = TypeOf(static_cast<int>(type)).nodeCount;
        for (long long i = 0; i < inBlock; ++i) {
            const size_t at = Here();
            long long tag = 0;
            if (!IntIn(tag, true, 1, std::numeric_limits<long long>::max()))
                return false;
            for (int k = 0; k < nodeCount; ++k)
                if (!IntIn(tags[k], true, 1, std::numeric_limits<long long>::max()))
                    return false;
            // The entity's tag goes into the field for the physical tag until PhysicalsOfEntities
            // replaces it. m_elementDimension grows with m_elements, so both have the same index.
            TakeElement(tag, static_cast<int>(type), static_cast<int>(entity), at, tags);
            m_elementDimension.push_back(static_cast<int>(dimension));
        }
    }
    if (static_cast<long long>(m_elements.size()) != count) {
        Fail(kBadValue, {Section()});
        return false;
    }
    return EndOfSection();
}

bool Reader::Read(Mesh& mesh, Refusal& refusal) {
    SkipBlanks();
    m_failAt = m_pos;
    // An empty text also ends here, since its first line is empty.
    if (RestOfLine() != "$MeshFormat") {
        Fail(kNotAMesh);
        refusal = m_refusal;
        return false;
    }
    bool ok = ReadFormat(mesh);
    // Each pass takes one section whole, from its header to its closing line, so the cursor always
    // stands between two sections here.
    while (ok) {
        SkipBlanks();
        if (AtEnd())
            break;
        m_failAt = m_pos;
        const std::string_view line = RestOfLine();
        // A closing line without an open section is refused, not skipped. At most 40 characters of
        // the line go into the message.
        if (line.size() < 2 || line.front() != '$' || line.substr(0, 4) == "$End") {
            m_section = "MeshFormat";
            Fail(kBadValue, {std::string(line.substr(0, 40))});
            ok = false;
            break;
        }
        m_section = line.substr(1);
        // m_failAt still holds the place of the header, and the two comma expressions save it
        // before the section's own reads move it. $Entities in a 2.2 file, repeated $Nodes or
        // $Elements and unknown names all go to SkipSection.
        if (m_section == "PhysicalNames")
            ok = ReadPhysicalNames();
        else if (m_section == "Entities" && m_v41)
            ok = ReadEntities();
        else if (m_section == "Nodes" && !m_haveNodes)
            ok = (m_nodesAt = m_failAt, m_v41 ? ReadNodes41() : ReadNodes22()) && (m_haveNodes = true);
        else if (m_section == "Elements" && !m_haveElements)
            ok = (m_elementsAt = m_failAt, m_v41 ? ReadElements41() : ReadElements22()) &&
                 (m_haveElements = true);
        else
            ok = SkipSection();
    }
    if (ok && (!m_haveNodes || !m_haveElements)) {
        m_failAt = m_text.size();
        Fail(kMissingSection);
        ok = false;
    }
    // Tags are resolved only now, when all sections are in, so elements may stand before the nodes
    // or entities they refer to.
    if (ok)
        ok = FinalStep(mesh);
    if (!ok)
        refusal = m_refusal;
    return ok;
}

bool Reader::PhysicalsOfEntities() {
    if (!m_v41)
        return true;
    // A 4.1 element takes its entity's physical groups: one for an area element, any for the others.
    for (size_t i = 0; i < m_elements.size(); ++i) {
        RawElement& element = m_elements[i];
        // Until here element.physical is the entity's tag; from here on it is a physical tag, or 0
        // for none, as in a 2.2 file. The step must therefore run exactly once and before any
        // other that reads the field.
        const auto it = m_entityPhysicals.find({m_elementDimension[i], element.physical});
        const bool area = m_elementDimension[i] == 2;
        if (it == m_entityPhysicals.end() || it->second.empty()) {
            element.physical = 0;
            continue;
        }
        if (area && it->second.size() > 1) {
            m_failAt = element.offset;
            Fail(kTwoSurfaceGroups, {std::to_string(element.physical)});
            return false;
        }
        // A curve or point in several groups counts for the first one listed only.
        element.physical = it->second.front();
    }
    return true;
}

// The node index of a tag: a table by tag where the tags lie close together, a map otherwise.
class NodeLookup {
public:
    explicit NodeLookup(const std::vector<long long>& tags) {
        long long high = 0;
        for (long long tag : tags) high = std::max(high, tag);
        // Example: 1000 nodes take the table as long as the highest tag is at most 3024. A single
        // node with tag 5000000 among them leads to the map, which spares a table of five million
        // entries.
        if (high <= 2 * static_cast<long long>(tags.size()) + 1024) {
            // With one slot for tag 0 the table has at least one entry even without nodes, which
            // lets Find take an empty table as the sign for the map. The tags must not be
            // negative; both node readers take them from 1 on.
            m_table.assign(static_cast<size_t>(high) + 1, -1);
            for (size_t i = 0; i < tags.size(); ++i) {
                int& slot = m_table[static_cast<size_t>(tags[i])];
                if (slot >= 0) {
                    // The building stops at the repeated tag, so the lookup is incomplete from
                    // then on. Repeated has to be checked before Find is used.
                    m_repeated = static_cast<long long>(i);
                    return;
                }
                slot = static_cast<int>(i);
            }
            return;
        }
        m_map.reserve(tags.size());
        for (size_t i = 0; i < tags.size(); ++i)
            if (!m_map.emplace(tags[i], static_cast<int>(i)).second) {
                m_repeated = static_cast<long long>(i);
                return;
            }
    }
    // The file position of a repeated tag, -1 for none.
    long long Repeated() const { return m_repeated; }
    int Find(long long tag) const {
        if (!m_table.empty())
            return tag >= 0 && tag < static_cast<long long>(m_table.size())
                       ? m_table[static_cast<size_t>(tag)]
                       : -1;
        const auto it = m_map.find(tag);
        return it == m_map.end() ? -1 : it->second;
    }

private:
    std::vector<int> m_table;
    std::unordered_map<long long, int> m_map;
    long long m_repeated = -1;
};

bool Reader::FinalStep(Mesh& mesh) {
    std::vector<int> compact;
    // The order is needed: KeepNodes turns tags into indices and fills compact, BuildElements
    // fills the mesh and its groups, and Orient may reverse an element's nodes, which changes its
    // side numbers, so FindSides comes last. A step that fails keeps the later ones from running.
    return PhysicalsOfEntities() && KeepNodes(mesh, compact) && BuildElements(mesh, compact) &&
           NoRepeatedElement(mesh) && Orient(mesh) && FindSides(mesh, compact);
}

bool Reader::KeepNodes(Mesh& mesh, std::vector<int>& compact) {
    // Node indices are kept as int from here on, so the count is limited before NodeLookup casts
    // the first index.
    if (m_nodeTags.size() > static_cast<size_t>(std::numeric_limits<int>::max() / 2)) {
        m_failAt = m_nodesAt;
        Fail(kBadValue, {"$Nodes"});
        return false;
    }
    const NodeLookup lookup(m_nodeTags);
    if (lookup.Repeated() >= 0) {
        m_failAt = m_nodeOffsets[static_cast<size_t>(lookup.Repeated())];
        Fail(kRepeatedNodeTag, {std::to_string(m_nodeTags[static_cast<size_t>(lookup.Repeated())])});
        return false;
    }
    // Every node tag an element names is looked up once; the pool then holds file node indices.
    int order = 0;
    for (RawElement& element : m_elements) {
        const GmshType type = TypeOf(element.gmshType);
        for (int k = 0; k < type.nodeCount; ++k) {
            // A reference into the pool: the assignment below replaces the tag by its index. It
            // comes after the failure message, which still needs the tag.
            long long& tag = m_elementNodes[element.firstNode + static_cast<size_t>(k)];
            const int index = lookup.Find(tag);
            if (index < 0) {
                m_failAt = element.offset;
                Fail(kUnknownNode, {std::to_string(element.tag), std::to_string(tag)});
                return false;
            }
            tag = index;
        }
        if (type.dimension != 2)
            continue;
        // The first area element fixes the order and each later one has to match it. Triangles and
        // quadrilaterals of the same order may be mixed.
        if (order != 0 && type.order != order) {
            m_failAt = element.offset;
            Fail(kMixedOrders);
            return false;
        }
        order = type.order;
    }
    if (order == 0) {
        m_failAt = m_elementsAt;
        Fail(kNoAreaElements);
        return false;
    }
    // Lines of the other order than the surfaces' are refused too: their sides would not match.
    for (const RawElement& element : m_elements) {
        // This needs a second pass, because lines may stand before the surfaces in the file and
        // the order is known only after all area elements.
        const GmshType type = TypeOf(element.gmshType);
        if (type.dimension == 1 && type.order != order) {
            m_failAt = element.offset;
            Fail(kMixedOrders);
            return false;
        }
    }
    // The nodes kept: those of area elements, numbered in ascending tag order.
    std::vector<char> used(m_nodeTags.size(), 0);
    for (const RawElement& element : m_elements) {
        const GmshType type = TypeOf(element.gmshType);
        if (type.dimension == 2)
            for (int k = 0; k < type.nodeCount; ++k)
                used[static_cast<size_t>(m_elementNodes[element.firstNode + static_cast<size_t>(k)])] = 1;
    }
    std::vector<int> byTag;
    byTag.reserve(m_nodeTags.size());
    for (size_t i = 0; i < m_nodeTags.size(); ++i)
        if (used[i])
            byTag.push_back(static_cast<int>(i));
    if (!std::is_sorted(byTag.begin(), byTag.end(), [&](int a, int b) {
            return m_nodeTags[static_cast<size_t>(a)] < m_nodeTags[static_cast<size_t>(b)];
        }))
        std::sort(byTag.begin(), byTag.end(), [&](int a, int b) {
            return m_nodeTags[static_cast<size_t>(a)] < m_nodeTags[static_cast<size_t>(b)];
        });
    // compact leads from the file's node index to the mesh's. Example: tags 10, 5, 7 with 5 unused
    // give byTag {2, 0} and compact {1, -1, 0}, so tag 7 becomes node 0 and tag 10 node 1.
    compact.assign(m_nodeTags.size(), -1);
    mesh.x.resize(byTag.size());
    mesh.y.resize(byTag.size());
    double zLow = 0.0, zHigh = 0.0, extent = 0.0;
    for (size_t n = 0; n < byTag.size(); ++n) {
        const size_t i = static_cast<size_t>(byTag[n]);
        compact[i] = static_cast<int>(n);
        mesh.x[n] = m_x[i];
        mesh.y[n] = m_y[i];
        if (n == 0)
            zLow = zHigh = m_z[i];
        zLow = std::min(zLow, m_z[i]);
        zHigh = std::max(zHigh, m_z[i]);
        // The tolerance grows with the coordinates: an extent of 500 allows a difference in z of
        // 5e-7, one of 1 or less allows 1e-9. Only kept nodes are compared, so unused ones may lie
        // elsewhere.
        extent = std::max({extent, std::fabs(m_x[i]), std::fabs(m_y[i])});
    }
    // A plane mesh lies in one plane z = constant (to the rounding of its coordinates).
    if (zHigh - zLow > 1e-9 * std::max(extent, 1.0)) {
        m_failAt = m_nodesAt;
        Fail(kNotPlane);
        return false;
    }
    mesh.droppedNodes = static_cast<int>(m_nodeTags.size() - byTag.size());
    return true;
}

bool Reader::BuildElements(Mesh& mesh, const std::vector<int>& compact) {
    // The groups that the file's elements name, in ascending dimension and tag.
    for (const RawElement& element : m_elements)
        if (element.physical > 0)
            m_groupKeys.emplace_back(TypeOf(element.gmshType).dimension, element.physical);
    // Sorted and without duplicates, the keys serve groupOf as a binary search. mesh.groups is
    // filled in the same order, so an index into one is valid for the other.
    std::sort(m_groupKeys.begin(), m_groupKeys.end());
    m_groupKeys.erase(std::unique(m_groupKeys.begin(), m_groupKeys.end()), m_groupKeys.end());
    for (const auto& [dimension, tag] : m_groupKeys) {
        // A group that is named in the file but has no elements does not appear in the mesh. If a
        // dimension and tag are named twice, the last name stands; without a name it stays empty
        // and GroupName supplies one.
        PhysicalGroup group{dimension, tag, {}};
        for (const PhysicalGroup& name : m_names)
            if (name.dimension == dimension && name.tag == tag)
                group.name = name.name;
        mesh.groups.push_back(group);
    }
    auto groupOf = [&](int dimension, int tag) {
        const auto key = std::make_pair(dimension, tag);
        const auto it = std::lower_bound(m_groupKeys.begin(), m_groupKeys.end(), key);
        return it != m_groupKeys.end() && *it == key ? static_cast<int>(it - m_groupKeys.begin()) : -1;
    };
    for (const RawElement& element : m_elements) {
        const GmshType type = TypeOf(element.gmshType);
        if (type.dimension == 2) {
            AreaElement area;
            area.typeCode = type.typeCode;
            // Three steps for each node: order9 gives its position in the file's element, the pool
            // the file's node index there, and compact the index in the mesh.
            for (int k = 0; k < type.nodeCount; ++k)
                area.nodes[static_cast<size_t>(k)] = compact[static_cast<size_t>(
                    m_elementNodes[element.firstNode +
                                   static_cast<size_t>(type.order9[static_cast<size_t>(k)])])];
            area.group = element.physical > 0 ? groupOf(2, element.physical) : -1;
            mesh.elements.push_back(area);
            // m_areaRaw keeps step with mesh.elements, so later checks can report the tag and
            // place of an element. The pointers stay valid because m_elements does not grow any
            // more.
            m_areaRaw.push_back(&element);
        } else if (type.dimension == 0 && element.physical > 0) {
            const size_t fileNode = static_cast<size_t>(m_elementNodes[element.firstNode]);
            // A point in a physical group has to be a node of some area element. Points without a
            // group are passed over without this check.
            if (compact[fileNode] < 0) {
                m_failAt = element.offset;
                Fail(kLoosePoint, {std::to_string(m_nodeTags[fileNode])});
                return false;
            }
            mesh.points.push_back({compact[fileNode], groupOf(0, element.physical)});
        }
    }
    return true;
}

// The corners of an area element: positions 1, 2, 3 (, 4) of the linear types, 1, 3, 5 (, 7) of the others.
int CornerCount(int typeCode) { return typeCode == kElemTri3 || typeCode == kElemTri6 ? 3 : 4; }
int CornerStep(int typeCode) { return typeCode == kElemTri3 || typeCode == kElemQu4 ? 1 : 2; }

bool Reader::NoRepeatedElement(const Mesh& mesh) {
    // Two elements on the same corners overlap (a 2.2 file gives an element of a surface that is in
    // two physical groups once for each).
    struct Key {
        std::array<int, 4> corners;
        size_t element;
    };
    std::vector<Key> keys(mesh.elements.size());
    for (size_t e = 0; e < mesh.elements.size(); ++e) {
        const AreaElement& area = mesh.elements[e];
        // The -1 stays in the fourth place for a triangle and sorts to the front, so a triangle
        // never equals a quadrilateral: node indices start at 0.
        std::array<int, 4> corners{-1, -1, -1, -1};
        const int count = CornerCount(area.typeCode), step = CornerStep(area.typeCode);
        for (int c = 0; c < count; ++c)
            corners[static_cast<size_t>(c)] = area.nodes[static_cast<size_t>(c * step)];
        // Sorting makes the key independent of the start corner and of the sense of rotation.
        std::sort(corners.begin(), corners.end());
        keys[e] = {corners, e};
    }
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        return a.corners != b.corners ? a.corners < b.corners : a.element < b.element;
    });
    // The repeat that comes first in the file is reported. Example: if elements 2, 5 and 9 share
    // their corners, the sort puts them in this order, 5 and 9 are found as repeats, and 5 is
    // named.
    size_t first = mesh.elements.size();
    for (size_t k = 1; k < keys.size(); ++k)
        if (keys[k].corners == keys[k - 1].corners)
            first = std::min(first, keys[k].element);
    if (first == mesh.elements.size())
        return true;
    m_failAt = m_areaRaw[first]->offset;
    Fail(kRepeatedElement, {std::to_string(m_areaRaw[first]->tag)});
    return false;
}

// det J at every Gauss point of the element's rule, as the core forms it: J = dN X.
template <class Visit>
void ForEachDetJ(const ElementTable& table, const AreaElement& area, const Mesh& mesh, Visit visit) {
    double dNdXi[9], dNdEta[9];
    for (const auto& point : table.gaussPoints) {
        // The shape values themselves are not needed, hence the nullptr. The first row of J
        // collects the derivatives of x and y by xi, the second those by eta.
        table.areaShape(point[0], point[1], nullptr, dNdXi, dNdEta);
        double j11 = 0.0, j12 = 0.0, j21 = 0.0, j22 = 0.0;
        for (int k = 0; k < table.nNodes; ++k) {
            const size_t n = static_cast<size_t>(area.nodes[static_cast<size_t>(k)]);
            j11 += dNdXi[k] * mesh.x[n];
            j12 += dNdXi[k] * mesh.y[n];
            j21 += dNdEta[k] * mesh.x[n];
            j22 += dNdEta[k] * mesh.y[n];
        }
        visit(j11 * j22 - j21 * j12);
    }
}

bool Reader::Orient(Mesh& mesh) {
    const std::span<const ElementTable* const> tables = AreaElementTables();
    for (size_t e = 0; e < mesh.elements.size(); ++e) {
        AreaElement& area = mesh.elements[e];
        const ElementTable& table = *tables[static_cast<size_t>(AreaElementPlace(area.typeCode))];
        // Only an element that is negative at all its Gauss points is turned. One with mixed signs
        // is folded, and reversing would only swap the signs; it goes on to the check below and is
        // refused.
        int negative = 0;
        ForEachDetJ(table, area, mesh, [&](double detJ) { negative += detJ < 0.0; });
        if (negative == static_cast<int>(table.gaussPoints.size())) {
            // Clockwise: the outline reversed after its first node turns it (the QU9 centre stays).
            const int outline = static_cast<int>(table.outline.size());
            // Example for six nodes: a ab b bc c ca becomes a ca c bc b ab. The first corner
            // stays, corners and mid-side nodes still alternate, and each mid-side node remains
            // between its own corners.
            std::reverse(area.nodes.begin() + 1, area.nodes.begin() + outline);
            ++mesh.turnedElements;
        }
        // Computed anew, as the nodes may just have been reversed. A determinant of zero is
        // refused as well.
        bool positive = true;
        ForEachDetJ(table, area, mesh, [&](double detJ) { positive = positive && detJ > 0.0; });
        if (!positive) {
            m_failAt = m_areaRaw[e]->offset;
            Fail(kDistorted, {std::to_string(m_areaRaw[e]->tag)});
            return false;
        }
    }
    return true;
}

bool Reader::FindSides(Mesh& mesh, const std::vector<int>& compact) {
    // The line elements of physical curves, keyed by their two end nodes.
    struct Line {
        // Points into m_elements, for the tag and place in a refusal.
        const RawElement* raw;
        int ends[2];
        int middle;  // -1 for a 2-node line
        int group;
        // The index of the area element that took the line, -1 while none has; the side number
        // counts from 1.
        int element = -1;
        int side = 0;
    };
    std::vector<Line> lines;
    auto groupOf = [&](int tag) {
        const auto key = std::make_pair(1, tag);
        // No check for a missing key is needed: BuildElements has entered the group of every
        // element with a physical tag above 0, lines included.
        const auto it = std::lower_bound(m_groupKeys.begin(), m_groupKeys.end(), key);
        return static_cast<int>(it - m_groupKeys.begin());
    };
    for (const RawElement& element : m_elements) {
        const GmshType type = TypeOf(element.gmshType);
        if (type.dimension != 1 || element.physical <= 0)
            continue;
        Line line{&element, {}, -1, groupOf(element.physical)};
        for (int k = 0; k < type.nodeCount; ++k) {
            const int node =
                compact[static_cast<size_t>(m_elementNodes[element.firstNode + static_cast<size_t>(k)])];
            // A node that no area element uses cannot lie on a side, so the line is refused
            // without a search.
            if (node < 0) {
                m_failAt = element.offset;
                Fail(kNotASide, {std::to_string(element.tag)});
                return false;
            }
            if (k < 2)
                line.ends[k] = node;
            else
                line.middle = node;
        }
        lines.push_back(line);
    }
    if (lines.empty())
        return true;
    // The smaller node goes into the upper half, so the direction does not matter: a line from 7
    // to 3 and a side from 3 to 7 both give 3 * 2^32 + 7 = 12884901895.
    auto key = [](int a, int b) {
        return (static_cast<std::uint64_t>(std::min(a, b)) << 32) |
               static_cast<std::uint32_t>(std::max(a, b));
    };
    // A multimap, because several lines may have the same ends: the same edge in two physical
    // curves, or two arcs with different middle nodes.
    std::unordered_multimap<std::uint64_t, size_t> byEnds;
    byEnds.reserve(lines.size());
    for (size_t l = 0; l < lines.size(); ++l) byEnds.emplace(key(lines[l].ends[0], lines[l].ends[1]), l);
    // The first element (in file order) that has the side takes the line.
    const std::span<const ElementTable* const> tables = AreaElementTables();
    for (size_t e = 0; e < mesh.elements.size(); ++e) {
        const AreaElement& area = mesh.elements[e];
        const ElementTable& table = *tables[static_cast<size_t>(AreaElementPlace(area.typeCode))];
        for (size_t s = 0; s < table.sides.size(); ++s) {
            const int* positions = table.sides[s];
            // The positions count from 1, and a third entry of 0 marks a side of two nodes. On a
            // side of three nodes the middle one stands second, so the far end is then the third
            // entry.
            const bool curved = positions[2] != 0;
            const int a = area.nodes[static_cast<size_t>(positions[0] - 1)];
            const int b = area.nodes[static_cast<size_t>((curved ? positions[2] : positions[1]) - 1)];
            const int middle = curved ? area.nodes[static_cast<size_t>(positions[1] - 1)] : -1;
            const auto [from, to] = byEnds.equal_range(key(a, b));
            for (auto it = from; it != to; ++it) {
                Line& line = lines[it->second];
                // Lines already taken are left alone, so on an interior edge the element that
                // comes first keeps the line. For linear sides both middle values are -1 and
                // match; for quadratic ones the middle node has to be the same too.
                if (line.element < 0 && line.middle == middle) {
                    line.element = static_cast<int>(e);
                    line.side = static_cast<int>(s) + 1;
                }
            }
        }
    }
    for (const Line& line : lines) {
        // No element has this pair of ends with this middle node, for example when a line runs
        // across an element or spans two sides.
        if (line.element < 0) {
            m_failAt = line.raw->offset;
            Fail(kNotASide, {std::to_string(line.raw->tag)});
            return false;
        }
        mesh.sides.push_back({line.element, line.side, line.group});
    }
    // Puts the sides of one group together; the stable sort keeps the order of the file within a
    // group.
    std::stable_sort(mesh.sides.begin(), mesh.sides.end(),
                     [](const BoundarySide& a, const BoundarySide& b) { return a.group < b.group; });
    std::stable_sort(mesh.points.begin(), mesh.points.end(),
                     [](const BoundaryPoint& a, const BoundaryPoint& b) { return a.group < b.group; });
    return true;
}

// Where a refusal stands: the line of an ASCII file, the byte offset of a binary one.
std::string Place(std::string_view text, size_t offset, bool binary) {
    // Keeps the iterator below within the text, whatever offset comes in.
    offset = std::min(offset, text.size());
    if (binary)
        return Text(kByteOffset, {std::to_string(offset)});
    const long long line =
        std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n') + 1;
    std::string place = platform::LoadString(kLineNumber);
    // This text has a "%d" and not a "%s", so Text cannot fill it.
    if (const size_t at = place.find("%d"); at != std::string::npos)
        place.replace(at, 2, std::to_string(line));
    return place;
}

}  // namespace

std::string GroupName(const PhysicalGroup& group) {
    // A name from the file goes first; otherwise the group is named by its dimension and tag.
    if (!group.name.empty())
        return group.name;
    const unsigned id = group.dimension == 2   ? kUnnamedSurface
                        : group.dimension == 1 ? kUnnamedCurve
                                               : kUnnamedPoint;
    return Text(id, {std::to_string(group.tag)});
}

bool ReadMeshText(std::string_view text, const std::string& name, Mesh& mesh, std::string& message) {
    mesh = Mesh{};
    Reader reader(text);
    Refusal refusal;
    if (reader.Read(mesh, refusal))
        return true;
    // Saved before the mesh is emptied, since Place still needs it. After a refusal the caller
    // thus holds no half-filled mesh. The message is written only on failure.
    const bool binary = mesh.binary;
    mesh = Mesh{};
    message = name + ":\n\n" + Place(text, refusal.offset, binary) + "\n" + refusal.cause;
    return false;
}

bool ReadMesh(const std::string& path, Mesh& mesh, std::string& message) {
    mesh = Mesh{};
    // Opened in binary mode so that no newline is converted: the offsets in the messages and the
    // binary data need the bytes exactly as they are in the file.
    std::ifstream file(path, std::ios::binary);
    std::string text;
    if (file) {
        file.seekg(0, std::ios::end);
        const std::streamoff size = file.tellg();
        file.seekg(0, std::ios::beg);
        if (size >= 0) {
            text.resize(static_cast<size_t>(size));
            // A short read sets the stream's fail state, so a file that does not deliver its full
            // size counts as unreadable below. An empty file passes and is refused by the reader
            // as not being a mesh.
            file.read(text.data(), size);
        }
    }
    if (!file) {
        message = path + ":\n\n" + platform::LoadString(kFileUnreadable);
        return false;
    }
    return ReadMeshText(text, path, mesh, message);
}

}  // namespace gmshmesh
