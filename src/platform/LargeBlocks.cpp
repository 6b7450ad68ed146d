/*
 * Serves blocks below LargeBlockThreshold from the heap and the rest from anonymous mappings,
 * choosing by the byte count both when allocating and when freeing.
 */
#include "platform/LargeBlocks.h"

#include <sys/mman.h>

#include <new>

namespace orv {

namespace {

constexpr size_t HugePage = size_t(2) << 20;

// Rounds up to whole 2 MiB units, 9 MiB to 10 MiB; FreeLargeBlock repeats this to unmap the full
// length.
size_t MappedSize(size_t bytes) {
  return (bytes + HugePage - 1) / HugePage * HugePage;
}

} // namespace

void* AllocateLargeBlock(size_t bytes) {
  if (bytes < LargeBlockThreshold) return ::operator new(bytes);
  const size_t size = MappedSize(bytes);
  void* block = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) throw std::bad_alloc();
  // Only advice: without huge pages the block works the same.
  (void)madvise(block, size, MADV_HUGEPAGE);
  return block;
}

void FreeLargeBlock(void* block, size_t bytes) {
  if (!block) return;
  if (bytes < LargeBlockThreshold)
    ::operator delete(block);
  else
    munmap(block, MappedSize(bytes));
}

} // namespace orv
