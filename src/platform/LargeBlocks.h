// Memory for large arrays of plain records (the triangles of a mesh and the
// like). A block of many megabytes is mapped from the system and offered
// huge pages, which spares most of the page faults of filling it; a smaller
// one comes from the ordinary heap. A block is freed with the size it was
// asked with.
#pragma once

#include <cstddef>

namespace orv {

// The size from which a block is mapped on its own.
constexpr size_t LargeBlockThreshold = size_t(8) << 20;

// Raises std::bad_alloc when the memory is not there.
void* AllocateLargeBlock(size_t bytes);
void FreeLargeBlock(void* block, size_t bytes);

} // namespace orv
