#include "core/HugePages.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

#include "core/WorkerPool.h"

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace core {

#if defined(__linux__)
namespace {

constexpr size_t kHugePage = size_t{2} << 20;
// What the blocks given back and kept for reuse may hold at most, in blocks and in bytes.
constexpr size_t kKeptBlocks = 16;
constexpr size_t kKeptBytes = size_t{1} << 30;

size_t MappedLength(size_t bytes) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

// Blocks given back, kept for the next block of the same length. A problem opened after another of the
// same size (a batch of runs, a document reopened) asks for the same blocks again, and a block given back
// to the system is fresh pages once more, each first touch a fault that on a virtual machine costs more
// than reading the file; the heap keeps what it is given back in the same way. A kept block is marked
// free for the system (MADV_FREE): under memory pressure it takes the pages back, and they come back
// zeroed. Oldest first.
struct KeptBlock {
    void* memory;
    size_t length;
};
struct KeptBlocks {
    std::mutex lock;
    std::vector<KeptBlock> blocks;
    size_t bytes = 0;
};

// Never destroyed: a problem that outlives the statics at the end of the process still gives its
// blocks back here.
KeptBlocks& Kept() {
    static KeptBlocks* kept = new KeptBlocks;
    return *kept;
}

void* TakeKept(size_t length) {
    KeptBlocks& kept = Kept();
    std::lock_guard<std::mutex> guard(kept.lock);
    for (size_t i = kept.blocks.size(); i-- > 0;)
        if (kept.blocks[i].length == length) {
            void* memory = kept.blocks[i].memory;
            kept.blocks.erase(kept.blocks.begin() + static_cast<std::ptrdiff_t>(i));
            kept.bytes -= length;
            return memory;
        }
    return nullptr;
}

// Keeps a block, giving back the oldest beyond the bounds; false when the block is not kept.
bool Keep(void* memory, size_t length) {
    if (length > kKeptBytes)
        return false;
#if defined(MADV_FREE)
    if (madvise(memory, length, MADV_FREE) != 0)
        return false;
#else
    return false;
#endif
    KeptBlocks& kept = Kept();
    std::lock_guard<std::mutex> guard(kept.lock);
    try {
        kept.blocks.push_back({memory, length});
    } catch (...) {
        return false;
    }
    kept.bytes += length;
    while (kept.blocks.size() > kKeptBlocks || kept.bytes > kKeptBytes) {
        munmap(kept.blocks.front().memory, kept.blocks.front().length);
        kept.bytes -= kept.blocks.front().length;
        kept.blocks.erase(kept.blocks.begin());
    }
    return true;
}

// Zeroes a kept block in pieces on the core's threads: a block of a large mesh is hundreds of megabytes,
// which one thread zeroes in tens of milliseconds.
void Zero(void* memory, size_t length) {
    constexpr size_t kPiece = size_t{4} << 20;
    const int pieces = static_cast<int>((length + kPiece - 1) / kPiece);
    workers::ForEachBlock(pieces, pieces > 1, [&](int p) {
        const size_t first = static_cast<size_t>(p) * kPiece;
        std::memset(static_cast<char*>(memory) + first, 0, std::min(kPiece, length - first));
    });
}

void* Map(size_t bytes, bool sparse, bool zeroed) {
    const size_t length = MappedLength(bytes);
    if (length == 0 || length > SIZE_MAX - kHugePage)
        return nullptr;
    if (!sparse) {
        if (void* kept = TakeKept(length)) {
            if (zeroed)
                Zero(kept, length);
            return kept;
        }
    }
    void* raw = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | (sparse ? MAP_NORESERVE : 0), -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
    const size_t head = aligned - start;
    if (head > 0)
        munmap(raw, head);
    if (kHugePage - head > 0)
        munmap(reinterpret_cast<void*>(aligned + length), kHugePage - head);
#if defined(MADV_HUGEPAGE)
    if (sparse)
        madvise(reinterpret_cast<void*>(aligned), length, MADV_HUGEPAGE);
#endif
    return reinterpret_cast<void*>(aligned);
}

}  // namespace
#endif

void* MapZeroed(size_t bytes, bool sparse) {
#if defined(__linux__)
    return Map(bytes, sparse, true);
#else
    (void)bytes;
    (void)sparse;
    return nullptr;
#endif
}

void* MapUninitialised(size_t bytes) {
#if defined(__linux__)
    return Map(bytes, false, false);
#else
    (void)bytes;
    return nullptr;
#endif
}

void Unmap(void* memory, size_t bytes, bool sparse) {
#if defined(__linux__)
    if (memory == nullptr)
        return;
    const size_t length = MappedLength(bytes);
    // A sparse block is mostly untouched address space: zeroing it for reuse would touch all of it.
    if (!sparse && Keep(memory, length))
        return;
    munmap(memory, length);
#else
    (void)memory;
    (void)bytes;
    (void)sparse;
#endif
}

}  // namespace core
