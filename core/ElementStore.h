#pragma once
// CElementStore: the area elements of a mesh read from a project file, made in one block of memory
// rather than one heap allocation each.
//
// A mesh of a million elements holds some 240 MB of element objects. Made one by one they come from
// the heap of whichever thread parses their lines, and a problem opened after another finds that heap
// given back to the system or sitting in another thread's arena as often as not (the C library decides
// by what lies at the top of its heaps): each open then faults the whole of it in again, page by page,
// some sixty thousand faults. One block is asked of the system at once and kept for the next mesh of the
// same size (core/HugePages.h), which then costs no fault whichever threads make the elements in it.
//
// Slot i holds the element of the section's line i + 1, made on any thread; different slots may be made
// at once. The store owns what it made: the problem's element table points into it and never deletes
// an element that Holds.
#include <cstddef>

class CMatrixHandle;
class FEM_Element;

class CElementStore {
public:
    CElementStore() = default;
    ~CElementStore();
    CElementStore(const CElementStore&) = delete;
    CElementStore& operator=(const CElementStore&) = delete;

    // Destroys what the store holds and makes room for count elements; throws std::bad_alloc, as
    // making them one by one would, when the memory cannot be had.
    void Reserve(size_t count);
    // Makes the element of slot as CreateElement makes it (a slot made before is destroyed first);
    // nullptr for a type that is not an area element's or a slot outside the room.
    FEM_Element* Make(size_t slot, int type, int number, const CMatrixHandle* coordinates, const int* nodes);
    // Whether element is one of the store's.
    bool Holds(const FEM_Element* element) const;
    // Destroys every element made and gives the block back.
    void Clear();

private:
    void* m_pBlock = nullptr;  // from core::MapZeroed(m_nBytes): the table of slots, then the slots
    size_t m_nBytes = 0;
    FEM_Element** m_ppMade = nullptr;  // per slot, the element made there or nullptr
    unsigned char* m_pSlots = nullptr;
    size_t m_nSlots = 0;
};
