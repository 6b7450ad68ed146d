// The drawing-file record of a raster picture (24): Pnt Tp, Integer byte
// size of the bitmap, Double kx, Double ky, then the picture as a Windows
// bitmap file of that size.
#pragma once

#include <cstdint>

#include "draw2d/Typebuf.Primitives.h"

namespace orv {

// The largest bitmap a drawing file may carry inline.
constexpr int32_t MaxRastrBytes = 256 * 1024 * 1024;

void WriteRastrRec(TOvStreamWrapper& writer, const TRastr& e);
// Reads a bitmap of exactly size bytes at the position; a size outside
// 0..MaxRastrBytes or beyond the bytes left, and a bitmap that runs past
// its size, raise EReadError.
TBitmap2D ReadRastrBitmap(TOvStreamWrapper& reader, int32_t size);

} // namespace orv
