// The storage of the plane elements: blocks of two sizes (lines, circles
// and lists; arcs) kept on free lists of each thread.
#include <new>

#include "geometry/Geometry2D.h"

// Under the address and thread checkers every element goes to the heap, so
// that they see each use after free.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ORV_ELEMENT_FREE_LISTS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define ORV_ELEMENT_FREE_LISTS 0
#endif
#endif
#ifndef ORV_ELEMENT_FREE_LISTS
#define ORV_ELEMENT_FREE_LISTS 1
#endif

namespace orv {

#if ORV_ELEMENT_FREE_LISTS

namespace {

// The block sizes: a line, a circle or a list fits the first, an arc the
// second; anything larger comes from the heap.
constexpr std::size_t BlockSizes[] = {64, 96};
constexpr int Classes = 2;
// Blocks kept per size and thread; beyond this a freed block goes back to
// the heap.
constexpr int MaxKept = 4096;

struct TFreeBlock {
  TFreeBlock* Next;
};

// Plain data, so that it is usable for as long as the thread runs, also
// while its other objects are destroyed.
struct TFreeLists {
  TFreeBlock* Head[Classes];
  int Count[Classes];
  bool Registered;
  bool Closed;
};

thread_local TFreeLists Lists{};

int SizeClass(std::size_t Bytes) {
  if (Bytes <= BlockSizes[0]) return 0;
  if (Bytes <= BlockSizes[1]) return 1;
  return -1;
}

// Gives the kept blocks back to the heap when the thread ends; elements
// freed after that go to the heap directly.
struct TDrain {
  ~TDrain() {
    Lists.Closed = true;
    for (int c = 0; c < Classes; ++c) {
      while (TFreeBlock* b = Lists.Head[c]) {
        Lists.Head[c] = b->Next;
        ::operator delete(b);
      }
      Lists.Count[c] = 0;
    }
  }
};

void Register() {
  thread_local TDrain drain;
  (void)drain;
  Lists.Registered = true;
}

} // namespace

void* T2DElement::operator new(std::size_t Bytes) {
  const int c = SizeClass(Bytes);
  if (c < 0) return ::operator new(Bytes);
  if (TFreeBlock* b = Lists.Head[c]) {
    Lists.Head[c] = b->Next;
    --Lists.Count[c];
    return b;
  }
  return ::operator new(BlockSizes[c]);
}

void T2DElement::operator delete(void* P, std::size_t Bytes) noexcept {
  if (!P) return;
  const int c = SizeClass(Bytes);
  if (c < 0 || Lists.Closed || Lists.Count[c] >= MaxKept) {
    ::operator delete(P);
    return;
  }
  if (!Lists.Registered) {
    try {
      Register();
    } catch (...) {
      ::operator delete(P);
      return;
    }
  }
  TFreeBlock* b = static_cast<TFreeBlock*>(P);
  b->Next = Lists.Head[c];
  Lists.Head[c] = b;
  ++Lists.Count[c];
}

#else

void* T2DElement::operator new(std::size_t Bytes) {
  return ::operator new(Bytes);
}

void T2DElement::operator delete(void* P, std::size_t) noexcept {
  ::operator delete(P);
}

#endif

} // namespace orv
