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
        Cursor(const std::string& text, size_t pos) : m_pText(&text), m_nPos(pos) {}
        const std::string* m_pText;
        size_t m_nPos;
    };
    Cursor LinesFrom(long long first) const;
    // Moves past count lines as if each had been read with NextLine (at most RemainingLines()).
    void SkipLines(long long count);

private:
    void CountLines();
    // The position in the text where line number `line` begins (the end of the text past the last).
    size_t LineStart(long long line) const;

    std::string m_Text;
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
