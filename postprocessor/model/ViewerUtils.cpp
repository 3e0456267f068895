#include "postprocessor/model/ViewerUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <numbers>
#include <numeric>
#include <utility>
#include <vector>

#include "core/TaggedString.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "postprocessor/model/ViewerModel.h"

std::string LoadResString(unsigned id) { return platform::LoadString(id); }

std::string FormatG(double value) {
    // Below 10^6 "%g" writes a whole number's digits alone; -0 keeps its sign there.
    if (value == std::trunc(value) && std::fabs(value) < 1e6 && !(value == 0.0 && std::signbit(value)))
        return std::to_string(static_cast<long>(value));
    CTaggedString text;
    text.AppendFormat("%g", value);
    return text.Text();
}

int MessageBoxText(const std::string& text, unsigned type, unsigned /*helpId*/) {
    return platform::ShowMessageBox(text, type);
}

namespace {

// Writes value into the first integer conversion of format (%d, %i, %u with an optional l); every
// other character, a "%%" included, is copied. The format is a text of our string table, but the
// value is a long whatever the conversion says, so it is never handed to printf.
std::string FormatDetail(const std::string& format, long value) {
    std::string out;
    bool done = false;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%' || i + 1 >= format.size()) {
            out += format[i];
            continue;
        }
        if (format[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        while (j < format.size() && format[j] == 'l') ++j;
        if (!done && j < format.size() && (format[j] == 'd' || format[j] == 'i' || format[j] == 'u')) {
            out += std::to_string(format[j] == 'u'
                                      ? static_cast<long>(static_cast<unsigned long>(value) & 0xFFFFFFFFul)
                                      : value);
            done = true;
            i = j;
            continue;
        }
        out += format[i];
    }
    return out;
}

StatusLine* g_statusLine = nullptr;

constexpr unsigned kFileLine = 20124;  // "Archivo: '%s'."

void PutStatus(const std::string& text) {
    if (g_statusLine)
        g_statusLine->SetStatusPaneText(text);
}

}  // namespace

namespace {
const std::string* g_messageFile = nullptr;
}  // namespace

MessageFileScope::MessageFileScope(const std::string& path) : m_previous(g_messageFile), m_path(path) {
    g_messageFile = &m_path;
}

MessageFileScope::~MessageFileScope() { g_messageFile = m_previous; }

int ShowError(const std::string& text, const std::string& detail, bool useFormat, long value) {
    std::string shown = text + " " + (useFormat ? FormatDetail(detail, value) : detail);
    if (g_messageFile) {
        // The path is put in as it stands: it is never read as a format.
        std::string file = LoadResString(kFileLine);
        const std::size_t at = file.find("%s");
        if (at != std::string::npos)
            file.replace(at, 2, *g_messageFile);
        shown += "\n" + file;
    }
    return MessageBoxText(shown, platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

int ShowErrorIds(unsigned textId, unsigned detailId, long value) {
    return ShowError(LoadResString(textId), LoadResString(detailId), true, value);
}

int ShowErrorIds(unsigned textId, unsigned detailId) {
    return ShowError(LoadResString(textId), LoadResString(detailId), false, 0);
}

void SetStatusLine(StatusLine* line) { g_statusLine = line; }

void SetStatusText2(const std::string& a, const std::string& b) { PutStatus(a.empty() ? b : a + "; " + b); }

void SetStatusText3(const std::string& a, const std::string& b, const std::string& c) {
    // One text for every call: the reader shows every block of a file in turn.
    static std::string text;
    text.assign(a);
    if (!a.empty())
        text += "; ";
    text += b;
    if (!b.empty())
        text += "; ";
    text += c;
    PutStatus(text);
}

void ResetStatusText() { PutStatus(std::string()); }

// ---------------------------------------------------------------------------------------------------
// Text files

namespace {

// The largest buffer of a file already read, kept for the next one: a large mesh's buffer takes tens
// of megabytes, and their fresh pages cost more than reading the file into them.
struct SpareBuffer {
    std::mutex lock;
    char* data = nullptr;
    std::size_t capacity = 0;
    ~SpareBuffer() { std::free(data); }
};

SpareBuffer& Spare() {
    static SpareBuffer spare;
    return spare;
}

}  // namespace

// Test seam: the next file starts with a buffer of its own (declared in the tests only).
void ReleaseSpareTextBufferForTest() {
    SpareBuffer& spare = Spare();
    const std::lock_guard hold(spare.lock);
    std::free(std::exchange(spare.data, nullptr));
    spare.capacity = 0;
}

TextFile::~TextFile() {
    Close();
    SpareBuffer& spare = Spare();
    const std::lock_guard hold(spare.lock);
    if (m_capacity > spare.capacity) {
        std::swap(m_buffer, spare.data);
        std::swap(m_capacity, spare.capacity);
    }
    std::free(m_buffer);
}

bool TextFile::Open(const std::string& path) {
    Close();
    m_path = path;
    m_lineEnded = true;
    // Opened without waiting (opening a named pipe waits for a writer otherwise), then kept only
    // when it is a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return false;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags == -1 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1) {
        ::close(fd);
        return false;
    }
    // Binary: the reader strips LF and CR LF itself, the same on every system.
    m_file = fdopen(fd, "rb");
    if (!m_file) {
        ::close(fd);
        return false;
    }
    // The stream reads straight into the line buffer, which is the only one.
    std::setvbuf(m_file, nullptr, _IONBF, 0);
    m_size = info.st_size;
    return true;
}

void TextFile::Close() {
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
    m_size = -1;
    m_next = m_end = 0;
    m_atEnd = m_failed = false;
}

std::int64_t TextFile::RemainingBytes() const {
    // A stream whose size cannot be told (a pipe) bounds nothing.
    if (!m_file || m_size < 0)
        return INT64_MAX;
    const long at = std::ftell(m_file);
    if (at < 0)
        return INT64_MAX;
    // What the buffer holds unread is still to come.
    return std::max<std::int64_t>(0, m_size - at + static_cast<std::int64_t>(m_end - m_next));
}

bool TextFile::Fill(std::size_t room) {
    if (m_atEnd || m_failed)
        return false;
    // The start of a line that runs on goes to the front; a line longer than the buffer grows it.
    if (m_next > 0) {
        std::memmove(m_buffer, m_buffer + m_next, m_end - m_next);
        m_end -= m_next;
        m_next = 0;
    }
    if (m_capacity - m_end < room) {
        const std::size_t capacity = std::max(2 * m_capacity, m_end + room);
        SpareBuffer& spare = Spare();
        const std::lock_guard hold(spare.lock);
        if (spare.capacity >= capacity) {
            if (m_end > 0)
                std::memcpy(spare.data, m_buffer, m_end);
            std::swap(m_buffer, spare.data);
            std::swap(m_capacity, spare.capacity);
        }
    }
    if (m_capacity - m_end < room) {
        const std::size_t capacity = std::max(2 * m_capacity, m_end + room);
        char* grown = static_cast<char*>(std::realloc(m_buffer, capacity));
        if (!grown) {
            m_failed = true;
            return false;
        }
        m_buffer = grown;
        m_capacity = capacity;
    }
    bool failed = false;
    const std::size_t read = ReadInPieces(m_buffer + m_end, m_capacity - m_end, failed);
    m_end += read;
    if (read == 0) {
        if (failed)
            m_failed = true;
        else
            m_atEnd = true;
        return false;
    }
    return true;
}

std::size_t TextFile::ReadInPieces(char* to, std::size_t size, bool& failed) {
    const int fd = fileno(m_file);
    const off_t at = ftello(m_file);
    if (fd < 0 || at < 0) {
        const std::size_t read = std::fread(to, 1, size, m_file);
        failed = read == 0 && std::ferror(m_file);
        return read;
    }
    // No more than the file held when it was opened (but for a piece, should it have grown since),
    // so that a small file takes one call.
    constexpr std::size_t kReadPiece = std::size_t{1} << 20;
    if (m_size >= at)
        size = std::min(size, std::max(kReadPiece, static_cast<std::size_t>(m_size - at)));
    const std::size_t pieces = (size + kReadPiece - 1) / kReadPiece;
    static std::vector<std::size_t> got;
    static std::vector<std::uint8_t> error;
    got.assign(pieces, 0);
    error.assign(pieces, 0);
    workers::ForEachBlock(static_cast<int>(pieces), pieces > 1, [&](int k) {
        const auto piece = static_cast<std::size_t>(k);
        const std::size_t from = piece * kReadPiece, length = std::min(kReadPiece, size - from);
        std::size_t done = 0;
        while (done < length) {
            const ssize_t read =
                ::pread(fd, to + from + done, length - done, at + static_cast<off_t>(from + done));
            if (read < 0 && errno == EINTR)
                continue;
            if (read <= 0) {
                error[piece] = read < 0;
                break;
            }
            done += static_cast<std::size_t>(read);
        }
        got[piece] = done;
    });
    // A piece cut short ends the read: what came after it is read again by the next call, as one
    // read would have left it.
    std::size_t read = 0;
    for (std::size_t piece = 0; piece < pieces; ++piece) {
        read += got[piece];
        if (got[piece] < std::min(kReadPiece, size - piece * kReadPiece)) {
            failed = read == 0 && error[piece];
            break;
        }
    }
    if (read > 0 && fseeko(m_file, at + static_cast<off_t>(read), SEEK_SET) != 0) {
        failed = true;
        return 0;
    }
    return read;
}

// ReadTextLine when the line does not lie whole in what the buffer holds.
int ReadTextLineOnward(TextFile& file, std::string_view& line) {
    line = {};
    if (!file.m_file || file.m_failed)
        return -2;
    // Searched from where the last search stopped, so that a long line read in many pieces is
    // searched once.
    std::size_t searched = file.m_next;
    const char* lineBreak = nullptr;
    for (;;) {
        if (file.m_end > searched)
            lineBreak =
                static_cast<const char*>(std::memchr(file.m_buffer + searched, '\n', file.m_end - searched));
        if (lineBreak)
            break;
        searched = file.m_end - file.m_next;
        if (!file.Fill()) {
            if (file.m_failed)
                return -2;
            if (file.m_next == file.m_end)
                return -1;
            break;
        }
        searched += file.m_next;
    }
    const char* first = file.m_buffer + file.m_next;
    std::size_t length = lineBreak ? static_cast<std::size_t>(lineBreak - first) : file.m_end - file.m_next;
    file.m_next += length + (lineBreak ? 1 : 0);
    file.m_lineEnded = lineBreak != nullptr;
    if (length > 0 && first[length - 1] == '\r')
        --length;
    line = std::string_view(first, length);
    return static_cast<int>(std::min<std::size_t>(length, INT_MAX));
}

int ReadEndedTextLines(TextFile& file, int most, std::vector<std::string_view>& lines) {
    lines.clear();
    if (!file.m_file || file.m_failed || most <= 0)
        return 0;
    // The unread bytes are cut into pieces, piece k from byte k * kPiece on, searched on the threads;
    // a line belongs to the piece that holds its line break. The pieces are offsets from m_next,
    // which a Fill keeps (it moves the unread bytes to the front of the buffer, or grows it, but
    // keeps them). Only the last piece may be short, and it is searched again when more is searched.
    constexpr std::size_t kPiece = std::size_t{1} << 16;
    static std::vector<std::size_t> breaksIn, lastBreakIn;
    breaksIn.clear();
    lastBreakIn.clear();
    const auto wanted = static_cast<std::size_t>(most);
    std::size_t counted = 0, breaks = 0;
    // About the bytes of the lines still to come, from the lengths of the last batch, so that a
    // batch does not search the whole buffer ahead of it.
    const auto bytesFor = [&file](std::size_t lineCount) {
        return lineCount * file.m_lineLength * 9 / 8 + 256;
    };
    while (breaks < wanted) {
        const std::size_t unread = file.m_end - file.m_next;
        if (counted == unread) {
            // Room for a few batches more, so that the unread rest that a Fill moves to the front
            // stays a small part of what it reads.
            if (!file.Fill(std::max<std::size_t>(64 * 1024, 4 * bytesFor(wanted))))
                break;
            continue;
        }
        const std::size_t limit = std::min(unread, counted + bytesFor(wanted - breaks));
        if (counted % kPiece != 0) {
            breaks -= breaksIn.back();
            breaksIn.pop_back();
            lastBreakIn.pop_back();
            counted = breaksIn.size() * kPiece;
        }
        const std::size_t first = breaksIn.size();
        const std::size_t added = (limit - counted + kPiece - 1) / kPiece;
        breaksIn.resize(first + added);
        lastBreakIn.resize(first + added);
        const char* const base = file.m_buffer + file.m_next;
        workers::ForEachBlock(static_cast<int>(added), added > 1, [&](int k) {
            const std::size_t piece = first + static_cast<std::size_t>(k);
            const char* const end = base + std::min(limit, (piece + 1) * kPiece);
            std::size_t found = 0, last = 0;
            for (const char* at = base + piece * kPiece;
                 (at = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at))));
                 ++at) {
                ++found;
                last = static_cast<std::size_t>(at - base);
            }
            breaksIn[piece] = found;
            lastBreakIn[piece] = last;
        });
        for (std::size_t k = first; k < breaksIn.size(); ++k) breaks += breaksIn[k];
        counted = limit;
    }
    // The first line of each piece: its place in lines, and its first byte.
    const std::size_t total = std::min(wanted, breaks);
    static std::vector<std::size_t> firstLine, firstByte;
    firstLine.clear();
    firstByte.clear();
    for (std::size_t k = 0, line = 0, byte = 0; k < breaksIn.size() && line < total; ++k) {
        firstLine.push_back(line);
        firstByte.push_back(byte);
        line += breaksIn[k];
        if (breaksIn[k])
            byte = lastBreakIn[k] + 1;
    }
    lines.resize(total);
    const char* const base = file.m_buffer + file.m_next;
    std::size_t taken = 0;
    workers::ForEachBlock(static_cast<int>(firstLine.size()), firstLine.size() > 1, [&](int k) {
        const auto piece = static_cast<std::size_t>(k);
        const char* const end = base + std::min(counted, (piece + 1) * kPiece);
        const char* at = base + piece * kPiece;
        std::size_t lineStart = firstByte[piece];
        const std::size_t last = std::min(total, firstLine[piece] + breaksIn[piece]);
        for (std::size_t i = firstLine[piece]; i < last; ++i) {
            const auto* lineBreak =
                static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
            std::size_t length = static_cast<std::size_t>(lineBreak - base) - lineStart;
            if (length > 0 && base[lineStart + length - 1] == '\r')
                --length;
            lines[i] = std::string_view(base + lineStart, length);
            lineStart = static_cast<std::size_t>(lineBreak - base) + 1;
            at = lineBreak + 1;
        }
        // Only the piece of the last line taken gets here.
        if (last == total && last > firstLine[piece])
            taken = lineStart;
    });
    if (total > 0) {
        file.m_lineLength = std::max<std::size_t>(1, taken / total);
        file.m_next += taken;
        file.m_lineEnded = true;
    }
    return static_cast<int>(total);
}

void UnreadTextLines(TextFile& file, std::string_view from) {
    file.m_next = static_cast<std::size_t>(from.data() - file.m_buffer);
}

double AngleOf(double y, double x) {
    if (x == 0.0)
        return y > 0.0 ? std::numbers::pi / 2 : (y < 0.0 ? -std::numbers::pi / 2 : 0.0);
    const double t = std::atan(y / x);
    return x > 0.0 ? t : t + std::numbers::pi;
}

void SortEdgeArrays(int n, EdgeCompare compare) {
    ViewerModel* model = theModel;
    if (!model || n < 2)
        return;
    // Sort a permutation (introsort: O(n log n), bounded depth) and gather each array through it.
    // The scratch storage is kept for the next read: a large mesh sorts hundreds of thousands of
    // sides twice, and fresh memory costs more than the sort.
    static std::vector<int> order, gathered;
    order.resize(static_cast<std::size_t>(n));
    gathered.resize(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [compare](int i, int j) { return compare(i, j) < 0; });
    for (std::vector<int>* values :
         {&model->edgeNode1, &model->edgeNode2, &model->edgeElem1, &model->edgeElem2}) {
        for (int k = 0; k < n; ++k)
            gathered[static_cast<std::size_t>(k)] =
                (*values)[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])];
        std::copy(gathered.begin(), gathered.end(), values->begin());
    }
}
