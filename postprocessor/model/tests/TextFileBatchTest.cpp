// Lines taken in batches (searched on the threads, in pieces of the buffer) are the file's lines as a
// plain split at its line breaks gives them, with a CR before a line break dropped, whatever the
// batch sizes, the thread count and where the pieces and the buffer's refills fall: lines of every
// length from empty to longer than a piece and than the first buffer, batches from one line to more
// than the file holds, lines handed back and read again, and the file's end either after a line
// break or inside a last line cut without one, which the batches leave to ReadTextLine.
#include <string>
#include <tuple>
#include <vector>

#include "core/WorkerPool.h"
#include "postprocessor/model/ViewerUtils.h"
#include "postprocessor/model/tests/ModelFixture.h"

void ReleaseSpareTextBufferForTest();

namespace {

using namespace posttest;

constexpr std::size_t kLengths[] = {0, 1, 2, 13, 40, 64, 127, 255, 4000, 40};
constexpr int kLineCount = 3000;

// The file's text and its lines as the split gives them.
struct Text {
    std::string bytes;
    std::vector<std::string> lines;
};

Text MakeText(bool cutAtTheEnd) {
    Text text;
    for (int i = 0; i < kLineCount; ++i) {
        // Every 500th line is longer than a piece of the search and than the buffer of a first small
        // batch.
        const std::size_t length = i % 500 == 250 ? 70000 : kLengths[i % std::size(kLengths)];
        std::string line(length, static_cast<char>('a' + i % 26));
        if (length > 3)
            line[length / 2] = '\r';  // a CR inside a line stays
        text.lines.push_back(line);
        text.bytes += line + (i % 3 == 0 ? "\r\n" : "\n");
    }
    if (cutAtTheEnd)
        text.bytes += "cut 1.23";
    return text;
}

class TextFileBatchTest : public ::testing::TestWithParam<std::tuple<bool, int>> {};

TEST_P(TextFileBatchTest, BatchesGiveTheLinesOfAPlainSplit) {
    const auto& [cut, threads] = GetParam();
    const Text text = MakeText(cut);
    TempFolder folder;
    WriteFile(folder / "t.txt", text.bytes);
    workers::SetThreadCount(threads);
    // A buffer kept from an earlier file would hold the whole file at once.
    ReleaseSpareTextBufferForTest();
    TextFile file((folder / "t.txt").string());
    constexpr int kMost[] = {1, 2, 5, 64, 1000, 7, 131072};
    std::vector<std::string_view> lines;
    std::size_t next = 0;  // the first line not read yet
    for (int round = 0;; ++round) {
        const int most = kMost[round % std::size(kMost)];
        const int got = ReadEndedTextLines(file, most, lines);
        ASSERT_EQ(static_cast<std::size_t>(got), std::min<std::size_t>(most, text.lines.size() - next))
            << "round " << round;
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(got));
        for (int i = 0; i < got; ++i)
            ASSERT_EQ(lines[static_cast<std::size_t>(i)], text.lines[next + static_cast<std::size_t>(i)])
                << "round " << round << ", line " << next + static_cast<std::size_t>(i);
        if (got < most)
            break;
        // Every third batch of more than one line hands back all but its first line.
        if (got > 1 && round % 3 == 0) {
            UnreadTextLines(file, lines[1]);
            next += 1;
        } else {
            next += static_cast<std::size_t>(got);
        }
    }
    std::string_view line;
    if (cut) {
        EXPECT_EQ(ReadTextLine(file, line), 8);
        EXPECT_EQ(line, "cut 1.23");
        EXPECT_FALSE(file.LineEnded());
    }
    EXPECT_EQ(ReadTextLine(file, line), -1);
    workers::SetThreadCount(0);
}

INSTANTIATE_TEST_SUITE_P(Threads, TextFileBatchTest,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(1, 2, 3, 8)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) ? "CutEnd" : "WholeEnd") + "On" +
                                    std::to_string(std::get<1>(info.param));
                         });

}  // namespace
