#pragma once
// CSectionStorage: the memory a reader makes the objects of one large section of a project file in
// (every element of the element lines, every node of the node lines): one block of slots, slot i for
// the object of the section's line i + 1, instead of one heap allocation each.
//
// A grid of 640,000 elements has about as many nodes. Made one by one, each object is a call into the
// C library's heap on whichever thread parses its line (together a tenth of the open), and the objects
// lie wherever the heap had room, so every later walk of the mesh (its index, its first paint) reaches
// each one from a cold cache line. In one block they lie in the order of the file, and the
// block is asked of the system at once and kept for the next mesh of its size (core/HugePages.h), which
// then costs no page fault whichever threads make its objects.
//
// The objects stay what they were: each is owned by its list and deleted when the list lets it go, on
// any thread; the block goes when the last of its objects does and its storage is gone, so no object
// can outlive it. The classes made here (CNode, CMeshElement) take their memory through
// modelstorage::Allocate and give it back through modelstorage::Release, which tells a slot from a
// heap allocation by a word kept just before the object.
#include <cstddef>
#include <vector>

namespace modelstorage {

struct Block;

// Memory for one object of size bytes from the heap, given back by Release.
void* Allocate(std::size_t size);
// Gives back what Allocate or CSectionStorage::Take handed out for an object of size bytes; nothing for
// nullptr.
void Release(void* object, std::size_t size);

// How many blocks are held now, by their storage or by an object made in them.
std::size_t BlocksInUse();

class CSectionStorage;

// The base of the classes made in a section's slots: new takes heap memory, new (storage, slot) the
// slot's, and delete gives back either.
class CSectionObject {
public:
    static void* operator new(std::size_t size) { return Allocate(size); }
    static void* operator new(std::size_t size, CSectionStorage& storage, std::size_t slot);
    static void operator delete(void* object, std::size_t size) { Release(object, size); }
    // Only when a constructor throws in a slot.
    static void operator delete(void* object, CSectionStorage& storage, std::size_t slot);
};

class CSectionStorage {
public:
    // Room for count objects of up to objectSize bytes each; throws std::bad_alloc, as making them one by
    // one would, when the memory cannot be had.
    CSectionStorage(std::size_t count, std::size_t objectSize);
    // What was never made in its slot is given back; the block goes now when nothing was made in it,
    // else with the last object made.
    ~CSectionStorage();
    CSectionStorage(const CSectionStorage&) = delete;
    CSectionStorage& operator=(const CSectionStorage&) = delete;

    // Memory for the object of slot, made on any thread (one slot by one thread only); a slot outside
    // the room, already taken or too small for size gets heap memory instead.
    void* Take(std::size_t slot, std::size_t size);
    // An object whose construction failed in its slot: the slot is free again.
    void Untake(void* object);

private:
    Block* m_pBlock = nullptr;
    std::size_t m_nCount = 0;
    std::size_t m_nObjectSize = 0;
    std::vector<unsigned char> m_Taken;  // per slot; each byte written by the thread that makes its slot
};

}  // namespace modelstorage
