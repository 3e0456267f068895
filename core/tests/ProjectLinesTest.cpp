// The project file's lines as CProjectLines hands them out: counted and found on the core's threads in
// pieces of the text, they must be the lines a plain split at every line feed gives, whatever the
// number of threads and wherever a piece boundary falls (inside a line, on a line feed, between a CR
// and its LF). The expected lines come from that plain split of the same text.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/ProjectLines.h"
#include "core/WorkerPool.h"
#include "core/tests/ThreadCount.h"
#include "platform/testing/TempFolder.h"

namespace {

// The lines of text split at every LF, without the LF and without a CR before it; no line after a
// last LF.
std::vector<std::string> PlainSplit(const std::string& text) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t feed = text.find('\n', pos);
        const size_t end = feed == std::string::npos ? text.size() : feed;
        std::string line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        pos = feed == std::string::npos ? text.size() : feed + 1;
    }
    return lines;
}

// Some 3.5 MB of lines of lengths from 0 to 96, some with CR LF ends, so that the pieces of a megabyte
// begin at every kind of place in a line.
std::string ManyLines(bool endWithFeed, size_t bytes = 3'500'000) {
    std::string text;
    for (int i = 0; text.size() < bytes; ++i) {
        text.append(static_cast<size_t>((i * 37) % 97), static_cast<char>('a' + i % 26));
        text += std::to_string(i);
        text += i % 5 == 0 ? "\r\n" : "\n";
    }
    if (!endWithFeed)
        text += "last line without an end";
    return text;
}

TEST(ProjectLinesTest, LinesCountedInPiecesAreThePlainSplitsOnAnyNumberOfThreads) {
    for (const bool endWithFeed : {true, false}) {
        SCOPED_TRACE(endWithFeed ? "ends with a line feed" : "ends inside a line");
        const std::string text = ManyLines(endWithFeed);
        const std::vector<std::string> expected = PlainSplit(text);
        ASSERT_GT(text.size(), 3u << 20);  // several pieces of a megabyte
        const long long count = static_cast<long long>(expected.size());
        for (const int threads : threadtest::kThreadCounts) {
            SCOPED_TRACE(std::to_string(threads) + " threads");
            threadtest::ThreadCount use(threads);
            CProjectLines lines;
            lines.SetText(text);
            EXPECT_EQ(lines.RemainingLines(), count);
            // Every line through cursors started at lines around the checkpoints (every 256th line),
            // and the whole text line by line.
            for (long long first = 1; first <= count; first += 4099) {
                CProjectLines::Cursor cursor = lines.LinesFrom(first);
                for (long long k = first; k < first + 300 && k <= count; ++k)
                    ASSERT_EQ(cursor.NextLine(), expected[static_cast<size_t>(k - 1)]) << "line " << k;
            }
            for (long long k = 1; k <= count; ++k)
                ASSERT_EQ(lines.NextLine(), expected[static_cast<size_t>(k - 1)]) << "line " << k;
            EXPECT_EQ(lines.RemainingLines(), 0);
            EXPECT_TRUE(lines.NextLine().empty());
            EXPECT_TRUE(lines.ReadPastEnd());
        }
    }
}

// Blank lines in long runs put a line feed at the same place of many 16-byte spans in a row, the case
// where counting them 16 at a time in byte-wide tallies would overflow a tally. The counts are those of
// a plain split: runs about the 255 spans of one tally (4,080 bytes), and megabytes of blank lines
// after a short text, counted in several pieces.
TEST(ProjectLinesTest, LongRunsOfBlankLinesAreCountedAsThePlainSplit) {
    struct Case {
        const char* head;
        size_t feeds;
        const char* tail;
    };
    const Case cases[] = {
        {"", 4079, ""},           {"", 4080, ""},
        {"", 4081, "x"},          {"a\r\n", 4096 * 3 + 5, "last"},
        {"abc\n", 2'500'000, ""}, {"1 2 3\n", 1'048'575, "end without a feed"},
    };
    for (const Case& c : cases) {
        const std::string text = c.head + std::string(c.feeds, '\n') + c.tail;
        SCOPED_TRACE(std::to_string(text.size()) + " bytes");
        const std::vector<std::string> expected = PlainSplit(text);
        for (const int threads : threadtest::kThreadCounts) {
            SCOPED_TRACE(std::to_string(threads) + " threads");
            threadtest::ThreadCount use(threads);
            CProjectLines lines;
            lines.SetText(text);
            ASSERT_EQ(lines.RemainingLines(), static_cast<long long>(expected.size()));
            // The last line is found where the count says it is.
            CProjectLines::Cursor cursor = lines.LinesFrom(static_cast<long long>(expected.size()));
            EXPECT_EQ(cursor.NextLine(), expected.back());
        }
    }
}

// A file of some 9.5 MB is read in pieces of 4 MB on the threads: the text is the file's, byte for byte,
// the last piece short.
TEST(ProjectLinesTest, LargeFileReadInPiecesIsTheFilesText) {
    testsupport::TempFolder folder;
    const std::string text = ManyLines(false, 9'500'000);
    folder.Write("large.tkq", text);
    const std::vector<std::string> expected = PlainSplit(text);
    for (const int threads : threadtest::kThreadCounts) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        threadtest::ThreadCount use(threads);
        CProjectLines lines;
        ASSERT_TRUE(lines.Open((folder.Path() / "large.tkq").string()));
        ASSERT_EQ(lines.RemainingLines(), static_cast<long long>(expected.size()));
        for (size_t k = 0; k < expected.size(); ++k)
            ASSERT_EQ(lines.NextLine(), expected[k]) << "line " << k + 1;
    }
}

}  // namespace
