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
#include <numbers>
#include <numeric>
#include <vector>

#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "postprocessor/model/ViewerModel.h"

std::string LoadResString(unsigned id) { return platform::LoadString(id); }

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
    std::string text = a;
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

TextFile::~TextFile() {
    Close();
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
    m_size = info.st_size;
    return true;
}

void TextFile::Close() {
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
    m_size = -1;
}

std::int64_t TextFile::RemainingBytes() const {
    // A stream whose size cannot be told (a pipe) bounds nothing.
    if (!m_file || m_size < 0)
        return INT64_MAX;
    const long at = std::ftell(m_file);
    return at < 0 ? INT64_MAX : std::max<std::int64_t>(0, m_size - at);
}

int ReadTextLine(TextFile& file, std::string_view& line) {
    line = {};
    if (!file.m_file || std::ferror(file.m_file))
        return -2;
    const ssize_t read = getline(&file.m_buffer, &file.m_capacity, file.m_file);
    if (read < 0)
        return std::ferror(file.m_file) ? -2 : -1;
    std::size_t length = static_cast<std::size_t>(read);
    file.m_lineEnded = length > 0 && file.m_buffer[length - 1] == '\n';
    if (file.m_lineEnded)
        --length;
    if (length > 0 && file.m_buffer[length - 1] == '\r')
        --length;
    line = std::string_view(file.m_buffer, length);
    return static_cast<int>(std::min<std::size_t>(length, INT_MAX));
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
