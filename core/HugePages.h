#pragma once
// Zeroed memory for the core's large arrays (a wide band, the element objects of a large mesh, a table
// of a million rows), asked of the system as one anonymous mapping that starts on a huge-page boundary.
// A large array would be fresh memory at every open of a problem, and the first touch of each page is a
// fault; the blocks given back are therefore kept for the next open (Unmap). Only a sparse block (a
// band, fresh at every open and mostly never touched) is offered huge pages, where one fault serves 2 MB
// instead of 4 KB: for the others the system, offered huge pages, would at the first open after another
// large process spend several times as long finding and clearing them (1.3 s of system time against
// 0.1 s for a mesh of a million elements), where plain pages cost the same after any process. The pages
// are handed out at their first touch, so what is never written costs no memory.
#include <cstddef>

namespace core {

// Arrays of at least this many bytes are worth a mapping of their own.
inline constexpr size_t kMappedArrayBytes = size_t{1} << 20;

// bytes zeroed bytes on a huge-page boundary; nullptr when they cannot be had (or on a system without
// anonymous mappings). sparse: most of it may never be touched (a band of which a few diagonals are
// used), and no swap is reserved for it, so that its address space is not counted against the memory
// the system promises; otherwise the system refuses what it could not back, as the heap would.
void* MapZeroed(size_t bytes, bool sparse = false);
// As MapZeroed(bytes) for a block that its owner writes before it reads (a file's text, objects made in
// place): a block kept from before is handed out as it was left, without the pass that zeroes it.
void* MapUninitialised(size_t bytes);
// Gives back what MapZeroed(bytes, sparse) (or MapUninitialised(bytes), sparse false) gave; nothing for
// nullptr. A block that is not sparse is kept for the next MapZeroed of its length (a few, up to 1 GiB, and
// the system may take their pages back when it runs short).
void Unmap(void* memory, size_t bytes, bool sparse = false);

}  // namespace core
