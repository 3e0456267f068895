#pragma once
// CProjectLines: the lines of a project file, read whole into memory at once (a mesh of 100,000
// elements is some 8 MB of text) so that a line of any length comes out whole, LF and CR LF ends
// both end a line, and a reader can tell how many lines a section may still take before it
// allocates anything for them. Shared by every reader of the project file.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// Opens a project file for reading in binary mode; null when it cannot be opened. Only a regular
// file is taken: a folder, a device or a pipe named by mistake would otherwise be read without end.
std::FILE* OpenProjectFile(const std::string& path);

// The node of a point-flux line met after node N's line (which ends the section) of a mesh of
// nodes nodes: the file's flux lines were out of node order. 0 when the line may be what follows
// the section (the loaded-side head when loadedSidesFollow, else the closing line).
int LateFluxNode(std::string_view line, int nodes, bool loadedSidesFollow);

// Whether line holds exactly count tokens, the first integers of them whole numbers and the rest
// reals, each as the core's reader takes it (so a reader of another program refuses what it does).
bool IsRecordOf(std::string_view line, int count, int integers);
// Whether line is a record of numbers (every token a number): never the closing line, which ends
// with "fv".
bool IsNumbersOnly(std::string_view line);

}  // namespace core

class CProjectLines {
public:
    // False when the file cannot be opened or read.
    bool Open(const std::string& path);
    // Takes the text itself (what a file of that content would give).
    void SetText(std::string text);

    // The next line without its line end; past the end of the file an empty line.
    std::string_view NextLine();
    // The next line, left unread.
    std::string_view PeekLine();

    // The number of the line last read (1 for the first); past the end, one more than the lines.
    long long LineNumber() const { return m_nLinesRead + (m_bPastEnd ? 1 : 0); }
    // Reads the lines left; false at the first that is not blank (blanks, tabs and CR only).
    bool OnlyBlankLinesLeft();

    // Whether the line last read ended with a line feed.
    bool LastHadLineEnd() const { return m_bLineEnd; }
    // Lines not read yet: a section of more records than this cannot be in the file.
    long long RemainingLines() const { return m_nTotalLines - m_nLinesRead; }
    // Whether a line was asked for after the last one.
    bool ReadPastEnd() const { return m_bPastEnd; }

    // --- Sections read in blocks on several threads --------------------------------------------------
    // The lines read so far.
    long long LinesRead() const { return m_nLinesRead; }
    // Reads on from line number first (1 for the first line of the file) without moving the file's
    // own position; NextLine gives the lines as CProjectLines::NextLine does. Lines that exist only:
    // past the end it gives empty lines. Any number of these may read one file at once.
    class Cursor {
    public:
        std::string_view NextLine();

    private:
        friend class CProjectLines;
        Cursor(std::string_view text, size_t pos) : m_Text(text), m_nPos(pos) {}
        std::string_view m_Text;
        size_t m_nPos;
    };
    Cursor LinesFrom(long long first) const;
    // Moves past count lines as if each had been read with NextLine (at most RemainingLines()).
    void SkipLines(long long count);

    CProjectLines() = default;
    CProjectLines(const CProjectLines&) = delete;
    CProjectLines& operator=(const CProjectLines&) = delete;

private:
    // The file's text. A large file's block is a mapping of its own (core/HugePages.h): page by page
    // from the heap it would cost more faults than the reading takes. It is not zeroed first, since
    // the file's bytes fill it and nothing past them is read.
    class Text {
    public:
        Text() = default;
        ~Text() { Release(); }
        Text(const Text&) = delete;
        Text& operator=(const Text&) = delete;
        // Makes the block capacity bytes long, keeping the text held; throws std::bad_alloc.
        void Grow(size_t capacity);
        void Release();
        void Swap(Text& other);
        char* Data() const { return m_pData; }
        size_t Capacity() const { return m_nCapacity; }

        size_t length = 0;  // the bytes of text at Data()

    private:
        char* m_pData = nullptr;
        size_t m_nCapacity = 0;
    };
    std::string_view View() const { return std::string_view(m_Text.Data(), m_Text.length); }
    void Start();
    void CountLines();
    // The position in the text where line number `line` begins (the end of the text past the last).
    size_t LineStart(long long line) const;

    Text m_Text;
    size_t m_nPos = 0;
    long long m_nTotalLines = 0;
    long long m_nLinesRead = 0;
    bool m_bLineEnd = false;
    bool m_bPastEnd = false;
    // Where every kCheckpointLines-th line begins: line 1 + k kCheckpointLines at m_Checkpoints[k], so
    // that a line far ahead is found with a short walk.
    static constexpr long long kCheckpointLines = 256;
    std::vector<size_t> m_Checkpoints;
};
