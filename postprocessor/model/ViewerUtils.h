#pragma once
// The small services that PostQuorl's readers and result model call: string-table texts, the
// two-part error box, the status line, the text-line reader and its batches of blocks, the angle of a
// direction and the sort of the model's side arrays. Nothing here needs a window: boxes go through the
// platform's message-box service (tests answer and record them) and status texts through a StatusLine that
// the main frame installs.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/WorkerPool.h"

// The text of a string-table id, by value (so a caller may hold two texts at once).
std::string LoadResString(unsigned id);
// The program's message box; the answer (IDOK ...). The help id is not used.
int MessageBoxText(const std::string& text, unsigned type, unsigned helpId = 0);
// The viewer's error box (exclamation icon, OK): text, one blank, then the detail. With useFormat the
// detail is a format of the string table holding one integer conversion (%d, %ld, %u), which is
// written with value; otherwise detail is shown as it stands (a file name is never a format).
int ShowError(const std::string& text, const std::string& detail, bool useFormat, long value);
// The same with both texts from the string table.
int ShowErrorIds(unsigned textId, unsigned detailId, long value);
int ShowErrorIds(unsigned textId, unsigned detailId);

// While one exists, every error box names the file being read: its text gains a line
// "Archivo: '<path>'.". The innermost scope wins.
class MessageFileScope {
public:
    explicit MessageFileScope(const std::string& path);
    ~MessageFileScope();
    MessageFileScope(const MessageFileScope&) = delete;
    MessageFileScope& operator=(const MessageFileScope&) = delete;

private:
    const std::string* m_previous;
    std::string m_path;
};

// The first pane of the main frame's status bar; the empty text shows the frame's idle prompt.
class StatusLine {
public:
    virtual ~StatusLine() = default;
    virtual void SetStatusPaneText(const std::string& text) = 0;
};
// Installs the status line (not owned); nullptr: status texts go nowhere.
void SetStatusLine(StatusLine* line);
// "a; b" and "a; b; c", leaving out the separator after an empty part.
void SetStatusText2(const std::string& a, const std::string& b);
void SetStatusText3(const std::string& a, const std::string& b, const std::string& c);
void ResetStatusText();

// A value as "%g" writes it. The whole numbers that step values mostly are take no formatted print:
// a long transient result shows thousands of them while it is read.
std::string FormatG(double value);

// A text file read line by line out of one growing buffer filled in large pieces (no allocation per
// line once the longest line has been met, and no library call per line: a results file of many
// short lines is read at the speed of a search for line breaks). A large file's pieces are read on
// the threads, and the largest buffer is kept for the next file. Owns the stream and closes it when
// destroyed or closed.
class TextFile {
public:
    TextFile() = default;
    explicit TextFile(const std::string& path) { Open(path); }
    ~TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // Regular files only: a named pipe or a device would block the program waiting for a writer, or
    // never end. errno tells why an open failed (EINVAL for a file that is not regular).
    bool Open(const std::string& path);
    // The path given to the last Open, for messages.
    const std::string& Path() const { return m_path; }
    // Whether the line read last ended with a line break: a last line without one is where a file
    // was cut while it was written (every writer ends each line).
    bool LineEnded() const { return m_lineEnded; }
    void Close();
    // Bytes from the read position to the end of the file (INT64_MAX when it cannot be told): a
    // bound on how many lines the file can still hold.
    std::int64_t RemainingBytes() const;

private:
    friend int ReadTextLine(TextFile& file, std::string_view& line);
    friend int ReadTextLineOnward(TextFile& file, std::string_view& line);
    friend int ReadEndedTextLines(TextFile& file, int most, std::vector<std::string_view>& lines);
    friend void UnreadTextLines(TextFile& file, std::string_view from);
    // More of the file behind what the buffer holds, with room for at least room bytes more: false
    // at its end or after a read error.
    bool Fill(std::size_t room = 64 * 1024);
    // Up to size bytes from the read position into to, on the threads; failed after a read error
    // before any byte. Result: the bytes read.
    std::size_t ReadInPieces(char* to, std::size_t size, bool& failed);

    std::FILE* m_file = nullptr;
    char* m_buffer = nullptr;
    std::size_t m_capacity = 0;
    std::size_t m_next = 0;  // the unread bytes are m_buffer[m_next, m_end)
    std::size_t m_end = 0;
    bool m_atEnd = false;
    bool m_failed = false;
    std::int64_t m_size = -1;
    std::string m_path;
    bool m_lineEnded = true;
    // The mean length of the lines of the last batch, to size the next one's search.
    std::size_t m_lineLength = 64;
};

// One whole line, whatever its length, without its line end (LF or CR LF); a last line without a
// line break is read like any other. Result: the length of the line, -1 at the end of the file,
// -2 after a read error. The view is valid until the next read. A line that lies whole in the
// buffer, the usual case, is taken here without a call.
int ReadTextLineOnward(TextFile& file, std::string_view& line);
inline int ReadTextLine(TextFile& file, std::string_view& line) {
    if (file.m_file && !file.m_failed && file.m_end > file.m_next) {
        const char* first = file.m_buffer + file.m_next;
        if (const auto* lineBreak =
                static_cast<const char*>(std::memchr(first, '\n', file.m_end - file.m_next))) {
            std::size_t length = static_cast<std::size_t>(lineBreak - first);
            file.m_next += length + 1;
            file.m_lineEnded = true;
            if (length > 0 && first[length - 1] == '\r')
                --length;
            line = std::string_view(first, length);
            return length < static_cast<std::size_t>(INT_MAX) ? static_cast<int>(length) : INT_MAX;
        }
    }
    return ReadTextLineOnward(file, line);
}

// Up to most lines at once, as ReadTextLine reads them one by one, into lines (resized to the count
// read); all the views stay valid until the next read, so that the lines can be parsed on several
// threads. Only lines that end with a line break are taken: the reading stops before the end of the
// file, a last line without its line break, or a read error, and leaves that line to ReadTextLine,
// which tells which it is. Result: the count of lines read.
int ReadEndedTextLines(TextFile& file, int most, std::vector<std::string_view>& lines);

// Returns the lines of the last ReadEndedTextLines from the one that from views on (one of its views,
// before any other read) to the file, so that the next read gives that line again.
void UnreadTextLines(TextFile& file, std::string_view from);

// The lines of a long section are taken in batches of blocks of fixed line counts (never of the
// thread count): each block is parsed on a thread of its own into records, then the records are
// checked in file order, so that the first line at fault is the one named whatever the number of
// threads.
constexpr int kLinesPerBlock = 4096;
constexpr int kBlocksPerBatch = 32;

// Runs parse(first, last) over lines [0, count) of a batch, one block per thread.
template <class Parse>
void ParseInBlocks(int count, Parse&& parse) {
    const int blocks = (count + kLinesPerBlock - 1) / kLinesPerBlock;
    workers::ForEachBlock(blocks, blocks > 1, [&](int b) {
        const int first = b * kLinesPerBlock;
        parse(first, std::min(count, first + kLinesPerBlock));
    });
}

// Reads the next batch of a section with left lines still to come (all of them, or a batch's worth:
// wanted says how many were asked for) and parses each line into its record, a block per thread.
// Returns the number of lines read.
template <class Record, class ParseLine>
int ParseBatch(TextFile& file, long long left, std::vector<std::string_view>& lines,
               std::vector<Record>& records, int& wanted, ParseLine&& parseLine) {
    wanted = static_cast<int>(std::min<long long>(left, kLinesPerBlock * kBlocksPerBatch));
    const int got = ReadEndedTextLines(file, wanted, lines);
    records.resize(static_cast<std::size_t>(got));
    ParseInBlocks(got, [&](int first, int last) {
        for (int r = first; r < last; ++r)
            parseLine(lines[static_cast<std::size_t>(r)], records[static_cast<std::size_t>(r)]);
    });
    return got;
}

// The angle of the direction (x, y) in radians, in (-pi/2, 3pi/2): 0 for the zero vector.
double AngleOf(double y, double x);

// Sorts sides 0..n-1 of theModel's four side arrays together by compare(i, j) (negative, 0,
// positive as side i comes before, with or after side j). O(n log n), no deep recursion; equal sides
// end in any order.
using EdgeCompare = int (*)(int i, int j);
void SortEdgeArrays(int n, EdgeCompare compare);
