#include "core/ProjectLines.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <filesystem>
#include <new>
#include <utility>

#include "core/HugePages.h"
#include "core/WorkerPool.h"

namespace core {

std::FILE* OpenProjectFile(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return nullptr;
    return std::fopen(path.c_str(), "rb");
}

}  // namespace core

namespace {

// Reads the first size bytes of file into data in pieces on the core's threads, each piece with reads of
// its own at its own place in the file: the copying out of the system's cache, and the first touch of
// each page of a block fresh to the process, are shared among the threads. The bytes read, size unless
// the file ended sooner or a read failed (the caller then reads on, or again, from there).
size_t ReadInPieces(std::FILE* file, char* data, size_t size) {
#if defined(__linux__)
    constexpr size_t kPieceBytes = size_t{4} << 20;
    const size_t pieces = (size + kPieceBytes - 1) / kPieceBytes;
    if (pieces < 2)
        return 0;
    const int fd = ::fileno(file);
    std::vector<unsigned char> whole(pieces, 0);
    workers::ForEachBlock(static_cast<int>(pieces), [&](int p) {
        const size_t first = static_cast<size_t>(p) * kPieceBytes;
        const size_t last = std::min(size, first + kPieceBytes);
        size_t at = first;
        while (at < last) {
            const ssize_t got = ::pread(fd, data + at, last - at, static_cast<off_t>(at));
            if (got <= 0)
                break;
            at += static_cast<size_t>(got);
        }
        whole[static_cast<size_t>(p)] = at == last ? 1 : 0;
    });
    // The pieces read whole from the start.
    size_t read = 0;
    for (size_t p = 0; p < pieces && whole[p] != 0; ++p) read = std::min(size, (p + 1) * kPieceBytes);
    return read;
#else
    (void)file;
    (void)data;
    (void)size;
    return 0;
#endif
}

// The line feeds in [begin, end). Sixteen bytes are compared at once and counted in byte-wide lanes,
// emptied into the total before any lane can pass 255: the count a byte-by-byte loop gives, several
// times faster (the whole text is counted at every open).
long long CountLineFeeds(const char* begin, const char* end) {
    using Bytes = unsigned char __attribute__((vector_size(16)));
    constexpr size_t kWidth = sizeof(Bytes);
    constexpr size_t kRounds = 255;
    const Bytes feed = {'\n', '\n', '\n', '\n', '\n', '\n', '\n', '\n',
                        '\n', '\n', '\n', '\n', '\n', '\n', '\n', '\n'};
    long long total = 0;
    while (static_cast<size_t>(end - begin) >= kWidth) {
        const size_t rounds = std::min(kRounds, static_cast<size_t>(end - begin) / kWidth);
        Bytes lanes = {};
        for (size_t r = 0; r < rounds; ++r, begin += kWidth) {
            Bytes bytes;
            std::memcpy(&bytes, begin, kWidth);
            // A lane that holds a line feed compares as all ones (-1): subtracting it adds one.
            lanes -= reinterpret_cast<Bytes>(bytes == feed);
        }
        for (size_t k = 0; k < kWidth; ++k) total += lanes[k];
    }
    return total + std::count(begin, end, '\n');
}

}  // namespace

void CProjectLines::Text::Grow(size_t capacity) {
    if (capacity <= m_nCapacity)
        return;
    if (capacity > PTRDIFF_MAX)
        throw std::bad_alloc();
    char* data = nullptr;
    if (capacity >= core::kMappedArrayBytes) {
        data = static_cast<char*>(core::MapUninitialised(capacity));
        if (data == nullptr)
            throw std::bad_alloc();
    } else {
        data = new char[capacity];
    }
    if (length > 0)
        std::memcpy(data, m_pData, length);
    Release();
    m_pData = data;
    m_nCapacity = capacity;
}

void CProjectLines::Text::Swap(Text& other) {
    std::swap(m_pData, other.m_pData);
    std::swap(m_nCapacity, other.m_nCapacity);
    std::swap(length, other.length);
}

void CProjectLines::Text::Release() {
    if (m_nCapacity >= core::kMappedArrayBytes)
        core::Unmap(m_pData, m_nCapacity);
    else
        delete[] m_pData;
    m_pData = nullptr;
    m_nCapacity = 0;
}

bool CProjectLines::Open(const std::string& path) {
    std::FILE* file = core::OpenProjectFile(path);
    if (!file)
        return false;
    bool ok = true;
    Text text;
    try {
        // The size is a hint: the file may change while it is read, so reading goes on to the end.
        size_t size = 0;
        if (std::fseek(file, 0, SEEK_END) == 0) {
            const long end = std::ftell(file);
            size = end > 0 ? static_cast<size_t>(end) : 0;
            std::rewind(file);
        }
        text.Grow(size + 1);
        text.length = ReadInPieces(file, text.Data(), size);
        if (std::fseek(file, static_cast<long>(text.length), SEEK_SET) != 0)
            text.length = 0;
        while (true) {
            if (text.length == text.Capacity())
                text.Grow(2 * text.Capacity());
            const size_t got = std::fread(text.Data() + text.length, 1, text.Capacity() - text.length, file);
            text.length += got;
            if (got == 0)
                break;
        }
        ok = !std::ferror(file);
    } catch (const std::exception&) {  // no memory for the text, or a size beyond any block
        ok = false;
    }
    std::fclose(file);
    if (!ok)
        return false;
    m_Text.Swap(text);
    Start();
    return true;
}

void CProjectLines::SetText(std::string text) {
    m_Text.length = 0;
    m_Text.Grow(text.size() + 1);
    std::memcpy(m_Text.Data(), text.data(), text.size());
    m_Text.length = text.size();
    Start();
}

void CProjectLines::Start() {
    m_nPos = 0;
    m_nTotalLines = 0;
    m_nLinesRead = 0;
    m_bLineEnd = false;
    m_bPastEnd = false;
    // Editors on Windows may open a file saved as UTF-8 with a byte-order mark.
    if (View().substr(0, 3) == "\xEF\xBB\xBF")
        m_nPos = 3;
    CountLines();
}

void CProjectLines::CountLines() {
    // A line begins at the start and after every line feed that is not the last byte. The text is
    // counted in fixed pieces on the core's threads: first the line feeds of each piece, then, knowing
    // the number of the first line each piece begins, where its checkpoints' lines begin.
    const char* const text = m_Text.Data();
    const size_t start = m_nPos;
    const size_t length = m_Text.length;
    m_Checkpoints.clear();
    if (start >= length)
        return;
    constexpr size_t kPieceBytes = size_t{1} << 20;
    const size_t pieces = (length - start + kPieceBytes - 1) / kPieceBytes;
    auto pieceBounds = [&](size_t p) {
        const size_t from = start + p * kPieceBytes;
        return std::pair<size_t, size_t>(from, std::min(length, from + kPieceBytes));
    };
    std::vector<long long> feeds(pieces + 1, 0);
    workers::ForEachBlock(static_cast<int>(pieces), pieces > 1, [&](int p) {
        const auto [from, to] = pieceBounds(static_cast<size_t>(p));
        feeds[static_cast<size_t>(p) + 1] = CountLineFeeds(text + from, text + to);
    });
    for (size_t p = 0; p < pieces; ++p) feeds[p + 1] += feeds[p];
    m_nTotalLines = feeds[pieces] + (text[length - 1] != '\n' ? 1 : 0);
    m_Checkpoints.assign(static_cast<size_t>((m_nTotalLines + kCheckpointLines - 1) / kCheckpointLines), 0);
    m_Checkpoints[0] = start;
    workers::ForEachBlock(static_cast<int>(pieces), pieces > 1, [&](int p) {
        const auto [from, to] = pieceBounds(static_cast<size_t>(p));
        // The line after the piece's first line feed is the line numbered one more than the feeds before.
        long long line = feeds[static_cast<size_t>(p)];
        for (size_t pos = from; pos < to;) {
            const void* feed = std::memchr(text + pos, '\n', to - pos);
            if (!feed)
                break;
            pos = static_cast<size_t>(static_cast<const char*>(feed) - text) + 1;
            ++line;
            if (line % kCheckpointLines == 0 && pos < length)
                m_Checkpoints[static_cast<size_t>(line / kCheckpointLines)] = pos;
        }
    });
}

size_t CProjectLines::LineStart(long long line) const {
    if (line < 1 || line > m_nTotalLines)
        return line < 1 && !m_Checkpoints.empty() ? m_Checkpoints.front() : m_Text.length;
    const long long index = line - 1;
    size_t pos = m_Checkpoints[static_cast<size_t>(index / kCheckpointLines)];
    for (long long k = index % kCheckpointLines; k > 0; --k) {
        const void* end = std::memchr(m_Text.Data() + pos, '\n', m_Text.length - pos);
        pos = end ? static_cast<size_t>(static_cast<const char*>(end) - m_Text.Data()) + 1 : m_Text.length;
    }
    return pos;
}

CProjectLines::Cursor CProjectLines::LinesFrom(long long first) const {
    return Cursor(View(), LineStart(first));
}

std::string_view CProjectLines::Cursor::NextLine() {
    const std::string_view text = m_Text;
    if (m_nPos >= text.size())
        return {};
    const char* start = text.data() + m_nPos;
    const size_t left = text.size() - m_nPos;
    const void* feed = std::memchr(start, '\n', left);
    size_t length = feed ? static_cast<size_t>(static_cast<const char*>(feed) - start) : left;
    m_nPos += feed ? length + 1 : length;
    if (length > 0 && start[length - 1] == '\r')
        --length;
    return std::string_view(start, length);
}

void CProjectLines::SkipLines(long long count) {
    if (count <= 0)
        return;
    count = std::min(count, RemainingLines());
    const size_t from = m_nPos;
    m_nLinesRead += count;
    m_nPos = LineStart(m_nLinesRead + 1);
    m_bLineEnd = m_nPos > from && m_Text.Data()[m_nPos - 1] == '\n';
}

std::string_view CProjectLines::NextLine() {
    m_bLineEnd = false;
    if (m_nPos >= m_Text.length) {
        m_bPastEnd = true;
        return {};
    }
    const char* start = m_Text.Data() + m_nPos;
    const size_t left = m_Text.length - m_nPos;
    const void* feed = std::memchr(start, '\n', left);
    size_t length = feed ? static_cast<size_t>(static_cast<const char*>(feed) - start) : left;
    m_nPos += feed ? length + 1 : length;
    m_bLineEnd = feed != nullptr;
    ++m_nLinesRead;
    if (length > 0 && start[length - 1] == '\r')
        --length;
    return std::string_view(start, length);
}

bool CProjectLines::OnlyBlankLinesLeft() {
    while (RemainingLines() > 0) {
        if (NextLine().find_first_not_of(" \t\r") != std::string_view::npos)
            return false;
    }
    return true;
}

std::string_view CProjectLines::PeekLine() {
    const size_t pos = m_nPos;
    const long long read = m_nLinesRead;
    const bool lineEnd = m_bLineEnd;
    const bool pastEnd = m_bPastEnd;
    const std::string_view line = NextLine();
    m_nPos = pos;
    m_nLinesRead = read;
    m_bLineEnd = lineEnd;
    m_bPastEnd = pastEnd;
    return line;
}
