#include "core/ProjectLines.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <filesystem>

namespace core {

std::FILE* OpenProjectFile(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return nullptr;
    return std::fopen(path.c_str(), "rb");
}

}  // namespace core

bool CProjectLines::Open(const std::string& path) {
    std::FILE* file = core::OpenProjectFile(path);
    if (!file)
        return false;
    bool ok = true;
    std::string text;
    try {
        // The size is a hint: the file may change while it is read, so reading goes on to the end.
        size_t size = 0;
        if (std::fseek(file, 0, SEEK_END) == 0) {
            const long end = std::ftell(file);
            size = end > 0 ? static_cast<size_t>(end) : 0;
            std::rewind(file);
        }
        text.resize(size + 1);
        size_t length = 0;
        while (true) {
            if (length == text.size())
                text.resize(2 * text.size());
            const size_t got = std::fread(text.data() + length, 1, text.size() - length, file);
            length += got;
            if (got == 0)
                break;
        }
        text.resize(length);
        ok = !std::ferror(file);
    } catch (const std::exception&) {  // no memory for the text, or a size beyond any string
        ok = false;
    }
    std::fclose(file);
    if (!ok)
        return false;
    SetText(std::move(text));
    return true;
}

void CProjectLines::SetText(std::string text) {
    m_Text = std::move(text);
    m_nPos = 0;
    m_nTotalLines = 0;
    m_nLinesRead = 0;
    m_bLineEnd = false;
    m_bPastEnd = false;
    // Editors on Windows may open a file saved as UTF-8 with a byte-order mark.
    if (m_Text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        m_nPos = 3;
    CountLines();
}

void CProjectLines::CountLines() {
    m_Checkpoints.clear();
    for (size_t pos = m_nPos; pos < m_Text.size(); ++m_nTotalLines) {
        if (m_nTotalLines % kCheckpointLines == 0)
            m_Checkpoints.push_back(pos);
        const void* end = std::memchr(m_Text.data() + pos, '\n', m_Text.size() - pos);
        pos = end ? static_cast<size_t>(static_cast<const char*>(end) - m_Text.data()) + 1 : m_Text.size();
    }
}

size_t CProjectLines::LineStart(long long line) const {
    if (line < 1 || line > m_nTotalLines)
        return line < 1 && !m_Checkpoints.empty() ? m_Checkpoints.front() : m_Text.size();
    const long long index = line - 1;
    size_t pos = m_Checkpoints[static_cast<size_t>(index / kCheckpointLines)];
    for (long long k = index % kCheckpointLines; k > 0; --k) {
        const void* end = std::memchr(m_Text.data() + pos, '\n', m_Text.size() - pos);
        pos = end ? static_cast<size_t>(static_cast<const char*>(end) - m_Text.data()) + 1 : m_Text.size();
    }
    return pos;
}

CProjectLines::Cursor CProjectLines::LinesFrom(long long first) const {
    return Cursor(m_Text, LineStart(first));
}

std::string_view CProjectLines::Cursor::NextLine() {
    const std::string& text = *m_pText;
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
    m_bLineEnd = m_nPos > from && m_Text[m_nPos - 1] == '\n';
}

std::string_view CProjectLines::NextLine() {
    m_bLineEnd = false;
    if (m_nPos >= m_Text.size()) {
        m_bPastEnd = true;
        return {};
    }
    const char* start = m_Text.data() + m_nPos;
    const size_t left = m_Text.size() - m_nPos;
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
