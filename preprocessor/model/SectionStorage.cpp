#include "preprocessor/model/SectionStorage.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <new>

#include "core/HugePages.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define QUORL_POISON(address, bytes) ASAN_POISON_MEMORY_REGION(address, bytes)
#define QUORL_UNPOISON(address, bytes) ASAN_UNPOISON_MEMORY_REGION(address, bytes)
#else
#define QUORL_POISON(address, bytes) ((void)(address), (void)(bytes))
#define QUORL_UNPOISON(address, bytes) ((void)(address), (void)(bytes))
#endif

namespace modelstorage {

// The head of a block: the slots follow it.
struct Block {
    // Objects made in the block and not yet given back, plus those its storage may still make and one
    // for the storage itself: the block goes when this reaches 0.
    std::atomic<std::size_t> live;
    std::size_t bytes;  // of the whole block, this head included
};

namespace {

// The word before every object (its block, or nullptr for the heap), padded so that the object keeps
// the heap's alignment.
constexpr std::size_t kAlign = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
constexpr std::size_t kHeader = kAlign;
static_assert(sizeof(Block*) <= kHeader);

constexpr std::size_t RoundUp(std::size_t value) { return (value + kAlign - 1) / kAlign * kAlign; }
constexpr std::size_t kHeadBytes = RoundUp(sizeof(Block));

std::atomic<std::size_t> g_nBlocksInUse{0};

std::size_t Stride(std::size_t objectSize) { return RoundUp(kHeader + objectSize); }

unsigned char* SlotsOf(Block* block) { return reinterpret_cast<unsigned char*>(block) + kHeadBytes; }

void* Stamp(unsigned char* at, Block* block) {
    std::memcpy(at, &block, sizeof block);
    return at + kHeader;
}

Block* BlockOf(void* object) {
    Block* block = nullptr;
    std::memcpy(&block, static_cast<unsigned char*>(object) - kHeader, sizeof block);
    return block;
}

void FreeBlock(Block* block) {
    const std::size_t bytes = block->bytes;
    // A block kept for reuse may next hold what the sanitizer must see as plain memory.
    QUORL_UNPOISON(block, bytes);
    block->~Block();
    g_nBlocksInUse.fetch_sub(1, std::memory_order_relaxed);
    if (bytes >= core::kMappedArrayBytes)
        core::Unmap(block, bytes);
    else
        ::operator delete(block);
}

void Drop(Block* block, std::size_t count) {
    if (block->live.fetch_sub(count, std::memory_order_acq_rel) == count)
        FreeBlock(block);
}

}  // namespace

std::size_t BlocksInUse() { return g_nBlocksInUse.load(std::memory_order_relaxed); }

void* Allocate(std::size_t size) {
    auto* memory = static_cast<unsigned char*>(::operator new(kHeader + size));
    return Stamp(memory, nullptr);
}

void Release(void* object, std::size_t size) {
    if (!object)
        return;
    Block* block = BlockOf(object);
    if (!block) {
        ::operator delete(static_cast<unsigned char*>(object) - kHeader);
        return;
    }
    QUORL_POISON(object, size);
    Drop(block, 1);
}

void* CSectionObject::operator new(std::size_t size, CSectionStorage& storage, std::size_t slot) {
    return storage.Take(slot, size);
}

void CSectionObject::operator delete(void* object, CSectionStorage& storage, std::size_t /*slot*/) {
    storage.Untake(object);
}

CSectionStorage::CSectionStorage(std::size_t count, std::size_t objectSize)
    : m_nCount(count), m_nObjectSize(objectSize), m_Taken(count, 0) {
    const std::size_t stride = Stride(objectSize);
    if (count > (SIZE_MAX / 2 - kHeadBytes) / stride)
        throw std::bad_alloc();
    const std::size_t bytes = kHeadBytes + count * stride;
    // A large block is a mapping of its own, kept when given back for the next mesh of its size; a
    // small one comes from the heap, where the sanitizers see its bounds. The choice follows from the
    // size alone, and FreeBlock finds it again from the size.
    void* memory = nullptr;
    if (bytes >= core::kMappedArrayBytes) {
        memory = core::MapUninitialised(bytes);
        if (!memory)
            throw std::bad_alloc();
    } else {
        memory = ::operator new(bytes);
    }
    m_pBlock = new (memory) Block{count + 1, bytes};
    g_nBlocksInUse.fetch_add(1, std::memory_order_relaxed);
    // A slot is memory to the sanitizer only while an object lives in it.
    QUORL_POISON(SlotsOf(m_pBlock), count * stride);
}

CSectionStorage::~CSectionStorage() {
    std::size_t untaken = 0;
    for (const unsigned char taken : m_Taken) untaken += taken ? 0 : 1;
    Drop(m_pBlock, untaken + 1);
}

void* CSectionStorage::Take(std::size_t slot, std::size_t size) {
    if (slot >= m_nCount || m_Taken[slot] || size > m_nObjectSize)
        return Allocate(size);
    m_Taken[slot] = 1;
    const std::size_t stride = Stride(m_nObjectSize);
    unsigned char* at = SlotsOf(m_pBlock) + slot * stride;
    QUORL_UNPOISON(at, stride);
    return Stamp(at, m_pBlock);
}

void CSectionStorage::Untake(void* object) {
    if (BlockOf(object) != m_pBlock) {
        Release(object, m_nObjectSize);
        return;
    }
    const std::size_t stride = Stride(m_nObjectSize);
    const auto at =
        static_cast<std::size_t>(static_cast<unsigned char*>(object) - kHeader - SlotsOf(m_pBlock));
    m_Taken[at / stride] = 0;
    QUORL_POISON(static_cast<unsigned char*>(object) - kHeader, stride);
}

}  // namespace modelstorage
