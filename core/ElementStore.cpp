#include "core/ElementStore.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "core/ElementTypes.h"
#include "core/HugePages.h"

namespace {

constexpr size_t kSlotAlign = std::max({alignof(FEM_ElemTri3), alignof(FEM_ElemTri6), alignof(FEM_ElemQu4),
                                        alignof(FEM_ElemQu8), alignof(FEM_ElemQu9), alignof(FEM_Element*)});
constexpr size_t kSlotBytes = (std::max({sizeof(FEM_ElemTri3), sizeof(FEM_ElemTri6), sizeof(FEM_ElemQu4),
                                         sizeof(FEM_ElemQu8), sizeof(FEM_ElemQu9)}) +
                               kSlotAlign - 1) /
                              kSlotAlign * kSlotAlign;
size_t RoundUp(size_t value, size_t unit) { return (value + unit - 1) / unit * unit; }

}  // namespace

CElementStore::~CElementStore() { Clear(); }

void CElementStore::Reserve(size_t count) {
    Clear();
    if (count == 0)
        return;
    if (count > (SIZE_MAX / 2) / (kSlotBytes + sizeof(FEM_Element*)))
        throw std::bad_alloc();
    const size_t table = RoundUp(count * sizeof(FEM_Element*), kSlotAlign);
    const size_t bytes = table + count * kSlotBytes;
    // The table zeroed: every slot starts unmade. The slots are written by the elements made in them
    // before anything reads them, so a block kept from an earlier mesh is not zeroed for them. A small
    // mesh's block comes from the heap, where the sanitizers see its bounds; the choice follows from
    // the size alone, and Clear finds it again from the size.
    void* block = nullptr;
    if (bytes >= core::kMappedArrayBytes) {
        block = core::MapUninitialised(bytes);
        if (block == nullptr)
            throw std::bad_alloc();
    } else {
        block = ::operator new(bytes, std::align_val_t(kSlotAlign));
    }
    std::memset(block, 0, table);
    m_pBlock = block;
    m_nBytes = bytes;
    m_ppMade = static_cast<FEM_Element**>(block);
    m_pSlots = static_cast<unsigned char*>(block) + table;
    m_nSlots = count;
}

FEM_Element* CElementStore::Make(size_t slot, int type, int number, const CMatrixHandle* coordinates,
                                 const int* nodes) {
    if (slot >= m_nSlots)
        return nullptr;
    if (m_ppMade[slot] != nullptr) {
        m_ppMade[slot]->~FEM_Element();
        m_ppMade[slot] = nullptr;
    }
    void* place = m_pSlots + slot * kSlotBytes;
    FEM_Element* element = WithAreaElementClass(
        type,
        [&]<class Element>() -> FEM_Element* { return new (place) Element(number, coordinates, nodes); },
        []() -> FEM_Element* { return nullptr; });
    m_ppMade[slot] = element;
    return element;
}

bool CElementStore::Holds(const FEM_Element* element) const {
    const uintptr_t p = reinterpret_cast<uintptr_t>(element);
    const uintptr_t first = reinterpret_cast<uintptr_t>(m_pSlots);
    return m_nSlots > 0 && p >= first && p < first + m_nSlots * kSlotBytes;
}

void CElementStore::Clear() {
    for (size_t slot = 0; slot < m_nSlots; ++slot)
        if (m_ppMade[slot] != nullptr)
            m_ppMade[slot]->~FEM_Element();
    if (m_nBytes >= core::kMappedArrayBytes)
        core::Unmap(m_pBlock, m_nBytes);
    else if (m_pBlock != nullptr)
        ::operator delete(m_pBlock, std::align_val_t(kSlotAlign));
    m_pBlock = nullptr;
    m_nBytes = 0;
    m_ppMade = nullptr;
    m_pSlots = nullptr;
    m_nSlots = 0;
}
