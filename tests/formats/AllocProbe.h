// Records the largest single heap allocation made while a probe is active,
// so tests can check that corrupt counts are not allocated up front.
#pragma once

#include <cstddef>

namespace alloc_probe {

class TProbe {
public:
  TProbe();
  ~TProbe();
  size_t Largest() const;
};

} // namespace alloc_probe
