#include "postprocessor/model/ResultsReader.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <new>
#include <utility>

#include "core/WorkerPool.h"
#include "platform/SystemText.h"
#include "postprocessor/model/FieldScanner.h"
#include "postprocessor/model/ResultModel.h"
#include "postprocessor/model/ViewerModel.h"
#include "postprocessor/model/ViewerUtils.h"

namespace {

constexpr unsigned kMissingFields = 20000, kContinuing = 20001, kGaussName = 20003, kHeaderFormat = 20004;
constexpr unsigned kUnknownAnalysis = 20005, kInLineContinuing = 20006, kUnknownData = 20007;
constexpr unsigned kUnknownLocation = 20008, kMemory = 20009, kGaussMemory = 20010, kErrorIn = 20011;
constexpr unsigned kLineNo = 20012, kEndOfFile = 20013, kBadFormat = 20014, kImpossible = 20015;
constexpr unsigned kCalcGauss = 20016, kUnknownGaussType = 20017, kMissingPoints = 20018;
constexpr unsigned kForResults = 20021, kProcessing = 20022, kResults = 20023;
constexpr unsigned kCannotAdd = 20025, kOpenFirst = 20026, kMarkerResults = 20027, kErrorReading = 20028;
constexpr unsigned kAnalysisNames[3] = {20141, 20142, 20143};
constexpr unsigned kGaussPerElement = 20127, kOutOfRange = 20160, kNotRegularFile = 20161;

// Gauss-point tables in natural coordinates: triangles in the area coordinates of nodes 2 and 3,
// quadrilaterals on -1..1.
constexpr double kThird = 1.0 / 3.0;
constexpr NaturalPoint kTri1[] = {{kThird, kThird}};
constexpr NaturalPoint kTri3[] = {{2.0 / 3, 1.0 / 6}, {1.0 / 6, 2.0 / 3}, {1.0 / 6, 1.0 / 6}};
constexpr NaturalPoint kTri4[] = {{kThird, kThird}, {0.6, 0.2}, {0.2, 0.6}, {0.2, 0.2}};
constexpr double a6 = 0.816847572980459, b6 = 0.091576213509771, c6 = 0.10810301816807,
                 d6 = 0.445948490915965;
constexpr NaturalPoint kTri6[] = {{a6, b6}, {b6, a6}, {b6, b6}, {c6, d6}, {d6, c6}, {d6, d6}};
constexpr double e7 = 0.05971587178977, f7 = 0.470142064105115, g7 = 0.797426985353087,
                 h7 = 0.101286507323456;
constexpr NaturalPoint kTri7[] = {{kThird, kThird}, {e7, f7}, {f7, e7}, {f7, f7},
                                  {g7, h7},         {h7, g7}, {h7, h7}};
constexpr NaturalPoint kQuad1[] = {{0, 0}};
constexpr double p4 = 0.577350269189626;
constexpr NaturalPoint kQuad4[] = {{p4, -p4}, {p4, p4}, {-p4, p4}, {-p4, -p4}};
constexpr double q9 = 0.774596669241483;
constexpr NaturalPoint kQuad9[] = {{q9, -q9}, {q9, 0},    {q9, q9}, {0, q9}, {-q9, q9},
                                   {-q9, 0},  {-q9, -q9}, {0, -q9}, {0, 0}};
constexpr double r16 = 0.861136311594053, s16 = 0.339981043584856;
constexpr NaturalPoint kQuad16[] = {{r16, -r16},  {r16, -s16},  {r16, s16},   {r16, r16},
                                    {s16, r16},   {-s16, r16},  {-r16, r16},  {-r16, s16},
                                    {-r16, -s16}, {-r16, -r16}, {-s16, -r16}, {s16, -r16},
                                    {s16, -s16},  {s16, s16},   {-s16, s16},  {-s16, -s16}};

// Quadrilateral node positions: corners and mid-sides counter-clockwise from (-1, -1), then the centre.
constexpr double kQuadNodes[9][2] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1},
                                     {0, 1},   {-1, 1}, {-1, 0}, {0, 0}};

// 1-D quadratic Lagrange functions with nodes at -1, 0, 1.
double Lagrange(double node, double s) {
    if (node < 0)
        return s * (s - 1) / 2;
    if (node > 0)
        return s * (s + 1) / 2;
    return 1 - s * s;
}

int Fail(unsigned textId, unsigned detailId, long value, int result) {
    ShowErrorIds(textId, detailId, value);
    return result;
}

bool IsFinite(float v) { return std::isfinite(v); }

// The refusal of a line whose values did not read: a value beyond the float range says so, any
// other fault is a format error.
unsigned BadLineText(const FieldScanner& fields) { return fields.OutOfRange() ? kOutOfRange : kBadFormat; }

// A line read inside a block: -2 after the end-of-file or read-error message. A last line without
// its line break is where a writer was stopped: its last number may be cut ("0.20000E+0" of
// "0.20000E+02"), so it ends the file as the end of the file does.
int ReadBlockLine(TextFile& file, long& lineCounter, std::string_view& line) {
    ++lineCounter;
    const int read = ReadTextLine(file, line);
    if (read == -1 || (read >= 0 && !file.LineEnded()))
        return Fail(kEndOfFile, kLineNo, lineCounter, -2);
    if (read < 0)
        return Fail(kErrorIn, kLineNo, lineCounter, -2);
    return 1;
}

// Ends a batch of lines checked in file order up to good, the line at fault when fault is set: the
// lines after that one go back to the file, so that a later read goes on from there, and the fault
// is told with its line. A batch stops short only before the end of the file, a read error or a last
// line cut without its line break, which the line's own read names. 0: go on with the next batch.
int EndOfBatch(TextFile& file, const std::vector<std::string_view>& lines, int got, int wanted, int good,
               unsigned fault, long& lineCounter) {
    if (fault) {
        lineCounter += good + 1;
        if (good + 1 < got)
            UnreadTextLines(file, lines[static_cast<std::size_t>(good + 1)]);
        return Fail(fault, kLineNo, lineCounter, -5);
    }
    lineCounter += got;
    if (got < wanted) {
        std::string_view line;
        ReadBlockLine(file, lineCounter, line);
        return -2;
    }
    return 0;
}

// Step 1 of both header readers: the first line that does not begin with a number other than 0.
// The lines passed over are the rest of a block that was abandoned; the first of them, when any,
// goes to skippedRecord. A header cut by the end of the file gives -3 after its message.
int FindHeaderLine(TextFile& file, long& lineCounter, std::string_view& line, long* skippedRecord) {
    if (skippedRecord)
        *skippedRecord = 0;
    for (;;) {
        ++lineCounter;
        const int read = ReadTextLine(file, line);
        if (read < 0)
            return read;
        FieldScanner fields(line);
        long number = 0;
        // A record whose number runs into its first value, or is too large for any record, is still
        // a record, not a header.
        if (fields.Long(number) ? number == 0 : !fields.Glued() && !fields.TooLarge()) {
            if (!file.LineEnded())
                return Fail(kEndOfFile, kLineNo, lineCounter, -3);
            return 1;
        }
        if (skippedRecord && *skippedRecord == 0)
            *skippedRecord = lineCounter;
    }
}

// A step value, or a Gauss count, is a finite number.
bool StepField(FieldScanner& fields, float& step) { return fields.Float(step) && IsFinite(step); }

int ParseHeader(std::string_view line, long lineCounter, bool first, bool& bareNames, ResultHeader& h) {
    FieldScanner fields(line);
    std::string_view name;
    int fieldCount = 0;
    if (fields.Chars(15, name)) {
        ++fieldCount;
        if (fields.Int(h.analysisType))
            ++fieldCount;
    }
    if (first && fieldCount == 1)
        bareNames = true;
    if (bareNames) {
        h = ResultHeader{std::string(line), 1, 0.0f, LoadResString(kAnalysisNames[0]), first ? 2 : 1, 1, 0};
        return 1;
    }
    if (fieldCount < 2)
        return Fail(kHeaderFormat, kContinuing, lineCounter, -5);
    h.name = std::string(name);
    h.analysisName.clear();
    h.namesFollow = 0;
    if (h.analysisType == 4) {
        std::string_view word;
        const bool all = StepField(fields, h.step) && fields.Word(word) && fields.Int(h.dataType) &&
                         fields.Int(h.location) && fields.Int(h.namesFollow);
        if (!all)
            return Fail(kMissingFields, kContinuing, lineCounter, -5);
        h.analysisName = std::string(word);
    } else {
        int more = 0;
        if (StepField(fields, h.step)) {
            ++more;
            if (fields.Int(h.dataType)) {
                ++more;
                if (fields.Int(h.location)) {
                    ++more;
                    if (fields.Int(h.namesFollow))
                        ++more;
                }
            }
        }
        // The first block's Gauss-point header may stop after the data type; every other header
        // needs all its fields.
        const int needed = (first && h.analysisType == 0) ? 2 : 4;
        if (more < needed)
            return Fail(kMissingFields, kContinuing, lineCounter, -5);
    }
    if (h.analysisType < 0 || h.analysisType > 4)
        return Fail(kUnknownAnalysis, kInLineContinuing, lineCounter, -5);
    if (h.analysisType == 0) {
        h.analysisName = LoadResString(kGaussName);
        return 1;
    }
    if (h.dataType < 1 || h.dataType > 4)
        return Fail(kUnknownData, kInLineContinuing, lineCounter, -5);
    if (h.location < 1 || h.location > 2)
        return Fail(kUnknownLocation, kInLineContinuing, lineCounter, -5);
    if (h.analysisType <= 3)
        h.analysisName = LoadResString(kAnalysisNames[h.analysisType - 1]);
    return 1;
}

// The positions of element k's g points, whose shape-function weights are weights[p * 9 + a].
void PlaceGaussPoints(const ViewerModel& m, int k, int g, const std::vector<double>& weights,
                      std::vector<float>& xy) {
    int nodes[9];
    const int n = m.ElementNodes(k, nodes);
    for (int p = 0; p < g; ++p) {
        float x = 0.0f, y = 0.0f;
        for (int a = 0; a < n; ++a) {
            const auto w =
                static_cast<float>(weights[static_cast<std::size_t>(p) * 9 + static_cast<std::size_t>(a)]);
            x += m.points[static_cast<std::size_t>(2 * nodes[a])] * w;
            y += m.points[static_cast<std::size_t>(2 * nodes[a] + 1)] * w;
        }
        const auto at =
            static_cast<std::size_t>(k) * static_cast<std::size_t>(g) + static_cast<std::size_t>(p);
        xy[2 * at] = x;
        xy[2 * at + 1] = y;
    }
}

// Computes the positions of gauss.perElement points per element from the element geometry.
int ComputeGaussPositions(const ViewerModel& m, std::span<const NaturalPoint> table, std::vector<float>& xy) {
    const int g = static_cast<int>(table.size());
    std::vector<double> weights(static_cast<std::size_t>(g) * 9);
    for (int p = 0; p < g; ++p)
        ShapeFunctions(m.nodesPerElement, table[static_cast<std::size_t>(p)].xi,
                       table[static_cast<std::size_t>(p)].eta, &weights[static_cast<std::size_t>(p) * 9]);
    // Each element's positions are its own: blocks of elements on the threads.
    constexpr int kElementsPerBlock = 8192;
    const int blocks = (m.elementCount + kElementsPerBlock - 1) / kElementsPerBlock;
    workers::ForEachBlock(blocks, blocks > 1, [&](int b) {
        const int last = std::min(m.elementCount, (b + 1) * kElementsPerBlock);
        for (int k = b * kElementsPerBlock; k < last; ++k) PlaceGaussPoints(m, k, g, weights, xy);
    });
    return 1;
}

// Storage of Gauss positions that a read no longer needs, kept for the next one (fresh memory costs
// more than computing the positions on a large mesh).
std::vector<float> spareGaussStorage;

bool Allocate(std::vector<float>& array, std::size_t n) {
    try {
        array.assign(n, 0.0f);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// A results file that is not there is no fault (a mesh may have none); one that is there but
// cannot be read says so, with the system's reason where it gave one.
int CannotOpen(const std::string& path) {
    const int error = errno;
    std::error_code ignored;
    if (!std::filesystem::exists(path, ignored))
        return 0;
    std::string detail = path;
    if (error == EINVAL)
        detail += "\n" + LoadResString(kNotRegularFile);
    else if (error != 0)
        detail += "\n" + platform::SystemErrorText(error);
    ShowError(LoadResString(kErrorReading), detail, false, 0);
    return 0;
}

}  // namespace

std::span<const NaturalPoint> GaussPointTable(ElementFamily family, int count) {
    if (family == ElementFamily::Triangle) {
        switch (count) {
            case 1:
                return kTri1;
            case 3:
                return kTri3;
            case 4:
                return kTri4;
            case 6:
                return kTri6;
            case 7:
                return kTri7;
            default:
                return {};
        }
    }
    switch (count) {
        case 1:
            return kQuad1;
        case 4:
            return kQuad4;
        case 9:
            return kQuad9;
        case 16:
            return kQuad16;
        default:
            return {};
    }
}

bool ShapeFunctions(int nodes, double xi, double eta, double N[9]) {
    const double L1 = 1 - xi - eta;
    switch (nodes) {
        case 3:
            N[0] = L1, N[1] = xi, N[2] = eta;
            return true;
        case 6:
            // Corners 1, 3, 5 at L1, xi, eta; mid-side nodes 2, 4, 6 between them.
            N[0] = L1 * (2 * L1 - 1), N[1] = 4 * xi * L1, N[2] = xi * (2 * xi - 1);
            N[3] = 4 * xi * eta, N[4] = eta * (2 * eta - 1), N[5] = 4 * eta * L1;
            return true;
        case 4:
            for (int a = 0; a < 4; ++a) {
                const double* node = kQuadNodes[2 * a];
                N[a] = (1 + xi * node[0]) * (1 + eta * node[1]) / 4;
            }
            return true;
        case 8:
            for (int a = 0; a < 8; ++a) {
                const double xa = kQuadNodes[a][0], ya = kQuadNodes[a][1];
                if (a % 2 == 0)
                    N[a] = (1 + xi * xa) * (1 + eta * ya) * (xi * xa + eta * ya - 1) / 4;
                else if (xa == 0)
                    N[a] = (1 - xi * xi) * (1 + eta * ya) / 2;
                else
                    N[a] = (1 + xi * xa) * (1 - eta * eta) / 2;
            }
            return true;
        case 9:
            for (int a = 0; a < 9; ++a)
                N[a] = Lagrange(kQuadNodes[a][0], xi) * Lagrange(kQuadNodes[a][1], eta);
            return true;
        default:
            return false;
    }
}

int ReadResultHeader(TextFile& file, long& lineCounter, bool& bareNames, ResultHeader& header) {
    std::string_view line;
    const int found = FindHeaderLine(file, lineCounter, line, nullptr);
    if (found < 0)
        return found;
    bareNames = false;
    return ParseHeader(line, lineCounter, true, bareNames, header);
}

int ReadNextResultHeader(TextFile& file, long& lineCounter, bool bareNames, ResultHeader& header,
                         long* skippedRecord) {
    std::string_view line;
    const int found = FindHeaderLine(file, lineCounter, line, skippedRecord);
    if (found < 0)
        return found;
    return ParseHeader(line, lineCounter, false, bareNames, header);
}

int ReadGaussPoints(TextFile& file, long& lineCounter, float perElement, int gaussDataType, GaussState& gauss,
                    bool gaussSetsRead) {
    const ViewerModel& m = *theModel;
    // The count per element is the step value truncated; one below 1, or a total beyond what an int
    // (or, for listed positions, the rest of the file) holds, is skipped.
    const long count = perElement >= static_cast<float>(INT_MAX)   ? INT_MAX
                       : perElement <= static_cast<float>(INT_MIN) ? INT_MIN
                                                                   : static_cast<long>(perElement);
    const long long total = static_cast<long long>(count) * m.elementCount;
    if (count < 1 || total > INT_MAX || (gaussDataType == 0 && 2 * total > file.RemainingBytes() + 1))
        return Fail(kImpossible, kCalcGauss, count, -5);
    if (gaussDataType != 0 && gaussDataType != 1)
        return Fail(kUnknownGaussType, kLineNo, lineCounter, -5);
    std::span<const NaturalPoint> table;
    if (gaussDataType == 1) {
        const ElementFamily family = (m.nodesPerElement == 3 || m.nodesPerElement == 6)
                                         ? ElementFamily::Triangle
                                         : ElementFamily::Quadrilateral;
        table = GaussPointTable(family, static_cast<int>(count));
        if (table.empty())
            return Fail(kImpossible, kCalcGauss, count, -5);
    }
    // Sets at Gauss points already read hold values for the present total.
    if (gaussSetsRead && total != gauss.total)
        return Fail(kBadFormat, kLineNo, lineCounter, -5);

    std::vector<float> xy;
    xy.swap(spareGaussStorage);
    if (!Allocate(xy, 2 * static_cast<std::size_t>(total)))
        return Fail(kMemory, kGaussMemory, static_cast<long>(total), -2);
    if (gaussDataType == 1) {
        ComputeGaussPositions(m, table, xy);
    } else {
        std::vector<std::uint8_t> seen(static_cast<std::size_t>(total), 0);
        // In batches of blocks parsed on the threads and checked in file order, as the values are.
        struct Record {
            long number;
            float x, y;
            // The message of a line at fault, and that of a number met before (0: none).
            unsigned fault, again;
        };
        std::vector<std::string_view> lines;
        std::vector<Record> records;
        for (long long i = 0; i < total;) {
            int wanted = 0;
            const int got = ParseBatch(
                file, total - i, lines, records, wanted, [&](std::string_view line, Record& record) {
                    FieldScanner fields(line);
                    record = {0, 0.0f, 0.0f, 0, 0};
                    if (!fields.Long(record.number) || !fields.Float(record.x) || !fields.Float(record.y) ||
                        record.number < 1 || record.number > total || !IsFinite(record.x) ||
                        !IsFinite(record.y))
                        record.fault = BadLineText(fields);
                    else
                        record.again = BadLineText(fields);
                });
            int good = 0;
            unsigned fault = 0;
            for (; good < got; ++good) {
                const Record& record = records[static_cast<std::size_t>(good)];
                const auto at = static_cast<std::size_t>(record.number - 1);
                fault = record.fault ? record.fault : seen[at] ? record.again : 0;
                if (fault)
                    break;
                seen[at] = 1;
                xy[2 * at] = record.x;
                xy[2 * at + 1] = record.y;
            }
            if (fault)
                xy.swap(spareGaussStorage);
            if (const int end = EndOfBatch(file, lines, got, wanted, good, fault, lineCounter))
                return end;
            i += got;
        }
    }
    gauss.xy.swap(xy);
    spareGaussStorage.swap(xy);
    gauss.perElement = static_cast<int>(count);
    gauss.total = static_cast<int>(total);
    return 1;
}

int ReadResultValues(TextFile& file, long& lineCounter, ResultSet& set, bool namesFollow, long count) {
    const ViewerModel& m = *theModel;
    const int perLine = set.ValuesPerLine();
    std::string_view line;
    if (namesFollow) {
        for (int k = 0; k < perLine; ++k) {
            if (ReadBlockLine(file, lineCounter, line) < 0)
                return -2;
            const std::size_t first = line.find_first_not_of(" \t");
            if (first != std::string_view::npos && line[first] >= '0' && line[first] <= '9')
                return Fail(kBadFormat, kLineNo, lineCounter, -5);
            set.SetGivenName(k, std::string(line));
        }
    }
    const int capacity = set.components.empty() ? 0 : set.components[0].count;
    // Records are numbered 1..count, each given once: the generated centres that follow the file's
    // points are this reader's own, never the file's.
    const long numbers = std::min<long>(capacity, count);
    // Kept from block to block: a long transient result has thousands of small ones.
    static std::vector<std::uint8_t> seen;
    seen.assign(static_cast<std::size_t>(capacity), 0);
    // The lines are taken in batches of blocks of fixed line counts, each block parsed on a thread
    // of its own; the records are checked in file order, so that the first line at fault is the one
    // named whatever the number of threads. After a line at fault the file goes on from the next
    // line, where the search for the next header starts.
    struct Record {
        long number;
        float v[4];
        // The message of a line at fault before the check of its number against those met before,
        // that of a number met before, and that of a value at fault after it (0: none).
        unsigned before, again, after;
    };
    static std::vector<std::string_view> lines;
    static std::vector<Record> records;
    for (long i = 0; i < count;) {
        int wanted = 0;
        const int got =
            ParseBatch(file, count - i, lines, records, wanted, [&](std::string_view line, Record& record) {
                FieldScanner fields(line);
                record.number = 0;
                record.before = record.again = record.after = 0;
                if (!fields.Long(record.number) || record.number < 1 || record.number > numbers) {
                    record.before = BadLineText(fields);
                    return;
                }
                record.again = BadLineText(fields);
                bool ok = true;
                for (int k = 0; ok && k < perLine; ++k)
                    ok = fields.Float(record.v[k]) && IsFinite(record.v[k]);
                if (!ok)
                    record.after = BadLineText(fields);
            });
        int good = 0;
        unsigned fault = 0;
        while (good < got) {
            const Record& record = records[static_cast<std::size_t>(good)];
            if (record.before) {
                fault = record.before;
                break;
            }
            std::uint8_t& met = seen[static_cast<std::size_t>(record.number - 1)];
            fault = met ? record.again : record.after;
            if (fault)
                break;
            met = 1;
            ++good;
        }
        // Finite components whose modulus or principal values overflow the float range: the first
        // such line is at fault if it comes before the first line at fault above.
        std::vector<int> overflow(static_cast<std::size_t>((good + kLinesPerBlock - 1) / kLinesPerBlock),
                                  INT_MAX);
        ParseInBlocks(good, [&](int first, int last) {
            for (int r = first; r < last; ++r) {
                const Record& record = records[static_cast<std::size_t>(r)];
                if (!set.StoreValues(static_cast<int>(record.number - 1), record.v)) {
                    overflow[static_cast<std::size_t>(first / kLinesPerBlock)] = r;
                    return;
                }
            }
        });
        const int firstOverflow =
            overflow.empty() ? INT_MAX : *std::min_element(overflow.begin(), overflow.end());
        if (firstOverflow < good) {
            good = firstOverflow;
            fault = kOutOfRange;
        }
        if (const int end = EndOfBatch(file, lines, got, wanted, good, fault, lineCounter))
            return end;
        i += got;
    }

    int result = 1;
    if (set.location == kAtPoints && (m.nodesPerElement == 4 || m.nodesPerElement == 8)) {
        // The generated centres: the mean of the corners (4 nodes); the serendipity centre value,
        // 1/2 of the mid-side nodes less 1/4 of the corners (8 nodes).
        static const float kQu4[4] = {0.25f, 0.25f, 0.25f, 0.25f};
        static const float kQu8[8] = {-0.25f, 0.5f, -0.25f, 0.5f, -0.25f, 0.5f, -0.25f, 0.5f};
        const long filled = std::max(0, std::min(m.elementCount, capacity - m.pointCount));
        // Each centre is its own: blocks of elements on the threads.
        const int blocks = static_cast<int>((filled + kLinesPerBlock - 1) / kLinesPerBlock);
        std::vector<std::uint8_t> overflow(static_cast<std::size_t>(blocks), 0);
        workers::ForEachBlock(blocks, blocks > 1, [&](int b) {
            int nodes[9];
            const long last = std::min<long>(filled, static_cast<long>(b + 1) * kLinesPerBlock);
            for (long k = static_cast<long>(b) * kLinesPerBlock; k < last; ++k) {
                const int n = m.ElementNodes(static_cast<int>(k), nodes);
                if (!set.StoreWeighted(m.pointCount + static_cast<int>(k), nodes, n == 4 ? kQu4 : kQu8, n,
                                       n == 4)) {
                    overflow[static_cast<std::size_t>(b)] = 1;
                    return;
                }
            }
        });
        // The centre of large values of both signs (8 nodes) can overflow: the block's last line
        // is where its values ended.
        if (std::find(overflow.begin(), overflow.end(), 1) != overflow.end())
            return Fail(kOutOfRange, kLineNo, lineCounter, -5);
        if (m.pointCount + filled < capacity) {
            ShowError(LoadResString(kMissingPoints), "%ld", true, capacity);
            ShowError(LoadResString(kMissingPoints), "%ld", true, filled);
            result = 0;
        }
    }
    for (ResultComponent& component : set.components) component.UpdateRange();
    return result;
}

int ReadResultBlocks(TextFile& file) {
    ViewerModel& m = *theModel;
    std::vector<ResultBlock> blocks;
    // The model's Gauss points stay as they are until the read keeps a block; the staged copy holds
    // only what a Gauss-point block of this read replaces them with.
    GaussState gauss{{}, m.gaussPerElement, m.gaussPointTotal};
    bool gaussRead = false;
    bool gaussSetsRead = false;
    long lineCounter = 0;
    bool bareNames = false;
    ResultHeader header;

    int read;
    do read = ReadResultHeader(file, lineCounter, bareNames, header);
    while (read == -5);
    if (read == -2)
        return Fail(kErrorIn, kLineNo, lineCounter, 0);
    if (read == -3)
        return 0;
    while (read == 1) {
        bool kept = false;
        if (header.analysisType == 0) {
            const int positions =
                ReadGaussPoints(file, lineCounter, header.step, header.dataType, gauss, gaussSetsRead);
            if (positions == -2)
                return 0;
            gaussRead = gaussRead || positions == 1;
        } else if (header.location != 1 && gauss.total == 0) {
            // Values at Gauss points of a model that has none would make an empty set, whose range
            // is the float range reversed.
            std::string detail = LoadResString(kLineNo) + "\n" + LoadResString(kGaussPerElement);
            const std::size_t at = detail.find("%d");
            if (at != std::string::npos)
                detail.replace(at, 2, "0");
            ShowError(LoadResString(kBadFormat), detail, true, lineCounter);
        } else {
            const bool atPoints = header.location == 1;
            const int capacity = atPoints ? m.totalPointCount : gauss.total;
            ResultBlock block;
            block.analysisType = static_cast<std::uint8_t>(header.analysisType - 1);
            block.dataType = static_cast<std::uint8_t>(header.dataType - 1);
            block.location = static_cast<std::uint8_t>(header.location - 1);
            block.step = header.step;
            // The next header gets a name of its own: this one goes to the block as it is.
            block.analysisName = std::move(header.analysisName);
            block.set = std::make_unique<ResultSet>(header.name, block.dataType, block.location, capacity);
            if (!block.set->Valid())
                return Fail(kMemory, kForResults, 0, 0);
            SetStatusText3(block.analysisName, FormatG(block.step), header.name);
            const int values = ReadResultValues(file, lineCounter, *block.set, header.namesFollow != 0,
                                                atPoints ? m.pointCount : gauss.total);
            if (values == -2)
                return 0;
            if (values != -5) {
                gaussSetsRead = gaussSetsRead || !atPoints;
                blocks.push_back(std::move(block));
                kept = true;
            }
        }
        long extraRecord = 0;
        read = ReadNextResultHeader(file, lineCounter, bareNames, header, &extraRecord);
        // More records than the block's points or Gauss points: the results of another mesh.
        if (kept && extraRecord != 0) {
            blocks.pop_back();
            Fail(kBadFormat, kLineNo, extraRecord, 0);
        }
        while (read == -5) read = ReadNextResultHeader(file, lineCounter, bareNames, header);
        if (read == -2)
            return Fail(kErrorIn, kLineNo, lineCounter, 0);
        if (read == -3)
            return 0;
    }
    SetStatusText2(LoadResString(kProcessing), LoadResString(kResults));
    if (!blocks.empty()) {
        if (gaussRead) {
            m.gaussXY.swap(gauss.xy);
            spareGaussStorage.swap(gauss.xy);
            m.gaussPerElement = gauss.perElement;
            m.gaussPointTotal = gauss.total;
        }
        GroupResults(blocks);
    }
    file.Close();
    ResetStatusText();
    return 1;
}

int LoadResults(const std::string& path) {
    ViewerModel* m = theModel;
    if (!m || m->fileName.empty()) {
        ShowErrorIds(kCannotAdd, kOpenFirst);
        return 0;
    }
    TextFile file;
    std::string shownName = path;
    if (m->resultsInMeshFile) {
        shownName = m->fileName;
        if (!file.Open(m->fileName))
            return CannotOpen(shownName);
        const std::string marker = LoadResString(kMarkerResults);
        std::string_view line;
        bool found = false;
        while (!found && ReadTextLine(file, line) >= 0) {
            std::string upper(line);
            for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            found = upper == marker;
        }
        if (!found) {
            ShowError(LoadResString(kErrorReading), shownName, false, 0);
            return 0;
        }
    } else if (!file.Open(path)) {
        return CannotOpen(path);
    }
    bool read = false;
    {
        const MessageFileScope naming(shownName);
        read = ReadResultBlocks(file) != 0;
    }
    if (!read) {
        file.Close();
        ResetStatusText();
        ShowError(LoadResString(kErrorReading), shownName, false, 0);
        return 0;
    }
    if (m->analysisCount > 0)
        m->resultsLoaded = 1;
    if (m->analysisCount == 1 && m->analyses[0].stepCount == 1) {
        m->currentAnalysis = 0;
        m->currentStep = 0;
    }
    return 0;
}
