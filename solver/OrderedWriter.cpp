// WriteInOrder: long runs of listing and results records formatted on several threads.
//
// A time step of a large deck lists tens of thousands of records (temperatures, fluxes at every
// integration point, smoothed fluxes, the postprocessor's blocks), and formatting them costs more
// than the step's arithmetic. The pieces are cut into blocks of consecutive pieces; a round formats
// as many blocks as there are threads, each into its own text, and the texts are then written in
// block order, so the channel receives the bytes that one piece after the other would give.
#include <algorithm>
#include <chrono>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "solver/VindorRoutines.h"

namespace vindor {

namespace {

constexpr int kPiecesPerBlock = 2048;
constexpr int kMostThreads = 8;

int piecesForTest = 0;
int threadsForTest = 0;

int WriterThreads() {
    if (threadsForTest > 0) {
        return threadsForTest;
    }
    const int hardware = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(hardware, 1, kMostThreads);
}

struct Block {
    std::string text;
    long records = 0;
    bool fault = false;
    std::exception_ptr failure;
};

void FormatBlock(int first, int last, PieceFormat format, const void* context, Block& block) {
    block.text.clear();
    block.records = 0;
    block.fault = false;
    try {
        for (int piece = first; piece < last && !block.fault; ++piece) {
            const long records = format(piece, block.text, context);
            block.fault = records < 0;
            block.records += records;
        }
    } catch (...) {
        block.failure = std::current_exception();
    }
}

}  // namespace

void SetWriteBlocksForTest(int piecesPerBlock, int threads) {
    piecesForTest = piecesPerBlock;
    threadsForTest = threads;
}

recio::Status WriteInOrder(int unit, int count, PieceFormat format, const void* context) {
    if (!Channels().IsOpen(unit) || count <= 0) {
        return recio::Status::Ok;
    }
    const auto start = std::chrono::steady_clock::now();
    const double writingBefore = Channels().FormattedWriteSeconds();
    const int perBlock = piecesForTest > 0 ? piecesForTest : kPiecesPerBlock;
    const int blocks = (count + perBlock - 1) / perBlock;
    const int threads = std::min(WriterThreads(), blocks);
    std::vector<Block> round(static_cast<std::size_t>(threads));
    recio::Status status = recio::Status::Ok;
    for (int firstBlock = 0; firstBlock < blocks && status == recio::Status::Ok; firstBlock += threads) {
        const int inRound = std::min(threads, blocks - firstBlock);
        auto formatOne = [&](int t) {
            const int first = (firstBlock + t) * perBlock;
            FormatBlock(first, std::min(count, first + perBlock), format, context,
                        round[static_cast<std::size_t>(t)]);
        };
        std::vector<std::thread> helpers;
        for (int t = 1; t < inRound; ++t) {
            helpers.emplace_back(formatOne, t);
        }
        formatOne(0);
        for (std::thread& helper : helpers) {
            helper.join();
        }
        for (int t = 0; t < inRound && status == recio::Status::Ok; ++t) {
            Block& block = round[static_cast<std::size_t>(t)];
            if (block.failure) {
                std::rethrow_exception(block.failure);  // out of memory: VindorMain's stop
            }
            status = Channels().WriteText(unit, block.text, block.records);
            if (status == recio::Status::Ok && block.fault) {
                status = recio::Status::BadLayout;
            }
        }
    }
    if (Channels().TimingFormattedWrites()) {
        // The formatting on the threads is writing too; the writes themselves are counted already.
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        Channels().AddFormattedWriteSeconds(elapsed - (Channels().FormattedWriteSeconds() - writingBefore));
    }
    return status;
}

}  // namespace vindor
