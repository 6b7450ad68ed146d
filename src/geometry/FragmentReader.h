// The reader of drawing fragment files as seen from the libraries below the
// 2D documents: the 2D documents library registers the real reader at its
// start-up; until then (and in programs without it) every read fails.
//
// The registered reader works on the 2D engine's current document and is
// for the main thread only: code that runs elsewhere takes fragments that
// were read beforehand.
#pragma once

#include <functional>
#include <string>

#include "geometry/Geometry2D.h"

namespace orv {

// Appends the elements of the fragment file to out with the fragment's base
// point at the origin; with mainLinesOnly only the elements of the main line
// type. False when the file cannot be read.
using TFragmentReader = std::function<bool(const std::string& fileName, T2DElemList& out, bool mainLinesOnly)>;

// Registers the reader (an empty one removes it).
void SetFragmentReader(TFragmentReader reader);
// The registered reader; empty when none is.
const TFragmentReader& GetFragmentReader();
// Through the registered reader; false when none is registered or the read
// fails.
bool ReadFragmentFile(const std::string& fileName, T2DElemList& out, bool mainLinesOnly);

} // namespace orv
