// Lays an existing special sign out anew: the points, directions, texts,
// caps and colour the sign builders take are read back from the sign's own
// members, its inner layer is emptied and the builder of its kind fills it
// again. Symbols, gaps and text positions get their paper sizes at the
// current view scale TekMstb; leaders and shelves keep their length on
// paper (a length L made at scale X becomes L * X / TekMstb).
//
// Rebuilt: kinds 1 to 31, 35 to 39 and 41 to 51. Every other kind,
// a sign whose inner layer lacks what its kind is read from (an empty
// layer, a leader that is no line, too few lines), a scale X or TekMstb of
// 0, below 0 or not finite leave the sign exactly as it was.
//
// During the rebuild entry 2 of TablColor is the colour of the sign's
// lines and the dimension text height and slant (ParRazRis) those of its
// texts (the current ones for a sign without texts); the width factor
// Suzhenie of the text settings is 1. All three, and the rest of ParRazRis,
// are put back on return, also when a builder raises. TekStructur is left
// on the sign's inner layer.
//
// Texts the builder has no place for (a text at none of the distances of
// its kind's roles, a second text of a role taken, a fifth text of a
// framed sign) are kept as they stand.
#pragma once

namespace orv {

class TSpecznak;

void RebuildSpecznak(TSpecznak* Sign, double X);

} // namespace orv
