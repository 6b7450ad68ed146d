// The price base's side of the estimate record of a sheet (record 23, see
// draw2d/Typebuf.Smeta.h for the element and the head):
//
// Current layouts ("Вариант601", or "Вариант60" with layout-60 blocks):
//   Integer KolZak, text 255 ImjZak, text 255 ImjIzd, Double Kf, then for
//   materials, operations and extra costs in turn an Integer count and per
//   entry Integer 2 (materials) or 3 and the block of the layout.
// Old layout (read only; a first text not beginning with "Вариант60"):
//   KolZak, ImjZak, ImjIzd, Kf as above; six Integers: material items,
//   operation groups of list 1 and of list 2, material items to skip,
//   operation groups of list 1 and list 2 to skip; the material items
//   (text 255 imj, text 255 EdIz, Double Kol, KolHand, Cena, Kf: 544
//   bytes), the groups of list 1, of list 2 (text 255 name, Integer count,
//   items of text 255 imj, text 255 EdIz, Integer ParamPanel, Double Kol,
//   KolHand and an output rate in units per hour: 540 bytes), then the
//   items and groups to skip.
#pragma once

#include "draw2d/Typebuf.Smeta.h"

namespace orv {

// The record after its version text in the layout of the price context.
void SmetaLoadFile(TSmeta& S, TOvStreamWrapper& Stream);
// The three lists alone, in the given layout (60 or 61).
void SmetaLoadLists(TSmeta& S, TOvStreamWrapper& Stream, int32_t layout);
// The old layout after its first text.
void SmetaLoadFileOld(TSmeta& S, TOvStreamWrapper& Stream);
// The three lists in layout 61. Entries that are not price base records
// are written from their estimate data with empty attendant lists and
// default parameters.
void SmetaSaveLists(TOvStreamWrapper& Stream, const TSmeta& S);

} // namespace orv
