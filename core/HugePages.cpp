#include "core/HugePages.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace core {

#if defined(__linux__)
namespace {

constexpr size_t kHugePage = size_t{2} << 20;

size_t MappedLength(size_t bytes) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

}  // namespace
#endif

void* MapZeroed(size_t bytes, bool sparse) {
#if defined(__linux__)
    const size_t length = MappedLength(bytes);
    if (length == 0 || length > SIZE_MAX - kHugePage)
        return nullptr;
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
    madvise(reinterpret_cast<void*>(aligned), length, MADV_HUGEPAGE);
#endif
    return reinterpret_cast<void*>(aligned);
#else
    (void)bytes;
    (void)sparse;
    return nullptr;
#endif
}

void Unmap(void* memory, size_t bytes) {
#if defined(__linux__)
    if (memory != nullptr)
        munmap(memory, MappedLength(bytes));
#else
    (void)memory;
    (void)bytes;
#endif
}

}  // namespace core
