// Memory for large arrays of plain records (the triangles of a mesh and the
// like). A block of many megabytes is mapped from the system and offered
// huge pages, which spares most of the page faults of filling it; a smaller
// one comes from the ordinary heap. A block is freed with the size it was
// asked with.
#pragma once

#include <cstddef>
#include <type_traits>

namespace orv {

// The size from which a block is mapped on its own.
constexpr size_t LargeBlockThreshold = size_t(8) << 20;

// Raises std::bad_alloc when the memory is not there.
void* AllocateLargeBlock(size_t bytes);
void FreeLargeBlock(void* block, size_t bytes);

// count values of a plain type in one block, left as the block comes (the
// values are written before they are read); freed with the array.
template <class T> class TLargeArray {
  static_assert(std::is_trivially_destructible_v<T>);

public:
  explicit TLargeArray(size_t count) : FData(static_cast<T*>(AllocateLargeBlock(count * sizeof(T)))), FCount(count) {}
  ~TLargeArray() { FreeLargeBlock(FData, FCount * sizeof(T)); }
  TLargeArray(const TLargeArray&) = delete;
  TLargeArray& operator=(const TLargeArray&) = delete;

  T* Data() const { return FData; }
  T& operator[](size_t i) const { return FData[i]; }

private:
  T* FData;
  size_t FCount;
};

} // namespace orv
