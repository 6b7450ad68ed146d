// Storage of the elements a file read creates.
//
// Every element is allocated through TElement's own operator new, which
// puts a 16-byte word in front of the object naming where it came from: the
// heap (an ordinary allocation, freed on its own) or a block of element
// storage. While a TElementStoreScope is open in a thread, the elements that
// thread creates are cut one after another from blocks of about 64 KB
// instead of one heap allocation each; a read of many thousand elements then
// asks the heap for a few hundred blocks, and a document freed gives them
// back a block at a time.
//
// A block counts the elements living in it. An element is still owned by
// its list as any other: it can be deleted alone, moved to another list or
// document, kept by an undo record or the clipboard; its destructor runs as
// always, and only its memory goes back to the block. A block is freed when
// its last element is and no scope allocates from it any more. An element
// made outside a scope (by editing, after the read) is an ordinary
// allocation.
//
// A scope cuts only for the thread that opened it; the elements themselves
// may be freed in any thread, several at once.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orv {

// The size of one block of element storage (the word in front of each
// element included); an element larger than a block gets a block of its
// own.
constexpr size_t ElementStoreBlockSize = size_t(64) << 10;

class TElementStoreScope {
public:
  // Scopes nest: an inner one goes on in the outer one's block.
  TElementStoreScope();
  ~TElementStoreScope();
  TElementStoreScope(const TElementStoreScope&) = delete;
  TElementStoreScope& operator=(const TElementStoreScope&) = delete;

private:
  bool FOuter;
};

// Element memory: from the open scope's block, else from the heap. The
// result is aligned to 16 bytes.
void* AllocateElement(size_t bytes);
void FreeElement(void* element) noexcept;
// True when the element's memory came from a block of element storage.
bool ElementFromStore(const void* element) noexcept;
// The blocks alive in this thread (for tests).
int64_t ElementStoreBlocks() noexcept;

} // namespace orv
