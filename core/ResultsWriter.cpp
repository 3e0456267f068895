// The mesh file and the results file of a solved steady problem, line by line as the postprocessor
// reads them. The header lines are assembled in a CTaggedString (C numeric conventions); the point,
// element and value lines, most of the files, are built field by field (resultsfields) into a block
// that goes to the file in large writes. Outside text (the problem file's path) is appended as text,
// never used as a format.
#include "core/ResultsWriter.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "core/Element.h"
#include "core/FemThermal.h"
#include "core/TaggedString.h"
#include "core/WorkerPool.h"
#include "platform/AtomicFile.h"
#include "platform/SystemText.h"

namespace resultsfields {

namespace {

void AppendPadded(std::string& line, const char* first, const char* last, int width) {
    const auto length = static_cast<int>(last - first);
    if (width > length)
        line.append(static_cast<size_t>(width - length), ' ');
    line.append(first, last);
}

// What to_chars cannot say the printf way (infinities and NaNs as "INF" and "NAN"): printf itself.
void AppendPrintf(std::string& line, bool exponent, int width, int precision, double value) {
    CTaggedString field;
    if (exponent)
        field.AppendFormat("%*.*E", width, precision, value);
    else
        field.AppendFormat("%*.*f", width, precision, value);
    line += field.Text();
}

}  // namespace

void AppendInteger(std::string& line, long long value, int width) {
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    AppendPadded(line, digits, error == std::errc() ? end : digits, width);
}

namespace {

// Below 2^52 the product of a value with 1000 keeps its half units, and m, the exact product rounded
// half to even (the digits of the value's "%.3f" field without its point), follows from the rounded
// product p: only a p that is itself halfway needs the product's rounding error (exact by fma) to say
// which way. False, m unset, from 2^52 on and for non-numbers.
bool RoundedThousandths(double value, double& m) {
    constexpr double kHalvesKept = 4503599627370496.0;  // 2^52
    const double p = value * 1000.0;
    if (!(std::fabs(p) < kHalvesKept))
        return false;
    m = std::nearbyint(p);
    if (p - std::floor(p) == 0.5) {
        const double error = std::fma(value, 1000.0, -p);
        if (error != 0.0)
            m = error > 0.0 ? std::ceil(p) : std::floor(p);
    }
    return true;
}

// Room for a field made without the general conversion: a sign, sixteen digits and the point, or a
// sign, six digits, the point and an exponent of three.
constexpr int kFastFieldLength = 32;

// The "%.3f" field of value into out, its end returned; null (nothing written) where the digits do
// not follow from RoundedThousandths.
char* ThousandthsField(double value, char* out) {
    // Three decimals (the mesh file's coordinates, a million of them) from the whole number of
    // thousandths: printf's digits, and its sign, which a negative value keeps when it rounds to 0.
    double m = 0.0;
    if (!RoundedThousandths(value, m))
        return nullptr;
    char* at = out;
    if (std::signbit(value))
        *at++ = '-';
    char whole[24];
    const auto magnitude = static_cast<unsigned long long>(std::fabs(m));
    const char* const first = whole;
    const char* end = std::to_chars(whole, whole + sizeof whole, magnitude).ptr;
    const auto count = end - first;
    if (count >= 4) {
        at = std::copy(first, end - 3, at);
        *at++ = '.';
        at = std::copy(end - 3, end, at);
    } else {
        *at++ = '0';
        *at++ = '.';
        for (auto k = count; k < 3; ++k) *at++ = '0';
        at = std::copy(first, end, at);
    }
    return at;
}

}  // namespace

void AppendFixed(std::string& line, double value, int width, int precision) {
    char fast[kFastFieldLength];
    if (const char* end = precision == 3 ? ThousandthsField(value, fast) : nullptr) {
        AppendPadded(line, fast, end, width);
        return;
    }
    // Fixed notation of a double runs to 309 digits before the point.
    char digits[400];
    const auto [end, error] =
        std::isfinite(value) && precision >= 0 && precision <= 40
            ? std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, precision)
            : std::to_chars_result{digits, std::errc::value_too_large};
    if (error != std::errc()) {
        AppendPrintf(line, false, width, precision, value);
        return;
    }
    AppendPadded(line, digits, end, width);
}

namespace {

// 10^k for k = 0..22, each exact in a double.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// a (positive) times 10^k for k from -22 to 22: the rounded value p and the sign of the exact value less
// p (the product's error by fma; for a quotient, the remainder a - p 10^-k, which fma gives exactly).
struct Scaled {
    double p;
    int errorSign;
    // Whether the exact value is at least t, a whole number a double holds: p and the exact value lie on
    // one side of every such number unless p is that number.
    bool AtLeast(double t) const { return p > t || (p == t && errorSign >= 0); }
    // The exact value rounded half to even to a whole number (p below 2^52).
    double Rounded() const {
        if (p - std::floor(p) == 0.5 && errorSign != 0)
            return errorSign > 0 ? std::ceil(p) : std::floor(p);
        return std::nearbyint(p);
    }
};

Scaled ScaleByPowerOfTen(double a, int k) {
    const double power = kExactPowers[k >= 0 ? k : -k];
    const double p = k >= 0 ? a * power : a / power;
    const double error = k >= 0 ? std::fma(a, power, -p) : std::fma(-p, power, a);
    return {p, error > 0.0 ? 1 : error < 0.0 ? -1 : 0};
}

// "%.5E" of value without the general conversion, where the six digits follow from the value alone
// (magnitudes from 1e-16 to below 1e22, and zero); false otherwise, nothing written.
bool FiveDecimalExponent(double value, char* out, char*& end) {
    const double a = std::fabs(value);
    int exponent = 0;
    double m = 0.0;
    if (a != 0.0) {
        if (!(a >= 1e-16 && a < 1e22))
            return false;
        exponent = static_cast<int>(std::floor(std::log10(a)));
        // log10 may miss by one next to a power of ten: the six digits are a 10^(5 - exponent) in
        // [10^5, 10^6).
        bool settled = false;
        Scaled x{};
        for (int attempt = 0; attempt < 3 && !settled; ++attempt) {
            if (5 - exponent < -22 || 5 - exponent > 22)
                return false;
            x = ScaleByPowerOfTen(a, 5 - exponent);
            if (!x.AtLeast(1e5))
                --exponent;
            else if (x.AtLeast(1e6))
                ++exponent;
            else
                settled = true;
        }
        if (!settled)
            return false;
        m = x.Rounded();
        if (m == 1e6) {  // 9.999995 and up round to 10.00000: one digit more, as printf shows it
            m = 1e5;
            ++exponent;
        }
    }
    char* at = out;
    if (std::signbit(value))
        *at++ = '-';
    char six[8];
    const char* sixEnd = std::to_chars(six, six + sizeof six, static_cast<long>(m)).ptr;
    if (a == 0.0)
        sixEnd = std::fill_n(six, 6, '0');
    *at++ = six[0];
    *at++ = '.';
    at = std::copy(static_cast<const char*>(six) + 1, sixEnd, at);
    *at++ = 'E';
    *at++ = exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10)
        *at++ = '0';
    at = std::to_chars(at, at + 4, magnitude).ptr;
    end = at;
    return true;
}

}  // namespace

void AppendExponent(std::string& line, double value, int width, int precision) {
    char fast[kFastFieldLength];
    char* fastEnd = fast;
    if (precision == 5 && FiveDecimalExponent(value, fast, fastEnd)) {
        AppendPadded(line, fast, fastEnd, width);
        return;
    }
    char digits[80];
    const auto [end, error] =
        std::isfinite(value) && precision >= 0 && precision <= 40
            ? std::to_chars(digits, digits + sizeof digits, value, std::chars_format::scientific, precision)
            : std::to_chars_result{digits, std::errc::value_too_large};
    if (error != std::errc()) {
        AppendPrintf(line, true, width, precision, value);
        return;
    }
    std::replace(digits, end, 'e', 'E');
    AppendPadded(line, digits, end, width);
}

double CoordinateAsRead(double value) {
    // The field reads as m / 1000 rounded to a float, and the double quotient rounds to the same float:
    // a multiple of 0.001 below 2^42 is never within half a double's step of a tie of two floats without
    // being on it. The check reads a million coordinates; larger values and non-numbers read the text.
    double m = 0.0;
    if (RoundedThousandths(value, m))
        return static_cast<double>(static_cast<float>(m / 1000.0));
    std::string field;
    AppendFixed(field, value, 0, 3);
    float read = 0.0f;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), read);
    return error == std::errc() ? static_cast<double>(read) : value;
}

}  // namespace resultsfields

namespace {

using resultsfields::AppendExponent;
using resultsfields::AppendFixed;

// A block's text: grown by what each line may need at most, without filling the room first (a
// line's fields are written straight into it).
class LineText {
public:
    // Room for n more characters at the end.
    char* Room(size_t n) {
        if (m_capacity - m_size < n)
            Grow(m_size + n);
        return m_data.get() + m_size;
    }
    // The text now ends at end, within the room given last.
    void End(const char* end) { m_size = static_cast<size_t>(end - m_data.get()); }
    void Clear() { m_size = 0; }
    const char* Data() const { return m_data.get(); }
    size_t Size() const { return m_size; }

private:
    void Grow(size_t needed) {
        const size_t capacity = std::max({needed, 2 * m_capacity, size_t{1} << 16});
        auto grown = std::make_unique_for_overwrite<char[]>(capacity);
        if (m_size > 0)
            std::memcpy(grown.get(), m_data.get(), m_size);
        m_data = std::move(grown);
        m_capacity = capacity;
    }

    std::unique_ptr<char[]> m_data;
    size_t m_size = 0;
    size_t m_capacity = 0;
};

// What one field needs at most where it is made without the general conversion: a blank and a
// field of up to kFastFieldLength characters, padded to a width of at most 16.
constexpr size_t kFieldRoom = resultsfields::kFastFieldLength + 1;

// The characters first..last right-aligned in width. A separated field (those of the point and element
// lines after the first) gets one blank more when it fills or overflows its width: it would otherwise
// run into the field before it and be read with it as one number (a coordinate of ten digits before
// the point after the node number).
char* PutPadded(LineText& text, char* at, const char* first, const char* last, int width, bool separated) {
    text.End(at);
    at = text.Room(kFieldRoom);
    const auto length = static_cast<int>(last - first);
    if (separated && length >= width)
        *at++ = ' ';
    if (width > length) {
        std::memset(at, ' ', static_cast<size_t>(width - length));
        at += width - length;
    }
    std::memcpy(at, first, static_cast<size_t>(length));
    return at + length;
}

char* PutInteger(LineText& text, char* at, long long value, int width, bool separated) {
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return PutPadded(text, at, digits, end, width, separated);
}

// A field the general conversion made, of any length: the room of a line is given again after it.
char* PutText(LineText& text, char* at, const std::string& field, bool separated) {
    const bool blank = separated && !field.empty() && field.front() != ' ';
    text.End(at);
    at = text.Room(field.size() + 1);
    if (blank)
        *at++ = ' ';
    return std::copy(field.begin(), field.end(), at);
}

// "%15.3f"-style field of value (three decimals), separated.
char* PutFixed(LineText& text, char* at, double value, int width) {
    char fast[resultsfields::kFastFieldLength];
    if (const char* end = resultsfields::ThousandthsField(value, fast))
        return PutPadded(text, at, fast, end, width, true);
    std::string field;
    AppendFixed(field, value, width, 3);
    return PutText(text, at, field, true);
}

// "%16.5E"-style field of value (six significant digits).
char* PutExponent(LineText& text, char* at, double value, int width) {
    char fast[resultsfields::kFastFieldLength];
    char* end = fast;
    if (resultsfields::FiveDecimalExponent(value, fast, end))
        return PutPadded(text, at, fast, end, width, false);
    std::string field;
    AppendExponent(field, value, width, 5);
    return PutText(text, at, field, false);
}

void WriteLine(std::FILE* file, const CTaggedString& line) {
    std::fputs(line.c_str(), file);
    std::fputc('\n', file);
}

// Lines per block of a file's numbered lines, and blocks formatted at once: a block's lines are made
// into a buffer of its own on the core's threads, and the buffers go to the stream in block order, so
// the file holds the bytes that one thread making every line in turn would write. The blocks follow
// from the number of lines alone; a piece bounds the text held at once (some 2.5 MB: the buffers are
// fresh memory at every export, and a larger piece only faults in more of it).
constexpr int kLinesPerBlock = 4096;
constexpr int kBlocksPerPiece = 16;

// Hands what was written to the file so far to the system and asks it to start putting it on the
// disk, without waiting: the flush that ends the export then finds most of it there already.
void StartWriteBack(std::FILE* file) {
    if (std::fflush(file) != 0)
        return;
#if defined(__linux__)
    (void)::sync_file_range(::fileno(file), 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
}

// Writes lines 1..count, line(text, at, i) putting line i without its line end at the end of text
// (at), and returning where it ends. A piece goes to the file while the next
// is being formatted: one block of the work writes the buffers of the piece before, the others make the
// piece's own, into the other set of buffers.
template <class Line>
void WriteNumberedLines(std::FILE* file, int count, const Line& line) {
    const int blocks = count > 0 ? (count - 1) / kLinesPerBlock + 1 : 0;
    const size_t held = static_cast<size_t>(std::min(blocks, kBlocksPerPiece));
    std::vector<LineText> buffers[2] = {std::vector<LineText>(held), std::vector<LineText>(held)};
    int waiting = 0;  // blocks formatted and not yet written, in the buffers of the piece before
    for (int piece = 0;; ++piece) {
        const int firstBlock = piece * kBlocksPerPiece;
        const int pieceBlocks = std::clamp(blocks - firstBlock, 0, kBlocksPerPiece);
        if (pieceBlocks == 0 && waiting == 0)
            break;
        std::vector<LineText>& made = buffers[piece % 2];
        const std::vector<LineText>& done = buffers[(piece + 1) % 2];
        const int writer = waiting > 0 ? 1 : 0;
        workers::ForEachBlock(pieceBlocks + writer, [&](int b) {
            if (b < writer) {
                for (int k = 0; k < waiting; ++k) {
                    const LineText& text = done[static_cast<size_t>(k)];
                    std::fwrite(text.Data(), 1, text.Size(), file);
                }
                StartWriteBack(file);
                return;
            }
            LineText& text = made[static_cast<size_t>(b - writer)];
            text.Clear();
            const int first = (firstBlock + b - writer) * kLinesPerBlock + 1;
            const int last = std::min(count, first + kLinesPerBlock - 1);
            for (int i = first; i <= last; ++i) {
                text.End(line(text, text.Room(0), i));
                char* end = text.Room(1);
                *end = '\n';
                text.End(end + 1);
            }
        });
        waiting = pieceBlocks;
    }
}

// Nodes or elements per block of the checks that look at each in turn.
constexpr int kPointsPerBlock = 16384;

// The first of 1..count for which found(i) holds, 0 for none: fixed blocks on the core's threads, each
// looking for its own first, and the earliest block's answer taken, so the message names the item
// that one pass in order would name.
template <class Found>
int FirstInBlocks(int count, const Found& found) {
    const int blocks = (std::max(count, 0) + kPointsPerBlock - 1) / kPointsPerBlock;
    std::vector<int> firsts(static_cast<size_t>(blocks), 0);
    workers::ForEachBlock(blocks, [&](int b) {
        const int last = std::min(count, (b + 1) * kPointsPerBlock);
        for (int i = b * kPointsPerBlock + 1; i <= last; ++i)
            if (found(i)) {
                firsts[static_cast<size_t>(b)] = i;
                return;
            }
    });
    for (const int first : firsts)
        if (first != 0)
            return first;
    return 0;
}

// The cell of a matrix as CMatrixHandle's const access gives it (-1.0 outside), for the loops over
// every node, without a call per value.
double Cell(const CMatrix& m, int i, int j) {
    if (i < 1 || j < 1 || i > m.m_nRows || j > m.m_nColumns)
        return -1.0;
    const long long cell = static_cast<long long>(i - 1) * m.m_nColumns + (j - 1);
    return cell < m.m_nCount ? m.m_pData[cell] : -1.0;
}

}  // namespace

std::string ResultsFilePath(const std::string& meshPath) {
    const size_t nameStart = meshPath.find_last_of("/\\");
    const size_t dot = meshPath.rfind('.');
    if (dot == std::string::npos || (nameStart != std::string::npos && dot < nameStart))
        return meshPath + ".res";
    return meshPath.substr(0, dot) + ".res";
}

std::tm SystemLocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

// ---------------------------------------------------------------------------------------------------
// Mesh file

void FEM_Base::WriteResultsHead(std::FILE* file) {
    WriteMeshHeader(file);
    WriteMeshPoints(file);
    WriteMeshElements(file);
}

void FEM_Base::WriteMeshHeader(std::FILE* file) {
    const std::tm now = fnExportClock ? fnExportClock() : SystemLocalTime();
    CTaggedString line;
    WriteLine(file, "#");
    WriteLine(file, "# TK-Quorl v.1.00. Fichero de resultados.");
    WriteLine(file, "#");
    line = "#    Input file: ";
    line.AppendText(sFileName.Text());
    WriteLine(file, line);
    line.Empty();
    line.AppendFormat("#    %d-%d-%d, %d:%d", now.tm_mday, now.tm_mon + 1, now.tm_year + 1900, now.tm_hour,
                      now.tm_min);
    WriteLine(file, line);
    WriteLine(file, " elementos    puntos     nodos");
    // Nodes per element: 0 when the elements differ (as the project file says), so that the viewer
    // refuses the file instead of reading a 3-node line of a 4-node mesh with its material as a node.
    const FEM_Element* first = Element(1);
    const int firstNodes = first ? first->nNodes : 0;
    const FEM_Base& model = *this;
    const bool mixed = firstNodes != 0 && FirstInBlocks(nElements, [&model, firstNodes](int e) {
                                              const FEM_Element* element = model.Element(e);
                                              return !element || element->nNodes != firstNodes;
                                          }) != 0;
    const int nodesPerElement = mixed ? 0 : firstNodes;
    line.Empty();
    line.AppendFormat("%10d%10d%10d", nElements, nNodes, nodesPerElement);
    WriteLine(file, line);
}

void FEM_Base::WriteMeshPoints(std::FILE* file) {
    WriteLine(file, "     node_i        coord_x        coord_y");
    const CMatrix& X = *mCoordinates.Storage();
    const int dims = nDim;
    WriteNumberedLines(file, nNodes, [&X, dims](LineText& text, char* at, int n) {
        at = PutInteger(text, at, n, 11, false);
        for (int j = 1; j <= dims; ++j) at = PutFixed(text, at, Cell(X, n, j), 15);
        return at;
    });
}

void FEM_Base::WriteMeshElements(std::FILE* file) {
    WriteLine(file, "  elem_i   node1   node2   node3  material");
    const FEM_Base& model = *this;
    WriteNumberedLines(file, nElements, [&model](LineText& text, char* at, int e) {
        const FEM_Element* element = model.Element(e);
        at = PutInteger(text, at, e, 8, false);
        // Each element's own nodes: in a mesh that mixes types, padding a line to another
        // element's node count would only add numbers the element does not have.
        const int n = element ? element->nNodes : 0;
        for (int k = 1; k <= n; ++k)
            at = PutInteger(text, at, element->pNodes[static_cast<size_t>(k - 1)], 8, true);
        return PutInteger(text, at, model.vElemMaterial(e), 8, true);
    });
}

// ---------------------------------------------------------------------------------------------------
// Results file

void FEM_Base::WriteGaussPointBlock(std::FILE* file) {
    // Analysis type 0 with D = 1: the viewer places the Gauss points itself, so no records follow.
    const FEM_Element* first = Element(1);
    CTaggedString line = "Puntos de Gauss    0";
    line.AppendFormat("%5d    1    0", first ? first->nGauss : 0);
    WriteLine(file, line);
}

void FEM_Base::WriteTemperatureBlock(std::FILE* file) {
    // The block name is padded to the 15 characters that the viewer takes as the name.
    WriteLine(file, "Temperatura        1    1    1    1    0");
    const CVector& U = vU;
    const int dofs = nDofNode;
    WriteNumberedLines(file, nNodes, [&U, dofs](LineText& text, char* at, int n) {
        at = PutInteger(text, at, n, 5, false);
        // The node's values as GetNodeValues gives them, without a vector per node.
        for (int d = 1; d <= dofs; ++d) {
            const long long equation = static_cast<long long>(n - 1) * dofs + d;
            const double T = equation >= 1 && equation <= U.Count() ? U(static_cast<int>(equation)) : 0.0;
            at = PutExponent(text, at, T, 16);
        }
        return at;
    });
}

void FEM_Base::WriteSmoothedFluxBlock(std::FILE* file) {
    WriteLine(file, "Flujo suavizado    1    1    2    1    0");
    const CMatrix& M = *SmoothedNodalFlux().Storage();
    const int components = nFluxComp;
    WriteNumberedLines(file, nNodes, [&M, components](LineText& text, char* at, int n) {
        at = PutInteger(text, at, n, 5, false);
        for (int c = 1; c <= components; ++c) at = PutExponent(text, at, Cell(M, c, n), 16);
        return at;
    });
}

// ---------------------------------------------------------------------------------------------------
// Export

namespace {

constexpr unsigned kProjectFileTarget = 813;
constexpr unsigned kNamesCoincide = 814;
constexpr unsigned kNotRegularFile = 815;
constexpr unsigned kRoundingMovesPoints = 816;
constexpr unsigned kRoundingMergesNodes = 817;
constexpr unsigned kNodeValueBeyondViewer = 821;
constexpr unsigned kCentreValueBeyondViewer = 822;
constexpr unsigned kCoordinateBeyondViewer = 823;

// The viewer refuses a mesh with a coordinate beyond this magnitude (as it reads it), so that its
// world window, element centres and Gauss positions stay within the float range.
constexpr double kViewerLargestCoordinate = 1e37;
// Results no larger than this need no closer look: read into floats, neither the flux modulus
// (sqrt(2) times) nor an eight-node centre (three times, and sqrt(2) for its modulus) reaches the
// float range.
constexpr double kSafeResult = 5e37;

// A point may move by up to this part of the model's size when its coordinates are rounded to the
// mesh file's three decimals and then to the viewer's single precision before the mesh shown stops
// being the mesh computed.
constexpr double kRoundingTolerance = 0.01;

// A string-table text followed by a file name, as the reason an export refuses.
bool Refuse(CTaggedString& failure, unsigned id, const std::string& name) {
    failure = CTaggedString(id);
    failure.AppendText(name);
    return false;
}

// The export's two files are neither the open project (which the mesh would replace) nor one file
// (the results would replace the mesh), and each is a regular file where one exists.
bool TargetsAreWritable(const std::string& project, const std::string& mesh, const std::string& results,
                        CTaggedString& failure) {
    for (const std::string* target : {&mesh, &results}) {
        if (!project.empty() && platform::SameFile(*target, project))
            return Refuse(failure, kProjectFileTarget, *target);
    }
    if (platform::SameFile(mesh, results))
        return Refuse(failure, kNamesCoincide, results);
    for (const std::string* target : {&mesh, &results}) {
        std::error_code ec;
        if (std::filesystem::exists(*target, ec) && !std::filesystem::is_regular_file(*target, ec))
            return Refuse(failure, kNotRegularFile, *target);
    }
    return true;
}

// The coordinate as the viewer holds it: the mesh file's "%15.3f" field read into a float, straight
// from the text as the viewer reads it (through a double it could round differently). Far from the
// origin a float keeps fewer than three decimals: at 4.5e6 its steps are 0.5 apart.
double AsWritten(double value) { return resultsfields::CoordinateAsRead(value); }

// The result as the viewer holds it: the results file's "%16.5E" field read into a float; infinite
// beyond the float range, which the viewer refuses. A value too small for a float reads as 0 there, as
// the writer means it.
float AsReadResult(double value) {
    std::string field;
    AppendExponent(field, value, 0, 5);
    double read = value;
    std::from_chars(field.data(), field.data() + field.size(), read);
    return static_cast<float>(read);
}

// Whether the viewer refuses the coordinate as it reads it; only one near the limit can pass it
// there, so only such a one is formatted again.
bool ViewerRefusesCoordinate(double x) {
    if (std::fabs(x) <= 0.99 * kViewerLargestCoordinate)
        return false;
    return !(std::fabs(AsWritten(x)) <= kViewerLargestCoordinate);
}

// A vector's modulus as the viewer derives it from the components it read.
float ViewerModulus(float x, float y) {
    return static_cast<float>(std::hypot(static_cast<double>(x), static_cast<double>(y)));
}

// Sorts items of distinct keys: a sample taken at fixed places gives the bounds of fixed buckets, the
// items go to their buckets in block order, and each bucket is sorted, all on the core's threads. Keys
// that never compare equal have one sorted order, so it is std::sort's whatever the buckets are.
template <class T, class Less>
void SortInBuckets(std::vector<T>& items, Less less) {
    const size_t count = items.size();
    const size_t run = kPointsPerBlock;
    if (count <= run) {
        std::sort(items.begin(), items.end(), less);
        return;
    }
    const size_t buckets = std::min<size_t>(1024, (count + run - 1) / run);
    // Sixteen sample items per bucket, at places that follow from the count alone.
    const size_t step = std::max<size_t>(1, count / (buckets * 16));
    std::vector<T> sample;
    for (size_t i = step / 2; i < count; i += step) sample.push_back(items[i]);
    std::sort(sample.begin(), sample.end(), less);
    std::vector<T> bounds;
    for (size_t b = 1; b < buckets; ++b) bounds.push_back(sample[b * sample.size() / buckets]);
    // The bucket of each item: how many bounds lie at or below it.
    const int blocks = static_cast<int>((count + run - 1) / run);
    std::vector<unsigned short> bucketOf(count);
    std::vector<size_t> counts(static_cast<size_t>(blocks) * buckets, 0);
    workers::ForEachBlock(blocks, [&](int k) {
        size_t* blockCounts = counts.data() + static_cast<size_t>(k) * buckets;
        for (size_t i = static_cast<size_t>(k) * run; i < std::min(count, (static_cast<size_t>(k) + 1) * run);
             ++i) {
            const auto b = static_cast<size_t>(
                std::upper_bound(bounds.begin(), bounds.end(), items[i], less) - bounds.begin());
            bucketOf[i] = static_cast<unsigned short>(b);
            ++blockCounts[b];
        }
    });
    // Where each block's items of each bucket go: the buckets in order, within a bucket the blocks.
    std::vector<size_t> bucketStart(buckets + 1, 0);
    size_t at = 0;
    for (size_t b = 0; b < buckets; ++b) {
        bucketStart[b] = at;
        for (int k = 0; k < blocks; ++k) {
            size_t& cell = counts[static_cast<size_t>(k) * buckets + b];
            const size_t n = cell;
            cell = at;
            at += n;
        }
    }
    bucketStart[buckets] = at;
    std::vector<T> placed(count);
    workers::ForEachBlock(blocks, [&](int k) {
        size_t* next = counts.data() + static_cast<size_t>(k) * buckets;
        for (size_t i = static_cast<size_t>(k) * run; i < std::min(count, (static_cast<size_t>(k) + 1) * run);
             ++i)
            placed[next[bucketOf[i]]++] = items[i];
    });
    workers::ForEachBlock(static_cast<int>(buckets), [&](int b) {
        std::sort(placed.begin() + static_cast<long>(bucketStart[static_cast<size_t>(b)]),
                  placed.begin() + static_cast<long>(bucketStart[static_cast<size_t>(b) + 1]), less);
    });
    items.swap(placed);
}

std::string WithNumbers(unsigned id, int first, int second) {
    std::string text = CTaggedString(id).Text();
    for (int number : {first, second}) {
        const size_t at = text.find("%d");
        if (at != std::string::npos)
            text.replace(at, 2, std::to_string(number));
    }
    return text;
}

}  // namespace

// The file keeps three decimals and the viewer about seven significant digits, which neither a model
// of a few millimetres in metres nor one placed far from the origin (in map coordinates) survives:
// two nodes shown at one point, or a point moved by more than kRoundingTolerance of the model's size.
CTaggedString FEM_Base::MeshRoundingWarning() const {
    struct WrittenPoint {
        double x, y;
        int node;
    };
    // In fixed blocks of nodes on the core's threads: each block its points and its own extent, the
    // extents combined in block order (the first of equal values kept, as one pass keeps it).
    const int nodes = std::max(nNodes, 0);
    const int dims = std::min(nDim, 2);
    const int blocks = (nodes + kPointsPerBlock - 1) / kPointsPerBlock;
    struct Extent {
        double low[2] = {0, 0}, high[2] = {0, 0}, moved = 0.0;
    };
    std::vector<WrittenPoint> written(static_cast<size_t>(nodes));
    std::vector<Extent> extents(static_cast<size_t>(blocks));
    workers::ForEachBlock(blocks, [&](int b) {
        Extent& extent = extents[static_cast<size_t>(b)];
        const int first = b * kPointsPerBlock + 1;
        const int last = std::min(nodes, first + kPointsPerBlock - 1);
        for (int n = first; n <= last; ++n) {
            double point[2] = {0, 0}, shift[2] = {0, 0};
            for (int j = 1; j <= dims; ++j) {
                const double value = mCoordinates(n, j);
                point[j - 1] = AsWritten(value);
                shift[j - 1] = point[j - 1] - value;
                extent.low[j - 1] = n == first ? value : std::min(extent.low[j - 1], value);
                extent.high[j - 1] = n == first ? value : std::max(extent.high[j - 1], value);
            }
            extent.moved = std::max(extent.moved, std::hypot(shift[0], shift[1]));
            written[static_cast<size_t>(n - 1)] = {point[0], point[1], n};
        }
    });
    double low[2] = {0, 0}, high[2] = {0, 0}, moved = 0.0;
    for (int b = 0; b < blocks; ++b) {
        const Extent& extent = extents[static_cast<size_t>(b)];
        for (int j = 0; j < dims; ++j) {
            low[j] = b == 0 ? extent.low[j] : std::min(low[j], extent.low[j]);
            high[j] = b == 0 ? extent.high[j] : std::max(high[j], extent.high[j]);
        }
        moved = std::max(moved, extent.moved);
    }
    // The node breaks every tie, so the order is the one a single sort gives.
    SortInBuckets(written, [](const WrittenPoint& a, const WrittenPoint& b) {
        return a.x != b.x ? a.x < b.x : a.y != b.y ? a.y < b.y : a.node < b.node;
    });
    for (size_t i = 1; i < written.size(); ++i) {
        const WrittenPoint& a = written[i - 1];
        const WrittenPoint& b = written[i];
        if (a.x != b.x || a.y != b.y)
            continue;
        // Nodes that were at one point already are the model's own, not the file's doing.
        bool distinct = false;
        for (int j = 1; j <= dims; ++j)
            distinct = distinct || mCoordinates(a.node, j) != mCoordinates(b.node, j);
        if (distinct)
            return CTaggedString(
                WithNumbers(kRoundingMergesNodes, std::min(a.node, b.node), std::max(a.node, b.node)));
    }
    const double size = std::max(high[0] - low[0], high[1] - low[1]);
    if (size > 0.0 && moved > kRoundingTolerance * size)
        return CTaggedString(kRoundingMovesPoints);
    return CTaggedString();
}

// What the viewer reads and derives, value by value: a coordinate beyond its limit, a temperature or
// flux component beyond the float range or a flux whose modulus is, and, on a mesh of four- or
// eight-node quadrilaterals, the values it makes for each element's centre from its nodes'.
CTaggedString FEM_Base::ViewerRangeWarning() {
    const int nodes = std::max(nNodes, 0);
    const int dims = std::min(nDim, 2);
    const CMatrixHandle& X = mCoordinates;
    if (const int n = FirstInBlocks(nodes, [&X, dims](int n) {
            for (int j = 1; j <= dims; ++j)
                if (ViewerRefusesCoordinate(X(n, j)))
                    return true;
            return false;
        }))
        return CTaggedString(WithNumbers(kCoordinateBeyondViewer, n, 0));

    const CMatrixHandle& M = SmoothedNodalFlux();
    const int dofs = nDofNode;
    const int components = nFluxComp;
    // The node's temperature (the first of its values), flux components and modulus as read.
    struct NodeValues {
        float T = 0, qx = 0, qy = 0;
    };
    auto valuesAt = [&](int n, bool& beyond) {
        NodeValues v;
        for (int d = 1; d <= dofs; ++d) {
            const long long equation = static_cast<long long>(n - 1) * dofs + d;
            const float T = AsReadResult(equation <= vU.Count() ? vU(static_cast<int>(equation)) : 0.0);
            beyond = beyond || !std::isfinite(T);
            if (d == 1)
                v.T = T;
        }
        float q[2] = {0, 0};
        for (int c = 1; c <= components; ++c) {
            const float value = AsReadResult(M(c, n));
            beyond = beyond || !std::isfinite(value);
            if (c <= 2)
                q[c - 1] = value;
        }
        v.qx = q[0];
        v.qy = q[1];
        beyond = beyond || !std::isfinite(ViewerModulus(v.qx, v.qy));
        return v;
    };
    const CVector& U = vU;
    const bool large =
        FirstInBlocks(nodes, [&](int n) {
            for (int d = 1; d <= dofs; ++d) {
                const long long equation = static_cast<long long>(n - 1) * dofs + d;
                if (equation <= U.Count() && std::fabs(U(static_cast<int>(equation))) > kSafeResult)
                    return true;
            }
            for (int c = 1; c <= components; ++c)
                if (std::fabs(M(c, n)) > kSafeResult)
                    return true;
            return false;
        }) != 0;
    if (!large)
        return CTaggedString();
    if (const int n = FirstInBlocks(nodes, [&valuesAt](int n) {
            bool beyond = false;
            valuesAt(n, beyond);
            return beyond;
        }))
        return CTaggedString(WithNumbers(kNodeValueBeyondViewer, n, 0));

    // The centres: a four-node element's averages stay within its nodes' values; an eight-node
    // element's is -1/4 of the corners plus 1/2 of the mid-side nodes (which alternate, corner first),
    // summed in single precision as the viewer sums them, and its flux modulus taken from that.
    const FEM_Element* first = Element(1);
    if (!first || first->nNodes != 8)
        return CTaggedString();
    for (int e = 1; e <= nElements; ++e) {
        const FEM_Element* element = Element(e);
        if (!element || element->nNodes != 8)
            return CTaggedString();  // a mixed mesh, which the viewer refuses whole
        NodeValues centre;
        for (int k = 1; k <= 8; ++k) {
            bool ignored = false;
            const NodeValues v = valuesAt(element->Node(k), ignored);
            const float weight = k % 2 == 1 ? -0.25f : 0.5f;
            centre.T += weight * v.T;
            centre.qx += weight * v.qx;
            centre.qy += weight * v.qy;
        }
        if (!std::isfinite(centre.T) || !std::isfinite(centre.qx) || !std::isfinite(centre.qy) ||
            !std::isfinite(ViewerModulus(centre.qx, centre.qy)))
            return CTaggedString(WithNumbers(kCentreValueBeyondViewer, e, 0));
    }
    return CTaggedString();
}

bool FEM_Thermal::Export(const CTaggedString& path, int /*format*/) {
    sExportFailure.Empty();
    sExportWarning.Empty();
    // A problem that was not read has nothing to show; only a thermal problem's two files exist, so
    // the format number selects nothing.
    if (nError != 0 || path.IsEmpty())
        return false;
    // A non-number is never written as a result ("NAN" or "INF" in the file).
    const CMatrixHandle& M = SmoothedNodalFlux();
    // In fixed blocks of nodes on the core's threads (whether any is not a number is one answer).
    const CVector& U = vU;
    const int dofs = nDofNode;
    const int nodeBlocks = (std::max(nNodes, 0) + kPointsPerBlock - 1) / kPointsPerBlock;
    std::vector<unsigned char> notNumbers(static_cast<size_t>(nodeBlocks), 0);
    workers::ForEachBlock(nodeBlocks, [&](int b) {
        const int last = std::min(nNodes, (b + 1) * kPointsPerBlock);
        for (int n = b * kPointsPerBlock + 1; n <= last; ++n) {
            // GetNodeValues(n)(1) without a vector per node.
            const long long equation = static_cast<long long>(n - 1) * dofs + 1;
            const double T = equation <= U.Count() ? U(static_cast<int>(equation)) : 0.0;
            if (!std::isfinite(T) || !std::isfinite(M(1, n)) || !std::isfinite(M(2, n))) {
                notNumbers[static_cast<size_t>(b)] = 1;
                return;
            }
        }
    });
    if (std::find(notNumbers.begin(), notNumbers.end(), 1) != notNumbers.end())
        return false;
    const std::string meshPath = path.Text();
    const std::string resultsPath = ResultsFilePath(meshPath);
    if (!TargetsAreWritable(sResolvedFileName, meshPath, resultsPath, sExportFailure))
        return false;
    // The pair is replaced together or not at all: a mesh with another run's results (or none) would
    // be shown as one solution.
    platform::AtomicFile mesh(meshPath);
    platform::AtomicFile results(resultsPath);
    errno = 0;
    bool written = mesh.Open() && results.Open();
    if (written) {
        WriteResultsHead(mesh.Stream());
        WriteGaussPointBlock(results.Stream());
        WriteTemperatureBlock(results.Stream());
        WriteSmoothedFluxBlock(results.Stream());
        written = mesh.Finish() && results.Finish() && platform::CommitTogether({&mesh, &results});
    }
    if (!written) {
        // A full disk or a permission: the user can act on the system's own words.
        if (errno != 0)
            sExportFailure = CTaggedString(platform::SystemErrorText(errno));
        return false;
    }
    // A pair the viewer refuses matters more than one it shows a little moved.
    sExportWarning = ViewerRangeWarning();
    if (sExportWarning.IsEmpty())
        sExportWarning = MeshRoundingWarning();
    return true;
}
