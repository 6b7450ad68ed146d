/*
 * Keeps one shared reader function that registration replaces and file reads call through, with no
 * locking.
 */
#include "geometry/FragmentReader.h"

#include <utility>

namespace orv {

namespace {

// Built on first use, so registering during static initialisation works whatever order the units
// start in.
TFragmentReader& Reader() {
  static TFragmentReader reader;
  return reader;
}

} // namespace

void SetFragmentReader(TFragmentReader reader) {
  Reader() = std::move(reader);
}

const TFragmentReader& GetFragmentReader() {
  return Reader();
}

bool ReadFragmentFile(const std::string& fileName, T2DElemList& out, bool mainLinesOnly) {
  const TFragmentReader& reader = Reader();
  if (!reader) return false;
  return reader(fileName, out, mainLinesOnly);
}

} // namespace orv
