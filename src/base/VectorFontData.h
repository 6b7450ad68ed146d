// The built-in stroke tables (VectorFontData.cpp, written by
// scripts/make-font2d.py): each a sequence of glyph records (advance, then
// stroke pairs up to the end mark 2000) addressed by the index of the
// record's first value; 0 in a code table: no glyph.
#pragma once

#include <cstdint>

namespace orv::fontdata {

extern const int16_t MainTable[];
extern const int32_t MainTableSize;
extern const int32_t MainCodes[256]; // by 1251 code
extern const int16_t SecondTable[];
extern const int32_t SecondTableSize;
extern const int32_t SecondCodes[256];
extern const int16_t SpecialTable[];
extern const int32_t SpecialTableSize;
extern const int32_t SpecialStart[54]; // by symbol number

} // namespace orv::fontdata
