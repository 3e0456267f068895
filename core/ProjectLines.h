#pragma once
// CProjectLines: the lines of a project file, read whole into memory at once (a mesh of 100,000
// elements is some 8 MB of text) so that a line of any length comes out whole, LF and CR LF ends
// both end a line, and a reader can tell how many lines a section may still take before it
// allocates anything for them. Shared by every reader of the project file.
#include <cstdio>
#include <string>
#include <string_view>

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

private:
    void CountLines();

    std::string m_Text;
    size_t m_nPos = 0;
    long long m_nTotalLines = 0;
    long long m_nLinesRead = 0;
    bool m_bLineEnd = false;
    bool m_bPastEnd = false;
};
