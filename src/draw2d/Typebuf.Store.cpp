#include "draw2d/Typebuf.Store.h"

#include <atomic>
#include <mutex>
#include <new>
#include <vector>

namespace orv {

namespace {

// The word in front of every element: the block it lives in, or null for
// an element of its own heap allocation. Sixteen bytes keep the element
// aligned as the heap would.
constexpr size_t WordSize = 16;

// While a scope cuts from a block, only that thread counts what it cut
// (Cut); an element freed meanwhile, in any thread, takes one off Freed, so
// Freed stays below zero until the scope closes and adds Cut. Whoever brings
// Freed to zero after that frees the block: a block is freed once, whichever
// thread frees its last element.
struct alignas(16) TStoreBlock {
  int64_t Cut = 0;               // elements cut from the block (its scope's thread only)
  std::atomic<int64_t> Freed{0}; // Cut once closed, less the elements freed
  size_t Used = 0;               // bytes of Data() handed out
  size_t Size = 0;               // bytes of Data()
  char* Data() { return reinterpret_cast<char*>(this + 1); }
};

std::atomic<int64_t> GBlocks{0};

struct TStoreState {
  int32_t Depth = 0;
  TStoreBlock* Current = nullptr;
};
thread_local TStoreState GState;

// Blocks of the standard size freed lately are kept for the next read, up
// to 32 MB in all: a sheet opened in place of another reuses the memory the
// previous one gave back, instead of the heap returning it to the system
// and the next read faulting it in again page by page.
constexpr size_t MaxKeptBlocks = (size_t(32) << 20) / ElementStoreBlockSize;
struct TKeptBlocks {
  std::mutex Lock;
  std::vector<void*> Blocks;
};
// Never destroyed: elements may still be freed while the program ends.
TKeptBlocks& Kept() {
  static TKeptBlocks* kept = new TKeptBlocks;
  return *kept;
}

void* RawBlock(size_t bytes) {
  if (bytes == ElementStoreBlockSize) {
    TKeptBlocks& k = Kept();
    std::lock_guard<std::mutex> lock(k.Lock);
    if (!k.Blocks.empty()) {
      void* raw = k.Blocks.back();
      k.Blocks.pop_back();
      return raw;
    }
  }
  return ::operator new(bytes);
}

void FreeRawBlock(void* raw, size_t bytes) noexcept {
  if (bytes == ElementStoreBlockSize) {
    TKeptBlocks& k = Kept();
    std::lock_guard<std::mutex> lock(k.Lock);
    if (k.Blocks.size() < MaxKeptBlocks) {
      try {
        k.Blocks.push_back(raw);
        return;
      } catch (const std::bad_alloc&) {
      }
    }
  }
  ::operator delete(raw);
}

TStoreBlock* NewBlock(size_t need) {
  const size_t data =
      need > ElementStoreBlockSize - sizeof(TStoreBlock) ? need : ElementStoreBlockSize - sizeof(TStoreBlock);
  void* raw = RawBlock(sizeof(TStoreBlock) + data);
  auto* b = new (raw) TStoreBlock;
  b->Size = data;
  GBlocks.fetch_add(1, std::memory_order_relaxed);
  return b;
}

void FreeBlock(TStoreBlock* b) noexcept {
  const size_t bytes = sizeof(TStoreBlock) + b->Size;
  b->~TStoreBlock();
  FreeRawBlock(b, bytes);
  GBlocks.fetch_sub(1, std::memory_order_relaxed);
}

// No scope cuts from the block any more: it goes with its last element.
void CloseBlock(TStoreBlock* b) noexcept {
  if (b->Freed.fetch_add(b->Cut, std::memory_order_acq_rel) + b->Cut == 0) FreeBlock(b);
}

TStoreBlock*& WordOf(const void* element) noexcept {
  return *reinterpret_cast<TStoreBlock**>(const_cast<char*>(static_cast<const char*>(element) - WordSize));
}

} // namespace

TElementStoreScope::TElementStoreScope() : FOuter(GState.Depth == 0) {
  ++GState.Depth;
}

TElementStoreScope::~TElementStoreScope() {
  --GState.Depth;
  if (FOuter && GState.Current) {
    CloseBlock(GState.Current);
    GState.Current = nullptr;
  }
}

void* AllocateElement(size_t bytes) {
  const size_t need = WordSize + ((bytes + 15) & ~size_t(15));
  if (GState.Depth == 0) {
    char* raw = static_cast<char*>(::operator new(need));
    *reinterpret_cast<TStoreBlock**>(raw) = nullptr;
    return raw + WordSize;
  }
  TStoreBlock* b = GState.Current;
  if (!b || b->Size - b->Used < need) {
    GState.Current = nullptr;
    if (b) CloseBlock(b);
    b = GState.Current = NewBlock(need);
  }
  char* slot = b->Data() + b->Used;
  b->Used += need;
  ++b->Cut;
  *reinterpret_cast<TStoreBlock**>(slot) = b;
  return slot + WordSize;
}

void FreeElement(void* element) noexcept {
  if (!element) return;
  TStoreBlock* b = WordOf(element);
  if (!b) {
    ::operator delete(static_cast<char*>(element) - WordSize);
    return;
  }
  if (b->Freed.fetch_sub(1, std::memory_order_acq_rel) == 1) FreeBlock(b);
}

bool ElementFromStore(const void* element) noexcept {
  return element && WordOf(element) != nullptr;
}

int64_t ElementStoreBlocks() noexcept {
  return GBlocks.load(std::memory_order_relaxed);
}

} // namespace orv
